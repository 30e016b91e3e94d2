/*
 * Decides whether a can can be made by setting the recipe rows of a type against the genes, money
 * and stock held. Nothing is changed or cached here, so an answer holds only until the next
 * payment.
 */
#include "game/workshop/CanRecipe.h"

#include <array>

#include "game/data/Amountdata.h"
#include "game/data/GameRanges.h"
#include "game/data/SavedCount.h"
#include "game/room/RoomLayer.h"

namespace jarbloom {

namespace {

int geneAt(int row, int type) {
  // A row outside the table reads as no gene, so the loops may run to kRecipeRows whatever the
  // table's size.
  if (row < 0 || row >= RoomLayer::kGeneRows) return 0;
  return RoomLayer::needgene[size_t(row)][size_t(type)];
}
int countAt(int row, int type) {
  if (row < 0 || row >= RoomLayer::kGeneRows) return 0;
  return RoomLayer::needgenecount[size_t(row)][size_t(type)];
}

}  // namespace

bool genesCover(int type) {
  if (type < 1 || type > kGirlTypes) return false;
  std::array<long, kGenes + 1> needed{};
  for (int k = 1; k <= kRecipeRows; ++k) {
    const int g = geneAt(k, type);
    if (g < 1 || g > kGenes) continue;
    // With rows of 3 and 2 for one gene the need is 5, and a stock of 4 fails.
    needed[size_t(g)] += countAt(k, type);
  }
  for (int g = 1; g <= kGenes; ++g)
    if (needed[size_t(g)] > 0 && Amountdata::amountGene(g) < needed[size_t(g)]) return false;
  return true;
}

bool moneyCovers(int type) {
  return type >= 1 && type <= kGirlTypes && RoomLayer::amountMoney >= RoomLayer::needmoney[size_t(type)];
}

bool canPay(int type) {
  // genesCover goes first: its range check guards the amountCan index.
  return genesCover(type) && moneyCovers(type) && roomFor(RoomLayer::amountCan[size_t(type)]) > 0;
}

int firstCoveredType() {
  for (int t = 1; t <= kGirlTypes; ++t)
    if (genesCover(t)) return t;
  return 0;
}

int lastDefinedType() {
  int last = 0;
  for (int t = 1; t <= kGirlTypes; ++t)
    for (int k = 1; k <= kRecipeRows; ++k)
      if (geneAt(k, t) != 0) last = t;
  return last;
}

}  // namespace jarbloom
