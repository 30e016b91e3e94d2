/*
 * Builds the names of can pictures and the shared pulse action, and reaches the main screen
 * through weak pointers held by TopScroll. Each pointer is locked at the moment of the call, so
 * once the main screen is gone the switches do nothing and the dialog area is worked out from the
 * screen size instead.
 */
#include "game/room/RoomPieces.h"

#include <cstdio>

#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/room/TopScroll.h"

namespace jarbloom {

namespace {
std::string numbered(const char* below10, const char* from10, int type) {
  char buffer[48];
  // Type 7 gives "bijo07.png" and type 12 gives "bijo12.png" with the can patterns.
  std::snprintf(buffer, sizeof buffer, type < 10 ? below10 : from10, type);
  return buffer;
}
}  // namespace

jb::Rect roomDialogArea() {
  // The main screen's view: the menu bar's 80 below it, the header's 55 above it.
  if (auto view = TopScroll::pScrollView.lock()) return view->getViewRect();
  const jb::Size screen = jb::Director::shared().getVisibleSize();
  // 135 is the 80 below plus the 55 above: a screen 568 high leaves 433.
  return jb::Rect(0, 80, screen.width, screen.height - 135);
}

std::string canPicture(int type) { return numbered("bijo0%d.png", "bijo%d.png", type); }
std::string openCanPicture(int type) { return numbered("bijo_open0%d.png", "bijo_open%d.png", type); }

jb::ActionPtr pulseForever() {
  return jb::RepeatForever::create(
      jb::Sequence::create(jb::ScaleTo::create(0.75f, 1.1f, 1.2f), jb::ScaleTo::create(0.75f, 1.0f, 1.0f)));
}

void emptyGroup(std::vector<std::shared_ptr<jb::Node>>& group) {
  for (auto& node : group)
    if (node) node->removeFromParent();
  // Drops the group's own references, null entries included.
  group.clear();
}

void showScreenDim(bool on) {
  if (auto black = TopScroll::blacklayer.lock()) black->setVisible(on);
}

void setScrollTouch(bool on) {
  if (auto scroll = TopScroll::pScrollView.lock()) scroll->setTouchEnabled(on);
}

void setScreenTouch(bool on) {
  if (auto screen = TopScroll::selfnode.lock())
    if (screen->touchListener) screen->touchListener->setEnabled(on);
  setScrollTouch(on);
}

}  // namespace jarbloom
