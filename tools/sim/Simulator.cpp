// How the simulator plays: one launch of the real GameApp on an empty save plays the new
// player's first game (the example script: story, room and town tutorials), then each session
// of the policy is the phone taken out of the pocket: the clock is moved on to the session's
// time while the game sits in the background, the game comes back to the front (the room is
// built again, so aging and the town's catch-up run as for a person), and the policy taps the
// buttons a player would press, found by their pictures and texts. Between sessions the game
// goes to the background again. Policies read the room's statics and the saved state to decide
// and to report, and never write either.
#include "tools/sim/Simulator.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "desktop/DesktopHost.h"
#include "desktop/Runner.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFolderFiles.h"
#include "engine/system/GameClock.h"
#include "engine/graphics/Sprite.h"
#include "engine/system/Log.h"
#include "engine/system/Quoted.h"
#include "engine/ui/Button.h"
#include "game/app/GameApp.h"
#include "game/data/Amountdata.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "tools/sim/Report.h"

namespace jarbloom::sim {
namespace fs = std::filesystem;
namespace K = jarbloom::keys;

const std::vector<std::string>& policyNames() {
  static const std::vector<std::string> names{"careful", "casual", "absent"};
  return names;
}

namespace {

constexpr int kTypes = RoomLayer::kGirlTypes;
constexpr int kSlots = RoomLayer::kSlots;
constexpr double kDay = 24 * 3600;

void quietSink(std::string_view) {}

struct Policy {
  std::vector<int> hours;  // session start hours of a day played
  bool restoreByVideo = false;
  bool buyItems = true;
  bool videoLevelUp = false;  // takes the offer of a video to finish a baby
  double skipChance = 0;  // a day away
  int awayFrom = -1, awayTo = -1;  // whole days with no session
  // The day's last session is a longer look at the room: the girls stay on show for this many
  // minutes, kept beautiful with preservative (bought in the shop) or sold before they age, and
  // photographed and shared before the player leaves.
  int eveningStayMinutes = 0;
  int preservativesWanted = 0;  // held in stock
  bool sharePhoto = false;
  bool leaveGirlsBeforeAway = false;  // the last session before the time away sells nothing
};

Policy policyFor(const std::string& name) {
  Policy p;
  if (name == "careful") {
    p.hours = {8, 12, 17, 21};
    p.restoreByVideo = true;
    p.videoLevelUp = true;
    p.eveningStayMinutes = 15;
    p.preservativesWanted = 2;
    p.sharePhoto = true;
  } else if (name == "casual") {
    p.hours = {20};
    p.skipChance = 0.3;
  } else {  // absent: the first day played, the girls left on show, a week away, then back every evening
    p.hours = {9, 20};
    p.restoreByVideo = true;
    p.leaveGirlsBeforeAway = true;
    p.awayFrom = 1;
    p.awayTo = 7;
  }
  return p;
}

class Simulation {
 public:
  explicit Simulation(const SimOptions& o) : o_(o), policy_(policyFor(o.policy)), rng_(uint64_t(o.seed) * 7919 + 17) {}

  // Plays the run and writes its report; `result` keeps what it left.
  int run(Run& result) {
    jb::setLogSink(quietSink);
    saveDir_ = (fs::path(o_.outDir) / kSaveFolder).string();
    std::error_code ec;
    fs::remove_all(saveDir_, ec);
    fs::create_directories(saveDir_, ec);
    // Marks the folder as the simulator's own, so that a later run may wipe it again.
    std::ofstream(fs::path(saveDir_) / kSimulatorMark) << "made by jarbloom-tool simulate; wiped by its next run\n";
    jb::DesktopHost::Settings hs;
    hs.videoSeconds = 5;
    host_ = std::make_shared<jb::DesktopHost>(hs);
    HostBridge::install(host_);
    int code = play();
    runner_.reset();
    jb::KeyValueStore::closeShared();
    HostBridge::install(nullptr);
    jb::setLogSink(nullptr);
    result.options = o_;
    result.rows = rows_;
    result.totals = {made_, townsBefore_};
    if (code == 0) code = writeReport(result);
    return code;
  }

 private:
  int play() {
    const auto ro = jb::RunnerOptions::offscreen(saveDir_, o_.contentDir, kStartClock, o_.seed);
    runner_ = std::make_unique<jb::Runner>(ro);
    if (!runner_->start(app_)) {
      std::fprintf(stderr, "jarbloom-tool simulate: the game did not start (exit %d)\n", runner_->exitCode());
      return 3;
    }
    // The first game as a new player plays it.
    if (int c = runner_->runScript(o_.onboardingScript); c != 0) {
      std::fprintf(stderr, "jarbloom-tool simulate: the new player's first game (%s) failed (exit %d)\n",
                   o_.onboardingScript.c_str(), c);
      return 3;
    }
    runner_->background();
    observeSlots(false);
    // Day 0 is the morning after the first game (which plays through its own later sessions).
    const double end = double(jb::clock::now());
    dayStart_ = kStartClock - 9 * 3600 + (std::floor((end - kStartClock + 9 * 3600) / kDay) + 1) * kDay;
    townsBefore_ = K::readInt(K::townsLevel);

    for (int day = 0; day < o_.days; ++day) {
      const bool away = (day >= policy_.awayFrom && day <= policy_.awayTo) ||
                        (policy_.skipChance > 0 && day > 0 && chance(policy_.skipChance));
      if (!away)
        for (size_t i = 0; i < policy_.hours.size(); ++i) {
          const bool last = i + 1 == policy_.hours.size();
          session(day, policy_.hours[i], last, last && policy_.leaveGirlsBeforeAway && day + 1 == policy_.awayFrom);
        }
      if (o_.progress) progress(day + 1);
    }
    if (o_.progress) std::fprintf(stderr, "\n");
    return 0;
  }

  // --- one session -------------------------------------------------------------------------------

  void session(int day, int hour, bool lastOfDay, bool leavingForLong) {
    const double at = dayStart_ + day * kDay + hour * 3600.0;
    const double now = double(jb::clock::now());
    if (at > now) jb::clock::advance(at - now);
    runner_->foreground();
    wait(0.5);
    closeAdverts();
    wait(1.2);
    dismissRoomPopups();  // the day's tips
    SessionRow row;
    row.session = int(rows_.size()) + 1;
    row.day = day;
    row.hour = hour;
    observeSlots(true);
    if (debug()) {
      for (int slot = 1; slot <= kSlots; ++slot)
        if (RoomLayer::emptyCan[size_t(slot)])
          std::fprintf(stderr, "  slot %d level %d type %d aged %.0f\n", slot, RoomLayer::putCanLevel[size_t(slot)],
                       RoomLayer::putCanType[size_t(slot)], double(RoomLayer::babatimer[size_t(slot)]));
    }
    if (debug()) {
      std::fprintf(stderr, "session %d day %d clock %lld room %d:", row.session, day, (long long)jb::clock::now(), inRoom());
      jb::Runner::forEachVisibleNode([](const jb::NodePtr& n) {
        if (!n->pictureName().empty()) std::fprintf(stderr, " %s", n->pictureName().c_str());
      });
      std::fprintf(stderr, "\n");
    }

    // Leaving for a long time, the player shows off her girls and lets them be; the evening's
    // longer look at the room keeps them on show until she leaves.
    const bool stays = lastOfDay && policy_.eveningStayMinutes > 0;
    const bool sellGrown = !leavingForLong && !stays;
    tendRoom(sellGrown);
    if (policy_.buyItems) shop();
    backToRoom();
    tendRoom(sellGrown);  // what the items bought can do
    workshop(row);
    backToRoom();
    if (policy_.buyItems) shop();
    backToRoom();
    tendRoom(sellGrown);  // the new can
    town();
    backToRoom();
    if (stays) {
      stayInRoom(policy_.eveningStayMinutes);
      if (policy_.sharePhoto) sharePhoto();
    }
    tendRoom(!leavingForLong);  // sold before they age while she is away

    runner_->background();
    fillRow(row);
    rows_.push_back(row);
  }

  // Every slot, from the first: sell the grown (unless they are kept on show) and the spoilt,
  // feed the cans.
  void tendRoom(bool sellGrown) {
    if (!inRoom()) return;
    for (int slot = 1; slot <= kSlots; ++slot) {
      for (int guard = 0; guard < 12 && RoomLayer::emptyCan[size_t(slot)]; ++guard) {
        const int level = RoomLayer::putCanLevel[size_t(slot)];
        const int type = RoomLayer::putCanType[size_t(slot)];
        const int before = level * 100 + type;
        if (level == 5 && policy_.restoreByVideo && K::readInt(K::dougaamount) > 0) {
          if (!openPopup(slot) || !tapInPopup("movie2_normal.png")) break;
          wait(0.4);
          if (!tapPicture("yes.png")) break;
          ++videos_;
          wait(7);
          trace("after the restoring video");
          closeAdverts();
          dismissRoomPopups();
        } else if (level == 4 && type <= kTypes && !sellGrown) {
          break;
        } else if (level >= 4 || type > kTypes) {
          if (!sell(slot)) break;
          ++sold_;
        } else {
          const int kind = level;  // 1 opener, 2 hand cream, 3 cosmetics
          if (RoomLayer::amountItem[size_t(kind)] <= 0) break;
          static const char* kItems[] = {"", "canopener.png", "handcream.png", "pancake.png"};
          if (!openPopup(slot) || !tapInPopup(kItems[kind])) break;
          wait(level == 3 ? 7 : 2.5);  // a girl's reveal comes after the shakes and the white flash
          trace("after the item");
          dismissRoomPopups();
        }
        observeSlots(true);
        if (RoomLayer::emptyCan[size_t(slot)] &&
            RoomLayer::putCanLevel[size_t(slot)] * 100 + RoomLayer::putCanType[size_t(slot)] == before &&
            level >= 4)
          break;
      }
      closePopup();
    }
  }

  // Minutes in the room with the girls on show. A girl whose beauty has fallen to a third gets
  // a preservative, or is sold while she still fetches her price when there is none.
  void stayInRoom(int minutes) {
    if (!inRoom()) return;
    const float spoilsAt = float(GetCSVdata::babacount(1, "BABATIMER"));
    for (int minute = 0; minute < minutes && inRoom(); ++minute) {
      wait(60);
      closeAdverts();
      dismissRoomPopups();
      observeSlots(true);
      for (int slot = 1; slot <= kSlots; ++slot) {
        if (!RoomLayer::emptyCan[size_t(slot)] || RoomLayer::putCanLevel[size_t(slot)] != 4 ||
            RoomLayer::putCanType[size_t(slot)] > kTypes || RoomLayer::babatimer[size_t(slot)] < spoilsAt * 2 / 3)
          continue;
        if (RoomLayer::amountItem[4] > 0) {
          const float before = RoomLayer::babatimer[size_t(slot)];
          if (openPopup(slot) && tapInPopup("preservative.png")) {
            wait(0.5);
            if (RoomLayer::babatimer[size_t(slot)] < before) ++preserved_;
          }
          closePopup();
        } else if (sell(slot)) {
          ++sold_;
        }
      }
      tendRoom(false);  // the babies still get their items
    }
  }

  // The room's photo, posted through the host (the reward is the game's: once a reward day).
  void sharePhoto() {
    closeAdverts();
    if (!inRoom() || !tapPicture("capture_screen.png")) return;
    wait(0.6);
    if (tapPicture("twitter.png")) {
      ++shares_;
      wait(1);
    }
    if (runner_->findVisibleByPicture("photoframe.png")) closePopup();
    dismissRoomPopups();
  }

  bool sell(int slot) {
    if (!openPopup(slot) || !tapInPopup("sale_can.png")) return false;
    wait(0.3);
    if (!tapPicture("yes.png")) return false;
    wait(1.2);
    return !RoomLayer::emptyCan[size_t(slot)];
  }

  // Items still to be used on the cans in the room, of one kind (the tables say how many each
  // level takes; the slot's count says how many went in already).
  int itemsNeeded(int kind) {
    int need = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
      if (!RoomLayer::emptyCan[size_t(slot)]) continue;
      const int level = RoomLayer::putCanLevel[size_t(slot)];
      const int type = RoomLayer::putCanType[size_t(slot)];
      if (level > kind || type < 1 || type > kTypes) continue;
      int n = GetCSVdata::needlevelupitemcout(type, "NEEDLEVELUPITEM" + std::to_string(kind));
      if (level == kind) n -= K::readInt(K::itemusing, {slot});
      need += std::max(0, n);
    }
    return need;
  }

  // The shop: what the cans in the room still need, cheapest first, as far as the money goes.
  void shop() {
    if (!inRoom()) return;
    std::array<int, 5> buy{};
    int total = 0;
    for (int kind = 1; kind <= 3; ++kind) {
      buy[size_t(kind)] = std::max(0, itemsNeeded(kind) - RoomLayer::amountItem[size_t(kind)]);
      total += buy[size_t(kind)];
    }
    // Preservative is bought last, from money the cans do not need.
    const int preservativePrice = std::max(1, GetCSVdata::itemPlice(4, "ITEMPLICE1"));
    if (policy_.preservativesWanted > RoomLayer::amountItem[4] &&
        RoomLayer::amountMoney >= preservativePrice + kMoneyKeptForCans) {
      buy[4] = policy_.preservativesWanted - RoomLayer::amountItem[4];
      total += buy[4];
    }
    if (total == 0 || !tapPicture("homemenu2.png")) return;
    wait(1);
    closeAdverts();
    for (int kind = 1; kind <= 4; ++kind) {
      const int price = std::max(1, GetCSVdata::itemPlice(kind, "ITEMPLICE1"));
      const int spendable = RoomLayer::amountMoney - (kind == 4 ? kMoneyKeptForCans : 0);
      const int count = std::min(buy[size_t(kind)], std::max(0, spendable) / price);
      if (count <= 0) continue;
      const int have = RoomLayer::amountItem[size_t(kind)];
      const std::string name = std::string(kItemNames[kind]) + "（" + std::to_string(have) + "）";
      auto label = runner_->findVisibleByText(name);
      if (debug()) std::fprintf(stderr, "  shop row %s: %s, buying %d\n", name.c_str(), label ? "found" : "none", count);
      if (!label) continue;
      auto cell = runner_->findVisibleByPictureBeside("buy.png", *label);
      if (!cell) continue;
      runner_->tap(jb::Runner::centreOf(*cell));
      wait(0.6);
      if (!runner_->findVisibleByPicture("buy_halfround.png")) continue;
      for (int i = 1; i < count; ++i) tapPicture("up.png");
      tapPicture("buy_halfround.png");
      wait(0.6);
      if (runner_->findVisibleByPicture("buy_halfround.png")) tapPicture("close_yellow.png"), wait(0.4);
    }
    tapPicture("close_yellow.png");
    wait(2.5);
    closeAdverts();
  }

  // The workshop: the first can that can be made, stirred and put in the room. When none can, the
  // day is one waiting on genes or on money (what the cheapest locked-out type lacks).
  void workshop(SessionRow& row) {
    if (!inRoom() || freeSlots() == 0 || !tapPicture("homemenu1.png")) return;
    wait(1.5);
    closeAdverts();
    trace("in the workshop");
    // Of the types that can be made now, the one grown least (a type not grown yet opens towns);
    // among equals the later type. A create button's tag is its girl type. The list is scrolled
    // down page by page to see every row, then back to the chosen one.
    int bestGrown = 0, bestType = 0;
    const int pages = 7;
    for (int page = 0; page < pages; ++page) {
      jb::Runner::forEachVisibleNode([&](const jb::NodePtr& n) {
        if (n->pictureName() != "create.png") return;
        auto* b = dynamic_cast<jb::Button*>(n.get());
        if (!b || !b->isEnabled()) return;
        const int type = n->getTag();
        if (type < 1 || type > kTypes) return;
        const int g = grown_[size_t(type)];
        if (!bestType || g < bestGrown || (g == bestGrown && type > bestType)) bestGrown = g, bestType = type;
      });
      if (debug()) {
        std::fprintf(stderr, "  page %d:", page);
        jb::Runner::forEachVisibleNode([&](const jb::NodePtr& n) {
          if (n->pictureName().rfind("create", 0) == 0) std::fprintf(stderr, " %s/%d", n->pictureName().c_str(), n->getTag());
        });
        std::fprintf(stderr, "\n");
      }
      if (page + 1 < pages) scrollList(+1);
    }
    jb::NodePtr create;
    // The pages back are not the pages down (the list stops at its end), so each is looked at.
    for (int step = 0; step <= pages + 1 && bestType; ++step) {
      jb::Runner::forEachVisibleNode([&](const jb::NodePtr& n) {
        if (n->pictureName() == "create.png" && n->getTag() == bestType) create = n;
      });
      if (create) break;
      scrollList(-1);
    }
    // Nothing new to make: the player waits on what the next new type lacks.
    if (!bestType || bestGrown > 0) whyWaiting(row);
    if (create) {
      runner_->tap(jb::Runner::centreOf(*create));
      wait(0.3);
      stir();
      wait(5.8);
      tapPicture("ok.png");
      wait(0.5);
      if (tapPicture("put.png")) {
        ++made_;
        wait(1.5);
        closeAdverts();
        placeCan();
      }
      return;
    }
    whyWaiting(row);
    tapPicture("close_yellow.png") || tapPicture("back.png");
    wait(2.5);
    closeAdverts();
  }

  // A page of the workshop's list, as a finger flicks it: +1 shows the rows below.
  void scrollList(int direction) {
    const float from = direction > 0 ? 150.f : 400.f, to = direction > 0 ? 400.f : 150.f;
    runner_->drag({40, from}, {40, to}, 0.5);
    wait(1.2);
  }

  // A screen the policy could not finish is left by its close button, as a player gives up.
  void backToRoom() {
    for (int i = 0; i < 4 && !inRoom(); ++i) {
      if (!(tapPicture("close_yellow.png") || tapPicture("townfooter2.png") || tapText("关闭"))) break;
      wait(1.5);
    }
  }

  // The can sent to the room waits in the middle of the screen until the finger carries it to a
  // free place on the floor or the table.
  void placeCan() {
    static const jb::Vec2 kSpots[] = {{130, 200}, {200, 240}, {90, 300}, {230, 160}, {160, 360}, {70, 180},
                                      {250, 320}, {120, 420}, {200, 120}, {160, 280}};
    for (const auto& spot : kSpots) {
      jb::NodePtr can;
      jb::Runner::forEachVisibleNode([&](const jb::NodePtr& n) {
        if (n->getName() == "offtouch") can = n;
      });
      if (!can) return;
      runner_->drag(jb::Runner::centreOf(*can), spot, 1.0);
      wait(0.8);
      closeAdverts();
    }
  }

  void stir() {
    const jb::Vec2 centre{160, 344};
    runner_->touchDown(centre);
    for (int i = 0; i < 30; ++i) {
      for (int m = 0; m < 6; ++m) runner_->touchMove({m % 2 ? 210.f : 110.f, 344});
      runner_->stepFrames(1);
    }
    runner_->touchUp(centre);
  }

  // The first type not grown yet: short of genes (in this town or another) or of money.
  void whyWaiting(SessionRow& row) {
    const int money = RoomLayer::amountMoney;
    for (int type = 1; type <= kTypes; ++type) {
      if (grown_[size_t(type)] > 0 || K::readBool(K::unlockgirls, {type})) continue;
      bool genesShort = false;
      for (int r = 1; r < RoomLayer::kGeneRows; ++r) {
        const int gene = RoomLayer::needgene[size_t(r)][size_t(type)];
        const int count = RoomLayer::needgenecount[size_t(r)][size_t(type)];
        if (gene >= 1 && gene <= 10 && count > Amountdata::amountGene(gene)) genesShort = true;
      }
      if (genesShort) row.waitGenes = true;
      else if (money < RoomLayer::needmoney[size_t(type)]) row.waitMoney = true;
      if (debug()) std::fprintf(stderr, "  waiting for type %d: %s\n", type, genesShort ? "genes" : "money or else");
      return;
    }
  }

  // The town: its advert, sweeps of the street for the walkers' genes, and home.
  void town() {
    trace("before the town");
    if (!inRoom() || !tapPicture("homemenu3.png")) return;
    wait(1.5);
    closeAdverts();
    // Each visit goes to the next open town in turn: each town's women carry other genes.
    const int towns = K::readInt(K::townsLevel);
    const int want = 1 + townVisits_++ % std::max(1, towns);
    if (want != K::readInt(K::pasttown) && tapPicture("areachange.png")) {
      wait(1.2);
      // The later towns are further down the list.
      jb::NodePtr go;
      for (int flick = 0; flick < 4 && !go; ++flick) {
        auto area = runner_->findVisibleByPicture("area" + std::to_string(want) + ".png");
        go = area ? runner_->findVisibleByPictureBeside("go.png", *area) : nullptr;
        if (go && jb::Runner::shownRectOf(*go).size.height < 10) go = nullptr;  // half under the edge
        if (!go) scrollList(+1);
      }
      if (go) {
        runner_->tap(jb::Runner::centreOf(*go));
        wait(2);
        closeAdverts();
      } else {
        tapPicture("close_gray.png");
        wait(1.2);
      }
    }
    for (int round = 0; round < 3; ++round) {
      for (float y : {150.f, 180.f, 210.f, 240.f}) {
        const bool leftToRight = int(y) % 60 == 30;
        runner_->drag({leftToRight ? 5.f : 315.f, y}, {leftToRight ? 315.f : 5.f, y}, 0.5);
      }
      wait(2.5);
      closeAdverts();
    }
    tapPicture("townfooter2.png");
    wait(1.5);
    closeAdverts();
  }

  // --- touching ----------------------------------------------------------------------------------

  static bool debug() { return std::getenv("JB_SIM_DEBUG") != nullptr; }
  void trace(const char* what) {
    if (!debug()) return;
    std::fprintf(stderr, "  %s:", what);
    jb::Runner::forEachVisibleNode([](const jb::NodePtr& n) {
      if (!n->pictureName().empty()) std::fprintf(stderr, " %s", n->pictureName().c_str());
    });
    std::fprintf(stderr, "\n");
  }

  bool inRoom() { return bool(RoomLayer::roomlayernode.lock()) && runner_->findVisibleByPicture("homemenu1.png"); }

  bool openPopup(int slot) {
    // An advert that came up covers the room; a popup left open by the last item is closed
    // first: a tap on a can while one is open only closes it.
    closeAdverts();
    closePopup();
    auto room = RoomLayer::roomlayernode.lock();
    if (!room) return false;
    auto sprite = room->mainSpriteOf(slot);
    if (debug()) std::fprintf(stderr, "  slot %d: %s\n", slot, sprite ? "shown" : "none");
    if (!sprite) return false;
    // The player pans the room to bring the slot into view.
    const jb::Vec2 shown = room->convertToWorldSpace(sprite->getPosition());
    room->setPosition(room->getPosition() + (jb::Vec2{160, 260} - shown));
    const jb::Rect r = jb::Runner::shownRectOf(*sprite);
    if (r.size.width <= 0) return false;
    runner_->tap(jb::Runner::centreOf(*sprite));
    wait(0.6);
    return true;
  }

  void closePopup() {
    if (tapInPopup("close_yellow.png")) wait(0.4);
  }

  // A button of the girl's popup is tapped once it is clear of the header, the advert banner
  // over it and the menu bar: the popup of a tall girl opens above her, under the header and the
  // banner, where a tap lands on them. The player drags the room until the button is in view.
  bool tapInPopup(const std::string& picture) {
    closeAdverts();  // an interstitial may have come up over the popup
    auto node = runner_->findVisibleByPicture(picture);
    if (!node) return false;
    auto room = RoomLayer::roomlayernode.lock();
    auto menu = runner_->findVisibleByPicture("homemenu1.png");
    if (room && menu) {
      // Screen y grows upwards: the clear band runs from the menu bar's top to the foot of the
      // lowest thing at the top of the screen.
      float ceiling = 1e9f;
      for (const char* top : {"bg_header_yellow.png", "flame_ad.png"})
        if (auto bar = runner_->findVisibleByPicture(top)) ceiling = std::min(ceiling, jb::Runner::shownRectOf(*bar).minY());
      const float floor = jb::Runner::shownRectOf(*menu).maxY();
      const jb::Rect r = jb::Runner::shownRectOf(*node);
      float shift = 0;
      if (r.maxY() > ceiling) shift = ceiling - r.maxY() - 4;
      else if (r.minY() < floor) shift = floor - r.minY() + 4;
      if (shift != 0) {
        room->setPosition(room->getPosition() + jb::Vec2{0, shift});
        runner_->stepFrames(1);
      }
    }
    if (debug()) std::fprintf(stderr, "  tap %s in the popup\n", picture.c_str());
    runner_->tap(jb::Runner::centreOf(*node));
    runner_->stepFrames(2);
    return true;
  }

  void dismissRoomPopups() {
    for (int i = 0; i < 6; ++i) {
      if (host_->isVideoPlaying()) {
        wait(6);
        continue;
      }
      // The offer of a video to finish the growing (the day's videos are counted by the game).
      if (runner_->findVisibleByPicture("movielevelup_normal.png")) {
        if (policy_.videoLevelUp && K::readInt(K::dougaamount) > 0) {
          tapPicture("movielevelup_normal.png");
          ++videos_;
          wait(12);  // the video, then the shakes and the white flash before the reveal
          trace("after the growing video");
        } else {
          tapPicture("continue_grow_normal.png");
          wait(0.6);
        }
        continue;
      }
      // The reveal of a new girl, closed with its back button.
      if (tapPicture("back_264_normal.png")) {
        wait(1);
        continue;
      }
      if (tapText("关闭") || tapPicture("next.png") || tapPicture("ok.png") || tapPicture("no.png")) {
        wait(0.6);
        continue;
      }
      break;
    }
  }

  void closeAdverts() {
    for (int i = 0; i < 3 && tapText("关闭"); ++i) wait(0.3);
  }

  bool tapPicture(const std::string& picture) {
    auto node = runner_->findVisibleByPicture(picture);
    if (debug()) std::fprintf(stderr, "  tap %s: %s\n", picture.c_str(), node ? "yes" : "no");
    if (!node) return false;
    runner_->tap(jb::Runner::centreOf(*node));
    runner_->stepFrames(2);
    return true;
  }
  bool tapText(const std::string& text) {
    auto node = runner_->findVisibleByText(text);
    if (!node) return false;
    runner_->tap(jb::Runner::centreOf(*node));
    runner_->stepFrames(2);
    return true;
  }

  // Game time in large steps: nothing is touched meanwhile.
  void wait(double seconds) { runner_->stepSeconds(seconds); }

  // --- watching ----------------------------------------------------------------------------------

  // Each slot as last seen: a new girl counts as grown, a new plain face or old woman as lost.
  void observeSlots(bool count) {
    for (int slot = 1; slot <= kSlots; ++slot) {
      const bool occupied = RoomLayer::emptyCan[size_t(slot)];
      const int level = occupied ? RoomLayer::putCanLevel[size_t(slot)] : 0;
      const int type = occupied ? RoomLayer::putCanType[size_t(slot)] : 0;
      auto& seen = seen_[size_t(slot)];
      if (count && (seen.first != level || seen.second != type)) {
        if (debug())
          std::fprintf(stderr, "  slot %d: level %d type %d -> level %d type %d\n", slot, seen.first, seen.second, level, type);
        // A restored old woman is no new girl: only a baby growing up counts.
        if (level >= 4 && seen.first >= 1 && seen.first <= 3 && seen.second >= 1 && seen.second <= kTypes) ++grown_[size_t(seen.second)];
        const bool lostNow = level == 5 || type > kTypes;
        const bool lostBefore = seen.first == 5 || seen.second > kTypes;
        if (lostNow && !lostBefore) ++lost_;
      }
      seen = {level, type};
    }
  }

  int freeSlots() const {
    int n = 0;
    for (int slot = 1; slot <= RoomLayer::kSlots; ++slot) n += !RoomLayer::emptyCan[size_t(slot)];
    return n;
  }

  void fillRow(SessionRow& row) {
    // Read as the game reads them: a count never written yet is the table's starting count.
    row.money = Amountdata::amountMoney();
    for (int k = 1; k <= 4; ++k) row.items[size_t(k)] = Amountdata::amountItem(k);
    for (int t = 1; t <= kTypes; ++t) row.cans[size_t(t)] = Amountdata::amountCan(t);
    row.grown = grown_;
    for (int slot = 1; slot <= kSlots; ++slot) {
      if (!K::readBool(K::emptyCan, {slot})) continue;
      const int type = K::readInt(K::putcantype, {slot});
      if (type >= 34 && type <= 36) ++row.plain;
      if (type >= 41 && type <= 43) ++row.old;
    }
    for (int g = 1; g <= 10; ++g) row.genes += Amountdata::amountGene(g);
    row.towns = K::readInt(K::townsLevel);
    row.videos = videos_;
    row.shares = shares_;
    row.sold = sold_;
    row.lost = lost_;
    row.preserved = preserved_;
  }

  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  void progress(int done) {
    const int width = 40;
    const int filled = width * done / std::max(1, o_.days);
    std::fprintf(stderr, "\r%s [%.*s%*s] day %d/%d, %zu sessions", o_.policy.c_str(), filled,
                 "########################################", width - filled, "", done, o_.days, rows_.size());
    std::fflush(stderr);
  }

  static constexpr const char* kItemNames[] = {"", "开罐器", "护手霜", "化妆品", "防腐剂"};
  static constexpr int kMoneyKeptForCans = 1000;

  SimOptions o_;
  Policy policy_;
  std::mt19937_64 rng_;
  std::string saveDir_;
  GameApp app_;
  std::shared_ptr<jb::DesktopHost> host_;
  std::unique_ptr<jb::Runner> runner_;
  std::vector<SessionRow> rows_;
  std::array<std::pair<int, int>, kSlots + 1> seen_{};
  std::array<int, kTypes + 1> grown_{};
  int townVisits_ = 0;
  int lost_ = 0, sold_ = 0, made_ = 0, videos_ = 0, shares_ = 0, preserved_ = 0, townsBefore_ = 1;
  double dayStart_ = kStartClock;
};

bool hasTables(const std::string& dir, const char* option) {
  std::error_code ec;
  if (fs::is_directory(fs::path(dir) / "CSV", ec)) return true;
  std::fprintf(stderr, "jarbloom-tool simulate: %s %s has no CSV folder\n", option, dir.c_str());
  return false;
}

// What a content folder is called in the comparison: its own folder's name.
std::string tuningName(const std::string& absoluteDir) {
  fs::path p = fs::path(absoluteDir).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  const std::string name = p.filename().string();
  return name.empty() ? "tables" : name;
}

int play(const SimOptions& options, Run& result) {
  // The run starts by wiping OUT/save: only a folder an earlier run made, never a player's save
  // that happens to sit there under that name.
  const fs::path saveDir = fs::path(options.outDir) / kSaveFolder;
  std::error_code ec;
  if (fs::exists(saveDir, ec) && !fs::is_empty(saveDir, ec) && !fs::exists(saveDir / kSimulatorMark, ec)) {
    std::fprintf(stderr,
                 "jarbloom-tool simulate: --out: %s holds files this tool did not make (a game's save?); "
                 "choose another --out\n",
                 jb::quote(saveDir.native()).c_str());
    return 2;
  }
  // The report is written last, over the files of that name: none of them may be (or lead to) a
  // file of the save the simulated player plays on.
  for (const char* name : kReportFiles) {
    const fs::path file = fs::path(options.outDir) / name;
    if (std::string own = jb::save_folder::ownFileAt(fs::path(options.outDir) / kSaveFolder, file); !own.empty()) {
      std::fprintf(stderr, "jarbloom-tool simulate: --out: %s is %s\n", jb::quote(file.native()).c_str(), own.c_str());
      return 2;
    }
  }
  try {
    return Simulation(options).run(result);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jarbloom-tool simulate: the game stopped: %s\n", e.what());
    return 3;
  }
}

}  // namespace

int simulate(const SimOptions& options) {
  if (options.days < 1 || options.days > 3650) {
    std::fprintf(stderr, "jarbloom-tool simulate: --days must be 1..3650 (got %d)\n", options.days);
    return 2;
  }
  const auto& names = policyNames();
  if (std::find(names.begin(), names.end(), options.policy) == names.end()) {
    std::fprintf(stderr, "jarbloom-tool simulate: --policy must be careful, casual or absent (got \"%s\")\n",
                 options.policy.c_str());
    return 2;
  }
  if (!hasTables(options.contentDir, "--content")) return 2;
  const bool comparing = !options.vsContentDir.empty();
  if (comparing && !hasTables(options.vsContentDir, "--vs")) return 2;
  std::error_code ec;
  if (!fs::is_regular_file(options.onboardingScript, ec)) {
    std::fprintf(stderr, "jarbloom-tool simulate: the new player's script %s is missing\n",
                 options.onboardingScript.c_str());
    return 2;
  }
  fs::create_directories(options.outDir, ec);
  if (!fs::is_directory(options.outDir, ec)) {
    std::fprintf(stderr, "jarbloom-tool simulate: --out %s is not a folder that can be made\n", options.outDir.c_str());
    return 2;
  }
  SimOptions absolute = options;
  absolute.contentDir = fs::absolute(options.contentDir, ec).string();
  absolute.outDir = fs::absolute(options.outDir, ec).string();
  absolute.vsContentDir.clear();
  Run first;
  if (!comparing) return play(absolute, first);

  // The same policy and seed on each tuning, one after the other, each into a folder of its own
  // that holds what a run of its own would.
  SimOptions second = absolute;
  second.contentDir = fs::absolute(options.vsContentDir, ec).string();
  first.name = tuningName(absolute.contentDir);
  Run other;
  other.name = tuningName(second.contentDir);
  if (other.name == first.name) other.name += "-2";
  absolute.outDir = (fs::path(absolute.outDir) / first.name).string();
  second.outDir = (fs::path(second.outDir) / other.name).string();
  for (const auto& dir : {absolute.outDir, second.outDir}) fs::create_directories(dir, ec);
  if (int code = play(absolute, first); code != 0) return code;
  if (int code = play(second, other); code != 0) return code;
  return writeComparison(fs::absolute(options.outDir, ec).string(), first, other);
}

}  // namespace jarbloom::sim
