#include "desktop/SessionRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "desktop/Runner.h"
#include "engine/system/Log.h"
#include "engine/system/Quoted.h"

namespace jb {

SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::filesystem::path& file, double clockStart, long seed) {
  close();
  failure_.clear();
  started_ = false;
  file_ = file;
  out_ = std::fopen(file.c_str(), "w");
  if (!out_) {
    fail(errno);
    return false;
  }
  // Line buffered in effect: a session that ends in a crash keeps everything up to it.
  std::setvbuf(out_, nullptr, _IOLBF, 0);
  char header[256];
  std::snprintf(header, sizeof header,
                "# A desktop session. Replay it on a copy of the save it started from:\n"
                "#   jarbloom --headless --clock %.0f --seed %ld --save-dir DIR --script FILE",
                clockStart, seed);
  line(header);
  started_ = isOpen();
  return started_;
}

void SessionRecorder::frame() {
  if (!out_) return;
  ++framesTotal_;
  if (framesOwed_ > 0) {
    --framesOwed_;
    return;
  }
  ++frames_;
}

void SessionRecorder::flushWait() {
  if (frames_ == 0) return;
  // Whole frames: the replay turns the seconds back into the same count (it rounds).
  char text[64];
  // 90 frames of 1/60 s become "wait 1.500000"; six decimals are off by far less than half a
  // frame.
  std::snprintf(text, sizeof text, "wait %.6f", double(frames_) * double(Runner::kFrameSeconds));
  frames_ = 0;
  line(text);
}

void SessionRecorder::touch(const char* command, Vec2 p) {
  if (!out_) return;
  flushWait();
  char text[96];
  std::snprintf(text, sizeof text, "%s %.2f %.2f", command, double(p.x), double(p.y));
  line(text);
}

void SessionRecorder::zoom(Vec2 p, float factor) {
  if (!out_) return;
  flushWait();
  char text[96];
  std::snprintf(text, sizeof text, "zoom %.2f %.2f %.6f", double(p.x), double(p.y), double(factor));
  line(text);
  // The next frame() call pays this off instead of counting, or the replay would step that frame
  // twice.
  ++framesOwed_;
}

void SessionRecorder::background() {
  if (!out_) return;
  flushWait();
  line("background");
}

void SessionRecorder::foreground() {
  if (!out_) return;
  flushWait();
  line("foreground");
}

void SessionRecorder::advanceClock(double seconds) {
  if (!out_ || seconds == 0) return;
  flushWait();
  char text[64];
  std::snprintf(text, sizeof text, "advance-clock %.0f", seconds);
  line(text);
}

bool SessionRecorder::close() {
  if (!out_) return failure_.empty();
  flushWait();
  if (!out_) return false;
  std::FILE* out = out_;
  out_ = nullptr;
  // The last lines may wait in the buffer until the close, and some file systems tell of a full
  // disk only then.
  if (std::fclose(out) != 0 && failure_.empty()) fail(errno);
  return failure_.empty();
}

void SessionRecorder::line(const std::string& text) {
  if (!out_) return;
  if (std::fputs(text.c_str(), out_) == EOF || std::fputc('\n', out_) == EOF) fail(errno);
}

void SessionRecorder::fail(int error) {
  failure_ = "cannot write " + quote(file_.native()) + ": " + std::strerror(error);
  if (!out_) return;
  // What follows a lost line would not replay as the session: the recording ends here.
  std::fclose(out_);
  out_ = nullptr;
  // A failure at the start is the caller's to report; one in the middle of play is said at once.
  if (started_) logWarning("the session is no longer recorded: " + failure_);
}

}  // namespace jb
