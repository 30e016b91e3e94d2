#pragma once
// The room's machine and its two carriers, the turtle and the robot cleaner, with their shadows
// (the places a carried can may be put on), their speeds and the slots riding them. The build
// makes them; the clock moves them and their riders; can handling puts riders on and off.
#include <array>
#include <memory>

#include "engine/math/Geometry.h"
#include "game/data/GameRanges.h"

namespace jb {
class Sprite;
}

struct RoomDecorations {
  std::shared_ptr<jb::Sprite> machine;
  std::shared_ptr<jb::Sprite> turtle, turtleShadow;
  std::shared_ptr<jb::Sprite> runba, runbaShadow;
  jb::Vec2 turtleVelocity, runbaVelocity;  // room units per frame

  bool turtleSwich = false;  // some slot rides the turtle
  bool runbaSwich = false;   // some slot rides the robot cleaner
  // per slot (index 0 unused)
  std::array<bool, jarbloom::kSlots + 1> putTurtle{};  // rides the turtle
  std::array<bool, jarbloom::kSlots + 1> putRunba{};   // rides the robot cleaner
};
