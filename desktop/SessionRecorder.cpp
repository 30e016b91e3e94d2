/*
 * Turns the calls of a live session into lines of a replay script. Frames are only counted as they
 * pass; the next input, background change or clock jump first writes the count as one wait line
 * through flushWait(), then its own line, so the script keeps the order of events. Before open()
 * succeeds and after close(), the recording calls do nothing.
 */
#include "desktop/SessionRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "desktop/Runner.h"

namespace jb {

SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::filesystem::path& file, double clockStart, long seed) {
  close();
  out_ = std::fopen(file.c_str(), "w");
  if (!out_) {
    failure_ = "cannot write \"" + file.string() + "\": " + std::strerror(errno);
    return false;
  }
  // Line buffered in effect: a session that ends in a crash keeps everything up to it.
  std::setvbuf(out_, nullptr, _IOLBF, 0);
  char header[256];
  std::snprintf(header, sizeof header,
                "# A desktop session. Replay it on a copy of the save it started from:\n"
                "#   jarbloom --headless --clock %.0f --seed %ld --save-dir DIR --script FILE",
                clockStart, seed);
  // The header has no final newline because line() adds it.
  line(header);
  return true;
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

void SessionRecorder::close() {
  if (!out_) return;
  // The trailing frames have to be written while the file is still open.
  flushWait();
  std::fclose(out_);
  out_ = nullptr;
}

void SessionRecorder::line(const std::string& text) {
  if (!out_) return;
  std::fputs(text.c_str(), out_);
  std::fputc('\n', out_);
}

}  // namespace jb
