// The area select, built afresh at every visit from "townsLevel" and the town shown last.
#include "game/town/Overview.h"

#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/room/RoomLayer.h"
#include "game/room/RoomPieces.h"
#include "game/town/TownLayer.h"
#include "game/widgets/ScrollBarView.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

namespace keys = jarbloom::keys;

jb::ScenePtr Overview::createScene() { return jb::Scene::createWith(create()); }

std::shared_ptr<Overview> Overview::create() { return jb::createNode<Overview>(); }

std::string Overview::description(int town) {
  // A number outside 1..kTowns gives an empty text and asks for no key.
  return town >= 1 && town <= jarbloom::kTowns ? jarbloom::tr(GetCSVdata::numbered("area.town", town)) : "";
}

bool Overview::init() {
  // Needs a shared owner to exist already, so the layer has to come from create() and not from a
  // bare constructor.
  auto self = std::static_pointer_cast<Overview>(shared_from_this());
  const jb::Size size = jb::Director::shared().getVisibleSize();
  const float W = size.width, H = size.height;

  // Nothing below the area select reacts while it is shown.
  auto listener = jb::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](jb::Touch&) { return true; };
  addTouchListener(listener);

  auto background = jb::Sprite::create("bg_whitewall.png");
  background->setAnchorPoint({0, 0});
  background->setPosition(0, 0);
  addChild(background);

  const int townsLevel = keys::readInt(keys::townsLevel);
  // With "townsLevel" at 3, towns 1 to 3 are open and the later ones locked. This must be filled
  // before reloadData, because fillRow reads it; entry 0 stands for no town.
  for (int t = 1; t <= jarbloom::kTowns; ++t) locked[size_t(t)] = townsLevel < t;

  // The list starts at 50 and ends 60 below the top, which leaves room for the header: in a window
  // 568 high it covers 50 to 508.
  list = jb::TableView::create(this, {W, H - 110});
  list->setDirection(jb::ScrollView::Direction::Vertical);
  list->setVerticalFillOrder(jb::TableView::VerticalFillOrder::TopDown);
  list->setPosition(0, 50);
  list->setDelegate(this);
  addChild(list);
  list->reloadData();
  scrollBar = ScrollBarView::create(list, ScrollBarView::BarType::VerticalIn);

  // The header, title, close button and frame are added after the list so that scrolling rows pass
  // beneath them.
  auto header = jb::Sprite::create("popoverbg_canlist.png");
  header->setAnchorPoint({0, 0});
  header->setPosition(0, H - header->getContentSize().height);
  addChild(header);
  auto title = jb::Sprite::create("text_areachange.png");
  title->setPosition(W / 2, H - title->getContentSize().height);
  addChild(title);
  closeButton = jb::Button::create("close_gray.png", "close_gray.png");
  const jb::Size close = closeButton->getContentSize();
  closeButton->setPosition(W - close.width, H - close.height / 2 - 12.5f);
  closeButton->addTouchEventListener(jb::callbackTo(self, &Overview::touchEventClose));
  addChild(closeButton);
  auto frame = jb::Sprite::create("photoframe2.png");
  frame->setAnchorPoint({0, 0});
  frame->setPosition(0, 0);
  addChild(frame);
  return true;
}

jb::Size Overview::tableCellSizeForIndex(jb::TableView*, ssize_t) {
  // Measured from the picture at the first call and kept from then on, so asking for a row's size
  // does not make a sprite each time.
  static const float height = jb::Sprite::create("bg_listcell.png")->getContentSize().height + 10;
  return {jb::Director::shared().getVisibleSize().width, height};
}

ssize_t Overview::numberOfCellsInTableView(jb::TableView*) { return jarbloom::kTowns; }

void Overview::scrollViewDidScroll(jb::ScrollView*) {
  // The list can report scrolling while init is still building it, before the bar exists.
  if (scrollBar) scrollBar->refresh();
}

jb::TableViewCellPtr Overview::tableCellAtIndex(jb::TableView* table, ssize_t idx) {
  jb::TableViewCellPtr cell = table->dequeueCell();
  if (!cell) cell = jb::TableViewCell::create();
  // A recycled cell still holds the pieces of the row it showed before, so it is emptied before
  // fillRow adds the new ones. Index 0 is town 1.
  cell->removeAllChildren();
  fillRow(*cell, int(idx) + 1);
  return cell;
}

// Builds one row from nothing: background, go button, picture, name, text, then the overlays on
// the button. The name's width depends on the button and the text's place on the name's height, so
// those come in that order.
void Overview::fillRow(jb::TableViewCell& cell, int town) {
  const float W = jb::Director::shared().getVisibleSize().width;
  auto background = jb::Sprite::create("bg_listcell.png");
  background->setAnchorPoint({0, 0});
  background->setPosition(8, 0);
  cell.addChild(background);
  const jb::Size bg = background->getContentSize();

  auto go = jb::Button::create("go.png");
  go->setPosition(W - go->getContentSize().width, 40);
  // touchEvent1 learns the chosen town from this tag alone.
  go->setTag(town);
  cell.addChild(go);

  auto picture = jb::Sprite::create(locked[size_t(town)] ? "area_unlock.png" : "area" + std::to_string(town) + ".png");
  picture->setAnchorPoint({0, 0});
  picture->setPosition(20, 7.5f);
  cell.addChild(picture);

  auto name = jb::Label::createWithTTF(locked[size_t(town)] ? "?????" : jarbloom::shown::townName(town),
                                       jarbloom::kGameFont, 18);
  name->setTextColor(jb::Color3B::black());
  name->setAnchorPoint({0, 0.5f});
  // A long name (English ones are) keeps clear of the go button beside it.
  name->setShrinkToFit(go->getPositionX() - go->getContentSize().width / 2 - 90 - 4);
  // Read after the shrinking is set, because both the name and the text below are placed by this
  // height.
  const float nameHeight = name->getContentSize().height;
  name->setPosition(90, bg.height - nameHeight / 2 - 10);
  cell.addChild(name);

  std::shared_ptr<jb::Label> text;
  if (locked[size_t(town)]) {
    const std::string unlock = jarbloom::trf("area.locked", RoomLayer::newtownunlock[size_t(town)]);
    text = jb::Label::createWithTTF(unlock, jarbloom::kGameFont, 14, {bg.width / 2 - 10, 0});
    text->setTextColor(jb::Color3B{128, 128, 128});
  } else {
    text = jb::Label::createWithTTF(description(town), jarbloom::kGameFont, 10, {bg.width / 2 - 10, 0});
    text->setTextColor(jb::Color3B{96, 94, 94});
  }
  text->setAnchorPoint({0, 1});
  // Anchored by its top, the text grows downward from here. For a background 80 high and a name 20
  // high, the name spans 50 to 70 and the text begins at 50.
  text->setPosition(90, bg.height - nameHeight / 2 - 20);
  cell.addChild(text);

  // The town shown last, and a locked town, lie under an overlay and cannot be chosen.
  const bool current = town == TownLayer::stage;
  // The two conditions are independent, so a town that is both current and locked gets both
  // covers; a null entry means no cover.
  for (const char* overlay : {current ? "go_tap.png" : nullptr, locked[size_t(town)] ? "go_unlock.png" : nullptr}) {
    if (!overlay) continue;
    auto cover = jb::Sprite::create(overlay);
    cover->setPosition(go->getPosition());
    cell.addChild(cover);
  }
  if (current || locked[size_t(town)]) {
    // Such a button also gets no listener, so touchEvent1 cannot run for a current or locked town.
    go->setTouchEnabled(false);
    go->setPressedActionEnabled(false);
  } else {
    go->setPressedActionEnabled(true);
    go->addTouchEventListener(jb::callbackTo(std::static_pointer_cast<Overview>(shared_from_this()), &Overview::touchEvent1));
  }
}

void Overview::touchEvent1(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended) return;
  jb::Audio::shared().playEffect("select.mp3");
  // Set before createScene runs, since the town being built is the one named by stage.
  TownLayer::stage = sender->getTag();
  jb::Director::shared().replaceScene(jb::transitionProgressVertical(0.25f, TownLayer::createScene()));
}

// Leaves stage as it is, so the town shown last is built again.
void Overview::touchEventClose(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended) return;
  jb::Audio::shared().playEffect("select.mp3");
  // Ends the press animation and returns the button to normal size before the scene changes.
  sender->stopAllActions();
  sender->setScale(1.0f);
  // The closing is one commit: the town's build joins it, and the count of closed dialogs is
  // raised after the build has read it for its interstitial.
  jarbloom::SaveTransaction save;
  jb::Director::shared().replaceScene(jb::transitionProgressVertical(0.25f, TownLayer::createScene()));
  keys::addToInt(keys::modalinter, {}, 1);
}
