/*
 * Runs a share popup whose pieces are made once and reused. build comes first and leaves them
 * hidden on the parent; open then grows the frame, and the caller brings in the buttons with
 * showButtons, which open leaves alone. shrink only plays the closing, so the frame stays visible
 * until reset hides it.
 */
#include "game/widgets/ShareDialog.h"

#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "game/widgets/PopupAnimation.h"

namespace jarbloom {

namespace {
// The size popupOpening grows a popup from.
constexpr float kOpeningScale = 0.1f;
}  // namespace

void ShareDialog::build(jb::Node& parent, const std::string& framePicture, jb::Vec2 centre, int frameZ, int buttonZ,
                        jb::Vec2 buttonAnchor, Handler onClose, const Handler (&posts)[3]) {
  frame = jb::Sprite::create(framePicture);
  frame->setPosition(centre);
  frame->setScale(kOpeningScale);
  frame->setVisible(false);
  parent.addChild(frame, frameZ);
  close = jb::Button::create("close_yellow.png", "close_yellow_tap.png");
  close->setAnchorPoint(buttonAnchor);
  close->setVisible(false);
  close->addTouchEventListener(std::move(onClose));
  parent.addChild(close, buttonZ);
  buttons.clear();
  int i = 0;
  // The names stand in the order of Service, so posts[i] and buttons[i] belong to the same one.
  for (const char* name : {"twitter", "facebook", "line"}) {
    const std::string picture = name;
    auto button = jb::Button::create(picture + ".png", picture + "_tap.png");
    button->setAnchorPoint(buttonAnchor);
    button->setVisible(false);
    button->addTouchEventListener(posts[i++]);
    parent.addChild(button, buttonZ);
    buttons.push_back(button);
  }
}

void ShareDialog::open(std::function<void()> opened) {
  // Before build there is no frame, and `opened` is dropped without being run.
  if (!frame) return;
  frame->setVisible(true);
  // The closing leaves the frame at 0.25, so it is set back before growing again.
  frame->setScale(kOpeningScale);
  frame->runAction(popupOpening(std::move(opened)));
}

void ShareDialog::shrink(std::function<void()> closed) {
  if (frame) frame->runAction(popupClosing(std::move(closed)));
}

void ShareDialog::showButtons(bool on) {
  for (auto& button : buttons) {
    button->setVisible(on);
    button->setTouchEnabled(on);
  }
  if (close) {
    close->setVisible(on);
    close->setTouchEnabled(on);
  }
}

std::vector<std::shared_ptr<jb::Node>> ShareDialog::pieces() const {
  std::vector<std::shared_ptr<jb::Node>> all(buttons.begin(), buttons.end());
  // The close button comes last, after the post buttons.
  if (close) all.push_back(close);
  return all;
}

void ShareDialog::reset() {
  if (frame) {
    frame->setVisible(false);
    frame->setScale(kOpeningScale);
  }
  if (close) close->setVisible(false);
}

}  // namespace jarbloom
