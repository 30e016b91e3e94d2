#include "tools/sim/Report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/sim/Plot.h"

namespace jarbloom::sim {
namespace fs = std::filesystem;

namespace {

bool writeSummary(const SimOptions& o, const std::vector<SessionRow>& rows, const RunTotals& totals,
                  const fs::path& path) {
  std::ostringstream s;
  s << "jarbloom balance simulation: policy " << o.policy << ", " << o.days << " days, seed " << o.seed
    << ", tables " << o.contentDir << "/CSV\n\n";
  s << "sessions played: " << rows.size() << "\n";
  int lastTowns = totals.townsBefore;
  s << "towns open after the first game: " << totals.townsBefore << "\n";
  for (const auto& r : rows) {
    if (r.towns > lastTowns) s << "town " << r.towns << " opened on day " << r.day + 1 << "\n";
    lastTowns = std::max(lastTowns, r.towns);
  }
  std::map<int, std::pair<bool, bool>> waits;
  for (const auto& r : rows) {
    waits[r.day].first |= r.waitGenes;
    waits[r.day].second |= r.waitMoney;
  }
  int genesDays = 0, moneyDays = 0;
  for (const auto& [d, w] : waits) genesDays += w.first, moneyDays += w.second;
  s << "days waiting on genes: " << genesDays << "\ndays waiting on money: " << moneyDays << "\n";
  // The counts run over the whole simulation: the last row holds the totals.
  const SessionRow last = rows.empty() ? SessionRow{} : rows.back();
  int grownTotal = 0;
  for (int t = 1; t <= kGirlTypes; ++t) grownTotal += last.grown[size_t(t)];
  s << "girls grown: " << grownTotal << ", sold: " << last.sold << ", cans made: " << totals.made << "\n";
  s << "plain-looking or old (lost to aging): " << last.lost;
  if (grownTotal + last.lost > 0)
    s << " (" << (100 * last.lost / std::max(1, grownTotal + last.lost)) << "% of faces raised)";
  s << "\npreservatives used: " << last.preserved << "\nvideos watched: " << last.videos << ", shares: " << last.shares
    << "\n";
  if (!rows.empty()) s << "money at the end: " << last.money << "\n";
  std::ofstream f(path, std::ios::binary);
  f << s.str();
  return bool(f);
}

}  // namespace

int writeReport(const SimOptions& o, const std::vector<SessionRow>& rows, const RunTotals& totals) {
  const fs::path out(o.outDir);
  std::ofstream csv(out / kReportFiles[0], std::ios::binary);
  csv << "session,day,hour,money";
  for (int k = 1; k <= kItemKinds; ++k) csv << ",item" << k;
  for (int t = 1; t <= kGirlTypes; ++t) csv << ",cans" << t;
  for (int t = 1; t <= kGirlTypes; ++t) csv << ",grown" << t;
  csv << ",grown_total,plain,old,genes,towns,videos,shares,sold,lost,preserved,wait_genes,wait_money\n";
  for (const auto& r : rows) {
    csv << r.session << ',' << r.day << ',' << r.hour << ',' << r.money;
    for (int k = 1; k <= kItemKinds; ++k) csv << ',' << r.items[size_t(k)];
    for (int t = 1; t <= kGirlTypes; ++t) csv << ',' << r.cans[size_t(t)];
    int total = 0;
    for (int t = 1; t <= kGirlTypes; ++t) csv << ',' << r.grown[size_t(t)], total += r.grown[size_t(t)];
    csv << ',' << total << ',' << r.plain << ',' << r.old << ',' << r.genes << ',' << r.towns << ',' << r.videos
        << ',' << r.shares << ',' << r.sold << ',' << r.lost << ',' << r.preserved << ',' << int(r.waitGenes) << ','
        << int(r.waitMoney) << '\n';
  }
  csv.close();
  if (!csv) {
    std::fprintf(stderr, "jarbloom-tool simulate: cannot write %s\n", (out / kReportFiles[0]).c_str());
    return 5;
  }

  const std::string font = (fs::path(o.contentDir) / "fonts" / "rounded-mplus-1c-heavy.ttf").string();
  auto day = [](const SessionRow& r) { return r.day + r.hour / 24.0; };
  Series money{o.policy + " money", {}, {}}, grown{o.policy + " girls grown", {}, {}},
      lost{o.policy + " lost to aging", {}, {}}, towns{o.policy + " towns open", {}, {}};
  for (const auto& r : rows) {
    int total = 0;
    for (int t = 1; t <= kGirlTypes; ++t) total += r.grown[size_t(t)];
    money.x.push_back(day(r)), money.y.push_back(r.money);
    grown.x.push_back(day(r)), grown.y.push_back(total);
    lost.x.push_back(day(r)), lost.y.push_back(r.lost);
    towns.x.push_back(day(r)), towns.y.push_back(r.towns);
  }
  bool ok = writePlot({"money", "day", "yen", {money}}, (out / kReportFiles[1]).string(), font);
  ok &= writePlot({"girls", "day", "girls", {grown, lost}}, (out / kReportFiles[2]).string(), font);
  ok &= writePlot({"towns", "day", "towns open", {towns}}, (out / kReportFiles[3]).string(), font);
  ok &= writeSummary(o, rows, totals, out / kReportFiles[4]);
  return ok ? 0 : 5;
}

}  // namespace jarbloom::sim
