// The opening story, driven like a player on the headless runner: typing, pages, the next and
// skip buttons, chapters saved across launches, and the hand-over to the main screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/data/GetCSVdata.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/system/FileUtils.h"
#include "engine/text/Label.h"
#include "game/host/HostBridge.h"
#include "game/room/TopScroll.h"
#include "game/story/StoryLayer.h"
#include "game/story/Utf8Typing.h"
#include "tests/support/Harness.h"

namespace {

// Counts the launch adverts the game asks for.
class RecordingHost : public jarbloom::HostBridge {
 public:
  void showADgene() override { ++launchAdverts; }
  int launchAdverts = 0;
};

// True when `s` is valid UTF-8 throughout (no sequence cut short).
bool wholeUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_shared<RecordingHost>();
    previousHost_ = jarbloom::HostBridge::install(host_);
  }
  void TearDown() override {
    game_.reset();
    jarbloom::HostBridge::install(previousHost_);
    jb::FileUtils::shared().setSearchPaths({});
    GetCSVdata::clearCache();
  }

  // Launches the story. `textCsv` (when given) replaces text.csv; `prepare` writes the saved
  // state the launch finds.
  void launch(const std::string& textCsv = {}, std::function<void(jb::KeyValueStore&)> prepare = {},
              const std::string& saveDir = {}) {
    if (!textCsv.empty()) {
      std::ofstream(tables_.path() / "text.csv", std::ios::binary) << textCsv;
    }
    const std::string tables = textCsv.empty() ? std::string() : tables_.str();
    app_ = std::make_unique<jbtest::SceneApp>([tables, prepare] {
      GetCSVdata::clearCache();
      if (!tables.empty()) jb::FileUtils::shared().addSearchPath(tables, true);
      if (prepare) prepare(jb::KeyValueStore::shared());
      return StoryLayer::createScene();
    });
    jbtest::BootOptions options;
    options.saveDir = saveDir;
    game_ = std::make_unique<jbtest::Headless>(*app_, options);
    ASSERT_TRUE(game_->started());
    game_->frames(1);
  }

  // The story layer on screen (the incoming one while a transition plays).
  StoryLayer* story() {
    jb::ScenePtr scene = game_->scene();
    if (auto t = std::dynamic_pointer_cast<jb::TransitionScene>(scene)) scene = t->inScene();
    if (!scene) return nullptr;
    for (auto& child : scene->getChildren())
      if (auto* layer = dynamic_cast<StoryLayer*>(child.get())) return layer;
    return nullptr;
  }
  bool onMainScreen() {
    jb::ScenePtr scene = game_->scene();
    if (!scene || std::dynamic_pointer_cast<jb::TransitionScene>(scene)) return false;
    for (auto& child : scene->getChildren())
      if (dynamic_cast<TopScroll*>(child.get())) return true;
    return false;
  }
  // A tap on the picture, away from both buttons.
  void tapPage() { game_->tap({100, 400}); }
  void tapNext() { game_->tap(jb::Runner::centreOf(*story()->nextButton())); }
  void tapSkip() { game_->tap(jb::Runner::centreOf(*story()->skipButton())); }
  // Frames until `done` holds, at most `limit`; false when it never did.
  bool framesUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      game_->frames(1);
    }
    return done();
  }
  bool nextButtonUp() { return story() && story()->nextButton()->isVisible(); }

  // Plays the story like a reader: waits for each line to type out, taps when the page is full
  // and presses next when it comes up. Returns the text lines seen complete, in order.
  std::vector<std::string> readToTheEnd(int limit = 20000) {
    std::vector<std::string> seen;
    int lastChapter = 0, lastRow = 0;
    for (int step = 0; step < limit && !onMainScreen(); ++step) {
      StoryLayer* s = story();
      if (!s || jb::Director::shared().isSceneChanging()) {
        game_->frames(1);
        continue;
      }
      if (!StoryLayer::isMarker(s->currentLine()) && s->displayedPart() == s->currentLine() &&
          (s->chapter() != lastChapter || s->row() != lastRow)) {
        seen.push_back(s->currentLine());
        lastChapter = s->chapter();
        lastRow = s->row();
      }
      if (s->nextButton()->isVisible())
        tapNext();
      else if (s->isPageFull())
        tapPage();
      else
        game_->frames(1);
    }
    return seen;
  }

  jbtest::TempDir tables_;
  std::shared_ptr<RecordingHost> host_;
  std::shared_ptr<jarbloom::HostBridge> previousHost_;
  std::unique_ptr<jbtest::SceneApp> app_;
  std::unique_ptr<jbtest::Headless> game_;
};

// --- characters ----------------------------------------------------------------------------------

TEST(StoryText, CharactersAreWholeWhateverTheirLength) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> characters;
  } cases[] = {
      {"digits and Latin", "a1Z", {"a", "1", "Z"}},
      {"Chinese", "罐头", {"罐", "头"}},
      {"mixed", "第3罐!é", {"第", "3", "罐", "!", "é"}},
      {"emoji", "好😀", {"好", "😀"}},
      {"accent that leans on its letter", "e\xCC\x81x", {"e\xCC\x81", "x"}},
      {"emoji with variation selector", "\xE2\x9D\xA4\xEF\xB8\x8F!", {"\xE2\x9D\xA4\xEF\xB8\x8F", "!"}},
      {"keycap", "1\xEF\xB8\x8F\xE2\x83\xA3" "2", {"1\xEF\xB8\x8F\xE2\x83\xA3", "2"}},
      {"joined family", "👨\u200D👩\u200D👧.", {"👨\u200D👩\u200D👧", "."}},
      {"skin tone", "👍🏽a", {"👍🏽", "a"}},
      {"flags pair up", "🇯🇵🇨🇳", {"🇯🇵", "🇨🇳"}},
      {"stray continuation byte", "a\x80" "b", {"a", "\x80", "b"}},
      {"sequence cut short at the end", "a\xE7\xBD", {"a", "\xE7", "\xBD"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(jarbloom::characterCount(c.text), c.characters.size());
    std::string expected;
    for (size_t n = 0; n <= c.characters.size() + 1; ++n) {
      EXPECT_EQ(c.text.substr(0, jarbloom::prefixBytes(c.text, n)), expected) << n << " characters";
      if (n < c.characters.size()) expected += c.characters[n];
    }
  }
}

// --- the story as a player sees it ---------------------------------------------------------------

TEST_F(StoryTest, NewPlayerReadsBothChaptersAndReachesTheMainScreen) {
  launch();
  StoryLayer* s = story();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->chapter(), 1);
  EXPECT_TRUE(game_->byPicture("op_01.png"));
  EXPECT_TRUE(game_->byPicture("messege_bg.png"));
  EXPECT_TRUE(game_->byPicture("skip.png"));
  EXPECT_FALSE(s->nextButton()->isVisible());
  EXPECT_EQ(s->nextButton()->getName(), StoryLayer::kNextOffName);
  EXPECT_EQ(jb::Audio::shared().currentMusic(), "small_town_streets.mp3");
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "walk-leather-shoes1.mp3");
  // The chapter picture alone for two seconds; the first character is waiting, hidden.
  ASSERT_EQ(s->lineLabels().size(), 1u);
  EXPECT_FALSE(s->lineLabels()[0]->isVisible());
  const std::string first = GetCSVdata::text(1, 1);
  EXPECT_EQ(s->lineLabels()[0]->getString(), first.substr(0, jarbloom::prefixBytes(first, 1)));
  game_->seconds(1.9);
  EXPECT_FALSE(s->lineLabels()[0]->isVisible());
  game_->seconds(0.2);
  EXPECT_TRUE(s->lineLabels()[0]->isVisible());

  std::vector<std::string> seen = readToTheEnd();
  ASSERT_TRUE(onMainScreen());
  std::vector<std::string> expected;
  for (int chapter = 1; chapter <= 2; ++chapter)
    for (int row = 1;; ++row) {
      const std::string line = GetCSVdata::text(row, chapter);
      if (StoryLayer::isMarker(line)) break;
      expected.push_back(line);
    }
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(game_->store().getBool("endstory", false));
  EXPECT_EQ(game_->store().getInt("readTextStage", 1), 2);
  EXPECT_EQ(host_->launchAdverts, 1);
}

TEST_F(StoryTest, TypesOneCharacterAboutEveryTenthOfASecondAndATapCompletesTheLine) {
  launch();
  game_->seconds(2.05);
  StoryLayer* s = story();
  const std::string line = s->currentLine();
  ASSERT_GT(jarbloom::characterCount(line), 5u);
  // At 60 frames a second, a character needs 7 frames to pass 0.1 s.
  std::vector<int> framesPerCharacter;
  size_t shown = jarbloom::characterCount(s->displayedPart());
  int frames = 0;
  while (s->displayedPart() != line && frames < 1000) {
    game_->frames(1);
    ++frames;
    const size_t now = jarbloom::characterCount(s->displayedPart());
    if (now != shown) {
      EXPECT_EQ(now, shown + 1);
      framesPerCharacter.push_back(frames);
      frames = 0;
      shown = now;
    }
  }
  ASSERT_EQ(s->displayedPart(), line);
  for (size_t i = 1; i < framesPerCharacter.size(); ++i) EXPECT_EQ(framesPerCharacter[i], 7) << i;

  // The next line starts; a tap shows it whole at once, then the one after types on.
  game_->frames(2);
  ASSERT_EQ(s->row(), 2);
  const std::string second = s->currentLine();
  ASSERT_NE(s->displayedPart(), second);
  tapPage();
  ASSERT_EQ(s->lineLabels().size(), 3u);
  EXPECT_EQ(s->lineLabels()[1]->getString(), second);
  EXPECT_EQ(s->row(), 3);
  EXPECT_EQ(jarbloom::characterCount(s->displayedPart()), 1u);
  game_->frames(7);
  EXPECT_EQ(jarbloom::characterCount(s->displayedPart()), 2u);
}

TEST_F(StoryTest, MixedTextIsTypedInWholeCharactersThreeBytesAStep) {
  // Digits, Latin, ASCII and full-width punctuation, an accent, emoji of 4 bytes and joined ones.
  // A step types three bytes' worth: one Chinese character, or three Latin letters, never a part of
  // a character; a character longer than that waits until the steps have paid for it.
  const std::vector<std::string> steps = {"第", "1", "罐: ", "Abc", "，", "很", "好", "!", "😀", "👍🏽é", "…", "Z9"};
  std::string line;
  for (auto& c : steps) line += c;
  launch("STAGE1\n" + line + "\nGAME\n");
  StoryLayer* s = story();
  ASSERT_EQ(s->currentLine(), line);
  EXPECT_EQ(s->lineLabels()[0]->getString(), "第");
  game_->seconds(2.0);
  std::vector<std::string> states = {s->displayedPart()};
  for (int i = 0; i < 400 && s->displayedPart() != line; ++i) {
    game_->frames(1);
    ASSERT_TRUE(wholeUtf8(s->displayedPart())) << i;
    ASSERT_TRUE(wholeUtf8(s->lineLabels().back()->getString())) << i;
    EXPECT_EQ(s->lineLabels().back()->getString(), s->displayedPart());
    if (s->displayedPart() != states.back()) states.push_back(s->displayedPart());
  }
  ASSERT_EQ(states.size(), steps.size());
  std::string expected;
  for (size_t i = 0; i < steps.size(); ++i) {
    expected += steps[i];
    EXPECT_EQ(states[i], expected);
  }
}

TEST(StoryText, AStepTypesThreeBytesOfWholeCharactersAndAtLeastOneCharacter) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> afterEachStep;
  } cases[] = {
      {"Chinese: a character a step", "星瓶罐", {"星", "星瓶", "星瓶罐"}},
      {"English: three letters a step", "Walking home", {"Wal", "Walkin", "Walking h", "Walking home"}},
      {"a character longer than three bytes still comes on the first step", "😀ab", {"😀", "😀ab"}},
      {"empty", "", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t n = 1; n <= c.afterEachStep.size(); ++n)
      EXPECT_EQ(c.text.substr(0, jarbloom::typedBytes(c.text, n)), c.afterEachStep[n - 1]) << n << " steps";
    EXPECT_EQ(jarbloom::typedBytes(c.text, c.text.size() + 5), c.text.size());
  }
}

TEST_F(StoryTest, APageFillsPastFiftyAndWaitsForATapThenStartsAtTheTop) {
  launch("STAGE1\n一\n二\n三\n四\n五\n六\n七\n八\nEND\n");
  StoryLayer* s = story();
  const jb::Vec2 top = s->lineLabels()[0]->getPosition();
  EXPECT_FLOAT_EQ(top.x, 20);
  EXPECT_FLOAT_EQ(top.y, 180 - s->lineLabels()[0]->getContentSize().height);
  ASSERT_TRUE(framesUntil([&] { return s->isPageFull(); }));
  const auto& labels = s->lineLabels();
  float height = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    height += labels[i]->getContentSize().height;
    EXPECT_EQ(labels[i]->getTag(), int(i));
    EXPECT_EQ(labels[i]->getAnchorPoint(), jb::Vec2(0, 1));
    if (i > 0) {
      EXPECT_FLOAT_EQ(labels[i]->getPositionY(), labels[i - 1]->getPositionY() - labels[i - 1]->getContentSize().height);
    }
  }
  // Full just past 50: without the newest line it was not full yet.
  EXPECT_GT(height, StoryLayer::kPageHeight);
  EXPECT_LE(height - labels.back()->getContentSize().height, StoryLayer::kPageHeight);
  const size_t onPage = labels.size();
  const int row = s->row();
  game_->seconds(3);
  EXPECT_EQ(s->row(), row);  // waits for the reader
  EXPECT_EQ(s->lineLabels().size(), onPage);

  tapPage();
  EXPECT_FALSE(s->isPageFull());
  ASSERT_EQ(s->lineLabels().size(), 1u);
  EXPECT_EQ(s->row(), row + 1);
  EXPECT_EQ(s->lineLabels()[0]->getPosition(), top);
  EXPECT_EQ(s->lineLabels()[0]->getTag(), 0);
  EXPECT_EQ(s->lineLabels()[0]->getString(), s->currentLine());  // one character long
}

TEST_F(StoryTest, TheLastLineBeforeAMarkerStaysOnAFullPage) {
  // Lines run on past 50 when a marker follows: END comes up without another tap.
  launch("STAGE1\n一\n二\n三\nEND\n");
  StoryLayer* s = story();
  ASSERT_TRUE(framesUntil([&] { return nextButtonUp(); }));
  ASSERT_EQ(s->lineLabels().size(), 3u);
  const float line = s->lineLabels()[0]->getContentSize().height;
  ASSERT_TRUE(2 * line <= StoryLayer::kPageHeight && 3 * line > StoryLayer::kPageHeight) << line;
  EXPECT_FALSE(s->isPageFull());
  EXPECT_EQ(s->currentLine(), "END");
  EXPECT_EQ(s->nextButton()->getName(), StoryLayer::kNextOnName);
  EXPECT_TRUE(game_->byPicture("next_messege.png"));
}

TEST_F(StoryTest, NextWaitsForTheButtonThenGoesOnOnAFreshPage) {
  launch("STAGE1,STAGE2\nNEXT,第二章\n第一行,GAME\nNEXT,\nNEXT,\n第二行,\n第三行,\nEND,\n");
  StoryLayer* s = story();
  // A chapter that opens with NEXT shows no marker text and puts the button up.
  EXPECT_EQ(s->lineLabels()[0]->getString(), "");
  const float line = s->lineLabels()[0]->getLineHeight();
  game_->seconds(2.1);
  ASSERT_TRUE(nextButtonUp());
  // A tap anywhere else leaves it waiting.
  tapPage();
  game_->seconds(1);
  EXPECT_EQ(s->row(), 1);
  tapNext();
  EXPECT_EQ(s->row(), 2);
  EXPECT_EQ(s->displayedPart(), "第");
  EXPECT_FALSE(s->nextButton()->isVisible());
  EXPECT_EQ(s->nextButton()->getName(), StoryLayer::kNextOffName);
  ASSERT_EQ(s->lineLabels().size(), 1u);
  const jb::Vec2 top = s->lineLabels()[0]->getPosition();
  EXPECT_FLOAT_EQ(top.y, 180 - line);
  EXPECT_NEAR(s->lineLabels()[0]->getContentSize().height, line, 0.01);

  // Two NEXT rows one after the other: one press each.
  ASSERT_TRUE(framesUntil([&] { return nextButtonUp(); }));
  EXPECT_EQ(s->row(), 3);
  tapNext();
  game_->frames(1);
  EXPECT_EQ(s->row(), 4);
  EXPECT_TRUE(s->lineLabels().empty());
  ASSERT_TRUE(framesUntil([&] { return nextButtonUp(); }));
  tapNext();
  EXPECT_EQ(s->row(), 5);
  EXPECT_EQ(s->currentLine(), "第二行");
  ASSERT_EQ(s->lineLabels().size(), 1u);
  EXPECT_EQ(s->lineLabels()[0]->getPosition(), top);
  EXPECT_TRUE(s->lineLabels()[0]->isVisible());

  // And on to the end of the chapter and the story.
  std::vector<std::string> seen = readToTheEnd();
  EXPECT_TRUE(onMainScreen());
  EXPECT_EQ(seen, (std::vector<std::string>{"第二行", "第三行", "第二章"}));
}

TEST_F(StoryTest, TheHiddenNextButtonOnlySwapsItsPicture) {
  launch();
  game_->seconds(2.5);
  StoryLayer* s = story();
  const int row = s->row();
  game_->runner().touchDown(jb::Runner::centreOf(*s->nextButton()));
  game_->frames(1);
  EXPECT_EQ(s->nextButton()->pictureName(), "next_messege_tap.png");
  game_->runner().touchUp(jb::Runner::centreOf(*s->nextButton()));
  game_->frames(1);
  EXPECT_EQ(s->nextButton()->pictureName(), "next_messege.png");
  EXPECT_FALSE(s->nextButton()->isVisible());
  EXPECT_EQ(s->chapter(), 1);
  EXPECT_EQ(game_->store().getInt("readTextStage", 1), 1);
  EXPECT_LE(s->row(), row + 1);  // the tap completed the line; nothing else moved
  EXPECT_FALSE(game_->store().getBool("endstory", false));
}

TEST_F(StoryTest, SkipSavesTheEndFadesToBlackAndHandsOverOnce) {
  launch();
  game_->seconds(2.5);
  StoryLayer* s = story();
  game_->runner().touchDown(jb::Runner::centreOf(*s->skipButton()));
  game_->frames(1);
  EXPECT_EQ(s->skipButton()->pictureName(), "skip_tap.png");
  game_->runner().touchUp(jb::Runner::centreOf(*s->skipButton()));
  game_->frames(1);
  EXPECT_EQ(s->skipButton()->pictureName(), "skip.png");
  EXPECT_TRUE(game_->store().getBool("endstory", false));
  // Saved for good: a second store on the same file sees it.
  {
    jb::KeyValueStore other(game_->saveDir());
    EXPECT_TRUE(other.getBool("endstory", false));
  }
  // Taps from now on do nothing: no second hand-over, no chapter change.
  tapSkip();
  tapNext();
  tapPage();
  game_->seconds(0.5);
  EXPECT_FALSE(onMainScreen());
  EXPECT_EQ(host_->launchAdverts, 0);
  // The screen has gone black by the end of the fade.
  game_->seconds(0.45);
  bool black = false;
  for (auto& child : s->getChildren())
    if (auto c = std::dynamic_pointer_cast<jb::LayerColor>(child))
      black = black || (c->getColor() == jb::Color3B{0, 0, 0} && c->getOpacity() == 255);
  EXPECT_TRUE(black);
  game_->seconds(0.2);
  EXPECT_EQ(host_->launchAdverts, 1);
  game_->seconds(3.2);
  EXPECT_TRUE(onMainScreen());
  EXPECT_EQ(host_->launchAdverts, 1);
  EXPECT_EQ(game_->store().getInt("readTextStage", 1), 1);
}

TEST_F(StoryTest, AChapterEndSavesTheNextChapterAndAQuitResumesThere) {
  jbtest::TempDir save;
  launch({}, {}, save.str());
  StoryLayer* s = story();
  ASSERT_TRUE(framesUntil([&] {
    if (story()->isPageFull()) tapPage();
    return nextButtonUp();
  }));
  EXPECT_EQ(s->currentLine(), "END");
  tapNext();
  // One press, even if a second comes in before the new chapter is up.
  tapNext();
  EXPECT_EQ(game_->store().getInt("readTextStage", 1), 2);
  ASSERT_TRUE(framesUntil([&] { return !jb::Director::shared().isSceneChanging(); }));
  s = story();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->chapter(), 2);
  EXPECT_TRUE(game_->byPicture("op_02.png"));
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "coin_into_a_machine.mp3");
  game_->seconds(4);
  EXPECT_GT(s->row(), 1);

  // Quit in the middle of chapter 2 and come back: chapter 2 from its first row.
  game_.reset();
  launch({}, {}, save.str());
  s = story();
  EXPECT_EQ(s->chapter(), 2);
  EXPECT_EQ(s->row(), 1);
  const std::string first = GetCSVdata::text(1, 2);
  EXPECT_EQ(s->currentLine(), first);
  EXPECT_EQ(s->lineLabels()[0]->getString(), first.substr(0, jarbloom::prefixBytes(first, 1)));
}

TEST_F(StoryTest, SavedChapterPicksTheChapterItsPictureAndItsSound) {
  launch({}, [](jb::KeyValueStore& store) { store.setInt("readTextStage", 2); });
  StoryLayer* s = story();
  EXPECT_EQ(s->chapter(), 2);
  EXPECT_TRUE(game_->byPicture("op_02.png"));
  EXPECT_FALSE(game_->byPicture("op_01.png"));
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "coin_into_a_machine.mp3");
  std::vector<std::string> seen = readToTheEnd();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), GetCSVdata::text(1, 2));
  EXPECT_TRUE(onMainScreen());
}

TEST_F(StoryTest, TheRealGameShowsTheStoryOnceAndTheMainScreenFromThenOn) {
  jbtest::TempDir save;
  GameApp app;
  jbtest::BootOptions options;
  options.saveDir = save.str();
  game_ = std::make_unique<jbtest::Headless>(app, options);
  ASSERT_TRUE(game_->started());
  game_->frames(1);
  // A new player: the story, typing chapter 1 after its picture.
  StoryLayer* s = story();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->chapter(), 1);
  EXPECT_EQ(host_->launchAdverts, 0);
  game_->seconds(3);
  EXPECT_GT(jarbloom::characterCount(s->displayedPart()) + size_t(s->row() - 1), 5u);
  EXPECT_TRUE(game_->byText(s->displayedPart()));
  // Through chapter 1, into chapter 2, then skip the rest.
  ASSERT_TRUE(framesUntil([&] {
    if (story()->isPageFull()) tapPage();
    return nextButtonUp();
  }, 5000));
  tapNext();
  ASSERT_TRUE(framesUntil([&] { return !jb::Director::shared().isSceneChanging(); }));
  ASSERT_TRUE(story());
  EXPECT_EQ(story()->chapter(), 2);
  game_->seconds(2.5);
  tapSkip();
  game_->seconds(1.0 + 3.0 + 0.2);
  EXPECT_TRUE(onMainScreen());
  EXPECT_EQ(host_->launchAdverts, 1);
  EXPECT_TRUE(game_->store().getBool("endstory", false));

  // Every later launch goes straight to the main screen.
  game_.reset();
  game_ = std::make_unique<jbtest::Headless>(app, options);
  ASSERT_TRUE(game_->started());
  game_->frames(2);
  EXPECT_FALSE(story());
  EXPECT_TRUE(onMainScreen());
  EXPECT_EQ(host_->launchAdverts, 2);
}

}  // namespace
