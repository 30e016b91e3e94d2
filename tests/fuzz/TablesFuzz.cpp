// The data-table reader and the table check on a damaged or hostile table: the first byte picks
// which of the ten shipped tables the rest replaces. Both must report, never crash or hang.
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/system/ContentError.h"
#include "engine/system/FileUtils.h"
#include "game/data/GetCSVdata.h"
#include "game/data/TableCheck.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::array kTables = {"girlssystem.csv", "townsystem.csv", "towngirlssystem.csv", "townsname.csv",
                                "dnaname.csv",     "itemsystem.csv", "gamesystem.csv",      "soundsystem.csv",
                                "text.csv",        "twitter.csv"};

// A content folder holding the shipped tables, made once.
const std::filesystem::path& content() {
  static const std::filesystem::path dir = [] {
    const auto d = jbfuzz::scratch() / "content";
    std::filesystem::create_directories(d / "CSV");
    for (const char* name : kTables)
      std::filesystem::copy_file(std::filesystem::path(JB_CONTENT_DIR) / "CSV" / name, d / "CSV" / name,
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
  const char* table = kTables[data[0] % kTables.size()];
  const std::string original = [&] {
    std::ifstream in(std::filesystem::path(JB_CONTENT_DIR) / "CSV" / table, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  jbfuzz::writeFile(dir / "CSV" / table, jbfuzz::asText(data + 1, size - 1));

  (void)jarbloom::checkTables(dir);
  try {
    jarbloom::requireUsableTables(dir);
  } catch (const jb::ContentError&) {
  }
  GetCSVdata::clearCache();
  // Lookups the game makes, over rows and columns that exist and that do not.
  for (int row : {-1, 0, 1, 2, 9, 29, 30, 200}) {
    for (const char* column : {"GIRLSNAME", "NEEDMONEY", "GIRLSCAPA", "TOWN3", "PROBABILLY1", "INITIALMONEY",
                               "STAGE1", "twitter", "ITEMPLICE1", "", "\r"}) {
      try {
        (void)GetCSVdata::intCell(table, row, column);
        (void)GetCSVdata::textCell(table, row, column);
      } catch (const jb::ContentError&) {
      }
    }
  }
  jbfuzz::writeFile(dir / "CSV" / table, original);
  return 0;
}
