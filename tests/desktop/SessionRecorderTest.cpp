// What --record writes is a script the headless runner reads back as the same session: the same
// inputs in the same order, the same number of frames between them, the clock's jumps.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/HeadlessScript.h"
#include "desktop/Runner.h"
#include "desktop/SessionRecorder.h"
#include "tests/support/Harness.h"

namespace {

using jb::SessionRecorder;

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SessionRecorder, WritesAScriptTheRunnerReadsBackAsTheSameSession) {
  jbtest::TempDir dir;
  const auto file = dir.path() / "session.script";
  {
    SessionRecorder rec;
    ASSERT_TRUE(rec.open(file, 1768467600, 9));
    for (int i = 0; i < 5; ++i) rec.frame();
    rec.down({10.5f, 20.25f});
    for (int i = 0; i < 200; ++i) rec.frame();
    rec.move({11, 21});
    rec.up({12, 22});
    rec.zoom({160, 284}, 1.1f);
    rec.frame();  // the zoom's own frame in the replay
    rec.frame();
    rec.background();
    rec.advanceClock(3600);
    rec.foreground();
    rec.frame();
    rec.advanceClock(0);  // nothing to write
  }
  const std::string text = readAll(file);
  EXPECT_NE(text.find("--clock 1768467600 --seed 9"), std::string::npos) << text;

  std::istringstream in(text);
  const jb::ParsedScript parsed = jb::parseScript(in, dir.path() / "save");
  ASSERT_EQ(parsed.badLine, 0) << parsed.problem << "\n" << text;
  struct Expected {
    const char* command;
    long frames;  // for wait
    float x, y;
  };
  const std::vector<Expected> expected = {
      {"wait", 5, 0, 0},     {"down", 0, 10.5f, 20.25f}, {"wait", 200, 0, 0},       {"move", 0, 11, 21},
      {"up", 0, 12, 22},     {"zoom", 0, 160, 284},      {"wait", 1, 0, 0},         {"background", 0, 0, 0},
      {"advance-clock", 0, 0, 0}, {"foreground", 0, 0, 0}, {"wait", 1, 0, 0},
  };
  ASSERT_EQ(parsed.steps.size(), expected.size()) << text;
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& step = parsed.steps[i];
    SCOPED_TRACE(text);
    EXPECT_EQ(step.command, expected[i].command) << "line " << step.line;
    if (step.command == "wait") {  // the runner steps lround(S / frame) frames
      EXPECT_EQ(std::lround(step.seconds / jb::Runner::kFrameSeconds), expected[i].frames) << "line " << step.line;
    }
    if (step.command == "down" || step.command == "move" || step.command == "up" || step.command == "zoom") {
      EXPECT_FLOAT_EQ(step.x, expected[i].x);
      EXPECT_FLOAT_EQ(step.y, expected[i].y);
    }
    if (step.command == "zoom") {
      EXPECT_NEAR(step.factor, 1.1f, 1e-5f);
    }
    if (step.command == "advance-clock") {
      EXPECT_EQ(step.seconds, 3600);
    }
  }
}

TEST(SessionRecorder, AFileThatCannotBeWrittenIsSaidWithItsName) {
  jbtest::TempDir dir;
  SessionRecorder rec;
  EXPECT_FALSE(rec.open(dir.path() / "missing" / "session.script", 0, 1));
  EXPECT_NE(rec.failure().find("missing/session.script"), std::string::npos) << rec.failure();
  rec.frame();
  rec.down({1, 2});  // a recorder that is not open takes input and writes nothing
  EXPECT_FALSE(rec.isOpen());
}

TEST(SessionRecorder, ADiskThatFillsDuringTheSessionEndsTheRecordingAndIsSaid) {
  jbtest::TempDir dir;
  const auto file = dir.path() / "session.script";
  SessionRecorder rec;
  ASSERT_TRUE(rec.open(file, 1768467600, 9));
  // The file may grow by a few lines only, as on a disk that fills: the system refuses the rest
  // of a write (EFBIG, with the signal it would send ignored).
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = rlim_t(std::filesystem::file_size(file) + 40);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int i = 0; i < 50; ++i) {
    rec.frame();
    rec.down({float(i), 2});
    rec.up({float(i), 2});
  }
  const bool closed = rec.close();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(closed);
  EXPECT_NE(rec.failure().find("cannot write \"" + file.string() + "\": File too large"), std::string::npos)
      << rec.failure();
  EXPECT_FALSE(rec.isOpen()) << "a recording with a lost line goes on";
}

}  // namespace
