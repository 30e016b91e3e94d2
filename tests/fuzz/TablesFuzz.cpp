// The data-table reader, the strings reader and the table check on a damaged or hostile table: the
// first byte picks which of the shipped tables the rest replaces. All must report, never crash or
// hang.
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/system/ContentError.h"
#include "engine/system/FileUtils.h"
#include "game/data/GetCSVdata.h"
#include "game/data/TableCheck.h"
#include "game/text/Strings.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A seed's first byte is its table's place here (tests/fuzz/corpus/tables): add tables at the end.
constexpr std::array kTables = {"CSV/girlssystem.csv",    "CSV/townsystem.csv",   "CSV/towngirlssystem.csv",
                                "CSV/townsname.csv",      "CSV/dnaname.csv",      "CSV/itemsystem.csv",
                                "CSV/gamesystem.csv",     "CSV/soundsystem.csv",  "CSV/text.csv",
                                "CSV/text_en.csv",        "CSV/twitter.csv",      "strings/zh.csv",
                                "strings/en.csv",         "CSV/girlssystem_en.csv", "CSV/townsname_en.csv",
                                "CSV/dnaname_en.csv",     "CSV/itemsystem_en.csv", "CSV/twitter_en.csv"};
constexpr std::string_view kDataFolder = "CSV/";

// A content folder holding the shipped tables, made once.
const std::filesystem::path& content() {
  static const std::filesystem::path dir = [] {
    const auto d = jbfuzz::scratch() / "content";
    std::filesystem::create_directories(d / "CSV");
    std::filesystem::create_directories(d / "strings");
    for (const char* name : kTables)
      std::filesystem::copy_file(std::filesystem::path(JB_CONTENT_DIR) / name, d / name,
                                 std::filesystem::copy_options::overwrite_existing);
    jb::FileUtils::shared().setContentRoot(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto& dir = content();
  const std::string_view path = kTables[data[0] % kTables.size()];
  const std::string original = [&] {
    std::ifstream in(std::filesystem::path(JB_CONTENT_DIR) / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const std::string text(jbfuzz::asText(data + 1, size - 1));
  jbfuzz::writeFile(dir / path, text);

  (void)jarbloom::checkTables(dir);
  try {
    jarbloom::requireUsableTables(dir);
  } catch (const jb::ContentError&) {
  }
  GetCSVdata::clearCache();
  if (!path.starts_with(kDataFolder)) {
    for (const auto& line : jarbloom::Strings::parse(text)) {
      (void)jarbloom::Strings::placeholders(line.text);
      (void)jarbloom::Strings::fill(line.text, {"1", "x"});
    }
    jbfuzz::writeFile(dir / path, original);
    return 0;
  }
  const std::string table(path.substr(kDataFolder.size()));
  // Lookups the game makes, over rows and columns that exist and that do not.
  for (int row : {-1, 0, 1, 2, 9, 29, 30, 200}) {
    for (const char* column : {"GIRLSNAME", "NEEDMONEY", "GIRLSCAPA", "TOWN3", "PROBABILLY1", "INITIALMONEY",
                               "STAGE1", "twitter", "ITEMPLICE1", "ITEMNAMES", "GIRLSEXPLAIN", "", "\r"}) {
      try {
        (void)GetCSVdata::intCell(table, row, column);
        (void)GetCSVdata::textCell(table, row, column);
      } catch (const jb::ContentError&) {
      }
    }
  }
  jbfuzz::writeFile(dir / path, original);
  return 0;
}
