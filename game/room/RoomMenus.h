#pragma once
// The room's home menu and its can list: the horizontal list of the girl types whose cans the
// player has made, slid up over the menu bar, with its scroll bar and the pulsing hint. The room
// owns one (RoomLayer::menus); the list's pieces exist only while it is open. The new can a pick
// creates waits in can handling's placing group, with its placing mode and type (CanTouchState),
// and can handling takes over from there. The menu buttons and the list's background and close
// button are made once by the room build and kept here.
#include <memory>
#include <vector>

namespace jb {
class Button;
class Node;
class Sprite;
class TableView;
}  // namespace jb
class ScrollBarView;

struct RoomMenus {
  // Seconds the can list, its background and its close button take to slide in or out.
  static constexpr float kSlideSeconds = 0.25f;

  std::vector<std::shared_ptr<jb::Button>> homeMenuButtons;  // tags 0..3
  // The list's background and close button, made by the room build below the screen's edge.
  std::shared_ptr<jb::Sprite> canListBackground;
  std::shared_ptr<jb::Button> canListClose;
  // The settings' gear in the header, shown once the tutorial is over.
  std::shared_ptr<jb::Button> settingsGear;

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
