#pragma once
// The strip of the ten genes with the number held of each, read once when the strip is made: a
// strip never refreshes in place, whoever wants new counts makes a new strip. The workshop keeps
// one along its bottom edge and the town shows one from its footer; GeneOverview::create() needs
// nothing from either.
#include <array>
#include <memory>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "game/data/GameRanges.h"

class ScrollBarView;

class GeneOverview : public jb::Layer, public jb::TableViewDataSource, public jb::TableViewDelegate {
 public:
  static constexpr int kListTag = 1;
  static constexpr float kCellWidth = 80;
  static constexpr float kCellHeight = 60;

  static jb::ScenePtr createScene();
  static std::shared_ptr<GeneOverview> create();
  bool init();

  // What the strip shows for gene g (1..10), as read when it was made.
  int geneCount(int gene) const { return geneCounts[size_t(gene)]; }
  const std::string& geneName(int gene) const { return geneNames[size_t(gene)]; }
  jb::TableView* list() const { return table_.get(); }
  ScrollBarView* scrollBar() const { return bar_.get(); }

  // The list's data source and delegate.
  jb::Size cellSizeForTable(jb::TableView*) override { return {kCellWidth, kCellHeight}; }
  jb::TableViewCellPtr tableCellAtIndex(jb::TableView* table, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(jb::TableView*) override { return jarbloom::kGenes; }
  void scrollViewDidScroll(jb::ScrollView*) override;

 private:
  std::array<int, jarbloom::kGenes + 1> geneCounts{};
  std::array<std::string, jarbloom::kGenes + 1> geneNames;
  std::shared_ptr<jb::TableView> table_;
  std::shared_ptr<ScrollBarView> bar_;
};
