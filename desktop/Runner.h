#pragma once
// Drives an Application on SDL2: opens a window (desktop) or an offscreen frame (headless), steps
// the director, turns mouse and touch into the single finger, and takes pictures of the frame.
// Tests and benchmarks use the same object as the game (the headless harness).
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopSettings.h"
#include "desktop/RunnerOptions.h"
#include "desktop/SessionRecorder.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSettings.h"
#include "engine/scene/Node.h"

namespace jb {

class SdlRenderBackend;

// While it runs a game it is also the platform's settings (PlatformSettings): they live in
// desktop.json, which the desktop and the web page both keep beside the save.
class Runner : public FileSettings {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit Runner(RunnerOptions options);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Exit codes of the program (README, "Command line").
  static constexpr int kExitDone = 0;
  static constexpr int kExitUsage = 2;
  static constexpr int kExitContent = 3;
  static constexpr int kExitExpectation = 4;
  static constexpr int kExitSystem = 5;  // no window, renderer or frame; a picture not written

  // Sets up SDL, the frame, files, the store, the clock and the seed, then launches `app`.
  // Returns false (with the exit code in exitCode()) when something is missing.
  bool start(Application& app);
  // Runs until the window closes, the seconds run out, the script ends, the game ends or SIGINT
  // or SIGTERM arrives (catchStopSignals); then the background steps, as when the window closes.
  int run();

  // From now on SIGINT and SIGTERM only ask the frame loop and the stepping loops to stop, so a
  // run ends through the application's background steps instead of dying in the middle. Only the
  // program calls this: in a test process the signals keep their usual meaning.
  static void catchStopSignals();
  static bool stopRequested();
  int exitCode() const { return exitCode_; }

  // --- headless harness ----------------------------------------------------------------------
  void stepFrames(int frames);
  void stepSeconds(double seconds);
  // The whole frames `seconds` of game time take (none for a duration that is not above zero).
  static int framesFor(double seconds);
  void touchDown(Vec2 design);
  void touchMove(Vec2 design);
  void touchUp(Vec2 design);
  // Down, one frame, up, one frame.
  void tap(Vec2 design);
  // Down at `from`, moves every frame for `seconds`, up at `to`.
  void drag(Vec2 from, Vec2 to, double seconds);
  void background();
  void foreground();
  // Draws the current frame and writes it (".jpg" as JPEG, else PNG), resampled to widthPx x
  // heightPx when both are given. False, with the reason in screenshotFailure(), when any of the
  // picture could not be written.
  bool screenshot(const std::string& path, int widthPx = 0, int heightPx = 0);
  const std::string& screenshotFailure() const { return screenshotFailure_; }
  // Draws the current frame (tests of drawing faults; --render-all). `complete`: the frame waits
  // for every picture it shows; otherwise a picture still decoding shows on a later frame.
  void renderFrame(bool complete = false);
  // The renderer was lost (a device reset): every GPU copy went with it. Makes a new one on the
  // same window or surface; pictures are decoded and uploaded again when next drawn.
  bool recreateRenderer();

  // The topmost visible node drawn from `picture` / showing `text` (null when none).
  NodePtr findVisibleByPicture(const std::string& picture) const;
  NodePtr findVisibleByText(const std::string& text) const;
  // The visible node drawn from `picture` level with `beside` (the nearest in height): a list's
  // button on the row its label names.
  NodePtr findVisibleByPictureBeside(const std::string& picture, const Node& beside) const;
  // Centre of what is shown of a node (inside clipping scroll views and the screen), design units.
  static Vec2 centreOf(const Node& node);
  // What is shown of a node, cut by the clipping scroll views above it and by the screen; empty
  // when nothing of it can be seen.
  static Rect shownRectOf(const Node& node);
  // Every visible node of the running scene and then of the overlay, in drawing order (what a
  // player could aim at: tests and the monkey look through it).
  static void forEachVisibleNode(const std::function<void(const NodePtr&)>& visit);

  SDL_Renderer* renderer() const { return renderer_; }
  const RunnerOptions& options() const { return options_; }
  int lastDrawCalls() const { return lastDrawCalls_; }

  // Runs a script file of input commands; returns the exit code (0; 2 a bad script, or a line the
  // clock cannot follow; 4 an expectation; 5 a picture not written).
  int runScript(const std::string& path);

  // One event of the desktop loop (mouse, finger, wheel, pinch, keys, window); true when it asks
  // to quit.
  bool handleEvent(const SDL_Event& event);

  // --- the desktop's conventions -------------------------------------------------------------
  // The wheel or a pinch at `design`.
  void zoom(Vec2 design, float factor);
  // Escape: a tap on the topmost close button on screen (a popup's, a list's, an advert's or a
  // video's), so the dialog closes exactly as its own button closes it; false when none is shown.
  bool closeTopDialog();
  // The pictures of the game's close buttons; the host's cards have a named close button.
  static bool isCloseButton(const Node& node);
  // M: mute or unmute, remembered in the desktop settings.
  void toggleMute();
  // F11 or Alt+Enter (a window only).
  void toggleFullscreen();
  const DesktopSettings& desktopSettings() const { return settings_; }
  std::filesystem::path desktopSettingsPath() const;

  // --- the platform's settings, as the game's settings panel changes them --------------------
  // A window on a desktop only: not headless, and not where the options say the host has none
  // to give (a web page).
  bool canFullscreen() const override;
  bool isFullscreen() const override { return settings_.fullscreen; }
  void setFullscreen(bool on) override;
  void remember() override;
  // Called after each write of desktop.json (the web page copies it to the browser's storage,
  // as it does the save's commits).
  void setSettingsObserver(std::function<void()> written) { settingsWritten_ = std::move(written); }

 private:
  void chooseLanguage(Application& app);
  // After the background steps: true when nothing the game wrote is left unsaved; otherwise says
  // why on stderr (the run then exits 3).
  bool savedEverything();

  bool createRenderer();
  // createRenderer, saying why it failed (the exit code is then kExitSystem).
  bool makeRenderer();
  void applyPictureBudget();
  void placeWindow(int& x, int& y, int& w, int& h) const;
  void setWindowIcon();
  void rememberWindowPlace();
  // Recording: the fixed clock kept within a second or two of the real one; each jump is recorded.
  void catchUpRecordedClock();
  void pumpDesktopEvents(bool& quit);
  Vec2 windowToDesign(float x, float y) const;
  static bool onDesignArea(Vec2 design);
  void syncFrameSize();

  RunnerOptions options_;
  Application* app_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* softwareTarget_ = nullptr;
  RenderQueue queue_;
  std::unique_ptr<SdlRenderBackend> backend_;  // made for renderer_ on its first frame
  int exitCode_ = 0;
  int lastDrawCalls_ = 0;
  std::string screenshotFailure_;
  bool inBackground_ = false;
  bool mouseDown_ = false;
  // The finger that plays the single touch: the first one down, until it is lifted. Finger ids
  // are the device's own numbers (not always 0 for the first), so it is remembered, not assumed.
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool sdlStarted_ = false;
  std::function<void()> settingsWritten_;
  SessionRecorder recorder_;
  Uint64 recordStartCounter_ = 0;
  double recordedClockMoves_ = 0;  // seconds the recorded clock was moved besides game time
};

// Where the content folder is when none is given: beside the executable, or the build tree's.
std::filesystem::path findContentDir(const char* argv0, const std::string& compiledIn);

}  // namespace jb
