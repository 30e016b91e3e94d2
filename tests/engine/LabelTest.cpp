// TrueType labels: measured sizes, line breaking, alignment, effects, the font fallback, lazy
// rendering, and real pixels on screen.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/graphics/RenderQueue.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"

using namespace jb;

namespace {

// The path is relative, so it resolves only after the fixture has set the content root.
const char* kFont = "fonts/rounded-mplus-1c-heavy.ttf";
const std::string kTutorialText = "街上有许多美丽的女性，请她们将美貌分一点给我们吧！";

// Each test starts from the same content root, empty search paths and scale factor. These are
// process-wide singletons, and the expected numbers below depend on them.
class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
    FileUtils::shared().setSearchPaths({});
    // Two frame pixels per design unit, so a whole pixel is half a unit. That is why many height
    // checks allow 0.51, and why texture positions are twice the design ones.
    View::shared().setContentScaleFactor(2);
  }
  static std::shared_ptr<Label> make(const std::string& text, float size = 20, Size box = {}) {
    return Label::createWithTTF(text, kFont, size, box);
  }
  // The width of the text on one line: the default box sets no wrap width. Tests use it as the
  // yardstick for wrapped, shrunk and aligned labels.
  static float width(const std::string& text, float size = 20) { return make(text, size)->getContentSize().width; }
};

// Columns of the texture that hold any visible pixel: [first, last], or {-1, -1}.
std::pair<int, int> inkColumns(const Texture& t) {
  int first = -1, last = -1;
  for (int x = 0; x < t.pixelWidth(); ++x)
    for (int y = 0; y < t.pixelHeight(); ++y)
      if (t.alphaAt(x, y) > 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// The quad a label adds, in design units: {min x, min y, max x, max y}.
Rect drawnRect(Label& label) {
  RenderQueue q;
  label.draw(q, Affine::identity(), 1.0f);
  EXPECT_EQ(q.quadCount(), 1u);
  if (q.vertices().empty()) return {};
  // Start beyond any real coordinate, so that the first vertex replaces both corners.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const SDL_Vertex& v : q.vertices()) {
    Vec2 d = View::shared().frameToDesign({v.position.x, v.position.y});
    lo = {std::min(lo.x, d.x), std::min(lo.y, d.y)};
    hi = {std::max(hi.x, d.x), std::max(hi.y, d.y)};
  }
  return Rect(lo, Size(hi.x - lo.x, hi.y - lo.y));
}

}  // namespace

TEST_F(LabelTest, SizeIsTheMeasuredTextInDesignUnits) {
  // The warning count is shared by the whole process. Without the reset, a warning from an earlier
  // test would spoil the zero expected below.
  resetWarnOnce();
  auto one = make("12");
  const Size s = one->getContentSize();
  // A 20-unit font is about 24 units tall; a size in frame pixels would be twice that.
  EXPECT_GT(s.height, 20);
  EXPECT_LT(s.height, 30);
  EXPECT_NEAR(width("1234"), 2 * s.width, 2) << "twice the digits, twice as wide";
  EXPECT_NEAR(width("1234", 40), 2 * width("1234"), 2) << "twice the font size, twice as wide";
  EXPECT_EQ(make("1234")->getContentSize().height, s.height);
  // Chinese glyphs are about one em wide each in the game font.
  const float chinese = width("你好", 20);
  // Two glyphs at size 20 come to about 40 units; 32 to 48 allows a fifth either way.
  EXPECT_GT(chinese, 32);
  EXPECT_LT(chinese, 48);
  EXPECT_EQ(warnOnceCount(), 0) << "the game font is found in the content folder";
  EXPECT_EQ(one->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // Empty text takes no room at all, not even the height of one line.
  EXPECT_EQ(make("")->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, LineBreaksAddOneLineHeightEach) {
  auto one = make("没有道具。");
  auto two = make("没有道具。\n去商店里买吧！");
  // Two breaks in a row make three lines, the middle one empty.
  auto three = make("没有道具。\n\n去商店里买吧！");
  const float line = one->getLineHeight();
  EXPECT_GT(line, 20);
  EXPECT_NEAR(two->getContentSize().height - one->getContentSize().height, line, 0.51f);
  EXPECT_NEAR(three->getContentSize().height - two->getContentSize().height, line, 0.51f) << "an empty line counts";
  EXPECT_EQ(two->getStringNumLines(), 2);
  EXPECT_NEAR(two->getContentSize().width, width("去商店里买吧！"), 0.01f) << "as wide as its widest line";
  // Spacing goes between lines, so two lines have one gap and grow by exactly 5.
  two->setLineSpacing(5);
  EXPECT_NEAR(two->getContentSize().height - one->getContentSize().height, line + 5, 0.51f);
}

TEST_F(LabelTest, WrapWidthLimitsTheWidthAndLosesNoText) {
  const float full = width(kTutorialText, 15);
  // A height of 0 leaves the box open downwards: only the width is limited. The content width is
  // then the box's 207, not that of the widest line.
  auto label = make(kTutorialText, 15, {207, 0});
  EXPECT_EQ(label->getContentSize().width, 207);
  const auto lines = label->getLines();
  // A lower bound: n lines of at most 207 hold at most n * 207 units of text. A text 375 units
  // wide would need at least 2 lines, as 375 / 207 is 1.8.
  EXPECT_GE(int(lines.size()), int(std::ceil(full / 207)));
  // There are no spaces in this text to drop at a break, so the lines joined together must give it
  // back byte for byte.
  EXPECT_EQ(std::accumulate(lines.begin(), lines.end(), std::string()), kTutorialText);
  for (const std::string& line : lines) {
    EXPECT_LE(width(line, 15), 207.0f) << line;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line begins with that mark.
    EXPECT_NE(line.rfind("，", 0), 0u) << "closing punctuation never starts a line: " << line;
    EXPECT_NE(line.rfind("！", 0), 0u) << line;
  }
  // The first line counts with its full text height, and each further one adds a line height.
  EXPECT_NEAR(label->getContentSize().height, make(kTutorialText, 15)->getContentSize().height +
                                                  (lines.size() - 1) * label->getLineHeight(), 0.51f);
  // Turning wrapping off gives one line again.
  label->setWidth(0);
  EXPECT_EQ(label->getStringNumLines(), 1);
  EXPECT_NEAR(label->getContentSize().width, full, 0.01f);
}

TEST_F(LabelTest, LatinTextBreaksBetweenWords) {
  struct Case {
    const char* name;
    std::string text;
    std::string fits;  // the box is just wider than this
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"at the last space", "the quick brown fox jumps", "the quick brown", {"the quick brown", "fox jumps"}},
      {"paragraphs kept", "one two\nthree", "one two", {"one two", "three"}},
      {"a word wider than the box is cut", "abcdefghij", "abcde", {"abcde", "fghij"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One unit of slack lets the named text fit while leaving no room for the next word or letter.
    // The space at a break belongs to neither line, and a word cut in two gets no hyphen.
    auto label = make(c.text, 20, {width(c.fits) + 1, 0});
    EXPECT_EQ(label->getLines(), c.lines);
  }
}

TEST_F(LabelTest, ShrinkToFitSetsTooLongTextSmallerUntilItFits) {
  const std::string text = "Not enough money to extend the room";
  const float full = width(text, 20);
  {
    SCOPED_TRACE("a line that fits keeps its size");
    auto label = make("Sell", 20);
    label->setShrinkToFit(full);
    EXPECT_EQ(label->getDisplayedFontSize(), 20);
    EXPECT_NEAR(label->getContentSize().width, width("Sell"), 0.01f);
  }
  {
    SCOPED_TRACE("one line, too wide");
    auto label = make(text, 20);
    // Seven tenths is above the half-size floor, so a fitting size exists. The lower limit of 0.6
    // catches a search that stops at too small a size.
    label->setShrinkToFit(full * 0.7f);
    EXPECT_LE(label->getContentSize().width, full * 0.7f);
    EXPECT_GT(label->getContentSize().width, full * 0.6f) << "the largest size that fits, not any smaller one";
    EXPECT_LT(label->getDisplayedFontSize(), 20);
    EXPECT_EQ(label->getLines(), std::vector<std::string>{text});
    // Off again: the full size and width come back.
    label->setShrinkToFit(0);
    EXPECT_EQ(label->getDisplayedFontSize(), 20);
    EXPECT_NEAR(label->getContentSize().width, full, 0.01f);
  }
  {
    SCOPED_TRACE("never below half the size: the text then overflows instead of becoming unreadable");
    auto label = make(text, 20);
    // Fitting a fifth of the width would take a size of about 4. The floor of 10 wins, and the
    // text stays about half its full width, well over the limit.
    label->setShrinkToFit(full * 0.2f);
    EXPECT_EQ(label->getDisplayedFontSize(), 10);
    EXPECT_NEAR(label->getContentSize().width, width(text, 10), 1.0f);
  }
  {
    SCOPED_TRACE("wrapped text in a box shrinks only when its lines are taller than the box");
    // At 0.6 of the full width the text needs at least two lines, since 1 / 0.6 is about 1.7. The
    // assertion below pins it to exactly two, which the height limit relies on.
    const float box = full * 0.6f;
    auto label = make(text, 20, {box, 0});
    const float twoLines = label->getContentSize().height;
    ASSERT_EQ(label->getStringNumLines(), 2);
    label->setShrinkToFit(box);
    EXPECT_EQ(label->getDisplayedFontSize(), 20) << "wrapping already fits the width";
    // Three quarters of the height of two lines at size 20 cannot hold them, so the height forces
    // the shrinking here, not the width.
    label->setDimensions(box, twoLines * 0.75f);
    EXPECT_LT(label->getDisplayedFontSize(), 20);
    const auto lines = label->getLines();
    // The height is rebuilt from the lines because a label with a fixed box height reports the box
    // as its size. A one-line label at the shrunk size gives the first line's height.
    float height = (lines.size() - 1) * label->getLineHeight() + make("x", label->getDisplayedFontSize())->getContentSize().height;
    EXPECT_LE(height, twoLines * 0.75f + 0.51f);
    std::string joined;
    // Wrapping drops the space at each break, so one is put back between lines, but not before the
    // first.
    for (const auto& line : lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, text) << "no text lost";
  }
  {
    SCOPED_TRACE("a longer text set later shrinks from the real size, a shorter one grows back");
    auto label = make("Sell", 20);
    // The limit stays in force across both text changes. Growing back to 20 shows that each fit
    // starts from the requested size, not from the last shrunk one.
    label->setShrinkToFit(width("Sell") + 1);
    label->setString(text);
    EXPECT_LT(label->getDisplayedFontSize(), 20);
    label->setString("Sell");
    EXPECT_EQ(label->getDisplayedFontSize(), 20);
  }
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideTheBox) {
  const Size box{200, 100};
  auto label = Label::createWithTTF("点击", kFont, 20, box, TextHAlignment::Left, TextVAlignment::Top);
  EXPECT_EQ(label->getContentSize(), box);
  // The box's 200 units at two pixels each.
  const int boxPx = 400;
  struct HCase {
    TextHAlignment align;
    int minFirst, maxFirst;
  };
  // This is the measured width, which can include a little blank space beside the strokes, hence
  // the 6 pixels of tolerance. With 80 pixels of text, centred ink would start near (400 - 80) / 2
  // = 160 and right-aligned ink near 320.
  const float inkPx = width("点击") * 2;
  const HCase hCases[] = {{TextHAlignment::Left, 0, 6},
                          {TextHAlignment::Center, int((boxPx - inkPx) / 2) - 6, int((boxPx - inkPx) / 2) + 6},
                          {TextHAlignment::Right, int(boxPx - inkPx) - 6, int(boxPx - inkPx) + 6}};
  for (const HCase& c : hCases) {
    SCOPED_TRACE(int(c.align));
    label->setHorizontalAlignment(c.align);
    // Horizontal alignment shows in the texture's own pixels, whereas vertical alignment is read
    // below from where the quad stands.
    auto [first, last] = inkColumns(*label->getTexture());
    EXPECT_GE(first, c.minFirst);
    EXPECT_LE(first, c.maxFirst);
  }
  const float textHeight = make("点击")->getContentSize().height;
  label->setVerticalAlignment(TextVAlignment::Top);
  // The box runs from 0 at the bottom to 100 at the top. The quad is only as tall as the text, so
  // each alignment moves it within the box.
  EXPECT_NEAR(drawnRect(*label).maxY(), 100, 0.01f);
  label->setVerticalAlignment(TextVAlignment::Bottom);
  EXPECT_NEAR(drawnRect(*label).minY(), 0, 0.01f);
  label->setVerticalAlignment(TextVAlignment::Center);
  EXPECT_NEAR(drawnRect(*label).midY(), 50, 0.01f);
  EXPECT_NEAR(drawnRect(*label).size.height, textHeight, 0.01f);
}

TEST_F(LabelTest, OutlineAndShadowGrowTheTextBlock) {
  auto plain = make("美女");
  auto outlined = make("美女");
  outlined->setTextColor(Color3B::white());
  outlined->enableOutline({0, 0, 0, 255}, 2);
  // An outline of 2 units adds 2 on each of the two sides, hence 4 both ways.
  EXPECT_NEAR(outlined->getContentSize().width - plain->getContentSize().width, 4, 0.01f);
  EXPECT_NEAR(outlined->getContentSize().height - plain->getContentSize().height, 4, 0.01f);
  // Both the white fill and the black outline are in the picture.
  const Texture& t = *outlined->getTexture();
  bool dark = false, light = false;
  for (int y = 0; y < t.pixelHeight(); ++y)
    for (int x = 0; x < t.pixelWidth(); ++x) {
      const auto* p = static_cast<const uint8_t*>(t.surface()->pixels) + y * t.surface()->pitch + x * 4;
      // Only fully opaque pixels count, as smoothed edges blend the two colours. The red channel
      // alone tells white from black.
      if (p[3] == 255 && p[0] < 40) dark = true;
      if (p[3] == 255 && p[0] > 215) light = true;
    }
  EXPECT_TRUE(dark);
  EXPECT_TRUE(light);
  auto shadowed = make("美女");
  shadowed->enableShadow({0, 0, 0, 128}, {2, -2});
  // A shadow shifted by 2 sticks out on one side only, so the width grows by 2 and not by 4.
  EXPECT_NEAR(shadowed->getContentSize().width - plain->getContentSize().width, 2, 0.01f);
  shadowed->disableEffects();
  EXPECT_EQ(shadowed->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, MissingFontWarnsOnceAndFallsBackOrDrawsNothing) {
  resetWarnOnce();
  // Two sizes of the same missing font share one warning, because its key holds the path and not
  // the size.
  auto a = Label::createWithTTF("点击罐头！", "fonts/no-such-font.ttf", 20);
  auto b = Label::createWithTTF("点击罐头！", "fonts/no-such-font.ttf", 30);
  EXPECT_EQ(warnOnceCount(), 1);
  EXPECT_TRUE(wasWarnedOnce("font:fonts/no-such-font.ttf"));
  EXPECT_NEAR(a->getContentSize().width, width("点击罐头！"), 0.01f) << "the fallback is the same face here";

  auto& fonts = FontCache::shared();
  const std::string fallback = fonts.fallbackFont();
  // The font cache is shared with the other tests, so the real fallback goes back right after the
  // one label that must do without it, before any check can fail.
  fonts.setFallbackFont("/no/such/fallback.ttc");
  auto none = Label::createWithTTF("点击罐头！", "fonts/another-missing-font.ttf", 20);
  fonts.setFallbackFont(fallback);
  EXPECT_EQ(none->getContentSize(), Size(0, 0));
  EXPECT_EQ(none->getTexture(), nullptr);
  RenderQueue q;
  none->draw(q, Affine::identity(), 1.0f);
  EXPECT_EQ(q.quadCount(), 0u);
  EXPECT_EQ(none->displayedText(), "点击罐头！") << "scripts still find it by its text";
}

TEST_F(LabelTest, RendersOnlyWhenSomethingChanged) {
  // The scene owns the label; the test's own reference is made after the harness so that the
  // label goes before the renderer its texture was uploaded to.
  std::weak_ptr<Label> made;
  jbtest::SceneApp app([&] {
    auto scene = Scene::create();
    auto label = Label::createWithTTF("还有9次", kFont, 20);
    label->setPosition(160, 284);
    scene->addChild(label);
    made = label;
    return scene;
  });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  auto label = made.lock();
  ASSERT_TRUE(label);
  game.frames(1);
  jbtest::TempDir out;
  ASSERT_TRUE(game.screenshot(out.str() + "/a.png"));
  // Hold the textures themselves: a freed texture's address may be handed to the next one, so
  // comparing bare pointers could not tell "rendered again" from "kept".
  const TexturePtr first = label->getTexture();
  ASSERT_NE(first, nullptr);
  game.frames(5);
  // The second screenshot draws the label again, so an unchanged texture means that drawing reuses
  // it.
  ASSERT_TRUE(game.screenshot(out.str() + "/b.png"));
  EXPECT_EQ(label->getTexture(), first) << "frames alone never render again";
  // Setting the same text again counts as no change. Position and scale affect only how the
  // finished texture is placed.
  label->setString("还有9次");
  label->setColor({0, 0, 0});  // a tint, applied when drawn
  label->setPosition(100, 100);
  label->setScale(2);
  EXPECT_EQ(label->getTexture(), first);

  // The size is read before the texture is asked for, so it must come from measuring the new text.
  const Size before = label->getContentSize();
  label->setString("还有10次");
  EXPECT_GT(label->getContentSize().width, before.width) << "the size follows the text at once";
  const TexturePtr second = label->getTexture();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_GT(second->pixelWidth(), first->pixelWidth());
  EXPECT_EQ(label->getTexture(), second) << "asking again without a change keeps it";
  // Unlike the tint above, the text colour is part of the picture and calls for a new texture.
  label->setTextColor(Color3B{255, 0, 0});
  const TexturePtr third = label->getTexture();
  EXPECT_NE(third, second);
  // The new colour is baked into the pixels: some fully covered pixel is pure red now.
  bool red = false;
  for (int y = 0; y < third->pixelHeight() && !red; ++y)
    for (int x = 0; x < third->pixelWidth() && !red; ++x) {
      const auto* p = static_cast<const uint8_t*>(third->surface()->pixels) + y * third->surface()->pitch + x * 4;
      red = p[3] == 255 && p[0] == 255 && p[1] == 0 && p[2] == 0;
    }
  EXPECT_TRUE(red);
  EXPECT_EQ(game.byText("还有10次"), label);
}

TEST_F(LabelTest, DrawsRealPixelsOnScreen) {
  // The scene owns the label; the test's own reference is made after the harness so that the
  // label goes before the renderer its texture was uploaded to.
  std::weak_ptr<Label> made;
  jbtest::SceneApp app([&] {
    auto scene = Scene::create();
    auto label = Label::createWithTTF("给朋友看看城镇吧！", kFont, 17);
    label->setPosition(160, 300);
    label->setColor({255, 0, 0});
    scene->addChild(label);
    made = label;
    return scene;
  });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  auto label = made.lock();
  ASSERT_TRUE(label);
  game.frames(1);
  const jbtest::SurfacePtr shot = jbtest::screenshotPixels(game);
  ASSERT_TRUE(shot);
  const Rect box = label->getBoundingBox();
  // Design y grows upwards and frame y downwards, so the top left corner takes the box's largest
  // y.
  const Vec2 topLeft = View::shared().designToFrame({box.minX(), box.maxY()});
  const Vec2 bottomRight = View::shared().designToFrame({box.maxX(), box.minY()});
  int inside = 0, red = 0, outside = 0, area = 0;
  for (int y = 0; y < shot->h; ++y)
    for (int x = 0; x < shot->w; ++x) {
      const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
      // Nothing but the label is in the scene, so any pixel brighter than this small sum is taken
      // as text.
      const bool lit = p[0] + p[1] + p[2] > 60;
      const bool in = x >= topLeft.x && x < bottomRight.x && y >= topLeft.y && y < bottomRight.y;
      if (in) ++area;
      if (lit && in) ++inside;
      // Smoothed edge pixels can be lit yet too dim to pass as red, so only half of the lit ones
      // must.
      if (lit && in && p[0] > 150 && p[1] < 60 && p[2] < 60) ++red;
      if (lit && !in) ++outside;
    }
  // Of 1000 pixels in the box, more than 100 and fewer than 900 must be lit. That rules out both
  // missing text and a solid block.
  EXPECT_GT(inside, area / 10) << "glyph strokes cover a good part of the label's box";
  EXPECT_LT(inside, area * 9 / 10);
  EXPECT_GT(red, inside / 2) << "tinted by the node colour";
  EXPECT_EQ(outside, 0);
}
