#include "game/app/GameApp.h"

#include <string>
#include <variant>
#include <vector>

#include "game/data/GetCSVdata.h"
#include "game/data/TableCheck.h"
#include "game/data/SaveKeys.h"
#include "engine/audio/Audio.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "game/story/StoryLayer.h"
#include "game/town/TownLayer.h"
#include "game/data/GameRanges.h"
#include "game/data/SaveTransaction.h"
#include "game/app/ScreenLifecycle.h"
#include "game/text/ScriptTexts.h"
#include "game/text/Strings.h"

using namespace jarbloom;

namespace {

int32_t asStoredTime(std::time_t t) { return static_cast<int32_t>(t); }

// One write of the seeding, gathered before anything is written.
struct SeedWrite {
  std::string key;
  std::variant<bool, int, std::string> value;
};

}  // namespace

jb::SurfaceAttributes GameApp::surfaceAttributes() const {
  jb::SurfaceAttributes a;
  a.red = a.green = a.blue = a.alpha = 8;
  a.depth = 24;
  a.stencil = 8;
  return a;
}

void GameApp::seedFirstRun(std::time_t now) {
  using namespace jarbloom::keys;
  const int32_t time = asStoredTime(now);
  std::vector<SeedWrite> writes;
  writes.reserve(900);

  for (int t = 1; t <= kTowns; ++t) {
    writes.push_back({key(saveTime, t), time});
    // The walker count is asked for again at every step, as the town reads it.
    for (int j = 0; j < GetCSVdata::townsystem(1, "GIRLSCAPA"); ++j) {
      writes.push_back({key(girlsrandom, j, t), kNoWalker});
    }
  }
  writes.push_back({key(gametimer), time});
  writes.push_back({key(townsLevel), 1});

  for (int g = 1; g <= kGirlTypes; ++g) {
    writes.push_back({key(girlsname, g), GetCSVdata::girlsname(g, "GIRLSNAME")});
    for (int k = 1; k <= kGeneSlots; ++k) {
      writes.push_back({key(needgene, k, g), GetCSVdata::needgene(g, GetCSVdata::numbered("NEEDDNA", k))});
      writes.push_back(
          {key(needgenecount, k, g), GetCSVdata::needgene(g, GetCSVdata::numbered("NEEDDNACOUNT", k))});
    }
    for (int t = kFirstUnlockTown; t <= kTowns; ++t) {
      writes.push_back({key(newtownsunlock, g, t),
                        GetCSVdata::newTownsUnlock(g, GetCSVdata::numbered("TOWN", t)) != 0});
    }
    writes.push_back({key(needmoney, g), GetCSVdata::needmoney(g, "NEEDMONEY")});
    writes.push_back({key(eyecount, g), GetCSVdata::eyecount(g, "EYECOUNT")});
    writes.push_back({key(mouthcount, g), GetCSVdata::eyecount(g, "MOUTHCOUNT")});
    writes.push_back({key(girlscanexplain, g), GetCSVdata::canExplain(g, "GIRLSCANEXPLAIN")});
  }

  for (int a = 1; a <= kWalkerKinds; ++a) {
    for (int b = 1; b <= kGenes; ++b) {
      writes.push_back({key(getgirlsnege, a, b), GetCSVdata::getgirlsgene(a, GetCSVdata::numbered("GETDNA", b))});
    }
  }

  // Every lookup has succeeded: only now does anything reach the store. A store that lost its
  // first-run flag but holds the player's progress keeps every key it has: only what is absent
  // is seeded.
  auto& s = store();
  size_t kept = 0;
  for (const SeedWrite& w : writes) {
    if (s.has(w.key)) {
      ++kept;
      continue;
    }
    if (const bool* v = std::get_if<bool>(&w.value)) {
      s.setBool(w.key, *v);
    } else if (const int* n = std::get_if<int>(&w.value)) {
      s.setInt(w.key, *n);
    } else {
      s.setString(w.key, std::get<std::string>(w.value));
    }
  }
  if (kept > 0)
    jb::logWarning("the save had lost its first-run mark but holds " + std::to_string(kept) + " of the " +
                   std::to_string(writes.size()) + " first-run keys: kept them, seeded only the " +
                   std::to_string(writes.size() - kept) + " missing");
  RoomLayer::ChangeMYroom = false;
  s.setBool(key(appfirst), false);
  s.flush();
}

void GameApp::applyDesignResolution() {
  auto& view = jb::View::shared();
  if (view.frameWidth() < view.frameHeight()) {
    view.setDesignResolution(320, 568);
  } else {
    view.setDesignResolution(568, 320);
  }
}

std::string GameApp::chooseLanguage(const std::string& chosen, const std::vector<std::string>& systemLocales) {
  const auto language = languageFromCode(chosen);
  Strings::use(language ? *language : languageFromLocales(systemLocales));
  return std::string(languageCode(Strings::language()));
}

std::vector<std::string> GameApp::textsInLanguage(const std::string& text) const {
  return scriptTextInLanguage(text);
}

bool GameApp::isForeignText(const std::string& text) const {
  // The settings offer each language in its own words ("中文" on an English screen too), so that
  // a player who reads only that language finds it.
  return Strings::language() != Language::Chinese && hasChineseCharacters(text) && text != tr("settings.language.zh");
}

bool GameApp::applicationDidFinishLaunching() {
  using namespace jarbloom::keys;
  // The tables are read afresh by every launch; within one the parsed files are kept. A table the
  // game cannot honour stops the launch here, before anything is seeded or shown.
  GetCSVdata::clearCache();
  requireUsableTables(jb::FileUtils::shared().contentRoot());
  // Read again for the same reason as the tables (the language stays as chosen).
  Strings::use(Strings::language());
  // The engine's view always exists on the desktop and in the host, so there is none to create.

  auto& s = store();
  if (s.getBool(key(appfirst), appfirst.boolDefault)) seedFirstRun(jb::clock::now());
  commitSave();

  applyDesignResolution();
  jb::View::shared().setContentScaleFactor(2.0f);
  jb::FileUtils::shared().setSearchPaths({});
  // The engine draws no statistics overlay, so there is none to switch off.
  jb::View::shared().setAnimationInterval(1.0 / 60.0);

  // Written as an integer; the room reads it as a bool (0 reads false).
  s.setInt(key(showinterstitial), 0);
  commitSave();

  TownLayer::stage = 1;
  RoomLayer::cantutorialswich = false;
  TopScroll::tutorial5on = false;
  RoomLayer::noBababaTimerPlus = false;

  if (s.getBool(key(endstory), endstory.boolDefault)) {
    Multi::showADgene();
    jb::Director::shared().runWithScene(TopScroll::createScene());
  } else {
    jb::Director::shared().runWithScene(StoryLayer::createScene());
  }
  return true;
}

void GameApp::applicationDidEnterBackground() {
  jb::Director::shared().stopAnimation();
  storeClocks();
  jb::Audio::shared().pauseBackgroundMusic();
}

void GameApp::storeClocks() {
  using namespace jarbloom::keys;
  // The view, the town's leave time, the timers and the time they were stored: one commit, so
  // that a kill in the background never counts the same time away twice.
  SaveTransaction save;
  const int32_t time = asStoredTime(jb::clock::now());
  // The room stores its view here.
  for (ScreenLifecycle* screen : screens())
    if (screen->isOn()) screen->enterBackground();

  auto& s = store();
  const int town = s.getInt(key(pasttown), pasttown.intDefault);
  s.setInt(key(saveTime, town), time);
  for (int i = 1; i <= kSlots; ++i) {
    s.setFloat(key(busutimer, i), RoomLayer::busutimer[i]);
    s.setFloat(key(babatimer, i), RoomLayer::babatimer[i]);
  }
  s.setInt(key(gametimer), time);
}

void GameApp::bringBackShowingScreen() {
  // Only the first screen whose switch is on rebuilds: a town on screen before the room.
  for (ScreenLifecycle* screen : screens()) {
    if (!screen->isOn()) continue;
    screen->returnToForeground();
    break;
  }
}

void GameApp::rebuildRunningScreen() {
  // Exactly a trip to the background and back, without the pause: what the rebuilt screen reads
  // back (the view, the clocks, the time away) is stored first, so no time counts twice.
  storeClocks();
  bringBackShowingScreen();
}

void GameApp::applicationWillEnterForeground() {
  jb::Director::shared().startAnimation();
  bringBackShowingScreen();
  jb::Audio::shared().resumeBackgroundMusic();
}
