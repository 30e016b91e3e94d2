// The header's money and can counters and the money preview, on the real room launched headless:
// which digit groups are drawn where, which commas show, and how far the icon moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/data/SaveKeys.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelAtlas.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "tests/support/GameLaunch.h"
#include "tests/support/Harness.h"

namespace {

using jbtest::BootOptions;
using jbtest::Headless;
namespace K = jarbloom::keys;

class RoomCountersTest : public ::testing::Test {
 protected:
  // One launch seeds the store; the second, with the story seen, opens the room.
  void SetUp() override {
    BootOptions o;
    o.saveDir = dir_.str();
    ASSERT_NO_FATAL_FAILURE(jbtest::prepareSave(app_, o, [](jb::KeyValueStore& s) {
      s.setBool(K::key(K::endstory), true);
      s.setInt(K::key(K::AmountMoney), 1234567);
      s.setInt(K::key(K::amountPutCan), 12);
    }));
    h_ = jbtest::launchRoom(app_, o, room_, 2);
    ASSERT_TRUE(h_->started());
    ASSERT_TRUE(room_);
    screen_ = jb::Director::shared().getVisibleSize();
  }

  // Texts of the visible labels of a group, left to right on screen.
  static std::vector<std::string> shownLeftToRight(const std::vector<std::shared_ptr<jb::LabelAtlas>>& labels) {
    std::vector<std::string> texts;
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
      if ((*it)->isVisibleInTree()) texts.push_back((*it)->getString());
    return texts;
  }
  static std::vector<int> shownTags(const std::vector<std::shared_ptr<jb::Sprite>>& sprites) {
    std::vector<int> tags;
    for (const auto& s : sprites)
      if (s->isVisible() && s->pictureName().rfind("comma", 0) == 0) tags.push_back(s->getTag());
    return tags;
  }

  GameApp app_;
  jbtest::TempDir dir_;
  std::unique_ptr<Headless> h_;
  std::shared_ptr<RoomLayer> room_;
  jb::Size screen_;
};

struct Case {
  int value;
  std::vector<std::string> groups;  // left to right
  std::vector<int> commas;          // tags shown
};

const std::vector<Case> kCases = {
    {0, {"0"}, {}},
    {999, {"999"}, {}},
    {1000, {"1", "000"}, {0}},
    {1234567, {"1", "234", "567"}, {0, 1}},
    {1234567890, {"1234", "567", "890"}, {0, 1}},
    // Only an edited save holds these; the sign must show, not vanish.
    {-5, {"5"}, {}},
    {-1000, {"1", "000"}, {0}},
    {-2147483647 - 1, {"2147", "483", "648"}, {0, 1}},
};

TEST_F(RoomCountersTest, TheRoomOpensWithBothCountersFromTheSavedState) {
  EXPECT_EQ(shownLeftToRight(room_->counters.moneyDigits), (std::vector<std::string>{"1", "234", "567"}));
  EXPECT_EQ(shownLeftToRight(room_->counters.canDigits), (std::vector<std::string>{"12"}));
  // Drawn where a player sees them: in the main screen, from the yellow and pink digit maps.
  ASSERT_TRUE(h_->byText("234"));
  EXPECT_EQ(h_->byText("234")->pictureName(), "yellownumber.png");
  EXPECT_EQ(h_->byText("12")->pictureName(), "pinknumber.png");
  EXPECT_TRUE(h_->byPicture("yen_yellow.png"));
  EXPECT_TRUE(h_->byPicture("can_pink.png"));
}

TEST_F(RoomCountersTest, MoneyAndCanCountersDrawGroupsCommasAndMoveTheirIcon) {
  for (bool money : {true, false}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE((money ? "money " : "cans ") + std::to_string(c.value));
      (money ? RoomLayer::amountMoney : room_->progress.amountPutCan) = c.value;
      room_->refreshMoneyLabel(money);
      const auto& digits = money ? room_->counters.moneyDigits : room_->counters.canDigits;
      const auto& commas = money ? room_->counters.moneyCommas : room_->counters.canCommas;
      const float rowOffset = money ? 0 : 25;

      EXPECT_EQ(shownLeftToRight(digits), c.groups);
      EXPECT_EQ(shownTags(commas), c.commas);
      for (size_t i = 0; i < digits.size(); ++i) {
        // Half-size digits whose right edges stand 65 apart from the screen's centre.
        const auto box = digits[i]->getBoundingBox();
        EXPECT_NEAR(box.maxX(), screen_.width / 2 + 50 - 65 * float(i), 0.01);
        EXPECT_NEAR(box.midY(), screen_.height - 15 - rowOffset, 0.01);
        EXPECT_FLOAT_EQ(digits[i]->getScale(), 0.5f);
      }
      const auto& minus = money ? room_->counters.moneyMinus : room_->counters.canMinus;
      EXPECT_EQ(minus != nullptr, c.value < 0);
      if (minus) {
        EXPECT_TRUE(minus->isVisibleInTree());
        EXPECT_LT(minus->getBoundingBox().maxX(), digits.back()->getBoundingBox().minX()) << "left of the digits";
        EXPECT_GT(minus->getBoundingBox().maxX(), digits.back()->getBoundingBox().minX() - 20) << "and next to them";
      }
      ASSERT_EQ(commas.size(), 2u);
      EXPECT_FLOAT_EQ(commas[1]->getPositionX(), 80);
      EXPECT_FLOAT_EQ(commas[0]->getPositionY(), screen_.height - 25 - rowOffset);
      // 22 to the left per digit.
      const auto& icon = money ? room_->counters.moneyIcon : room_->counters.canIcon;
      const float digitsCount = float(std::to_string(c.value).size());
      EXPECT_FLOAT_EQ(icon->getPositionX(), room_->counterIconHome(money).x - 22 * digitsCount);
      EXPECT_FLOAT_EQ(icon->getPositionX(), screen_.width / 2 + (money ? 30 : 33) - 22 * digitsCount);
    }
  }
}

TEST_F(RoomCountersTest, ARedrawReplacesTheOldDigitsInTheScene) {
  auto screen = TopScroll::selfnode.lock();
  ASSERT_TRUE(screen);
  auto countLabels = [&] {
    int n = 0;
    for (const auto& child : screen->getChildren())
      if (dynamic_cast<jb::LabelAtlas*>(child.get())) ++n;
    return n;
  };
  const int before = countLabels();
  RoomLayer::amountMoney = 5;
  room_->refreshMoneyLabel(true);
  // Three money groups became one; the can counter's one group is untouched.
  EXPECT_EQ(countLabels(), before - 2);
  EXPECT_FALSE(h_->byText("234"));
  EXPECT_TRUE(h_->byText("5"));
}

TEST_F(RoomCountersTest, ThePreviewShowsAFifthOfTheMoneyAtTheScreensCentre) {
  struct Preview {
    int money;
    std::vector<std::string> groups;
    std::vector<int> commas;
  };
  for (const auto& c : std::vector<Preview>{{1234, {"246"}, {}},
                                            {4, {"0"}, {}},
                                            {6172835, {"1", "234", "567"}, {100, 101}}}) {
    SCOPED_TRACE(c.money);
    RoomLayer::amountMoney = c.money;
    room_->clearMoneyLabel2();
    room_->createMoneyLabel2(true);
    EXPECT_EQ(shownLeftToRight(room_->counters.previewDigits), c.groups);
    EXPECT_EQ(shownTags(room_->counters.previewCommas), c.commas);
    for (const auto& label : room_->counters.previewDigits) {
      EXPECT_EQ(label->getLocalZOrder(), 2);
      EXPECT_NEAR(label->getBoundingBox().midY(), screen_.height / 2 - 70, 0.01);
    }
    auto home = room_->counterIconHome(true);
    const float d = float(std::to_string(int(c.money * 0.2)).size());
    EXPECT_FLOAT_EQ(room_->counters.moneyIcon->getPositionX(), home.x - 22 * d + 5);
    EXPECT_FLOAT_EQ(room_->counters.moneyIcon->getPositionY(), home.y - 335);
    // The preview's yen sign travels with its commas, so closing the popup removes it too.
    ASSERT_FALSE(room_->counters.previewCommas.empty());
    EXPECT_EQ(room_->counters.previewCommas.back()->pictureName(), "yen_yellow.png");
  }
  // The header counter brings the icon home again.
  room_->refreshMoneyLabel(true);
  EXPECT_FLOAT_EQ(room_->counters.moneyIcon->getPositionX(),
                  room_->counterIconHome(true).x - 22 * float(std::to_string(RoomLayer::amountMoney).size()));
  room_->clearMoneyLabel2();
  EXPECT_TRUE(room_->counters.previewDigits.empty());
  auto screen = TopScroll::selfnode.lock();
  ASSERT_TRUE(screen);
  for (const auto& child : screen->getChildren()) {
    EXPECT_FALSE(child->getLocalZOrder() == 2 && dynamic_cast<jb::LabelAtlas*>(child.get()))
        << "a preview digit group stayed on screen";
    EXPECT_FALSE(child->getTag() == 100 || child->getTag() == 101) << "a preview comma stayed on screen";
  }
}

}  // namespace
