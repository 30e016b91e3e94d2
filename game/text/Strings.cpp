/*
 * Keeps one language's texts in a single shared state and hands them out by key. use() reads the
 * language's file, has parse() cut it into lines and replaces the table; get() looks keys up there
 * and triggers that load itself if none has happened yet. placeholders() and fill() share one scan
 * for the end of a conversion.
 */
#include "game/text/Strings.h"

#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "game/data/GetCSVdata.h"
#include "game/text/LanguageContent.h"

namespace jarbloom {

namespace {

struct State {
  Language language = Language::Chinese;
  Strings::Table table;
  bool loaded = false;
  Strings::Table missing;  // keys shown as themselves, kept so get() can hand out a reference
};

State& state() {
  static State s;
  return s;
}

// A backslash before anything but n, or at the very end, is copied as it stands.
std::string unescape(std::string_view cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += cell[i];
    }
  }
  return out;
}

}  // namespace

std::string Strings::fileName(Language language) { return "strings/" + std::string(languageCode(language)) + ".csv"; }

std::string Strings::siblingTable(std::string_view file, Language language) {
  if (language == Language::Chinese) return std::string(file);
  // Without a dot the whole name is kept and the suffix goes at its end: "text" gives "text_en".
  const size_t dot = file.rfind('.');
  return std::string(file.substr(0, dot)) + "_" + std::string(languageCode(language)) +
         std::string(dot == std::string_view::npos ? "" : file.substr(dot));
}

std::string Strings::storyTable(Language language) { return siblingTable("text.csv", language); }

std::vector<Strings::Line> Strings::parse(std::string_view text) {
  if (text.starts_with(GetCSVdata::kByteOrderMark)) text.remove_prefix(GetCSVdata::kByteOrderMark.size());
  std::vector<Line> lines;
  const auto raw = GetCSVdata::split(text, '\n');
  // Row 0 is the header. Blank lines are dropped but still counted, so row stays the line's index
  // in the file.
  for (size_t r = 1; r < raw.size(); ++r) {
    std::string_view line = raw[r];
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;  // the end of the file, or a blank line between groups
    Line l;
    l.row = int(r);
    const size_t comma = line.find(',');
    l.hasComma = comma != std::string_view::npos;
    // Without a comma substr takes the whole line as the key, and the text stays empty.
    l.key = std::string(line.substr(0, comma));
    if (l.hasComma) l.text = unescape(line.substr(comma + 1));
    lines.push_back(std::move(l));
  }
  return lines;
}

void Strings::use(Language language) {
  State& s = state();
  s.language = language;
  useLanguageContent(language);
  s.table.clear();
  // Set before the file is read, so a missing file is not tried again at every get().
  s.loaded = true;
  const std::string file = fileName(language);
  const auto text = jb::FileUtils::shared().readText(file);
  if (!text) {
    jb::logWarningOnce("strings:" + file, file + " is missing: texts are shown as their keys");
    return;
  }
  // When a key occurs twice, the later line wins.
  for (Line& l : parse(*text)) s.table[l.key] = std::move(l.text);
}

namespace {

// The end of the conversion that starts at `at` (a '%'): flags, width and precision, then its
// letter. npos when the text ends first.
size_t conversionEnd(std::string_view text, size_t at) {
  size_t p = at + 1;
  while (p < text.size() && std::string_view("-+ #0123456789.lh").find(text[p]) != std::string_view::npos) ++p;
  // One past the letter: for "%5.2f" at 0 the scan stops at index 4 and 5 is returned.
  return p < text.size() ? p + 1 : std::string_view::npos;
}

}  // namespace

std::vector<std::string> Strings::placeholders(std::string_view text) {
  std::vector<std::string> out;
  for (size_t p = text.find('%'); p != std::string_view::npos; p = text.find('%', p)) {
    if (p + 1 < text.size() && text[p + 1] == '%') {
      p += 2;
      continue;
    }
    const size_t end = conversionEnd(text, p);
    out.emplace_back(text.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p));
    if (end == std::string_view::npos) break;
    p = end;
  }
  return out;
}

// Values go straight to the output and are not scanned again, so a '%' inside one stays plain
// text. "%s x%d" with "A" and "3" gives "A x3"; with "A" alone it gives "A x%d". Surplus values
// are ignored.
std::string Strings::fill(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t p = 0; p < pattern.size();) {
    if (pattern[p] != '%') {
      out += pattern[p++];
      continue;
    }
    if (p + 1 < pattern.size() && pattern[p + 1] == '%') {
      out += '%';
      p += 2;
      continue;
    }
    const size_t end = conversionEnd(pattern, p);
    if (end == std::string_view::npos || next >= args.size()) {
      // A conversion with nothing to put in stays as it is, to be seen and fixed.
      out.append(pattern.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p));
      if (end == std::string_view::npos) break;
    } else {
      out += args[next++];
    }
    p = end;
  }
  return out;
}

Language Strings::language() { return state().language; }

// A reference into the table lasts only until the next use(), which clears it; one into missing
// stays valid, as nothing there is erased and map nodes do not move.
const std::string& Strings::get(std::string_view key) {
  State& s = state();
  if (!s.loaded) use(s.language);
  if (auto it = s.table.find(key); it != s.table.end()) return it->second;
  auto [it, added] = s.missing.try_emplace(std::string(key), std::string(key));
  if (added)
    jb::logWarningOnce("string:" + it->first,
                       fileName(s.language) + " has no text for \"" + it->first + "\": the key is shown");
  return it->second;
}

}  // namespace jarbloom
