// The room's home menu: the can list that slides up over the menu bar and hands a picked can to
// can handling, and the three ways out of the room (the can workshop, the shop, the town), each of
// which first stores the room's view and its aging clocks. Also the banner advert the room asks
// for once it is up.
#include "game/room/RoomMenus.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/scene/LayoutIntent.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Analytics.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/shop/ShopOverview.h"
#include "game/town/TownLayer.h"
#include "game/widgets/ScrollBarView.h"
#include "game/workshop/CreateCanOverview.h"
#include "game/text/TableTexts.h"

namespace keys = jarbloom::keys;
using jarbloom::gameLabel;
using jarbloom::emptyGroup;
using jarbloom::setScrollTouch;

namespace {

constexpr const char* kScreenName = "标题滚动画面";
constexpr float kCellWidth = 80, kCellHeight = 60;
// The list and its background rest just above the screen's bottom band.
constexpr float kListY = 50;
// Seconds of the scene changes out of the room.
constexpr float kMoveInSeconds = 0.25f;
constexpr float kToTownSeconds = 0.5f;

void playSound(const char* file) { jb::Audio::shared().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

bool released(jb::TouchEventType type) { return type == jb::TouchEventType::Ended; }

enum class Exit { Workshop = 1, Shop = 2, Town = 3 };

// Leaves the room for the workshop, the shop or the town. What the next room build restores
// comes from the saved state only, so the view and the running clocks are stored first, in one
// commit with the town's trip counter.
void leaveRoom(RoomLayer& room, Exit exit) {
  Multi::destroyNazimaseAD();
  if (room.cover.adFrame) room.cover.adFrame->setVisible(false);
  playSound("select.mp3");
  {
    jarbloom::SaveTransaction save;
    RoomLayer::gotoBackGround();
    RoomLayer::saveTimersOnLeave();
    if (exit == Exit::Town) keys::addToInt(keys::idouinter, {}, 1);
  }
  RoomLayer::ChangeMYroom = false;
  RoomLayer::roomswich = false;

  auto& director = jb::Director::shared();
  const char* action = nullptr;
  switch (exit) {
    case Exit::Workshop:
      director.replaceScene(jb::transitionMoveInB(kMoveInSeconds, CreateCanOverview::createScene()));
      action = "制作罐头键";
      break;
    case Exit::Shop:
      director.replaceScene(jb::transitionMoveInB(kMoveInSeconds, ShopOverview::createScene()));
      action = "商店键";
      break;
    case Exit::Town:
      TownLayer::stage = keys::readInt(keys::pasttown);
      director.replaceScene(jb::transitionFadeTR(kToTownSeconds, TownLayer::createScene()));
      action = "出门键";
      break;
  }
  Analytics::SendEvent(kScreenName, action, "点击", 1);
}

}  // namespace

// ============================================================================================
// The list's own state
// ============================================================================================

RoomMenus::~RoomMenus() {
  if (!canList) return;
  canList->setDataSource(nullptr);
  canList->setDelegate(nullptr);
}

void RoomMenus::closeCanList() {
  emptyGroup(canListHints);
  canListButtons.clear();
  if (canListBar) canListBar->removeFromParent();
  canListBar.reset();
  if (canList) {
    canList->setDataSource(nullptr);
    canList->setDelegate(nullptr);
    canList->removeFromParent();
  }
  canList.reset();
}

// ============================================================================================
// The home menu buttons
// ============================================================================================

void RoomLayer::touchEvent0(jb::Button*, jb::TouchEventType type) {
  if (!released(type) || cover.dialogOpen || menus.isCanListOpen()) return;
  auto screen = TopScroll::selfnode.lock();
  if (!screen || !menus.canListBackground || !menus.canListClose) return;
  const float W = geometry.visibleSize.width;

  playSound("select.mp3");
  auto hint = jb::Sprite::create("tap.png");
  hint->setPosition(W / 2, hint->getContentSize().height / 2 + 110);
  screen->addChild(hint, 1);
  hint->runAction(jarbloom::pulseForever());
  menus.canListHints.push_back(hint);

  girlPopup->close();
  girlPopup->closeConfirmation();
  sendsprite.reset();

  const jb::Size background = menus.canListBackground->getContentSize();
  menus.canListBackground->stopAllActions();
  menus.canListBackground->runAction(jb::MoveTo::create(RoomMenus::kSlideSeconds, {0, kListY}));
  for (auto& button : menus.homeMenuButtons) button->setVisible(false);
  menus.canListClose->setVisible(true);

  auto list = jb::TableView::create(this, {W, kCellHeight});
  list->setAnchorPoint({0, 0});
  list->setPosition(menus.canListBackground->getPosition());
  list->setDirection(jb::ScrollView::Direction::Horizontal);
  list->setVerticalFillOrder(jb::TableView::VerticalFillOrder::TopDown);
  list->setDelegate(this);
  screen->addChild(list);
  menus.canList = list;
  menus.canListBar = ScrollBarView::create(list, ScrollBarView::BarType::HorizontalIn);
  list->reloadData();
  if (menus.canListBar) menus.canListBar->refresh();

  list->runAction(jb::MoveTo::create(RoomMenus::kSlideSeconds, {0, kListY}));
  if (menus.canListBar) menus.canListBar->runAction(jb::MoveTo::create(RoomMenus::kSlideSeconds, {0, kListY + 5}));
  menus.canListClose->stopAllActions();
  menus.canListClose->runAction(
      jb::MoveTo::create(RoomMenus::kSlideSeconds, {menus.canListClose->getPositionX(), background.height + kListY}));

  setScrollTouch(false);
  Analytics::SendEvent(kScreenName, "罐头配置键", "点击", 1);
}

void RoomLayer::touchEvent1(jb::Button*, jb::TouchEventType type) {
  if (!released(type) || cover.dialogOpen) return;
  leaveRoom(*this, Exit::Workshop);
}

void RoomLayer::touchEvent2(jb::Button*, jb::TouchEventType type) {
  if (!released(type) || cover.dialogOpen) return;
  leaveRoom(*this, Exit::Shop);
}

void RoomLayer::touchEvent3(jb::Button*, jb::TouchEventType type) {
  if (!released(type) || cover.dialogOpen) return;
  leaveRoom(*this, Exit::Town);
}

// ============================================================================================
// The can list
// ============================================================================================

ssize_t RoomLayer::numberOfCellsInTableView(jb::TableView*) { return ssize_t(progress.unlockCanCount); }

jb::Size RoomLayer::cellSizeForTable(jb::TableView*) { return {kCellWidth, kCellHeight}; }

jb::TableViewCellPtr RoomLayer::tableCellAtIndex(jb::TableView*, ssize_t idx) {
  auto cell = jb::TableViewCell::create();
  if (idx < 0 || size_t(idx) >= progress.unlockCanList.size()) return cell;
  const int type = progress.unlockCanList[size_t(idx)];
  if (type < 1 || type > kGirlTypes) return cell;

  auto button = jb::Button::create(jarbloom::canPicture(type));
  button->setScale(0.75f);
  button->setPosition(30, 40);
  button->setTag(type);
  button->addTouchEventListener(buttonHandler(&RoomLayer::touchEventcan0));
  cell->addChild(button);
  // A cell scrolled back into view is built anew: its button replaces the one it had before.
  std::erase_if(menus.canListButtons, [type](const auto& b) { return b->getTag() == type; });
  menus.canListButtons.push_back(button);

  const jb::Vec2 at = button->getPosition();
  auto badge = jb::Sprite::create("tag_number3.png");
  badge->setPosition(at.x + 30, at.y - 5);
  cell->addChild(badge);

  auto name = gameLabel(jarbloom::shown::girlName(type, girlsname[size_t(type)]), 20, jb::Color3B::black());
  name->setScale(0.5f);
  // A long name stays inside its cell, clear of the next can's.
  name->setShrinkToFit((kCellWidth - 4) / name->getScaleX());
  name->setPosition(at.x, at.y - 23);
  // The name stands on the foot of its can, as the list has always drawn it.
  jb::layout::liesOn(*name, button);
  cell->addChild(name);

  auto count = gameLabel(std::to_string(amountCan[size_t(type)]), 20, jb::Color3B::black());
  count->setScale(0.5f);
  count->setPosition(badge->getPosition());
  cell->addChild(count);
  return cell;
}

// The cans are picked with their buttons; the cell around them takes no tap of its own.
void RoomLayer::tableCellTouched(jb::TableView*, jb::TableViewCell*) {}

void RoomLayer::scrollViewDidScroll(jb::ScrollView*) {
  if (menus.canListBar) menus.canListBar->refresh();
}

void RoomLayer::touchEventcan0(jb::Button* sender, jb::TouchEventType type) {
  // One new can at a time; and none while a popup covers the room.
  if (!released(type) || !sender || canTouch.placingMode || cover.dialogOpen) return;
  const int girl = sender->getTag();
  if (girl < 1 || girl > kGirlTypes) return;
  if (amountCan[size_t(girl)] < 1 || progress.putCanNow > kSlots - 1) {
    sender->stopAllActions();
    sender->runAction(canAnimetion(true, false, true));
    playSound("cancel.mp3");
    return;
  }
  playSound("select.mp3");
  endTableView();
  createPlacingCan(girl);
}

void RoomLayer::touchEventclose(jb::Button*, jb::TouchEventType type) {
  if (!released(type) || cover.dialogOpen) return;
  playSound("select.mp3");
  endTableView();
}

void RoomLayer::endTableView() {
  emptyGroup(menus.canListHints);
  setScrollTouch(true);
  if (menus.canListClose) {
    menus.canListClose->setVisible(false);
    menus.canListClose->stopAllActions();
    menus.canListClose->runAction(jb::MoveTo::create(RoomMenus::kSlideSeconds, {menus.canListClose->getPositionX(), 0}));
  }
  if (menus.canListBackground) {
    menus.canListBackground->stopAllActions();
    menus.canListBackground->runAction(
        jb::MoveTo::create(RoomMenus::kSlideSeconds, {0, -menus.canListBackground->getContentSize().height}));
  }
  menus.closeCanList();
  for (auto& button : menus.homeMenuButtons) button->setVisible(true);
}

// ============================================================================================
// The banner
// ============================================================================================

void RoomLayer::createNazimaseAD(float) {
  // A room already left, or a popup opened in the same frame (the daily share prompt), keeps it
  // away: the popup brings it back when it closes.
  if (!roomswich || cover.dialogOpen) return;
  Multi::showNazimaseAD(true);
  if (cover.adFrame) cover.adFrame->setVisible(true);
}
