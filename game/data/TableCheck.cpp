#include "game/data/TableCheck.h"

#include <climits>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/system/ContentError.h"
#include "engine/system/Log.h"
#include "game/data/GameRanges.h"
#include "game/data/GetCSVdata.h"
#include "game/data/TextLimits.h"
#include "game/text/Strings.h"

namespace jarbloom {

namespace {

// Room extensions follow room levels 1..3 (kRoomLevels - 1 rows).
constexpr int kVoiceLines = 3;
// The town keeps this many walker positions at most on screen; more would be a typo.
constexpr int kMaxWalkerPositions = 100;
constexpr int kMaxPhotoRewardPercent = 100;

// Number cells are parsed and checked against a range; Name cells only have to be non-empty.
enum class Kind { Number, Name, Text };

struct Column {
  std::string name;
  Kind kind = Kind::Number;
  int lo = 0, hi = INT_MAX;
  int firstRow = 1, lastRow = 1;
  size_t maxCharacters = kMaxNameCharacters;  // texts only
};

struct Layout {
  std::string file;
  std::vector<Column> columns;
};

// Both ends are included: prefix "NEEDDNA" with 1 and 4 adds NEEDDNA1 to NEEDDNA4, all with the
// same range and rows.
void numbered(std::vector<Column>& out, const std::string& prefix, int from, int to, int lo, int hi,
              int firstRow, int lastRow) {
  for (int n = from; n <= to; ++n)
    out.push_back({prefix + std::to_string(n), Kind::Number, lo, hi, firstRow, lastRow});
}

std::vector<Layout> layouts() {
  std::vector<Layout> all;
  {
    Layout girls{"girlssystem.csv", {}};
    auto& c = girls.columns;
    const int g = kGirlTypes;
    c.push_back({"GIRLSNAME", Kind::Name, 0, 0, 1, g});
    c.push_back({"GIRLSEXPLAIN", Kind::Name, 0, 0, 1, g, kMaxTextCharacters});
    c.push_back({"GIRLSCANEXPLAIN", Kind::Name, 0, 0, 1, g, kMaxTextCharacters});
    c.push_back({"NEEDMONEY", Kind::Number, kCostRange.lo, kCostRange.hi, 1, g});
    numbered(c, "NEEDDNA", 1, 4, kGeneSlotRange.lo, kGeneSlotRange.hi, 1, g);  // 0: no gene in that slot
    numbered(c, "NEEDDNACOUNT", 1, 4, kCostRange.lo, kCostRange.hi, 1, g);
    c.push_back({"EYECOUNT", Kind::Number, kEyePauseRange.lo, kEyePauseRange.hi, 1, g});
    c.push_back({"MOUTHCOUNT", Kind::Number, kEyePauseRange.lo, kEyePauseRange.hi, 1, g});
    numbered(c, "NEEDLEVELUPITEM", 1, 3, 1, INT_MAX, 1, g);
    c.push_back({"SALEPLICE", Kind::Number, 0, INT_MAX, 1, g});
    c.push_back({"CLOSECANPLICE", Kind::Number, 0, INT_MAX, 1, g});
    all.push_back(girls);
  }
  {
    Layout towns{"townsystem.csv", {}};
    auto& c = towns.columns;
    c.push_back({"GIRLSCAPA", Kind::Number, 0, kMaxWalkerPositions, 1, 1});
    c.push_back({"GIRLSCREATETIME", Kind::Number, 1, INT_MAX, 1, 1});
    c.push_back({"NEEDPERFUMETAPCOUNT", Kind::Number, 1, INT_MAX, 1, 1});
    c.push_back({"BACKGROUNDGIRLSCREATETIME", Kind::Number, 1, INT_MAX, 1, 1});
    numbered(c, "TOWN", 2, kTowns, 0, INT_MAX, 1, kGirlTypes);
    all.push_back(towns);
  }
  {
    Layout walkers{"towngirlssystem.csv", {}};
    auto& c = walkers.columns;
    numbered(c, "PROBABILLY", 1, kTowns, 0, 9, 1, kWalkerKinds);
    numbered(c, "STAGE", 1, kTowns, 0, INT_MAX, 1, kWalkerKinds);
    numbered(c, "GETDNA", 1, kGenes, 0, INT_MAX, 1, kWalkerKinds);
    all.push_back(walkers);
  }
  all.push_back({"townsname.csv", {{"TOWNSNAME", Kind::Name, 0, 0, 1, kTowns}}});
  all.push_back({"dnaname.csv", {{"DNANAME", Kind::Name, 0, 0, 1, kGenes}}});
  all.push_back({"itemsystem.csv",
                 {{"ITEMPLICE1", Kind::Number, 0, INT_MAX, 1, kItemKinds + kRoomLevels - 1},
                  {"ITEMNAMES", Kind::Name, 0, 0, 1, kItemKinds}}});
  {
    Layout game{"gamesystem.csv", {}};
    auto& c = game.columns;
    c.push_back({"INITIALMONEY", Kind::Number, 0, INT_MAX, 1, 1});
    numbered(c, "INITIALITEMCOUNT", 1, kItemKinds, 0, INT_MAX, 1, 1);
    numbered(c, "INITIALDNA", 1, kGenes, 0, INT_MAX, 1, 1);
    c.push_back({"BUSUTIMER", Kind::Number, 1, INT_MAX, 1, 1});
    c.push_back({"BABATIMER", Kind::Number, 1, INT_MAX, 1, 1});
    // The photo reward's share of the money held: more than doubling it every day is a typo.
    c.push_back({"PHOTOREWARDPERCENT", Kind::Number, 0, kMaxPhotoRewardPercent, 1, 1});
    c.push_back({"PHOTOREWARDCAP", Kind::Number, 0, INT_MAX, 1, 1});  // 0: no cap
    all.push_back(game);
  }
  {
    Layout sound{"soundsystem.csv", {}};
    numbered(sound.columns, "GIRL", 1, kGirlTypes, 0, INT_MAX, 1, kVoiceLines);
    all.push_back(sound);
  }
  all.push_back({"text.csv", {}});  // chapters are checked on their own below
  all.push_back({"twitter.csv", {{"twitter", Kind::Name, 0, 0, 1, 1, kMaxTextCharacters}}});
  return all;
}

// What another language's sibling of a table must hold: the table's text columns over the same
// rows, under the same limits.
std::vector<Layout> siblingLayouts(Language language) {
  std::vector<Layout> siblings;
  for (const Layout& layout : layouts()) {
    Layout sibling{Strings::siblingTable(layout.file, language), {}};
    for (const Column& c : layout.columns)
      if (c.kind == Kind::Name) sibling.columns.push_back(c);
    if (!sibling.columns.empty()) siblings.push_back(std::move(sibling));
  }
  return siblings;
}

// rows[0] is the header, and columns maps a header name to its cell index within a row.
struct Loaded {
  std::vector<std::vector<std::string>> rows;
  std::map<std::string, size_t> columns;  // the later of two equal names, as the game reads it
};

// True for an optional sign and digits only. `value` is the number, or, when it does not fit in
// the game's 32-bit integers, `tooLarge` is set instead.
bool wholeNumber(const std::string& cell, long long& value, bool& tooLarge) {
  size_t p = 0;
  if (p < cell.size() && (cell[p] == '-' || cell[p] == '+')) ++p;
  // An empty cell or a lone sign is not a number.
  if (p == cell.size()) return false;
  for (size_t q = p; q < cell.size(); ++q)
    if (cell[q] < '0' || cell[q] > '9') return false;
  size_t first = p;
  while (first + 1 < cell.size() && cell[first] == '0') ++first;  // leading zeros are harmless
  // INT_MAX has ten digits, so more than ten significant digits cannot fit. Deciding this by
  // length first keeps std::stoll from throwing on a huge number; `value` is then left untouched.
  // "00000000012" counts as two digits and passes.
  tooLarge = cell.size() - first > 10;
  if (tooLarge) return true;
  value = std::stoll(cell);
  // Ten digits can still be too many: 3000000000 is above 2147483647.
  tooLarge = value < INT_MIN || value > INT_MAX;
  return true;
}

// For callers that treat a number too large for the game like text that is no number.
bool wholeNumber(const std::string& cell, long long& value) {
  bool tooLarge = false;
  return wholeNumber(cell, value, tooLarge) && !tooLarge;
}

// INT_MAX stands for "no upper limit" and is left out: 1 and INT_MAX give "1..", 0 and 9 give
// "0..9".
std::string rangeText(int lo, int hi) {
  return std::to_string(lo) + ".." + (hi == INT_MAX ? std::string("") : std::to_string(hi));
}

// The lead byte tells how many bytes the character takes, and each further byte must be a
// continuation byte. Text ending in E3 81 fails, because E3 announces three bytes and only two are
// left.
bool validUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A continuation byte in the lead position, or a byte from F8 up, matches no pattern and gives
    // 0.
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

class Checker {
 public:
  explicit Checker(std::vector<Problem>& out) : out_(out) {}

  // Problems added here stop a launch, since noteOnly keeps its default of false; note() sets it
  // to true.
  void add(const std::string& file, int row, const std::string& column, const std::string& msg) {
    out_.push_back({"CSV/" + file, row, column, msg});
  }
  void note(const std::string& file, int row, const std::string& column, const std::string& msg) {
    out_.push_back({"CSV/" + file, row, column, msg, true});
  }

  // Returns false only when the file cannot be opened. Bad UTF-8 is reported but the cells are
  // still split, so the same run also finds layout problems.
  bool load(const std::filesystem::path& dir, const std::string& file, Loaded& t) {
    // Binary mode keeps the carriage returns that a text-mode read would drop on Windows, so the
    // line-end check below can see them.
    std::ifstream in(dir / "CSV" / file, std::ios::binary);
    if (!in) {
      add(file, -1, "", "missing or unreadable");
      return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // rfind from position 0 matches only at the very start. The mark has to go before the split,
    // or it would become part of the first column's name and that column would not be found.
    if (text.rfind(GetCSVdata::kByteOrderMark, 0) == 0) {
      text.erase(0, GetCSVdata::kByteOrderMark.size());
      note(file, -1, "", "starts with a UTF-8 byte-order mark, which the game skips (save without one)");
    }
    if (!validUtf8(text)) add(file, -1, "", "not valid UTF-8 text");
    for (const std::string& line : GetCSVdata::split(text, '\n')) {
      t.rows.push_back(GetCSVdata::split(line, ','));
    }
    // Relies on split giving at least one line, even for empty text.
    const auto& header = t.rows[0];
    std::set<std::string> seen;
    for (size_t c = 0; c < header.size(); ++c) {
      if (!seen.insert(header[c]).second) {
        note(file, 0, header[c], "the column name appears twice; the later column is the one read");
      }
      // Assignment overwrites an earlier index, which is what makes the later of two equal names
      // win.
      t.columns[header[c]] = c;
    }
    // The game finds a CRLF file's last column by its plain name too; so does the check, which
    // then reports the line ends once instead of a missing column.
    if (!header.empty() && !header.back().empty() && header.back().back() == '\r') {
      std::string plain = header.back().substr(0, header.back().size() - 1);
      // A column that already has the plain name keeps its own index.
      if (!t.columns.count(plain)) t.columns[plain] = header.size() - 1;
    }
    // Limits the carriage-return note to one per file, at the first row that has one.
    bool reportedReturn = false;
    for (size_t r = 0; r < t.rows.size(); ++r) {
      const auto& cells = t.rows[r];
      if (!reportedReturn && !cells.empty() && !cells.back().empty() && cells.back().back() == '\r') {
        // A row longer than the header has no name for its last cell, so the note then gives no
        // column. In row 0 the name itself ends in the carriage return, which is removed next.
        std::string name = cells.size() <= header.size() ? header[cells.size() - 1] : "";
        if (!name.empty() && name.back() == '\r') name.pop_back();
        note(file, static_cast<int>(r), name,
             "the lines end with a carriage return, which text cells keep (save with line feeds only)");
        reportedReturn = true;
      }
      // Only longer rows are reported here; a short one matters only if a required column lies
      // beyond its end, and cell() reports that. With a header of 5 names, a row of 7 cells is
      // reported at column "#6".
      if (r > 0 && cells.size() > header.size()) {
        add(file, static_cast<int>(r), "#" + std::to_string(header.size() + 1),
            "the line has " + std::to_string(cells.size()) + " cells but the header names only " +
                std::to_string(header.size()));
      }
    }
    return true;
  }

  // True (after reporting it) when a text is longer than the game draws.
  bool checkLength(const std::string& file, int row, const std::string& column, const std::string& text,
                   size_t limit) {
    const size_t length = codePointCount(text);
    if (length <= limit) return false;
    add(file, row, column, "the text has " + std::to_string(length) + " characters; at most " +
                               std::to_string(limit) + " are allowed");
    return true;
  }

  // The cell, or null after reporting why it cannot be read.
  const std::string* cell(const std::string& file, const Loaded& t, int row, const std::string& column) {
    auto col = t.columns.find(column);
    if (col == t.columns.end()) return nullptr;  // reported once per column by the caller
    if (row >= static_cast<int>(t.rows.size())) {
      add(file, row, column, "the row is missing (the table ends at row " +
                                 std::to_string(t.rows.size() - 1) + ")");
      return nullptr;
    }
    const auto& cells = t.rows[row];
    if (col->second >= cells.size()) {
      add(file, row, column, "the line ends before this column");
      return nullptr;
    }
    // Points into `t`, so it must not be used after `t` is changed or destroyed.
    return &cells[col->second];
  }

  void checkLayout(const std::filesystem::path& dir, const Layout& layout) {
    Loaded t;
    if (!load(dir, layout.file, t)) return;
    for (const Column& c : layout.columns) {
      if (!t.columns.count(c.name)) {
        add(layout.file, 0, c.name, "the header lacks this column");
        continue;
      }
      for (int row = c.firstRow; row <= c.lastRow; ++row) {
        const std::string* value = cell(layout.file, t, row, c.name);
        if (!value) {
          if (row >= static_cast<int>(t.rows.size())) break;  // one report per missing tail
          continue;
        }
        std::string v = *value;
        if (!v.empty() && v.back() == '\r') v.pop_back();  // reported with the line already
        if (c.kind == Kind::Name && v.empty()) {
          add(layout.file, row, c.name, "empty; the game shows this text");
        } else if (c.kind == Kind::Name) {
          checkLength(layout.file, row, c.name, v, c.maxCharacters);
        } else if (c.kind == Kind::Number) {
          long long n = 0;
          bool tooLarge = false;
          if (!wholeNumber(v, n, tooLarge)) {
            add(layout.file, row, c.name, "\"" + v + "\" is not a whole number");
          } else if (tooLarge || n < c.lo || n > c.hi) {
            add(layout.file, row, c.name, v + " is outside " + rangeText(c.lo, c.hi));
          }
        }
      }
    }
  }

  // A sibling's texts take the values its table's do: the same printf conversions in each cell.
  void checkSiblingPlaceholders(const std::filesystem::path& dir, const Layout& sibling, const std::string& file) {
    Loaded base, other;
    std::vector<Problem> ignored;  // both tables are checked, and reported, on their own
    Checker quiet(ignored);
    if (!quiet.load(dir, file, base) || !quiet.load(dir, sibling.file, other)) return;
    for (const Column& c : sibling.columns) {
      for (int row = c.firstRow; row <= c.lastRow; ++row) {
        const std::string* want = quiet.cell(file, base, row, c.name);
        const std::string* got = quiet.cell(sibling.file, other, row, c.name);
        if (!want || !got) continue;
        if (Strings::placeholders(*want) != Strings::placeholders(*got))
          add(sibling.file, row, c.name, "the text's placeholders differ from those of " + file);
      }
    }
  }

  // Chapters are the columns STAGE1..STAGEn; each runs from row 1 to an "END" (or, for the last
  // chapter, "GAME") before the table ends.
  // Returns the number of chapters (0 when the file cannot be read).
  int checkStory(const std::filesystem::path& dir, const std::string& file) {
    Loaded t;
    if (!load(dir, file, t)) return 0;
    const auto& header = t.rows[0];
    int chapters = 0;
    while (t.columns.count("STAGE" + std::to_string(chapters + 1))) ++chapters;
    if (chapters == 0) {
      add(file, 0, "STAGE1", "the header lacks this column");
      return 0;
    }
    for (const std::string& name : header) {
      if (name.rfind("STAGE", 0) != 0 || name.size() == 5) continue;
      long long n = 0;
      if (wholeNumber(name.substr(5), n) && n > chapters)
        add(file, 0, name, "chapter " + std::to_string(n) + " follows a missing chapter " +
                               std::to_string(chapters + 1) + " and is never shown");
    }
    for (int chapter = 1; chapter <= chapters; ++chapter) {
      const std::string column = "STAGE" + std::to_string(chapter);
      const std::string marker = chapter < chapters ? "END" : "GAME";
      bool ended = false;
      for (int row = 1; row < static_cast<int>(t.rows.size()) && !ended; ++row) {
        const std::string* value = cell(file, t, row, column);
        if (!value) break;
        std::string v = *value;
        if (!v.empty() && v.back() == '\r') v.pop_back();
        if (v.empty()) {
          add(file, row, column, "empty line in the chapter");
        } else if (checkLength(file, row, column, v, kMaxTextCharacters)) {
          // reported; a line that long is no marker either
        } else if (v == "END" || v == "GAME") {
          if (v != marker) add(file, row, column, "the chapter should end with \"" + marker + "\"");
          if (row == 1) add(file, row, column, "the chapter has no text");
          ended = true;
        }
      }
      if (!ended) {
        add(file, static_cast<int>(t.rows.size()), column,
            "the chapter runs out without \"" + marker + "\"");
      }
    }
    return chapters;
  }

  // Every language tells the story in as many chapters as the Chinese, whose chapter the save
  // remembers.
  void checkStories(const std::filesystem::path& dir) {
    const int chapters = checkStory(dir, Strings::storyTable(Language::Chinese));
    const std::string english = Strings::storyTable(Language::English);
    const int englishChapters = checkStory(dir, english);
    if (chapters > 0 && englishChapters > 0 && chapters != englishChapters)
      add(english, 0, "", "the story has " + std::to_string(englishChapters) + " chapters but text.csv has " +
                              std::to_string(chapters));
  }

  // Each language's strings table: the header, one filled key and text per line, no key twice,
  // and the same keys with the same placeholders as the Chinese table, which the game is written
  // against.
  void checkStrings(const std::filesystem::path& dir) {
    struct Read {
      std::string file;
      std::map<std::string, Strings::Line> lines;
    };
    std::vector<Read> tables;
    for (Language language : {Language::Chinese, Language::English}) {
      Read t{Strings::fileName(language), {}};
      std::ifstream in(dir / t.file, std::ios::binary);
      if (!in) {
        out_.push_back({t.file, -1, "", "missing or unreadable"});
        continue;
      }
      std::stringstream buffer;
      buffer << in.rdbuf();
      std::string text = buffer.str();
      // What the game reads past (a byte-order mark, Windows line ends) is noted, not refused.
      if (text.starts_with(GetCSVdata::kByteOrderMark)) {
        text.erase(0, GetCSVdata::kByteOrderMark.size());
        out_.push_back({t.file, -1, "", "starts with a UTF-8 byte-order mark, which the game skips (save without one)", true});
      }
      if (!validUtf8(text)) out_.push_back({t.file, -1, "", "not valid UTF-8 text"});
      std::string header = GetCSVdata::split(text, '\n')[0];
      if (header.ends_with('\r')) header.pop_back();
      if (header != Strings::kHeader)
        out_.push_back({t.file, 0, "", "the header should be \"" + std::string(Strings::kHeader) + "\""});
      for (auto& line : Strings::parse(text)) {
        if (line.key.empty()) {
          out_.push_back({t.file, line.row, "KEY", "empty; every text needs a key"});
        } else if (!line.hasComma || line.text.empty()) {
          out_.push_back({t.file, line.row, "TEXT", "\"" + line.key + "\" has no text"});
        } else if (auto [at, added] = t.lines.try_emplace(line.key, line); !added) {
          out_.push_back({t.file, line.row, "KEY", "\"" + line.key + "\" is already given in row " +
                                                       std::to_string(at->second.row)});
        }
      }
      tables.push_back(std::move(t));
    }
    if (tables.size() < 2) return;
    const Read& base = tables[0];
    for (size_t i = 1; i < tables.size(); ++i) {
      const Read& other = tables[i];
      for (const auto& [key, line] : base.lines) {
        auto it = other.lines.find(key);
        if (it == other.lines.end()) {
          out_.push_back({base.file, line.row, "KEY", "\"" + key + "\" is missing from " + other.file});
          continue;
        }
        const auto want = Strings::placeholders(line.text);
        const auto got = Strings::placeholders(it->second.text);
        if (want != got) {
          auto join = [](const std::vector<std::string>& v) {
            std::string s;
            for (const auto& p : v) s += (s.empty() ? "" : " ") + p;
            return s.empty() ? std::string("none") : s;
          };
          out_.push_back({other.file, it->second.row, "TEXT",
                          "\"" + key + "\" has the placeholders " + join(got) + " but " + base.file + " has " +
                              join(want)});
        }
      }
      for (const auto& [key, line] : other.lines)
        if (!base.lines.count(key))
          out_.push_back({other.file, line.row, "KEY", "\"" + key + "\" is missing from " + base.file});
    }
  }

 private:
  std::vector<Problem>& out_;
};

}  // namespace

// Row -1 leaves the row out, while row 0, the header, is printed. A real name is quoted, but "#6"
// is a position and prints as plain 6.
std::string Problem::describe() const {
  std::string s = file;
  if (row >= 0) s += " row " + std::to_string(row);
  if (!column.empty()) {
    s += row >= 0 ? ", column " : " column ";
    s += column[0] == '#' ? column.substr(1) : "\"" + column + "\"";
  }
  return s + ": " + message;
}

void requireUsableTables(const std::filesystem::path& contentDir) {
  const Problem* first = nullptr;
  size_t blocking = 0;
  // Has to stay alive and unchanged while `first` is in use, because `first` points into it.
  const std::vector<Problem> problems = checkTables(contentDir);
  for (const Problem& p : problems) {
    if (p.noteOnly) {
      jb::logWarning(p.describe());
      continue;
    }
    if (!first) first = &p;
    ++blocking;
  }
  if (!first) return;
  std::string message = first->describe();
  // The first problem is already in the message, so three blocking problems read "and 2 more".
  if (blocking > 1)
    message += " (and " + std::to_string(blocking - 1) + " more; jarbloom-tool check-tables lists them all)";
  throw jb::ContentError(message);
}

std::vector<Problem> checkTables(const std::filesystem::path& contentDir) {
  std::vector<Problem> problems;
  Checker checker(problems);
  for (const Layout& layout : layouts()) {
    if (layout.file == "text.csv") {
      checker.checkStories(contentDir);
    } else {
      checker.checkLayout(contentDir, layout);
    }
  }
  for (const Layout& sibling : siblingLayouts(Language::English)) {
    checker.checkLayout(contentDir, sibling);
    for (const Layout& layout : layouts())
      if (Strings::siblingTable(layout.file, Language::English) == sibling.file)
        checker.checkSiblingPlaceholders(contentDir, sibling, layout.file);
  }
  checker.checkStrings(contentDir);
  return problems;
}

}  // namespace jarbloom
