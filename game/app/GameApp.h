#pragma once
// The game's application object: start-up (first-run seeding of the saved state from the data
// tables, per-launch resets, the first screen) and the trips to and from the background.
#include <cstdint>
#include <ctime>

#include "engine/platform/Application.h"

class GameApp : public jb::Application {
 public:
  jb::SurfaceAttributes surfaceAttributes() const override;
  std::string chooseLanguage(const std::string& chosen, const std::vector<std::string>& systemLocales) override;
  std::vector<std::string> textsInLanguage(const std::string& text) const override;
  // A Chinese character on an English screen.
  bool isForeignText(const std::string& text) const override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Fills the saved state the way the very first launch does, with `now` as the launch time, and
  // marks the first run done. Every table lookup is made before the first write and everything,
  // "appfirst" included, goes to disk in one flush: a launch killed or stopped by a broken table
  // part-way leaves no seeded key behind, and the next launch seeds again from the start. A key
  // the store already holds is never overwritten (a save that lost only its "appfirst").
  static void seedFirstRun(std::time_t now);
  // The design size the launch picks for a frame: portrait 320x568 when the frame is narrower than
  // it is tall, otherwise (landscape or square) 568x320.
  static void applyDesignResolution();
  // Builds the screen on show again from the saved state, as coming back from the background
  // does (a new language, say); the screen's state reaches the store first.
  static void rebuildRunningScreen();

 private:
  // What the background stores: the room's view, the town's leave time, every aging timer and the
  // time they were stored, in one commit.
  static void storeClocks();
  // Asks the first screen whose switch is on to build itself again, as on coming back.
  static void bringBackShowingScreen();
};
