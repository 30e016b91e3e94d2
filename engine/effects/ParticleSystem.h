#pragma once
// A particle effect read from a ".plist" file in the common particle-designer format: an emitter
// that sends out textured quads which move (gravity mode: speed, gravity, radial and tangential
// acceleration; radius mode: circling inwards or outwards), change colour, size and spin over
// their life, and die. All particles of a system are drawn as one batch with the same texture.
//
// Sizes, speeds and positions are in design units, angles in degrees, colours 0..1, times in
// seconds. The system steps itself (scheduleUpdate) while it is in the running scene.
//
// A plist that is missing or broken never stops the game: the system warns once under the key
// "particles:<file>" (naming the file and what is wrong), emits nothing and, with auto-remove on,
// removes itself at its first update. A texture that cannot be found or decoded warns once under
// "particles-texture:<file>" and the particles are drawn as plain coloured squares.
//
// Randomness comes from the system's own generator (seeded per system, or by setRandomSeed), so
// effects never disturb the game's random sequence and a seeded run repeats exactly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace jb {

class PropertyList;

class ParticleSystem : public Node {
 public:
  // Where emitted particles live when the emitter (or its parent) moves afterwards.
  enum class PositionType {
    Free,      // in the world: they stay where they were emitted
    Relative,  // in the parent: they follow the parent, not the emitter's own moves
    Grouped,   // in the emitter: they follow it wholly
  };
  enum class Mode { Gravity, Radius };

  struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Colour&) const = default;
  };

  static constexpr float kDurationInfinity = -1;
  static constexpr float kSizeSameAsStart = -1;

  // Everything a plist describes. Variances are +/- ranges around the value.
  struct Config {
    int maxParticles = 0;
    float duration = kDurationInfinity;
    Mode mode = Mode::Gravity;
    float life = 1, lifeVar = 0;
    float angle = 0, angleVar = 0;
    Vec2 sourcePositionVar;
    Colour startColour, startColourVar{0, 0, 0, 0};
    Colour endColour, endColourVar{0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0;
    float endSize = kSizeSameAsStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode: from maxRadius towards minRadius over the life, turning rotatePerSecond.
    float maxRadius = 0, maxRadiusVar = 0;
    float minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendMode blend = BlendMode::Alpha;
    PositionType positionType = PositionType::Free;
    // The emitter's position in the designer's canvas (the node starts there).
    Vec2 sourcePosition;
    std::string textureFileName;

    // Reads a parsed plist; throws PropertyListError naming a missing key or a bad value.
    static Config fromPropertyList(const PropertyList& plist);
  };

  struct Particle {
    Vec2 pos;     // node space, relative to the emitter's origin
    Vec2 anchor;  // where the emitter stood at emission (world or parent space, by position type)
    Colour colour, deltaColour;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode (radians).
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
  };

  // Never null; see the header comment for what a bad file gives.
  static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
  // An effect made in code. Without a texture the particles are plain squares.
  static std::shared_ptr<ParticleSystem> createWithConfig(const Config& config, TexturePtr texture = nullptr);

  ParticleSystem();

  // --- running -------------------------------------------------------------------------------
  // Stops emitting; living particles play out.
  void stopSystem();
  // Drops every particle and starts emitting again from the beginning (not for a broken file).
  void resetSystem();
  // Emitting (false after the duration ran out, after stopSystem, and for a broken file).
  bool isActive() const { return active_; }
  bool isFull() const { return int(particles_.size()) >= totalParticles_; }
  int getParticleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Removes the system from its parent once it has stopped and its last particle has died.
  void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  // False when the plist could not be used.
  bool isLoaded() const { return loaded_; }
  const std::string& getFileName() const { return fileName_; }

  // --- settings (start from the file) --------------------------------------------------------
  void setPositionType(PositionType type) { positionType_ = type; }
  PositionType getPositionType() const { return positionType_; }
  // Seconds of emission; kDurationInfinity (any negative) for ever.
  void setDuration(float seconds) { duration_ = seconds; }
  float getDuration() const { return duration_; }
  // The most particles alive at once; fewer drops the oldest at once.
  void setTotalParticles(int count);
  int getTotalParticles() const { return totalParticles_; }
  // Particles per second (the file gives maxParticles / particleLifespan).
  void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }
  float getEmissionRate() const { return emissionRate_; }
  void setLife(float seconds, float variance = 0);
  void setStartColour(Colour colour, Colour variance = {0, 0, 0, 0});
  void setEndColour(Colour colour, Colour variance = {0, 0, 0, 0});
  void setGravity(Vec2 gravity) { config_.gravity = gravity; }
  void setSpeed(float speed, float variance = 0);
  const Config& getConfig() const { return config_; }
  Mode getMode() const { return config_.mode; }
  void setTexture(TexturePtr texture) { texture_ = std::move(texture); }
  const TexturePtr& getTexture() const { return texture_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }
  void setRandomSeed(uint64_t seed) { rng_ = seed; }

  // --- node ----------------------------------------------------------------------------------
  void onEnter() override;
  void update(float dt) override;
  void draw(RenderQueue& queue, const Affine& world, float opacity) override;
  // The plist's file name, so scripts and tests can find an effect by the file it plays.
  const std::string& pictureName() const override { return fileName_; }

 private:
  void configure(const Config& config);
  void loadTexture(const std::string& plistPath, const PropertyList& plist);
  Particle makeParticle(Vec2 anchor);
  void advance(Particle& p, float dt) const;
  Vec2 currentAnchor() const;
  float random11();

  std::string fileName_;
  Config config_;
  TexturePtr texture_;
  BlendMode blend_ = BlendMode::Alpha;
  PositionType positionType_ = PositionType::Free;
  std::vector<Particle> particles_;
  int totalParticles_ = 0;
  float emissionRate_ = 0;
  float duration_ = kDurationInfinity;
  double elapsed_ = 0;      // seconds since the system (re)started
  double emitCounter_ = 0;  // seconds since the last emission was due
  bool active_ = false;
  bool loaded_ = false;
  bool autoRemove_ = false;
  uint64_t rng_ = 0;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace jb
