#pragma once
// The room's home menu and its can list: the horizontal list of the girl types whose cans the
// player has made, slid up over the menu bar, with its scroll bar and the pulsing hint. The room
// owns one (RoomLayer::menus); the list's pieces exist only while it is open. The new can a pick
// creates waits in the room's placing group, and its placing mode and type are can handling's
// (CanTouchState), which takes over from there.
#include <memory>
#include <vector>

namespace jb {
class Node;
class TableView;
}  // namespace jb
class ScrollBarView;

struct RoomMenus {
  // Seconds the can list, its background and its close button take to slide in or out.
  static constexpr float kSlideSeconds = 0.25f;

  std::shared_ptr<jb::TableView> canList;     // the list while it is open
  std::shared_ptr<ScrollBarView> canListBar;  // its bar (horizontal, inside the list)
  std::vector<std::shared_ptr<jb::Node>> canListHints;    // the pulsing "tap.png"
  std::vector<std::shared_ptr<jb::Node>> canListButtons;  // one can button per cell, tag = girl type

  RoomMenus() = default;
  RoomMenus(const RoomMenus&) = delete;
  RoomMenus& operator=(const RoomMenus&) = delete;
  // The list keeps plain pointers to the room as its data source and delegate: a list that
  // outlives the room (the screen it sits on is torn down in its own order) must not call back.
  ~RoomMenus();

  bool isCanListOpen() const { return bool(canList); }
  // Takes the list, its bar and the hints off the screen and forgets the cells' buttons.
  void closeCanList();
};
