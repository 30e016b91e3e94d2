#pragma once
// The texts a screen shows, read from its labels, and whether any is Chinese: the tests of the
// English screens look for Chinese left over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/data/GameRanges.h"
#include "game/data/GetCSVdata.h"

namespace jbtest {

// Han characters, kana and the full-width forms (（）！) that only a Chinese text uses.
inline bool hasCjk(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if ((cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
    i += len;
  }
  return false;
}

// Every text under `node`, shown or hidden.
inline void collectTexts(const jb::Node& node, std::vector<std::string>& out) {
  if (!node.displayedText().empty()) out.push_back(node.displayedText());
  for (const auto& child : node.getChildren()) collectTexts(*child, out);
}

// The names the data tables hold (towns, genes, items, girls), which are Chinese in every
// language for now; the longest first, since a gene's name may be part of a girl's.
inline std::vector<std::string> tableNames() {
  std::vector<std::string> names;
  for (int t = 1; t <= jarbloom::kTowns; ++t) names.push_back(GetCSVdata::townsname(t, "TOWNSNAME"));
  for (int g = 1; g <= jarbloom::kGenes; ++g) names.push_back(GetCSVdata::dnaName(g, "DNANAME"));
  for (int i = 1; i <= jarbloom::kItemKinds; ++i) names.push_back(GetCSVdata::itemName(i, "ITEMNAMES"));
  for (int g = 1; g <= jarbloom::kGirlTypes; ++g) names.push_back(GetCSVdata::girlsname(g, "GIRLSNAME"));
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return names;
}

// Every text under `root` that still holds a Chinese character once the `allowed` names are taken
// out of it, one "SCREEN: "TEXT"" line each; "" when there is none.
inline std::string chineseLeft(const jb::Node& root, const std::string& screen, const std::vector<std::string>& allowed) {
  std::vector<std::string> texts;
  collectTexts(root, texts);
  EXPECT_FALSE(texts.empty()) << screen << " shows no text at all";
  std::string left;
  for (std::string text : texts) {
    for (const auto& name : allowed)
      for (size_t at; !name.empty() && (at = text.find(name)) != std::string::npos;) text.erase(at, name.size());
    if (hasCjk(text)) left += screen + ": \"" + text + "\"\n";
  }
  return left;
}

}  // namespace jbtest
