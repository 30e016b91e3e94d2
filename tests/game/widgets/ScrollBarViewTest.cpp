// The scroll bar beside the game's lists, driven by the engine's real table view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/NinePatchSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "tests/support/UiTestSupport.h"
#include "tests/support/Harness.h"
#include "game/widgets/ScrollBarView.h"

namespace {

using Type = ScrollBarView::BarType;

// A list of `count` equal cells that refreshes its bar on every scroll, as the screens do.
class List : public jb::TableViewDataSource, public jb::TableViewDelegate {
 public:
  List(int count, jb::Size cell) : count_(count), cell_(cell) {}
  jb::Size cellSizeForTable(jb::TableView*) override { return cell_; }
  jb::TableViewCellPtr tableCellAtIndex(jb::TableView* table, ssize_t) override {
    auto cell = table->dequeueCell();
    return cell ? cell : jb::TableViewCell::create();
  }
  ssize_t numberOfCellsInTableView(jb::TableView*) override { return count_; }
  void tableCellTouched(jb::TableView*, jb::TableViewCell*) override {}
  void scrollViewDidScroll(jb::ScrollView*) override {
    ++scrolls;
    if (bar) bar->refresh();
  }

  int count_;
  jb::Size cell_;
  std::shared_ptr<ScrollBarView> bar;
  int scrolls = 0;
};

class ScrollBarViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<jbtest::SceneApp>([this] {
      auto scene = jb::Scene::create();
      screen_ = jb::Layer::create();
      scene->addChild(screen_);
      return scene;
    });
    game_ = std::make_unique<jbtest::Headless>(*app_);
    ASSERT_TRUE(game_->started());
    game_->frames(1);
  }

  // A table on the running screen at `position`, with its bar of `type`.
  std::shared_ptr<jb::TableView> makeTable(Type type, jb::Vec2 position, jb::Size view, int cells, float cellLength) {
    const bool horizontal = type == Type::HorizontalIn || type == Type::HorizontalOut;
    list_ = std::make_unique<List>(cells, horizontal ? jb::Size(cellLength, view.height) : jb::Size(view.width, cellLength));
    auto table = jb::TableView::create(list_.get(), view);
    if (horizontal) table->setDirection(jb::ScrollView::Direction::Horizontal);
    table->setPosition(position);
    table->setDelegate(list_.get());
    screen_->addChild(table);
    table->reloadData();
    list_->bar = ScrollBarView::create(table, type);
    return table;
  }
  ScrollBarView& bar() { return *list_->bar; }
  jb::Vec2 barSpritePosition() { return bar().bar()->getPosition(); }

  std::unique_ptr<jbtest::SceneApp> app_;
  std::unique_ptr<jbtest::Headless> game_;
  std::shared_ptr<jb::Layer> screen_;
  std::unique_ptr<List> list_;
};

// The original sizes of the two bar pictures, as the content folder has them.
jb::Size pictureSize(const std::string& name) { return jb::NinePatchSprite::create(name)->getOriginalSize(); }

TEST_F(ScrollBarViewTest, PlacesItselfBesideTheViewByTypeInTheParentAtZAndTag1000) {
  const float lift = pictureSize("scrollbar_horizontal.png").height / 2 + 1;
  struct Case {
    Type type;
    jb::Vec2 expected;  // layer position for a view at (30, 60) of 200 x 300
  } cases[] = {
      {Type::VerticalIn, {30 + 200 - 5, 60}},
      {Type::VerticalOut, {30 + 200, 60}},
      {Type::HorizontalIn, {30, 60 + lift}},
      {Type::HorizontalOut, {30, 60 - lift}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto table = makeTable(c.type, {30, 60}, {200, 300}, 30, 40);
    ASSERT_TRUE(list_->bar);
    EXPECT_FLOAT_EQ(bar().getPositionX(), c.expected.x);
    EXPECT_FLOAT_EQ(bar().getPositionY(), c.expected.y);
    EXPECT_EQ(bar().getParent(), screen_.get());
    EXPECT_EQ(screen_->getChildByTag(ScrollBarView::kTag).get(), list_->bar.get());
    EXPECT_EQ(bar().getLocalZOrder(), 1000);
    EXPECT_EQ(bar().getTag(), 1000);
    EXPECT_EQ(bar().getAnchorPoint(), jb::Vec2(0, 0));
    const bool vertical = c.type == Type::VerticalIn || c.type == Type::VerticalOut;
    EXPECT_EQ(bar().bar()->pictureName(), vertical ? "scrollbar_vertical.png" : "scrollbar_horizontal.png");
    EXPECT_EQ(bar().bar()->getAnchorPoint(), vertical ? jb::Vec2(0.5f, 0) : jb::Vec2(0, 0.5f));
    if (vertical) {
      EXPECT_EQ(bar().bar()->getOpacity(), 200);
    }
    // The layer itself draws nothing: the bar picture is the only thing on screen.
    EXPECT_EQ(bar().getChildrenCount(), 1u);
    bar().removeFromParent();
    table->removeFromParent();
  }
}

TEST_F(ScrollBarViewTest, SizeAndPositionFollowTheListVerticalAndHorizontal) {
  // Lengths: L view, C content; the bar is L*L/C long. Offsets are those of the real table view.
  const jb::Size vOriginal = pictureSize("scrollbar_vertical.png");
  const jb::Size hOriginal = pictureSize("scrollbar_horizontal.png");
  struct Step {
    float offset;  // along the axis
    float expected;  // bar sprite position along the axis afterwards
  };
  struct Case {
    const char* what;
    Type type;
    jb::Size view;
    int cells;
    float cellLength;
    bool shown;
    jb::Size barSize;
    float startPosition;  // right after creation
    std::vector<Step> steps;
  } cases[] = {
      // 200 of 400: a 100 long bar running from 100 (top of the list) down to 0 (its bottom).
      {"vertical half", Type::VerticalIn, {100, 200}, 10, 40, true, {5, 100}, 100,
       {{-100, 50}, {0, 0}, {-200, 100}, {-150, 75}}},
      // Scrolled past either end (bouncing): the bar stays where it was last in range.
      {"vertical bounce", Type::VerticalOut, {100, 200}, 10, 40, true, {5, 100}, 100,
       {{-150, 75}, {-260, 75}, {40, 75}, {-1, 0.5f}}},
      // 200 of 5000 gives a bar of 8: too short to size, it keeps the picture's own size, while
      // positions still use the computed 8 (192 at the top of the list).
      {"vertical tiny", Type::VerticalIn, {100, 200}, 125, 40, true, vOriginal, 192, {{-2400, 96}}},
      // A list that fits (the table pads it to the view) hides the bar and keeps its size.
      {"vertical fits", Type::VerticalIn, {100, 200}, 3, 40, false, vOriginal, 0, {}},
      // 300 of 600: a 150 long bar. Offset 0 computes 0, which horizontal bars never take, so
      // going back to the start leaves it at its last place above 0.
      {"horizontal half", Type::HorizontalIn, {300, 80}, 20, 30, true, {150, 5}, 0,
       {{-150, 75}, {-300, 150}, {0, 150}, {-30, 15}, {40, 15}}},
      {"horizontal fits", Type::HorizontalOut, {300, 80}, 5, 30, false, hOriginal, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto table = makeTable(c.type, {10, 20}, c.view, c.cells, c.cellLength);
    ASSERT_TRUE(list_->bar);
    const bool vertical = bar().isVertical();
    auto along = [&] { return vertical ? barSpritePosition().y : barSpritePosition().x; };
    EXPECT_EQ(bar().isVisible(), c.shown);
    EXPECT_FLOAT_EQ(bar().bar()->getContentSize().width, c.barSize.width);
    EXPECT_FLOAT_EQ(bar().bar()->getContentSize().height, c.barSize.height);
    EXPECT_FLOAT_EQ(along(), c.startPosition);
    // The cross-axis place never moves.
    const float across = vertical ? barSpritePosition().x : barSpritePosition().y;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.offset);
      table->setContentOffset(vertical ? jb::Vec2(0, s.offset) : jb::Vec2(s.offset, 0));
      const float applied = vertical ? table->getContentOffset().y : table->getContentOffset().x;
      ASSERT_FLOAT_EQ(applied, s.offset) << "the table clamped the offset; the case needs bouncing";
      EXPECT_FLOAT_EQ(along(), s.expected);
      EXPECT_FLOAT_EQ(vertical ? barSpritePosition().x : barSpritePosition().y, across);
    }
    bar().removeFromParent();
    table->removeFromParent();
  }
}

TEST_F(ScrollBarViewTest, GrowingListResizesTheBarAtTheNextRefreshAndShowsIt) {
  auto table = makeTable(Type::VerticalIn, {0, 0}, {100, 200}, 4, 40);
  ASSERT_TRUE(list_->bar);
  EXPECT_FALSE(bar().isVisible());  // 160 padded to 200: nothing to scroll
  const jb::Size before = bar().bar()->getContentSize();

  list_->count_ = 8;  // 320
  table->reloadData();
  EXPECT_FLOAT_EQ(bar().contentLength(), 320);
  EXPECT_TRUE(bar().isVisible());
  EXPECT_FLOAT_EQ(bar().bar()->getContentSize().height, 200.0f * 200 / 320);
  EXPECT_NE(bar().bar()->getContentSize().height, before.height);

  list_->count_ = 20;  // 800: 50 long
  table->reloadData();
  EXPECT_FLOAT_EQ(bar().bar()->getContentSize().height, 50);
  EXPECT_FLOAT_EQ(bar().bar()->getContentSize().width, 5);

  list_->count_ = 2;  // back to fitting: hidden again, the last size kept
  table->reloadData();
  EXPECT_FALSE(bar().isVisible());
  EXPECT_FLOAT_EQ(bar().bar()->getContentSize().height, 50);
}

TEST_F(ScrollBarViewTest, DraggingTheListByFingerMovesTheBar) {
  auto table = makeTable(Type::VerticalIn, {20, 100}, {100, 300}, 30, 40);  // 300 of 1200: 75 long
  ASSERT_TRUE(list_->bar);
  EXPECT_FLOAT_EQ(barSpritePosition().y, 225);  // the top of the list
  // Finger up the screen: the list moves on towards its end, the bar down.
  auto& runner = game_->runner();
  runner.touchDown({70, 150});
  for (int i = 1; i <= 10; ++i) {
    game_->frames(1);
    runner.touchMove({70, 150 + 20.0f * i});
  }
  game_->frames(12);
  runner.touchUp({70, 350});
  game_->seconds(1.0);
  EXPECT_GT(list_->scrolls, 0);
  const float offset = table->getContentOffset().y;
  ASSERT_GT(offset, -900) << "the drag did not scroll the table";
  EXPECT_LT(barSpritePosition().y, 225);
  EXPECT_NEAR(barSpritePosition().y, (-offset - 300) / 1200 * 300 + 75, 0.01);
  // The bar's fade stays off: after the fade delay it is still full size.
  EXPECT_FLOAT_EQ(bar().bar()->getScaleX(), 1);
  EXPECT_FLOAT_EQ(bar().bar()->getScaleY(), 1);
}

TEST_F(ScrollBarViewTest, FadingWhenSwitchedOnShrinksAndComesBackOnScroll) {
  auto table = makeTable(Type::VerticalIn, {0, 0}, {100, 200}, 10, 40);
  ASSERT_TRUE(list_->bar);
  bar().setFadeEnabled(true);
  bar().refresh();  // restarts the fade timer
  game_->seconds(0.4);
  EXPECT_FLOAT_EQ(bar().bar()->getScaleX(), 1);
  game_->seconds(0.3);  // 0.5 s delay + 0.1 s shrink
  EXPECT_FLOAT_EQ(bar().bar()->getScaleX(), 0);
  EXPECT_FLOAT_EQ(bar().bar()->getScaleY(), 1);
  table->setContentOffset({0, -100});
  game_->seconds(0.1);
  EXPECT_FLOAT_EQ(bar().bar()->getScaleX(), 1);
}

TEST_F(ScrollBarViewTest, RefusesAViewWithoutParent) {
  List list(10, {100, 40});
  auto loose = jb::TableView::create(&list, {100, 200});
  EXPECT_EQ(ScrollBarView::create(loose, Type::VerticalIn), nullptr);
  EXPECT_EQ(ScrollBarView::create(nullptr, Type::VerticalIn), nullptr);
}

TEST_F(ScrollBarViewTest, DrawnBesideTheListOnlyWhileTheListIsLongerThanItsView) {
  const float half = pictureSize("scrollbar_vertical.png").width / 2;
  auto table = makeTable(Type::VerticalIn, {30, 60}, {200, 300}, 30, 40);  // 300 of 1200: 75 long
  ASSERT_TRUE(list_->bar);
  jb::RenderQueue queue;
  jb::Director::shared().drawScene(queue);
  // Design (225 + half - 2.5, 60 + 225) to (.. + 5, 60 + 300), at 2 pixels a unit, y down.
  const SDL_Rect drawn = uitest::drawnBounds(queue, "scrollbar_vertical.png");
  EXPECT_EQ(drawn.x, int(std::lround(2 * (225 + half - 2.5f))));
  EXPECT_EQ(drawn.w, 10);
  EXPECT_EQ(drawn.y, 1136 - 2 * 360);
  EXPECT_EQ(drawn.h, 150);

  list_->count_ = 5;  // fits
  table->reloadData();
  queue.clear();
  jb::Director::shared().drawScene(queue);
  EXPECT_EQ(uitest::drawnBounds(queue, "scrollbar_vertical.png").w, 0);
}

}  // namespace
