#pragma once
// A scrolling list of cells in one direction. The data source says how many cells there are, how
// big each is and builds the cell for an index; the table builds only the cells that overlap the
// view and rebuilds as the offset changes, recycling the cells that scroll away (dequeueCell).
//
// Vertical tables fill from the top (TopDown: cell 0 at the top) or from the bottom (BottomUp).
// Content shorter than the view is padded to the view's length, so a short TopDown list starts
// at the top of the view. The first reloadData, and one after a change of direction or fill
// order, shows cell 0; later reloads keep the view over the same place in the list (measured from
// the start of the list), clamped to the new length.
//
// A tap (a touch that ends without moving more than ScrollView::kDragThreshold, over the cell it
// started on) reports tableCellTouched to the delegate.
#include <sys/types.h>

#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace jb {

class TableView;

class TableViewCell : public Node {
 public:
  static constexpr ssize_t kInvalidIndex = -1;
  static std::shared_ptr<TableViewCell> create();
  TableViewCell();
  ssize_t getIdx() const { return idx_; }
  void setIdx(ssize_t idx) { idx_ = idx; }
  // Forgets the index (the cell went back to the pool).
  void reset() { idx_ = kInvalidIndex; }

 private:
  ssize_t idx_ = kInvalidIndex;
};
using TableViewCellPtr = std::shared_ptr<TableViewCell>;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual Size tableCellSizeForIndex(TableView* table, ssize_t) { return cellSizeForTable(table); }
  virtual Size cellSizeForTable(TableView*) { return {}; }
  // A cell for the index: dequeueCell() for a recycled one, or a new one.
  virtual TableViewCellPtr tableCellAtIndex(TableView* table, ssize_t idx) = 0;
  virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // A tap on a cell (not on a button in it: a button keeps its own taps). Lists that only scroll
  // need not care.
  virtual void tableCellTouched(TableView*, TableViewCell*) {}
  // A finger came down on a cell / left it (moved away, lifted, or the touch turned into a drag).
  virtual void tableCellHighlight(TableView*, TableViewCell*) {}
  virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
  // The cell scrolled away (or the table reloads) and goes back to the pool.
  virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
 public:
  enum class VerticalFillOrder { TopDown, BottomUp };

  // Vertical, TopDown, bouncing. Call reloadData() once the data source is ready.
  static std::shared_ptr<TableView> create(TableViewDataSource* dataSource, Size viewSize);
  explicit TableView(Size viewSize);

  void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
  TableViewDataSource* getDataSource() const { return dataSource_; }
  // Also the scroll view delegate (scroll and zoom notifications).
  void setDelegate(TableViewDelegate* delegate);
  TableViewDelegate* getDelegate() const { return tableDelegate_; }
  // Horizontal lays cells left to right; anything else is vertical.
  void setDirection(Direction direction) override;
  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

  // Asks the data source again for everything and rebuilds the visible cells.
  void reloadData();
  // Rebuilds one cell (when it is visible).
  void updateCellAtIndex(ssize_t idx);
  // A cell was added to / removed from the data source at idx.
  void insertCellAtIndex(ssize_t idx);
  void removeCellAtIndex(ssize_t idx);
  // A cell from the pool of cells that scrolled away, or null.
  TableViewCellPtr dequeueCell();
  // The built cell for idx, or null when it is not in view.
  TableViewCell* cellAtIndex(ssize_t idx) const;
  // Cells currently built (in no particular order).
  const std::vector<TableViewCellPtr>& visibleCells() const { return used_; }
  ssize_t numberOfCells() const { return count_; }
  // Where cell idx sits in the container (its bottom-left corner).
  Vec2 cellPosition(ssize_t idx) const;

  void setViewSize(Size size) override;

 protected:
  void onScrolled() override;
  bool handleTouchBegan(Touch& touch) override;
  void handleTouchMoved(Touch& touch) override;
  void handleTouchEnded(Touch& touch) override;
  void handleTouchCancelled(Touch& touch) override;

 private:
  bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
  // Cell edges along the list axis, from the start of the list: edges_[i] .. edges_[i + 1].
  void measureCells();
  void updateContentSize();
  // Builds the cells in view and recycles the rest.
  void layoutCells();
  void recycle(const TableViewCellPtr& cell);
  void place(TableViewCell& cell) const;
  void buildCell(ssize_t idx);
  // Index of the cell under a point in container space, or -1.
  ssize_t indexAt(Vec2 containerPoint) const;
  // How far the view's leading edge (top for TopDown, else bottom / left) is into the list.
  float scrolledDistance() const;
  void scrollToDistance(float distance);
  void endTouchOnCell();
  void repositionCells();

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
  ssize_t count_ = 0;
  std::vector<float> edges_;
  std::vector<TableViewCellPtr> used_;
  std::vector<TableViewCellPtr> pool_;
  bool loaded_ = false;    // a reload placed the view at the start of the list
  bool layingOut_ = false;
  // The cell a finger came down on; cleared when it is recycled.
  TableViewCell* touchedCell_ = nullptr;
  Vec2 touchStartWorld_;
};

}  // namespace jb
