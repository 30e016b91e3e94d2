#pragma once
// The thin indicator beside a scrolling list: how much of the list is in view and where.
//
// A screen makes one for its scroll view or table view and calls refresh() from its
// scrollViewDidScroll. The bar puts itself into the list's parent (z 1000, tag 1000), beside or
// over the list's edge depending on its type, and shows itself only while the list is longer than
// its view.
#include <memory>

#include "engine/scene/Layer.h"

namespace jb {
class NinePatchSprite;
class ScrollView;
}  // namespace jb

class ScrollBarView : public jb::LayerColor {
 public:
  // Where the bar sits, relative to the list's position and view size.
  enum class BarType {
    VerticalIn = 1,     // vertical, 5 in from the view's right edge
    VerticalOut = 2,    // vertical, just right of the view
    HorizontalIn = 3,   // horizontal, along the bottom edge, inside the view
    HorizontalOut = 4,  // horizontal, just below the view
  };

  static constexpr int kZOrder = 1000;
  static constexpr int kTag = 1000;
  // Seconds after the last scroll before the bar would fade out.
  static constexpr float kFadeDelay = 0.5f;
  // A computed bar shorter than this keeps the sprite's last size.
  static constexpr float kMinBarLength = 10.0f;
  // The bar's thickness once it has been sized to the list.
  static constexpr float kThickness = 5.0f;

  // Null when there is no view, the view has no parent yet, or the type is not one of the four.
  static std::shared_ptr<ScrollBarView> create(const std::shared_ptr<jb::ScrollView>& scrollView, BarType type);
  ScrollBarView();

  // Call on every scroll of the list.
  void refresh();

  BarType barType() const { return type_; }
  bool isVertical() const { return type_ == BarType::VerticalIn || type_ == BarType::VerticalOut; }
  float viewLength() const { return viewLength_; }
  float contentLength() const { return contentLength_; }
  float barLength() const { return barLength_; }
  jb::NinePatchSprite* bar() const { return bar_.get(); }

  // The bar's own colour is fully transparent: the layer draws nothing, only its bar does.
  void draw(jb::RenderQueue& queue, const jb::Affine& world, float opacity) override;

  // Fading is kept off: no screen wants the bar to disappear while the list is shown.
  void setFadeEnabled(bool enabled) { fadeEnabled_ = enabled; }
  bool isFadeEnabled() const { return fadeEnabled_; }

 private:
  bool init(const std::shared_ptr<jb::ScrollView>& scrollView, BarType type);
  void initVertical(jb::ScrollView& view);
  void initHorizontal(jb::ScrollView& view);
  void setBarScale();
  void setBarPosition(float offset);
  void fadeIn();
  void fadeOut();
  void scheduleFadeOut();
  // Offset and content length along the bar's axis.
  float axisOffset(const jb::ScrollView& view) const;
  float axisContentLength(const jb::ScrollView& view) const;

  BarType type_ = BarType::VerticalIn;
  std::weak_ptr<jb::ScrollView> view_;
  std::shared_ptr<jb::NinePatchSprite> bar_;
  float viewLength_ = 0;
  float contentLength_ = 0;
  float resizedContentLength_ = 0;
  float barLength_ = 0;
  bool fadeEnabled_ = false;
};
