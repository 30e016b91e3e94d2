// jarbloom in a browser page: the desktop runner's window on the page's canvas, the frame loop
// handed to the browser (one step per animation frame), the page's lifecycle as the phone's.
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "desktop/Runner.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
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

void frame() {
  if (!gRunner) return;
  fitCanvas();
  // While the last commit of the save is being stored, input waits in SDL's queue: what the
  // player does next may depend on it.
  const bool saving = EM_ASM_INT({ return Module.jbSaving ? 1 : 0; }) != 0;
  SDL_Event e;
  while (!saving && SDL_PollEvent(&e)) {
    // The page's visibility is handled as it happens (jb_web_visibility): while hidden the
    // browser runs no frames that could pump these.
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                                      e.window.event == SDL_WINDOWEVENT_SHOWN))
      continue;
    gRunner->handleEvent(e);
  }
  const double now = emscripten_get_now();
  const float dt = float(std::clamp((now - gLastFrame) / 1000.0, 0.0, 0.1));
  gLastFrame = now;
  if (gHidden) return;
  jb::Director::shared().mainLoopStep(dt);
  gRunner->renderFrame();
  SDL_RenderPresent(gRunner->renderer());
  const double spent = emscripten_get_now() - now;
  gFrameMs = gFrameMs == 0 ? spent : gFrameMs * 0.95 + spent * 0.05;
  if (!gDrewFirstFrame) {
    gDrewFirstFrame = true;
    EM_ASM({ window.jarbloomFirstFrame = performance.now(); });
  }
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

}  // extern "C"

int main() {
  jb_web_runtime();
  jb::RunnerOptions options;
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
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
