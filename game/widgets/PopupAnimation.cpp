/*
 * Builds the scale actions that open and close a popup, and the background sprite they are meant
 * for. No action is started here: the caller runs the returned one on the background.
 */
#include "game/widgets/PopupAnimation.h"

#include "engine/graphics/Sprite.h"

namespace jarbloom {

jb::ActionPtr popupOpening(std::function<void()> whenOpen) {
  return jb::Sequence::create(jb::ScaleTo::create(0.25f, 1.2f), jb::ScaleTo::create(0.1f, 0.9f),
                              jb::ScaleTo::create(0.1f, 1.0f), jb::CallFunc::create(std::move(whenOpen)));
}

jb::ActionPtr popupClosing(std::function<void()> whenClosed) {
  // An empty std::function must not be called, so without a callback the shrinking is returned
  // alone.
  if (!whenClosed) return jb::ScaleTo::create(0.25f, 0.25f);
  return jb::Sequence::create(jb::ScaleTo::create(0.25f, 0.25f), jb::CallFunc::create(std::move(whenClosed)));
}

std::shared_ptr<jb::Sprite> addPopupBackground(jb::Node& screen, const std::string& picture, jb::Vec2 at,
                                               std::vector<std::shared_ptr<jb::Node>>& group, int tag) {
  auto background = jb::Sprite::create(picture);
  background->setPosition(at);
  background->setTag(tag);
  background->setScale(0.1f);
  screen.addChild(background, 1);
  group.push_back(background);
  return background;
}

}  // namespace jarbloom
