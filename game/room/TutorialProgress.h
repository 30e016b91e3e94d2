#pragma once
// Where the room tutorial goes on from, decided from its saved flags. The steps come in order:
// the town ("tutorial2"), the first can put on the table ("tutorial3" and "tutorial4", saved
// together by the same drop), the first girl grown ("tutorial5"), the tips ("tutorial6"). A save
// can only hold another combination when it was damaged or edited, and some of those lock the
// room (no prompt and every menu button dead, or a finger pointing at an empty table): such a
// save goes back to the earliest step not really done, so the player can always go on.
namespace jarbloom {

struct TutorialFlags {
  bool tutorial2 = false, tutorial3 = false, tutorial4 = false, tutorial5 = false, tutorial6 = false;
  bool operator==(const TutorialFlags&) const = default;
};

// The flags the tutorial can go on from: every step after the first one not done is not done
// either; steps 3 and 4 count only together, except while a can is on its way to the room
// (`canArriving`: the workshop's put), which the put step then puts on the table; and the girl
// step (4 done, 5 not) needs a can on the table that can still grow (`growingCanInRoom`), or the
// first can has to be put again.
TutorialFlags resumableTutorial(TutorialFlags saved, bool growingCanInRoom, bool canArriving);

}  // namespace jarbloom
