// The town build: turns the saved state into the town every time a town screen is made. The order
// of the steps matters (the first-visit mark and the leave time come before the time away is
// measured, the slots and the catch-up count before the walkers are made, the pieces before the
// walkers that the footer and the spray must know about), so init() reads top to bottom as the
// sequence. Also here: the footer, leaving the town and the hooks other screens call.
#include "game/town/TownLayer.h"
#include "game/widgets/Formatted.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/app/ScreenLifecycle.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/host/AdUtils.h"
#include "game/host/Analytics.h"
#include "game/host/Multi.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/town/Overview.h"
#include "game/workshop/CreateCanOverview.h"
#include "game/workshop/GeneOverview.h"
#include "game/text/TableTexts.h"
#include "game/widgets/SettingsPanel.h"

namespace keys = jarbloom::keys;
using jarbloom::formatted;

namespace {

int32_t storedNow() { return static_cast<int32_t>(jb::clock::now()); }

std::shared_ptr<TownLayer> runningTown() { return jarbloom::runningOnly(TownLayer::townselfnode); }

class TownLifecycle final : public jarbloom::ScreenLifecycle {
 public:
  bool isOn() const override { return TownLayer::townswich; }
  void returnToForeground() override { TownLayer::comeBackBackground(); }
  std::optional<jarbloom::Reward::Screen> rewardScreen() const override {
    return jarbloom::Reward::Screen::Town;
  }
  std::shared_ptr<const void> runningInstance() const override { return runningTown(); }
  void receive(const jarbloom::Reward& reward) override {
    if (reward.type == jarbloom::Reward::Type::Fever) TownLayer::feaverReward(reward.flag);
  }
};

std::shared_ptr<jb::Sprite> bottomLeft(const std::string& picture, float x, float y) {
  auto sprite = jb::Sprite::create(picture);
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(x, y);
  return sprite;
}

}  // namespace

jarbloom::ScreenLifecycle& TownLayer::lifecycle() {
  static TownLifecycle lifecycle;
  return lifecycle;
}

jb::ScenePtr TownLayer::createScene() { return jb::Scene::createWith(create()); }

std::shared_ptr<TownLayer> TownLayer::create() { return jb::createNode<TownLayer>(); }

void TownLayer::readSettings() {
  girlsCapacity = GetCSVdata::townsystem(1, "GIRLSCAPA");
  girlsCreateTime = GetCSVdata::townsystem(1, "GIRLSCREATETIME");
  sprayTapsNeeded = GetCSVdata::townsystem(1, "NEEDPERFUMETAPCOUNT");
  awayCreateTime = GetCSVdata::townsystem(1, "BACKGROUNDGIRLSCREATETIME");
  // check-tables refuses such tables; a town made from one anyway stays within its slots.
  if (girlsCapacity < 0 || girlsCapacity > TownWalkers::kSlots) {
    jb::logWarningOnce("town.GIRLSCAPA", "CSV/townsystem.csv row 1, column \"GIRLSCAPA\": " +
                                             std::to_string(girlsCapacity) + " is outside 0.." +
                                             std::to_string(TownWalkers::kSlots) + "; the town uses " +
                                             (girlsCapacity < 0 ? "0" : std::to_string(TownWalkers::kSlots)));
    girlsCapacity = std::clamp(girlsCapacity, 0, TownWalkers::kSlots);
  }
  if (sprayTapsNeeded < 1) {
    jb::logWarningOnce("town.NEEDPERFUMETAPCOUNT",
                       "CSV/townsystem.csv row 1, column \"NEEDPERFUMETAPCOUNT\": " +
                           std::to_string(sprayTapsNeeded) + " is below 1; the town uses 1");
    sprayTapsNeeded = 1;
  }
}

bool TownLayer::init() {
  // The build is one game step: the first-visit marks, the leave times, the daily reset and the
  // walkers it makes reach the disk in one commit, at the end of the build.
  jarbloom::SaveTransaction save;
  if (stage < 1 || stage > jarbloom::kTowns) {
    jb::logWarningOnce("town.stage", "town " + std::to_string(stage) + " does not exist; town 1 is shown");
    stage = 1;
  }
  town = stage;
  visibleSize = jb::Director::shared().getVisibleSize();
  readSettings();

  AdUtils::ShowPopupAd("ToCity");
  Analytics::SendScreen("街画面");
  jb::random::seed(long(jb::clock::now()));
  listenForTouches();
  startVisit();
  restoreSlots(timeAwayHere());
  // Both the walkers' weights and the genes' names come from the town's columns of the tables.
  readTables();
  buildPieces();
  buildPerfume();
  createWalkersAtBuild();
  buildShareDialog();
  startTownTutorial();
  scheduleUpdate();
  buildGeneBanner();
  buildSettingsGear();
  photoFrame2 = bottomLeft("photoframe2.png", 0, 0);
  addChild(photoFrame2, 700);
  jb::Audio::shared().playBackgroundMusic(formatted("stage%d.mp3", town), true);
  interstitialAtEntry();
  return true;
}

// Every touch is the town's.
void TownLayer::listenForTouches() {
  auto listener = jb::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](jb::Touch& t) { return onTouchBegan(t); };
  listener->onTouchMoved = [this](jb::Touch& t) { onTouchMoved(t); };
  listener->onTouchEnded = [this](jb::Touch& t) { onTouchEnded(t); };
  addTouchListener(listener);
}

// The town is the running screen from here: its switches start clear, the genes each kind gives
// are read, and a first visit of this town is marked (nothing was away yet).
void TownLayer::startVisit() {
  const int n = town;
  townselfnode = std::static_pointer_cast<TownLayer>(shared_from_this());
  townTutorialDone = keys::readBool(keys::tutorial2);
  speedFactor = 1.0f;
  feverTimeLeft = kFeverSeconds;
  feverActive = tutorialNoTap = tutorialNoLeave = popupOpen = false;
  geneFooter = nullptr;
  townDontBackGround = false;

  for (int kind = 1; kind <= jarbloom::kWalkerKinds; ++kind)
    for (int g = 1; g <= jarbloom::kGenes; ++g) geneTable[kind][g] = keys::readInt(keys::getgirlsnege, {kind, g});
  if (!keys::readBool(keys::secondlunchstage, {n})) {
    keys::writeBool(keys::secondlunchstage, {n}, true);
    keys::writeInt(keys::saveTime, {n}, storedNow());
  }
  for (int g = 1; g <= jarbloom::kGenes; ++g) geneNames[g] = jarbloom::shown::geneName(g);
  townswich = true;
  CreateCanOverview::room = false;
  sprayTaps = 0;
  spawnTimer = 0;
}

// Seconds away from this town; time away counts only for the town left last, and not during the
// tutorial. Entering another town starts every town's clock afresh.
long long TownLayer::timeAwayHere() {
  const int n = town;
  long long away = 0;
  if (keys::readInt(keys::pasttown) == n) {
    away = (long long)jb::clock::now() - keys::readInt(keys::saveTime, {n});
  } else {
    for (int t = 1; t <= jarbloom::kTowns; ++t) keys::writeInt(keys::saveTime, {t}, storedNow());
  }
  keys::writeInt(keys::pasttown, {}, n);
  return townTutorialDone ? away : 0;
}

// The slots as they were left, and one walker for each whole period of the time away.
void TownLayer::restoreSlots(long long away) {
  catchUpCount = 0;
  for (int i = 0; i < girlsCapacity; ++i) {
    const size_t s = size_t(i);
    walkers.slotAlive[s] = keys::readBool(keys::girlsalive, {i, town});
    walkers.slotRestored[s] = false;
    walkers.slotSpeed[s] = walkers.slotVelX[s] = walkers.slotVelY[s] = walkers.slotHairTime[s] = 0;
    if (away > awayCreateTime && catchUpCount < TownWalkers::kMostCatchUp) ++catchUpCount;
    away -= awayCreateTime;
  }
}

// Pieces of the golden perfume's popup and the share dialog, hidden until asked for.
void TownLayer::buildShareDialog() {
  const float W = visibleSize.width, H = visibleSize.height;
  popupDim = jb::LayerColor::create({0, 0, 0, 120}, W, H);
  popupDim->setVisible(false);
  addChild(popupDim, 1000);
  const jarbloom::ShareDialog::Handler posts[] = {onRelease(&TownLayer::touchEventtwitter),
                                                   onRelease(&TownLayer::touchEventfacebook),
                                                   onRelease(&TownLayer::touchEventline)};
  shareDialog.build(*this, "popupbg_300-127.png", {W / 2, H / 2}, 1001, 1002, {0, 0},
                    onRelease(&TownLayer::touchEventpopupclose), posts);
  photoFrame = jb::Sprite::create("photoframe.png");
  photoFrame->setAnchorPoint({0, 0});
  photoFrame->setVisible(false);
  addChild(photoFrame, 1003);
}

// The town tutorial on the first visit, with six walkers to catch.
void TownLayer::startTownTutorial() {
  tutorialDim = jb::LayerColor::create({0, 0, 0, 120}, visibleSize.width, visibleSize.height);
  tutorialDim->setVisible(false);
  addChild(tutorialDim, 900);
  if (townTutorialDone) return;
  tutorialNoTap = tutorialNoLeave = true;
  tutorialM(0);
  tutorialDim->setVisible(true);
  for (int i = 0; i < 6; ++i) girlscreate(true, false);
}

// The banner that names a gene just taken.
void TownLayer::buildGeneBanner() {
  geneAward.bannerStrip = jb::LayerColor::create({0, 0, 0, 200}, visibleSize.width, 30);
  geneAward.bannerStrip->setPosition(0, visibleSize.height / 2 + 100);
  geneAward.bannerStrip->setVisible(false);
  addChild(geneAward.bannerStrip, 800);
  geneAward.bannerLabel = jarbloom::gameLabel("", 15, jb::Color3B::white(), jb::TextHAlignment::Left);
  geneAward.bannerLabel->setVisible(false);
  addChild(geneAward.bannerLabel, 801);
}

// The settings' gear in the top right-hand corner, once the tutorial is over. The panel opens only
// while none of the town's dialogs is open and the town could be rebuilt as it is (a fever, or a
// video or post on its way, keeps the town as it stands).
void TownLayer::buildSettingsGear() {
  if (!townTutorialDone) return;
  std::weak_ptr<TownLayer> weak = std::static_pointer_cast<TownLayer>(shared_from_this());
  jarbloom::SettingsPanel::Hooks hooks;
  hooks.mayOpen = [weak] {
    auto town = weak.lock();
    return town && !town->popupOpen && !town->feverActive && !townDontBackGround && !town->tutorialNoTap &&
           !town->popupDim->isVisible() && !town->tutorialDim->isVisible();
  };
  // The banner goes while the panel is open, as it does under the town's own popups.
  hooks.opened = [] { Multi::destroyNazimaseAD(); };
  hooks.closed = [weak] {
    if (weak.lock()) Multi::showNazimaseAD(false);
  };
  jarbloom::SettingsPanel::addGear(*this, {visibleSize.width - 24, visibleSize.height - 24}, std::move(hooks));
}

void TownLayer::readTables() {
  const int n = town;
  townKinds.clear();
  for (int kind = 1; kind <= jarbloom::kWalkerKinds; ++kind) {
    int w = GetCSVdata::propabilly(kind, GetCSVdata::numbered("PROBABILLY", n));
    // check-tables refuses such a weight; read anyway, it must not divide by zero.
    if (w < 0 || w > 9) {
      const std::string where = "CSV/towngirlssystem.csv row " + std::to_string(kind) + ", column \"PROBABILLY" +
                                std::to_string(n) + "\"";
      jb::logWarningOnce(where, where + ": weight " + std::to_string(w) + " is outside 0..9; the town uses " +
                                    (w < 0 ? "0" : "9"));
      w = std::clamp(w, 0, 9);
    }
    kindWeights[kind] = w;
    if (GetCSVdata::stagenumber(kind, GetCSVdata::numbered("STAGE", n)) != 0) townKinds.push_back(kind);
  }
}

void TownLayer::buildPieces() {
  const int n = town;
  const float W = visibleSize.width, H = visibleSize.height;

  // The town's picture behind everything.
  background = bottomLeft(formatted("back-%d.png", n), 0, 0);
  addChild(background, -1000);

  // The fever's darkening and halo, shown only while it lasts.
  feverLayer = jb::LayerColor::create({0, 0, 0, 255}, W, H);
  feverLayer->setOpacity(80);
  feverLayer->setVisible(false);
  addChild(feverLayer, -1000);
  feverHalo = jb::Sprite::create("fever_shine.png");
  feverHalo->setPosition(W / 2, H - 60);
  feverHalo->setScale(1.3f);
  feverHalo->setVisible(false);
  feverHalo->runAction(jb::RepeatForever::create(jb::RotateBy::create(1.0f, 45)));
  addChild(feverHalo, -1000);

  // The header, shown once the tutorial is over.
  header = jb::Sprite::create("bg_header_bluegray.png");
  header->setAnchorPoint({0, 0});
  header->setPosition(0, H - header->getContentSize().height);
  header->setVisible(false);
  addChild(header);
  townTitle = jb::Sprite::create(formatted("text_back%d.png", n));
  townTitle->setAnchorPoint({0, 0});
  townTitle->setPosition(0, H - header->getContentSize().height - townTitle->getContentSize().height - 5);
  addChild(townTitle);

  // The footer, left to right: area select, gene list, back to the room.
  float x = 0;
  const std::pair<const char*, int> footerPictures[] = {
      {"areachange.png", 1}, {"townfooter0.png", 0}, {"townfooter2.png", 2}};
  for (const auto& [picture, tag] : footerPictures) {
    auto button = jb::Sprite::create(picture);
    const jb::Size size = button->getContentSize();
    button->setPosition(x + size.width / 2, size.height / 2 + 50);
    button->setTag(tag);
    addChild(button);
    footer.push_back(button);
    x = float(int(x + size.width));
  }

  // The spray (its taps come with the spray itself).
  sprayButton = jb::Sprite::create("magicsplay.png");
  const jb::Size spray = sprayButton->getContentSize();
  sprayButton->setPosition(spray.width / 2 + 10, spray.height + 105);
  sprayButton->setTag(0);
  addChild(sprayButton);
}

void TownLayer::buildPerfume() {
  const float W = visibleSize.width, H = visibleSize.height;

  // The badge counts a video only when one is ready.
  Multi::loadVideo(0);
  perfumeCount = (Multi::finishLoadVideo(0) ? keys::readInt(keys::dougaamount) : 0) + keys::readInt(keys::snsamount);

  // The first town visit of a new day gives the day's videos and share again.
  dayChecked = keys::readBool(keys::DayCheck);
  // A new day is a date later than the last reset: moving the clock back gives nothing again.
  if (isLaterCalendarDay(keys::readInt(keys::previousTime)) && !dayChecked) {
    keys::writeInt(keys::previousTime, {}, storedNow());
    keys::writeBool(keys::DayCheck, {}, true);
    dayChecked = true;
  }
  if (dayChecked) {
    keys::writeInt(keys::dougaamount, {}, 9);
    keys::writeInt(keys::snsamount, {}, 1);
    keys::writeBool(keys::DayCheck, {}, false);
    perfumeCount = keys::readInt(keys::dougaamount) + keys::readInt(keys::snsamount);
  }

  // The golden perfume and its badge.
  perfumeButton = jb::Sprite::create("goldenperfume_normal.png");
  const jb::Size button = perfumeButton->getContentSize();
  perfumeButton->setPosition(W - button.width / 2 - 10, H - button.height - 50);
  if (perfumeCount <= 0) perfumeButton->setTexture("goldenperfume_tap.png");
  addChild(perfumeButton);
  perfumeBadge = jb::Sprite::create("goldenperfume_badge.png");
  const jb::Vec2 at = perfumeButton->getPosition();
  perfumeBadge->setPosition(at.x - button.width / 2 + 10, at.y + button.height / 2 - 30);
  addChild(perfumeBadge);
  perfumeCountLabel = jb::Label::createWithTTF(formatted("%d", perfumeCount), jarbloom::kGameFont, 15);
  perfumeCountLabel->setTextColor(jb::Color3B::white());
  perfumeCountLabel->setPosition(perfumeBadge->getPosition());
  addChild(perfumeCountLabel);

  // The banner, once the tutorial is over.
  if (townTutorialDone) Multi::showNazimaseAD(false);

  // The spray's gauge, empty.
  sprayGauge = jb::ProgressTimer::create(jb::Sprite::create("magicsplay_value.png"));
  sprayGauge->setType(jb::ProgressTimer::Type::Radial);
  sprayGauge->setPercentage(0);
  sprayGauge->setPosition(sprayButton->getPosition());
  addChild(sprayGauge);

  // The gene list's close button and panel, out of sight until the list opens.
  geneListClose = jb::Sprite::create("close_canlist.png");
  geneListClose->setAnchorPoint({0, 0});
  geneListClose->setPosition(W - geneListClose->getContentSize().width, geneListClose->getContentSize().height);
  geneListClose->setVisible(false);
  addChild(geneListClose, 601);
  geneListPanel = jb::Sprite::create("popoverbg_canlist.png");
  geneListPanel->setAnchorPoint({0, 0});
  geneListPanel->setPosition(0, -geneListPanel->getContentSize().height);
  addChild(geneListPanel, 599);
}

void TownLayer::createWalkersAtBuild() {
  const int n = town;
  if (townTutorialDone) {
    // The walkers left here last time, each back in her own slot so that she keeps her kind and
    // the saved slots stay the ones on screen.
    std::vector<int> restore;
    for (int s = 0; s < girlsCapacity; ++s) {
      if (!walkers.slotAlive[size_t(s)]) continue;
      walkers.slotAlive[size_t(s)] = false;
      restore.push_back(s);
    }
    for (int s : restore)
      if (walkers.count() < girlsCapacity) createWalker(true, false, s);
    for (int i = 0; i < catchUpCount; ++i)
      if (walkers.count() < girlsCapacity) girlscreate(true, false);
  }
  if (!keys::readBool(keys::townendtutoreal) && townTutorialDone) {
    keys::writeBool(keys::townendtutoreal, {}, true);
    for (int i = 0; i < girlsCapacity; ++i) girlscreate(false, false);
  }
  // Not during the town tutorial: its six women to catch must all find a slot, and walkers made
  // then are never saved anyway. The first visit's walkers come on the visit after it.
  if (townTutorialDone && !keys::readBool(keys::townFirstLunch, {n})) {
    keys::writeBool(keys::townFirstLunch, {n}, true);
    for (int i = 0; i < 5; ++i) girlscreate(false, false);
  }
  if (walkers.count() >= girlsCapacity) perfumevisible(false);
}

void TownLayer::interstitialAtEntry() {
  bool show = false;
  if (townTutorialDone && keys::readInt(keys::idouinter) > 2) {
    keys::writeInt(keys::idouinter, {}, 0);
    show = true;
  } else if (townTutorialDone && keys::readInt(keys::modalinter) > 2) {
    keys::writeInt(keys::modalinter, {}, 0);
    show = true;
  }
  if (!show) return;
  Multi::showInterAD();
  Multi::destroyNazimaseAD();
}

// ==============================================================================================
// Touches
// ==============================================================================================

bool TownLayer::onTouchBegan(jb::Touch& touch) {
  const jb::Vec2 p = touch.getLocation();
  if (perfumePopupTouchBegan(p)) return true;
  // The perfume popup, while open, took the touch above.
  if (popupOpen) return true;
  if (perfumeButtonsTouchBegan(p)) return true;
  catchWalkerAt(p);
  footerTouchBegan(p);
  return true;
}

void TownLayer::onTouchMoved(jb::Touch& touch) {
  if (!popupOpen) catchWalkerAt(touch.getLocation());
}

void TownLayer::onTouchEnded(jb::Touch& touch) {
  const jb::Vec2 p = touch.getLocation();
  if (perfumePopupTouchEnded(p)) return;
  if (popupOpen) return;
  if (perfumeButtonsTouchEnded(p)) return;
  footerTouchEnded(p);
}

std::shared_ptr<jb::Sprite> TownLayer::footerButton(int tag) const {
  for (const auto& button : footer)
    if (button->getTag() == tag) return button;
  return nullptr;
}

namespace {
std::string footerPicture(int tag, bool pressed) {
  if (tag == 1) return pressed ? "areachange_tap.png" : "areachange.png";
  return formatted(pressed ? "townfooter_tap%d.png" : "townfooter%d.png", tag);
}
}  // namespace

void TownLayer::footerTouchBegan(jb::Vec2 point) {
  for (const auto& button : footer) {
    if (!button->isVisible() || !rectForSprite(*button).containsPoint(point)) continue;
    if (townTutorialDone) {
      jb::Audio::shared().playEffect("select.mp3");
      button->setTexture(footerPicture(button->getTag(), true));
    }
    break;
  }
  if (geneListClose->isVisible() && townTutorialDone && rectForSprite(*geneListClose).containsPoint(point)) {
    jb::Audio::shared().playEffect("select.mp3");
    geneListClose->setTexture("close_canlist_tap.png");
  }
}

void TownLayer::footerTouchEnded(jb::Vec2 point) {
  for (const auto& button : footer) button->setTexture(footerPicture(button->getTag(), false));
  for (const auto& button : footer) {
    if (!button->isVisible() || !rectForSprite(*button).containsPoint(point)) continue;
    const int tag = button->getTag();
    if (tag == 0 && townTutorialDone) {
      openGeneList();
    } else if (tag == 1 && townTutorialDone) {
      leaveForAreaSelect();
    } else if (!tutorialNoLeave) {
      leaveForRoom();
    }
    return;
  }
  if (geneListClose->isVisible() && rectForSprite(*geneListClose).containsPoint(point)) closeGeneList();
}

void TownLayer::openGeneList() {
  for (const auto& button : footer) button->setVisible(false);
  geneListClose->setVisible(true);
  if (auto list = GeneOverview::create()) {
    geneFooter = list;
    list->setPosition(0, -50);
    list->runAction(jb::MoveTo::create(0.25f, {0, 0}));
    addChild(list, 600);
  }
  geneListClose->runAction(jb::MoveTo::create(0.25f, {geneListClose->getPositionX(), 110}));
  Analytics::SendEvent("街画面", "基因键", "点击", 1);
}

void TownLayer::closeGeneList() {
  geneListPanel->setPosition(0, 50);
  geneListPanel->runAction(jb::MoveTo::create(0.25f, {0, -geneListPanel->getContentSize().height}));
  geneListClose->setVisible(false);
  geneListClose->runAction(jb::MoveTo::create(0.25f, {geneListClose->getPositionX(), 0}));
  geneListClose->setTexture("close_canlist.png");
  if (geneFooter) {
    geneFooter->removeFromParent();
    geneFooter = nullptr;
  }
  for (const auto& button : footer) button->setVisible(true);
}

void TownLayer::leaveForAreaSelect() {
  {
    jarbloom::SaveTransaction save;
    Multi::destroyNazimaseAD();
    keys::writeInt(keys::saveTime, {town}, storedNow());
  }
  Analytics::SendEvent("街画面", "地区键", "点击", 1);
  jb::Director::shared().replaceScene(jb::transitionMoveInB(0.25f, Overview::createScene()));
}

void TownLayer::leaveForRoom() {
  {
    // Ending the tutorial, the trip count and the leave time: one commit.
    jarbloom::SaveTransaction save;
    keys::writeBool(keys::tutorial2, {}, true);
    Multi::destroyNazimaseAD();
    keys::addToInt(keys::idouinter, {}, 1);
    keys::writeInt(keys::saveTime, {town}, storedNow());
  }
  townswich = false;
  jb::Director::shared().replaceScene(jb::transitionFadeTR(0.5f, TopScroll::createScene()));
}

// ==============================================================================================
// Hooks other screens call
// ==============================================================================================

void TownLayer::comeBackBackground() {
  if (townDontBackGround) return;
  auto town = runningTown();
  if (!town) {
    // The area select is on screen; it always leads to a town, built now with the time away.
    jb::Director::shared().replaceScene(createScene());
    return;
  }
  if (town->feverActive) return;
  town->unscheduleAllCallbacks();
  town->stopAllActions();
  for (const auto& child : town->getChildren()) child->stopAllActions();
  town->scheduleOnce([](float) { jb::Director::shared().replaceScene(createScene()); }, 0.1f,
                     "comeBackBackground");
}
