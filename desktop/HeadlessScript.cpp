// The headless input script: one command a line, coordinates in design units. The whole file is
// read and every line checked before the first one runs, so a bad line refuses the script without
// having played half of it; only what depends on the game as it runs (what is on screen, where
// the clock has got to) is judged when its line comes.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "desktop/HeadlessScript.h"
#include "desktop/LayoutCheck.h"
#include "desktop/Runner.h"
#include "desktop/RunnerValues.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Quoted.h"
#include "engine/system/GameClock.h"

namespace jb {
namespace {

using Step = ScriptStep;

std::string trimmed(const std::string& s) {
  size_t start = s.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  size_t end = s.find_last_not_of(" \t");
  return s.substr(start, end - start + 1);
}

// Reads one line into `step`; returns why it cannot be run, or nothing.
std::string readStep(const std::string& line, const std::filesystem::path& saveDir, Step& step) {
  std::istringstream in(line);
  in >> step.command;
  const std::string& c = step.command;
  std::string rest;
  std::getline(in, rest);
  rest = trimmed(rest);
  std::vector<std::string> args;
  std::istringstream words(rest);
  for (std::string w; words >> w;) args.push_back(w);

  // Each argument in its turn; the first refusal is the one reported.
  std::string problem;
  auto arg = [&](const char* name, std::string why) {
    if (problem.empty() && !why.empty()) problem = c + " " + name + " " + why;
  };
  if (c == "wait") {
    if (args.size() != 1) return "wait wants S (seconds)";
    arg("S", values::readDuration(args[0], step.seconds));
  } else if (c == "tap" || c == "down" || c == "move" || c == "up") {
    if (args.size() != 2) return c + " wants X Y";
    arg("X", values::readCoordinate(args[0], step.x));
    arg("Y", values::readCoordinate(args[1], step.y));
  } else if (c == "drag") {
    if (args.size() != 5) return "drag wants X1 Y1 X2 Y2 S";
    arg("X1", values::readCoordinate(args[0], step.x));
    arg("Y1", values::readCoordinate(args[1], step.y));
    arg("X2", values::readCoordinate(args[2], step.x2));
    arg("Y2", values::readCoordinate(args[3], step.y2));
    arg("S", values::readDuration(args[4], step.seconds));
  } else if (c == "zoom") {
    // The mouse wheel or a pinch at (X, Y): FACTOR above 1 zooms in, below 1 out.
    if (args.size() != 3) return "zoom wants X Y FACTOR";
    arg("X", values::readCoordinate(args[0], step.x));
    arg("Y", values::readCoordinate(args[1], step.y));
    arg("FACTOR", values::readZoom(args[2], step.factor));
  } else if (c == "background" || c == "foreground" || c == "quit") {
    if (!args.empty()) return c + " takes nothing, got " + quote(rest);
  } else if (c == "advance-clock") {
    if (args.size() != 1) return "advance-clock wants S (seconds, may be negative)";
    // Any move the clock can make at all; where it may go from where it is, is judged when the
    // line runs.
    const double span = values::kMaxClock - values::kMinClock;
    arg("S", values::readNumber(args[0], -span, span, step.seconds));
  } else if (c == "screenshot") {
    if (rest.empty()) return "screenshot wants a file";
    step.text = rest;
    arg("FILE", values::checkOutputFile(rest, saveDir));
  } else if (c == "tap-picture" || c == "expect-picture") {
    if (rest.empty()) return c + " wants a picture file name";
    step.text = rest;
  } else if (c == "tap-text" || c == "expect-text") {
    if (rest.empty()) return c + " wants a text";
    step.text = rest;
  } else if (c == "tap-picture-beside") {
    // A picture and the text of the label on its row; the text may hold spaces.
    if (args.size() < 2) return "tap-picture-beside wants FILE TEXT";
    step.text = args[0];
    step.text2 = trimmed(rest.substr(args[0].size()));
  } else if (c == "drag-picture") {
    if (args.size() != 4) return "drag-picture wants FILE X Y S";
    step.text = args[0];
    arg("X", values::readCoordinate(args[1], step.x));
    arg("Y", values::readCoordinate(args[2], step.y));
    arg("S", values::readDuration(args[3], step.seconds));
  } else {
    return "unknown command " + quote(c);
  }
  return problem;
}

}  // namespace

ParsedScript parseScript(std::istream& in, const std::filesystem::path& saveDir) {
  ParsedScript parsed;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A byte-order mark some editors put in front of UTF-8 text, as the tables skip theirs.
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    std::istringstream words(line);
    std::string command;
    if (!(words >> command) || command[0] == '#') continue;
    Step step;
    step.line = lineNumber;
    if (std::string why = readStep(line, saveDir, step); !why.empty()) {
      parsed.badLine = lineNumber;
      parsed.problem = why;
      return parsed;
    }
    parsed.steps.push_back(std::move(step));
  }
  parsed.linesRead = lineNumber;
  return parsed;
}

int Runner::runScript(const std::string& path) {
  if (std::string why = values::checkReadableFile(path); !why.empty()) {
    std::fprintf(stderr, "jarbloom: --script %s\n", why.c_str());
    return kExitUsage;
  }
  std::ifstream file(path);
  auto bad = [&](int at, const std::string& why) {
    std::fprintf(stderr, "jarbloom: %s:%d: %s\n", path.c_str(), at, why.c_str());
    return kExitUsage;
  };
  ParsedScript parsed = parseScript(file, FileUtils::shared().writablePath());
  if (parsed.badLine) return bad(parsed.badLine, parsed.problem);
  if (file.bad()) {
    std::fprintf(stderr, "jarbloom: --script cannot read \"%s\" past line %d\n", path.c_str(), parsed.linesRead);
    return kExitUsage;
  }
  const std::vector<Step>& steps = parsed.steps;

  // Each fault is told once, at the first line that shows it.
  std::set<std::string> layoutFaults;
  auto checkLayout = [&](int line) {
    ScenePtr scene = Director::shared().getRunningScene();
    if (!scene || std::dynamic_pointer_cast<TransitionScene>(scene)) return;
    const std::string screen = screenName(scene);
    for (const LayoutFinding& f :
         findLayoutFaults({scene, Director::shared().getOverlay()}, View::shared().visibleSize())) {
      if (!layoutFaults.insert(screen + "|" + f.key()).second) continue;
      std::fprintf(stderr, "jarbloom: %s:%d: layout: %s: %s\n", path.c_str(), line, screen.c_str(),
                   f.describe().c_str());
    }
  };
  // Each text is told once per screen, at the first line that shows it.
  std::set<std::string> foreignTexts;
  auto checkLanguage = [&](int line) {
    ScenePtr scene = Director::shared().getRunningScene();
    if (!scene || !app_ || std::dynamic_pointer_cast<TransitionScene>(scene)) return;
    const std::string screen = screenName(scene);
    forEachVisibleNode([&](const NodePtr& node) {
      const std::string& text = node->displayedText();
      if (text.empty() || !app_->isForeignText(text) || !foreignTexts.insert(screen + "|" + text).second) return;
      std::fprintf(stderr, "jarbloom: %s:%d: language: %s: %s is not in the language in use\n", path.c_str(), line,
                   screen.c_str(), quote(text).c_str());
    });
  };
  int result = 0;

  for (const Step& step : steps) {
    if (stopRequested()) break;
    const std::string& command = step.command;
    auto expectFailed = [&](const std::string& why) {
      std::fprintf(stderr, "jarbloom: %s:%d: expectation failed: %s\n", path.c_str(), step.line, why.c_str());
      return kExitExpectation;
    };
    // The clock moves with game time; past what the game can store, its times would wrap.
    auto clockRefuses = [&](double seconds) {
      if (!clock::isFixed()) return std::string();
      std::string why = values::checkClockMove(double(clock::now()), seconds);
      return why.empty() ? why : command + " " + why;
    };
    // The first scene enters on the first frame. A script that starts by touching, looking or
    // taking a picture means that first frame, not the empty screen before it.
    const bool waitsOrSteers = command == "wait" || command == "advance-clock" || command == "quit" ||
                               command == "background" || command == "foreground";
    if (!waitsOrSteers && Director::shared().getFrameCount() == 0) stepFrames(1);
    if (command == "wait" || command == "drag" || command == "drag-picture" || command == "advance-clock") {
      // A drag runs a frame after its seconds.
      const double moves = step.seconds + (command == "drag" || command == "drag-picture" ? kFrameSeconds : 0);
      if (std::string why = clockRefuses(moves); !why.empty()) return bad(step.line, why);
    }
    if (command == "wait") {
      stepSeconds(step.seconds);
    } else if (command == "tap") {
      tap({step.x, step.y});
    } else if (command == "down") {
      touchDown({step.x, step.y});
    } else if (command == "move") {
      touchMove({step.x, step.y});
    } else if (command == "up") {
      touchUp({step.x, step.y});
    } else if (command == "drag") {
      drag({step.x, step.y}, {step.x2, step.y2}, step.seconds);
    } else if (command == "zoom") {
      Director::shared().zoomAt({step.x, step.y}, step.factor);
      stepFrames(1);
    } else if (command == "background") {
      background();
    } else if (command == "foreground") {
      foreground();
    } else if (command == "advance-clock") {
      clock::advance(step.seconds);
    } else if (command == "screenshot") {
      if (!screenshot(step.text)) {
        std::fprintf(stderr, "jarbloom: %s:%d: cannot write the picture %s: %s\n", path.c_str(), step.line,
                     quote(step.text).c_str(), screenshotFailure_.c_str());
        return kExitSystem;
      }
    } else if (command == "quit") {
      break;
    } else if (command == "tap-picture" || command == "expect-picture") {
      NodePtr node = findVisibleByPicture(step.text);
      if (!node) return command == "tap-picture" ? expectFailed("no visible node shows " + quote(step.text))
                                                 : expectFailed(quote(step.text) + " is not on screen");
      if (command == "tap-picture") tap(centreOf(*node));
    } else if (command == "tap-picture-beside") {
      NodePtr label = findVisibleByText(step.text2);
      if (!label) return expectFailed("no visible label shows " + quote(step.text2));
      NodePtr node = findVisibleByPictureBeside(step.text, *label);
      if (!node) return expectFailed("no visible node shows " + quote(step.text));
      tap(centreOf(*node));
    } else if (command == "drag-picture") {
      NodePtr node = findVisibleByPicture(step.text);
      if (!node) return expectFailed("no visible node shows " + quote(step.text));
      drag(centreOf(*node), {step.x, step.y}, step.seconds);
    } else if (command == "tap-text" || command == "expect-text") {
      NodePtr node = findVisibleByText(step.text);
      if (!node) return expectFailed("no visible label shows " + quote(step.text));
      if (command == "tap-text") tap(centreOf(*node));
    }
    if (options_.checkLayout) checkLayout(step.line);
    if (options_.checkLanguage) checkLanguage(step.line);
    if (Director::shared().isEnding()) break;
  }
  if (!foreignTexts.empty()) {
    std::fprintf(stderr, "jarbloom: %s: the language check found texts of another language on the screens above\n",
                 path.c_str());
    result = kExitExpectation;
  }
  if (!layoutFaults.empty()) {
    std::fprintf(stderr, "jarbloom: %s: the layout check found faults on the screens above\n", path.c_str());
    result = kExitExpectation;
  }
  return result;
}

}  // namespace jb
