/*
 * Shows a long list while keeping only the cells in view as children of the scroll container. The
 * data source's sizes are summed into edges_, a sorted list of cell borders that serves placement,
 * hit tests and the search for visible cells. Each offset change arrives through onScrolled in
 * layoutCells, which recycles cells that left the view and then builds the missing ones. Changes
 * to the list note the scrolled distance, measure again, resize the container and scroll back to
 * that distance, which triggers the layout. layingOut_ holds layout off while sizes and offsets do
 * not match yet.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

namespace jb {
namespace {
// Cells that scrolled away are kept for reuse up to this many; a data source that never dequeues
// would otherwise pile them up.
constexpr size_t kMaxPooledCells = 32;
}  // namespace

std::shared_ptr<TableViewCell> TableViewCell::create() { return std::make_shared<TableViewCell>(); }

TableViewCell::TableViewCell() { setAnchorPoint({0, 0}); }

std::shared_ptr<TableView> TableView::create(TableViewDataSource* dataSource, Size viewSize) {
  auto table = std::make_shared<TableView>(viewSize);
  table->setDataSource(dataSource);
  return table;
}

TableView::TableView(Size viewSize) : ScrollView(viewSize) { ScrollView::setDirection(Direction::Vertical); }

void TableView::setDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  // The base class needs the pointer too, for its scroll and zoom notifications; the table's own
  // copy serves the cell callbacks.
  ScrollView::setDelegate(delegate);
}

void TableView::setDirection(Direction direction) {
  // Cells lie along one axis, with a single list of edges, so there is no layout for both.
  if (direction == Direction::Both) direction = Direction::Vertical;
  if (direction == getDirection()) return;
  ScrollView::setDirection(direction);
  if (loaded_) {
    // Makes reloadData start at distance 0: the old distance was measured along the other axis.
    loaded_ = false;
    reloadData();
  }
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (order == fillOrder_) return;
  fillOrder_ = order;
  if (loaded_) {
    loaded_ = false;
    reloadData();
  }
}

// --- measuring -------------------------------------------------------------------------------------

void TableView::measureCells() {
  count_ = dataSource_ ? std::max<ssize_t>(0, dataSource_->numberOfCellsInTableView(this)) : 0;
  // One entry more than there are cells: sizes 40, 60 and 50 give 0, 40, 100, 150, and cell i lies
  // between entries i and i + 1. An empty list still has the single entry 0.
  edges_.assign(size_t(count_) + 1, 0.0f);
  for (ssize_t i = 0; i < count_; ++i) {
    const Size s = dataSource_->tableCellSizeForIndex(this, i);
    // Negative sizes count as zero, which keeps the edges sorted for the binary searches.
    edges_[size_t(i) + 1] = edges_[size_t(i)] + std::max(0.0f, isHorizontal() ? s.width : s.height);
  }
}

void TableView::updateContentSize() {
  const Size view = getViewSize();
  const float total = edges_.empty() ? 0 : edges_.back();
  const bool wasLayingOut = layingOut_;
  layingOut_ = true;  // the cells are placed afterwards, against the new size
  if (isHorizontal())
    ScrollView::setContentSize({std::max(total, view.width), view.height});
  else
    ScrollView::setContentSize({view.width, std::max(total, view.height)});
  layingOut_ = wasLayingOut;
}

Vec2 TableView::cellPosition(ssize_t idx) const {
  if (idx < 0 || idx >= count_) return {};
  const float start = edges_[size_t(idx)], end = edges_[size_t(idx) + 1];
  if (isHorizontal()) return {start, 0};
  if (fillOrder_ == VerticalFillOrder::BottomUp) return {0, start};
  // The list runs down while y runs up, so the cell's far edge is its bottom. With content 150
  // high, a first cell of 40 sits at y = 110.
  return {0, getContentSize().height - end};
}

ssize_t TableView::indexAt(Vec2 p) const {
  const Size content = getContentSize();
  float along;
  if (isHorizontal()) {
    if (p.y < 0 || p.y > content.height) return TableViewCell::kInvalidIndex;
    along = p.x;
  } else {
    if (p.x < 0 || p.x > content.width) return TableViewCell::kInvalidIndex;
    along = fillOrder_ == VerticalFillOrder::BottomUp ? p.y : content.height - p.y;
  }
  if (count_ == 0 || along < 0 || along >= edges_.back()) return TableViewCell::kInvalidIndex;
  // Finds the first cell whose end lies beyond the point, so a shared border belongs to the later
  // cell: with edges 0, 40, 100, a point at 40 gives index 1. Cells of zero size are never hit.
  auto it = std::upper_bound(edges_.begin() + 1, edges_.end(), along);
  return ssize_t(it - (edges_.begin() + 1));
}

float TableView::scrolledDistance() const {
  const Vec2 offset = getContentOffset();
  const float s = getZoomScale();
  if (isHorizontal()) return -offset.x;
  if (fillOrder_ == VerticalFillOrder::BottomUp) return -offset.y;
  // Zero when the top of the list is at the top of the view: content 500, view 200 and offset -300
  // give 500 - 300 - 200 = 0, and offset 0 gives 300. The result is in view units, with the zoom
  // included.
  return getContentSize().height * s + offset.y - getViewSize().height;
}

void TableView::scrollToDistance(float distance) {
  const float s = getZoomScale();
  const Size view = getViewSize(), content = getContentSize();
  const float length = isHorizontal() ? content.width * s - view.width : content.height * s - view.height;
  // Also drops any over-scroll, since a distance read while pulled past an edge can be negative or
  // too large.
  distance = std::clamp(distance, 0.0f, std::max(0.0f, length));
  Vec2 offset;
  if (isHorizontal())
    offset = {-distance, 0};
  else if (fillOrder_ == VerticalFillOrder::BottomUp)
    offset = {0, -distance};
  else
    offset = {0, view.height - content.height * s + distance};
  applyOffset(offset);
}

// --- cells -----------------------------------------------------------------------------------------

void TableView::reloadData() {
  if (!dataSource_) return;
  const float distance = loaded_ ? scrolledDistance() : 0.0f;
  // The list is emptied before recycling, because recycle calls the delegate, which would
  // otherwise find cells already on their way out.
  auto cells = std::move(used_);
  used_.clear();
  for (auto& cell : cells) recycle(cell);
  measureCells();
  updateContentSize();
  // Must precede scrollToDistance: layoutCells, reached from there, does nothing until the table
  // counts as loaded.
  loaded_ = true;
  scrollToDistance(distance);
}

void TableView::recycle(const TableViewCellPtr& cell) {
  // Ends the highlight while the cell is still intact, and leaves no pointer to a cell that may be
  // destroyed.
  if (cell.get() == touchedCell_) endTouchOnCell();
  if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell.get());
  cell->reset();
  if (cell->getParent() == getContainer()) cell->removeFromParent();
  // A cell pooled twice would be handed out for two rows at once. Beyond the limit the table
  // simply lets go of it.
  if (pool_.size() < kMaxPooledCells && std::find(pool_.begin(), pool_.end(), cell) == pool_.end())
    pool_.push_back(cell);
}

TableViewCellPtr TableView::dequeueCell() {
  if (pool_.empty()) return nullptr;
  TableViewCellPtr cell = pool_.front();
  pool_.erase(pool_.begin());
  return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
  for (const auto& cell : used_)
    if (cell->getIdx() == idx) return cell.get();
  return nullptr;
}

void TableView::place(TableViewCell& cell) const {
  cell.setAnchorPoint({0, 0});
  cell.setPosition(cellPosition(cell.getIdx()));
}

void TableView::repositionCells() {
  for (auto& cell : used_) place(*cell);
}

void TableView::buildCell(ssize_t idx) {
  TableViewCellPtr cell = dataSource_->tableCellAtIndex(this, idx);
  // The row stays empty, and the source is asked again at the next layout while it is in view.
  if (!cell) return;
  // A source that hands back a cell it kept itself: take it out of the pool / its old index.
  std::erase(pool_, cell);
  std::erase(used_, cell);
  cell->setIdx(idx);
  place(*cell);
  if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
  used_.push_back(cell);
}

void TableView::layoutCells() {
  // Source and delegate callbacks during a layout may scroll the table; the flag keeps that from
  // starting a second layout inside the first.
  if (layingOut_ || !dataSource_ || !loaded_ || !getContainer()) return;
  layingOut_ = true;
  // The part of the list the view shows, in container units from the start of the list.
  const float s = std::max(getZoomScale(), 1e-6f);
  const float length = (isHorizontal() ? getViewSize().width : getViewSize().height) / s;
  const float from = scrolledDistance() / s;
  const float to = from + length;
  // Cells overlapping [from, to): edges_[i + 1] > from and edges_[i] < to.
  ssize_t first = ssize_t(std::upper_bound(edges_.begin() + 1, edges_.end(), from) - (edges_.begin() + 1));
  // With edges 0, 40, 100, 150 and a view from 50 to 120, the first end beyond 50 belongs to cell
  // 1 and the last start before 120 to cell 2. Pulled past the end of the list, first exceeds last
  // and no cell is built.
  ssize_t last = ssize_t(std::lower_bound(edges_.begin(), edges_.end() - 1, to) - edges_.begin()) - 1;
  first = std::max<ssize_t>(first, 0);
  last = std::min<ssize_t>(last, count_ - 1);

  // A copy, because used_ shrinks inside the loop. Recycling comes before building so that cells
  // leaving the view can be reused in the same pass.
  auto cells = used_;
  for (auto& cell : cells) {
    if (cell->getIdx() >= first && cell->getIdx() <= last) continue;
    std::erase(used_, cell);
    recycle(cell);
  }
  for (ssize_t i = first; i <= last; ++i)
    if (!cellAtIndex(i)) buildCell(i);
  layingOut_ = false;
}

void TableView::updateCellAtIndex(ssize_t idx) {
  if (!loaded_ || idx < 0 || idx >= count_) return;
  for (auto& cell : used_) {
    if (cell->getIdx() != idx) continue;
    // Its own reference: erasing invalidates `cell`, and the loop has to stop right after. The
    // edges are not measured again here.
    TableViewCellPtr old = cell;
    std::erase(used_, old);
    recycle(old);
    break;
  }
  layoutCells();
}

void TableView::insertCellAtIndex(ssize_t idx) {
  if (!loaded_ || !dataSource_) return;
  const float distance = scrolledDistance();
  // The source must already hold the new row, as measureCells asks it for the count. Inserting at
  // 2 turns 2 and 3 into 3 and 4; index 2 is then unused, and the layout builds it if it is in
  // view.
  for (auto& cell : used_)
    if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
  measureCells();
  updateContentSize();
  repositionCells();
  scrollToDistance(distance);
}

void TableView::removeCellAtIndex(ssize_t idx) {
  if (!loaded_ || !dataSource_) return;
  const float distance = scrolledDistance();
  if (TableViewCell* gone = cellAtIndex(idx)) {
    auto it = std::find_if(used_.begin(), used_.end(), [&](const TableViewCellPtr& c) { return c.get() == gone; });
    // Holds the cell through recycle, since the entry in used_ goes first.
    TableViewCellPtr keep = *it;
    used_.erase(it);
    recycle(keep);
  }
  for (auto& cell : used_)
    if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
  measureCells();
  updateContentSize();
  // Cells past the new end are gone from the source.
  auto cells = used_;
  for (auto& cell : cells) {
    if (cell->getIdx() < count_) continue;
    std::erase(used_, cell);
    recycle(cell);
  }
  repositionCells();
  scrollToDistance(distance);
}

void TableView::setViewSize(Size size) {
  // Read before the resize, because the distance depends on the view's height when filling from
  // the top.
  const float distance = loaded_ ? scrolledDistance() : 0.0f;
  layingOut_ = true;
  ScrollView::setViewSize(size);
  layingOut_ = false;
  if (!loaded_) return;
  updateContentSize();
  repositionCells();
  scrollToDistance(distance);
}

void TableView::onScrolled() { layoutCells(); }

// --- taps ------------------------------------------------------------------------------------------

void TableView::endTouchOnCell() {
  TableViewCell* cell = touchedCell_;
  // Cleared before the callback, so a delegate that reloads the list from there does not cause a
  // second unhighlight.
  touchedCell_ = nullptr;
  if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell);
}

bool TableView::handleTouchBegan(Touch& touch) {
  if (!ScrollView::handleTouchBegan(touch)) return false;
  touchStartWorld_ = touch.getLocation();
  touchedCell_ = nullptr;
  const ssize_t idx = indexAt(getContainer()->convertToNodeSpace(touch.getLocation()));
  if (TableViewCell* cell = cellAtIndex(idx)) {
    touchedCell_ = cell;
    if (tableDelegate_) tableDelegate_->tableCellHighlight(this, cell);
  }
  return true;
}

void TableView::handleTouchMoved(Touch& touch) {
  ScrollView::handleTouchMoved(touch);
  if (!touchedCell_) return;
  const float moved = convertToNodeSpace(touch.getLocation()).distance(convertToNodeSpace(touchStartWorld_));
  // isTouchMoved covers only the scrolling axis. The second test catches a finger sliding
  // sideways: 10 units across a vertical list scroll nothing but still end the tap.
  if (isTouchMoved() || moved > kDragThreshold) endTouchOnCell();
}

void TableView::handleTouchEnded(Touch& touch) {
  if (touchedCell_) {
    // Keep the cell alive through the callbacks: a delegate may reload or rebuild the list.
    TableViewCellPtr cell;
    for (auto& c : used_)
      if (c.get() == touchedCell_) cell = c;
    const float moved = convertToNodeSpace(touch.getLocation()).distance(convertToNodeSpace(touchStartWorld_));
    // Worked out before the base class handles the release, which clears the drag state. The
    // finger must also lift over the same cell, as the content may have moved beneath it.
    const bool tap = cell && isDragging() && isTouchEnabled() && !isTouchMoved() && moved <= kDragThreshold &&
                     viewContains(touch.getLocation()) &&
                     indexAt(getContainer()->convertToNodeSpace(touch.getLocation())) == cell->getIdx();
    endTouchOnCell();
    if (tap && tableDelegate_) tableDelegate_->tableCellTouched(this, cell.get());
  }
  ScrollView::handleTouchEnded(touch);
}

void TableView::handleTouchCancelled(Touch& touch) {
  endTouchOnCell();
  ScrollView::handleTouchCancelled(touch);
}

}  // namespace jb
