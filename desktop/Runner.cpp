#include "desktop/Runner.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "desktop/DesktopHost.h"
#include "desktop/RunnerValues.h"

#include "engine/audio/Audio.h"
#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/PictureBudget.h"
#include "engine/graphics/PictureWriter.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/platform/Screen.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/ContentError.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Quoted.h"
#include "engine/system/GameClock.h"
#include "engine/system/LargePages.h"
#include "engine/system/Log.h"
#include "engine/system/StartupTrace.h"
#include "engine/ui/ScrollView.h"

namespace jb {
namespace fs = std::filesystem;

namespace {
// Set by the signal handler, read by the loops: all a handler may safely do.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int signal) { gStopSignal = signal; }

constexpr const char* kGameName = "jarbloom";
// The unopened can: the first thing a player raises, and recognisable at icon size.
constexpr const char* kIconPicture = "can.png";
}  // namespace

void Runner::catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls: the stop must not make a read or write under way fail with EINTR. The
  // handler stays: `timeout` and a terminal's Ctrl-C can deliver the same stop twice, and the
  // second must not kill the run in the middle of its background steps.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Runner::stopRequested() { return gStopSignal != 0; }

fs::path findContentDir(const char* argv0, const std::string& compiledIn) {
  std::error_code ec;
  if (const char* env = std::getenv("JB_CONTENT_DIR"); env && *env && fs::is_directory(env, ec)) return env;
  if (argv0 && *argv0) {
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / "content" / "CSV", ec)) return dir / "content";
      if (dir == dir.parent_path()) break;
      if (dir == exe.parent_path().parent_path().parent_path()) break;  // look two levels up at most
    }
  }
  if (!compiledIn.empty() && fs::is_directory(compiledIn, ec)) return compiledIn;
  return {};
}

Runner::Runner(RunnerOptions options) : options_(std::move(options)) {}

void Runner::placeWindow(int& x, int& y, int& w, int& h) const {
  SDL_Rect usable{0, 0, options_.width, options_.height};
  SDL_GetDisplayUsableBounds(0, &usable);
  // Portrait 640 x 1136, scaled down to fit the screen.
  float fit = std::min({1.0f, usable.w * 0.95f / options_.width, usable.h * 0.92f / options_.height});
  w = std::max(1, int(options_.width * fit));
  h = std::max(1, int(options_.height * fit));
  x = y = int(SDL_WINDOWPOS_CENTERED);
  if (!settings_.window) return;
  // Where the player left it, as long as some of it is on a screen this machine still has (a
  // monitor unplugged since must not leave the window out of reach).
  const auto& place = *settings_.window;
  const SDL_Rect wanted{place.x, place.y, place.width, place.height};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds{};
    SDL_Rect overlap{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) continue;
    if (SDL_IntersectRect(&wanted, &bounds, &overlap) && overlap.w >= 64 && overlap.h >= 64) {
      x = place.x;
      y = place.y;
      w = std::min(place.width, std::max(bounds.w, 64));
      h = std::min(place.height, std::max(bounds.h, 64));
      return;
    }
  }
}

void Runner::setWindowIcon() {
  const std::string path = FileUtils::shared().fullPathForFilename(kIconPicture);
  SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
  if (!icon) {
    logWarning(std::string("the window's icon \"") + kIconPicture + "\" is missing; the window has none");
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void Runner::rememberWindowPlace() {
  // Full screen says nothing about the window the player will want back: the place kept is the
  // one from before it.
  if (!window_ || options_.headless || settings_.fullscreen) return;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  DesktopSettings::Place place;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  SDL_GetWindowSize(window_, &place.width, &place.height);
  settings_.window = place;
}

// --lang wins and is remembered; then what was remembered; then, for a window on a player's machine,
// the system's locales. A headless run never looks at the machine's locale, so that tests and
// screenshots come out the same everywhere.
void Runner::chooseLanguage(Application& app) {
  std::string chosen = options_.language.empty() ? settings_.language : options_.language;
  std::vector<std::string> locales;
  if (chosen.empty() && !options_.headless) {
    // POSIX's order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* value = std::getenv(name); value && *value) locales.emplace_back(value);
    if (SDL_Locale* preferred = SDL_GetPreferredLocales()) {
      for (const SDL_Locale* l = preferred; l->language; ++l) locales.emplace_back(l->language);
      SDL_free(preferred);
    }
  }
  const std::string language = app.chooseLanguage(chosen, locales);
  if (language != settings_.language && !language.empty() && (!options_.headless || !chosen.empty())) {
    settings_.language = language;
    remember();
  }
}

fs::path Runner::desktopSettingsPath() const { return FileUtils::shared().writablePath() / DesktopSettings::kFileName; }

void Runner::toggleMute() { setMuted(!settings_.muted); }

bool Runner::canFullscreen() const { return window_ && !options_.headless && options_.fullscreenOffered; }

void Runner::setFullscreen(bool on) {
  if (on != settings_.fullscreen && canFullscreen()) toggleFullscreen();
}

void Runner::remember() {
  if (settings_.save(desktopSettingsPath()) && settingsWritten_) settingsWritten_();
}

void Runner::toggleFullscreen() {
  if (!canFullscreen()) return;
  const bool full = !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
  if (full) rememberWindowPlace();
  if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logWarning(std::string("cannot change to full screen: ") + SDL_GetError());
    return;
  }
  settings_.fullscreen = full;
  if (!full && settings_.window) {
    // Back to the window the player had, not to one the size of the screen.
    SDL_SetWindowSize(window_, settings_.window->width, settings_.window->height);
    SDL_SetWindowPosition(window_, settings_.window->x, settings_.window->y);
  }
  remember();
  syncFrameSize();
}

bool Runner::isCloseButton(const Node& node) {
  static const char* const kClosePictures[] = {"close_yellow.png", "close_canlist.png", "close_gray.png"};
  if (node.getName() == DesktopHost::kCloseButton) return true;
  const std::string& picture = node.pictureName();
  for (const char* close : kClosePictures)
    if (picture == close) return true;
  return false;
}

void Runner::zoom(Vec2 design, float factor) {
  recorder_.zoom(design, factor);
  Director::shared().zoomAt(design, factor);
}

void Runner::catchUpRecordedClock() {
  if (!recorder_.isOpen()) return;
  const double real = double(SDL_GetPerformanceCounter() - recordStartCounter_) / double(SDL_GetPerformanceFrequency());
  const double game = Director::shared().getTotalTime() + recordedClockMoves_;
  const double behind = std::floor(real - game);
  if (behind < 2) return;
  clock::advance(behind);
  recordedClockMoves_ += behind;
  recorder_.advanceClock(behind);
}

Runner::~Runner() {
  if (PlatformSettings::isInstalled(this)) PlatformSettings::install(nullptr);
  Screen::setCapturer(nullptr);
  Director::shared().reset();
  View::shared().setKeepAspect(false);
  Audio::shared().close();
  // Decodes still under way use SDL_image, which is shut down below.
  PictureLoader::shared().drain();
  backend_.reset();
  if (renderer_) {
    Texture::forgetRenderer(renderer_);
    SDL_DestroyRenderer(renderer_);
  }
  if (softwareTarget_) SDL_FreeSurface(softwareTarget_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) {
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
}

void Runner::applyPictureBudget() {
  // The flag, else the environment (which also reaches the simulator, the monkey and benchmarks).
  std::optional<long> mib = options_.pictureBudgetMiB;
  if (!mib) {
    if (const char* env = std::getenv("JARBLOOM_PICTURE_BUDGET_MIB")) {
      long value = 0;
      const std::string problem = values::readPictureBudget(env, value);
      if (problem.empty())
        mib = value;
      else
        std::fprintf(stderr, "jarbloom: warning: JARBLOOM_PICTURE_BUDGET_MIB %s; keeping %zu MiB\n", problem.c_str(),
                     PictureBudget::shared().limit() >> 20);
    }
  }
  PictureBudget::shared().setLimit(mib ? size_t(*mib) << 20 : PictureBudget::kDefaultBytes);
}

bool Runner::createRenderer() {
  if (!options_.headless) {
    int x = 0, y = 0, w = 0, h = 0;
    placeWindow(x, y, w, h);
    window_ = SDL_CreateWindow(kGameName, x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    setWindowIcon();
    if (settings_.fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
  }
  if (!options_.softwareRenderer && SDL_WasInit(SDL_INIT_VIDEO)) {
    window_ = SDL_CreateWindow("jarbloom", 0, 0, options_.width, options_.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
      if (renderer_) return true;
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  softwareTarget_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!softwareTarget_) return false;
  renderer_ = SDL_CreateSoftwareRenderer(softwareTarget_);
  return renderer_ != nullptr;
}

bool Runner::recreateRenderer() {
  backend_.reset();
  if (renderer_) {
    Texture::forgetRenderer(renderer_);
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (softwareTarget_) {
    renderer_ = SDL_CreateSoftwareRenderer(softwareTarget_);
  } else if (window_) {
    const Uint32 flags = options_.headless ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE
                                           : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  syncFrameSize();
  return renderer_ != nullptr;
}

void Runner::syncFrameSize() {
  int w = options_.width, h = options_.height;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  View::shared().setFrameSize(w, h);
}

bool Runner::start(Application& app) {
  app_ = &app;
  useLargePagesForLargeBlocks();
  if (options_.headless) {
    if (!options_.softwareRenderer) {
      if (const char* r = std::getenv("JB_HEADLESS_RENDERER"); r && std::string(r) == "software")
        options_.softwareRenderer = true;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  // SDL would turn SIGINT and SIGTERM into a quit event, which only the windowed loop reads; the
  // runner's own handling (catchStopSignals) serves both loops, and without it they stay deadly.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  bool video = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | ((options_.headless && options_.softwareRenderer) ? 0 : SDL_INIT_VIDEO)) == 0;
  if (!video) {
    if (!options_.headless) {
      std::fprintf(stderr, "jarbloom: cannot open a window: %s\n", SDL_GetError());
      exitCode_ = kExitSystem;
      return false;
    }
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  }
  sdlStarted_ = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  TTF_Init();

  // The program asks for its drawing surface before there is one.
  const SurfaceAttributes surface = app.surfaceAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, surface.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, surface.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, surface.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, surface.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surface.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, surface.stencil);

  auto& files = FileUtils::shared();
  if (!options_.contentDir.empty()) files.setContentRoot(options_.contentDir);
  files.setSearchPaths({});
  if (!options_.saveDir.empty()) files.setWritablePath(options_.saveDir);
  settings_ = DesktopSettings::load(desktopSettingsPath());
  applyPictureBudget();
  chooseLanguage(app);

  // Headless OpenGL (Mesa's) takes tens of milliseconds to start: the game launches first, on a
  // frame of the size asked for, and the first frame's pictures decode meanwhile.
  const bool rendererAfterLaunch = options_.headless && !options_.softwareRenderer && video;
  if (!rendererAfterLaunch && !makeRenderer()) return false;
  // The player gives the window any shape; a phone's screen, and so the headless frame, is taken
  // as it is.
  View::shared().setKeepAspect(!options_.headless);
  syncFrameSize();

  const bool recording = !options_.headless && !options_.record.empty();
  if (options_.clock)
    clock::setFixed(*options_.clock);
  else if (options_.headless || recording)
    // Headless time moves with game time only. A recorded session's clock does too, kept close to
    // the real one by recorded moves, so its replay reads the very same times.
    clock::setFixed(double(std::time(nullptr)));
  else
    clock::setSystem();
  if (recording && !options_.seed) options_.seed = long(std::time(nullptr) & 0x7fffffff);
  if (options_.seed)
    random::forceSeed(*options_.seed);
  else
    random::unforce();
  if (recording) {
    if (!recorder_.open(options_.record, double(clock::now()), *options_.seed)) {
      std::fprintf(stderr, "jarbloom: --record %s\n", recorder_.failure().c_str());
      exitCode_ = kExitSystem;
      return false;
    }
    recordStartCounter_ = SDL_GetPerformanceCounter();
  }

  try {
    KeyValueStore::openShared(files.writablePath());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jarbloom: %s\n", e.what());
    exitCode_ = kExitContent;
    return false;
  }

  Audio::shared().open(!options_.headless);
  applyToAudio();
  PlatformSettings::install(this);
  Screen::setCapturer([this](const std::string& path, int w, int h) {
    const bool written = screenshot(path, w, h);
    if (!written) logWarning("cannot write the picture " + quote(path) + ": " + screenshotFailure_);
    return written;
  });

  Director::shared().reset();
  try {
    if (!app.applicationDidFinishLaunching()) {
      std::fprintf(stderr, "jarbloom: the application did not launch\n");
      exitCode_ = kExitContent;
      return false;
    }
  } catch (const ContentError& e) {
    std::fprintf(stderr, "jarbloom: %s\n", e.what());
    exitCode_ = kExitContent;
    return false;
  }
  trace::mark("launched");
  if (options_.headless) {
    // What the first frame draws starts decoding now, not when the frame is drawn.
    queue_.clear();
    Director::shared().drawNextScene(queue_);
    requestDecodes(queue_);
    queue_.clear();
  }
  if (rendererAfterLaunch) {
    if (!makeRenderer()) return false;
    syncFrameSize();
  }
  return true;
}

bool Runner::makeRenderer() {
  if (!createRenderer()) {
    std::fprintf(stderr, "jarbloom: cannot create a renderer for a %dx%d frame: %s\n", options_.width,
                 options_.height, SDL_GetError());
    exitCode_ = kExitSystem;
    return false;
  }
  trace::mark("renderer made");
  return true;
}

void Runner::stepFrames(int frames) {
  for (int i = 0; i < frames && !Director::shared().isEnding() && !stopRequested(); ++i) {
    Director::shared().mainLoopStep(kFrameSeconds);
    if (options_.renderAll) {
      renderFrame();
      // Mesa draws only when something waits for the result (presenting the hidden window does
      // not): without waiting here the stepped frames are not drawn, and their queued work piles up
      // (gigabytes over a minute of play) until a picture is read back.
      if (window_) {
        SDL_RenderFlush(renderer_);
        static const auto glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        if (glFinish) glFinish();
      }
    }
  }
}

int Runner::framesFor(double seconds) {
  // The callers read their seconds by values::readDuration; the clamp only keeps a stray value
  // from overflowing the frame count.
  if (!(seconds > 0)) return 0;
  return int(std::lround(std::min(seconds, values::kMaxGameSeconds) / kFrameSeconds));
}

void Runner::stepSeconds(double seconds) { stepFrames(framesFor(seconds)); }

void Runner::touchDown(Vec2 p) {
  recorder_.down(p);
  Director::shared().touchBegan(p);
}
void Runner::touchMove(Vec2 p) {
  recorder_.move(p);
  Director::shared().touchMoved(p);
}
void Runner::touchUp(Vec2 p) {
  recorder_.up(p);
  Director::shared().touchEnded(p);
}

void Runner::tap(Vec2 p) {
  touchDown(p);
  stepFrames(1);
  touchUp(p);
  stepFrames(1);
}

void Runner::drag(Vec2 from, Vec2 to, double seconds) {
  touchDown(from);
  const int frames = std::max(1, framesFor(seconds));
  for (int i = 1; i <= frames && !stopRequested(); ++i) {
    stepFrames(1);
    float t = float(i) / float(frames);
    touchMove(from + (to - from) * t);
  }
  touchUp(to);
  stepFrames(1);
}

void Runner::background() {
  if (inBackground_ || !app_) return;
  inBackground_ = true;
  recorder_.background();
  app_->applicationDidEnterBackground();
}

void Runner::foreground() {
  if (!inBackground_ || !app_) return;
  inBackground_ = false;
  // The time spent away reaches the game as the clock it reads on coming back.
  catchUpRecordedClock();
  recorder_.foreground();
  app_->applicationWillEnterForeground();
}

void Runner::renderFrame(bool complete) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  queue_.clear();
  Director::shared().drawScene(queue_);
  // One backend for the renderer's life: its lists keep their room from frame to frame.
  if (!backend_) backend_ = std::make_unique<SdlRenderBackend>(renderer_);
  backend_->setPictures(complete ? SdlRenderBackend::Pictures::Complete : SdlRenderBackend::Pictures::Stream);
  backend_->submit(queue_);
  lastDrawCalls_ = backend_->lastDrawCalls();
  if (trace::enabled()) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    trace::mark("frame drawn: " + std::to_string(lastDrawCalls_) + " draw calls (" +
                (info.name ? info.name : "?") + "), " + std::to_string(backend_->lastUploads()) + " uploads");
  }
}

bool Runner::screenshot(const std::string& path, int widthPx, int heightPx) {
  // SDL's last error, never empty: an empty failure would read as a picture written.
  auto sdlFailure = [] {
    const char* why = SDL_GetError();
    return std::string(why && *why ? why : "the picture could not be made");
  };
  screenshotFailure_ = "no renderer";
  if (!renderer_) return false;
  // A picture is of everything the frame shows, never of pictures still on their way.
  renderFrame(true);
  // The game's screen, without the bars a window of another shape has beside it.
  const Rect v = View::shared().viewport();
  const SDL_Rect area{int(v.minX()), int(v.minY()), int(v.size.width), int(v.size.height)};
  const int w = area.w, h = area.h;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) {
    screenshotFailure_ = sdlFailure();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
  if (ok && widthPx > 0 && heightPx > 0 && (widthPx != w || heightPx != h)) {
    // Asked for another size than the frame's (a window stretched on the desktop, say): the
    // frame is resampled, so the picture shows the whole screen at the size asked for.
    // SDL's bilinear stretch works on 32-bit pixels only.
    SDL_Surface* wide = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_XRGB8888);
    ok = wide && sized && SDL_SoftStretchLinear(wide, nullptr, sized, nullptr) == 0;
    if (wide) SDL_FreeSurface(wide);
    SDL_FreeSurface(shot);
    shot = sized;
    if (!ok && sized) {
      SDL_FreeSurface(sized);
      shot = nullptr;
    }
  }
  screenshotFailure_ = ok ? "" : sdlFailure();
  if (ok) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    screenshotFailure_ = writePicture(shot, target);
    ok = screenshotFailure_.empty();
  }
  if (shot) SDL_FreeSurface(shot);
  if (window_ && !options_.headless) SDL_RenderPresent(renderer_);
  trace::mark("picture written");
  return ok;
}

namespace {

Rect worldBounds(const Node& node) {
  Affine t = node.getNodeToWorldTransform();
  Size s = node.getContentSize();
  Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})};
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (auto& p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Visits visible nodes in drawing order.
template <class F>
void forEachVisible(const NodePtr& node, F&& f) {
  if (!node || !node->isVisible() || node->getOpacity() == 0) return;
  node->sortChildren();
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) forEachVisible(children[i], f);
  f(node);
  for (; i < children.size(); ++i) forEachVisible(children[i], f);
}

// What a player can see of a node: its bounds, cut by every clipping scroll view above it and by
// the screen; zero-sized when nothing is left. A node without size (an emitter, an empty label)
// counts as the point where it stands.
Rect shownOnScreen(const Node& node) {
  Rect r = worldBounds(node);
  if (r.size.width <= 0 || r.size.height <= 0) r = Rect(r.minX() - 0.01f, r.minY() - 0.01f, 0.02f, 0.02f);
  r = ScrollView::shownPart(node, r);
  const Size screen = View::shared().visibleSize();
  const float x0 = std::max(r.minX(), 0.0f), x1 = std::min(r.maxX(), screen.width);
  const float y0 = std::max(r.minY(), 0.0f), y1 = std::min(r.maxY(), screen.height);
  if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

template <class Match>
NodePtr findTopmost(Match&& match) {
  NodePtr found;
  auto consider = [&](const NodePtr& n) {
    if (!match(*n)) return;
    const Rect shown = shownOnScreen(*n);
    if (shown.size.width > 0 && shown.size.height > 0) found = n;
  };
  forEachVisible(Director::shared().getRunningScene(), consider);
  forEachVisible(Director::shared().getOverlay(), consider);
  return found;
}

}  // namespace

NodePtr Runner::findVisibleByPicture(const std::string& picture) const {
  return findTopmost([&](const Node& n) { return n.pictureName() == picture; });
}

NodePtr Runner::findVisibleByText(const std::string& text) const {
  const std::vector<std::string> texts = app_ ? app_->textsInLanguage(text) : std::vector<std::string>{text};
  return findTopmost([&](const Node& n) {
    return !n.displayedText().empty() && std::find(texts.begin(), texts.end(), n.displayedText()) != texts.end();
  });
}

Rect Runner::shownRectOf(const Node& node) { return shownOnScreen(node); }

void Runner::forEachVisibleNode(const std::function<void(const NodePtr&)>& visit) {
  forEachVisible(Director::shared().getRunningScene(), visit);
  forEachVisible(Director::shared().getOverlay(), visit);
}

bool Runner::closeTopDialog() {
  NodePtr close = findTopmost([](const Node& n) { return isCloseButton(n); });
  if (!close) return false;
  const Vec2 at = centreOf(*close);
  touchDown(at);
  touchUp(at);
  return true;
}

NodePtr Runner::findVisibleByPictureBeside(const std::string& picture, const Node& beside) const {
  const float y = centreOf(beside).y;
  NodePtr found;
  float nearest = 0;
  auto consider = [&](const NodePtr& n) {
    if (n->pictureName() != picture) return;
    const Rect shown = shownOnScreen(*n);
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    const float off = std::abs(shown.midY() - y);
    if (!found || off <= nearest) found = n, nearest = off;
  };
  forEachVisible(Director::shared().getRunningScene(), consider);
  forEachVisible(Director::shared().getOverlay(), consider);
  return found;
}

Vec2 Runner::centreOf(const Node& node) {
  // The centre of what is shown: a list cell half out of its list is tapped on its visible half.
  Rect r = shownOnScreen(node);
  if (r.size.width <= 0 || r.size.height <= 0) r = worldBounds(node);
  return {r.midX(), r.midY()};
}

Vec2 Runner::windowToDesign(float x, float y) const {
  int ow = 1, oh = 1;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Without a window (headless) the frame itself is the window.
  int ww = ow, wh = oh;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  return View::shared().frameToDesign({x * float(ow) / float(std::max(1, ww)), y * float(oh) / float(std::max(1, wh))});
}

bool Runner::onDesignArea(Vec2 design) {
  const Size size = View::shared().designSize();
  return design.x >= 0 && design.y >= 0 && design.x <= size.width && design.y <= size.height;
}

void Runner::pumpDesktopEvents(bool& quit) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (handleEvent(e)) quit = true;
}

bool Runner::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) background();
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) foreground();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncFrameSize();
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) rememberWindowPlace();
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      const SDL_Keycode key = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) toggleFullscreen();
      else if (key == SDLK_m && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) toggleMute();
      // Not while a finger is down: the tap would cut into the player's own touch.
      else if (key == SDLK_ESCAPE && !mouseDown_ && !fingerDown_ && !inBackground_) closeTopDialog();
      break;
    }
    case SDL_RENDER_DEVICE_RESET:
      if (!recreateRenderer()) return true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
        const Vec2 p = windowToDesign(float(e.button.x), float(e.button.y));
        // A press on the bars beside the game is no touch: no phone has a screen there.
        if (!onDesignArea(p)) break;
        mouseDown_ = true;
        touchDown(p);
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) touchMove(windowToDesign(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = false;
        touchUp(windowToDesign(float(e.button.x), float(e.button.y)));
      }
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      float factor = e.wheel.preciseY > 0 ? 1.1f : (e.wheel.preciseY < 0 ? 1.0f / 1.1f : 1.0f);
      if (factor != 1.0f) zoom(windowToDesign(float(mx), float(my)), factor);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ow = 1, oh = 1;
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      Vec2 p = View::shared().frameToDesign({e.tfinger.x * float(ow), e.tfinger.y * float(oh)});
      if (e.type == SDL_FINGERDOWN && !fingerDown_ && !mouseDown_) {
        if (!onDesignArea(p)) break;
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        touchDown(p);
      } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
        if (e.type == SDL_FINGERMOTION) touchMove(p);
        if (e.type == SDL_FINGERUP) {
          fingerDown_ = false;
          touchUp(p);
        }
      }
      break;
    }
    case SDL_MULTIGESTURE:
      if (std::fabs(e.mgesture.dDist) > 0.002f) {
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        Vec2 p = View::shared().frameToDesign({e.mgesture.x * float(ow), e.mgesture.y * float(oh)});
        zoom(p, 1.0f + e.mgesture.dDist * 2.0f);
      }
      break;
    default: break;
  }
  return false;
}

bool Runner::savedEverything() {
  // A run that ends with progress it could not write must not look like a good one: scripts,
  // tests and the player's shell learn it from the exit code.
  auto& store = KeyValueStore::shared();
  if (!store.hasUnsavedWrites() || store.flush()) return true;
  std::fprintf(stderr, "jarbloom: the game could not be saved in %s: %s\n", store.path().parent_path().c_str(),
               store.lastFailure().c_str());
  return false;
}

int Runner::run() {
  auto& director = Director::shared();
  try {
    if (options_.headless) {
      double elapsed = 0;
      if (!options_.script.empty()) {
        int code = runScript(options_.script);
        if (code != 0) return code;
        elapsed = director.getTotalTime();
      }
      if (options_.seconds > 0 && options_.seconds > elapsed && !stopRequested()) {
        const double rest = options_.seconds - elapsed;
        // Checked against --clock before the start; here against the clock as the script left it,
        // or the system's when there was no --clock.
        if (clock::isFixed()) {
          if (std::string why = values::checkClockMove(double(clock::now()), rest); !why.empty()) {
            std::fprintf(stderr, "jarbloom: --seconds %s\n", why.c_str());
            return kExitUsage;
          }
        }
        stepSeconds(rest);
      }
      // Stopped by a signal, the last frame is not the one the picture was asked of.
      if (!options_.screenshot.empty() && !stopRequested()) {
        // The first scene enters on the first frame: a picture asked for before any frame ran
        // shows that first frame, not an empty screen.
        if (director.getFrameCount() == 0) stepFrames(1);
        if (!screenshot(options_.screenshot)) {
          std::fprintf(stderr, "jarbloom: --screenshot cannot write %s: %s\n", quote(options_.screenshot).c_str(),
                       screenshotFailure_.c_str());
          return kExitSystem;
        }
      }
      if (app_ && !inBackground_) background();
      return savedEverything() ? kExitDone : kExitContent;
    }
    bool quit = false;
    // A recorded session steps fixed frames, as its headless replay will; the first one runs
    // before any input, as the replay's does.
    const bool fixedFrames = recorder_.isOpen();
    double owed = 0;
    if (fixedFrames) {
      director.mainLoopStep(kFrameSeconds);
      recorder_.frame();
    }
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    while (!quit && !director.isEnding() && !stopRequested()) {
      pumpDesktopEvents(quit);
      Uint64 now = SDL_GetPerformanceCounter();
      float dt = float(std::clamp((now - last) / frequency, 0.0, 0.1));
      last = now;
      if (!inBackground_) {
        if (fixedFrames) {
          owed += dt;
          for (int steps = 0; owed >= kFrameSeconds && steps < 6 && !director.isEnding(); ++steps) {
            director.mainLoopStep(kFrameSeconds);
            recorder_.frame();
            owed -= kFrameSeconds;
          }
          // A machine too slow for the frames plays slower; the wall clock is kept by recorded moves.
          owed = std::min(owed, double(kFrameSeconds));
          catchUpRecordedClock();
        } else {
          director.mainLoopStep(dt);
        }
        renderFrame();
        SDL_RenderPresent(renderer_);
      } else {
        SDL_Delay(50);
      }
      // Without vsync, keep to the frame interval the program asked for.
      const double interval = View::shared().animationInterval();
      double spent = (SDL_GetPerformanceCounter() - now) / frequency;
      if (spent < interval - 0.002) SDL_Delay(Uint32((interval - spent) * 1000));
    }
    rememberWindowPlace();
    remember();
    // Closing the window (or a stop signal): the background steps first, so the clocks and
    // timers are saved.
    if (app_ && !inBackground_) background();
    const bool recorded = recorder_.close();
    if (!savedEverything()) return kExitContent;
    if (!recorded) {
      std::fprintf(stderr, "jarbloom: --record %s\n", recorder_.failure().c_str());
      return kExitSystem;
    }
    return kExitDone;
  } catch (const ContentError& e) {
    std::fprintf(stderr, "jarbloom: %s\n", e.what());
    return kExitContent;
  } catch (const StoreError& e) {
    // The save itself became unusable while playing: said, not a crash.
    std::fprintf(stderr, "jarbloom: %s\n", e.what());
    return kExitContent;
  }
}

}  // namespace jb
