#pragma once
// The headless harness for tests: boots an application on the real runner with a temporary save
// directory, a fixed wall clock and a fixed random seed, then steps frames, touches and reads the
// scene and the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "desktop/Runner.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"

namespace jbtest {

// A fresh directory under the system temp dir, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("jarbloom-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// 2026-01-15 09:00:00 UTC: a fixed, ordinary weekday morning.
inline constexpr double kTestEpoch = 1768467600;

struct BootOptions {
  std::string saveDir;  // empty: a temporary one owned by the harness
  double clock = kTestEpoch;
  long seed = 12345;
  int width = 640, height = 1136;
  std::string contentDir = JB_CONTENT_DIR;
  bool renderAll = false;
  std::string language = "";  // as --lang gives it; empty: as remembered in the save folder, else Chinese
};

class Headless {
 public:
  // Boots `app` (kept by reference; it must outlive the harness).
  explicit Headless(jb::Application& app, BootOptions options = {}) {
    if (options.saveDir.empty()) {
      ownedSaveDir_ = std::make_unique<TempDir>();
      options.saveDir = ownedSaveDir_->str();
    }
    saveDir_ = options.saveDir;
    jb::RunnerOptions ro;
    ro.headless = true;
    ro.softwareRenderer = true;  // tests draw only when asked; the software path is the portable one
    ro.width = options.width;
    ro.height = options.height;
    ro.saveDir = options.saveDir;
    ro.contentDir = options.contentDir;
    ro.clock = options.clock;
    ro.seed = options.seed;
    ro.renderAll = options.renderAll;
    ro.language = options.language;
    runner_ = std::make_unique<jb::Runner>(ro);
    started_ = runner_->start(app);
  }
  ~Headless() {
    runner_.reset();
    jb::KeyValueStore::closeShared();
  }

  bool started() const { return started_; }
  int exitCode() const { return runner_->exitCode(); }
  jb::Runner& runner() { return *runner_; }
  const std::string& saveDir() const { return saveDir_; }
  jb::KeyValueStore& store() { return jb::KeyValueStore::shared(); }
  jb::ScenePtr scene() { return jb::Director::shared().getRunningScene(); }

  void frames(int n) { runner_->stepFrames(n); }
  void seconds(double s) { runner_->stepSeconds(s); }
  void tap(jb::Vec2 p) { runner_->tap(p); }
  void drag(jb::Vec2 a, jb::Vec2 b, double s) { runner_->drag(a, b, s); }

  jb::NodePtr byName(const std::string& name) {
    auto s = scene();
    return s ? s->findDescendantByName(name) : nullptr;
  }
  jb::NodePtr byTag(int tag) {
    auto s = scene();
    return s ? s->findDescendantByTag(tag) : nullptr;
  }
  jb::NodePtr byText(const std::string& text) { return runner_->findVisibleByText(text); }
  jb::NodePtr byPicture(const std::string& picture) { return runner_->findVisibleByPicture(picture); }
  // Taps the centre of the topmost visible node showing `picture`; false when there is none.
  bool tapPicture(const std::string& picture) {
    auto node = byPicture(picture);
    if (!node) return false;
    tap(jb::Runner::centreOf(*node));
    return true;
  }
  bool tapText(const std::string& text) {
    auto node = byText(text);
    if (!node) return false;
    tap(jb::Runner::centreOf(*node));
    return true;
  }
  bool screenshot(const std::string& path) { return runner_->screenshot(path); }

 private:
  std::unique_ptr<TempDir> ownedSaveDir_;
  std::string saveDir_;
  std::unique_ptr<jb::Runner> runner_;
  bool started_ = false;
};

// An application that runs one scene made by a function: engine tests boot with it.
class SceneApp : public jb::Application {
 public:
  explicit SceneApp(std::function<jb::ScenePtr()> make) : make_(std::move(make)) {}
  bool applicationDidFinishLaunching() override {
    jb::Director::shared().runWithScene(make_());
    return true;
  }
  void applicationDidEnterBackground() override { jb::Director::shared().stopAnimation(); }
  void applicationWillEnterForeground() override { jb::Director::shared().startAnimation(); }

 private:
  std::function<jb::ScenePtr()> make_;
};

}  // namespace jbtest
