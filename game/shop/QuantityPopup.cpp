/*
 * Looks pieces up by tag or by screen point, hides or removes them, and judges whether the
 * quantity may go up. The lookups see shown or hidden state live, so hiding a piece is enough to
 * make it stop reacting.
 */
#include "game/shop/QuantityPopup.h"

#include "engine/graphics/Sprite.h"
#include "engine/text/Label.h"
#include "game/data/SavedCount.h"
#include "game/room/RoomPieces.h"
#include "game/widgets/RectForSprite.h"

std::shared_ptr<jb::Sprite> QuantityPopup::reactingPieceAt(jb::Vec2 point) const {
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    const auto& node = *it;
    if (!node || !node->isVisible() || node->getTag() < kConfirm) continue;
    auto sprite = std::dynamic_pointer_cast<jb::Sprite>(node);
    if (sprite && jarbloom::rectForSprite(*sprite).containsPoint(point)) return sprite;
  }
  return nullptr;
}

std::shared_ptr<jb::Sprite> QuantityPopup::picture(int tag) const {
  for (const auto& node : pieces)
    if (node && node->getTag() == tag)
      if (auto sprite = std::dynamic_pointer_cast<jb::Sprite>(node)) return sprite;
  return nullptr;
}

void QuantityPopup::hideAllButBackground() {
  for (const auto& node : pieces)
    if (node && node != pieces.front()) node->setVisible(false);
}

void QuantityPopup::clear() {
  jarbloom::emptyGroup(pieces);
  quantityLabel.reset();
  row = 0;
  unitPrice = 0;
  quantity = 1;
  confirmHeld = false;
}

bool QuantityPopup::canRaise(bool sellMode, int quantity, int stock, int money, int unitPrice) {
  // Tests the quantity after the step, not the present one. Buying at 300 each with 2 chosen, the
  // third needs 900 in total: money of 899 refuses it, 900 allows it.
  const long long next = static_cast<long long>(quantity) + 1;
  if (sellMode) return next <= stock;
  return next <= jarbloom::roomFor(stock) &&
         static_cast<long long>(money) >= static_cast<long long>(unitPrice) * next;
}
