// The headless input script: one command a line, coordinates in design units.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "desktop/Runner.h"
#include "engine/scene/Director.h"
#include "engine/system/GameClock.h"

namespace jb {
namespace {

std::string restOfLine(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  size_t start = rest.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  size_t end = rest.find_last_not_of(" \t\r");
  return rest.substr(start, end - start + 1);
}

}  // namespace

int Runner::runScript(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "jarbloom: cannot read the script \"%s\"\n", path.c_str());
    return 2;
  }
  std::string line;
  int lineNumber = 0;
  auto bad = [&](const std::string& why) {
    std::fprintf(stderr, "jarbloom: %s:%d: %s\n", path.c_str(), lineNumber, why.c_str());
    return 2;
  };
  auto expectFailed = [&](const std::string& why) {
    std::fprintf(stderr, "jarbloom: %s:%d: expectation failed: %s\n", path.c_str(), lineNumber, why.c_str());
    return 4;
  };
  while (std::getline(file, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string command;
    if (!(in >> command) || command[0] == '#') continue;
    float x = 0, y = 0, x2 = 0, y2 = 0, s = 0;
    // The first scene enters on the first frame. A script that starts by touching, looking or
    // taking a picture means that first frame, not the empty screen before it.
    const bool waitsOrSteers = command == "wait" || command == "advance-clock" || command == "quit" ||
                               command == "background" || command == "foreground";
    if (!waitsOrSteers && Director::shared().getFrameCount() == 0) stepFrames(1);
    if (command == "wait") {
      if (!(in >> s) || s < 0) return bad("wait wants seconds");
      stepSeconds(s);
    } else if (command == "tap" || command == "down" || command == "move" || command == "up") {
      if (!(in >> x >> y)) return bad(command + " wants X Y");
      if (command == "tap") tap({x, y});
      if (command == "down") touchDown({x, y});
      if (command == "move") touchMove({x, y});
      if (command == "up") touchUp({x, y});
    } else if (command == "drag") {
      if (!(in >> x >> y >> x2 >> y2 >> s)) return bad("drag wants X1 Y1 X2 Y2 S");
      drag({x, y}, {x2, y2}, s);
    } else if (command == "zoom") {
      // The mouse wheel or a pinch at (X, Y): FACTOR above 1 zooms in, below 1 out.
      if (!(in >> x >> y >> s) || s <= 0) return bad("zoom wants X Y FACTOR (FACTOR above 0)");
      Director::shared().zoomAt({x, y}, s);
      stepFrames(1);
    } else if (command == "background") {
      background();
    } else if (command == "foreground") {
      foreground();
    } else if (command == "advance-clock") {
      if (!(in >> s)) return bad("advance-clock wants seconds");
      clock::advance(s);
    } else if (command == "screenshot") {
      std::string target = restOfLine(in);
      if (target.empty()) return bad("screenshot wants a file");
      if (!screenshot(target)) return bad("cannot write " + target);
    } else if (command == "quit") {
      break;
    } else if (command == "tap-picture" || command == "expect-picture") {
      std::string picture = restOfLine(in);
      if (picture.empty()) return bad(command + " wants a picture file name");
      NodePtr node = findVisibleByPicture(picture);
      if (!node) return command == "tap-picture" ? expectFailed("no visible node shows \"" + picture + "\"")
                                                 : expectFailed("\"" + picture + "\" is not on screen");
      if (command == "tap-picture") tap(centreOf(*node));
    } else if (command == "drag-picture") {
      std::string picture;
      if (!(in >> picture >> x >> y >> s)) return bad("drag-picture wants FILE X Y S");
      NodePtr node = findVisibleByPicture(picture);
      if (!node) return expectFailed("no visible node shows \"" + picture + "\"");
      drag(centreOf(*node), {x, y}, s);
    } else if (command == "tap-text" || command == "expect-text") {
      std::string text = restOfLine(in);
      if (text.empty()) return bad(command + " wants a text");
      NodePtr node = findVisibleByText(text);
      if (!node) return expectFailed("no visible label shows \"" + text + "\"");
      if (command == "tap-text") tap(centreOf(*node));
    } else {
      return bad("unknown command \"" + command + "\"");
    }
    if (Director::shared().isEnding()) break;
  }
  return 0;
}

}  // namespace jb
