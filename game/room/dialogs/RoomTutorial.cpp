// The room tutorial: the welcome that sends a new player out to the town, the start of raising
// that sends them to the can workshop, the put and item steps (ended by can handling and the
// level-up), and the three pages of tips once the first girl is complete. Each screen dims the
// room, points at the one thing to press and leaves every other button of the room untouchable;
// what is done is saved ("tutorial2".."tutorial6"), so a player who leaves in the middle of a step
// finds that step again at the next start.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Layer.h"
#include "engine/graphics/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/PhotoShare.h"
#include "game/room/dialogs/RoomTutorial.h"
#include "game/room/dialogs/TutorialPieces.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/widgets/DialogPlacement.h"
#include "game/widgets/PopupAnimation.h"
#include "game/widgets/TextColours.h"
#include "game/widgets/TutorialPointer.h"
#include "game/text/Strings.h"

using jarbloom::gameLabel;

namespace keys = jarbloom::keys;
using jarbloom::setScrollTouch;

namespace {

constexpr jb::Color3B kWhite{255, 255, 255};
constexpr int kScreenZ = 1;

bool released(jb::TouchEventType type) { return type == jb::TouchEventType::Ended; }

void playSelect() { jb::Audio::shared().playEffect("select.mp3"); }



struct TipsPage {
  const char* picture;
  const char* title;
  const char* body;
  float bodyScale;
};

constexpr TipsPage kTips[] = {
    {"img_keep_beauty.png", "room.tips.looks.title", "room.tips.looks.text", 1.0f},
    {"img_stock_money.png", "room.tips.money.title", "room.tips.money.text", 1.0f},
    {"img_continue_makelady.png", "room.tips.more.title", "room.tips.more.text", 0.9f},
};
constexpr int kTipsPages = int(sizeof kTips / sizeof kTips[0]);

// The dimmed room, still, with one of the tutorial's popups growing in its middle.
std::shared_ptr<jb::Sprite> beginPopup(RoomLayer& room, jb::Node& screen, const char* picture) {
  jarbloom::showScreenDim(true);
  setScrollTouch(false);
  room.cover.dialogOpen = true;
  room.tutorialPieces->clear();
  const jb::Size view = room.geometry.visibleSize;
  return jarbloom::addPopupBackground(screen, picture, {view.width / 2, view.height / 2 + 20},
                                      room.tutorialPieces->sprites, 0);
}

// Adds the popup's pieces hidden, and grows the popup: they show, and its next button takes
// touches, once it has opened.
void openPopup(jb::Node& screen, jb::Sprite& background, const std::vector<std::shared_ptr<jb::Node>>& pieces,
               const std::shared_ptr<jb::Button>& next) {
  for (auto& piece : pieces) {
    piece->setVisible(false);
    screen.addChild(piece, kScreenZ);
  }
  next->setTouchEnabled(false);
  auto frame = std::static_pointer_cast<jb::Sprite>(background.shared_from_this());
  jarbloom::declareDialog(frame, {&pieces});
  jb::layout::onEdgeOf(*next, frame);
  std::weak_ptr<jb::Button> weakNext = next;
  background.runAction(jarbloom::popupOpening([pieces, weakNext] {
    for (auto& piece : pieces) piece->setVisible(true);
    if (auto b = weakNext.lock()) b->setTouchEnabled(true);
  }));
}

// The popup's next button, at the middle of its lower edge.
std::shared_ptr<jb::Button> nextButton(const jb::Sprite& background, float W) {
  auto next = jb::Button::create("next.png", "next_tap.png");
  next->setPosition(W / 2, background.getPositionY() - background.getContentSize().height / 2);
  return next;
}

// A popup's next button has sent the player on: the room dims all but one home menu button,
// which the finger points at and which alone takes touches.
void pointAtMenuButton(RoomLayer& room, jb::Node& screen, const char* overlayPicture, jb::Vec2 fingerAt, int menuTag) {
  room.tutorialPieces->clear();
  jarbloom::showScreenDim(false);
  room.cover.dialogOpen = false;
  auto back = jarbloom::tutorialShade(overlayPicture);
  screen.addChild(back, kScreenZ);
  room.tutorialPieces->sprites.push_back(back);
  auto finger = jarbloom::bobbingFinger(fingerAt, 120, {-20, 20});
  screen.addChild(finger, kScreenZ);
  room.tutorialPieces->sprites.push_back(finger);
  for (auto& button : room.menus.homeMenuButtons) button->setTouchEnabled(button->getTag() == menuTag);
}

}  // namespace

// ============================================================================================
// The welcome, and out to the town
// ============================================================================================

void RoomLayer::tutorialM2(float) {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  const float W = geometry.visibleSize.width;
  auto background = beginPopup(*this, *screen, "tutorialpopup.png");
  const float y = background->getPositionY();
  const float h = background->getContentSize().height;
  auto next = nextButton(*background, W);
  next->addTouchEventListener(buttonHandler(&RoomLayer::touchEventNextbutton));
  auto picture = jb::Sprite::create("img_welcome.png");
  picture->setPosition(W / 2, y);
  picture->setTag(1);
  struct Line {
    const char* text;
    float y, scale;
  };
  std::vector<std::shared_ptr<jb::Node>> pieces{picture, next};
  for (const Line& line : {Line{"room.tutorial.welcome", y + h / 2 - 30, 1.0f},
                           Line{"room.tutorial.welcome.raise", y - h / 2 + 60, 0.7f},
                           Line{"room.tutorial.welcome.room", y - h / 2 + 40, 0.7f}}) {
    auto label = gameLabel(jarbloom::tr(line.text), 20, jarbloom::kDialogBrown);
    label->setPosition(W / 2, line.y);
    label->setScale(line.scale);
    tutorialPieces->labels.push_back(label);
    pieces.push_back(label);
  }
  tutorialPieces->sprites.push_back(picture);
  tutorialPieces->buttons.push_back(next);
  openPopup(*screen, *background, pieces, next);
}

void RoomLayer::touchEventNextbutton(jb::Button*, jb::TouchEventType type) {
  if (!released(type) || roomTutorial->step != 2 || tutorialPieces->buttons.empty()) return;
  playSelect();
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  // The town tutorial takes over from there and saves the step.
  pointAtMenuButton(*this, *screen, "tutorialback.png", {geometry.visibleSize.width - 130, 150}, 3);
}

// ============================================================================================
// The start of raising, and into the workshop
// ============================================================================================

void RoomLayer::tutorialM3(float) {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  const float W = geometry.visibleSize.width;
  auto background = beginPopup(*this, *screen, "popupbg_227-127.png");
  const float y = background->getPositionY();
  const jb::Size size = background->getContentSize();
  auto next = nextButton(*background, W);
  next->addTouchEventListener(buttonHandler(&RoomLayer::touchEventNextbutton2));
  auto label = gameLabel(jarbloom::tr("room.tutorial.start"), 15, jarbloom::kDialogBrown, jb::TextHAlignment::Center, size.width - 20);
  label->setPosition(W / 2, y + size.height / 2 - 50);
  tutorialPieces->labels.push_back(label);
  tutorialPieces->buttons.push_back(next);
  openPopup(*screen, *background, {label, next}, next);
}

void RoomLayer::touchEventNextbutton2(jb::Button*, jb::TouchEventType type) {
  if (!released(type) || roomTutorial->step != 3 || tutorialPieces->buttons.empty()) return;
  playSelect();
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  // The workshop makes the first can; its put action brings it here to be put down.
  pointAtMenuButton(*this, *screen, "tutorialback3.png", {geometry.visibleSize.width / 2 - 80, 150}, 1);
}

// ============================================================================================
// Putting the can, and the items
// ============================================================================================

// Can handling shows this step's hint once the workshop's can is waiting, and ends it on the drop.
void RoomLayer::tutorialM4(float) { setScrollTouch(false); }

void RoomLayer::tutorialM5(float) {
  setScrollTouch(false);
  showItemStep(false);
}

void RoomLayer::showItemStep(bool fromDrop) {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  auto back = jarbloom::tutorialShade("tutorialback5.png");
  back->setTag(0);
  screen->addChild(back, kScreenZ);
  tutorialPieces->sprites.push_back(back);
  auto finger = jarbloom::bobbingFinger({W / 2 - 50, 380}, 180, {0, 20});
  finger->setTag(1);
  screen->addChild(finger, kScreenZ);
  tutorialPieces->sprites.push_back(finger);
  struct Line {
    const char* text;
    float x, y;
    int tag;
  };
  for (const Line& line : {Line{fromDrop ? "room.tutorial.use" : "room.tutorial.use.then", W / 2, 160, 0},
                           Line{"room.tutorial.grow", W / 2, 130, 1}, Line{"room.tutorial.tap.can", W / 2 + 20, H - 200, 2}}) {
    auto label = gameLabel(jarbloom::tr(line.text), 20, kWhite);
    label->setScale(0.8f);
    label->setPosition(line.x, line.y);
    label->setTag(line.tag);
    screen->addChild(label, kScreenZ);
    tutorialPieces->labels.push_back(label);
  }
}

// ============================================================================================
// The tips
// ============================================================================================

void RoomLayer::tutorialM6(float, int page) {
  auto screen = TopScroll::selfnode.lock();
  if (!screen || page < 0 || page >= kTipsPages) return;
  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  if (cover.adFrame) cover.adFrame->setVisible(false);
  Multi::destroyNazimaseAD();
  setScrollTouch(false);
  if (progress.tutorialDoneThrough(4)) {
    // Never saved ahead of the steps before them: the tutorial's flags keep their order.
    jarbloom::SaveTransaction save;
    keys::writeBool(keys::tutorial5, {}, true);
    keys::writeBool(keys::tutorial6, {}, true);
  }
  roomTutorial->step = 6;
  roomTutorial->tipsClosing = false;
  tutorialPieces->clear();
  // The tips may open on a room whose menus are already on (the first girl was completed before
  // the last start): they stay off, with the camera, until the last page is closed.
  cover.dialogOpen = true;
  jarbloom::showScreenDim(true);
  for (auto& button : menus.homeMenuButtons) button->setTouchEnabled(false);
  if (photo->cameraButton) photo->cameraButton->setTouchEnabled(false);
  if (menus.canListClose) menus.canListClose->setTouchEnabled(false);

  const bool opening = page == 0;
  auto background = jb::Sprite::create("tutorialpopup.png");
  background->setPosition(W / 2, H / 2 + 20);
  background->setTag(0);
  if (opening) background->setScale(0.1f);
  screen->addChild(background, kScreenZ);
  tutorialPieces->sprites.push_back(background);
  const float y = background->getPositionY();
  const jb::Size size = background->getContentSize();

  auto next = nextButton(*background, W);
  next->setTag(page);
  next->addTouchEventListener(buttonHandler(&RoomLayer::touchEventNextbutton3));
  tutorialPieces->buttons.push_back(next);

  const TipsPage& tips = kTips[page];
  auto picture = jb::Sprite::create(tips.picture);
  picture->setPosition(W / 2, y + 20);
  tutorialPieces->sprites.push_back(picture);
  auto title = gameLabel(jarbloom::tr(tips.title), 20, jarbloom::kDialogBrown);
  title->setPosition(W / 2, y + size.height / 2 - 30);
  tutorialPieces->labels.push_back(title);
  auto body = gameLabel(jarbloom::tr(tips.body), 15, jarbloom::kDialogBrown, jb::TextHAlignment::Center, size.width - 20);
  body->setPosition(W / 2, y - size.height / 2 + 70);
  body->setScale(tips.bodyScale);
  tutorialPieces->labels.push_back(body);
  std::vector<std::shared_ptr<jb::Node>> pieces{picture, title, body, next};
  if (page == 1) {
    auto warning = gameLabel(jarbloom::tr("room.tips.money.warning"), 13, jarbloom::kAlertRed);
    warning->setPosition(W / 2, y - size.height / 2 + 40);
    tutorialPieces->labels.push_back(warning);
    pieces.push_back(warning);
  }
  if (opening) {
    openPopup(*screen, *background, pieces, next);
    return;
  }
  for (auto& piece : pieces) screen->addChild(piece, kScreenZ);
}

void RoomLayer::touchEventNextbutton3(jb::Button* sender, jb::TouchEventType type) {
  if (!released(type) || !sender || roomTutorial->step != 6 || roomTutorial->tipsClosing) return;
  playSelect();
  const int page = sender->getTag();
  if (page < kTipsPages - 1) {
    tutorialM6(0, page + 1);
    return;
  }

  roomTutorial->tipsClosing = true;
  std::shared_ptr<jb::Node> background;
  for (auto& sprite : tutorialPieces->sprites) {
    if (sprite->getTag() == 0) background = sprite;
    else sprite->setVisible(false);
  }
  for (auto* group : {&tutorialPieces->labels, &tutorialPieces->buttons}) jarbloom::emptyGroup(*group);
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  auto finish = [weak] {
    auto room = weak.lock();
    if (!room) return;
    room->tutorialPieces->clear();
    setScrollTouch(true);
    jarbloom::showScreenDim(false);
    room->progress.tutorial5 = room->progress.tutorial6 = true;
    *room->roomTutorial = {};
    room->cover.dialogOpen = false;
    if (room->photo->cameraButton) room->photo->cameraButton->setTouchEnabled(true);
    if (room->menus.canListClose) room->menus.canListClose->setTouchEnabled(true);
    for (auto& button : room->menus.homeMenuButtons) button->setTouchEnabled(true);
    if (room->menus.settingsGear) room->menus.settingsGear->setVisible(true);
    TopScroll::tutorial5on = false;
    Multi::showNazimaseAD(true);
    if (room->cover.adFrame) room->cover.adFrame->setVisible(true);
  };
  if (background) background->runAction(jarbloom::popupClosing(finish));
  else finish();
}
