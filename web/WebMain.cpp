// jarbloom in a browser page: the desktop runner's window on the page's canvas, the frame loop
// handed to the browser (one step per animation frame), the page's lifecycle as the phone's.
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "desktop/Runner.h"
#include "desktop/RunnerOptions.h"
#include "desktop/RunnerValues.h"
#include "engine/audio/Audio.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/GameClock.h"
#include "game/app/GameApp.h"
#include "web/WebHost.h"

namespace {

// The page's files: the content pack streamed in (web/content-fs.js) and the save kept in the
// browser's storage (web/save-fs.js), both mounted before main runs.
constexpr const char* kContentDir = "/content";
constexpr const char* kSaveDir = "/save";

jb::Runner* gRunner = nullptr;
double gLastFrame = 0;
bool gHidden = false;
int gCssWidth = 0, gCssHeight = 0;
bool gDrewFirstFrame = false;
double gFrameMs = 0;  // the page's own work per frame (step and draw calls), smoothed
// A test's page (?stepped): no frame runs but those the test asks for (jb_web_step), each of the
// headless runner's fixed length, so a script played by touch meets the game at the very frames
// it meets it natively, however fast the browser draws.
bool gStepped = false;

// The canvas keeps the game's aspect inside the page (bars in the spare space); its backing store
// is at the device's pixel ratio so nothing is scaled up by the browser.
void fitCanvas() {
  double pageW = 0, pageH = 0;
  emscripten_get_element_css_size("#jarbloom-page", &pageW, &pageH);
  if (pageW < 1 || pageH < 1) return;
  const jb::RunnerOptions& options = gRunner->options();
  const double aspect = double(options.width) / double(options.height);
  int w = int(std::min(pageW, pageH * aspect));
  int h = int(std::min(pageH, pageW / aspect));
  w = std::max(w, 16);
  h = std::max(h, 16);
  if (w == gCssWidth && h == gCssHeight) return;
  gCssWidth = w;
  gCssHeight = h;
  if (SDL_Window* window = SDL_RenderGetWindow(gRunner->renderer())) SDL_SetWindowSize(window, w, h);
  // SDL sizes the canvas's pixels (w x h at the pixel ratio); the page's layout is ours.
  emscripten_set_element_css_size("#canvas", w, h);
}

// The input waiting in SDL's queue, to the runner; none while the last commit of the save is
// being stored, since what the player does next may depend on it (false then: it waits in the queue).
bool takeInput() {
  if (EM_ASM_INT({ return Module.jbSaving ? 1 : 0; }) != 0) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The page's visibility is handled as it happens (jb_web_visibility): while hidden the
    // browser runs no frames that could pump these.
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                                      e.window.event == SDL_WINDOWEVENT_SHOWN))
      continue;
    gRunner->handleEvent(e);
  }
  return true;
}

// `complete`: the frame waits for every picture it shows (a test's picture of a moment, as the
// runner's screenshots); otherwise a picture still on its way shows on a later frame.
void draw(bool complete = false) {
  gRunner->renderFrame(complete);
  SDL_RenderPresent(gRunner->renderer());
  if (!gDrewFirstFrame) {
    gDrewFirstFrame = true;
    EM_ASM({ window.jarbloomFirstFrame = performance.now(); });
  }
}

void frame() {
  if (!gRunner) return;
  fitCanvas();
  takeInput();
  const double now = emscripten_get_now();
  const float dt = float(std::clamp((now - gLastFrame) / 1000.0, 0.0, 0.1));
  gLastFrame = now;
  if (gHidden) return;
  jb::Director::shared().mainLoopStep(dt);
  draw();
  const double spent = emscripten_get_now() - now;
  gFrameMs = gFrameMs == 0 ? spent : gFrameMs * 0.95 + spent * 0.05;
}

}  // namespace

extern "C" {

// web-runtime.js: keeps the runtime functions SDL2 needs in the page's script.
void jb_web_runtime();

// The page was hidden (another tab, the phone's home screen, the tab closing) or shown again.
EMSCRIPTEN_KEEPALIVE void jb_web_visibility(int hidden) {
  if (!gRunner || bool(hidden) == gHidden) return;
  gHidden = hidden != 0;
  if (gHidden) {
    gRunner->background();
  } else {
    gLastFrame = emscripten_get_now();
    gRunner->foreground();
  }
}

// Where a player would touch what shows `what` (a picture's file name, or with byText a label's
// text): "x y" in CSS pixels from the canvas's top left, or "" when nothing visible shows it.
// The browser test aims its touches with this, as the headless scripts' tap-picture does.
EMSCRIPTEN_KEEPALIVE const char* jb_web_locate(const char* what, int byText) {
  static std::string answer;
  answer.clear();
  if (!gRunner || !what) return answer.c_str();
  const jb::NodePtr node = byText ? gRunner->findVisibleByText(what) : gRunner->findVisibleByPicture(what);
  if (!node) return answer.c_str();
  const jb::View& view = jb::View::shared();
  const jb::Vec2 px = view.designToFrame(jb::Runner::centreOf(*node));
  int cssW = 0, cssH = 0;
  SDL_GetWindowSize(SDL_RenderGetWindow(gRunner->renderer()), &cssW, &cssH);
  const double x = px.x * cssW / std::max(1, view.frameWidth());
  const double y = px.y * cssH / std::max(1, view.frameHeight());
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f %.1f", x, y);
  answer = buffer;
  return answer.c_str();
}

// Milliseconds of the page's own work per frame, smoothed over the last few dozen frames, and
// the bytes the program's heap holds (the figures of the README's web measurements).
EMSCRIPTEN_KEEPALIVE double jb_web_frame_ms() { return gFrameMs; }
EMSCRIPTEN_KEEPALIVE double jb_web_heap_bytes() { return double(emscripten_get_heap_size()); }

// Holds the frame loop (or lets it go on): the browser test takes a picture of one moment and
// asks the native runner for the same moment of game time.
EMSCRIPTEN_KEEPALIVE void jb_web_hold(int held) {
  if (held) {
    emscripten_pause_main_loop();
  } else {
    gLastFrame = emscripten_get_now();
    emscripten_resume_main_loop();
  }
}
EMSCRIPTEN_KEEPALIVE double jb_web_game_seconds() { return jb::Director::shared().getTotalTime(); }

// Frames stepped since the start (the test waits on the game's own time, not the wall's).
EMSCRIPTEN_KEEPALIVE int jb_web_frames() { return int(jb::Director::shared().getFrameCount()); }

// Steps up to `frames` frames of the fixed length (a ?stepped page), the input the test gave
// taken at the first of them, then draws the last. Stops early while a commit of the save is
// being stored, as the page takes no input then: returns the frames stepped, and the test asks
// again for the rest once the save is stored; -1 when no frame can run (hidden, the game
// ended, or not a ?stepped page).
EMSCRIPTEN_KEEPALIVE int jb_web_step(int frames) {
  if (!gRunner || !gStepped || gHidden || jb::Director::shared().isEnding()) return -1;
  fitCanvas();
  int stepped = 0;
  for (; stepped < frames && !jb::Director::shared().isEnding(); ++stepped) {
    if (!takeInput()) break;
    jb::Director::shared().mainLoopStep(jb::Runner::kFrameSeconds);
  }
  draw();
  return stepped;
}

// Draws the moment the game is at with every picture it shows (a ?stepped page's test takes
// its picture after this, as the runner's screenshots wait for every picture).
EMSCRIPTEN_KEEPALIVE void jb_web_draw_complete() {
  if (gRunner) draw(true);
}

// The frames a script's `wait S` or `drag ... S` takes, by the runner's own rule.
EMSCRIPTEN_KEEPALIVE int jb_web_frames_for(double seconds) { return jb::Runner::framesFor(seconds); }

// A script's `advance-clock S` on a page with a fixed clock (?clock): "" when the clock moved,
// else why it could not.
EMSCRIPTEN_KEEPALIVE const char* jb_web_advance_clock(double seconds) {
  static std::string refused;
  refused = jb::clock::isFixed() ? jb::values::checkClockMove(double(jb::clock::now()), seconds)
                                 : "the clock is the system's (no ?clock)";
  if (refused.empty()) jb::clock::advance(seconds);
  return refused.c_str();
}

// What the player hears, for the browser test: "device music-playing music-volume
// effects-volume muted effects-played" (the mixer's own volumes, 0..128).
EMSCRIPTEN_KEEPALIVE const char* jb_web_audio() {
  static std::string state;
  const jb::Audio& audio = jb::Audio::shared();
  const bool device = audio.hasDevice();
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%d %d %d %d %d %d", device ? 1 : 0, device && Mix_PlayingMusic() ? 1 : 0,
                device ? Mix_VolumeMusic(-1) : 0, device ? Mix_MasterVolume(-1) : 0, audio.isMuted() ? 1 : 0,
                audio.effectsPlayed());
  state = buffer;
  return state.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  jb_web_runtime();
  // A test's page pins the wall clock and the random numbers (?clock, ?seed: page.js passes them
  // as the runner's --clock and --seed), read by the runner's own rules.
  jb::RunnerOptions options;
  int refused = 0;
  if (!jb::parseRunnerOptions(argc, argv, options, refused)) {
    EM_ASM({ if (Module.onGameFailed) Module.onGameFailed($0); }, refused);
    return refused;
  }
  gStepped = EM_ASM_INT({ return Module.jbStepped ? 1 : 0; }) != 0;
  options.contentDir = kContentDir;
  options.saveDir = kSaveDir;
  // The page sizes the canvas (and the browser has its own full screen).
  options.fullscreenOffered = false;
  // Never destroyed: the browser keeps the page's objects after main returns.
  static GameApp game;
  jb::installWebHost();
  static jb::Runner runner(options);
  if (!runner.start(game)) {
    std::fprintf(stderr, "jarbloom: the game did not start (exit code %d)\n", runner.exitCode());
    EM_ASM({ if (Module.onGameFailed) Module.onGameFailed($0); }, runner.exitCode());
    return runner.exitCode();
  }
  gRunner = &runner;
  // Each finished commit of the save is copied to the browser's storage before the next input.
  const auto stored = [] { EM_ASM({ if (Module.saveCommitted) Module.saveCommitted(); }); };
  jb::KeyValueStore::shared().setCommitObserver(stored);
  // And so is each write of the settings (desktop.json, beside the save).
  runner.setSettingsObserver(stored);
  stored();  // the launch's own commits (a first run's seeding) came before the observer
  gLastFrame = emscripten_get_now();
  EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
  if (gStepped) {
    fitCanvas();
    return 0;
  }
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
