// The can workshop's making of a can: the stirring gesture over the can, the flash, the payment
// in money and genes, and the made can put on the room's table or kept in storage.
#include "game/workshop/CreateCanOverview.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SavedCount.h"
#include "game/data/SaveTransaction.h"
#include "game/room/RoomLayer.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/town/TownLayer.h"
#include "game/widgets/PopupAnimation.h"
#include "game/widgets/RectForSprite.h"
#include "game/widgets/ScrollBarView.h"
#include "game/workshop/CanRecipe.h"
#include "game/workshop/GeneOverview.h"
#include "game/workshop/WorkshopPieces.h"
#include "game/widgets/TextColours.h"
#include "game/widgets/Formatted.h"
#include "game/widgets/TutorialPointer.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

using jarbloom::gameLabel;
using namespace workshop;

namespace keys = jarbloom::keys;

// Only swaps pictures and plays the select sound; the actions wait for onTouchEnded. It returns
// true even when no button is hit, because the stirring moves that follow need this touch to be
// claimed.
bool CreateCanOverview::onTouchBegan(jb::Touch& touch) {
  const jb::Vec2 p = touch.getLocation();
  auto press = [&](jb::Node* node, const char* pressed) {
    if (!hits(*this, node, p)) return false;
    playSelect();
    setPicture(node, pressed);
    return true;
  };
  press(stirring.pieces.byTag(0), "back_tap.png");
  press(detail.pieces.byTag(DetailPopup::kClose), "close_yellow_tap.png");
  // While the selling tip is due or open, the two buttons of the made can stay dead, here and in
  // onTouchEnded.
  if (!sellTipPending) {
    press(made.pieces.byTag(MadeCan::kPut), "put_tap.png");
    press(made.pieces.byTag(MadeCan::kStorage), "strage_tap.png");
  }
  return true;
}

// The stirring gesture. Moves count only while the finger is over the can. Most of the work hangs
// on countMove: a move that is merely Counted ends here, and any other result shows the next
// picture, restarts the shake sound and tests whether the can is finished.
void CreateCanOverview::onTouchMoved(jb::Touch& touch) {
  auto* can = dynamic_cast<jb::Sprite*>(stirring.pieces.byTag(1));
  if (!can || !rectForSprite(*can).containsPoint(touch.getLocation())) return;
  if (stirring.countMove() == StirringState::Stir::Counted) return;
  const std::string picture = jarbloom::formatted("tubo%d", stirring.picture);
  can->setTexture(picture + ".png");
  can->setName(picture);
  jb::Audio::shared().stopAllEffects();
  jb::Audio::shared().playEffect("shake.mp3");
  // makeCan closes the stirring group that holds this can, so it stays the last step and nothing
  // after it may use the can pointer.
  if (stirring.shakeCount >= StirringState::kShakesPerCan) makeCan();
}

// Runs on release as well as on cancel, so a finger that slid off a button does not leave it
// looking pressed.
void CreateCanOverview::restorePressedPictures() {
  setPicture(stirring.pieces.byTag(0), "back.png");
  setPicture(detail.pieces.byTag(DetailPopup::kClose), "close_yellow.png");
  setPicture(made.pieces.byTag(MadeCan::kPut), "put.png");
  setPicture(made.pieces.byTag(MadeCan::kStorage), "strage.png");
}

// Acts on where the finger lifts, not on where it went down. The order of the tests matters: back
// and the detail's close button come before the tip check, so a pending tip blocks just the put
// and storage buttons.
void CreateCanOverview::onTouchEnded(jb::Touch& touch) {
  const jb::Vec2 p = touch.getLocation();
  jb::Node* back = stirring.pieces.byTag(0);
  jb::Node* detailClose = detail.pieces.byTag(DetailPopup::kClose);
  jb::Node* put = made.pieces.byTag(MadeCan::kPut);
  jb::Node* storage = made.pieces.byTag(MadeCan::kStorage);
  restorePressedPictures();

  if (hits(*this, back, p)) {
    backFromStirring();
  } else if (hits(*this, detailClose, p)) {
    closeDetail();
  } else if (sellTipPending) {
    return;
  } else if (hits(*this, put, p)) {
    putOnTable();
  } else if (hits(*this, storage, p)) {
    keepInStorage();
  }
}

// Leaves the stirring with nothing to give back, since genes and money are taken in makeCan and
// not when the gesture begins.
void CreateCanOverview::backFromStirring() {
  busy = false;
  blackLayer->setVisible(false);
  stirring.resetCounts();
  stirring.close();
  setListTouchable(true);
}

// Finishes the stirring: records the type as made, starts the flash, lays out the made can
// underneath it and, after the tutorial, pays. The saves are done at once while the pictures run
// on for seconds, so leaving the screen during the flash loses neither the can nor the payment.
// putOnTable reads stirring.creatingType again later, so the type must outlast resetCounts and
// close.
void CreateCanOverview::makeCan() {
  const int type = stirring.creatingType;
  auto& audio = jb::Audio::shared();
  {
    // The made-once flags, the payment and the stored can reach the save together.
    jarbloom::SaveTransaction save;
    if (tutorialDone) {
      sellTipPending = false;
      // The tip is due for the first can made after the tutorial. The flag is written right here,
      // so later cans skip it.
      if (!keys::readBool(keys::firstcreatecan)) {
        keys::writeBool(keys::firstcreatecan, {}, true);
        sellTipPending = true;
      }
    }
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    audio.playEffect("growup.mp3");
    // The type indexes createdOnce and the save keys, so a value outside 1 to kTypes is not
    // recorded.
    if (type >= 1 && type <= kTypes) {
      Amountdata::unlockcansSave(type, 1);
      createdOnce[size_t(type)] = true;
      keys::writeBool(keys::firstCreate, {type}, true);
    }
    stirring.resetCounts();

    auto flash = canCreateAnimation();
    // The tip follows the whole flash: 2 seconds up, 1 held, 1 down and 1 of waiting put it at
    // second 5, after canVisible has run at second 4.
    if (sellTipPending)
      flash = jb::Sequence::create(flash, jb::DelayTime::create(1), jb::CallFunc::create([this] { tutorealPopup(); }));
    whiteLayer->stopAllActions();
    whiteLayer->runAction(flash);
    stirring.close();

    showMadeCan(type);
    // The tutorial's can costs nothing and is not added to the stock here.
    if (tutorialDone) payAndStore(type);
  }

  // Rows that the payment put out of reach turn disabled, and the made type shows its new stock.
  ++rowsVersion_;
  if (list) list->reloadData();
  replaceGeneFooter();
}

// The made can shown large with its name and "做好了！", appearing with the flash, and the
// buttons that put it on the room's table (when a slot is free) or keep it in storage.
void CreateCanOverview::showMadeCan(int type) {
  // Two ways of appearing are used below: the shine, the girl and the labels start transparent and
  // fade in by themselves, while the sparkles and the buttons are hidden until canVisible, or
  // until the selling tip is closed.
  const float W = win_.width, H = win_.height;
  made.close();
  auto sparkles = jb::ParticleSystem::create("createcan.plist");
  sparkles->setPosition(W / 2, H / 2 + 40);
  sparkles->setScale(1.5f);
  sparkles->setAutoRemoveOnFinish(true);
  sparkles->setVisible(false);
  addChild(sparkles, kPopupZ);
  made.particles.add(sparkles);

  auto appear = [&](std::shared_ptr<jb::Node> node, int tag, jarbloom::WorkshopGroup& group) {
    node->setTag(tag);
    node->setOpacity(0);
    node->runAction(canCreateAnimation2());
    addChild(node, kPopupZ);
    group.add(std::move(node));
  };
  auto shine = jb::Sprite::create("shine.png");
  shine->setPosition(W / 2, H / 2 + 60);
  appear(shine, MadeCan::kShine, made.pieces);
  auto girl = jb::Sprite::create(jarbloom::canPicture(type));
  girl->setPosition(W / 2, H / 2 + 70);
  girl->setScale(2);
  girl->setRotation(-45);
  appear(girl, MadeCan::kGirl, made.pieces);
  // The name table is indexed by type, so a type out of range gets an empty name instead of a read
  // outside the table.
  auto name = gameLabel(type >= 1 && type <= kTypes ? jarbloom::shown::girlName(type, RoomLayer::girlsname[size_t(type)]) : "", 40, jb::Color3B::white());
  name->setPosition(W / 2, H / 2 - 60);
  appear(name, -1, made.labels);
  auto done = gameLabel(jarbloom::tr("workshop.done"), 30, jb::Color3B::white());
  done->setPosition(W / 2, H / 2 - 100);
  appear(done, -1, made.labels);

  float putHeight = 0;
  bool hasPut = false;
  if (Amountdata::putCanNow() < RoomLayer::kSlots) {
    auto put = jb::Sprite::create("put.png");
    put->setTag(MadeCan::kPut);
    put->setPosition(W / 2, H / 2 - 150);
    put->setVisible(false);
    addChild(put, kPopupZ);
    made.pieces.add(put);
    putHeight = put->getContentSize().height;
    hasPut = true;
  }
  if (tutorialDone) {
    auto storage = jb::Sprite::create("strage.png");
    storage->setTag(MadeCan::kStorage);
    // Storage goes below the put button, or takes its place when the table is full. With a put
    // button 50 high it stands at H / 2 - 210, otherwise at H / 2 - 150.
    storage->setPosition(W / 2, hasPut ? H / 2 - 150 - putHeight - 10 : H / 2 - 150);
    storage->setVisible(false);
    addChild(storage, kPopupZ);
    made.pieces.add(storage);
  }
}

// Checks canPay again and changes nothing when it fails, so a can is never stored unpaid. Passing
// it also means that the money cannot drop below zero and that the stock has room for the one can
// added. It must run inside the caller's SaveTransaction, which keeps the stock, money and gene
// writes together.
void CreateCanOverview::payAndStore(int type) {
  if (type < 1 || type > kTypes || !jarbloom::canPay(type)) return;
  const size_t t = size_t(type);
  RoomLayer::amountCan[t] = jarbloom::addCapped(RoomLayer::amountCan[t], 1);
  Amountdata::amountCanSave(type, RoomLayer::amountCan[t]);
  RoomLayer::amountMoney -= RoomLayer::needmoney[t];
  Amountdata::amountMoneySave(RoomLayer::amountMoney);
  for (int k = 1; k <= jarbloom::kRecipeRows; ++k) {
    const int g = RoomLayer::needgene[size_t(k)][t];
    if (g < 1 || g > jarbloom::kGenes) continue;
    // The stock is read anew for each row, so rows naming the same gene subtract in turn: from 5,
    // rows of 2 and 1 leave 3 and then 2. This relies on amountGene seeing the write of the row
    // before.
    Amountdata::amountGeneSave(g, Amountdata::amountGene(g) - RoomLayer::needgenecount[size_t(k)][t]);
  }
}

void CreateCanOverview::replaceGeneFooter() {
  // The old footer is taken off the screen before its pointer is replaced; otherwise it would stay
  // there under the new one.
  if (geneFooter) geneFooter->removeFromParent();
  geneFooter = GeneOverview::create();
  if (geneFooter) addChild(geneFooter);
}

jb::ActionPtr CreateCanOverview::canCreateAnimation() {
  return jb::Sequence::create(jb::FadeTo::create(2, 255), jb::DelayTime::create(1), jb::FadeTo::create(1, 0),
                              jb::CallFunc::create([this] { canVisible(); }));
}

jb::ActionPtr CreateCanOverview::canCreateAnimation2() {
  // The 3 seconds match the flash's 2 of rising and 1 of holding, so the can fades in exactly as
  // the white fades out. Change the two animations together.
  return jb::Sequence::create(jb::DelayTime::create(3), jb::FadeTo::create(1, 255));
}

void CreateCanOverview::canVisible() {
  jb::Audio::shared().stopAllEffects();
  jb::Audio::shared().playEffect("createcan.mp3");
  // With a tip pending the buttons stay hidden, and touchEventTutoreal shows them once the tip is
  // closed.
  if (!sellTipPending) made.pieces.setVisible(true);
  made.particles.setVisible(true);
}

// Hands the can to the room through RoomLayer's statics and a saved flag, then leaves this screen.
// These are set before createScene, so the room finds them while it is being built.
void CreateCanOverview::putOnTable() {
  jb::Audio::shared().stopAllEffects();
  RoomLayer::putcanimmydetype = stirring.creatingType;
  {
    jarbloom::SaveTransaction save;
    keys::writeBool(keys::putcanimmydeswich, {}, true);
  }
  RoomLayer::cantutorialswich = true;
  if (!keys::readBool(keys::tutorial6)) TopScroll::tutorial5on = true;
  jb::Director::shared().replaceScene(jb::transitionProgressVertical(kTransitionSeconds, TopScroll::createScene()));
}

// The can was already counted by payAndStore, so this only closes the popup, gives the list back
// and restarts the music that makeCan stopped.
void CreateCanOverview::keepInStorage() {
  jb::Audio::shared().stopAllEffects();
  jb::Audio::shared().playBackgroundMusic("room.mp3", true);
  made.close();
  setListTouchable(true);
  busy = false;
  blackLayer->setVisible(false);
}
