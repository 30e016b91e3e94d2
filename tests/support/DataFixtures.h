#pragma once
// Small helpers for the data tests: a content folder of our own with a CSV/ folder to write
// tables into, pointed at by FileUtils for the length of a test, and a plain reader of the shipped
// tables that the tests compare the game's reader against.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/GetCSVdata.h"
#include "game/data/TableCheck.h"
#include "engine/system/FileUtils.h"
#include "tests/support/Harness.h"

namespace jbtest {

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// A content folder whose CSV/ starts as a copy of the shipped tables (or empty), and whose other
// entries link to the built content, so the game can boot from it with tables we change.
class ContentCopy {
 public:
  // linkContent = false: the tables alone, for what reads nothing but tables.
  explicit ContentCopy(bool copyTables = true, bool linkContent = true) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_.path() / "CSV");
    for (const auto& e : fs::directory_iterator(JB_CONTENT_DIR)) {
      const auto name = e.path().filename();
      if (name == "CSV" || (name == "strings" && copyTables)) continue;
      if (linkContent) fs::create_symlink(e.path(), dir_.path() / name);
    }
    if (copyTables) {
      // The strings tables are checked with the data tables, so they come along as copies too.
      for (const char* folder : {"CSV", "strings"}) {
        fs::create_directories(dir_.path() / folder);
        for (const auto& e : fs::directory_iterator(fs::path(JB_CONTENT_DIR) / folder))
          if (e.path().extension() == ".csv") fs::copy_file(e.path(), dir_.path() / folder / e.path().filename());
      }
    }
  }
  std::filesystem::path path() const { return dir_.path(); }
  std::filesystem::path table(const std::string& name) const { return dir_.path() / "CSV" / name; }
  // "zh.csv" or "en.csv" of strings/.
  std::filesystem::path strings(const std::string& name) const { return dir_.path() / "strings" / name; }
  void write(const std::string& name, const std::string& text) const { writeFile(table(name), text); }
  // Replaces one cell of a table (row 0 is the header line), by position or by column name.
  void setCell(const std::string& name, int row, int column, const std::string& value) const;
  void setCell(const std::string& name, int row, const std::string& column, const std::string& value) const;

 private:
  TempDir dir_;
};

// The FileUtils content root and search paths, pointed at `root` and put back afterwards.
class ContentRootScope {
 public:
  explicit ContentRootScope(const std::filesystem::path& root)
      : root_(jb::FileUtils::shared().contentRoot()), paths_(jb::FileUtils::shared().searchPaths()) {
    jb::FileUtils::shared().setContentRoot(root);
    jb::FileUtils::shared().setSearchPaths({});
    GetCSVdata::clearCache();
  }
  ~ContentRootScope() {
    jb::FileUtils::shared().setContentRoot(root_);
    jb::FileUtils::shared().setSearchPaths(paths_);
    GetCSVdata::clearCache();
  }

 private:
  std::filesystem::path root_;
  std::vector<std::string> paths_;
};

// The shipped tables read the plain way: split at line feeds, then at commas.
class PlainTable {
 public:
  explicit PlainTable(const std::filesystem::path& file) {
    std::string text = readFile(file);
    std::vector<std::string> lines = GetCSVdata::split(text, '\n');
    for (auto& l : lines) rows_.push_back(GetCSVdata::split(l, ','));
  }
  static PlainTable shipped(const std::string& name) {
    return PlainTable(std::filesystem::path(JB_CONTENT_DIR) / "CSV" / name);
  }
  std::string text(int row, const std::string& column) const {
    const auto& header = rows_.at(0);
    for (size_t c = header.size(); c-- > 0;)
      if (header[c] == column) return rows_.at(row).at(c);
    ADD_FAILURE() << "no column " << column;
    return {};
  }
  int number(int row, const std::string& column) const { return std::atoi(text(row, column).c_str()); }
  std::vector<std::vector<std::string>>& rows() { return rows_; }

 private:
  std::vector<std::vector<std::string>> rows_;
};

inline void ContentCopy::setCell(const std::string& name, int row, const std::string& column,
                                 const std::string& value) const {
  PlainTable t(table(name));
  const auto& header = t.rows().at(0);
  for (size_t c = 0; c < header.size(); ++c) {
    if (header[c] == column) return setCell(name, row, int(c), value);
  }
  ADD_FAILURE() << name << " has no column " << column;
}

inline void ContentCopy::setCell(const std::string& name, int row, int column, const std::string& value) const {
  PlainTable t(table(name));
  t.rows().at(row).at(column) = value;
  std::string out;
  for (size_t r = 0; r < t.rows().size(); ++r) {
    if (r) out += '\n';
    for (size_t c = 0; c < t.rows()[r].size(); ++c) out += (c ? "," : "") + t.rows()[r][c];
  }
  write(name, out);
}

// Fails the test unless the table check of `content` reports a problem starting with `expected`
// (every problem it reports is shown when it does not).
inline void expectTableProblem(const ContentCopy& content, const std::string& expected, const std::string& what) {
  std::string all;
  bool found = false;
  for (const auto& p : jarbloom::checkTables(content.path())) {
    all += p.describe() + "\n";
    if (p.describe().starts_with(expected)) found = true;
  }
  EXPECT_TRUE(found) << what << ": expected \"" << expected << "\" in\n" << all;
}

}  // namespace jbtest
