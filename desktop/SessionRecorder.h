#pragma once
// Writes what a player does in the desktop window as a headless script (HeadlessScript.h), so a
// session someone reports can be played again without a window: the frames between inputs as
// `wait`, the finger as `down`/`move`/`up`, the wheel as `zoom`, minimising as
// `background`/`foreground`, and the wall clock's jumps (time spent minimised, frames the machine
// could not keep up with) as `advance-clock`. The desktop loop steps fixed 1/60 s frames while it
// records, so the replay's frames are the very frames the player saw.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/math/Geometry.h"

namespace jb {

class SessionRecorder {
 public:
  SessionRecorder() = default;
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Starts the file with how to replay it: the clock and the seed the session began with.
  bool open(const std::filesystem::path& file, double clockStart, long seed);
  bool isOpen() const { return out_ != nullptr; }
  // Why the recording could not be written (at open, or a write or the close later, a full disk
  // say); empty while every line has reached the file. A failed recording stops there.
  const std::string& failure() const { return failure_; }

  // One game frame stepped.
  void frame();
  void down(Vec2 p) { touch("down", p); }
  void move(Vec2 p) { touch("move", p); }
  void up(Vec2 p) { touch("up", p); }
  // The replay steps one frame after each zoom: that frame is the zoom's, not a wait's.
  void zoom(Vec2 p, float factor);
  void background();
  void foreground();
  void advanceClock(double seconds);
  // Writes what is still pending and closes the file; false when any of it could not be written.
  bool close();

 private:
  void touch(const char* command, Vec2 p);
  void flushWait();
  void line(const std::string& text);
  void fail(int error);

  std::FILE* out_ = nullptr;
  std::filesystem::path file_;
  bool started_ = false;  // the header is written
  std::string failure_;
  long frames_ = 0;       // stepped since the last line
  long framesTotal_ = 0;  // stepped since the start
  int framesOwed_ = 0;    // frames the replay steps by itself (after a zoom, before the first input)
};

}  // namespace jb
