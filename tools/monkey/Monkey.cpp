// How the monkey plays: it looks at what is on screen (enabled buttons, the pictures inside nodes
// that listen to touches, and those nodes themselves), aims most of its taps, drags and long
// presses at them and the rest anywhere, zooms, leaves for the background and comes back, moves
// the wall clock on by seconds to days, watches videos to the end or closes them early, and lets
// some videos fail to load and some posts fail. Every input is kept as a line of the headless
// script, so a failure can be played again with `jarbloom --headless --script`.
#include "tools/monkey/Monkey.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/Runner.h"
#include "desktop/RunnerValues.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFolderFiles.h"
#include "engine/system/ContentError.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "engine/system/Quoted.h"
#include "engine/ui/Button.h"
#include "game/app/GameApp.h"
#include "tools/monkey/Invariants.h"
#include "tools/monkey/Journal.h"

namespace jarbloom::monkey {
namespace fs = std::filesystem;
namespace {

// Warnings pass through here: a missing or broken picture is a fault the monkey reports.
std::vector<std::string> gPictureWarnings;
bool gQuiet = false;

void monkeyLogSink(std::string_view line) {
  if (line.find("missing picture") != std::string_view::npos || line.find("does not decode") != std::string_view::npos)
    gPictureWarnings.emplace_back(line);
  if (!gQuiet) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

// The desktop host, but some videos do not load and some posts fail, as on a phone.
class MonkeyHost : public jb::DesktopHost {
 public:
  explicit MonkeyHost(std::mt19937_64& rng) : rng_(rng) {}
  bool finishLoadVideo(int placement) override {
    if (chance(0.15)) {
      note("# the host had no video to play here");
      return false;
    }
    return DesktopHost::finishLoadVideo(placement);
  }
  void tweet(const std::string& imagePath, const std::string& text, int shareKind, bool reward) override {
    if (chance(0.3)) {
      note("# the post here failed on the host");
      return;
    }
    DesktopHost::tweet(imagePath, text, shareKind, reward);
  }
  std::ostream* script = nullptr;

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  void note(const std::string& line) {
    if (script) *script << line << '\n';
  }
  std::mt19937_64& rng_;
};

// The game, with the commit journal hooked on the store before the launch's first commit.
class MonkeyApp : public GameApp {
 public:
  std::function<void()> beforeLaunch;
  bool applicationDidFinishLaunching() override {
    if (beforeLaunch) beforeLaunch();
    return GameApp::applicationDidFinishLaunching();
  }
};

std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

std::string clockText(double epoch) {
  char text[40];
  std::snprintf(text, sizeof text, "%.0f", epoch);
  return text;
}

std::string seconds(int frames) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6f", frames / 60.0);
  return text;
}

struct Target {
  jb::Rect area;
  int weight;  // buttons are aimed at most, then pictures under a listener, then listener areas
};

bool listens(const jb::Node& node) {
  for (const auto& l : node.touchListeners())
    if (l && l->isEnabled()) return true;
  return false;
}

bool underListener(const jb::Node& node) {
  for (const jb::Node* n = node.getParent(); n; n = n->getParent())
    if (listens(*n)) return true;
  return false;
}

class Monkey {
 public:
  explicit Monkey(const PlayOptions& o) : options_(o), rng_(uint64_t(o.seed) * 0x9E3779B97F4A7C15ull + 1) {}

  int run() {
    gQuiet = options_.quiet;
    gPictureWarnings.clear();  // a warning of an earlier run in this process is not this run's
    jb::setLogSink(monkeyLogSink);
    saveDir_ = options_.saveDir;
    if (std::string why = outputsOverSave(); !why.empty()) {
      std::fprintf(stderr, "jarbloom-monkey: %s\n", why.c_str());
      return kBadUsage;
    }
    if (saveDir_.empty()) {
      saveDir_ = newSaveFolder("jarbloom-monkey");
      if (saveDir_.empty()) return kNoStart;
      ownsSaveDir_ = true;
    }
    std::error_code ec;
    fs::create_directories(saveDir_, ec);

    host_ = std::make_shared<MonkeyHost>(rng_);
    host_->script = &script_;
    HostBridge::install(host_);

    int code = kPlayed;
    launchClock_ = options_.clock;
    for (;;) {
      // Each launch's script plays from the save as the launch found it.
      keepStartingSave();
      startScript();
      code = launchAndPlay();
      runner_.reset();
      jb::KeyValueStore::closeShared();
      journal_.reset();
      if (code != kPlayed || !deadEnd_) break;
      // The player closes the game and starts it again a minute later.
      launchClock_ = double(jb::clock::now()) + 60;
      deadEnd_ = false;
      noTargets_ = 0;
    }
    if (code == kPlayed) {
      std::printf("jarbloom-monkey: seed %ld: %lld frames played, every invariant held\n", options_.seed,
                  static_cast<long long>(frames_));
      std::printf("jarbloom-monkey: frames per screen:");
      for (const auto& [name, n] : screenFrames_) std::printf(" %s %lld", name.c_str(), static_cast<long long>(n));
      std::printf("; %lld commits\n", static_cast<long long>(commits_));
      // A screen that offers nothing to touch is a dead end: the monkey can only close the game.
      if (!deadEnds_.empty()) {
        std::printf("jarbloom-monkey: dead ends (nothing to touch; the game was closed and started again):");
        for (const auto& [name, n] : deadEnds_) std::printf(" %s %d", name.c_str(), n);
        std::printf("\n");
      }
      // Asked for, the input of a good run is kept too (to look at where the monkey went).
      if (!options_.scriptOut.empty()) writeScript(std::to_string(frames_) + " frames, every invariant held");
    }
    HostBridge::install(nullptr);
    jb::setLogSink(nullptr);
    if (ownsSaveDir_) fs::remove_all(saveDir_, ec);
    script_.close();
    fs::remove(scriptPartPath(), ec);
    return code;
  }

 private:
  // --- playing ---------------------------------------------------------------------------------

  int launchAndPlay() {
    const auto ro = jb::RunnerOptions::offscreen(saveDir_, options_.contentDir, launchClock_, options_.seed);
    app_ = std::make_unique<MonkeyApp>();
    app_->beforeLaunch = [this] {
      auto& store = jb::KeyValueStore::shared();
      if (!options_.journal.empty()) {
        journal_ = std::make_unique<JournalWriter>(options_.journal);
        journal_->attach(store, [this] { committed_ = true; });
      } else {
        store.setCommitObserver([this] { committed_ = true; });
      }
    };
    runner_ = std::make_unique<jb::Runner>(ro);
    try {
      if (!runner_->start(*app_)) {
        std::fprintf(stderr, "jarbloom-monkey: the game did not start (exit %d)\n", runner_->exitCode());
        return kNoStart;
      }
      return playFrames();
    } catch (const std::exception& e) {
      return fail(std::string("the game threw: ") + e.what());
    }
  }

  int playFrames() {
    // The first scene enters on the first frame.
    if (int c = waitFrames(1); c != kPlayed) return c;
    while (frames_ < options_.frames && !deadEnd_) {
      if (jb::Director::shared().isEnding()) break;
      if (int c = oneAction(); c != kPlayed) return c;
    }
    // The player puts the phone away: the game's background steps are one more commit.
    record("background");
    runner_->background();
    return check();
  }

  int oneAction() {
    if (!host_->isVideoPlaying() && targets().empty()) {
      if (++noTargets_ >= kDeadEndActions) {
        deadEnd_ = true;
        ++deadEnds_[screenName()];
        return kPlayed;
      }
    } else {
      noTargets_ = 0;
    }
    if (host_->isVideoPlaying()) {
      // Watched to the end, or closed early.
      if (chance(0.5)) return waitFrames(int(host_->settings().videoSeconds * 60) + 30);
      if (auto close = closeButton()) return tap(jb::Runner::centreOf(*close));
    }
    const double roll = uniform(0, 1);
    if (roll < 0.42) return tap(aimed());
    if (roll < 0.50) return tap(anywhere());
    if (roll < 0.62) return drag(aimed(), chance(0.5) ? anywhere() : aimed(), pick(1, 90));
    if (roll < 0.68) return longPress(aimed(), pick(30, 150));
    if (roll < 0.72) return zoom(chance(0.7) ? aimed() : anywhere(), float(uniform(0.6, 1.6)));
    if (roll < 0.90) return waitFrames(pick(1, 90));
    if (roll < 0.95) return awayAndBack();
    return clockJump();
  }

  int tap(jb::Vec2 p) {
    record("tap " + number(p.x) + " " + number(p.y));
    runner_->touchDown(p);
    if (int c = frame(); c != kPlayed) return c;
    runner_->touchUp(p);
    return frame();
  }

  int longPress(jb::Vec2 p, int frames) {
    record("down " + number(p.x) + " " + number(p.y));
    runner_->touchDown(p);
    record("wait " + seconds(frames));
    for (int i = 0; i < frames; ++i)
      if (int c = frame(); c != kPlayed) return c;
    record("up " + number(p.x) + " " + number(p.y));
    runner_->touchUp(p);
    record("wait " + seconds(1));
    return frame();
  }

  // Runner::drag's steps, with a check after each frame.
  int drag(jb::Vec2 from, jb::Vec2 to, int frames) {
    record("drag " + number(from.x) + " " + number(from.y) + " " + number(to.x) + " " + number(to.y) + " " +
           seconds(frames));
    runner_->touchDown(from);
    for (int i = 1; i <= frames; ++i) {
      if (int c = frame(); c != kPlayed) return c;
      const float t = float(i) / float(frames);
      runner_->touchMove(from + (to - from) * t);
    }
    runner_->touchUp(to);
    return frame();
  }

  int zoom(jb::Vec2 p, float factor) {
    factor = std::clamp(factor, float(jb::values::kMinZoom), float(jb::values::kMaxZoom));
    record("zoom " + number(p.x) + " " + number(p.y) + " " + number(factor));
    jb::Director::shared().zoomAt(p, factor);
    return frame();
  }

  int waitFrames(int frames) {
    record("wait " + seconds(frames));
    for (int i = 0; i < frames; ++i)
      if (int c = frame(); c != kPlayed) return c;
    return kPlayed;
  }

  int awayAndBack() {
    record("background");
    runner_->background();
    if (int c = check(); c != kPlayed) return c;
    if (chance(0.7)) moveClock();
    record("foreground");
    runner_->foreground();
    return check();
  }

  int clockJump() {
    moveClock();
    return check();
  }

  // Seconds to days, most of them short.
  void moveClock() {
    const double s = std::round(std::exp(uniform(0, std::log(3.0 * 24 * 3600))));
    if (!jb::values::checkClockMove(double(jb::clock::now()), s).empty()) return;
    record("advance-clock " + number(s));
    jb::clock::advance(s);
  }

  int frame() {
    runner_->stepFrames(1);
    ++frames_;
    ++screenFrames_[screenName()];
    return check();
  }

  // The class of the screen playing (its scene's first child), for the summary.
  static std::string screenName() {
    auto scene = jb::Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return "none";
    const jb::Node& screen = *scene->getChildren().front();
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(screen).name();
    std::free(name);
    return text;
  }

  // --- what to aim at --------------------------------------------------------------------------

  std::vector<Target> targets() {
    std::vector<Target> found;
    jb::Runner::forEachVisibleNode([&](const jb::NodePtr& node) {
      const jb::Rect shown = jb::Runner::shownRectOf(*node);
      if (shown.size.width <= 0 || shown.size.height <= 0) return;
      if (auto* button = dynamic_cast<jb::Button*>(node.get())) {
        if (button->isEnabled() && button->isTouchEnabled()) found.push_back({shown, 6});
        return;
      }
      if (listens(*node))
        found.push_back({shown, 1});
      else if (!node->pictureName().empty() && underListener(*node))
        found.push_back({shown, 3});
    });
    return found;
  }

  jb::Vec2 aimed() {
    const auto found = targets();
    int total = 0;
    for (const auto& t : found) total += t.weight;
    if (total == 0) return anywhere();
    int r = pick(0, total - 1);
    for (const auto& t : found) {
      if (r < t.weight) {
        // Inside, away from the very edge.
        const float fx = float(uniform(0.2, 0.8)), fy = float(uniform(0.2, 0.8));
        return rounded({t.area.minX() + t.area.size.width * fx, t.area.minY() + t.area.size.height * fy});
      }
      r -= t.weight;
    }
    return anywhere();
  }

  jb::Vec2 anywhere() {
    const jb::Size screen = jb::View::shared().visibleSize();
    return rounded({float(uniform(0, screen.width)), float(uniform(0, screen.height))});
  }

  // Whole hundredths, so the script's text gives back exactly the point that was played.
  static jb::Vec2 rounded(jb::Vec2 p) {
    return {float(std::strtod(number(std::round(p.x * 100) / 100).c_str(), nullptr)),
            float(std::strtod(number(std::round(p.y * 100) / 100).c_str(), nullptr))};
  }

  jb::NodePtr closeButton() {
    const auto& overlay = jb::Director::shared().getOverlay();
    auto close = overlay ? overlay->findDescendantByName(jb::DesktopHost::kCloseButton) : nullptr;
    if (!close || !close->isVisible()) return nullptr;
    return close;
  }

  // --- checks ----------------------------------------------------------------------------------

  int check() {
    const bool committed = committed_;
    committed_ = false;
    if (committed) ++commits_;
    if (!gPictureWarnings.empty()) return fail(gPictureWarnings.front());
    auto& store = jb::KeyValueStore::shared();
    if (auto problem = checkSavedState(store)) return fail(*problem);
    for (const auto& screen : screenChecks()) {
      if (!screen.showing()) continue;
      if (screen.everyFrame)
        if (auto problem = screen.everyFrame()) return fail("on the " + screen.name + ": " + *problem);
      if (committed && screen.afterCommit)
        if (auto problem = screen.afterCommit(store))
          return fail("on the " + screen.name + " after a commit: " + *problem);
    }
    return kPlayed;
  }

  int fail(const std::string& why) {
    std::fprintf(stderr, "jarbloom-monkey: seed %ld, frame %lld: %s\n", options_.seed,
                 static_cast<long long>(frames_), why.c_str());
    const std::string path = writeScript("failed at frame " + std::to_string(frames_) + "\n# " + why);
    std::fprintf(stderr, "jarbloom-monkey: the input so far is in %s\n", path.empty() ? "(cannot be written)" : path.c_str());
    return kBroken;
  }

  std::string scriptPath() const {
    return options_.scriptOut.empty() ? "monkey-" + std::to_string(options_.seed) + ".script" : options_.scriptOut;
  }
  // The input of this launch goes to disk as it is played: a million frames of it would otherwise
  // be the largest thing the monkey holds, and the memory measured would be its own.
  std::string scriptPartPath() const { return scriptPath() + ".part"; }
  void startScript() {
    script_.close();
    script_.clear();
    script_.open(scriptPartPath(), std::ios::trunc);
  }

  // What the monkey writes (the failure's script, the copy of the starting save beside it, the
  // journal) must not land on the save it plays: refused before anything runs.
  std::string outputsOverSave() const {
    if (options_.saveDir.empty()) return {};  // a fresh folder of its own
    const std::string& dir = options_.saveDir;
    if (std::string own = jb::save_folder::ownFileAt(dir, scriptPath()); !own.empty())
      return "--script-out " + jb::quote(scriptPath()) + " is " + own;
    if (std::string own = jb::save_folder::ownFileAt(dir, scriptPartPath()); !own.empty())
      return "--script-out: the input played so far, " + jb::quote(scriptPartPath()) + ", is " + own;
    const std::string copy = scriptPath() + ".save";
    if (std::string own = jb::save_folder::ownFolderAt(dir, copy); !own.empty())
      return "--script-out: the copy of the starting save, " + jb::quote(copy) + ", is " + own;
    if (options_.journal.empty()) return {};
    if (std::string own = jb::save_folder::ownFileAt(dir, options_.journal); !own.empty())
      return "--journal " + jb::quote(options_.journal) + " is " + own;
    return {};
  }

  // The input played so far as a headless script; returns its path, empty when it cannot be written.
  std::string writeScript(const std::string& what) {
    const std::string path = scriptPath();
    script_.flush();
    std::ofstream out(path);
    out << "# jarbloom-monkey play --seed " << options_.seed << " --clock " << clockText(options_.clock)
        << ": " << what << "\n# Played again with:\n#   jarbloom --headless --clock "
        << clockText(launchClock_) << " --seed " << options_.seed << " --save-dir "
        << (startingSave_.empty() ? std::string("EMPTY-FOLDER") : "COPY-OF-" + startingSave_) << " --script "
        << path << "\n";
    std::ifstream played(scriptPartPath());
    if (played.peek() != std::ifstream::traits_type::eof()) out << played.rdbuf();
    out.close();
    return out && script_ ? path : std::string();
  }

  // A failure's script plays from the save the monkey started on: a copy of it is kept.
  void keepStartingSave() {
    std::error_code ec;
    if (!fs::exists(jb::KeyValueStore::fileIn(saveDir_), ec)) return;
    if (options_.scriptOut.empty() && !options_.journal.empty()) return;  // the kill soak's relaunches
    startingSave_ = scriptPath() + ".save";
    fs::remove_all(startingSave_, ec);
    fs::create_directories(startingSave_, ec);
    for (const char* name : {"save.db", "save.db-wal"}) {
      const fs::path from = fs::path(saveDir_) / name;
      if (fs::exists(from, ec)) fs::copy_file(from, fs::path(startingSave_) / name, ec);
    }
  }

  // --- randomness --------------------------------------------------------------------------------

  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  int pick(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }
  void record(const std::string& line) { script_ << line << '\n'; }

  // Actions in a row with nothing on screen to touch before the screen counts as a dead end (a
  // screen being replaced offers nothing for a few frames only).
  static constexpr int kDeadEndActions = 40;

  PlayOptions options_;
  std::mt19937_64 rng_;
  double launchClock_ = 0;
  std::unique_ptr<MonkeyApp> app_;
  std::unique_ptr<JournalWriter> journal_;
  bool deadEnd_ = false;
  int noTargets_ = 0;
  std::map<std::string, int> deadEnds_;
  std::string saveDir_;
  bool ownsSaveDir_ = false;
  std::string startingSave_;
  std::shared_ptr<MonkeyHost> host_;
  std::unique_ptr<jb::Runner> runner_;
  std::ofstream script_;  // this launch's input so far (scriptPartPath)
  int64_t frames_ = 0;
  int64_t commits_ = 0;  // frames or steps with a commit
  std::map<std::string, int64_t> screenFrames_;
  bool committed_ = false;
};

}  // namespace

int play(const PlayOptions& options) { return Monkey(options).run(); }

std::string newSaveFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data())) return pattern;
  std::fprintf(stderr, "jarbloom-monkey: cannot make a save folder in %s\n", fs::temp_directory_path().c_str());
  return {};
}

}  // namespace jarbloom::monkey
