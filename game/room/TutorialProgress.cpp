#include "game/room/TutorialProgress.h"

namespace jarbloom {

TutorialFlags resumableTutorial(TutorialFlags saved, bool growingCanInRoom, bool canArriving) {
  const bool town = saved.tutorial2;
  // The put step with its can on the way: it goes on as it is.
  if (town && saved.tutorial3 && !saved.tutorial4 && canArriving) return {true, true, false, false, false};
  const bool firstCan = town && saved.tutorial3 && saved.tutorial4;
  const bool firstGirl = firstCan && saved.tutorial5;
  const bool tips = firstGirl && saved.tutorial6;
  // The girl step with nothing to grow: the can has to be put on the table again.
  const bool canPut = firstCan && (firstGirl || growingCanInRoom);
  return {town, canPut, canPut, canPut && firstGirl, canPut && tips};
}

}  // namespace jarbloom
