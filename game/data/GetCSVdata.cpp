/*
 * Loads comma-separated tables, keeps the parsed result per file name and answers lookups by row
 * number and column name. The named lookups end in intCell or textCell, and both go through
 * cell(), which gets the table from load() and picks the cell; load() calls parse() when the file
 * is not cached or caching is off. The cache is shared by all callers and is dropped when the
 * content root changes, on clearCache() or when caching is turned off. Problems in a table surface
 * as jb::ContentError, either while parsing or at the lookup that meets them.
 */
#include "game/data/GetCSVdata.h"

#include <climits>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/system/ContentError.h"
#include "engine/system/FileUtils.h"

namespace {

// Lets the maps be searched with a string_view without building a string per lookup.
struct NameHash {
  using is_transparent = void;
  // The standard guarantees that a string and a string_view with the same characters hash alike,
  // which lets this one hash serve stored names and lookups. The map's std::equal_to<> is needed
  // too for a search without a temporary string.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

// One parsed file: the lines split into cells, and for each header name the cell positions that
// carry it (a name given twice is read from its later cell when the line has that cell).
struct Table {
  std::string file;
  // Rows may be shorter than the header but never longer; parse() refuses a longer one.
  std::vector<std::vector<std::string>> rows;  // rows[0] is the header line
  NameMap<std::vector<size_t>> columns;
};

using TablePtr = std::shared_ptr<const Table>;

// The tables are held by shared pointers to const data, so a lookup in progress keeps its table
// alive even if the map is cleared.
struct Cache {
  bool enabled = true;
  std::filesystem::path root;  // content root the files were read under
  NameMap<TablePtr> files;
};

// Built on first use, so it is ready even for a lookup made during static initialisation.
Cache& cache() {
  static Cache c;
  return c;
}

std::string where(const std::string& file, int row, std::string_view column) {
  return "CSV/" + file + " row " + std::to_string(row) + ", column \"" + std::string(column) +
         "\"";
}

TablePtr parse(std::string_view file) {
  auto& files = jb::FileUtils::shared();
  // Callers give bare names such as "text.csv", so the folder has to be on the search path before
  // the read.
  files.addSearchPath("CSV/");
  auto text = files.readText(file);
  if (!text) {
    throw jb::ContentError("CSV/" + std::string(file) + ": the data table cannot be found or read");
  }
  auto table = std::make_shared<Table>();
  table->file = std::string(file);
  std::string_view content = *text;
  // Left in place, the mark would become part of the first header name and that column could not
  // be found by its plain name.
  if (content.substr(0, GetCSVdata::kByteOrderMark.size()) == GetCSVdata::kByteOrderMark)
    content.remove_prefix(GetCSVdata::kByteOrderMark.size());
  // A final line feed yields one more, empty line: "A,B\n1,2\n" gives rows 0 to 2, and row 2 holds
  // a single empty cell. Reading A there gives an empty text, while B is reported as missing.
  std::vector<std::string> lines = GetCSVdata::split(content, '\n');
  table->rows.reserve(lines.size());
  // Quotes have no special meaning, so a comma inside a text splits it into two cells.
  for (const std::string& line : lines) table->rows.push_back(GetCSVdata::split(line, ','));
  // Row 0 exists even for an empty file, because split() returns at least one piece. The reference
  // stays valid since no row is added after this point.
  const auto& header = table->rows[0];
  for (size_t c = 0; c < header.size(); ++c) table->columns[header[c]].push_back(c);
  for (size_t r = 1; r < table->rows.size(); ++r) {
    // A surplus cell usually means a stray comma that has shifted the values after it, so the
    // whole table is refused. With three header names and a line of four cells, the message names
    // column 4.
    if (table->rows[r].size() > header.size()) {
      throw jb::ContentError("CSV/" + table->file + " row " + std::to_string(r) + ", column " +
                             std::to_string(header.size() + 1) + ": the line has " +
                             std::to_string(table->rows[r].size()) +
                             " cells but the header names only " + std::to_string(header.size()));
    }
  }
  return table;
}

TablePtr load(std::string_view file) {
  Cache& c = cache();
  if (!c.enabled) return parse(file);
  const auto& root = jb::FileUtils::shared().contentRoot();
  // The same file name can mean another file under another root, so everything parsed under the
  // old one is dropped before the search.
  if (root != c.root) {
    c.files.clear();
    c.root = root;
  }
  if (auto it = c.files.find(file); it != c.files.end()) return it->second;
  TablePtr table = parse(file);
  // Reached only when parsing succeeded. A file that throws leaves no entry, and the next lookup
  // tries it again.
  c.files.emplace(std::string(file), table);
  return table;
}

std::string cell(std::string_view file, int row, std::string_view column) {
  TablePtr table;
  // Only the load is wrapped, because the errors thrown further down already name the row and
  // column.
  try {
    table = load(file);
  } catch (const jb::ContentError& e) {
    // Name the lookup that ran into the broken table as well as the fault itself.
    throw jb::ContentError(std::string(e.what()) + " (looking up row " + std::to_string(row) +
                           ", column \"" + std::string(column) + "\")");
  }
  if (row < 0 || static_cast<size_t>(row) >= table->rows.size()) {
    throw jb::ContentError(where(table->file, row, column) + ": no such row (the table has rows 0.." +
                           std::to_string(table->rows.size() - 1) + ")");
  }
  auto col = table->columns.find(column);
  // An empty column name skips the second search; otherwise it would match a last header cell that
  // holds nothing but the carriage return.
  if (col == table->columns.end() && !column.empty()) {
    // In a file saved with carriage-return line feeds the header's last name ends in the carriage
    // return, as every line's last cell does; the column is still found by its plain name.
    col = table->columns.find(std::string(column) + '\r');
  }
  if (col == table->columns.end()) {
    throw jb::ContentError(where(table->file, row, column) + ": no such column in the header");
  }
  const auto& cells = table->rows[static_cast<size_t>(row)];
  // Positions were stored from left to right, so this walks from the last one back. Under the
  // header "A,B,A", the line "5,6,7" gives 7 for A and the shorter line "5,6" gives 5.
  for (auto it = col->second.rbegin(); it != col->second.rend(); ++it) {
    if (*it < cells.size()) return cells[*it];
  }
  throw jb::ContentError(where(table->file, row, column) + ": the line ends before this column (it has " +
                         std::to_string(cells.size()) + (cells.size() == 1 ? " cell)" : " cells)"));
}

// Accepts the same two spellings of a name as cell(), so a column counted here can also be looked
// up there.
bool hasColumn(const Table& table, const std::string& column) {
  return table.columns.count(column) || table.columns.count(column + '\r');
}

}  // namespace

std::vector<std::string> GetCSVdata::split(std::string_view text, char delimiter) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(delimiter, start);
    if (at == std::string_view::npos) {
      // The rest after the last delimiter is a piece even when empty: "a," gives "a" and an empty
      // piece.
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Text without leading digits gives 0, as in an empty cell, and a trailing carriage return just
// ends the number: "12\r" gives 12.
int GetCSVdata::toInt(std::string_view s) {
  size_t p = 0;
  auto blank = [](char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
  };
  while (p < s.size() && blank(s[p])) ++p;
  bool negative = false;
  // Takes one sign at most, so "+-5" stops at the second sign and gives 0.
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  long long value = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
    // The cap is one above INT_MAX so that the most negative int can still be reached:
    // "-9999999999" is held at 2147483648 and negated to INT_MIN, while "9999999999" is lowered to
    // INT_MAX below.
    value = value * 10 + (s[p++] - '0');
    // atoi leaves overflow undefined; hold the value at the int range instead.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

int GetCSVdata::intCell(std::string_view file, int row, std::string_view column) {
  return toInt(cell(file, row, column));
}
std::string GetCSVdata::textCell(std::string_view file, int row, std::string_view column) {
  return cell(file, row, column);
}

void GetCSVdata::clearCache() { cache().files.clear(); }
void GetCSVdata::setCacheEnabled(bool enabled) {
  cache().enabled = enabled;
  // Dropping the files here means that caching, once turned on again, starts from fresh reads.
  if (!enabled) cache().files.clear();
}
bool GetCSVdata::cacheEnabled() { return cache().enabled; }

int GetCSVdata::soundSystem(int row, std::string_view column) {
  return intCell("soundsystem.csv", row, column);
}
std::string GetCSVdata::text(int row, int chapter) {
  return textCell("text.csv", row, numbered("STAGE", chapter));
}

int GetCSVdata::chapterCount() {
  // The table is fetched once for the whole count, which also avoids a new parse per column while
  // caching is off. Counting stops at a gap: STAGE1, STAGE2 and STAGE4 give 2.
  const TablePtr table = load("text.csv");
  int chapters = 0;
  while (hasColumn(*table, numbered("STAGE", chapters + 1))) ++chapters;
  return chapters;
}
// Lookups of the same file differ only in name and return type. The column is the caller's choice
// and is not checked against the method used.
int GetCSVdata::newTownsUnlock(int row, std::string_view column) {
  return intCell("townsystem.csv", row, column);
}
int GetCSVdata::townsystem(int row, std::string_view column) {
  return intCell("townsystem.csv", row, column);
}
int GetCSVdata::propabilly(int row, std::string_view column) {
  return intCell("towngirlssystem.csv", row, column);
}
int GetCSVdata::stagenumber(int row, std::string_view column) {
  return intCell("towngirlssystem.csv", row, column);
}
int GetCSVdata::getgirlsgene(int row, std::string_view column) {
  return intCell("towngirlssystem.csv", row, column);
}
std::string GetCSVdata::townsname(int row, std::string_view column) {
  return textCell("townsname.csv", row, column);
}
std::string GetCSVdata::girlsname(int row, std::string_view column) {
  return textCell("girlssystem.csv", row, column);
}
std::string GetCSVdata::girlsexplain(int row, std::string_view column) {
  return textCell("girlssystem.csv", row, column);
}
int GetCSVdata::needmoney(int row, std::string_view column) {
  return intCell("girlssystem.csv", row, column);
}
int GetCSVdata::needgene(int row, std::string_view column) {
  return intCell("girlssystem.csv", row, column);
}
std::string GetCSVdata::canExplain(int row, std::string_view column) {
  return textCell("girlssystem.csv", row, column);
}
int GetCSVdata::needlevelupitemcout(int row, std::string_view column) {
  return intCell("girlssystem.csv", row, column);
}
int GetCSVdata::salesPlice(int row, std::string_view column) {
  return intCell("girlssystem.csv", row, column);
}
int GetCSVdata::closecanplice(int row, std::string_view column) {
  return intCell("girlssystem.csv", row, column);
}
int GetCSVdata::eyecount(int row, std::string_view column) {
  return intCell("girlssystem.csv", row, column);
}
int GetCSVdata::itemPlice(int row, std::string_view column) {
  return intCell("itemsystem.csv", row, column);
}
std::string GetCSVdata::itemName(int row, std::string_view column) {
  return textCell("itemsystem.csv", row, column);
}
std::string GetCSVdata::dnaName(int row, std::string_view column) {
  return textCell("dnaname.csv", row, column);
}
// Also serves the starting item counts, which Amountdata reads through it from row 1.
int GetCSVdata::initialMoney(int row, std::string_view column) {
  return intCell("gamesystem.csv", row, column);
}
int GetCSVdata::initialGene(int row, std::string_view column) {
  return intCell("gamesystem.csv", row, column);
}
int GetCSVdata::busucount(int row, std::string_view column) {
  return intCell("gamesystem.csv", row, column);
}
int GetCSVdata::babacount(int row, std::string_view column) {
  return intCell("gamesystem.csv", row, column);
}
int GetCSVdata::photoReward(int row, std::string_view column) {
  return intCell("gamesystem.csv", row, column);
}
std::string GetCSVdata::tweet(int row) { return textCell("twitter.csv", row, "twitter"); }
