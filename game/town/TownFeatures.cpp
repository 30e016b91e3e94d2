// The town's spray, golden perfume, fever, tutorial and sharing: the switches the walkers use, and
// the entry points their dialogs fill. Until those dialogs come, their buttons are shown and do
// nothing, and the tutorial's popups do not open.
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"
#include "game/town/TownLayer.h"

void TownLayer::perfumevisible(bool on) {
  sprayButton->setTag(on ? 0 : 1);
  sprayButton->setTexture(on ? "magicsplay.png" : "magicsplayshadow.png");
  sprayGauge->setVisible(on);
}

void TownLayer::feverFinished() {
  sprayButton->setVisible(true);
  sprayGauge->setVisible(true);
  sprayGauge->setOpacity(255);
  speedFactor = 1.0f;
  feverTimeLeft = 15;
  feverActive = false;
  feverLayer->setVisible(false);
  feverHalo->setVisible(false);
  char music[32];
  std::snprintf(music, sizeof music, "stage%d.mp3", stage);
  jb::Audio::shared().stopBackgroundMusic();
  jb::Audio::shared().playBackgroundMusic(music, true);
}

bool TownLayer::perfumePopupTouchBegan(jb::Vec2) { return false; }
bool TownLayer::perfumePopupTouchEnded(jb::Vec2) { return false; }
bool TownLayer::perfumeButtonsTouchBegan(jb::Vec2) { return false; }
bool TownLayer::perfumeButtonsTouchEnded(jb::Vec2) { return false; }

void TownLayer::tutorialM(int) {}
void TownLayer::tutorialCatchingDone() {}
