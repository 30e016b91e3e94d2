#pragma once
// A slider the finger drags: a bar, its filled part and a knob, for a value from 0 to 1. A touch
// that starts on it (the knob's height above and below the bar counts, so a fingertip finds it)
// moves the knob to the finger at once and follows it; each change is reported as it happens, and
// the value the finger lets go at once more when it is lifted.
#include <functional>
#include <memory>

#include "engine/scene/Node.h"

namespace jb {
class Sprite;
class Touch;
}  // namespace jb

namespace jarbloom {

class VolumeSlider : public jb::Node {
 public:
  using Report = std::function<void(float)>;
  // Anchored at the bar's left end, middle height.
  static std::shared_ptr<VolumeSlider> create(float value, Report changed, Report released);
  bool init();

  float value() const { return value_; }
  void setValue(float value);
  // The knob, for the layout check and for tests that drag it.
  const std::shared_ptr<jb::Sprite>& knob() const { return knob_; }
  // The bar's width in its own units.
  float length() const;

 private:
  float valueAt(jb::Vec2 world) const;
  bool grabs(jb::Vec2 world) const;

  float value_ = 1;
  Report changed_, released_;
  std::shared_ptr<jb::Sprite> bar_, fill_, knob_;
};

}  // namespace jarbloom
