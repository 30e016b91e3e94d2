#pragma once
// What the room tutorial remembers between its screens: which step this room build opened, so
// that the room keeps its panning off until the step ends, and whether the tips are closing.
// The screens themselves are built by RoomLayer (dialogs/RoomTutorial.cpp); their pieces live
// in TutorialPieces.

struct RoomTutorial {
  // The step the room build opened: 2 the welcome, 3 the start of raising, 4 putting the can,
  // 5 the items, 6 the tips; 0 when the tutorial is over (or no step is open).
  int step = 0;
  // The last tips page is shrinking away: its next button has been taken.
  bool tipsClosing = false;
  // While a step is open the room cannot be panned: the step points at one place on the screen.
  bool holdsPanning() const { return step != 0; }
};
