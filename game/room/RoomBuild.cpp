// The room build: turns the saved state into the room every time the main screen is made. The
// order of the steps matters (the catch-up needs "gametimer" before it is rewritten, the zone test
// needs the scene file and the slot sprites, the extension shift needs the sprites, the tutorial
// and advert decisions need the tutorial flags), so init() reads top to bottom as the sequence.

#include "game/data/Amountdata.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBatchNode.h"
#include "engine/graphics/TextureCache.h"
#include "engine/input/TouchListener.h"
#include "engine/io/SceneReader.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/PhotoShare.h"
#include "game/room/dialogs/RoomExtension.h"
#include "game/room/dialogs/RoomTutorial.h"
#include "game/room/dialogs/TutorialPieces.h"
#include "game/room/TopScroll.h"
#include "game/room/TutorialProgress.h"
#include "game/town/TownLayer.h"
#include "game/workshop/CreateCanOverview.h"
#include "game/data/SaveTransaction.h"
#include "game/room/RoomPieces.h"
#include "game/widgets/Formatted.h"
#include "game/widgets/SettingsPanel.h"

namespace keys = jarbloom::keys;
using jarbloom::canPicture;
using jarbloom::openCanPicture;

bool RoomLayer::init() {
  auto self = std::static_pointer_cast<RoomLayer>(shared_from_this());
  // The build is one game step: the catch-up, the aging it brings due, the extension shift and
  // the counters it resets reach the disk in one commit, at the end of the build.
  jarbloom::SaveTransaction save;
  // A video the previous room asked for can no longer reach it.
  roomDontBackGround = false;

  geometry.visibleSize = jb::Director::shared().getVisibleSize();
  jb::random::seed(long(jb::clock::now()));
  // Time away since the timers were last stored together.
  const int elapsed = timeAway();
  loadStock();
  loadSlots(elapsed);
  loadSwitches();
  loadSceneFile();
  loadGirlTypes();
  layoutRoom();
  // The view is kept from here on for going to the background.
  roomnode = self;
  scheduleTutorial();

  // The slots' sprites, after the aging transitions that came due while away.
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!emptyCan[size_t(slot)]) continue;
    if (progress.tutorial5) applyBuildAging(slot);
    buildSlot(slot);
  }
  // The catch-up has been skipped once, as asked (a restore rebuilds the room at once).
  noBababaTimerPlus = false;

  hideGirlsInZones();
  createMachine();
  createTurtle();
  createRunba();
  createScreenControls();
  createDimLayer();

  // A can that the workshop sent to be put down at once.
  if (keys::readBool(keys::putcanimmydeswich)) {
    keys::writeBool(keys::putcanimmydeswich, {}, false);
    scheduleOnce([this](float dt) { putcanimmyde(dt); }, 0.1f, "putcanimmyde");
  }
  // The room was just extended: move everything with the grid.
  if (ChangeMYroom) applyExtensionShift();

  jb::Audio::shared().playBackgroundMusic("room.mp3", true);
  // Complete: the host's rewards may reach this room from now on.
  roomlayernode = self;
  createExtensionButtons();
  openingOffers();
  photo->daysns = keys::readBool(keys::daysns);

  // No touches for the first 0.1 s; then the per-frame step runs.
  if (auto scroll = TopScroll::pScrollView.lock()) scroll->setTouchEnabled(false);
  scheduleOnce([this](float dt) { touchWait(dt); }, 0.1f, "touchWait");
  scheduleUpdate();
  return true;
}

void RoomLayer::loadStock() {
  amountMoney = Amountdata::amountMoney();
  progress.amountPutCan = Amountdata::amountPutCan();
  for (int kind = 1; kind <= kItemKinds; ++kind) amountItem[size_t(kind)] = Amountdata::amountItem(kind);
  progress.stagelevel = Amountdata::stagelevel();
}

// The aging thresholds, the carriers' switches, the screens' switches and the grown types each
// town needs; every touch and clock flag starts clear (the pieces' initial values).
void RoomLayer::loadSwitches() {
  progress.BUSUTIMER = GetCSVdata::busucount(1, "BUSUTIMER");
  progress.BABATIMER = GetCSVdata::babacount(1, "BABATIMER");
  decorations.turtleSwich = keys::readBool(keys::turtleSwich);
  decorations.runbaSwich = keys::readBool(keys::runbaSwich);
  CreateCanOverview::room = true;
  TownLayer::townswich = false;
  roomswich = true;
  progress.putCanNow = Amountdata::putCanNow();

  const int unlockNeeds[] = {3, 5, 10, 15, 20, 25, 27};
  for (int town = 2; town <= 8; ++town) newtownunlock[size_t(town)] = unlockNeeds[town - 2];
}

// The room scene file: its nodes are the put-down zones.
void RoomLayer::loadSceneFile() {
  jb::FileUtils::shared().addSearchPath("roomproject/res");
  geometry.sceneNodes = jb::SceneReader::load("MainScene.csb");
  geometry.sceneNodes->setVisible(false);
  addChild(geometry.sceneNodes);
}

// The dim layer over the whole grid, under the dialogs.
void RoomLayer::createDimLayer() {
  const jb::Size tile = jb::TextureCache::shared().addImage("room1.png")->contentSize();
  cover.dimLayer = jb::LayerColor::create({0, 0, 0, 120}, tile.width * 4, tile.height * 4);
  cover.dimLayer->setVisible(false);
  addChild(cover.dimLayer, 1000);
}

// The extension buttons, shown by the clock when the view reaches the room's edge, and the
// photo's second frame over the main screen.
void RoomLayer::createExtensionButtons() {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  const jb::Size& size = geometry.visibleSize;
  auto wide = jb::Button::create("expand_room_wide.png", "expand_room_wide_tap.png");
  wide->setPosition(size.width - wide->getContentSize().width / 2, size.height / 2);
  auto tall = jb::Button::create("expand_room_vertical.png", "expand_room_vertical_tap.png");
  tall->setPosition(size.width / 2, tall->getContentSize().height / 2 + 120);
  int tag = 0;
  for (auto& button : {wide, tall}) {
    button->setTag(tag++);
    button->setVisible(false);
    button->setTouchEnabled(false);
    button->addTouchEventListener(buttonHandler(&RoomLayer::touchEventRoomExtension));
    screen->addChild(button);
    extension->extensionButtons.push_back(button);
  }
  photo->photoFrame2 = jb::Sprite::create("photoframe2.png");
  photo->photoFrame2->setAnchorPoint({0, 0});
  photo->photoFrame2->setPosition(0, 0);
  screen->addChild(photo->photoFrame2);
}

// The interstitial at entry, or else the banner and the daily share prompt; a video is asked
// for ahead of time either way.
void RoomLayer::openingOffers() {
  const bool interstitialShown = advertAtEntry();
  // The interstitial covers the room and no banner is asked for: with its frame hidden, the
  // room's first touch once the player has closed the advert brings the banner back.
  if (interstitialShown && cover.adFrame) cover.adFrame->setVisible(false);
  const bool tutorialsDone = progress.tutorialDoneThrough(6);
  if (tutorialsDone && !interstitialShown)
    scheduleOnce([this](float dt) { createNazimaseAD(dt); }, 0.1f, "createNazimaseAD");
  Multi::loadVideo(1);
  if (tutorialsDone && !interstitialShown) dailyShareCheck();
}

void RoomLayer::loadSlots(int elapsed) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    const size_t i = size_t(slot);
    progress.openSpriteAlive[i] = keys::readBool(keys::openSpriteAlive, {slot});
    putCanLevel[i] = Amountdata::putCanLevel(slot);
    emptyCan[i] = Amountdata::emptyCan(slot);
    putCanType[i] = Amountdata::putcantype(slot);
    progress.itemusing[i] = Amountdata::itemusing(slot);
    busutimer[i] = keys::readFloat(keys::busutimer, {slot});
    babatimer[i] = keys::readFloat(keys::babatimer, {slot});
    catchUpAging(slot, elapsed);
    timers.babaAnimeTimer[i] = 0;
    timers.babaAnimePeriod[i] = float(jb::random::between(20, 49)) / 10.0f;
    decorations.putTurtle[i] = keys::readBool(keys::putTurtle, {slot});
    decorations.putRunba[i] = keys::readBool(keys::putRunba, {slot});
  }
  saveCatchUpTime();
}

void RoomLayer::loadGirlTypes() {
  progress.unlockCanList.clear();
  for (int type = 1; type <= kGirlTypes; ++type) {
    const size_t t = size_t(type);
    progress.unlockcans[t] = Amountdata::unlockcans(type);
    amountCan[t] = Amountdata::amountCan(type);
    girlsname[t] = keys::readText(keys::girlsname, {type});
    // The save's copy of the recipe obeys the tables' own ranges: a negative cost would pay.
    for (int row = 1; row <= 4; ++row) {
      needgenecount[size_t(row)][t] =
          keys::readIntWithin(keys::needgenecount, {row, type}, jarbloom::kCostRange, "gene count");
      needgene[size_t(row)][t] =
          keys::readIntWithin(keys::needgene, {row, type}, jarbloom::kGeneSlotRange, "gene number");
    }
    needmoney[t] = keys::readIntWithin(keys::needmoney, {type}, jarbloom::kCostRange, "price");
    progress.eyecount[t] = keys::readInt(keys::eyecount, {type});
    if (progress.unlockcans[t]) progress.unlockCanList.push_back(type);
  }
  progress.unlockCanCount = int(progress.unlockCanList.size());
}

void RoomLayer::layoutRoom() {
  const RoomOffsets offsets = roomOffsets(TopScroll::roomlevel);
  geometry.roomXOffset = offsets.x;
  geometry.roomYOffset = offsets.y;
  float x = 0;
  float y = float(int(1278 - geometry.roomYOffset));
  for (int i = 0; i < 16; ++i) {
    auto tile = jb::Sprite::create(jarbloom::formatted("room%d.png", i));
    tile->setAnchorPoint({0, 0});
    tile->setPosition(x, y);
    addChild(tile, -2000);
    geometry.roomTiles.push_back(tile);
    auto place = jb::Sprite::create(jarbloom::formatted("room_place%d.png", i));
    place->setAnchorPoint({0, 0});
    place->setPosition(x, y);
    place->setOpacity(120);
    place->setVisible(false);
    // Just above every tile, so a place tile is never covered by the neighbouring room tile.
    addChild(place, -1999);
    geometry.placeTiles.push_back(place);
    const jb::Size size = tile->getContentSize();
    x = float(int(x + size.width));
    if (i % 4 == 3) {
      x = 0;
      y = float(int(y - size.height));
    }
  }
  geometry.roomSize = roomSizeFor(TopScroll::roomlevel);
}

void RoomLayer::readTutorialFlags() {
  const jarbloom::TutorialFlags saved{keys::readBool(keys::tutorial2), keys::readBool(keys::tutorial3),
                                      keys::readBool(keys::tutorial4), keys::readBool(keys::tutorial5),
                                      keys::readBool(keys::tutorial6)};
  bool growingCan = false;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const size_t i = size_t(slot);
    growingCan = growingCan || (emptyCan[i] && putCanLevel[i] >= 1 && putCanLevel[i] <= 3 &&
                                putCanType[i] >= 1 && putCanType[i] <= kGirlTypes);
  }
  const jarbloom::TutorialFlags flags =
      jarbloom::resumableTutorial(saved, growingCan, keys::readBool(keys::putcanimmydeswich));
  if (flags != saved) {
    auto on = [](bool b) { return b ? "true" : "false"; };
    jb::logWarning(std::string("the saved tutorial flags (tutorial2..tutorial6: ") + on(saved.tutorial2) + ", " +
                   on(saved.tutorial3) + ", " + on(saved.tutorial4) + ", " + on(saved.tutorial5) + ", " +
                   on(saved.tutorial6) + (growingCan ? "" : ", no can growing on the table") +
                   ") cannot go on together; the tutorial goes back to its first step not done");
    keys::writeBool(keys::tutorial2, {}, flags.tutorial2);
    keys::writeBool(keys::tutorial3, {}, flags.tutorial3);
    keys::writeBool(keys::tutorial4, {}, flags.tutorial4);
    keys::writeBool(keys::tutorial5, {}, flags.tutorial5);
    keys::writeBool(keys::tutorial6, {}, flags.tutorial6);
  }
  progress.tutorial2 = flags.tutorial2;
  progress.tutorial3 = flags.tutorial3;
  progress.tutorial4 = flags.tutorial4;
  progress.tutorial5 = flags.tutorial5;
  progress.tutorial6 = flags.tutorial6;
}

void RoomLayer::scheduleTutorial() {
  readTutorialFlags();
  // The workshop's can waits to be put only in the room built right after the workshop's put:
  // a room built again before it was put on the marker (back from the background, or after it
  // was put elsewhere) has no can to put, and starts the raising over.
  const bool canWaiting = cantutorialswich && keys::readBool(keys::putcanimmydeswich);
  *roomTutorial = {};
  if (!progress.tutorial2) {
    roomTutorial->step = 2;
    scheduleOnce([this](float dt) { tutorialM2(dt); }, 0.01f, "tutorialM2");
  } else if (!progress.tutorial3 && !canWaiting) {
    roomTutorial->step = 3;
    scheduleOnce([this](float dt) { tutorialM3(dt); }, 0.01f, "tutorialM3");
  } else if (!progress.tutorial4) {
    roomTutorial->step = 4;
    scheduleOnce([this](float dt) { tutorialM4(dt); }, 0.01f, "tutorialM4");
    tutorialPieces->tutorialPlace = jb::Sprite::create("tutorialplace.png");
    tutorialPieces->tutorialPlace->setPosition(980, 1040 - geometry.roomYOffset);
    tutorialPieces->tutorialPlace->setOpacity(120);
    tutorialPieces->tutorialPlace->setVisible(false);
    addChild(tutorialPieces->tutorialPlace, 2);
  } else if (!progress.tutorial5) {
    roomTutorial->step = 5;
    TopScroll::tutorial5on = true;
    scheduleOnce([this](float dt) { tutorialM5(dt); }, 0.01f, "tutorialM5");
  } else if (!progress.tutorial6) {
    // The first girl was completed but the process ended before her reveal was closed: without
    // the tips the tutorial would never end (no camera, no adverts, the menus' full set).
    roomTutorial->step = 6;
    scheduleOnce([this](float dt) { tutorialM6(dt, 0); }, 0.01f, "tutorialM6");
  }
}

void RoomLayer::buildSlot(int slot) {
  const size_t i = size_t(slot);
  const int level = putCanLevel[i];
  const int type = putCanType[i];
  const int past = Amountdata::pastBijoNumber(slot);
  const float x = Amountdata::canPositionX(slot);
  const float y = Amountdata::canPositionY(slot);
  const int z = -int(y);
  const std::string name = IntToString(type);
  if (!showsLevel(level)) {
    // Only a damaged or hand-edited save holds such a level; the slot keeps its data untouched.
    const std::string key = keys::key(keys::putCanLevel, slot);
    jb::logWarningOnce(key, "saved key \"" + key + "\" holds level " + std::to_string(level) +
                                " (1..5 expected): slot " + std::to_string(slot) + " is not shown");
    return;
  }

  std::string mainPicture;
  if (level == 1) mainPicture = canPicture(type);
  else if (level == 4 && type >= 34) mainPicture = openCanPicture(past);
  else if (level == 5) mainPicture = openCanPicture(past);
  else mainPicture = openCanPicture(type);
  auto main = jb::Sprite::create(mainPicture);
  main->setPosition(x, y);
  main->setTag(slot);
  main->setName(name);
  addChild(main, z);
  sprites.mainSprites.push_back(main);

  if (level == 1) {
    if (!progress.openSpriteAlive[i]) return;
    auto bubble = jb::Sprite::create("open.png");
    bubble->setAnchorPoint(main->getAnchorPoint());
    bubble->setPosition(x, y + bubble->getContentSize().height);
    bubble->setTag(slot);
    addChild(bubble, z);
    bubble->runAction(jarbloom::pulseForever());
    sprites.bubbleSprites.push_back(bubble);
    return;
  }

  // Level 2 and up: one overlay (hand, baby, girl or old woman body), for girls also the face.
  std::string overlayPicture;
  if (level == 2) overlayPicture = "hand.png";
  else if (level == 3) overlayPicture = jarbloom::formatted("z_0%d.png", Amountdata::babyType(slot));
  else if (level == 4) overlayPicture = girlPrefix(type) + "_base.png";
  else overlayPicture = jarbloom::formatted("bba%d_base2.png", type);
  auto overlay = jb::Sprite::create(overlayPicture);
  overlay->setAnchorPoint({0.5f, 0});
  if (level >= 4) {
    const float w = main->getContentSize().width;
    const float h = overlay->getContentSize().height;
    overlay->setPosition(x - w / 5, y + h / 16);
  } else {
    overlay->setPosition(x, y);
  }
  overlay->setTag(slot);
  overlay->setName(name);
  addChild(overlay, z);
  sprites.overlaySprites.push_back(overlay);

  const int r = jb::random::between(0, 4);
  overlay->runAction(bijoAnimatinForever(r));
  if (level < 4) return;

  auto face = [&](const std::string& picture) {
    auto part = jb::Sprite::create(picture);
    part->setAnchorPoint(overlay->getAnchorPoint());
    part->setPosition(overlay->getPosition());
    part->setTag(slot);
    part->setName(name);
    addChild(part, 1);
    part->runAction(bijoAnimatinForever(r));
    return part;
  };
  if (level == 4) {
    auto eyes = face(girlPrefix(type) + "_eye_01.png");
    eyes->runAction(eyeAnimation(type));
    sprites.eyeSprites.push_back(eyes);
    sprites.mouthSprites.push_back(face(girlPrefix(type) + "_mouth_01.png"));
  } else {
    sprites.eyeSprites.push_back(face(jarbloom::formatted("bba%d_parts01.png", type)));
  }
}

jb::Rect RoomLayer::zoneRect(int zone) {
  auto node = geometry.sceneNodes ? geometry.sceneNodes->getChildByName(jarbloom::formatted("Node_%d", zone)) : nullptr;
  if (!node) return {};
  node->setContentSize({50 * node->getScaleX(), 50 * node->getScaleY()});
  node->setAnchorPoint({0.5f, 0.5f});
  jb::Rect box = rectForSprite(*node);
  box.origin.y -= geometry.roomYOffset;
  return box;
}

int RoomLayer::zoneCount() const {
  return geometry.sceneNodes ? int(geometry.sceneNodes->getChildrenCount()) - 2 : 0;
}

int RoomLayer::zoneAt(const jb::Node& sprite) {
  const jb::Rect box = rectForSprite(sprite);
  const int count = zoneCount();
  for (int zone = 1; zone <= count; ++zone) {
    const jb::Rect area = zoneRect(zone);
    if (area.size.width <= 0 && area.size.height <= 0) continue;  // no node of that name
    if (area.intersectsRect(box)) return zone;
  }
  return 0;
}

void RoomLayer::hideGirlsInZones() {
  for (auto& main : sprites.mainSprites) {
    const int zone = zoneAt(*main);
    const int slot = main->getTag();
    const int level = putCanLevel[size_t(slot)];
    if ((zone == 1 || zone == 2 || zone == 64 || zone == 74) && (level == 4 || level == 5)) {
      // She is inside the bath, a capsule or the booth: her body, eyes and mouth go in with her,
      // or a girl would stand in the bath without the can she came in.
      main->setVisible(false);
      for (auto* group : {&sprites.overlaySprites, &sprites.eyeSprites, &sprites.mouthSprites})
        for (auto& part : *group)
          if (part && part->getTag() == slot) part->setVisible(false);
    }
  }
}

void RoomLayer::createMachine() {
  decorations.machine = jb::Sprite::create("machine1.png");
  decorations.machine->setPosition(1050, 130 - geometry.roomYOffset);
  decorations.machine->setScale(1.7f);
  addChild(decorations.machine, -2000);
  bool onMachine = false;
  if (zoneCount() >= 65) {
    const jb::Rect area = zoneRect(65);
    for (auto& main : sprites.mainSprites)
      if (area.intersectsRect(rectForSprite(*main))) onMachine = true;
  }
  if (onMachine) decorations.machine->runAction(machineAnime());
  else decorations.machine->stopAllActions();
}

void RoomLayer::createTurtle() {
  const int r1 = jb::random::between(0, 199);
  const int r2 = jb::random::between(0, 449);
  decorations.turtle = jb::Sprite::create("turtle1.png");
  decorations.turtle->setPosition(float(1950 + r1), 650 + float(r2) - geometry.roomYOffset);
  decorations.turtle->setFlippedX(true);
  const int z = -int(decorations.turtle->getPositionY());
  addChild(decorations.turtle, z);
  decorations.turtle->runAction(turtleAnime());
  decorations.turtleShadow = jb::Sprite::create("turtleshadow.png");
  decorations.turtleShadow->setPosition(decorations.turtle->getPosition());
  decorations.turtleShadow->setVisible(false);
  addChild(decorations.turtleShadow, z);

  const float m = float(jb::random::between(2, 4)) / 10.0f;
  decorations.turtleVelocity.y = jb::random::next() % 2 == 0 ? -m : m;
  if (jb::random::next() % 2 == 0) {
    decorations.turtleVelocity.x = -m;
    decorations.turtle->setFlippedX(false);
  } else {
    decorations.turtleVelocity.x = m;
    decorations.turtle->setFlippedX(true);
  }
}

void RoomLayer::createRunba() {
  const int r1 = jb::random::between(0, 499);
  const int r2 = jb::random::between(0, 99);
  decorations.runba = jb::Sprite::create("irobot1.png");
  decorations.runba->setPosition(float(180 + r1), 900 + float(r2) - geometry.roomYOffset);
  const int z = -int(decorations.runba->getPositionY());
  addChild(decorations.runba, z);
  decorations.runba->runAction(runbaAnime());
  decorations.runbaShadow = jb::Sprite::create("irobotshadow.png");
  decorations.runbaShadow->setPosition(decorations.runba->getPosition());
  decorations.runbaShadow->setVisible(false);
  addChild(decorations.runbaShadow, z);

  const float m = float(jb::random::between(2, 4)) / 10.0f;
  decorations.runbaVelocity.y = jb::random::next() % 2 == 0 ? -m : m;
  decorations.runbaVelocity.x = jb::random::next() % 2 == 1 ? m : -m;
}

void RoomLayer::createScreenControls() {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  const float H = geometry.visibleSize.height;
  cover.adFrame = jb::Sprite::create("flame_ad.png");
  cover.adFrame->setAnchorPoint({0, 0});
  cover.adFrame->setPosition(0, H - cover.adFrame->getContentSize().height - 55);
  screen->addChild(cover.adFrame);

  createMenuButtons(*screen);
  createHeader(*screen);
  createCanListFrame(*screen);
  createSharePieces(*screen);
  timers.sparkleLayer = jb::SpriteBatchNode::create("kirakira.png", 29);
  addChild(timers.sparkleLayer);
}

// The four home menu buttons along the menu bar; no touches until the tutorial lets them.
void RoomLayer::createMenuButtons(jb::Node& screen) {
  auto self = std::static_pointer_cast<RoomLayer>(shared_from_this());
  const bool menusOn = progress.tutorialDoneThrough(5);
  const ButtonHandler menuHandlers[] = {&RoomLayer::touchEvent0, &RoomLayer::touchEvent1, &RoomLayer::touchEvent2,
                                  &RoomLayer::touchEvent3};
  float x = 0;
  for (int i = 0; i < 4; ++i) {
    auto button = jb::Button::create(jarbloom::formatted("homemenu%d.png", i), jarbloom::formatted("homemenu_tap%d.png", i));
    button->setAnchorPoint({0, 0});
    button->setPosition(x, 50);
    button->setTag(i);
    button->setPressedActionEnabled(false);
    button->setTouchEnabled(menusOn);
    button->addTouchEventListener(jb::callbackTo(self, menuHandlers[i]));
    screen.addChild(button);
    menus.homeMenuButtons.push_back(button);
    x += button->getContentSize().width;
  }
}

// The header with the money and can counters.
void RoomLayer::createHeader(jb::Node& screen) {
  const float H = geometry.visibleSize.height;
  counters.headerSprite = jb::Sprite::create("bg_header_yellow.png");
  counters.headerSprite->setAnchorPoint({0, 0});
  counters.headerSprite->setPosition(0, H - counters.headerSprite->getContentSize().height);
  screen.addChild(counters.headerSprite);
  createMoneyLabel(true);
  createMoneyLabel(false);
  createSettingsGear(screen);
}

// The settings' gear, at the header's right-hand end (the counters grow to the left), shown once
// the tutorial is over (the tips' end shows it). The panel opens only while nothing else has the
// room: no dialog, no popup, no can waiting to be put, no video pending (the rebuild of a language
// switch would lose them).
void RoomLayer::createSettingsGear(jb::Node& screen) {
  const jb::Size size = geometry.visibleSize;
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  jarbloom::SettingsPanel::Hooks hooks;
  hooks.mayOpen = [weak] {
    auto room = weak.lock();
    return room && !room->cover.dialogOpen && !room->cover.videoFlag && !roomDontBackGround &&
           !room->girlPopup->isOpen() && !room->canTouch.placingMode && !room->canTouch.pickUp;
  };
  hooks.opened = [weak] {
    auto room = weak.lock();
    if (!room) return;
    room->cover.dialogOpen = true;
    Multi::destroyNazimaseAD();
    if (room->cover.adFrame) room->cover.adFrame->setVisible(false);
  };
  hooks.closed = [weak] {
    auto room = weak.lock();
    if (!room) return;
    room->cover.dialogOpen = false;
    room->createNazimaseAD(0);
  };
  menus.settingsGear = jarbloom::SettingsPanel::addGear(screen, {size.width - 24, size.height - 27}, std::move(hooks));
  menus.settingsGear->setVisible(progress.tutorialDoneThrough(6));
}

// The can list's background, out of sight below the screen, and its close button.
void RoomLayer::createCanListFrame(jb::Node& screen) {
  auto self = std::static_pointer_cast<RoomLayer>(shared_from_this());
  const float W = geometry.visibleSize.width;
  menus.canListBackground = jb::Sprite::create("popoverbg_canlist.png");
  menus.canListBackground->setAnchorPoint({0, 0});
  menus.canListBackground->setPosition(0, -menus.canListBackground->getContentSize().height);
  screen.addChild(menus.canListBackground);
  menus.canListClose = jb::Button::create("close_canlist.png", "close_canlist_tap.png");
  menus.canListClose->setAnchorPoint({0, 0});
  menus.canListClose->setPosition(W - menus.canListClose->getContentSize().width, menus.canListClose->getContentSize().height);
  menus.canListClose->setVisible(false);
  menus.canListClose->setTouchEnabled(progress.tutorialDoneThrough(4));
  menus.canListClose->addTouchEventListener(jb::callbackTo(self, &RoomLayer::touchEventclose));
  screen.addChild(menus.canListClose);
}

// The camera button, the share popup's fixed pieces and the photo frame, hidden until photo
// sharing opens them.
void RoomLayer::createSharePieces(jb::Node& screen) {
  auto self = std::static_pointer_cast<RoomLayer>(shared_from_this());
  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  const bool menusOn = progress.tutorialDoneThrough(5);
  photo->cameraButton = jb::Button::create("capture_screen.png", "capture_screen_tap.png");
  photo->cameraButton->setPosition(W - photo->cameraButton->getContentSize().width - 5, H - photo->cameraButton->getContentSize().height - 65);
  photo->cameraButton->setTouchEnabled(menusOn && progress.tutorial6);
  photo->cameraButton->addTouchEventListener(jb::callbackTo(self, &RoomLayer::touchEventcamera));
  screen.addChild(photo->cameraButton);

  cover.screenBlackLayer = jb::LayerColor::create({0, 0, 0, 120});
  cover.screenBlackLayer->setVisible(false);
  screen.addChild(cover.screenBlackLayer);
  const jarbloom::ShareDialog::Handler posts[] = {jb::callbackTo(self, &RoomLayer::touchEventtwitter),
                                                   jb::callbackTo(self, &RoomLayer::touchEventfacebook),
                                                   jb::callbackTo(self, &RoomLayer::touchEventline)};
  auto& share = photo->share;
  share.build(screen, "popupbg_300-328.png", {W / 2, H / 2}, 0, 0, {0.5f, 0.5f},
              jb::callbackTo(self, &RoomLayer::touchEventpopupclose), posts);
  // Resting places inside the popup's frame; photo sharing lays them out when it opens.
  const jb::Size popup = share.frame->getContentSize();
  share.close->setPosition(W / 2 + popup.width / 2 - 15, H / 2 + popup.height / 2 - 15);
  for (size_t i = 0; i < share.buttons.size(); ++i)
    share.buttons[i]->setPosition(W / 2 + float(int(i) - 1) * 80, H / 2 - popup.height / 2 + 40);

  photo->photoFrame = jb::Sprite::create("photoframe.png");
  photo->photoFrame->setPosition(W / 2 + 2, H / 2 + 102);
  photo->photoFrame->setRotation(-5);
  photo->photoFrame->setScale(1.0f, 1.05f);
  photo->photoFrame->setVisible(false);
  screen.addChild(photo->photoFrame);
}

void RoomLayer::applyExtensionShift() {
  const int level = TopScroll::roomlevel;
  const float shift = level == 2 ? 250.0f : level == 4 ? 450.0f : 0.0f;
  if (shift == 0) return;
  for (auto& main : sprites.mainSprites) {
    const int slot = main->getTag();
    const float y = main->getPositionY() + shift;
    main->setPositionY(y);
    main->setLocalZOrder(-int(y));
    Amountdata::canPositionYSave(slot, y);
    for (auto* group : {&sprites.overlaySprites, &sprites.eyeSprites, &sprites.mouthSprites, &sprites.bubbleSprites})
      for (auto& sprite : *group)
        if (sprite->getTag() == slot) sprite->setPositionY(sprite->getPositionY() + shift);
  }
}

bool RoomLayer::advertAtEntry() {
  bool shown = false;
  const bool tutorialsDone = progress.tutorialDoneThrough(6);
  if (keys::readBool(keys::showinterstitial) && tutorialsDone) {
    for (const keys::KeySpec* counter : {&keys::idouinter, &keys::modalinter}) {
      if (keys::readInt(*counter) < 3) continue;
      keys::writeInt(*counter, {}, 0);
      Multi::showInterAD();
      shown = true;
      break;
    }
  }
  keys::writeBool(keys::showinterstitial, {}, true);
  return shown;
}

void RoomLayer::dailyShareCheck() {
  photo->dayCheck2 = keys::readBool(keys::DayCheck2);
  // Only a date later than the last one seen opens a new reward day: moving the clock back, and
  // forward again to a day already seen, earns nothing.
  if (isLaterCalendarDay(std::time_t(keys::readInt(keys::previousTime2))) && !photo->dayCheck2) {
    keys::writeInt(keys::previousTime2, {}, int(jb::clock::now()));
    photo->dayCheck2 = true;
    keys::writeBool(keys::DayCheck2, {}, true);
  }
  if (photo->dayCheck2 && keys::readInt(keys::directSNS) > 2) {
    scheduleOnce([this](float dt) { createDirectSNS(dt); }, 0.1f, "createDirectSNS");
    photo->dayCheck2 = false;
    keys::writeBool(keys::DayCheck2, {}, false);
    // The flag may have waited since an earlier day (too few girls then): the day it is shown on
    // is the one to remember, or the next room build today would take it for a new day and show
    // the prompt, and open its reward, a second time. A clock moved back keeps the later date.
    if (isLaterCalendarDay(std::time_t(keys::readInt(keys::previousTime2))))
      keys::writeInt(keys::previousTime2, {}, int(jb::clock::now()));
  }
}

void RoomLayer::touchWait(float) {
  // A tutorial step keeps the room still: it points at one place on the screen.
  if (!roomTutorial->holdsPanning())
    if (auto scroll = TopScroll::pScrollView.lock()) scroll->setTouchEnabled(true);
  if (auto screen = TopScroll::selfnode.lock())
    if (screen->touchListener) screen->touchListener->setEnabled(true);
}

std::shared_ptr<jb::Sprite> RoomLayer::mainSpriteOf(int slot) const {
  for (auto& main : sprites.mainSprites)
    if (main->getTag() == slot) return main;
  return nullptr;
}
