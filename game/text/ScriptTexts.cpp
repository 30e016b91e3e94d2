#include "game/text/ScriptTexts.h"

#include <algorithm>
#include <map>

#include "engine/system/ContentError.h"
#include "engine/system/FileUtils.h"
#include "game/data/GameRanges.h"
#include "game/data/GetCSVdata.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

namespace jarbloom {

namespace {

// A pattern cut at its conversions: literal, conversion, literal, ... (a literal may be empty).
struct Pattern {
  std::vector<std::string> literals;
  std::vector<char> conversions;  // the letter of each: 'd', 's', ...
};

Pattern cut(const std::string& text) {
  Pattern p;
  p.literals.emplace_back();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 >= text.size()) {
      p.literals.back() += text[i];
      continue;
    }
    if (text[i + 1] == '%') {
      p.literals.back() += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && std::string_view("-+ #0123456789.").find(text[j]) != std::string_view::npos) ++j;
    if (j >= text.size()) {
      p.literals.back() += text.substr(i);
      break;
    }
    p.conversions.push_back(text[j]);
    p.literals.emplace_back();
    i = j;
  }
  return p;
}

bool isNumber(std::string_view s) {
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The values that make `text` from `p`, from conversion `k` on at byte `at`; false when none do.
bool match(const Pattern& p, const std::string& text, size_t k, size_t at, std::vector<std::string>& values) {
  if (k == p.conversions.size()) return at == text.size();
  const std::string& next = p.literals[k + 1];
  for (size_t end = at + 1; end <= text.size(); ++end) {
    if (text.compare(end, next.size(), next) != 0) continue;  // the next literal follows the value
    std::string value = text.substr(at, end - at);
    if (p.conversions[k] == 'd' && !isNumber(value)) continue;
    values.push_back(std::move(value));
    if (match(p, text, k + 1, end + next.size(), values)) return true;
    values.pop_back();
  }
  return false;
}

}  // namespace

std::vector<std::string> scriptTextInLanguage(const std::string& text) {
  std::vector<std::string> out{text};
  if (Strings::language() == Language::Chinese) return out;
  auto add = [&](const std::string& s) {
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  };

  std::map<std::string, std::string> names;  // a data table's Chinese name and the one shown
  for (int t = 1; t <= kGirlTypes; ++t) names[GetCSVdata::girlsname(t, "GIRLSNAME")] = shown::girlName(t);
  for (int t = 1; t <= kTowns; ++t) names[GetCSVdata::townsname(t, "TOWNSNAME")] = shown::townName(t);
  for (int g = 1; g <= kGenes; ++g) names[GetCSVdata::dnaName(g, "DNANAME")] = shown::geneName(g);
  for (int i = 1; i <= kItemKinds; ++i) names[GetCSVdata::itemName(i, "ITEMNAMES")] = shown::itemName(i);
  if (auto it = names.find(text); it != names.end()) add(it->second);
  // A story line: the same row of the same chapter in the language's story.
  const std::string story = Strings::storyTable(Strings::language());
  for (int chapter = 1; chapter <= GetCSVdata::chapterCount(); ++chapter) {
    const std::string column = GetCSVdata::numbered("STAGE", chapter);
    for (int row = 1;; ++row) {
      const std::string line = GetCSVdata::text(row, chapter);
      if (line == "END" || line == "GAME" || line.empty()) break;
      if (line != text) continue;
      try {
        add(GetCSVdata::textCell(story, row, column));
      } catch (const jb::ContentError&) {
        // that language tells the chapter in fewer lines
      }
    }
  }

  const auto chinese = jb::FileUtils::shared().readText(Strings::fileName(Language::Chinese));
  if (!chinese) return out;
  for (const Strings::Line& line : Strings::parse(*chinese)) {
    if (line.text == text) {
      add(tr(line.key));
      continue;
    }
    const Pattern p = cut(line.text);
    if (p.conversions.empty() || text.compare(0, p.literals[0].size(), p.literals[0]) != 0) continue;
    std::vector<std::string> values;
    if (!match(p, text, 0, p.literals[0].size(), values)) continue;
    for (std::string& v : values)
      if (auto it = names.find(v); it != names.end()) v = it->second;
    add(Strings::fill(tr(line.key), values));
  }
  return out;
}

}  // namespace jarbloom
