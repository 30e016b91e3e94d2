/*
 * Plays the opening story one chapter at a time: a line is typed into the message box character by
 * character, and finished lines stack until the page is full or a marker row is reached. The saved
 * chapter number picks the picture and the text column, and row_ walks down that column. After a
 * short wait the per-frame update drives the typing, while touch releases finish lines, clear
 * pages and work the two buttons. Both sides share line_, displayed_, labels_ and pageFull_. The
 * layer is left either for the next chapter, as a fresh scene of the same kind, or for the game.
 */
#include "game/story/StoryLayer.h"

#include <algorithm>
#include <string>

#include "game/data/GetCSVdata.h"
#include "game/text/Strings.h"
#include "game/data/SaveKeys.h"
#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/GameClock.h"
#include "engine/text/Label.h"
#include "game/host/Multi.h"
#include "game/room/TopScroll.h"
#include "game/story/Utf8Typing.h"
#include "game/widgets/RectForSprite.h"
#include "game/data/SaveTransaction.h"

namespace keys = jarbloom::keys;

namespace {
// A cell holding one of these words is an instruction instead of text. NEXT clears the page and
// goes on in the same chapter, END moves to the next chapter, and GAME ends the story.
const char* const kMarkerNext = "NEXT";
const char* const kMarkerEnd = "END";
const char* const kMarkerGame = "GAME";

const char* const kNextPicture = "next_messege.png";
const char* const kNextTapPicture = "next_messege_tap.png";
const char* const kSkipPicture = "skip.png";
const char* const kSkipTapPicture = "skip_tap.png";

const char* const kWaitKey = "story.updateWait";
const char* const kGotoGameKey = "story.gotoGame";

// Above every piece of the chapter.
constexpr int kBlackoutZ = 100;
// The message box's text: its left margin, and the height the first line hangs one line below.
constexpr float kTextX = 20;
constexpr float kTextTop = 180;
}  // namespace

jb::ScenePtr StoryLayer::createScene() { return jb::Scene::createWith(create()); }

std::shared_ptr<StoryLayer> StoryLayer::create() { return jb::createNode<StoryLayer>(); }

// The whole cell must match, so a sentence that merely contains NEXT is not a marker.
bool StoryLayer::isMarker(const std::string& line) {
  return line == kMarkerNext || line == kMarkerEnd || line == kMarkerGame;
}

std::string StoryLayer::lineAt(int row) const {
  return GetCSVdata::textCell(jarbloom::Strings::storyTable(jarbloom::Strings::language()), row,
                              GetCSVdata::numbered("STAGE", chapter_));
}

jb::Rect StoryLayer::rectForSprite(const jb::Node& node) { return jarbloom::rectForSprite(node); }

bool StoryLayer::init() {
  auto listener = jb::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](jb::Touch& touch) { return onTouchBegan(touch); };
  listener->onTouchEnded = [this](jb::Touch& touch) { onTouchEnded(touch); };
  addTouchListener(listener);
  jb::random::seed(static_cast<long>(jb::clock::now()));

  // A saved chapter the story does not have can only come from a damaged store: the nearest one
  // is shown (the first, or the last, whose end leads into the game).
  chapter_ = keys::readIntWithin(keys::readTextStage, {}, {1, std::max(1, GetCSVdata::chapterCount())},
                                 "story chapter");
  row_ = 1;
  typedCount_ = 1;
  pageFull_ = false;
  typingTimer_ = 0;
  line_ = lineAt(row_);
  // A chapter that opens with a marker has no text to show on its first label.
  displayed_ = currentIsText() ? line_.substr(0, jarbloom::typedBytes(line_, typedCount_)) : std::string();

  const jb::Size visible = jb::Director::shared().getVisibleSize();

  picture_ = jb::Sprite::create("op_0" + std::to_string(chapter_) + ".png");
  picture_->setAnchorPoint({0, 0});
  picture_->setPosition(0, 0);
  addChild(picture_);

  messageBox_ = jb::Sprite::create("messege_bg.png");
  messageBox_->setPosition(visible.width / 2, messageBox_->getContentSize().height / 2 + 50);
  addChild(messageBox_);

  next_ = jb::Sprite::create(kNextPicture);
  // The node's name is the button's state. While it is kNextOffName a release on the button does
  // nothing, whatever picture it shows.
  next_->setName(kNextOffName);
  next_->setAnchorPoint({0, 0});
  next_->setPosition(visible.width - next_->getContentSize().width, 40);
  next_->setVisible(false);
  addChild(next_);

  skip_ = jb::Sprite::create(kSkipPicture);
  skip_->setAnchorPoint({0, 0});
  const jb::Size skipSize = skip_->getContentSize();
  skip_->setPosition(visible.width - skipSize.width - 10, visible.height - skipSize.height - 10);
  addChild(skip_);

  auto first = jb::Label::createWithTTF(displayed_, kFont, kFontSize, jb::Size(visible.width - 40, 0));
  first->setTextColor(jb::Color3B::white());
  first->setAnchorPoint({0, 1});
  // An empty first label (a chapter opening with a marker) still keeps the page's top one line
  // down, where the first text line of every later page goes.
  float firstHeight = first->getContentSize().height;
  if (firstHeight <= 0) firstHeight = first->getLineHeight();
  // The label hangs from its top left corner. It holds at most the first typed character here, so
  // its height is one line even if the full text will wrap. With a line height of 30 the top would
  // sit at 180 - 30 = 150.
  firstLabelPosition_ = jb::Vec2(kTextX, kTextTop - firstHeight);
  first->setPosition(firstLabelPosition_);
  first->setTag(0);
  first->setVisible(false);
  lineNumber_ = 0;
  labels_.push_back(first);
  addChild(first);

  playChapterSounds();

  // Until this fires, update is not scheduled, so nothing is typed and the first label stays
  // hidden.
  scheduleOnce([this](float dt) { updateWait(dt); }, kWaitSeconds, kWaitKey);
  return true;
}

// The audio object is shared and outlives the scene change. Chapter 2 therefore stops the looping
// effect that chapter 1 started, but leaves the music alone. Other chapters change no sound.
void StoryLayer::playChapterSounds() {
  auto& audio = jb::Audio::shared();
  if (chapter_ == 1) {
    audio.stopAllEffects();
    audio.playEffect("walk-leather-shoes1.mp3", true);
    audio.playBackgroundMusic("small_town_streets.mp3", true);
  } else if (chapter_ == 2) {
    audio.stopAllEffects();
    audio.playEffect("coin_into_a_machine.mp3", false);
  }
}

void StoryLayer::updateWait(float) {
  for (auto& label : labels_) label->setVisible(true);
  typing_ = true;
  scheduleUpdate();
}

void StoryLayer::showTyped() {
  displayed_ = line_.substr(0, jarbloom::typedBytes(line_, typedCount_));
  if (!labels_.empty()) labels_.back()->setString(displayed_);
}

void StoryLayer::update(float dt) {
  if (currentIsText()) {
    if (pageFull_) return;
    if (displayed_.size() < line_.size())
      typeStep(dt);
    else
      lineFinished();
    return;
  }
  // A marker row: the next button comes up and may act. Set once, so a finger held on it keeps
  // the pressed picture.
  if (next_->getName() != kNextOnName || !next_->isVisible()) {
    next_->setTexture(kNextPicture);
    next_->setName(kNextOnName);
    next_->setVisible(true);
  }
}

// The timer restarts from zero instead of keeping the remainder, so a frame three times as long as
// the interval still types just one character.
void StoryLayer::typeStep(float dt) {
  typingTimer_ += dt;
  if (typingTimer_ > kTypingInterval) {
    typingTimer_ = 0;
    ++typedCount_;
    showTyped();
  }
}

void StoryLayer::lineFinished() {
  typingTimer_ = 0;
  float height = 0;
  for (const auto& label : labels_) height += label->getContentSize().height;
  // The height is checked only once a line is complete, so the last line may reach past the limit.
  // If the limit were 100, three labels of 40 would give 120 and stop the page. Before a marker
  // there is no stop, because the marker row itself waits for the player.
  if (height > kPageHeight && !isMarker(lineAt(row_ + 1))) {
    pageFull_ = true;
    return;
  }
  advanceRow();
}

// On a marker no label is added, so the finished page stays on screen while line_ holds the marker
// for onTouchEnded to compare.
void StoryLayer::advanceRow() {
  ++row_;
  typedCount_ = 1;
  line_ = lineAt(row_);
  if (!currentIsText()) {
    displayed_.clear();
    return;
  }
  displayed_ = line_.substr(0, jarbloom::typedBytes(line_, typedCount_));
  addLineLabel(displayed_);
}

void StoryLayer::addLineLabel(const std::string& text) {
  const jb::Size visible = jb::Director::shared().getVisibleSize();
  auto label = jb::Label::createWithTTF(text, kFont, kFontSize, jb::Size(visible.width - 40, 0));
  label->setTextColor(jb::Color3B::white());
  label->setAnchorPoint({0, 1});
  if (labels_.empty()) {
    // A new page starts where the chapter's first line stood.
    label->setPosition(firstLabelPosition_);
    lineNumber_ = 0;
  } else {
    const auto& previous = labels_.back();
    // The previous label is fully typed by now, so its height includes wrapped lines. A label at
    // 150 that wrapped to a height of 60 puts this one at 90.
    label->setPosition(kTextX, previous->getPositionY() - previous->getContentSize().height);
    lineNumber_ = previous->getTag() + 1;
  }
  label->setTag(lineNumber_);
  label->setVisible(typing_);
  labels_.push_back(label);
  addChild(label);
}

// Leaves row_ and line_ as they are. After a full page, the next update finds the line complete
// and the height zero, and so advances to the next row.
void StoryLayer::clearPage() {
  pageFull_ = false;
  for (auto& label : labels_) label->removeFromParent();
  labels_.clear();
  lineNumber_ = 0;
}

bool StoryLayer::storyEnded() const { return keys::readBool(keys::endstory); }

// The touch is claimed even once the story has ended, as onTouchEnded is what ignores it then.
bool StoryLayer::onTouchBegan(jb::Touch& touch) {
  if (storyEnded()) return true;
  const jb::Vec2 p = touch.getLocation();
  if (rectForSprite(*next_).containsPoint(p)) next_->setTexture(kNextTapPicture);
  if (rectForSprite(*skip_).containsPoint(p)) skip_->setTexture(kSkipTapPicture);
  return true;
}

// A release that completes a line does not also clear its page, since pageFull_ is set only by a
// later update; turning a full page takes another release.
void StoryLayer::onTouchEnded(jb::Touch& touch) {
  if (leaving_ || storyEnded()) return;
  const jb::Vec2 p = touch.getLocation();

  if (currentIsText()) {
    typedCount_ = line_.size();  // more steps than the line has characters
    displayed_ = line_;
    // Between clearing a page and the next update there is no label, though line_ is still text.
    if (!labels_.empty()) labels_.back()->setString(displayed_);
  }

  if (rectForSprite(*skip_).containsPoint(p)) endStory();
  skip_->setTexture(kSkipPicture);

  // Skip is handled first and sets leaving_, so one release cannot start two scene changes.
  if (!leaving_ && rectForSprite(*next_).containsPoint(p) && next_->getName() == kNextOnName) {
    if (line_ == kMarkerEnd)
      nextChapter();
    else if (line_ == kMarkerGame)
      endStory();
    else if (line_ == kMarkerNext)
      continueAfterNext();
  }
  next_->setTexture(kNextPicture);

  if (pageFull_) clearPage();
}

void StoryLayer::continueAfterNext() {
  // The button goes back to sleep until the next marker row wakes it.
  next_->setName(kNextOffName);
  next_->setVisible(false);
  clearPage();
  advanceRow();
}

void StoryLayer::nextChapter() {
  leaving_ = true;
  // The number must be stored before createScene, because the new layer's init reads its chapter
  // from the save.
  keys::writeInt(keys::readTextStage, {}, chapter_ + 1);
  jarbloom::commitSave();
  jb::Director::shared().replaceScene(jb::transitionFadeTR(kNextChapterSeconds, StoryLayer::createScene()));
}

void StoryLayer::endStory() {
  leaving_ = true;
  // Saved before the fade starts, so a game closed during the blackout still has the story marked
  // as ended.
  keys::writeBool(keys::endstory, {}, true);
  jarbloom::commitSave();
  blackout_ = jb::LayerColor::create(jb::Color4B{0, 0, 0, 0});
  addChild(blackout_, kBlackoutZ);
  blackout_->runAction(jb::FadeIn::create(kBlackoutSeconds));
  // Runs for the same time as the fade, so the scene changes once the screen is black.
  scheduleOnce([this](float) { gotoGame(); }, kBlackoutSeconds, kGotoGameKey);
}

void StoryLayer::gotoGame() {
  jb::Director::shared().replaceScene(jb::transitionFade(kToGameSeconds, TopScroll::createScene()));
  Multi::showADgene();
}
