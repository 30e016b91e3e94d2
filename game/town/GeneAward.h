#pragma once
// Genes taken from caught women: whether an award step is waiting, the small pictures (finger and
// hair) that rise from a woman whose gene was taken, and the banner that names the gene. The town
// owns one (TownLayer::geneAward), made afresh with each town screen; only the gene collection
// (GeneAward.cpp) writes it.
#include <memory>
#include <vector>

#include "game/data/GameRanges.h"

namespace jb {
class Label;
class LayerColor;
class Sprite;
}  // namespace jb

struct GeneAward {
  bool pending = false;  // an award step is scheduled; later catches join it
  // Attached to walkers, tagged with the walker's slot, named "finger", "hair" or "movehair".
  std::vector<std::shared_ptr<jb::Sprite>> attachments;
  std::shared_ptr<jb::LayerColor> bannerStrip;
  std::shared_ptr<jb::Label> bannerLabel;

  // The gene a kind yields: each of its genes in turn (from 1, round and round) is taken with
  // chance 1 / (1 + its number of genes), so earlier genes are likelier. 0 when the kind has none.
  // `draw` gives the next random number.
  template <class Draw>
  static int drawGene(const int (&row)[jarbloom::kGenes + 1], Draw draw) {
    int candidates = 0;
    for (int g = 1; g <= jarbloom::kGenes; ++g)
      if (row[g] != 0) ++candidates;
    if (candidates == 0) return 0;
    const long d = candidates + 1;
    for (;;) {
      for (int g = 1; g <= jarbloom::kGenes; ++g)
        if (row[g] != 0 && draw() % d == 0) return g;
    }
  }
};
