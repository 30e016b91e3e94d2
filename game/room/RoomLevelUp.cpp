// Level-up and girl reveal: each item use on the selected slot, the shakes, the new look of each
// level (hand, baby, girl), the white flash and the reveal display, the message when the item is
// out of stock, and the free level-up a watched video grants. Growing a girl of a new type counts
// towards opening the next town.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/GameClock.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/app/ScreenLifecycle.h"
#include "game/data/Amountdata.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/PhotoShare.h"
#include "game/room/dialogs/TutorialPieces.h"
#include "game/room/TopScroll.h"
#include "game/widgets/PopupAnimation.h"
#include "game/room/RoomPieces.h"
#include "game/text/Strings.h"

namespace keys = jarbloom::keys;
using jarbloom::openCanPicture;
using jarbloom::setScrollTouch;

namespace {

// Three moves of `step` seconds to x + d, x - d and back to x, `times` times.
jb::ActionPtr shake(jb::Vec2 at, float d, float step, int times) {
  // MoveTo takes absolute positions, so each round ends exactly on `at` and no offset builds up
  // over the repeats. For example, step 0.025 with times 3 lasts 3 x 3 x 0.025 = 0.225 seconds.
  return jb::Repeat::create(jb::Sequence::create(jb::MoveTo::create(step, {at.x + d, at.y}),
                                                 jb::MoveTo::create(step, {at.x - d, at.y}),
                                                 jb::MoveTo::create(step, at)),
                            times);
}

// Takes matching nodes out of both the scene and the group, so the group keeps no entry for a node
// that has left the screen. Null entries are passed over and stay in the group.
template <class Group>
void removeByTag(Group& group, int tag) {
  for (auto it = group.begin(); it != group.end();) {
    if (*it && (*it)->getTag() == tag) {
      (*it)->removeFromParent();
      // erase returns the iterator after the removed element, so this branch must not advance it
      // again or the next node would be skipped.
      it = group.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

// ============================================================================================
// One item use
// ============================================================================================

void RoomLayer::levelUP(int kind, bool free) {
  auto& t = canTouch;
  const int n = t.selectedSlot;
  if (n < 1 || n > kSlots) return;
  const size_t i = size_t(n);
  const int level = putCanLevel[i];
  // Items grow cans, opened cans and babies; a girl or an old woman has no next level here.
  if (level < 1 || level > 3) return;
  const int type = std::atoi(t.selectedType.c_str());
  auto main = mainSpriteOf(n);
  if (!main) return;

  if (!free && amountItem[size_t(level)] <= 0) {
    showNoItemMessage();
    return;
  }

  // One item use is one player action; the level it completes goes with it.
  jarbloom::SaveTransaction save;
  countItemUse(n, level, free);
  auto overlay = overlayOf(n);
  shakeForItemUse(*main, overlay);
  levelUp.kind = kind;
  levelUp.sprite = main;
  levelUp.slot = n;
  levelUp.type = type;
  const int needed = GetCSVdata::needlevelupitemcout(type, "NEEDLEVELUPITEM" + std::to_string(level));
  if (!girlPopup->bars.empty())
    if (auto bar = std::dynamic_pointer_cast<jb::ProgressTimer>(girlPopup->bars.front()))
      bar->setPercentage(needed > 0 ? float(progress.itemusing[i]) / float(needed) * 100.0f : 100.0f);

  if (progress.itemusing[i] < needed && !free) return;
  completeLevel(main, overlay, kind);
  if (level + 1 == 4) growIntoGirl(type);
}

// The use counts towards her next level and stops the baby's clock; a bought item leaves the stock.
void RoomLayer::countItemUse(int slot, int level, bool free) {
  const size_t i = size_t(slot);
  busutimer[i] = 0;
  keys::writeFloat(keys::busutimer, {slot}, 0);
  ++progress.itemusing[i];
  Amountdata::itemusingSave(slot, progress.itemusing[i]);
  if (free) return;
  --amountItem[size_t(level)];
  Amountdata::amountItemSave(level, amountItem[size_t(level)]);
  for (auto& label : girlPopup->labels)
    if (label->getTag() == 2)
      if (auto text = std::dynamic_pointer_cast<jb::Label>(label)) text->setString(std::to_string(amountItem[size_t(level)]));
}

// The small shake of a use; the hand or the baby keeps breathing once it is over.
void RoomLayer::shakeForItemUse(jb::Sprite& main, const std::shared_ptr<jb::Sprite>& overlay) {
  auto& t = canTouch;
  main.stopAllActions();
  main.setPosition(t.startPosition);
  main.runAction(shake(t.startPosition, 5, 0.025f, 3));
  if (!overlay) return;
  overlay->stopAllActions();
  overlay->setPosition(t.startOverlayPosition);
  std::weak_ptr<jb::Sprite> weakOverlay = overlay;
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  overlay->runAction(jb::Sequence::create(shake(t.startOverlayPosition, 5, 0.025f, 3), jb::CallFunc::create([weak, weakOverlay] {
                                            auto room = weak.lock();
                                            auto o = weakOverlay.lock();
                                            if (room && o) o->runAction(room->bijoAnimatinForever(jb::random::between(0, 4)));
                                          })));
}

// The level is complete: saved at once, the popup closed and the room held still while the big
// shake runs; levelUP2 shows the new look after it.
void RoomLayer::completeLevel(const std::shared_ptr<jb::Sprite>& main, const std::shared_ptr<jb::Sprite>& overlay,
                              int kind) {
  auto& t = canTouch;
  const int n = levelUp.slot;
  const size_t i = size_t(n);
  main->setTexture(openCanPicture(levelUp.type));
  cover.dialogOpen = true;
  closeGirlPopup();
  sendsprite.reset();
  setScrollTouch(false);
  progress.itemusing[i] = 0;
  Amountdata::itemusingSave(n, 0);
  putCanLevel[i] = putCanLevel[i] + 1;
  Amountdata::putCanLevelSave(n, putCanLevel[i]);

  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  std::weak_ptr<jb::Sprite> weakMain = main;
  main->stopAllActions();
  main->setPosition(t.startPosition);
  main->runAction(jb::Sequence::create(shake(t.startPosition, 20, 0.05f, 10), jb::CallFunc::create([weak, weakMain, kind] {
                                         auto room = weak.lock();
                                         auto m = weakMain.lock();
                                         if (room && m) room->levelUP2(kind, m);
                                       })));
  if (overlay) {
    overlay->stopAllActions();
    overlay->setPosition(t.startOverlayPosition);
    overlay->runAction(shake(t.startOverlayPosition, 15, 0.05f, 10));
  }
}

// A baby grown into a girl: the aging rules start, the tutorial's item step is over, her type
// is unlocked, and enough grown types open the next town.
void RoomLayer::growIntoGirl(int type) {
  jb::Audio::shared().stopBackgroundMusic();
  // The first girl ends the girl step; the flag is never saved ahead of the steps before it.
  if (progress.tutorialDoneThrough(4)) {
    progress.tutorial5 = true;
    keys::writeBool(keys::tutorial5, {}, true);
  }
  tutorialPieces->clear();
  // Until a first girl is complete a tap's release leaves her can held, so that the tutorial's
  // room stays still; the tutorial's can was tapped so, and left held it would shut every slot
  // to taps until the next launch.
  canTouch.pickUp = false;
  if (type >= 1 && type <= kGirlTypes) Amountdata::unlockgirlsSave(type, true);
  auto& kv = jarbloom::store();
  const std::string townsKey = keys::key(keys::townsLevel);
  if (kv.getInt(townsKey, 0) >= 8 || type < 1 || type > kGirlTypes) return;
  keys::writeBool(keys::townunlockgirlstype, {type}, true);
  int grown = 0;
  for (int g = 1; g <= kGirlTypes; ++g)
    if (keys::readBool(keys::townunlockgirlstype, {g})) ++grown;
  const int towns = kv.getInt(townsKey, 1);
  if (towns + 1 < int(newtownunlock.size()) && newtownunlock[size_t(towns + 1)] <= grown) {
    photo->newTownFlag = true;
    keys::writeInt(keys::townsLevel, {}, towns + 1);
  }
}

// ============================================================================================
// The new look after the shake
// ============================================================================================

void RoomLayer::levelUP2(int kind, std::shared_ptr<jb::Sprite> main) {
  if (!main) return;
  const int n = levelUp.slot;
  const int type = levelUp.type;
  auto& audio = jb::Audio::shared();
  auto& t = canTouch;
  jarbloom::SaveTransaction save;

  auto addOverlay = [&](const std::string& picture) {
    auto overlay = jb::Sprite::create(picture);
    overlay->setAnchorPoint({0.5f, 0});
    overlay->setTag(n);
    overlay->setName(IntToString(type));
    overlay->setPosition(main->getPosition());
    addChild(overlay, main->getLocalZOrder());
    sprites.overlaySprites.push_back(overlay);
    overlay->runAction(bijoAnimatinForever(jb::random::between(0, 4)));
    t.startOverlayPosition = overlay->getPosition();
  };

  if (kind == 1 || kind == 2) {
    audio.stopAllEffects();
    if (kind == 1) {
      audio.playEffect("level2.mp3");
      addOverlay("hand.png");
    } else {
      audio.playEffect("level3.mp3");
      removeByTag(sprites.overlaySprites, n);
      long look;
      do {
        look = jb::random::next() % 4;
      } while (look == 0);
      Amountdata::babyTypeSave(n, int(look));
      char picture[16];
      std::snprintf(picture, sizeof picture, "z_0%ld.png", look);
      addOverlay(picture);
    }
    auto smoke = jb::ParticleSystem::create("smoke.plist");
    if (smoke) {
      smoke->setPosition(main->getPositionX(), main->getPositionY() + 20);
      smoke->setAutoRemoveOnFinish(true);
      addChild(smoke, main->getLocalZOrder() + 1);
    }
    sendsprite = main;
    ontapBijoCreateFrame(main.get());
    cover.dialogOpen = false;
    if (kind == 1 && !progress.tutorial5) {
      for (auto& piece : tutorialPieces->sprites) {
        if (piece->getTag() == 0) {
          if (auto sprite = std::dynamic_pointer_cast<jb::Sprite>(piece)) sprite->setTexture("tutorialback6.png");
          continue;
        }
        piece->stopAllActions();
        piece->runAction(jb::Sequence::create(
            jb::MoveBy::create(0, {0, 40}),
            jb::RepeatForever::create(jb::Sequence::create(jb::MoveBy::create(0.75f, {0, 20}),
                                                           jb::MoveBy::create(0.75f, {0, -20})))));
      }
      for (auto& label : tutorialPieces->labels)
        if (label->getTag() == 2) label->setPositionY(label->getPositionY() + 40);
    } else if (kind == 1) {
      setScrollTouch(true);
    }
    if (kind == 2 && progress.tutorial5) {
      setScrollTouch(true);
      if (Multi::finishLoadVideo(1) && type >= 1 && type <= kGirlTypes && !keys::readBool(keys::moviebijo, {type}))
        directMovie(0);
    }
    return;
  }

  // kind 3: the girl.
  audio.stopAllEffects();
  timers.voiceTimer = 0;
  timers.revealFlag = true;
  if (auto white = TopScroll::whitelayercolor.lock()) {
    white->setVisible(true);
    white->runAction(canCreateAnimation());
  }
  audio.playEffect("growup.mp3");
  Multi::destroyNazimaseAD();
  if (cover.adFrame) cover.adFrame->setVisible(false);
  for (auto& button : girlPopup->buttons)
    if (auto b = std::dynamic_pointer_cast<jb::Button>(button)) b->setTouchEnabled(false);
  keys::addToInt(keys::directSNS, {}, 1);
}

jb::ActionPtr RoomLayer::canCreateAnimation() {
  // The baby is hidden as soon as the action is built, not when the screen has turned white. It is
  // only made invisible here; levelup3 removes it.
  if (auto baby = overlayOf(levelUp.slot)) baby->setVisible(false);
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  // Two seconds to full white, one second held and one second back to clear: levelup3 follows
  // after 4 seconds.
  return jb::Sequence::create(jb::FadeTo::create(2, 255), jb::DelayTime::create(1), jb::FadeTo::create(1, 0),
                              jb::CallFunc::create([weak] {
                                if (auto room = weak.lock()) room->levelup3();
                              }));
}

// ============================================================================================
// The reveal
// ============================================================================================

void RoomLayer::levelup3() {
  const int n = levelUp.slot;
  const int type = levelUp.type;
  auto main = levelUp.sprite.lock();
  auto& audio = jb::Audio::shared();
  removeByTag(sprites.overlaySprites, n);
  audio.stopAllEffects();
  audio.playBackgroundMusic("level4.mp3", false);
  if (!main) return;

  const std::string prefix = girlPrefix(type);
  const std::string name = IntToString(type);
  const int r = jb::random::between(0, 4);
  auto body = jb::Sprite::create(prefix + "_base.png");
  body->setAnchorPoint({0.5f, 0});
  body->setName(name);
  body->setTag(n);
  body->setPosition(main->getPositionX() - main->getContentSize().width / 5,
                    main->getPositionY() + body->getContentSize().height / 16);
  addChild(body, main->getLocalZOrder());
  sprites.overlaySprites.push_back(body);
  body->runAction(bijoAnimatinForever(r));
  canTouch.startOverlayPosition = body->getPosition();
  auto part = [&](const std::string& picture, std::vector<std::shared_ptr<jb::Sprite>>& group) {
    auto sprite = jb::Sprite::create(picture);
    sprite->setAnchorPoint(body->getAnchorPoint());
    sprite->setPosition(body->getPosition());
    sprite->setTag(n);
    sprite->setName(name);
    addChild(sprite, 1);
    group.push_back(sprite);
    sprite->runAction(bijoAnimatinForever(r));
    return sprite;
  };
  part(prefix + "_eye_01.png", sprites.eyeSprites)->runAction(eyeAnimation(type));
  part(prefix + "_mouth_01.png", sprites.mouthSprites);

  if (auto black = TopScroll::blacklayer.lock()) black->setVisible(true);

  showRevealDisplay(type);

  cover.dialogOpen = true;
  if (auto white = TopScroll::whitelayercolor.lock()) white->setVisible(false);
  setScrollTouch(true);
}

// The reveal display on the main screen: the sparkles and the shine behind her, large, with the
// level-up text, the share button (once the tips are done) and the back button.
void RoomLayer::showRevealDisplay(int type) {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  const std::string prefix = girlPrefix(type);
  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  if (auto sparkle = jb::ParticleSystem::create("createcan.plist")) {
    sparkle->setPosition(W / 2, H / 2 + 40);
    sparkle->setScale(1.5f);
    sparkle->setAutoRemoveOnFinish(true);
    screen->addChild(sparkle, 1);
    TopScroll::displayParticlearray.push_back(sparkle);
  }
  auto shine = jb::Sprite::create("shine.png");
  shine->setPosition(W / 2, H / 2 + 60);
  shine->setTag(0);
  screen->addChild(shine, 1);
  TopScroll::displayspritearray.push_back(shine);

  const float bigScale = type < 30 ? 1.5f : 1.2f;
  auto bigBody = jb::Sprite::create(prefix + "_base.png");
  const jb::Vec2 at(W / 2, H / 2 + bigBody->getContentSize().height / 2 - (type >= 30 ? 20 : 0));
  for (const std::string& picture : {prefix + "_base.png", prefix + "_eye_01.png", prefix + "_mouth_01.png"}) {
    auto piece = picture == prefix + "_base.png" ? bigBody : jb::Sprite::create(picture);
    piece->setPosition(at);
    piece->setScale(bigScale);
    screen->addChild(piece, 1);
    TopScroll::displayspritearray.push_back(piece);
  }
  auto text = jb::Sprite::create("text_levelup.png");
  text->setPosition(W / 2, at.y - text->getContentSize().height + 50);
  screen->addChild(text, 1);
  TopScroll::displayspritearray.push_back(text);

  float backY = 130;
  if (progress.tutorial6) {
    auto share = jb::Button::create("share2.png", "share_tap2.png");
    share->setPosition(W / 2, 130);
    share->setTag(1);
    share->addTouchEventListener(buttonHandler(&RoomLayer::touchEventtomodachi));
    screen->addChild(share, 1);
    TopScroll::displaybuttonarray.push_back(share);
    auto probe = jb::Sprite::create("back_264_normal.png");
    backY = 130 - share->getContentSize().height / 2 - 5 - probe->getContentSize().height / 2;
  }
  auto back = jb::Button::create("back_264_normal.png", "back_264_tap.png");
  back->setPosition(W / 2, backY);
  back->setTag(0);
  back->addTouchEventListener(buttonHandler(&RoomLayer::touchEventDisplayClose));
  screen->addChild(back, 1);
  TopScroll::displaybuttonarray.push_back(back);
  // Under the display the menu bar would show round its buttons: it waits until it closes.
  for (auto& button : menus.homeMenuButtons) button->setVisible(false);
}

// The reveal display's share and back buttons are answered by photo sharing (dialogs/PhotoShare.cpp).

// ============================================================================================
// The no-item message
// ============================================================================================

void RoomLayer::showNoItemMessage() {
  auto screen = TopScroll::selfnode.lock();
  if (!screen || noItem.isOpen()) return;
  auto& audio = jb::Audio::shared();
  audio.playEffect("cancel.mp3");
  cover.dialogOpen = true;
  if (auto black = TopScroll::blacklayer.lock()) black->setVisible(true);
  setScrollTouch(false);
  for (auto& button : girlPopup->buttons)
    if (auto b = std::dynamic_pointer_cast<jb::Button>(button)) b->setTouchEnabled(false);

  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  noItem.background = jb::Sprite::create("popupbg_227-127.png");
  noItem.background->setPosition(W / 2, H / 2);
  noItem.background->setScale(0.1f);
  screen->addChild(noItem.background, 1);
  const jb::Size size = noItem.background->getContentSize();
  noItem.text = jb::Label::createWithTTF(jarbloom::tr("room.noitem"), jarbloom::kGameFont, 15, {}, jb::TextHAlignment::Center);
  // Dark brown on the popup's light card.
  noItem.text->setTextColor(jb::Color3B{90, 60, 40});
  noItem.text->setPosition(W / 2, H / 2 + size.height / 6);
  noItem.text->setVisible(false);
  screen->addChild(noItem.text, 1);
  noItem.ok = jb::Button::create("ok.png", "ok_tap.png");
  noItem.ok->setPosition(W / 2, H / 2 - size.height / 2 + noItem.ok->getContentSize().height / 2 + 12);
  noItem.ok->setVisible(false);
  noItem.ok->setTouchEnabled(false);
  noItem.ok->addTouchEventListener(buttonHandler(&RoomLayer::touchEventNoItemOk));
  screen->addChild(noItem.ok, 1);

  jb::layout::markFrame(*noItem.background);
  for (jb::Node* piece : {static_cast<jb::Node*>(noItem.text.get()), static_cast<jb::Node*>(noItem.ok.get())})
    jb::layout::belongsTo(*piece, noItem.background);
  std::weak_ptr<jb::Label> text = noItem.text;
  std::weak_ptr<jb::Button> ok = noItem.ok;
  noItem.background->runAction(jarbloom::popupOpening([text, ok] {
    if (auto t = text.lock()) t->setVisible(true);
    if (auto b = ok.lock()) {
      b->setVisible(true);
      b->setTouchEnabled(true);
    }
  }));
}

void RoomLayer::touchEventNoItemOk(jb::Button*, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !noItem.isOpen()) return;
  jb::Audio::shared().playEffect("select.mp3");
  cover.dialogOpen = false;
  if (auto black = TopScroll::blacklayer.lock()) black->setVisible(false);
  setScrollTouch(true);
  // The popup's item button works again once the message is gone.
  for (auto& button : girlPopup->buttons)
    if (auto b = std::dynamic_pointer_cast<jb::Button>(button)) b->setTouchEnabled(true);
  noItem.text->setVisible(false);
  noItem.ok->setVisible(false);
  noItem.ok->setTouchEnabled(false);
  std::vector<std::shared_ptr<jb::Node>> pieces{noItem.background, noItem.text, noItem.ok};
  noItem.background->runAction(jarbloom::popupClosing([pieces] {
    for (auto& piece : pieces) piece->removeFromParent();
  }));
  noItem = {};
}
