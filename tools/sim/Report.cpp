/*
 * Turns finished simulation runs into files: a table of sessions, three plots and a text summary
 * for one run, or three plots and a side-by-side text for two. RunFigures::of condenses a run's
 * rows into the figures both texts print, while linesOf turns the same rows into plot series. Rows
 * have to be in time order, because the last one is read as the totals and town openings are found
 * by comparing each row with those before it. Both writers return 0 or 5, and the output folder
 * must already exist.
 */
#include "tools/sim/Report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/data/GetCSVdata.h"
#include "tools/sim/Plot.h"

namespace jarbloom::sim {
namespace fs = std::filesystem;

namespace {

// Types are numbered from 1, so element 0 of the array is left out.
int grownTotal(const SessionRow& r) {
  int total = 0;
  for (int t = 1; t <= kGirlTypes; ++t) total += r.grown[size_t(t)];
  return total;
}

bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  // Closing flushes the buffer, so a full disk shows up in the stream's state before it is tested.
  f.close();
  if (!f) std::fprintf(stderr, "jarbloom-tool simulate: cannot write %s\n", path.c_str());
  return bool(f);
}

std::string summaryOf(const Run& run) {
  const SimOptions& o = run.options;
  const RunFigures f = RunFigures::of(run);
  std::ostringstream s;
  s << "jarbloom balance simulation: policy " << o.policy << ", " << o.days << " days, seed " << o.seed
    << ", tables " << o.contentDir << "/CSV\n\n";
  s << "sessions played: " << f.sessions << "\n";
  s << "towns open after the first game: " << f.townsBefore << "\n";
  // Day 0 marks a town that did not open during the run, and such towns get no line.
  for (int t = 1; t <= kTowns; ++t)
    if (f.townOpenedOn[size_t(t)]) s << "town " << t << " opened on day " << f.townOpenedOn[size_t(t)] << "\n";
  s << "days waiting on genes: " << f.genesDays << "\ndays waiting on money: " << f.moneyDays << "\n";
  s << "girls grown: " << f.grown << ", sold: " << f.sold << ", cans made: " << f.made << "\n";
  s << "plain-looking or old (lost to aging): " << f.lost;
  // The share is of all faces, grown and lost together: 15 grown and 5 lost give 25%. With
  // neither, the percentage is left out.
  if (f.grown + f.lost > 0) s << " (" << (100 * f.lost / std::max(1, f.grown + f.lost)) << "% of faces raised)";
  s << "\npreservatives used: " << f.preserved << "\nvideos watched: " << f.videos << ", shares: " << f.shares << "\n";
  if (f.moneyAtEnd) s << "money at the end: " << *f.moneyAtEnd << "\n";
  return s.str();
}

// The lines a run draws, named after `prefix` (the policy for one run, the tuning's name when two
// are compared).
struct Lines {
  Series money, grown, lost, towns;
};

Lines linesOf(const Run& run, const std::string& prefix, int thickness = 3) {
  Lines l{{prefix + " money", {}, {}, thickness}, {prefix + " girls grown", {}, {}, thickness},
          {prefix + " lost to aging", {}, {}, thickness}, {prefix + " towns open", {}, {}, thickness}};
  for (const auto& r : run.rows) {
    // Sessions of one day are spread along the axis by their hour: day 2 at 18:00 is drawn at
    // 2.75.
    const double day = r.day + r.hour / 24.0;
    l.money.x.push_back(day), l.money.y.push_back(r.money);
    l.grown.x.push_back(day), l.grown.y.push_back(grownTotal(r));
    l.lost.x.push_back(day), l.lost.y.push_back(r.lost);
    l.towns.x.push_back(day), l.towns.y.push_back(r.towns);
  }
  return l;
}

// The three plots, each with every run's line (colours in the runs' order: the first tuning's
// girls grown and lost, then the second's, are four colours).
bool writePlots(const fs::path& out, const std::vector<Lines>& runs, const std::string& font) {
  PlotSpec money{"money", "day", "yen", {}}, girls{"girls", "day", "girls", {}}, towns{"towns", "day", "towns open", {}};
  for (const Lines& l : runs) money.series.push_back(l.money), towns.series.push_back(l.towns);
  // Two loops put every run's grown line before any lost line. With two runs the order is A grown,
  // B grown, A lost, B lost, and that order picks the colours.
  for (const Lines& l : runs) girls.series.push_back(l.grown);
  for (const Lines& l : runs) girls.series.push_back(l.lost);
  // `&=` does not short-circuit, so a plot that fails does not stop the later ones from being
  // written.
  bool ok = writePlot(money, (out / kReportFiles[1]).string(), font);
  ok &= writePlot(girls, (out / kReportFiles[2]).string(), font);
  ok &= writePlot(towns, (out / kReportFiles[3]).string(), font);
  return ok;
}

std::string fontOf(const SimOptions& o) {
  return (fs::path(o.contentDir) / "fonts" / "rounded-mplus-1c-heavy.ttf").string();
}

// One line of the comparison's table: a figure of each run and B - A where both have one.
class Table {
 public:
  // Columns are as wide as the longer run name plus two, and at least 12. The width is set before
  // the body prints the heading row with it.
  Table(const std::string& a, const std::string& b) : width_(std::max<size_t>(12, std::max(a.size(), b.size()) + 2)) {
    row("", a, b, "B - A");
  }
  // A missing figure is shown as "-" and leaves the difference blank. The subtraction is done in
  // long long, so two ints far apart cannot overflow it.
  void figure(const std::string& what, std::optional<int> a, std::optional<int> b) {
    auto text = [](std::optional<int> v) { return v ? std::to_string(*v) : std::string("-"); };
    row(what, text(a), text(b), a && b ? std::to_string((long long)*b - *a) : "");
  }
  void town(int t, const RunFigures& a, const RunFigures& b) {
    auto text = [t](const RunFigures& f) {
      if (t <= f.townsBefore) return std::string("first game");
      const int day = f.townOpenedOn[size_t(t)];
      return day ? std::to_string(day) : std::string("never");
    };
    // Here 0 covers both a town open from the first game and one that never opened, as neither has
    // a day to subtract. Days 6 and 9 give 3; "first game" against 9 gives a blank.
    const int da = t <= a.townsBefore ? 0 : a.townOpenedOn[size_t(t)];
    const int db = t <= b.townsBefore ? 0 : b.townOpenedOn[size_t(t)];
    row("town " + std::to_string(t) + " opens on day", text(a), text(b), da && db ? std::to_string(db - da) : "");
  }
  std::string str() const { return s_.str(); }

 private:
  void row(const std::string& what, const std::string& a, const std::string& b, const std::string& diff) {
    char line[256];
    // The label is padded on the right to 26 characters and the three values are aligned right.
    std::snprintf(line, sizeof line, "%-26s%*s%*s%*s\n", what.c_str(), int(width_), a.c_str(), int(width_), b.c_str(),
                  int(width_), diff.c_str());
    s_ << line;
  }
  size_t width_;
  std::ostringstream s_;
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cells in which the second tuning's tables differ from the first's, so the page says what
// was tried as well as what came of it.
std::string tableDifferences(const fs::path& a, const fs::path& b) {
  constexpr int kShown = 20;
  std::vector<std::string> lines;
  std::vector<fs::path> files;
  std::error_code ec;
  // Only names are kept, so that the same file can be looked up under both folders.
  for (const auto& e : fs::directory_iterator(a / "CSV", ec))
    if (e.path().extension() == ".csv") files.push_back(e.path().filename());
  // A directory is listed in no fixed order; sorting makes the same two tunings give the same text
  // each time.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    if (!fs::is_regular_file(b / "CSV" / file, ec)) {
      lines.push_back(file.string() + ": only in A");
      continue;
    }
    const std::string ta = readAll(a / "CSV" / file), tb = readAll(b / "CSV" / file);
    if (ta == tb) continue;
    const auto ra = GetCSVdata::split(ta, '\n'), rb = GetCSVdata::split(tb, '\n');
    const auto header = GetCSVdata::split(ra[0], ',');
    // With different headers the same position may mean different things, so the cells of this
    // file are not compared.
    if (header != GetCSVdata::split(rb[0], ',')) {
      lines.push_back(file.string() + ": the columns differ");
      continue;
    }
    // Row 0 is the header and is not counted.
    if (ra.size() != rb.size())
      lines.push_back(file.string() + ": " + std::to_string(ra.size() - 1) + " rows against " +
                      std::to_string(rb.size() - 1));
    // Rows are matched by position, up to the end of the shorter table. A row inserted in the
    // middle therefore shows every later row that no longer lines up as changed.
    for (size_t r = 1; r < std::min(ra.size(), rb.size()); ++r) {
      const auto ca = GetCSVdata::split(ra[r], ','), cb = GetCSVdata::split(rb[r], ',');
      for (size_t c = 0; c < std::max(ca.size(), cb.size()); ++c) {
        // A cell missing from the shorter row is compared as empty text.
        const std::string va = c < ca.size() ? ca[c] : "", vb = c < cb.size() ? cb[c] : "";
        if (va == vb) continue;
        // A cell beyond the header is named by its position from 1, so index 4 becomes "#5".
        const std::string column = c < header.size() ? header[c] : std::string("#").append(std::to_string(c + 1));
        lines.push_back(file.string() + " row " + std::to_string(r) + ", " + column + ": " + va + " -> " + vb);
      }
    }
  }
  if (lines.empty()) return "the tables are the same\n";
  std::string out = "tables changed in B:\n";
  // With 25 differences, 20 are listed and the last line says "and 5 more".
  for (size_t i = 0; i < lines.size() && i < size_t(kShown); ++i) out += "  " + lines[i] + "\n";
  if (lines.size() > size_t(kShown)) out += "  and " + std::to_string(lines.size() - kShown) + " more\n";
  return out;
}

// The heading takes policy, days and seed from A alone, so the two runs are expected to share them
// and differ in their tables.
std::string comparisonOf(const Run& a, const Run& b) {
  const SimOptions& o = a.options;
  const RunFigures fa = RunFigures::of(a), fb = RunFigures::of(b);
  std::ostringstream s;
  s << "jarbloom balance comparison: policy " << o.policy << ", " << o.days << " days, seed " << o.seed << "\n";
  for (const Run* r : {&a, &b})
    s << (r == &a ? "A " : "B ") << r->name << ": tables " << r->options.contentDir << "/CSV; its sessions.csv, plots "
      << "and summary in " << r->options.outDir << "\n";
  s << tableDifferences(a.options.contentDir, b.options.contentDir) << "\n";
  Table t(a.name, b.name);
  for (int town = kFirstUnlockTown; town <= kTowns; ++town) t.town(town, fa, fb);
  // A run shorter than the day asked for shows "-" there.
  for (int day : {10, 30}) t.figure("money at day " + std::to_string(day), RunFigures::moneyOnDay(a, day),
                                    RunFigures::moneyOnDay(b, day));
  t.figure("money at the end", fa.moneyAtEnd, fb.moneyAtEnd);
  t.figure("days waiting on genes", fa.genesDays, fb.genesDays);
  t.figure("days waiting on money", fa.moneyDays, fb.moneyDays);
  t.figure("girls grown", fa.grown, fb.grown);
  t.figure("girls sold", fa.sold, fb.sold);
  t.figure("lost to aging", fa.lost, fb.lost);
  t.figure("cans made", fa.made, fb.made);
  t.figure("photos shared", fa.shares, fb.shares);
  return s.str() + t.str();
}

}  // namespace

// Walks the rows once, carrying the highest number of towns seen so far, and takes the running
// counts from the last row. With no rows the counts stay at their defaults and moneyAtEnd stays
// empty.
RunFigures RunFigures::of(const Run& run) {
  RunFigures f;
  f.sessions = int(run.rows.size());
  f.townsBefore = run.totals.townsBefore;
  f.made = run.totals.made;
  int towns = f.townsBefore;
  // Keyed by day, so several waiting sessions on one day count as one day; first is genes, second
  // is money.
  std::map<int, std::pair<bool, bool>> waits;
  for (const auto& r : run.rows) {
    // Rows count days from 0 and the report from 1. If 2 towns were open and a row of day 4 has 4,
    // towns 3 and 4 both get day 5. The limit at kTowns keeps the index inside the array.
    for (int t = towns + 1; t <= std::min(r.towns, kTowns); ++t) f.townOpenedOn[size_t(t)] = r.day + 1;
    // The maximum keeps a lower count in a later row from making a town open a second time.
    towns = std::max(towns, r.towns);
    waits[r.day].first |= r.waitGenes;
    waits[r.day].second |= r.waitMoney;
  }
  for (const auto& [day, w] : waits) f.genesDays += w.first, f.moneyDays += w.second;
  // The counts run over the whole simulation: the last row holds the totals.
  if (!run.rows.empty()) {
    const SessionRow& last = run.rows.back();
    f.grown = grownTotal(last);
    f.sold = last.sold, f.lost = last.lost, f.preserved = last.preserved;
    f.videos = last.videos, f.shares = last.shares;
    f.moneyAtEnd = last.money;
  }
  return f;
}

// Gives the money after the last session on or before `day`, counted from 1: day 10 looks at rows
// up to day 9. A day without sessions keeps the earlier amount. The result is empty when the run
// is shorter than that, or when no session had been played yet.
std::optional<int> RunFigures::moneyOnDay(const Run& run, int day) {
  if (day > run.options.days) return std::nullopt;
  std::optional<int> money;
  for (const auto& r : run.rows)
    if (r.day + 1 <= day) money = r.money;
  return money;
}

int writeReport(const Run& run) {
  const fs::path out(run.options.outDir);
  std::ofstream csv(out / kReportFiles[0], std::ios::binary);
  // The heading is built in the same order as the rows below; a column added to one has to be
  // added at the same place in the other.
  csv << "session,day,hour,money";
  for (int k = 1; k <= kItemKinds; ++k) csv << ",item" << k;
  for (int t = 1; t <= kGirlTypes; ++t) csv << ",cans" << t;
  for (int t = 1; t <= kGirlTypes; ++t) csv << ",grown" << t;
  csv << ",grown_total,plain,old,genes,towns,videos,shares,sold,lost,preserved,wait_genes,wait_money\n";
  for (const auto& r : run.rows) {
    csv << r.session << ',' << r.day << ',' << r.hour << ',' << r.money;
    for (int k = 1; k <= kItemKinds; ++k) csv << ',' << r.items[size_t(k)];
    for (int t = 1; t <= kGirlTypes; ++t) csv << ',' << r.cans[size_t(t)];
    for (int t = 1; t <= kGirlTypes; ++t) csv << ',' << r.grown[size_t(t)];
    csv << ',' << grownTotal(r) << ',' << r.plain << ',' << r.old << ',' << r.genes << ',' << r.towns << ','
        << r.videos << ',' << r.shares << ',' << r.sold << ',' << r.lost << ',' << r.preserved << ','
        << int(r.waitGenes) << ',' << int(r.waitMoney) << '\n';
  }
  // As in writeText, the close comes before the test. A failure here returns at once, without
  // plots or summary.
  csv.close();
  if (!csv) {
    std::fprintf(stderr, "jarbloom-tool simulate: cannot write %s\n", (out / kReportFiles[0]).c_str());
    return 5;
  }
  bool ok = writePlots(out, {linesOf(run, run.options.policy)}, fontOf(run.options));
  ok &= writeText(out / kReportFiles[4], summaryOf(run));
  return ok ? 0 : 5;
}

// Uses the same names for plots and text as writeReport, so an outDir that is also a run's own
// folder would have that run's files replaced.
int writeComparison(const std::string& outDir, const Run& a, const Run& b) {
  const fs::path out(outDir);
  // Where the two tunings play alike their lines lie on each other: the first is drawn wider.
  bool ok = writePlots(out, {linesOf(a, a.name, 7), linesOf(b, b.name)}, fontOf(a.options));
  ok &= writeText(out / kReportFiles[4], comparisonOf(a, b));
  return ok ? 0 : 5;
}

}  // namespace jarbloom::sim
