#pragma once
// What the workshop's screen files share: the drawing order of its layers, how long its hints
// blink and its transitions take, and small helpers for its pieces.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "game/room/RoomLayer.h"
#include "game/workshop/CreateCanOverview.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

namespace workshop {

// The dim layer covers the list and its buttons, the popups sit above it, the flash covers all.
inline constexpr int kHintZ = 5;
inline constexpr int kBlackZ = 100;
inline constexpr int kPopupZ = 200;
inline constexpr int kWhiteZ = 300;
inline constexpr int kFrameZ = 400;
inline constexpr int kTutorialZ = 500;

inline constexpr float kTransitionSeconds = 0.25f;
// A row's price line: its size, and the card's border under it ("bg_listcell.png").
inline constexpr float kPriceScale = 0.6f;
inline constexpr float kCardBorder = 5;
// How long a grey create button's reason stays before it fades.
inline constexpr float kRefusalSeconds = 1.5f;
inline constexpr int kHintBlinks = 1000;

// A type's picture: "bijo01_base.png", "bijo12_eye_01.png" (the room's own prefix).
inline std::string girlPicture(int type, const char* suffix) { return RoomLayer::girlPrefix(type) + suffix; }

inline std::string nameWithStock(int type) {
  return jarbloom::trf("name.count", jarbloom::shown::girlName(type, RoomLayer::girlsname[size_t(type)]), RoomLayer::amountCan[size_t(type)]);
}

inline void playSelect() { jb::Audio::shared().playEffect("select.mp3"); }

// Hidden pieces (the put and storage buttons before the flash ends) take no touch.
inline bool hits(const CreateCanOverview& screen, const jb::Node* node, jb::Vec2 p) {
  if (!node || !node->isVisible()) return false;
  return screen.rectForSprite(*node).containsPoint(p);
}

inline void setPicture(jb::Node* node, const std::string& picture) {
  if (auto* sprite = dynamic_cast<jb::Sprite*>(node)) sprite->setTexture(picture);
}

}  // namespace workshop
