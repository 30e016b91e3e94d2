// The town's spray, golden perfume and fever, its tutorial and its share dialog. The fever is paid
// for by the host (a video watched or a post made); everything the player spends or earns here is
// one commit of the save.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/system/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/app/ScreenLifecycle.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Analytics.h"
#include "game/host/MovieReward.h"
#include "game/host/Multi.h"
#include "game/room/RoomPieces.h"
#include "game/town/TownLayer.h"
#include "game/widgets/Formatted.h"
#include "game/widgets/DialogPlacement.h"
#include "game/widgets/PopupAnimation.h"
#include "game/widgets/TextColours.h"
#include "game/widgets/TutorialPointer.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

using jarbloom::gameLabel;

namespace keys = jarbloom::keys;
using jarbloom::formatted;
using jarbloom::tr;
using jarbloom::trf;

namespace {

constexpr jb::Color3B kOrange{255, 127, 0};
constexpr jb::Color3B kGreen{0, 150, 0};

// Tags of the perfume popup's pictures.
enum PerfumeTag { kFrame = 0, kClose = 1, kPicture = 2, kVideo = 3, kShare = 4 };

// The z levels of the dialogs: over the walkers and the footer, each dialog over its own dimming.
constexpr int kTutorialZ = 950;
constexpr int kPerfumeZ = 1001;
constexpr int kShareLabelZ = 1002;

// The perfume uses left, videos and shares together: 2 and 1 give 3. At 0 the bottle is empty and
// its popup does not open.
int perfumeSum() { return keys::readInt(keys::dougaamount) + keys::readInt(keys::snsamount); }


// A hit test on what the player can see: hidden pieces take no touches.
bool touched(const TownLayer& town, const jb::Node& node, jb::Vec2 point) {
  return node.isVisible() && town.rectForSprite(node).containsPoint(point);
}

}  // namespace

// ==============================================================================================
// Spray
// ==============================================================================================

void TownLayer::perfumevisible(bool on) {
  // The tag is the state the touch handlers test, and it runs opposite to the argument: 0 is
  // usable, 1 is not. The gauge is hidden but neither its percentage nor sprayTaps is cleared, so
  // progress made so far survives.
  sprayButton->setTag(on ? 0 : 1);
  sprayButton->setTexture(on ? "magicsplay.png" : "magicsplayshadow.png");
  sprayGauge->setVisible(on);
}

// Presses act at once for the spray, while the bottle merely changes its look here and opens its
// popup on release. True means one of the two took the touch.
bool TownLayer::perfumeButtonsTouchBegan(jb::Vec2 point) {
  if (sprayButton->getTag() == 0 && townTutorialDone && touched(*this, *sprayButton, point)) {
    jb::Audio::shared().playEffect("spray.mp3");
    sprayButton->setTexture("magicsplay_tap.png");
    // With 5 taps needed, each adds 20 percent; the conversion to float keeps the fraction for
    // numbers that do not divide 100.
    sprayGauge->setPercentage(sprayGauge->getPercentage() + 100.0f / float(sprayTapsNeeded));
    ++sprayTaps;
    // In a full town the taps are kept instead of reset, so the count may pass the needed number;
    // hence the comparison is not for equality.
    if (sprayTaps >= sprayTapsNeeded && walkers.count() < girlsCapacity) {
      jb::Audio::shared().playEffect("apeargirl.mp3");
      sprayTaps = 0;
      sprayGauge->setPercentage(0);
      girlscreate(false, true);
    }
    // Checked after girlscreate, which may just have filled the last place.
    if (walkers.count() >= girlsCapacity) perfumevisible(false);
    return true;
  }
  if (townTutorialDone && touched(*this, *perfumeButton, point)) {
    perfumeButton->setTexture("goldenperfume_tap.png");
    return true;
  }
  return false;
}

bool TownLayer::perfumeButtonsTouchEnded(jb::Vec2 point) {
  if (!townTutorialDone) return false;
  // A spray that is switched off keeps its shadow picture.
  if (sprayButton->getTag() == 0) sprayButton->setTexture("magicsplay.png");
  const int sum = perfumeSum();
  // Used up, the pressed look stays as the empty bottle (also for a finger that slid off).
  if (sum != 0) perfumeButton->setTexture("goldenperfume_normal.png");
  // The release counts for the bottle just when it ends on it; anywhere else the answer is whether
  // it ended on the spray.
  if (!touched(*this, *perfumeButton, point)) return touched(*this, *sprayButton, point);
  // A running fever or an empty bottle opens nothing, yet the touch still counts as taken.
  if (sum != 0 && !feverActive) openPerfumePopup();
  return true;
}

// ==============================================================================================
// Golden perfume popup
// ==============================================================================================

void TownLayer::showPerfumeCount() {
  // Read afresh from the save, so this has to be called after a use has been spent, as the video
  // button and startFever do.
  perfumeCount = perfumeSum();
  perfumeCountLabel->setString(formatted("%d", perfumeCount));
}

// Puts everything on screen at once but shows just the small frame, then lets PopupAnimetion
// reveal the rest. The order of adding matters: the frame must be first in perfumePopup, and the
// layout code below finds labels by their index.
void TownLayer::openPerfumePopup() {
  const float W = visibleSize.width, H = visibleSize.height;
  popupOpen = true;
  popupDim->setVisible(true);
  // No banner over the popup (it would cover its buttons); it comes back when the popup closes.
  Multi::destroyNazimaseAD();

  auto add = [this](const std::shared_ptr<jb::Node>& piece, int tag) {
    piece->setTag(tag);
    if (tag != kFrame) piece->setVisible(false);
    addChild(piece, kPerfumeZ);
    perfumePopup.push_back(piece);
  };
  auto frame = jb::Sprite::create("popupbg_300-328.png");
  frame->setPosition(W / 2, H / 2);
  frame->setScale(0.1f);
  add(frame, kFrame);
  const jb::Vec2 f = frame->getPosition();
  const jb::Size fs = frame->getContentSize();

  auto close = jb::Sprite::create("close_yellow.png");
  close->setPosition(W - close->getContentSize().width + 10, fs.height + 115);
  add(close, kClose);
  auto picture = jb::Sprite::create("img_manygirls.png");
  picture->setPosition(f.x, f.y + fs.height / 4);
  add(picture, kPicture);

  std::shared_ptr<jb::Sprite> video;
  // With no video loaded there is no video button and no caption for it, and the share button sits
  // 100 below the frame's centre instead of one button height below the video.
  if (Multi::finishLoadVideo(0)) {
    // The picture is also the state: the touch handlers compare its name to tell whether the
    // button may be used, so a renamed picture has to be changed there too.
    video = jb::Sprite::create(keys::readInt(keys::dougaamount) < 1 ? "movie_disable.png" : "movie_normal.png");
    video->setPosition(W / 2, picture->getPositionY() - picture->getContentSize().height / 2 - 20);
    add(video, kVideo);
  }
  auto share = jb::Sprite::create(keys::readInt(keys::snsamount) < 1 ? "share_disable.png" : "share_normal.png");
  share->setPosition(W / 2, video ? video->getPositionY() - video->getContentSize().height : f.y - 100);
  add(share, kShare);

  auto label = [this](const std::string& text, float size, jb::Color3B colour, jb::Vec2 at, bool top) {
    auto l = gameLabel(text, size, colour, jb::TextHAlignment::Left);
    // Anchored by the top edge, a headline that needs more lines grows downward from its position.
    if (top) l->setAnchorPoint({0.5f, 1});
    l->setPosition(at);
    l->setVisible(false);
    addChild(l, kPerfumeZ + 1);
    perfumePopupLabels.push_back(l);
  };
  // The perfume's name is drawn again in red over the start of the first line, so it lines up
  // with that line's left end whatever the language's widths.
  label(tr("town.perfume.ready"), 18, jb::Color3B::black(), {f.x, f.y + 20}, true);
  const float lineWidth = perfumePopupLabels.back()->getContentSize().width;
  label(tr("town.perfume.name"), 18, jarbloom::kAlertRed, {f.x, f.y + 20}, true);
  const auto& name = perfumePopupLabels.back();
  name->setPositionX(f.x - lineWidth / 2 + name->getContentSize().width / 2);
  label(tr("town.perfume.effect"), 18, jb::Color3B::black(), {f.x, f.y}, true);
  if (video) {
    const jb::Vec2 v = video->getPosition();
    label(tr("town.perfume.video"), 17, kOrange, {v.x, v.y + 10}, false);
    label(trf("town.perfume.video.left", keys::readInt(keys::dougaamount)), 14, kOrange, {v.x, v.y - 10}, false);
  }
  const jb::Vec2 s = share->getPosition();
  label(tr("town.perfume.share"), 17, kGreen, {s.x, s.y + 10}, false);
  label(trf("town.perfume.share.left", keys::readInt(keys::snsamount)), 14, kGreen, {s.x, s.y - 10}, false);

  // The popup's sprites act as its buttons; each caption is written on its own button, and the
  // red words colour the headline they lie on.
  jarbloom::declareDialog(frame, {&perfumePopup, &perfumePopupLabels});
  jb::layout::onEdgeOf(*close, frame);
  for (const auto& button : {close, video, share})
    if (button) jb::layout::markPiece(*button);
  jb::layout::liesOn(*perfumePopupLabels[1], perfumePopupLabels[0]);
  // The first three labels are headline, name and effect, and the last two belong to the share
  // button. With a video there are 7, so this is 5 and the video's captions are 3 and 4; without
  // one there are 5 and this is 3.
  const size_t shareCaption = perfumePopupLabels.size() - 2;
  for (size_t i = shareCaption; i < perfumePopupLabels.size(); ++i) jb::layout::liesOn(*perfumePopupLabels[i], share);
  if (video)
    for (size_t i = 3; i < shareCaption; ++i) jb::layout::liesOn(*perfumePopupLabels[i], video);

  PopupAnimetion(0);
}

// The pieces stay hidden until popupOpening runs this callback. The argument is not used.
void TownLayer::PopupAnimetion(int) {
  if (perfumePopup.empty()) return;
  perfumePopup.front()->runAction(jarbloom::popupOpening([this] {
    for (const auto& piece : perfumePopup) piece->setVisible(true);
    for (const auto& label : perfumePopupLabels) label->setVisible(true);
  }));
}

// Kind 1 shrinks the share dialog and leaves the cleanup to destroypopup2; other kinds close the
// perfume popup. Callers lower popupOpen and the dimming themselves for the perfume popup, whereas
// destroypopup2 does it for the share dialog.
void TownLayer::PopupAnimetionClose(int kind) {
  if (kind == 1) {
    shareDialog.shrink([this] { destroypopup2(); });
    return;
  }
  if (perfumePopup.empty()) return;
  // The rest goes at once; the frame shrinks away first. Its close removes exactly the pieces
  // of this popup, even if another one opens meanwhile.
  auto pieces = std::move(perfumePopup);
  auto labels = std::move(perfumePopupLabels);
  perfumePopup.clear();
  perfumePopupLabels.clear();
  // Starts at 1 because piece 0 is the frame, which has to stay in view for the shrinking.
  for (size_t i = 1; i < pieces.size(); ++i) pieces[i]->setVisible(false);
  for (const auto& label : labels) label->setVisible(false);
  auto frame = pieces.front();
  // The frame still shows while it shrinks, and no other button reacts until it is gone.
  perfumePopup.push_back(frame);
  // The callback holds its own copies of both groups, which keeps the hidden pieces reachable for
  // removal after the members have been emptied.
  frame->runAction(jarbloom::popupClosing([this, pieces, labels] {
    for (const auto& piece : pieces) piece->removeFromParent();
    for (const auto& label : labels) label->removeFromParent();
    perfumePopup.clear();
    perfumePopupLabels.clear();
  }));
}

// While the popup holds anything, also just its shrinking frame, the touch is claimed even outside
// the frame, so nothing beneath reacts.
bool TownLayer::perfumePopupTouchBegan(jb::Vec2 point) {
  if (perfumePopup.empty()) return false;
  for (const auto& piece : perfumePopup) {
    if (!touched(*this, *piece, point)) continue;
    auto sprite = std::static_pointer_cast<jb::Sprite>(piece);
    const std::string& now = sprite->pictureName();
    if (piece->getTag() == kClose) sprite->setTexture("close_yellow_tap.png");
    if (piece->getTag() == kVideo && now != "movie_disable.png") sprite->setTexture("movie_tap.png");
    if (piece->getTag() == kShare && now != "share_disable.png") sprite->setTexture("share_tap.png");
  }
  return true;
}

// First gives the pressed buttons their normal look back, wherever the finger ended, then acts on
// the one under it. A release elsewhere is claimed without effect, and so is one during the
// shrinking, when the frame is the sole piece.
bool TownLayer::perfumePopupTouchEnded(jb::Vec2 point) {
  if (perfumePopup.empty()) return false;
  for (const auto& piece : perfumePopup) {
    auto sprite = std::static_pointer_cast<jb::Sprite>(piece);
    const std::string& now = sprite->pictureName();
    if (piece->getTag() == kClose) sprite->setTexture("close_yellow.png");
    if (piece->getTag() == kVideo && now != "movie_disable.png") sprite->setTexture("movie_normal.png");
    if (piece->getTag() == kShare && now != "share_disable.png") sprite->setTexture("share_normal.png");
  }
  std::shared_ptr<jb::Sprite> hit;
  for (const auto& piece : perfumePopup) {
    // The frame lies under the buttons and comes first in the group, so without this it would win
    // the hit test over them.
    if (piece->getTag() == kFrame || piece->getTag() == kPicture || !touched(*this, *piece, point)) continue;
    hit = std::static_pointer_cast<jb::Sprite>(piece);
    break;
  }
  if (!hit) return true;
  switch (hit->getTag()) {
    case kClose:
      popupOpen = false;
      popupDim->setVisible(false);
      PopupAnimetionClose(0);
      Multi::showNazimaseAD(false);
      break;
    case kVideo:
      if (hit->pictureName() == "movie_disable.png") break;
      Analytics::SendEvent("街画面", "看动画", "点击", 1);
      popupOpen = false;
      popupDim->setVisible(false);
      {
        // Spent when asked for: a video closed early gives nothing back.
        jarbloom::SaveTransaction save;
        // The inner block closes the transaction here, so the spent use is committed before the
        // count is shown and the video is asked for.
        keys::addToInt(keys::dougaamount, {}, -1);
      }
      showPerfumeCount();
      MovieReward::videoNumber(true, MovieReward::kFever);
      Multi::showVideo(0);
      // The town's music stays silent from here; startFever begins its own track.
      jb::Audio::shared().stopBackgroundMusic();
      PopupAnimetionClose(0);
      break;
    case kShare:
      if (hit->pictureName() == "share_disable.png") break;
      // These two must be lowered before touchEventcamera, which raises both again for the share
      // dialog; the other way round the dialog would stand without its dimming. No share is spent
      // here: startFever does that.
      popupOpen = false;
      popupDim->setVisible(false);
      touchEventcamera();
      PopupAnimetionClose(0);
      break;
    default: break;
  }
  return true;
}

// ==============================================================================================
// Fever
// ==============================================================================================

void TownLayer::feaverReward(bool flag) {
  // Static, so the caller needs no town of its own; when runningOnly yields none, no fever starts.
  if (auto town = jarbloom::runningOnly(townselfnode)) town->startFever(flag);
}

// Doubles the speed, swaps the spray for the fever's layers and, for a share, spends the use.
// feverFinished undoes the visible part.
void TownLayer::startFever(bool fromShare) {
  const float W = visibleSize.width, H = visibleSize.height;
  jb::Audio::shared().playBackgroundMusic("feaver.mp3", false);
  speedFactor = 2.0f;
  feverActive = true;
  // The effect is added a tenth of a second later and kept in feverEffects, so feverFinished can
  // take it away if it is still running.
  scheduleOnce(
      [this, W, H](float) {
        auto effect = jb::ParticleSystem::create("feaver.plist");
        effect->setPosition(W / 2, H + effect->getContentSize().height / 2 + 50);
        effect->setScale(1.5f);
        effect->setAutoRemoveOnFinish(true);
        addChild(effect, -1000);
        dialogs.feverEffects.push_back(effect);
      },
      0.1f, "feverEffect");
  feverLayer->setVisible(true);
  feverHalo->setVisible(true);
  sprayButton->setVisible(false);
  sprayGauge->setVisible(false);
  // perfumevisible may switch the gauge visible again during the fever; zero opacity keeps it
  // unseen until feverFinished restores it.
  sprayGauge->setOpacity(0);
  // Lowers the flag that sharePosted raised before leaving for the other app.
  townDontBackGround = false;
  if (fromShare) {
    jarbloom::SaveTransaction save;
    // A share is paid for when its reward arrives. A video was paid for when its button was
    // released, so it must not be charged again here.
    keys::addToInt(keys::snsamount, {}, -1);
  }
  showPerfumeCount();
}

void TownLayer::feverFinished() {
  sprayButton->setVisible(true);
  // Shown first, because perfumevisible below then hides the gauge again if the town is full.
  sprayGauge->setVisible(true);
  sprayGauge->setOpacity(255);
  // The fever fills its own ten slots, not the town: the spray is back as the town's fill
  // allows, not as the fever left it.
  perfumevisible(walkers.count() < girlsCapacity);
  speedFactor = 1.0f;
  // Refilled now so that the next fever starts with its full time.
  feverTimeLeft = kFeverSeconds;
  feverActive = false;
  feverLayer->setVisible(false);
  feverHalo->setVisible(false);
  jb::Audio::shared().stopBackgroundMusic();
  jb::Audio::shared().playBackgroundMusic(formatted("stage%d.mp3", stage), true);
  jarbloom::emptyGroup(dialogs.feverEffects);
}

// ==============================================================================================
// Town tutorial
// ==============================================================================================

void TownLayer::openTutorialPopup(const std::string& text, int nextTag) {
  // Shared by the tutorial's first and last popups. The next button's tag decides what follows in
  // touchEventNextbutton.
  const float W = visibleSize.width, H = visibleSize.height;
  auto frame = jb::Sprite::create("popupbg_227-127.png");
  frame->setPosition(W / 2, H / 2 + 20);
  frame->setScale(0.1f);
  frame->setTag(0);
  addChild(frame, kTutorialZ);
  dialogs.tutorialPictures.push_back(frame);
  const jb::Size fs = frame->getContentSize();

  auto next = jb::Button::create("next.png", "next_tap.png");
  next->setPosition(W / 2, frame->getPositionY() - fs.height / 2);
  next->setTag(nextTag);
  // Hidden and switched off until the opening callback turns both back on, so the popup cannot be
  // dismissed while it is still growing.
  next->setVisible(false);
  next->setTouchEnabled(false);
  next->addTouchEventListener([this](jb::Button* b, jb::TouchEventType type) {
    if (type == jb::TouchEventType::Ended) touchEventNextbutton(b->getTag());
  });
  addChild(next, kTutorialZ + 2);
  dialogs.nextButtons.push_back(next);

  auto label = gameLabel(text, 15, jarbloom::kDialogBrown, jb::TextHAlignment::Left);
  // Sets the width at which the text wraps, 20 less than the frame: a frame 227 wide leaves 207.
  label->setWidth(fs.width - 20);
  label->setHorizontalAlignment(jb::TextHAlignment::Center);
  label->setPosition(W / 2, frame->getPositionY() + fs.height / 2 - 50);
  label->setVisible(false);
  addChild(label, kTutorialZ + 1);
  dialogs.tutorialLabels.push_back(label);
  jarbloom::declareDialog(frame, {&dialogs.tutorialLabels});
  jb::layout::onEdgeOf(*next, frame);

  frame->runAction(jarbloom::popupOpening([this] {
    for (const auto& piece : dialogs.tutorialPictures) piece->setVisible(true);
    for (const auto& l : dialogs.tutorialLabels) l->setVisible(true);
    for (const auto& b : dialogs.nextButtons) {
      b->setVisible(true);
      b->setTouchEnabled(true);
    }
  }));
}

// Step 0 opens the popup; any other step keeps the frame and replaces the text and the next
// button, whose new tag 1 makes the following release close the popup.
void TownLayer::tutorialM(int step) {
  if (step == 0) {
    openTutorialPopup(tr("town.tutorial.welcome"), 0);
    return;
  }
  // Without a button there is no open popup to carry on with, and no position to take over.
  if (dialogs.nextButtons.empty()) return;
  // Taken before the old button is removed and dropped from the group.
  const jb::Vec2 at = dialogs.nextButtons.front()->getPosition();
  for (const auto& b : dialogs.nextButtons) b->removeFromParent();
  dialogs.nextButtons.clear();
  auto next = jb::Button::create("next.png", "next_tap.png");
  next->setPosition(at);
  next->setTag(1);
  next->addTouchEventListener([this](jb::Button* b, jb::TouchEventType type) {
    if (type == jb::TouchEventType::Ended) touchEventNextbutton(b->getTag());
  });
  addChild(next, kTutorialZ + 2);
  dialogs.nextButtons.push_back(next);
  // The layout mark set in openTutorialPopup belonged to the removed button, so the new one needs
  // its own.
  if (!dialogs.tutorialPictures.empty()) jb::layout::onEdgeOf(*next, dialogs.tutorialPictures.front());
  for (const auto& label : dialogs.tutorialLabels)
    std::static_pointer_cast<jb::Label>(label)->setString(tr("town.tutorial.tap"));
}

// Tag 0 goes on to the second text and keeps the popup. Tags 1 and 2 close it, and 2 also points
// the player to the room button.
void TownLayer::touchEventNextbutton(int tag) {
  jb::Audio::shared().playEffect("select.mp3");
  if (tag == 0) {
    tutorialM(1);
    return;
  }
  for (const auto& b : dialogs.nextButtons) b->removeFromParent();
  dialogs.nextButtons.clear();
  jarbloom::emptyGroup(dialogs.tutorialLabels);
  // The buttons and texts are gone already; the pictures stay in their group until destroypopup
  // runs after the shrinking.
  PopupAnimetionClose2();
  if (tag != 2) return;

  const float W = visibleSize.width;
  dialogs.tutorialShade = jarbloom::tutorialShade("tutorialback2.png");
  addChild(dialogs.tutorialShade, kTutorialZ);
  dialogs.tutorialFinger = jarbloom::bobbingFinger({W - 130, 150}, 120, {-20, 20});
  addChild(dialogs.tutorialFinger, kTutorialZ + 1);
  // Leaving the town is held back until this last step has been reached.
  tutorialNoLeave = false;
}

void TownLayer::PopupAnimetionClose2() {
  // The frame's close ends the popup; any other picture only shrinks with it.
  bool first = true;
  for (const auto& piece : dialogs.tutorialPictures) {
    if (first) {
      piece->runAction(jarbloom::popupClosing([this] { destroypopup(); }));
      first = false;
    } else {
      piece->runAction(jarbloom::popupClosing());
    }
  }
  // With no picture there is no animation to call back, so the popup is ended directly; otherwise
  // the dimming and tutorialNoTap would stay on.
  if (first) destroypopup();
}

void TownLayer::destroypopup() {
  tutorialDim->setVisible(false);
  jarbloom::emptyGroup(dialogs.tutorialPictures);
  // From here catchWalkerAt accepts touches again.
  tutorialNoTap = false;
}

void TownLayer::tutorialCatchingDone() {
  // Calls after the first do nothing, so the closing popup cannot be stacked on itself.
  if (dialogs.catchingDone) return;
  dialogs.catchingDone = true;
  tutorialDim->setVisible(true);
  openTutorialPopup(tr("town.tutorial.collected"), 2);
}

// ==============================================================================================
// Share dialog
// ==============================================================================================

jarbloom::ShareDialog::Handler TownLayer::onRelease(void (TownLayer::*handler)()) {
  // Turns a plain member function into a button handler that runs on release and ignores the other
  // touch events. It keeps a bare pointer to the town, so the town must outlive the buttons using
  // it.
  return [this, handler](jb::Button*, jb::TouchEventType type) {
    if (type == jb::TouchEventType::Ended) (this->*handler)();
  };
}

// Puts the share dialog in the perfume popup's place: hides that popup's pieces, takes the banner
// away and raises the dimming and popupOpen. Control then passes through PopupAnimetionSNS to
// spriteMoveFinished, which shows the prompt and the buttons.
void TownLayer::touchEventcamera() {
  const float W = visibleSize.width, H = visibleSize.height;
  for (const auto& piece : perfumePopup) piece->setVisible(false);
  for (const auto& label : perfumePopupLabels) label->setVisible(false);
  Multi::destroyNazimaseAD();
  jb::Audio::shared().playEffect("select.mp3");
  auto label = gameLabel(tr("town.share.prompt"), 17, jarbloom::kDialogBrown, jb::TextHAlignment::Left);
  label->setPosition(W / 2, H / 2 + 20);
  label->setVisible(false);
  addChild(label, kShareLabelZ);
  dialogs.shareLabels.push_back(label);
  popupDim->setVisible(true);
  PopupAnimetionSNS();
  popupOpen = true;
}

void TownLayer::PopupAnimetionSNS() {
  const jarbloom::NodeGroup pieces = shareDialog.pieces();
  // The pieces are gathered into a local group whose address goes into this call, so the group has
  // to live at least that long.
  jarbloom::declareDialog(shareDialog.frame, {&pieces, &dialogs.shareLabels});
  if (shareDialog.close) jb::layout::onEdgeOf(*shareDialog.close, shareDialog.frame);
  shareDialog.open([this] { spriteMoveFinished(); });
}

void TownLayer::spriteMoveFinished() {
  // The three services in a row along the frame's lower half.
  auto& share = shareDialog;
  float width = 0;
  for (const auto& b : share.buttons) width += b->getContentSize().width + 10;
  // The width counts a gap of 10 after every button, so the last one is taken off. Three buttons
  // 60 wide give 210, then 200: the first x is 100 left of the frame's centre, and the next ones
  // follow in steps of 70.
  float x = share.frame->getPositionX() - (width - 10) / 2;
  const float y = share.frame->getPositionY() - share.frame->getContentSize().height / 2 + 12;
  for (const auto& b : share.buttons) {
    b->setPosition(x, y);
    x += b->getContentSize().width + 10;
  }
  for (const auto& label : dialogs.shareLabels) label->setVisible(true);
  share.close->setPosition(visibleSize.width - share.close->getContentSize().width,
                           share.frame->getContentSize().height + 200);
  // Comes last, so the buttons do not appear before they have been placed.
  share.showButtons(true);
}

void TownLayer::sharePosted(const char* service) {
  // Coming back from the sharing app must not rebuild the town under the post's reward.
  townDontBackGround = true;
  jb::Audio::shared().playEffect("select.mp3");
  const std::string picture = jb::FileUtils::shared().fullPathForFilename("townsnsphoto.png");
  // A std::string makes the comparisons below compare the text; with the bare pointer they would
  // compare addresses.
  const std::string which = service;
  // Any name other than the first two goes to LINE. Twitter gets its text from the strings, the
  // others from the table.
  if (which == "Twitter")
    Multi::tweet(picture, tr("town.share.post"), 0, true);
  else if (which == "Facebook")
    Multi::facebook(picture, jarbloom::shown::shareText(), 0, true);
  else
    Multi::line(picture, jarbloom::shown::shareText(), 0, true);
  // The dialog closes without waiting for the post's outcome, and snsamount is left alone:
  // startFever lowers it when called for a share.
  closeShareDialog();
  Analytics::SendEvent("街画面", "SNS分享", which, 1);
}

void TownLayer::touchEventtwitter() { sharePosted("Twitter"); }
void TownLayer::touchEventfacebook() { sharePosted("Facebook"); }
void TownLayer::touchEventline() { sharePosted("LINE"); }

void TownLayer::touchEventpopupclose() {
  // A release that arrives after destroypopup2 has ended the dialog is ignored.
  if (!popupOpen) return;
  jb::Audio::shared().playEffect("select.mp3");
  closeShareDialog();
}

// The common way out for a post and for the close button: buttons and texts go at once, the frame
// shrinks, and destroypopup2 finishes.
void TownLayer::closeShareDialog() {
  shareDialog.showButtons(false);
  jarbloom::emptyGroup(dialogs.shareLabels);
  PopupAnimetionClose(1);
}

// Runs when the shrinking is over. The dimming and popupOpen last until then, and the banner
// removed by touchEventcamera comes back at the end.
void TownLayer::destroypopup2() {
  shareDialog.reset();
  popupDim->setVisible(false);
  popupOpen = false;
  Multi::showNazimaseAD(false);
}
