// A Latin face in front of the game font: each character drawn by the face that has it, on one
// baseline, measured and wrapped as one line; without a Latin face nothing changes.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/platform/View.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontSet.h"
#include "engine/text/Label.h"
#include "tests/support/Harness.h"

using namespace jb;

namespace {

const char* kFont = "fonts/rounded-mplus-1c-heavy.ttf";
const char* kLatin = "fonts/quicksand-bold.ttf";

class FontSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
    FileUtils::shared().setSearchPaths({});
    View::shared().setContentScaleFactor(2);
    latin_ = FontCache::shared().font(kLatin, 40);
    cjk_ = FontCache::shared().font(kFont, 40);
    ASSERT_TRUE(latin_ && cjk_);
  }
  void TearDown() override { FontCache::shared().setLatinFont(""); }

  static int width(const FontPtr& f, const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f.get(), s.c_str(), &w, &h);
    return w;
  }
  // The ink of a drawn line: alpha summed per column, so two drawings of the same glyphs at the
  // same places compare equal.
  static std::vector<int> inkPerColumn(SDL_Surface* s, int from = 0, int to = -1) {
    if (to < 0) to = s->w;
    std::vector<int> ink;
    for (int x = from; x < to; ++x) {
      int sum = 0;
      for (int y = 0; y < s->h; ++y) sum += static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
      ink.push_back(sum);
    }
    return ink;
  }

  FontPtr latin_, cjk_;
};

TEST_F(FontSetTest, EachCharacterTakesTheFirstFaceThatHasIt) {
  const FontSet set({latin_, cjk_});
  const std::string text = "Buy 开罐器 (3)♡";
  const auto runs = set.runs(text);
  ASSERT_EQ(runs.size(), 4u);
  const struct { const char* text; size_t face; } expected[] = {{"Buy ", 0}, {"开罐器", 1}, {" (3)", 0}, {"♡", 1}};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(text.substr(runs[i].begin, runs[i].end - runs[i].begin), expected[i].text) << "run " << i;
    EXPECT_EQ(runs[i].face, expected[i].face) << "run " << i;
  }
  // Characters neither face has go to the last (the game font draws its own missing box), and
  // bad bytes are characters of their own: the runs still cover the whole text.
  const std::string odd = "a\xff\xe5" "b";
  size_t covered = 0;
  for (const auto& r : set.runs(odd)) {
    EXPECT_EQ(r.begin, covered);
    covered = r.end;
  }
  EXPECT_EQ(covered, odd.size());
  EXPECT_TRUE(FontSet().runs("abc").empty());
}

TEST_F(FontSetTest, AMixedLineIsTheRunsOfEachFaceSideBySide) {
  const FontSet set({latin_, cjk_});
  const std::string text = "Hi 你好";
  EXPECT_EQ(set.width(text), width(latin_, "Hi ") + width(cjk_, "你好"));
  EXPECT_EQ(set.height(), TTF_FontHeight(cjk_.get())) << "lines as tall as in the game font alone";
  EXPECT_EQ(set.lineSkip(), TTF_FontLineSkip(cjk_.get()));

  SDL_Surface* line = set.render(text, {255, 255, 255, 255});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->w, set.width(text));
  EXPECT_EQ(line->h, set.height());
  // The Latin part is Quicksand's drawing, the Chinese part the game font's: read back column by
  // column against each face drawing its own run alone.
  SDL_Surface* hi = FontSet({latin_}).render("Hi ", {255, 255, 255, 255});
  SDL_Surface* nihao = FontSet({cjk_}).render("你好", {255, 255, 255, 255});
  ASSERT_TRUE(hi && nihao);
  const int split = width(latin_, "Hi ");
  EXPECT_EQ(inkPerColumn(line, 0, split), inkPerColumn(hi));
  EXPECT_EQ(inkPerColumn(line, split, split + nihao->w), inkPerColumn(nihao));
  // ... and the game font alone would have drawn the Latin letters otherwise.
  SDL_Surface* allCjk = FontSet({cjk_}).render("Hi ", {255, 255, 255, 255});
  ASSERT_TRUE(allCjk);
  EXPECT_NE(inkPerColumn(allCjk), inkPerColumn(hi));
  for (SDL_Surface* s : {line, hi, nihao, allCjk}) SDL_FreeSurface(s);

  // Outlined faces: the runs still stand where the plain ones do, the outline around the whole.
  const FontSet outlined({FontCache::shared().font(kLatin, 40, 4), FontCache::shared().font(kFont, 40, 4)});
  EXPECT_EQ(outlined.width(text), set.width(text) + 8);
  SDL_Surface* ring = outlined.render(text, {0, 0, 0, 255});
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->w, set.width(text) + 8);
  EXPECT_EQ(ring->h, set.height() + 8);
  SDL_FreeSurface(ring);
}

TEST_F(FontSetTest, FitCountsWholeCharactersAcrossRuns) {
  const FontSet set({latin_, cjk_});
  const std::string text = "ab开cd";
  const int upToHan = set.width("ab开");
  EXPECT_EQ(set.fit(text, upToHan), 3);
  EXPECT_EQ(set.fit(text, upToHan - 1), 2);
  EXPECT_EQ(set.fit(text, 100000), 5);
  EXPECT_EQ(set.fit(text, 0), 0);
}

TEST_F(FontSetTest, ALabelUsesTheLatinFaceOnlyWhileOneIsSet) {
  auto chinese = Label::createWithTTF("Tap 开罐器 now", kFont, 20);
  FontCache::shared().setLatinFont(kLatin);
  auto english = Label::createWithTTF("Tap 开罐器 now", kFont, 20);
  const float expected = float(FontSet({FontCache::shared().font(kLatin, 40), FontCache::shared().font(kFont, 40)})
                                   .width("Tap 开罐器 now")) / 2;
  EXPECT_NEAR(english->getContentSize().width, expected, 0.01f);
  EXPECT_NE(english->getContentSize().width, chinese->getContentSize().width);
  // Wrapping measures the mixed line too: no line is wider than the box, no character is lost,
  // and Latin words break only at spaces.
  auto wrapped = Label::createWithTTF("Tap 开罐器 now and then 护手霜 later", kFont, 20, Size{90, 0});
  ASSERT_GT(wrapped->getStringNumLines(), 1);
  std::string joined;
  for (const auto& l : wrapped->getLines()) {
    joined += l;
    EXPECT_NE(l.find_first_not_of(' '), std::string::npos) << "an empty line";
  }
  std::string unspaced = "Tap 开罐器 now and then 护手霜 later";
  std::erase(unspaced, ' ');
  std::erase(joined, ' ');
  EXPECT_EQ(joined, unspaced);
  for (const char* word : {"Tap", "now", "and", "then", "later"}) {
    bool whole = false;
    for (const auto& l : wrapped->getLines()) whole = whole || l.find(word) != std::string::npos;
    EXPECT_TRUE(whole) << word << " was cut";
  }
  EXPECT_LE(wrapped->getTextWidth(), 90.01f);

  // An outlined label outlines both faces' runs: its block grows by the outline alone.
  auto outlined = Label::createWithTTF("Tap 开罐器 now", kFont, 20);
  outlined->enableOutline({0, 0, 0, 255}, 2);
  EXPECT_NEAR(outlined->getContentSize().width, english->getContentSize().width + 4, 0.51f);
  ASSERT_TRUE(outlined->getTexture());

  FontCache::shared().setLatinFont("");
  auto again = Label::createWithTTF("Tap 开罐器 now", kFont, 20);
  EXPECT_EQ(again->getContentSize(), chinese->getContentSize());
}

TEST_F(FontSetTest, AMissingLatinFontWarnsOnceAndKeepsTheLabelsOwnFont) {
  resetWarnOnce();
  FontCache::shared().setLatinFont("fonts/no-such-latin.ttf");
  auto a = Label::createWithTTF("Skip", kFont, 20);
  auto b = Label::createWithTTF("Next", kFont, 15);
  EXPECT_EQ(warnOnceCount(), 1);
  FontCache::shared().setLatinFont("");
  EXPECT_EQ(a->getContentSize(), Label::createWithTTF("Skip", kFont, 20)->getContentSize());
}

}  // namespace
