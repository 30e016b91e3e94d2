/*
 * Builds a label in kGameFont from a wrap width and a height of 0, then colours it for the caller.
 */
#include "game/widgets/GameLabel.h"

namespace jarbloom {

std::shared_ptr<jb::Label> gameLabel(const std::string& text, float size, jb::Color3B colour, jb::TextHAlignment align,
                                     float wrapWidth) {
  auto label = jb::Label::createWithTTF(text, kGameFont, size, {wrapWidth, 0}, align);
  label->setTextColor(colour);
  return label;
}

}  // namespace jarbloom
