// Table views on the headless runner: filling from the top, building only what is in view,
// reusing and dropping cells while scrolling, reloads, taps against drags, horizontal lists, and
// buttons inside cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "tests/support/UiTestSupport.h"

using namespace jb;

namespace {

using Indices = std::vector<ssize_t>;

// A list whose cells are plain nodes named "cell<index>/<generation>", or, with `withButtons`,
// carry one button each (tag = index), built anew on every call as the room's can list does.
struct Source : TableViewDataSource, TableViewDelegate {
  ssize_t count = 50;
  std::function<Size(ssize_t)> sizeFor = [](ssize_t) { return Size(320, 60); };
  bool reuse = true;
  bool withButtons = false;
  int generation = 0;

  int countAsked = 0, sizeAsked = 0, created = 0;
  std::vector<std::weak_ptr<TableViewCell>> everyCell;
  Indices touched;
  int scrolls = 0, highlights = 0, unhighlights = 0;
  std::vector<std::pair<int, TouchEventType>> buttonEvents;
  std::function<void(Button*, TouchEventType)> onButton;

  ssize_t numberOfCellsInTableView(TableView*) override {
    ++countAsked;
    return count;
  }
  Size tableCellSizeForIndex(TableView*, ssize_t idx) override {
    ++sizeAsked;
    return sizeFor(idx);
  }
  TableViewCellPtr tableCellAtIndex(TableView* table, ssize_t idx) override {
    TableViewCellPtr cell = reuse ? table->dequeueCell() : nullptr;
    if (!cell) {
      cell = TableViewCell::create();
      ++created;
      everyCell.push_back(cell);
    }
    cell->setName("cell" + std::to_string(idx) + "/" + std::to_string(generation));
    cell->setContentSize(sizeFor(idx));
    if (withButtons) {
      cell->removeAllChildren();
      auto button = Button::create("ui_tv_can.png", "ui_tv_can_tap.png");
      button->setPosition(30, 40);
      button->setTag(int(idx));
      button->addTouchEventListener([this](Button* b, TouchEventType e) {
        buttonEvents.push_back({b->getTag(), e});
        if (onButton) onButton(b, e);
      });
      cell->addChild(button);
    }
    return cell;
  }
  void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
  void tableCellHighlight(TableView*, TableViewCell*) override { ++highlights; }
  void tableCellUnhighlight(TableView*, TableViewCell*) override { ++unhighlights; }
  void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
  size_t alive() const {
    return size_t(std::count_if(everyCell.begin(), everyCell.end(), [](auto& w) { return !w.expired(); }));
  }
};

// Cells built now, in index order.
Indices built(const TableView& table) {
  Indices out;
  for (const auto& cell : table.visibleCells()) out.push_back(cell->getIdx());
  std::sort(out.begin(), out.end());
  return out;
}

Indices range(ssize_t first, ssize_t last) {
  Indices out;
  for (ssize_t i = first; i <= last; ++i) out.push_back(i);
  return out;
}

// Screen rectangle of a built cell.
Rect screenRect(const TableViewCell& cell) {
  const Vec2 a = cell.convertToWorldSpace({0, 0});
  const Size s = cell.getContentSize();
  const Vec2 b = cell.convertToWorldSpace({s.width, s.height});
  return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

class TableViewTest : public uitest::Booted {
 protected:
  void SetUp() override {
    uitest::solidPicture("ui_tv_can.png", 50, 40, {250, 200, 0, 255});
    uitest::solidPicture("ui_tv_can_tap.png", 50, 40, {200, 150, 0, 255});
  }
  // A vertical list of 320 x 200 showing y 100..300 of the screen, or the room's horizontal can
  // list: 320 x 60 at y 50..110.
  void bootTable(bool horizontal = false) {
    boot([this, horizontal](Scene& scene) {
      table = TableView::create(&src, horizontal ? Size(320, 60) : Size(320, 200));
      table->setPosition(0, horizontal ? 50 : 100);
      if (horizontal) table->setDirection(ScrollView::Direction::Horizontal);
      table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
      table->setDelegate(&src);
      scene.addChild(table);
      table->reloadData();
    });
  }
  // Scrolls a top-down vertical list so that its view starts `distance` into the list.
  void scrollTo(float distance) {
    const float contentHeight = table->getContentSize().height;
    table->setContentOffset({0, 200 - contentHeight + distance});
  }
  // The cells a top-down list of `count` cells of height h must have built at `distance`.
  static Indices expectedInView(float distance, float h, ssize_t count, float viewLength = 200) {
    const ssize_t first = std::max<ssize_t>(0, ssize_t(std::floor(distance / h)));
    const ssize_t last = std::min<ssize_t>(count - 1, ssize_t(std::ceil((distance + viewLength) / h)) - 1);
    return range(first, last);
  }

  Source src;
  std::shared_ptr<TableView> table;
};

}  // namespace

TEST_F(TableViewTest, FillsFromTheTopAndBuildsOnlyTheCellsInView) {
  struct Case {
    const char* name;
    ssize_t count;
    std::function<Size(ssize_t)> size;
    TableView::VerticalFillOrder order;
    Indices expected;
  };
  const auto even = [](ssize_t) { return Size(320, 60); };
  const auto mixed = [](ssize_t i) { return Size(320, i % 3 == 0 ? 100.0f : 20.0f); };
  const Case cases[] = {
      {"a long list", 50, even, TableView::VerticalFillOrder::TopDown, range(0, 3)},
      {"a list shorter than the view", 2, even, TableView::VerticalFillOrder::TopDown, range(0, 1)},
      {"cells of different heights", 50, mixed, TableView::VerticalFillOrder::TopDown, range(0, 3)},
      {"filled from the bottom", 50, even, TableView::VerticalFillOrder::BottomUp, range(0, 3)},
  };
  bootTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    src.count = c.count;
    src.sizeFor = c.size;
    table->setVerticalFillOrder(c.order);
    table->reloadData();
    EXPECT_EQ(built(*table), c.expected);
    // Each built cell sits at its place in the list, counted from the top (or bottom) of the view.
    float along = 0;
    for (ssize_t i = 0; i <= c.expected.back(); ++i) {
      TableViewCell* cell = table->cellAtIndex(i);
      ASSERT_NE(cell, nullptr);
      const Rect r = screenRect(*cell);
      const float h = c.size(i).height;
      if (c.order == TableView::VerticalFillOrder::TopDown)
        EXPECT_FLOAT_EQ(r.maxY(), 300 - along) << "cell " << i;
      else
        EXPECT_FLOAT_EQ(r.minY(), 100 + along) << "cell " << i;
      EXPECT_FLOAT_EQ(r.size.height, h);
      EXPECT_EQ(cell->getName(), "cell" + std::to_string(i) + "/0");
      along += h;
    }
  }
}

TEST_F(TableViewTest, ScrollingReusesCellsAndKeepsOnlyTheOnesInView) {
  bootTable();
  EXPECT_EQ(src.created, 4);
  // The finger pushes the list up by 120: the view now starts 120 into the list.
  slowDrag({160, 150}, {160, 270});
  EXPECT_EQ(built(*table), range(2, 5));
  EXPECT_GT(src.scrolls, 0) << "the delegate hears the scrolling (scroll bars follow it)";
  EXPECT_LE(src.created, 5) << "cells that left the view were handed out again";
  EXPECT_EQ(table->cellAtIndex(5)->getName(), "cell5/0");

  // All the way down the list and back, a few units at a time.
  for (float d = 0; d <= 2800; d += 7) {
    scrollTo(d);
    ASSERT_EQ(built(*table), expectedInView(d, 60, 50)) << "at " << d;
  }
  for (float d = 2800; d >= 0; d -= 13) {
    scrollTo(d);
    ASSERT_EQ(built(*table), expectedInView(d, 60, 50)) << "at " << d;
    for (const auto& cell : table->visibleCells())
      ASSERT_FLOAT_EQ(screenRect(*cell).maxY(), 300 + d - 60.0f * float(cell->getIdx())) << "at " << d;
  }
  EXPECT_LE(src.created, 5);
}

TEST_F(TableViewTest, CellsThatAreNeverReusedAreDropped) {
  src.reuse = false;
  src.count = 300;
  bootTable();
  for (float d = 0; d <= 300 * 60 - 200; d += 30) scrollTo(d);
  EXPECT_GT(src.created, 290);
  EXPECT_LE(table->visibleCells().size(), 5u);
  EXPECT_LT(src.alive(), 50u) << "the table keeps a small pool, not every cell it ever showed";
}

TEST_F(TableViewTest, ReloadAsksTheDataSourceAgainAndKeepsThePlaceInTheList) {
  bootTable();
  scrollTo(300);
  EXPECT_EQ(built(*table), range(5, 8));

  struct Case {
    const char* name;
    ssize_t count;
    float height;
    Indices expected;
    float firstTop;  // screen y of the top of the first built cell
  };
  const Case cases[] = {
      {"new contents, same place", 30, 60, range(5, 8), 300},
      {"shorter list: clamped to its end", 4, 60, range(0, 3), 340},
      {"empty", 0, 60, {}, 0},
      {"long again: an empty list had no place, so from the top", 50, 60, range(0, 3), 300},
      {"taller cells", 50, 100, range(0, 1), 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++src.generation;
    src.count = c.count;
    src.sizeFor = [h = c.height](ssize_t) { return Size(320, h); };
    const int countAsked = src.countAsked, sizeAsked = src.sizeAsked;
    table->reloadData();
    EXPECT_EQ(src.countAsked, countAsked + 1);
    EXPECT_EQ(src.sizeAsked - sizeAsked, int(c.count)) << "every size asked again";
    EXPECT_EQ(table->numberOfCells(), c.count);
    EXPECT_EQ(built(*table), c.expected);
    for (const auto& cell : table->visibleCells())
      EXPECT_EQ(cell->getName(), "cell" + std::to_string(cell->getIdx()) + "/" + std::to_string(src.generation));
    if (!c.expected.empty()) {
      EXPECT_FLOAT_EQ(screenRect(*table->cellAtIndex(c.expected.front())).maxY(), c.firstTop);
    }
  }
}

TEST_F(TableViewTest, ATapReachesTheDelegateWithTheCellsIndexButADragDoesNot) {
  bootTable();
  struct Case {
    const char* name;
    float distance;
    Vec2 at;
    Indices expected;
  };
  const Case cases[] = {
      {"the top cell", 0, {160, 290}, {0}},
      {"the strip of the fourth cell at the bottom", 0, {160, 110}, {3}},
      {"scrolled by 90", 90, {160, 290}, {1}},
      {"scrolled by 90, lower down", 90, {160, 130}, {4}},
      {"above the view", 0, {160, 320}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scrollTo(c.distance);
    src.touched.clear();
    game().tap(c.at);
    EXPECT_EQ(src.touched, c.expected);
  }

  scrollTo(0);
  src.touched.clear();
  src.highlights = src.unhighlights = 0;
  slowDrag({160, 200}, {160, 260});
  EXPECT_TRUE(src.touched.empty()) << "a drag scrolls";
  EXPECT_EQ(src.highlights, src.unhighlights) << "the cell it started on is let go";

  // Out and back to the same place is a drag as well.
  down({160, 200});
  for (float dy : {10.0f, 30.0f, 10.0f, 0.0f}) {
    frames(1);
    move({160, 200 + dy});
  }
  frames(12);
  up({160, 200});
  frames(1);
  EXPECT_TRUE(src.touched.empty());

  table->setTouchEnabled(false);
  game().tap({160, 290});
  EXPECT_TRUE(src.touched.empty()) << "touch off: no taps either";

  // The padding under a short list is no cell.
  table->setTouchEnabled(true);
  src.count = 2;
  table->reloadData();
  game().tap({160, 150});
  EXPECT_TRUE(src.touched.empty());
  game().tap({160, 200});
  EXPECT_EQ(src.touched, Indices{1});
}

TEST_F(TableViewTest, AHorizontalListLaysCellsLeftToRightAndScrollsSideways) {
  src.count = 29;
  src.sizeFor = [](ssize_t) { return Size(80, 60); };
  bootTable(true);
  EXPECT_EQ(built(*table), range(0, 3));
  EXPECT_FLOAT_EQ(screenRect(*table->cellAtIndex(0)).minX(), 0);
  EXPECT_FLOAT_EQ(screenRect(*table->cellAtIndex(3)).minX(), 240);
  EXPECT_FLOAT_EQ(screenRect(*table->cellAtIndex(0)).minY(), 50);
  EXPECT_EQ(table->getContentSize(), Size(29 * 80, 60));

  slowDrag({200, 80}, {200, 20});
  EXPECT_VEC_NEAR(table->getContentOffset(), Vec2(0, 0)) << "up and down does nothing";
  slowDrag({200, 80}, {100, 80});
  EXPECT_VEC_NEAR(table->getContentOffset(), Vec2(-100, 0));
  EXPECT_EQ(built(*table), range(1, 5));
  src.touched.clear();
  game().tap({10, 80});
  EXPECT_EQ(src.touched, Indices{1});

  // The far end: the last cell ends at the view's right edge and nothing is built past it.
  table->setContentOffset({-(29 * 80 - 320), 0});
  EXPECT_EQ(built(*table), range(25, 28));
  EXPECT_FLOAT_EQ(screenRect(*table->cellAtIndex(28)).maxX(), 320);
}

TEST_F(TableViewTest, AButtonInACellTakesATapButADragScrollsTheListAndCancelsIt) {
  src.count = 29;
  src.sizeFor = [](ssize_t) { return Size(80, 60); };
  src.withButtons = true;
  src.reuse = false;
  bootTable(true);
  using E = TouchEventType;
  // Cell 2's button is centred at (160 + 30, 50 + 40).
  const Vec2 onButton2{190, 90};
  game().tap(onButton2);
  EXPECT_EQ(src.buttonEvents, (std::vector<std::pair<int, E>>{{2, E::Began}, {2, E::Ended}}));
  EXPECT_TRUE(src.touched.empty()) << "the button keeps its tap";

  src.buttonEvents.clear();
  slowDrag(onButton2, onButton2 - Vec2(100, 0));
  ASSERT_FALSE(src.buttonEvents.empty());
  EXPECT_EQ(src.buttonEvents.front(), (std::pair<int, E>{2, E::Began}));
  EXPECT_EQ(src.buttonEvents.back(), (std::pair<int, E>{2, E::Cancelled}));
  EXPECT_EQ(std::count(src.buttonEvents.begin(), src.buttonEvents.end(), std::pair<int, E>{2, E::Ended}), 0);
  EXPECT_VEC_NEAR(table->getContentOffset(), Vec2(-100, 0)) << "the list followed the finger from the start";
  EXPECT_EQ(built(*table), range(1, 5));
  EXPECT_TRUE(src.touched.empty());

  // Off the button, the cell itself is tapped.
  game().tap({70, 60});  // cell 2 now starts at x 60; below its button
  EXPECT_EQ(src.touched, Indices{2});

  // Picking a can closes the list from the button's own callback.
  src.onButton = [this](Button*, TouchEventType e) {
    if (e == TouchEventType::Ended) table->removeFromParent();
  };
  game().tap({60 + 30, 90});
  EXPECT_EQ(src.buttonEvents.back(), (std::pair<int, E>{2, E::Ended}));
  EXPECT_EQ(table->getParent(), nullptr);
  frames(2);
}

TEST_F(TableViewTest, InsertingRemovingAndRebuildingOneCellKeepTheOthers) {
  bootTable();
  // Names tell which build a cell comes from: "cell<index it was built for>/<generation>".
  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> expected;  // cells 0..3, top to bottom
  };
  const Step steps[] = {
      {"insert at 1", [this] { ++src.count, table->insertCellAtIndex(1); },
       {"cell0/0", "cell1/1", "cell1/0", "cell2/0"}},
      {"remove at 0", [this] { --src.count, table->removeCellAtIndex(0); },
       {"cell1/1", "cell1/0", "cell2/0", "cell3/2"}},
      {"rebuild 1", [this] { table->updateCellAtIndex(1); }, {"cell1/1", "cell1/3", "cell2/0", "cell3/2"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ++src.generation;
    s.change();
    EXPECT_EQ(table->numberOfCells(), src.count);
    ASSERT_EQ(built(*table), range(0, 3));
    for (ssize_t i = 0; i < 4; ++i) {
      EXPECT_EQ(table->cellAtIndex(i)->getName(), s.expected[size_t(i)]);
      EXPECT_FLOAT_EQ(screenRect(*table->cellAtIndex(i)).maxY(), 300 - 60.0f * float(i));
    }
  }
}
