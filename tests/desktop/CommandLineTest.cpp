// The jarbloom program as a player's shell runs it: values it cannot honour, on the command line
// or in a script, are refused with exit 2 and a message naming the flag or the script line, before
// anything runs; and SIGTERM or SIGINT end a run through the background steps, with exit 0.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/desktop/RunGame.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/Harness.h"
#include "tests/support/RunTool.h"

namespace {

namespace fs = std::filesystem;
using jbtest::GameProcess;
using jbtest::TempDir;

const std::string kEpoch = "1768467600";  // the tests' fixed morning (Harness.h)
// Software drawing and no sound: the same in every build, sanitizers included.
const std::vector<std::string> kEnv = {"SDL_AUDIODRIVER=dummy", "JB_HEADLESS_RENDERER=software"};

// A window, though nobody can see it. The window's GL driver (Mesa) leaks a little at exit, which
// the sanitizer build would count against the run's exit code; what is tested is the run's own.
std::vector<std::string> windowedEnv() {
  std::vector<std::string> env = kEnv;
  env.push_back("SDL_VIDEODRIVER=offscreen");
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
  return env;
}

struct Case {
  std::vector<std::string> args;
  std::string script;  // when given, written to {script} and passed as --script {script}
  int code;
  std::vector<std::string> says;  // each is in what the program printed
  std::string absent = {};        // a file the run must not have made
  bool headless = true;
  size_t mostOut = 0;             // when given, the program printed at most this many bytes
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_.path() / "file.txt") << "a file, not a directory\n";
    fs::create_directories(dir_.path() / "empty");
  }
  std::string expand(std::string s) const {
    const std::pair<std::string, std::string> names[] = {
        {"{dir}", dir_.str()},
        {"{file}", (dir_.path() / "file.txt").string()},
        {"{empty}", (dir_.path() / "empty").string()},
        {"{script}", (dir_.path() / "play.script").string()},
        {"{content}", JB_CONTENT_DIR},
        {"{save}", (dir_.path() / "save").string()},
        {"{relsave}", fs::relative(dir_.path() / "save").string()},
    };
    for (const auto& [name, value] : names)
      for (size_t at; (at = s.find(name)) != std::string::npos;) s.replace(at, name.size(), value);
    return s;
  }
  bool has(const std::vector<std::string>& args, const char* flag) const {
    return std::find(args.begin(), args.end(), flag) != args.end();
  }
  // Runs one case with the defaults it does not set itself: headless, a fresh save directory, the
  // build's content and the tests' clock.
  jbtest::GameRun run(const Case& c) {
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(expand(a));
    if (c.headless && !has(args, "--headless")) args.insert(args.begin(), "--headless");
    if (!has(args, "--save-dir")) args.insert(args.end(), {"--save-dir", (dir_.path() / "save").string()});
    if (!has(args, "--content")) args.insert(args.end(), {"--content", JB_CONTENT_DIR});
    if (!has(args, "--clock")) args.insert(args.end(), {"--clock", kEpoch});
    if (!c.script.empty()) {
      std::ofstream(expand("{script}")) << expand(c.script);
      args.insert(args.end(), {"--script", expand("{script}")});
    }
    return jbtest::runGameProcess(args, c.headless ? kEnv : windowedEnv());
  }
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string trace;
      for (const auto& a : c.args) trace += a.substr(0, 200) + " ";
      SCOPED_TRACE(trace + (c.script.empty() ? "" : "| script: " + c.script.substr(0, 200)));
      const jbtest::GameRun r = run(c);
      EXPECT_EQ(r.code, c.code) << r.out.substr(0, 4000);
      if (c.mostOut) {
        EXPECT_LE(r.out.size(), c.mostOut) << r.out.substr(0, 4000);
      }
      for (const std::string& s : c.says) EXPECT_NE(r.out.find(expand(s)), std::string::npos) << r.out.substr(0, 4000);
      if (!c.absent.empty()) {
        EXPECT_FALSE(fs::exists(expand(c.absent))) << "something ran before the refusal";
      }
    }
  }

  TempDir dir_;
};

}  // namespace

TEST_F(CommandLine, FlagValuesAreReadWholeWithinTheirRangesOrRefusedNamingTheFlag) {
  const std::string seconds = "--seconds wants seconds of game time from 0 to 2592000";
  const std::string size = "--size wants WxH, whole pixels from 16 to 8192 a side";
  const std::string clock = "--clock wants seconds since the epoch from -2147483648 to 2147483647";
  const std::string seed = "--seed wants a whole number from 0 to 4294967295";
  check({
      {{"--seconds", "1e12"}, "", 2, {seconds, "got \"1e12\""}},
      {{"--seconds", "inf"}, "", 2, {seconds}},
      {{"--seconds", "nan"}, "", 2, {seconds}},
      {{"--seconds", "-5"}, "", 2, {seconds}},
      {{"--seconds", "1e400"}, "", 2, {seconds}},
      {{"--seconds", "2592001"}, "", 2, {seconds}},
      {{"--seconds", "3s"}, "", 2, {seconds}},
      {{"--seconds", "0x10"}, "", 2, {seconds}},
      {{"--seconds", ""}, "", 2, {seconds, "got nothing"}},
      {{"--seconds", "0.5"}, "", 0, {}},
      {{"--seconds", "0"}, "", 0, {}},
      {{"--size", "4294967297x4294967300"}, "", 2, {size}},
      {{"--size", "64x64junk"}, "", 2, {size, "got \"64x64junk\""}},
      {{"--size", "100000x100000"}, "", 2, {size}},
      {{"--size", "15x100"}, "", 2, {size}},
      {{"--size", "-64x64"}, "", 2, {size}},
      {{"--size", "64x"}, "", 2, {size}},
      {{"--size", "64*64"}, "", 2, {size}},
      {{"--size", "64.5x64"}, "", 2, {size}},
      {{"--size", "64x64", "--seconds", "0.1"}, "", 0, {}},
      {{"--size", "16X8192", "--seconds", "0"}, "", 0, {}},
      {{"--clock", "1e12"}, "", 2, {clock}},
      {{"--clock", "2147483648"}, "", 2, {clock}},
      {{"--clock", "-2147483649"}, "", 2, {clock}},
      {{"--clock", "nan"}, "", 2, {clock}},
      {{"--clock", "2147483647", "--seconds", "0"}, "", 0, {}},
      {{"--clock", "2147483000", "--seconds", "1000"},
       "",
       2,
       {"--seconds with --clock 2147483000 would take the clock to 2147484000"}},
      {{"--seed", "-1"}, "", 2, {seed}},
      {{"--seed", "4294967296"}, "", 2, {seed}},
      {{"--seed", "99999999999999999999"}, "", 2, {seed}},
      {{"--seed", "1.5"}, "", 2, {seed}},
      {{"--seed", "4294967295", "--seconds", "0.1"}, "", 0, {}},
      {{"--seconds", "1"}, "", 2, {"need --headless"}, "", false},
      {{"--frobnicate"}, "", 2, {"frobnicate"}},
  });
}

TEST_F(CommandLine, PathsThatCannotServeAreRefusedNamingTheFlagAndThePath) {
  check({
      {{"--script", "{dir}"}, "", 2, {"--script wants a file to read, but \"{dir}\" is a directory"}},
      {{"--script", "{dir}/none.script"}, "", 2, {"--script wants a file to read, but \"{dir}/none.script\" does not exist"}},
      {{"--script", ""}, "", 2, {"--script wants a file to read, got nothing"}},
      {{"--save-dir", "{file}", "--seconds", "0"}, "", 2, {"--save-dir wants a directory, but \"{file}\" is not one"}},
      {{"--save-dir", "{file}/save"}, "", 2, {"--save-dir wants a directory, but \"{file}\" on the way to it is not a directory"}},
      {{"--save-dir", ""}, "", 2, {"--save-dir wants a directory, got nothing"}},
      {{"--save-dir", "{dir}/new/save", "--seconds", "0"}, "", 0, {}},
      {{"--content", "{file}"}, "", 2, {"--content wants a directory, but \"{file}\" is not one"}},
      {{"--content", "{dir}/none"}, "", 2, {"--content wants a directory, but \"{dir}/none\" does not exist"}},
      {{"--content", ""}, "", 2, {"--content wants a directory, got nothing"}},
      // A folder without the game's content is a content error: the tables name what is missing.
      {{"--content", "{empty}", "--seconds", "0"}, "", 3, {"CSV/"}},
      {{"--screenshot", "{dir}"}, "", 2, {"--screenshot wants a file to write, but \"{dir}\" is a directory"}},
      {{"--screenshot", "{file}/shot.png"}, "", 2, {"--screenshot wants a file to write, but \"{file}\" on the way to it is not a directory"}},
      {{"--screenshot", ""}, "", 2, {"--screenshot wants a file to write, got nothing"}},
      {{"--screenshot", "{dir}/shots/end.png", "--seconds", "0.1"}, "", 0, {}},
      // A recording is of a window; it is refused before any window opens.
      {{"--record", "{dir}"}, "", 2, {"--record wants a file to write, but \"{dir}\" is a directory"}, "", false},
      {{"--record", ""}, "", 2, {"--record wants a file to write, got nothing"}, "", false},
      {{"--record", "{dir}/session.script"}, "", 2, {"--record records a desktop session"}},
  });
  EXPECT_TRUE(fs::exists(dir_.path() / "shots" / "end.png"));
}

TEST_F(CommandLine, ScriptLinesAreReadByTheSameRulesAndRefusedNamingTheLineBeforeAnythingRuns) {
  const std::string at = "play.script:";
  check({
      {{}, "wait 1e12\n", 2, {at + "1: wait S wants seconds of game time from 0 to 2592000"}},
      {{}, "# a comment\n\nwait nan\n", 2, {at + "3: wait S wants seconds of game time"}},
      {{}, "wait inf\n", 2, {at + "1: wait S wants seconds"}},
      {{}, "wait -1\n", 2, {at + "1: wait S wants seconds"}},
      {{}, "wait 5s\n", 2, {at + "1: wait S wants seconds"}},
      {{}, "wait 1 2\n", 2, {at + "1: wait wants S"}},
      {{}, "drag 1 2 3 4 1e12\n", 2, {at + "1: drag S wants seconds of game time"}},
      {{}, "drag 1 2 3 4 nan\n", 2, {at + "1: drag S wants seconds"}},
      {{}, "drag-picture ok.png 1 2 inf\n", 2, {at + "1: drag-picture S wants seconds"}},
      {{}, "tap 1 2junk\n", 2, {at + "1: tap Y wants a number from -10000 to 10000, got \"2junk\""}},
      {{}, "tap nan 2\n", 2, {at + "1: tap X wants a number"}},
      {{}, "tap 1 2 3\n", 2, {at + "1: tap wants X Y"}},
      {{}, "move 1e5 2\n", 2, {at + "1: move X wants a number"}},
      {{}, "zoom 1 2 0\n", 2, {at + "1: zoom FACTOR wants a number from 0.01 to 100"}},
      {{}, "zoom 1 2 inf\n", 2, {at + "1: zoom FACTOR wants"}},
      {{}, "background now\n", 2, {at + "1: background takes nothing"}},
      {{}, "advance-clock inf\n", 2, {at + "1: advance-clock S wants a number"}},
      {{}, "advance-clock -5e9\n", 2, {at + "1: advance-clock S wants a number from -4294967295 to 4294967295"}},
      {{}, "screenshot {dir}\n", 2, {at + "1: screenshot FILE wants a file to write, but \"{dir}\" is a directory"}},
      // Every line is read before the first runs: the picture of line 2 is never taken.
      {{}, "wait 0.5\nscreenshot {dir}/early.png\njump\n", 2, {at + "3: unknown command \"jump\""}, "{dir}/early.png"},
      {{}, "wait 0.1\nexpect-text nothing says this\n", 4, {at + "2: expectation failed"}},
      {{}, "wait 0.5\nadvance-clock -3600\ntap 160 284\nzoom 160 284 1.1\ndrag 10 10 20 20 0.2\n", 0, {}},
  });
}

TEST_F(CommandLine, TheClockIsNotCarriedPastWhatTheGameCanStore) {
  const std::string outside = "outside -2147483648 to 2147483647";
  check({
      {{"--clock", "2147483000"}, "wait 2000\n", 2, {"play.script:1: wait would take the clock to 2147485000", outside}},
      {{"--clock", "2147483000"}, "wait 1\ndrag 1 1 2 2 999.99\n", 2, {"play.script:2: drag would take the clock to"}},
      {{}, "advance-clock 1e9\n", 2, {"play.script:1: advance-clock would take the clock to 2768467600", outside}},
      {{}, "advance-clock -4e9\n", 2, {"play.script:1: advance-clock would take the clock to"}},
      // Where the script left the clock, the seconds after it cannot go on.
      {{"--seconds", "500000"}, "advance-clock 378532400\n", 2, {"--seconds would take the clock to 2147500000"}},
      {{"--clock", "-2147483648"}, "advance-clock 4294967295\n", 0, {}},
  });
}

TEST_F(CommandLine, ALeadingByteOrderMarkIsSkippedAndLongValuesAreCutInMessages) {
  const std::string at = "play.script:";
  const std::string longText(2'000'000, 'x');
  std::string longChinese;
  for (int i = 0; i < 300'000; ++i) longChinese += "字";
  const std::string ellipsis = "\xE2\x80\xA6\"";
  check({
      {{}, "\xEF\xBB\xBFwait 0.1\nexpect-text nothing says this\n", 4, {at + "2: expectation failed"}},
      {{}, "\xEF\xBB\xBFjump\n", 2, {at + "1: unknown command \"jump\""}},
      // The whole line is kept to look for; the message shows its start and its length.
      {{}, "wait 0.1\ntap-text " + longText + "\n", 4, {at + "2: expectation failed: no visible label shows \"xxx",
                                                        ellipsis + " (2000000 bytes)"}, "", true, 4096},
      // Cut at a whole character: the ellipsis follows a complete one.
      {{}, "wait 0.1\nexpect-text " + longChinese + "\n", 4, {"字" + ellipsis + " (900000 bytes)"}, "", true, 4096},
      {{}, longText + "\n", 2, {at + "1: unknown command \"xxx", ellipsis + " (2000000 bytes)"}, "", true, 4096},
      {{}, "background " + longText + "\n", 2, {at + "1: background takes nothing, got \"xxx"}, "", true, 4096},
      {{}, "screenshot {dir}/" + longText + "\n", 2, {at + "1: screenshot FILE wants a file to write", "cannot be used: File name too long"}, "", true, 4096},
      {{"--size", std::string(100'000, '9')}, "", 2, {"--size wants WxH", ellipsis + " (100000 bytes)"}, "", true, 4096},
      {{"--" + std::string(100'000, 'f')}, "", 2, {"--fff", "\xE2\x80\xA6 (", " bytes)"}, "", true, 4096},
  });
}

TEST_F(CommandLine, OutputsOntoTheGamesOwnFilesAreRefusedHoweverTheyAreSpelled) {
  // A played save stands for the player's: no refusal may change a byte of what it holds.
  ASSERT_EQ(run({{"--seconds", "1"}, "", 0, {}}).code, 0);
  const fs::path save = dir_.path() / "save";
  fs::create_directories(save / "shares");
  std::ofstream(save / "shares" / "1.jpg") << "a posted photo";
  fs::create_symlink(save / "save.db", dir_.path() / "link.png");
  fs::create_symlink(save / "save.db-wal", dir_.path() / "dangling.png");  // the next commit makes it
  fs::create_hard_link(save / "save.db", dir_.path() / "hard.png");
  fs::create_directory_symlink(save, dir_.path() / "alias");
  const jbtest::ToolRun before = jbtest::runTool({"save", "dump", save.string()});
  ASSERT_EQ(before.code, 0) << before.out;

  const std::string refused = " wants a file to write outside the game's own, but ";
  const std::string shot = "--screenshot" + refused;
  check({
      {{"--screenshot", "{save}/save.db"}, "", 2, {shot + "\"{save}/save.db\" is the save store \"save.db\" in the save folder \"{save}\""}},
      {{"--screenshot", "{save}/save.db-wal"}, "", 2, {shot, "the save store \"save.db-wal\""}},
      {{"--screenshot", "{save}/save.db-shm"}, "", 2, {shot, "the save store \"save.db-shm\""}},
      {{"--screenshot", "{save}/save.db-journal"}, "", 2, {shot, "the save store \"save.db-journal\""}},
      {{"--screenshot", "{save}/save.db.corrupt-1700000000"}, "", 2, {shot, "the save store \"save.db.corrupt-1700000000\""}},
      {{"--screenshot", "{relsave}/save.db"}, "", 2, {shot + "\"{relsave}/save.db\" is the save store \"save.db\""}},
      {{"--screenshot", "{save}/../save/./save.db-wal"}, "", 2, {shot, "the save store \"save.db-wal\""}},
      {{"--screenshot", "{dir}/alias/save.db"}, "", 2, {shot, "the save store \"save.db\""}},
      {{"--screenshot", "{dir}/link.png"}, "", 2, {shot + "\"{dir}/link.png\" is the save store \"save.db\""}},
      {{"--screenshot", "{dir}/dangling.png"}, "", 2, {shot, "the save store \"save.db-wal\""}},
      {{"--screenshot", "{dir}/hard.png"}, "", 2, {shot, "the save store \"save.db\"", "(a hard link to it)"}},
      {{"--screenshot", "{save}/desktop.json"}, "", 2, {shot, "the desktop settings \"desktop.json\""}},
      {{"--screenshot", "{save}/desktop.json.new"}, "", 2, {shot, "the desktop settings \"desktop.json.new\""}},
      {{"--screenshot", "{save}/screenshot.jpg"}, "", 2, {shot, "the room's photo \"screenshot.jpg\""}},
      {{"--screenshot", "{save}/analytics.jsonl"}, "", 2, {shot, "the analytics log \"analytics.jsonl\""}},
      {{"--screenshot", "{save}/shares/1.jpg"}, "", 2, {shot, "the posted photos \"shares/1.jpg\""}},
      {{"--save-dir", "{dir}/alias", "--screenshot", "{save}/save.db"}, "", 2, {shot, "the save store \"save.db\""}},
      {{"--record", "{save}/save.db-wal"}, "", 2, {"--record" + refused, "the save store \"save.db-wal\""}, "", false},
      {{"--record", "{dir}/link.png"}, "", 2, {"--record" + refused, "the save store \"save.db\""}, "", false},
      // A script is checked whole before its first line runs: the early picture is never taken.
      {{}, "wait 0.1\nscreenshot {dir}/early.png\nscreenshot {save}/save.db-wal\n", 2,
       {"play.script:3: screenshot FILE" + refused + "\"{save}/save.db-wal\" is the save store"}, "{dir}/early.png"},
      {{}, "screenshot {dir}/hard.png\n", 2, {"play.script:1: screenshot FILE" + refused, "(a hard link to it)"}},
  });
  const jbtest::ToolRun after = jbtest::runTool({"save", "dump", save.string()});
  EXPECT_EQ(after.code, 0) << after.out;
  EXPECT_EQ(after.out, before.out) << "a refused output changed the save";
  EXPECT_EQ(fs::file_size(save / "shares" / "1.jpg"), std::string("a posted photo").size());

  // Any other name in the folder is the player's to use.
  check({{{"--screenshot", "{save}/mine.png", "--seconds", "0.1"}, "", 0, {}}});
  EXPECT_GT(fs::file_size(save / "mine.png"), 0u);

  // Without --save-dir the folder is the default one, judged the same way.
  const fs::path data = dir_.path() / "data";
  const jbtest::GameRun r = jbtest::runGameProcess(
      {"--headless", "--content", JB_CONTENT_DIR, "--screenshot", (data / "jarbloom" / "save.db").string()},
      {kEnv[0], kEnv[1], "XDG_DATA_HOME=" + data.string()});
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("the save store \"save.db\" in the save folder \"" + (data / "jarbloom").string() + "\""),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(data / "jarbloom" / "save.db")) << "the game ran before the refusal";
}

TEST_F(CommandLine, AWriteThatFailsIsAFailureNamedWithItsExitCode) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  fs::create_symlink("/dev/full", dir_.path() / "full.jpg");
  const std::string full = ": No space left on device";
  check({
      {{"--screenshot", "/dev/full", "--seconds", "0.1"}, "", 5, {"--screenshot cannot write \"/dev/full\"" + full}},
      {{"--screenshot", "{dir}/full.jpg", "--seconds", "0.1"}, "", 5, {"--screenshot cannot write \"{dir}/full.jpg\"" + full}},
      {{}, "wait 0.1\nscreenshot /dev/full\nwait 1\n", 5, {"play.script:2: cannot write the picture \"/dev/full\"" + full}},
      {{}, "screenshot {dir}/full.jpg\n", 5, {"play.script:1: cannot write the picture \"{dir}/full.jpg\"" + full}},
      {{"--record", "/dev/full"}, "", 5, {"--record cannot write \"/dev/full\"" + full}, "", false},
  });
}

TEST_F(CommandLine, TheLanguageCheckFailsARunWhoseScreensShowAnotherLanguage) {
  // The story seen, so the launch opens in the room under the launch advert and its close button.
  ASSERT_EQ(run({{"--seconds", "0"}, "", 0, {}}).code, 0);
  ASSERT_EQ(jbtest::runTool({"save", "set", expand("{save}"), "endstory", "bool", "true"}).code, 0);
  // An English table with one text left in Chinese, as a forgotten translation would be.
  jbtest::ContentCopy content;
  const fs::path english = content.strings("en.csv");
  std::string table = jbtest::readFile(english);
  const std::string line = "message.advert.close,Close\n";
  ASSERT_NE(table.find(line), std::string::npos);
  table.replace(table.find(line), line.size(), "message.advert.close,关闭\n");
  jbtest::writeFile(english, table);
  const std::string closing = "wait 0.5\ntap-text 关闭\nwait 0.5\n";
  check({
      {{"--lang", "en", "--check-language", "--content", content.path().string()}, closing, 4,
       {"play.script:1: language: TopScroll: \"关闭\" is not in the language in use",
        "the language check found texts of another language on the screens above"}},
      // Chinese is the language of the Chinese screens; the shipped English has none left.
      {{"--lang", "zh", "--check-language", "--content", content.path().string()}, closing, 0, {}},
      {{"--lang", "en", "--check-language"}, closing, 0, {}},
      // Without it nothing is read, and it reads only what a script reaches.
      {{"--lang", "en", "--content", content.path().string()}, closing, 0, {}},
      {{"--check-language", "--seconds", "0"}, "", 2, {"--check-language reads the screens a --script reaches"}},
  });
}

TEST_F(CommandLine, ARelativeContentFolderServesTheGameTheToolAndTheMonkeyInEverySpelling) {
  // The story seen, so the launch builds the room from its scene file.
  ASSERT_EQ(run({{"--seconds", "0"}, "", 0, {}}).code, 0);
  const std::string save = (dir_.path() / "save").string();
  ASSERT_EQ(jbtest::runTool({"save", "set", save, "endstory", "bool", "true"}).code, 0);
  // Two levels down from where the programs start ("build/content"): a path that leads up first
  // ("../content") would undo a second resolution against the root and hide it.
  const fs::path content = fs::path(JB_CONTENT_DIR).lexically_normal();
  const fs::path from = content.parent_path().parent_path();
  struct Back {
    fs::path to = fs::current_path();
    ~Back() { fs::current_path(to); }
  } back;
  fs::current_path(from);
  const std::string relative = content.lexically_relative(from).string();
  ASSERT_EQ(relative.find(".."), std::string::npos) << relative;
  const std::string name = content.filename().string();
  const std::vector<std::string> spellings = {relative, "./" + relative, relative + "/", relative + "/../" + name};
  int n = 0;
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE("--content " + spelling);
    check({{{"--content", spelling, "--save-dir", save}, "wait 0.2\nexpect-picture room1.png\n", 0, {}}});
    const jbtest::ToolRun tables = jbtest::runTool({"check-tables", spelling});
    EXPECT_EQ(tables.code, 0) << tables.out;
    const std::string busy = (dir_.path() / ("busy-" + std::to_string(++n))).string();
    const jbtest::ToolRun prepared =
        jbtest::runProgram("tools/jarbloom-monkey", {"prepare", "--save-dir", busy, "--content", spelling});
    ASSERT_EQ(prepared.code, 0) << prepared.out;
    const jbtest::ToolRun played = jbtest::runProgram(
        "tools/jarbloom-monkey", {"play", "--seed", "5", "--frames", "120", "--save-dir", busy, "--content", spelling, "--quiet",
                                  "--script-out", busy + ".script"});
    EXPECT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("frames per screen: TopScroll"), std::string::npos) << played.out;
  }
}

TEST_F(CommandLine, TheMonkeysOutputsNeverLandOnTheSaveItPlays) {
  ASSERT_EQ(run({{"--seconds", "0"}, "", 0, {}}).code, 0);
  const fs::path save = dir_.path() / "save";
  const jbtest::ToolRun before = jbtest::runTool({"save", "dump", save.string()});
  // A save folder named like the copy the monkey keeps of its starting save beside its script.
  fs::create_directories(dir_.path() / "kept.script.save");
  fs::copy_file(save / "save.db", dir_.path() / "kept.script.save" / "save.db");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::string s = save.string(), d = dir_.str();
  const Case cases[] = {
      {{"--script-out", s + "/save.db"}, "--script-out \"" + s + "/save.db\" is the save store \"save.db\""},
      {{"--script-out", s + "/../save/save.db-wal"}, "is the save store \"save.db-wal\""},
      {{"--script-out", s + "/desktop.json"}, "is the desktop settings"},
      {{"--script-out", s}, "is the save folder \"" + s + "\" itself"},
      {{"--journal", s + "/save.db-shm"}, "--journal \"" + s + "/save.db-shm\" is the save store \"save.db-shm\""},
      // The copy of the starting save replaces SCRIPT.save wholesale.
      {{"--script-out", d + "/kept.script", "--save-dir", d + "/kept.script.save"},
       "the copy of the starting save, \"" + d + "/kept.script.save\", is the save folder"},
      {{"--script-out", d + "/x", "--save-dir", d + "/x.save/inner"}, "a folder holding the save folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"play", "--seed", "3", "--frames", "30", "--content", JB_CONTENT_DIR};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (std::find(args.begin(), args.end(), "--save-dir") == args.end()) args.insert(args.end(), {"--save-dir", s});
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const jbtest::ToolRun r = jbtest::runProgram("tools/jarbloom-monkey", args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  EXPECT_EQ(jbtest::runTool({"save", "dump", save.string()}).out, before.out) << "a refused output changed the save";
  EXPECT_TRUE(fs::exists(dir_.path() / "kept.script.save" / "save.db"));
}

TEST(ToolOutputs, TheSimulatorsReportNeverLandsOnItsSaveAndAFailedWriteIsAFailure) {
  const bool full = fs::exists("/dev/full");
  struct Case {
    const char* name;
    std::string linkTo;  // what the report file is made to lead to ({out} for the output folder)
    int code;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"summary.txt", "{out}/save/save.db", 2, "summary.txt\" is the save store \"save.db\" in the save folder"},
      {"sessions.csv", "{out}/save/../save/save.db-wal", 2, "sessions.csv\" is the save store \"save.db-wal\""},
      {"money.png", "/dev/full", 5, "money.png: No space left on device"},
      {"sessions.csv", "/dev/full", 5, "sessions.csv"},
  };
  for (const Case& c : cases) {
    if (!full && c.linkTo == "/dev/full") continue;
    SCOPED_TRACE(std::string(c.name) + " -> " + c.linkTo);
    TempDir dir;
    const fs::path out = dir.path() / "sim";
    fs::create_directories(out);
    std::string target = c.linkTo;
    if (target.rfind("{out}", 0) == 0) target = out.string() + target.substr(5);
    fs::create_symlink(target, out / c.name);
    const jbtest::ToolRun r = jbtest::runTool(
        {"simulate", "--days", "1", "--policy", "casual", "--content", JB_CONTENT_DIR, "--out", out.string()});
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  if (full) {
    const jbtest::ToolRun sheet = jbtest::runTool({"contact-sheet", "/dev/full", "--content", JB_CONTENT_DIR});
    EXPECT_EQ(sheet.code, 2) << sheet.out;
    EXPECT_NE(sheet.out.find("cannot write /dev/full: No space left on device"), std::string::npos) << sheet.out;
  }
}

namespace {
// The picture is written whole: a PNG ends with its IEND chunk.
bool wholePng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const std::string kEnd = std::string("IEND") + "\xae\x42\x60\x82";
  return bytes.size() > kEnd.size() && bytes.compare(bytes.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}
}  // namespace

TEST(StopSignals, EndARunThroughTheBackgroundStepsAndExitZero) {
  struct Case {
    const char* name;
    int signal;
    bool headless;
  };
  const Case cases[] = {
      {"SIGTERM, headless", SIGTERM, true},
      {"SIGINT, headless", SIGINT, true},
      {"SIGTERM, windowed", SIGTERM, false},
      {"SIGINT, windowed", SIGINT, false},
  };
  const long epoch = std::stol(kEpoch);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string save = (dir.path() / "save").string();
    // A save holding only an old "gametimer": the launch keeps it (it seeds only missing keys), so
    // a newer one can come only from the background steps.
    fs::create_directories(save);
    ASSERT_EQ(jbtest::runTool({"save", "set", save, "gametimer", "int", "0"}).code, 0);
    std::vector<std::string> args = {"--save-dir", save, "--content", JB_CONTENT_DIR, "--clock", kEpoch};
    std::vector<std::string> env = kEnv;
    const fs::path ready = dir.path() / "ready.png";
    if (c.headless) {
      // Thirty days of game time, many seconds of stepping even on a fast machine: the signal comes
      // long before the end. The script's picture says the launch is over and the stepping is next.
      std::ofstream(dir.path() / "ready.script") << "screenshot " << ready.string() << "\n";
      args.insert(args.end(), {"--headless", "--seconds", "2592000", "--script", (dir.path() / "ready.script").string()});
    } else {
      env = windowedEnv();
    }
    GameProcess game(args, env);
    ASSERT_TRUE(game.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(game.catches(c.signal) && (!c.headless || wholePng(ready))) && std::chrono::steady_clock::now() < deadline &&
           !game.waitFor(std::chrono::milliseconds(0)))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(game.waitFor(std::chrono::milliseconds(0))) << "ended before the signal:\n" << game.output();
    ASSERT_TRUE(game.catches(c.signal)) << "never ready for the signal:\n" << game.output();
    // Into the stepping, so that it is the stepping loop that sees the stop. Should the signal
    // come sooner, the run must still end the same way.
    if (c.headless) std::this_thread::sleep_for(std::chrono::milliseconds(100));

    game.signal(c.signal);
    ASSERT_TRUE(game.waitFor(std::chrono::seconds(30))) << "still running 30 s after the signal";
    EXPECT_EQ(game.killedBy(), 0) << "the signal killed it";
    EXPECT_EQ(game.exitCode(), 0) << game.output();
    const jbtest::ToolRun timer = jbtest::runTool({"save", "get", save, "gametimer"});
    ASSERT_EQ(timer.code, 0) << timer.out;
    const long stored = std::stol(timer.out);
    EXPECT_GE(stored, epoch) << "the background steps stored the clock";
    if (c.headless) {
      // Run to its end, the clock would be within seconds of the thirty days.
      EXPECT_LT(stored, epoch + 2592000 / 2) << "the run stopped long before its seconds were up";
    }
  }
}

TEST(StopSignals, ARepeatedStopStillOnlyAsksTheRunToStop) {
  // `timeout` signals the program and then its process group, and a terminal's Ctrl-C reaches
  // every process of the job: the same stop can come twice, the second while the background steps
  // run. Raised in a child process of the test, each signal is handled before raise() returns.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          jb::Runner::catchStopSignals();
          const bool before = jb::Runner::stopRequested();
          raise(sig);
          raise(sig);
          std::exit(!before && jb::Runner::stopRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}
