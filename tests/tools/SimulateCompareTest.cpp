// jarbloom-tool simulate --vs, run as the real program: two tunings played with one policy and
// seed in one call keep, each, the CSV that a run of its own gives, and share plots on which both
// lines are drawn, with a summary of what differs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DataFixtures.h"
#include "tests/support/Pixels.h"
#include "tests/support/RunTool.h"
#include "tools/sim/Plot.h"

namespace {

namespace fs = std::filesystem;
using jarbloom::sim::seriesColour;

jbtest::ToolRun simulate(const fs::path& content, const fs::path& out, const fs::path& vs = {}) {
  std::vector<std::string> args = {"simulate", "--days", "2", "--policy", "careful", "--seed", "3",
                                   "--content", content.string(), "--out", out.string()};
  if (!vs.empty()) args.insert(args.end(), {"--vs", vs.string()});
  return jbtest::runTool(args);
}

// How many pixels of the picture are exactly the colour of series `index`.
long pixelsOfSeries(const fs::path& png, size_t index) {
  auto s = jbtest::loadPixels(png.string());
  EXPECT_TRUE(s) << png;
  if (!s) return -1;
  EXPECT_EQ(s->w, 800);
  EXPECT_EQ(s->h, 480);
  const auto c = seriesColour(index);
  long n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      n += p[0] == c.r && p[1] == c.g && p[2] == c.b;
    }
  return n;
}

long long lastMoney(const std::string& csv) {
  auto rows = GetCSVdata::split(csv, '\n');
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  const auto header = GetCSVdata::split(rows.front(), ',');
  const auto last = GetCSVdata::split(rows.back(), ',');
  for (size_t c = 0; c < header.size(); ++c)
    if (header[c] == "money") return std::stoll(last.at(c));
  ADD_FAILURE() << "no money column";
  return 0;
}

// The figures after a summary line's label.
std::vector<std::string> figuresOf(const std::string& summary, const std::string& label) {
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(label, 0) != 0) continue;
    std::istringstream cells(line.substr(label.size()));
    std::vector<std::string> out;
    for (std::string cell; cells >> cell;) out.push_back(cell);
    return out;
  }
  ADD_FAILURE() << "no line \"" << label << "\" in\n" << summary;
  return {};
}

TEST(SimulateVs, EachTuningKeepsItsOwnRunsCsvAndThePlotsDrawBoth) {
  setenv("JB_HEADLESS_RENDERER", "software", 1);
  jbtest::ContentCopy shipped, capped;
  // A cap far below a fifth of what the careful player holds by the first evening.
  capped.setCell("gamesystem.csv", 1, "PHOTOREWARDCAP", "100");
  jbtest::TempDir out;
  const fs::path both = out.path() / "both";
  auto run = simulate(shipped.path(), both, capped.path());
  ASSERT_EQ(run.code, 0) << run.out;
  auto alone = simulate(shipped.path(), out.path() / "shipped");
  ASSERT_EQ(alone.code, 0) << alone.out;
  auto cappedAlone = simulate(capped.path(), out.path() / "capped");
  ASSERT_EQ(cappedAlone.code, 0) << cappedAlone.out;

  // Each tuning's folder is named after its content folder and holds what its own run gives.
  const fs::path a = both / shipped.path().filename(), b = both / capped.path().filename();
  const std::string csvA = jbtest::readFile(a / "sessions.csv"), csvB = jbtest::readFile(b / "sessions.csv");
  EXPECT_EQ(csvA, jbtest::readFile(out.path() / "shipped" / "sessions.csv"));
  EXPECT_EQ(csvB, jbtest::readFile(out.path() / "capped" / "sessions.csv"));
  EXPECT_EQ(jbtest::readFile(b / "summary.txt").find("jarbloom balance simulation"), 0u);
  const long long moneyA = lastMoney(csvA), moneyB = lastMoney(csvB);
  EXPECT_LT(moneyB, moneyA) << "the capped rewards paid less";

  // The summary says what was changed and what came of it, from the two runs' own rows.
  const std::string summary = jbtest::readFile(both / "summary.txt");
  EXPECT_NE(summary.find("tables changed in B:\n  gamesystem.csv row 1, PHOTOREWARDCAP: 0 -> 100\n"), std::string::npos)
      << summary;
  EXPECT_EQ(figuresOf(summary, "money at the end"),
            (std::vector<std::string>{std::to_string(moneyA), std::to_string(moneyB), std::to_string(moneyB - moneyA)}));
  EXPECT_EQ(figuresOf(summary, "money at day 10"), (std::vector<std::string>{"-", "-"})) << "a two-day run";
  EXPECT_EQ(figuresOf(summary, "town 2 opens on day").size(), 3u);

  // Each plot has a line of each tuning: the first tuning's colour and the second's, far more of
  // each than the legend's mark of 24 x 4. The girls plot has grown and lost for both.
  for (const char* plot : {"money.png", "girls.png", "towns.png"}) {
    SCOPED_TRACE(plot);
    const size_t lines = std::string(plot) == "girls.png" ? 4 : 2;
    for (size_t k = 0; k < lines; ++k) EXPECT_GT(pixelsOfSeries(both / plot, k), 400) << "series " << k;
  }
  // A run of its own draws one money line: the second colour comes from the second tuning.
  EXPECT_GT(pixelsOfSeries(a / "money.png", 0), 400);
  EXPECT_EQ(pixelsOfSeries(a / "money.png", 1), 0);
}

}  // namespace
