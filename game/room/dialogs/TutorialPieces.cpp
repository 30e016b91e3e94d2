#include "game/room/dialogs/TutorialPieces.h"

#include "engine/scene/Node.h"

void TutorialPieces::clear() {
  for (auto* group : {&sprites, &labels, &buttons}) {
    for (auto& node : *group)
      if (node) node->removeFromParent();
    group->clear();
  }
}
