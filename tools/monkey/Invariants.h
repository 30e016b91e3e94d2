#pragma once
// What must hold after every frame the monkey plays, and on a saved game read on its own.
//
// The checks are kept in a small registry: one on the saved state (every screen), one for each
// screen whose memory can be compared with it. A check returns the first thing it finds wrong,
// or nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jb {
class KeyValueStore;
}

namespace jarbloom::monkey {

using Problem = std::optional<std::string>;

// The saved state alone: money and every count never negative, the placed count equal to the
// occupied slots, the room count within 0..40, the room level within its range, and each
// occupied slot's level within 1..5 with a type that level can have.
Problem checkSavedState(jb::KeyValueStore& store);

// Whether a slot's type fits its level: cans, opened cans and babies 1..29; a grown girl 1..29 or
// a plain-looking 34..36; an old woman 41..43.
bool typeFitsLevel(int level, int type);

struct ScreenCheck {
  std::string name;
  // True while this screen is the one playing.
  std::function<bool()> showing;
  // After every frame while it shows.
  std::function<Problem()> everyFrame;
  // After a frame in which the save was committed: what the screen holds against the store.
  std::function<Problem(jb::KeyValueStore&)> afterCommit;
};

// The room's, the shop's and the town's checks.
const std::vector<ScreenCheck>& screenChecks();

}  // namespace jarbloom::monkey
