#include "game/widgets/PopupAnimation.h"

namespace jarbloom {

jb::ActionPtr popupOpening(std::function<void()> whenOpen) {
  return jb::Sequence::create(jb::ScaleTo::create(0.25f, 1.2f), jb::ScaleTo::create(0.1f, 0.9f),
                              jb::ScaleTo::create(0.1f, 1.0f), jb::CallFunc::create(std::move(whenOpen)));
}

jb::ActionPtr popupClosing(std::function<void()> whenClosed) {
  if (!whenClosed) return jb::ScaleTo::create(0.25f, 0.25f);
  return jb::Sequence::create(jb::ScaleTo::create(0.25f, 0.25f), jb::CallFunc::create(std::move(whenClosed)));
}

}  // namespace jarbloom
