#pragma once
// A picture that reacts to touches: the normal picture, the pressed one while a finger holds it
// (and is over it), the disabled one while disabled. A button claims a touch that starts inside
// its rectangle (in its own space, so it follows position, anchor, scale and rotation) while it
// and all its ancestors are visible, and swallows it. Inside a clipping ScrollView only the part
// shown in the view counts.
//
// Events: Began when it claims a touch, Moved on every move, Ended when the finger is lifted over
// it, Cancelled when lifted elsewhere, when the touch is cancelled, or when a scroll view takes the
// touch over because the finger dragged along the list (see ScrollView).
#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/Texture.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace jb {

class Label;
class ScrollView;
class TouchListener;

enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Button : public Node {
 public:
  using Callback = std::function<void(Button*, TouchEventType)>;

  // Seconds the press zoom takes to grow or shrink back.
  static constexpr float kZoomSeconds = 0.05f;
  // Font used for titles unless setTitleFontName picks another.
  static constexpr const char* kDefaultTitleFont = "fonts/rounded-mplus-1c-heavy.ttf";

  // Empty pressed / disabled names fall back to the normal picture.
  static std::shared_ptr<Button> create(const std::string& normalFile, const std::string& pressedFile = "",
                                        const std::string& disabledFile = "");
  Button();

  // Swaps pictures; the content size follows the normal picture.
  void loadTextures(const std::string& normalFile, const std::string& pressedFile = "",
                    const std::string& disabledFile = "");
  void loadTextureNormal(const std::string& file);
  void loadTexturePressed(const std::string& file);
  void loadTextureDisabled(const std::string& file);

  // Disabled: shows the disabled picture and ignores touches.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Off: keeps its look but ignores touches.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Zoom on press: the picture (and title) grows by the zoom scale while held.
  void setPressedActionEnabled(bool enabled);
  bool isPressedActionEnabled() const { return pressedAction_; }
  // Extra scale while pressed, 0.1 by default (10 % larger).
  void setZoomScale(float scale) { zoomScale_ = scale; }
  float getZoomScale() const { return zoomScale_; }
  // True while the pressed picture is shown.
  bool isHighlighted() const { return highlighted_; }

  // One callback; a new one replaces the old.
  void addTouchEventListener(Callback callback) { callback_ = std::move(callback); }

  // A title centred on the button, drawn with a TrueType label.
  void setTitleText(const std::string& text);
  const std::string& getTitleText() const;
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return titleFontSize_; }
  void setTitleFontName(const std::string& fontFile);
  void setTitleColor(Color3B colour);
  // The title label (null until a title is set).
  Label* getTitleLabel() const { return title_.get(); }

  // The picture shown now: normal, pressed or disabled.
  const std::string& pictureName() const override;
  const TexturePtr& currentTexture() const;

  // True when a touch at `worldPoint` (design coordinates) would land on the button.
  bool hitTest(Vec2 worldPoint) const;

  void draw(RenderQueue& queue, const Affine& world, float opacity) override;
  void visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) override;
  void update(float dt) override;
  void onExit() override;

 private:
  bool onTouchBegan(Touch& touch);
  void onTouchMoved(Touch& touch);
  void onTouchEnded(Touch& touch);
  void onTouchCancelled(Touch& touch);
  void setHighlighted(bool highlighted);
  void fire(TouchEventType type);
  void layoutTitle();
  ScrollView* scrollViewToAdopt(const Touch& touch) const;

  TexturePtr normal_, pressed_, disabled_;
  std::shared_ptr<TouchListener> listener_;
  Callback callback_;
  bool enabled_ = true;
  bool touchEnabled_ = true;
  bool pressedAction_ = false;
  float zoomScale_ = 0.1f;
  float pressZoom_ = 1.0f;  // current extra scale of the drawing
  bool highlighted_ = false;
  bool tracking_ = false;   // this button follows the current touch
  std::weak_ptr<Node> handedTo_;  // the scroll view that took the touch over
  std::shared_ptr<Label> title_;
  float titleFontSize_ = 12;
  std::string titleFont_ = kDefaultTitleFont;
  Color3B titleColour_ = Color3B::white();
};

// A button callback that calls a member of `owner` only while the owner lives: a button kept on
// another node (the main screen, say) can outlast the layer that made it by a frame during a
// scene change.
template <class T>
Button::Callback callbackTo(const std::shared_ptr<T>& owner, void (T::*handler)(Button*, TouchEventType)) {
  std::weak_ptr<T> weak = owner;
  return [weak, handler](Button* sender, TouchEventType type) {
    if (auto o = weak.lock()) ((*o).*handler)(sender, type);
  };
}

}  // namespace jb
