#pragma once
// The area select: the eight towns in a list, each with its picture, name and description and a
// go button; towns not unlocked yet show how many girl types open them. Opened from the town's
// footer; every way out opens a town.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "game/data/GameRanges.h"

namespace jb {
class Button;
enum class TouchEventType;
}  // namespace jb
class ScrollBarView;

class Overview : public jb::Layer, public jb::TableViewDataSource, public jb::TableViewDelegate {
 public:
  static jb::ScenePtr createScene();
  static std::shared_ptr<Overview> create();
  bool init();

  // A go button released: its town opens.
  void touchEvent1(jb::Button* sender, jb::TouchEventType type);
  // The close button released: back to the town shown last.
  void touchEventClose(jb::Button* sender, jb::TouchEventType type);

  // The list: eight rows as wide as the window and as high as a cell background plus 10.
  jb::Size tableCellSizeForIndex(jb::TableView* table, ssize_t idx) override;
  jb::TableViewCellPtr tableCellAtIndex(jb::TableView* table, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(jb::TableView* table) override;
  void scrollViewDidScroll(jb::ScrollView* view) override;

  // The fixed description of town t (1..8).
  static std::string description(int town);

  std::array<bool, jarbloom::kTowns + 1> locked{};  // "townsLevel" < t
  std::shared_ptr<jb::TableView> list;
  std::shared_ptr<ScrollBarView> scrollBar;
  std::shared_ptr<jb::Button> closeButton;

 private:
  void fillRow(jb::TableViewCell& cell, int town);
};
