#pragma once
// The texts a screen holds, read from its labels, and those still in Chinese: the tests of the
// English screens look for Chinese left over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/text/Language.h"

namespace jbtest {

// Every text under `node`, shown or hidden.
inline void collectTexts(const jb::Node& node, std::vector<std::string>& out) {
  if (!node.displayedText().empty()) out.push_back(node.displayedText());
  for (const auto& child : node.getChildren()) collectTexts(*child, out);
}

// Every text under `root` that holds a Chinese character and is none of `allowed`, one
// "SCREEN: "TEXT"" line each; "" when there is none.
inline std::string chineseLeft(const jb::Node& root, const std::string& screen, const std::vector<std::string>& allowed) {
  std::vector<std::string> texts;
  collectTexts(root, texts);
  EXPECT_FALSE(texts.empty()) << screen << " shows no text at all";
  std::string left;
  for (const std::string& text : texts) {
    bool isAllowed = false;
    for (const auto& a : allowed) isAllowed = isAllowed || text == a;
    if (!isAllowed && jarbloom::hasChineseCharacters(text)) left += screen + ": \"" + text + "\"\n";
  }
  return left;
}

}  // namespace jbtest
