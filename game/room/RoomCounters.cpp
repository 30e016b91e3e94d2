// The header's counters: the money held (yellow digits, coin icon, yen sign) and the cans placed
// in the room (pink digits, can icon), drawn in groups of three digits with commas between, the
// icon moving left as the number grows; and the money preview of the photo reward.
#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelAtlas.h"
#include "game/data/SavedCount.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "game/room/dialogs/PhotoReward.h"

namespace {

// The digit pictures hold ".", "/", "0".."9" in cells of 68 x 92 pixels.
constexpr int kCellWidth = 68;
constexpr int kCellHeight = 92;
constexpr int kFirstChar = '.';

struct CounterLook {
  const char* digits;
  const char* comma;
  const char* icon;
  const char* sign;
  float iconX;    // home x of the icon, from the screen's centre
  float signX;    // x of the static sign, from the screen's centre
  float yOffset;  // how far below the top row this counter sits
  jb::Color4B minus;  // the digit pictures have no minus sign: it is drawn as a bar of this colour
};

constexpr CounterLook kMoneyLook{"yellownumber.png", "comma_yellow.png", "money.png", "yen_yellow.png", 30, 55, 0,
                                 {250, 210, 40, 255}};
constexpr CounterLook kCanLook{"pinknumber.png", "comma_pink.png", "can.png", "can_pink.png", 33, 55, 25,
                               {245, 120, 170, 255}};

}  // namespace

std::vector<std::string> RoomLayer::digitGroups(const std::string& text) {
  const size_t d = text.size();
  if (d <= 3) return {text};
  if (d <= 6) return {text.substr(d - 3), text.substr(0, d - 3)};
  // From seven digits on, everything before the last six stays in the leftmost group.
  return {text.substr(d - 3), text.substr(d - 6, 3), text.substr(0, d - 6)};
}

jb::Vec2 RoomLayer::counterIconHome(bool money) const {
  const auto& icon = money ? counters.moneyIcon : counters.canIcon;
  const auto& look = money ? kMoneyLook : kCanLook;
  jb::Size screen = jb::Director::shared().getVisibleSize();
  float height = icon ? icon->getContentSize().height : 0;
  // Both icons sit 5 below the top of their row; the can row is 25 lower.
  return {screen.width / 2 + look.iconX, screen.height - height - 5 - look.yOffset};
}

void RoomLayer::ensureCounterIcons() {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  jb::Size size = jb::Director::shared().getVisibleSize();
  auto make = [&](std::shared_ptr<jb::Sprite>& icon, std::shared_ptr<jb::Sprite>& sign, const CounterLook& look) {
    if (!icon) {
      icon = jb::Sprite::create(look.icon);
      icon->setAnchorPoint({0, 0});
      screen->addChild(icon);
    }
    if (!sign) {
      sign = jb::Sprite::create(look.sign);
      sign->setAnchorPoint({0, 0});
      sign->setPosition(size.width / 2 + look.signX, size.height - sign->getContentSize().height - 5 - look.yOffset);
      screen->addChild(sign);
    }
  };
  make(counters.moneyIcon, counters.yenSign, kMoneyLook);
  make(counters.canIcon, counters.canSign, kCanLook);
}

void RoomLayer::createMoneyLabel(bool money) {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  ensureCounterIcons();
  const auto& look = money ? kMoneyLook : kCanLook;
  auto& digits = money ? counters.moneyDigits : counters.canDigits;
  auto& commas = money ? counters.moneyCommas : counters.canCommas;
  auto& icon = money ? counters.moneyIcon : counters.canIcon;
  jb::Size size = jb::Director::shared().getVisibleSize();

  // The game never makes these negative, but an edited save can: the sign is drawn, not lost.
  const long long value = money ? amountMoney : shownCanCount();
  const std::string text = std::to_string(value < 0 ? -value : value);
  const auto groups = digitGroups(text);
  const float shift = -22.0f * float(text.size() + (value < 0 ? 1 : 0));

  jb::Vec2 home = counterIconHome(money);
  icon->setPosition(home.x + shift, home.y);

  for (size_t i = 0; i < groups.size(); ++i) {
    auto label = jb::LabelAtlas::create(groups[i], look.digits, kCellWidth, kCellHeight, kFirstChar);
    label->setScale(0.5f);
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(size.width / 2 + 50 - 65 * float(i), size.height - 15 - look.yOffset);
    screen->addChild(label);
    digits.push_back(label);
  }
  for (int i = 0; i < 2; ++i) {
    auto comma = jb::Sprite::create(look.comma);
    comma->setAnchorPoint({0, 0});
    comma->setPosition(145 - 65 * float(i), size.height - 25 - look.yOffset);
    comma->setTag(i);
    comma->setVisible(size_t(i) + 1 < groups.size());
    screen->addChild(comma);
    commas.push_back(comma);
  }
  if (value < 0) {
    // Left of the leftmost group, at the digits' middle height.
    const auto& leftmost = digits.back();
    const float left = leftmost->getPositionX() - leftmost->getContentSize().width * 0.5f;
    auto minus = jb::LayerColor::create(look.minus, 14, 4);
    minus->setName("minus");
    minus->setPosition(left - 18, leftmost->getPositionY() - 2);
    screen->addChild(minus);
    (money ? counters.moneyMinus : counters.canMinus) = minus;
  }
}

int RoomLayer::shownCanCount() const {
  // A slot whose saved level the room cannot show is left out of the room (buildSlot): the header
  // counts what the player sees.
  int hidden = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const size_t i = size_t(slot);
    if (emptyCan[i] && !showsLevel(putCanLevel[i])) ++hidden;
  }
  return jarbloom::addCapped(progress.amountPutCan, -hidden);
}

void RoomLayer::clearMoneyLabel(bool money) {
  auto& digits = money ? counters.moneyDigits : counters.canDigits;
  auto& commas = money ? counters.moneyCommas : counters.canCommas;
  for (const auto& label : digits)
    if (label) label->removeFromParent();
  for (const auto& comma : commas)
    if (comma) comma->removeFromParent();
  digits.clear();
  commas.clear();
  auto& minus = money ? counters.moneyMinus : counters.canMinus;
  if (minus) minus->removeFromParent();
  minus.reset();
}

void RoomLayer::refreshMoneyLabel(bool money) {
  clearMoneyLabel(money);
  createMoneyLabel(money);
}

void RoomLayer::createMoneyLabel2(bool money) {
  // The preview is of money only: what the camera photo's post will pay on what is held.
  if (!money) return;
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  ensureCounterIcons();
  jb::Size size = jb::Director::shared().getVisibleSize();

  const std::string text = IntToString(PhotoReward::fromTables().paidOn(amountMoney));
  const auto groups = digitGroups(text);
  const float shift = -22.0f * float(text.size());

  jb::Vec2 home = counterIconHome(true);
  counters.moneyIcon->setPosition(home.x + shift + 5, home.y - 335);
  counters.moneyIcon->setLocalZOrder(2);
  counters.moneyIcon->setScale(1);

  for (size_t i = 0; i < groups.size(); ++i) {
    auto label = jb::LabelAtlas::create(groups[i], kMoneyLook.digits, kCellWidth, kCellHeight, kFirstChar);
    label->setScale(0.5f);
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(size.width / 2 + 50 - 65 * float(i), size.height / 2 - 70);
    screen->addChild(label, 2);
    counters.previewDigits.push_back(label);
  }
  for (int i = 0; i < 2; ++i) {
    auto comma = jb::Sprite::create(kMoneyLook.comma);
    comma->setAnchorPoint({0, 0});
    comma->setPosition(145 - 65 * float(i), size.height / 2 - 80);
    comma->setTag(100 + i);
    comma->setVisible(size_t(i) + 1 < groups.size());
    screen->addChild(comma, 2);
    counters.previewCommas.push_back(comma);
  }
  auto yen = jb::Sprite::create(kMoneyLook.sign);
  yen->setAnchorPoint({0, 0});
  yen->setPosition(size.width / 2 + 60, size.height / 2 - 80);
  screen->addChild(yen, 2);
  counters.previewCommas.push_back(yen);
}

void RoomLayer::clearMoneyLabel2() {
  for (const auto& label : counters.previewDigits)
    if (label) label->removeFromParent();
  for (const auto& sprite : counters.previewCommas)
    if (sprite) sprite->removeFromParent();
  counters.previewDigits.clear();
  counters.previewCommas.clear();
}
