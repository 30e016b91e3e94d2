// jarbloom: the desktop game (a window, the mouse as the finger) and the headless runner.
#include <cstdio>

#include "game/app/GameApp.h"
#include "desktop/DemoApp.h"
#include "desktop/DesktopHost.h"
#include "desktop/Runner.h"
#include "engine/system/StartupTrace.h"

int main(int argc, char** argv) {
  jb::trace::mark("main");
  jb::RunnerOptions options;
  int exitCode = 0;
  if (!jb::parseRunnerOptions(argc, argv, options, exitCode)) return exitCode;
  if (options.contentDir.empty()) options.contentDir = jb::findContentDir(argv[0], JB_CONTENT_DIR).string();

  GameApp game;
  jb::DemoApp demo;
  jb::Application& app = options.demo ? static_cast<jb::Application&>(demo) : game;
  // Adverts, videos, posts and analytics as the phone's host activity would do them.
  jb::installDesktopHost();
  jb::Runner runner(options);
  // Before the launch: a stop asked for while it loads ends the run as soon as it is up.
  jb::Runner::catchStopSignals();
  if (!runner.start(app)) return runner.exitCode();
  const int code = runner.run();
  jb::trace::mark("ended");
  return code;
}
