/*
 * Builds a horizontal strip with one cell per gene. init() copies counts and names into arrays,
 * then creates the table, which uses this object as both data source and delegate. Cells are
 * filled from those arrays rather than from the save, so scrolling back to a gene shows the same
 * number. Scroll events are passed on to the bar.
 */
#include "game/workshop/GeneOverview.h"

#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/Amountdata.h"
#include "game/room/RoomPieces.h"
#include "game/widgets/ScrollBarView.h"
#include "game/text/TableTexts.h"

namespace {

std::shared_ptr<jb::Label> smallBlackLabel(const std::string& text) {
  // Drawn at twice its size and halved, so the small text stays sharp.
  auto label = jarbloom::gameLabel(text, 20, jb::Color3B::black());
  label->setScale(0.5f);
  return label;
}

}  // namespace

jb::ScenePtr GeneOverview::createScene() { return jb::Scene::createWith(create()); }

std::shared_ptr<GeneOverview> GeneOverview::create() { return jb::createNode<GeneOverview>(); }

bool GeneOverview::init() {
  // Genes are numbered from 1, so slot 0 of both arrays stays unused. This runs before the table
  // exists because its cells read these arrays.
  for (int g = 1; g <= jarbloom::kGenes; ++g) {
    geneCounts[size_t(g)] = Amountdata::amountGene(g);
    geneNames[size_t(g)] = jarbloom::shown::geneName(g);
  }
  const jb::Size win = jb::Director::shared().getVisibleSize();
  auto background = jb::Sprite::create("footer_selectdna_bg.png");
  background->setAnchorPoint({0, 0});
  background->setPosition(0, 50);
  addChild(background);

  table_ = jb::TableView::create(this, {win.width, kCellHeight});
  table_->setDirection(jb::ScrollView::Direction::Horizontal);
  table_->setAnchorPoint({0, 0});
  table_->setPosition(background->getPosition());
  table_->setTag(kListTag);
  table_->setDelegate(this);
  addChild(table_);
  table_->reloadData();
  bar_ = ScrollBarView::create(table_, ScrollBarView::BarType::HorizontalIn);
  return true;
}

jb::TableViewCellPtr GeneOverview::tableCellAtIndex(jb::TableView* table, ssize_t idx) {
  // A reused cell still holds another gene's pieces, so it is emptied before being filled again.
  auto cell = table->dequeueCell();
  if (cell) cell->removeAllChildren();
  else cell = jb::TableViewCell::create();
  // Index 0 is gene 1; an index outside the genes gets an empty cell.
  const int g = int(idx) + 1;
  if (g < 1 || g > jarbloom::kGenes) return cell;

  auto picture = jb::Button::create("gene" + std::to_string(g) + ".png", "gene_tap" + std::to_string(g) + ".png");
  picture->setPosition(30, 35);
  picture->setRotation(-30);
  picture->setTouchEnabled(false);
  cell->addChild(picture);

  // The other pieces are placed from the picture's centre: with (30, 35), the badge lands at (60,
  // 30) and the name at (30, 12.5), inside the 80 by 60 cell.
  const jb::Vec2 p = picture->getPosition();
  auto numberTag = jb::Sprite::create("tag_number3.png");
  numberTag->setPosition(p.x + 30, p.y - 5);
  cell->addChild(numberTag);

  auto name = smallBlackLabel(geneNames[size_t(g)]);
  name->setPosition(p.x, p.y - 22.5f);
  cell->addChild(name);

  auto count = smallBlackLabel(std::to_string(geneCounts[size_t(g)]));
  count->setPosition(numberTag->getPosition());
  cell->addChild(count);
  // The gene's name and count are written on its picture, the count on its badge.
  jb::layout::liesOn(*name, picture);
  jb::layout::liesOn(*numberTag, picture);
  jb::layout::liesOn(*count, numberTag);
  return cell;
}

void GeneOverview::scrollViewDidScroll(jb::ScrollView*) {
  // The bar is created last in init(), so a scroll reported before then finds it null.
  if (bar_) bar_->refresh();
}
