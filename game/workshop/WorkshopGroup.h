#pragma once
// A group of the workshop's pieces: kept in order, found again by tag, emptied by taking every
// member off the screen.
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "game/room/RoomPieces.h"

namespace jarbloom {

struct WorkshopGroup {
  std::vector<std::shared_ptr<jb::Node>> members;

  void add(std::shared_ptr<jb::Node> node) { members.push_back(std::move(node)); }
  bool empty() const { return members.empty(); }
  jb::Node* byTag(int tag) const {
    for (const auto& node : members)
      if (node && node->getTag() == tag) return node.get();
    return nullptr;
  }
  void setVisible(bool visible) {
    for (auto& node : members)
      if (node) node->setVisible(visible);
  }
  void clear() { emptyGroup(members); }
};

}  // namespace jarbloom
