#include "game/room/TutorialProgress.h"

namespace jarbloom {

TutorialFlags resumableTutorial(TutorialFlags saved, bool growingCanInRoom) {
  const bool town = saved.tutorial2;
  const bool firstCan = town && saved.tutorial3 && saved.tutorial4;
  const bool firstGirl = firstCan && saved.tutorial5;
  const bool tips = firstGirl && saved.tutorial6;
  // The girl step with nothing to grow: the can has to be put on the table again.
  const bool canPut = firstCan && (firstGirl || growingCanInRoom);
  return {town, canPut, canPut, canPut && firstGirl, canPut && tips};
}

}  // namespace jarbloom
