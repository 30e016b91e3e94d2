/*
 * Makes a moving finger and a see-through picture for tutorials, already placed, and returns them
 * without a parent; the caller adds them to its screen.
 */
#include "game/widgets/TutorialPointer.h"

#include "engine/actions/Action.h"
#include "engine/graphics/Sprite.h"

namespace jarbloom {

namespace {
constexpr float kBobSeconds = 0.75f;
constexpr uint8_t kShadeOpacity = 120;
}  // namespace

std::shared_ptr<jb::Sprite> bobbingFinger(jb::Vec2 at, float rotation, jb::Vec2 by) {
  auto finger = jb::Sprite::create("tutorialfinger.png");
  finger->setPosition(at);
  finger->setRotation(rotation);
  // The second move is the exact opposite of the first, so the finger comes back to `at` and does
  // not drift.
  finger->runAction(jb::RepeatForever::create(
      jb::Sequence::create(jb::MoveBy::create(kBobSeconds, by), jb::MoveBy::create(kBobSeconds, -by))));
  return finger;
}

std::shared_ptr<jb::Sprite> tutorialShade(const std::string& picture) {
  auto shade = jb::Sprite::create(picture);
  shade->setAnchorPoint({0, 0});
  shade->setPosition(0, 0);
  shade->setOpacity(kShadeOpacity);
  return shade;
}

}  // namespace jarbloom
