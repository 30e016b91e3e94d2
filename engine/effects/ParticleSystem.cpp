/*
 * Reads a particle effect from a property list, steps its particles each frame and queues a
 * textured quad for each visible one. create() turns the file into a Config, configure() copies
 * that into the running state, and loadTexture() finds the picture. From then on update() ages and
 * moves the particles, drops the dead, emits those that fell due through makeParticle() and
 * advance(), and stops the system when its duration is over. draw() turns the result into
 * world-space corners. All scatter comes from rng_, so the order of the random11() calls decides
 * what a given seed produces.
 */
#include "engine/effects/ParticleSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include "engine/graphics/PictureHeader.h"
#include "engine/graphics/TextureCache.h"
#include "engine/io/Base64.h"
#include "engine/io/Inflate.h"
#include "engine/io/PropertyList.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

namespace jb {
namespace fs = std::filesystem;

namespace {

// Bounds the memory configure() reserves: a file asking for more is refused, while configs and
// counts set from code are clamped to it.
constexpr int kMostParticles = 100000;
constexpr int kGlOne = 1;
// Frame steps are floats, so times that are equal on paper (the last emission at the end of the
// duration, a particle dying just as the next one is due) come out a few ulps apart either way.
// Within this much, a moment counts as reached; nobody sees ten microseconds.
constexpr double kTimeSlack = 1e-5;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Different systems made from the same file still differ, yet a run that makes the same systems
// in the same order sees the same particles.
uint64_t seedFor(const std::string& name) {
  // Shared by all systems, whether made from a file or a config. The name is hashed with FNV-1a
  // and mixed with this count, so two systems with the same name get different seeds; being
  // atomic, it gives no number twice even across threads.
  static std::atomic<uint64_t> made{0};
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h ^ (0x9E3779B97F4A7C15ull * ++made);
}

ParticleSystem::Colour readColour(const PropertyList& plist, const std::string& prefix,
                                  const ParticleSystem::Colour& fallback) {
  // Each channel falls back on its own, so a file that names only the red part keeps the other
  // three from the fallback.
  return {float(plist.number(prefix + "Red", fallback.r)), float(plist.number(prefix + "Green", fallback.g)),
          float(plist.number(prefix + "Blue", fallback.b)), float(plist.number(prefix + "Alpha", fallback.a))};
}

ParticleSystem::Colour operator-(const ParticleSystem::Colour& a, const ParticleSystem::Colour& b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

ParticleSystem::Colour scaled(const ParticleSystem::Colour& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }

// Enum-like keys (GL blend factors, the position type) must be whole numbers an int holds; a
// damaged file can carry anything, and converting a huge double to int is undefined.
int readWholeNumber(const PropertyList& plist, const std::string& key, int fallback) {
  const double value = plist.number(key, fallback);
  // The range test is negated so that NaN, which fails every comparison, is refused too.
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) ||
      value != std::trunc(value))
    throw PropertyListError("key \"" + key + "\": " + std::to_string(value) + " is not a whole number");
  return int(value);
}

void warnBadFile(const std::string& file, const std::string& what) {
  logWarningOnce("particles:" + file, "particle effect \"" + file + "\": " + what + "; it emits nothing");
}

}  // namespace

// --- the file --------------------------------------------------------------------------------------

ParticleSystem::Config ParticleSystem::Config::fromPropertyList(const PropertyList& plist) {
  // Only maxParticles, particleLifespan, startParticleSize and, in radius mode, maxRadius must be
  // present; the other keys have defaults. The first bad value throws, so a caller gets a complete
  // Config or none.
  Config c;
  const double maxParticles = plist.requireNumber("maxParticles");
  if (!(maxParticles >= 0 && maxParticles <= kMostParticles))
    throw PropertyListError("maxParticles " + std::to_string(maxParticles) + " is outside 0.." +
                            std::to_string(kMostParticles));
  c.maxParticles = int(std::lround(maxParticles));
  c.duration = float(plist.number("duration", kDurationInfinity));
  const double type = plist.number("emitterType", 0);
  if (type != 0 && type != 1)
    throw PropertyListError("emitterType " + std::to_string(type) + " is neither 0 (gravity) nor 1 (radius)");
  c.mode = type == 1 ? Mode::Radius : Mode::Gravity;

  c.life = float(plist.requireNumber("particleLifespan"));
  // configure() divides by the life to get the emission rate, so zero is refused here, and NaN
  // with it.
  if (!(c.life > 0)) throw PropertyListError("particleLifespan must be above 0");
  c.lifeVar = float(plist.number("particleLifespanVariance", 0));
  c.angle = float(plist.number("angle", 0));
  c.angleVar = float(plist.number("angleVariance", 0));
  c.sourcePosition = {float(plist.number("sourcePositionx", 0)), float(plist.number("sourcePositiony", 0))};
  c.sourcePositionVar = {float(plist.number("sourcePositionVariancex", 0)),
                         float(plist.number("sourcePositionVariancey", 0))};

  c.startColour = readColour(plist, "startColor", {1, 1, 1, 1});
  c.startColourVar = readColour(plist, "startColorVariance", {0, 0, 0, 0});
  c.endColour = readColour(plist, "finishColor", c.startColour);
  c.endColourVar = readColour(plist, "finishColorVariance", {0, 0, 0, 0});

  c.startSize = float(plist.requireNumber("startParticleSize"));
  c.startSizeVar = float(plist.number("startParticleSizeVariance", 0));
  // A missing end size becomes the negative marker that makes makeParticle() keep each particle at
  // its own start size.
  c.endSize = float(plist.number("finishParticleSize", kSizeSameAsStart));
  c.endSizeVar = float(plist.number("finishParticleSizeVariance", 0));
  c.startSpin = float(plist.number("rotationStart", 0));
  c.startSpinVar = float(plist.number("rotationStartVariance", 0));
  c.endSpin = float(plist.number("rotationEnd", 0));
  c.endSpinVar = float(plist.number("rotationEndVariance", 0));

  c.gravity = {float(plist.number("gravityx", 0)), float(plist.number("gravityy", 0))};
  c.speed = float(plist.number("speed", 0));
  c.speedVar = float(plist.number("speedVariance", 0));
  // Exporters spell the two acceleration variances either way.
  c.radialAccel = float(plist.number("radialAcceleration", 0));
  // The shorter spelling wins when a file has both.
  c.radialAccelVar = float(plist.number("radialAccelVariance", plist.number("radialAccelerationVariance", 0)));
  c.tangentialAccel = float(plist.number("tangentialAcceleration", 0));
  c.tangentialAccelVar =
      float(plist.number("tangentialAccelVariance", plist.number("tangentialAccelerationVariance", 0)));

  if (c.mode == Mode::Radius) c.maxRadius = float(plist.requireNumber("maxRadius"));
  c.maxRadiusVar = float(plist.number("maxRadiusVariance", 0));
  c.minRadius = float(plist.number("minRadius", 0));
  c.minRadiusVar = float(plist.number("minRadiusVariance", 0));
  c.rotatePerSecond = float(plist.number("rotatePerSecond", 0));
  c.rotatePerSecondVar = float(plist.number("rotatePerSecondVariance", 0));

  // GL blend factors: a destination of GL_ONE adds light (770/1, 1/1); everything else
  // (770/771, and 1/771 for premultiplied pictures) blends by alpha.
  readWholeNumber(plist, "blendFuncSource", 770);
  // The source factor is read above only to refuse a damaged value; the destination alone picks
  // the mode.
  c.blend = readWholeNumber(plist, "blendFuncDestination", 771) == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
  switch (readWholeNumber(plist, "positionType", 0)) {
    case 1: c.positionType = PositionType::Relative; break;
    case 2: c.positionType = PositionType::Grouped; break;
    default: c.positionType = PositionType::Free; break;
  }
  c.textureFileName = plist.string("textureFileName");
  return c;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
  auto system = std::make_shared<ParticleSystem>();
  system->fileName_ = plistFile;
  system->rng_ = seedFor(plistFile);
  auto& files = FileUtils::shared();
  const std::string path = files.fullPathForFilename(plistFile);
  if (path.empty()) {
    warnBadFile(plistFile, "file not found");
    return system;
  }
  std::optional<std::string> text = FileUtils::readFile(path);
  if (!text) {
    warnBadFile(plistFile, "cannot read " + path);
    return system;
  }
  try {
    PropertyList plist = PropertyList::parse(*text);
    // The Config is finished before configure() touches the system, so an error while parsing or
    // reading it leaves loaded_ and active_ false and the system emits nothing.
    Config config = Config::fromPropertyList(plist);
    system->configure(config);
    system->setPosition(config.sourcePosition);
    // Comes after configure(), because it takes the picture's name from config_.
    system->loadTexture(path, plist);
  } catch (const PropertyListError& e) {
    warnBadFile(plistFile, e.what());
  }
  return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const Config& config, TexturePtr texture) {
  auto system = std::make_shared<ParticleSystem>();
  // The texture name serves as this system's name only; the picture drawn is the one passed in,
  // and no file is opened.
  system->fileName_ = config.textureFileName;
  system->rng_ = seedFor("<config>");
  system->configure(config);
  system->setPosition(config.sourcePosition);
  system->texture_ = std::move(texture);
  return system;
}

ParticleSystem::ParticleSystem() { setAnchorPoint({0.5f, 0.5f}); }

void ParticleSystem::configure(const Config& config) {
  config_ = config;
  totalParticles_ = std::clamp(config.maxParticles, 0, kMostParticles);
  // This rate fills the system just as the first particles die: 100 particles living 2 seconds
  // give 50 per second, so about 100 are alive at a time.
  emissionRate_ = config.life > 0 ? float(totalParticles_) / config.life : 0;
  duration_ = config.duration;
  blend_ = config.blend;
  positionType_ = config.positionType;
  particles_.clear();
  // Room for the full count up front, so emitting does not move the particles in memory unless
  // setTotalParticles() raises the limit later.
  particles_.reserve(size_t(totalParticles_));
  elapsed_ = 0;
  emitCounter_ = 0;
  // Set nowhere else, which is how resetSystem() knows there is an effect to restart.
  loaded_ = true;
  active_ = true;
}

// Tries picture files first, then the picture embedded in the plist, and takes the first that
// works. If none does, texture_ stays null and draw() falls back to the white texture.
void ParticleSystem::loadTexture(const std::string& plistPath, const PropertyList& plist) {
  auto& cache = TextureCache::shared();
  auto& files = FileUtils::shared();
  const std::string& name = config_.textureFileName;
  const std::string warnKey = "particles-texture:" + fileName_;

  if (!name.empty()) {
    std::error_code ec;
    const fs::path beside = (fs::path(plistPath).parent_path() / name).lexically_normal();
    std::vector<std::string> candidates;
    if (fs::is_regular_file(beside, ec)) {
      // The bare name keys the cache when the search paths find the same file.
      candidates.push_back(files.fullPathForFilename(name) == beside.string() ? name : beside.string());
    }
    if (files.isFileExist(name)) candidates.push_back(name);
    // Folders in the name may not exist here, so "fx/spark.png" is also looked for as "spark.png".
    const std::string bare = fs::path(name).filename().string();
    if (bare != name && files.isFileExist(bare)) candidates.push_back(bare);
    for (const std::string& candidate : candidates) {
      TexturePtr texture = cache.addImage(candidate);
      // A placeholder means this candidate gave no picture, so the next one gets its turn.
      if (!texture->isPlaceholder()) {
        texture_ = std::move(texture);
        return;
      }
    }
  }

  const std::string data = plist.string("textureImageData");
  if (!data.empty()) {
    // The key is built from the plist's path, so further systems made from the same file reuse the
    // decoded picture.
    const std::string key = plistPath + "#textureImageData";
    if (TexturePtr cached = cache.find(key)) {
      texture_ = std::move(cached);
      return;
    }
    auto fail = [&](const std::string& what) {
      logWarningOnce(warnKey, "particle effect \"" + fileName_ + "\": " + what + "; drawing plain squares");
    };
    std::optional<std::vector<uint8_t>> bytes = decodeBase64(data);
    if (!bytes) return fail("textureImageData is not valid base64");
    // The embedded bytes may be a picture as it is or a compressed one; only the latter is
    // unpacked.
    if (looksCompressed(*bytes)) {
      bytes = inflateBytes(*bytes);
      if (!bytes) return fail("textureImageData does not unpack (damaged gzip data)");
    }
    // Measured before decoding: a few packed bytes can claim gigabytes of pixels.
    const PictureHeader header = PictureHeader::readMemory(bytes->data(), bytes->size());
    if (std::string why = header.refusal(); !why.empty()) return fail("textureImageData " + why);
    // SDL reads straight from this memory without copying it, so bytes must outlive the load. The
    // 1 passed to IMG_Load_RW makes it close rw, even when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) return fail(std::string("textureImageData is not a picture (") + IMG_GetError() + ")");
    texture_ = std::make_shared<Texture>(key, surface);
    cache.add(key, texture_);
    return;
  }

  logWarningOnce(warnKey, "particle effect \"" + fileName_ + "\": texture \"" + name +
                              "\" is neither beside the effect nor on the search paths, and the file "
                              "embeds no textureImageData; drawing plain squares");
}

// --- running ---------------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
  active_ = false;
  // A timed run is marked as used up; an endless one, with a negative duration, has no end to jump
  // to and keeps its count.
  elapsed_ = duration_ >= 0 ? duration_ : elapsed_;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  if (!loaded_) return;
  // rng_ and any changed settings are kept, so a restart uses the current settings and scatters
  // its particles differently unless it is seeded again.
  particles_.clear();
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
}

void ParticleSystem::setTotalParticles(int count) {
  totalParticles_ = std::clamp(count, 0, kMostParticles);
  // New particles are appended and removal keeps their order, so the oldest stand at the front:
  // with 100 alive and a new limit of 60, the first 40 go. The emission rate stays as it was.
  if (int(particles_.size()) > totalParticles_)
    particles_.erase(particles_.begin(), particles_.begin() + (int(particles_.size()) - totalParticles_));
}

void ParticleSystem::setLife(float seconds, float variance) {
  // Applies to particles emitted from now on. The emission rate is not worked out again, so a
  // longer life can fill the system and make it skip emissions.
  config_.life = seconds;
  config_.lifeVar = variance;
}

void ParticleSystem::setStartColour(Colour colour, Colour variance) {
  config_.startColour = colour;
  config_.startColourVar = variance;
}

void ParticleSystem::setEndColour(Colour colour, Colour variance) {
  config_.endColour = colour;
  config_.endColourVar = variance;
}

void ParticleSystem::setSpeed(float speed, float variance) {
  config_.speed = speed;
  config_.speedVar = variance;
}

float ParticleSystem::random11() {
  // splitmix64: tiny, fast and good enough to scatter particles.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly. They give 0 up to just under 1, stretched to -1 up to
  // just under 1: 8388608 of 16777216 is 0.5 and comes out as 0.
  return float(double(z >> 40) / double(1u << 24)) * 2.0f - 1.0f;
}

Vec2 ParticleSystem::currentAnchor() const {
  // The anchor's space must match what draw() compares it with: world for free particles, the
  // parent's for relative ones. Grouped particles are not shifted, so theirs is unused.
  switch (positionType_) {
    case PositionType::Free: return getNodeToWorldTransform().apply({0, 0});
    case PositionType::Relative: return getPosition();
    case PositionType::Grouped: break;
  }
  return {0, 0};
}

ParticleSystem::Particle ParticleSystem::makeParticle(Vec2 anchor) {
  // Builds a particle as it is at the moment of emission; update() then ages it. Adding, dropping
  // or reordering a random11() call here changes every seeded run.
  const Config& c = config_;
  Particle p;
  p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
  const float rx = random11(), ry = random11();
  // Only the scatter goes in, because the source position itself is already the node's position.
  p.pos = {c.sourcePositionVar.x * rx, c.sourcePositionVar.y * ry};
  p.anchor = anchor;

  auto vary = [this](const Colour& base, const Colour& var) {
    const float r = random11(), g = random11(), b = random11(), a = random11();
    return Colour{clamp01(base.r + var.r * r), clamp01(base.g + var.g * g), clamp01(base.b + var.b * b),
                  clamp01(base.a + var.a * a)};
  };
  const Colour start = vary(c.startColour, c.startColourVar);
  const Colour end = vary(c.endColour, c.endColourVar);
  // A particle with no life is dropped by update(), but the rates below still divide by this, so
  // it must not be zero.
  const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
  p.colour = start;
  // Deltas are changes per second: alpha going from 1 to 0 over a life of 2 seconds gives -0.5.
  p.deltaColour = scaled(end - start, 1.0f / life);

  const float startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11());
  // With the "same as start" marker no random number is drawn for the end size.
  const float endSize = c.endSize < 0 ? startSize : std::max(0.0f, c.endSize + c.endSizeVar * random11());
  p.size = startSize;
  p.deltaSize = (endSize - startSize) / life;

  const float startSpin = c.startSpin + c.startSpinVar * random11();
  const float endSpin = c.endSpin + c.endSpinVar * random11();
  p.rotation = startSpin;
  p.deltaRotation = (endSpin - startSpin) / life;

  const float angle = radians(c.angle + c.angleVar * random11());
  if (c.mode == Mode::Gravity) {
    const float speed = c.speed + c.speedVar * random11();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
  } else {
    // In radius mode the circle alone decides the place, so the scattered position set above is
    // overwritten below. A radius going from 100 to 20 over 4 seconds changes by -20 per second.
    const float startRadius = c.maxRadius + c.maxRadiusVar * random11();
    const float endRadius = c.minRadius + c.minRadiusVar * random11();
    p.angle = angle;
    p.radius = startRadius;
    p.deltaRadius = (endRadius - startRadius) / life;
    // Holds radians per second despite its name, to match p.angle in advance().
    p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVar * random11());
    // The format measures the angle from the emitter to the left (as the designers preview it).
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  return p;
}

void ParticleSystem::advance(Particle& p, float dt) const {
  if (config_.mode == Mode::Gravity) {
    Vec2 radial;
    // At the emitter's very centre there is no outward direction; radial stays zero there, which
    // avoids dividing by zero and leaves gravity as the only pull.
    if (float length = p.pos.length(); length > 0) radial = p.pos / length;
    // The outward direction after a quarter turn: (1, 0) becomes (0, 1).
    const Vec2 tangential(-radial.y, radial.x);
    const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
    // Velocity changes before position, so the new speed already counts in this step; swapping the
    // two lines would alter every path.
    p.dir += acceleration * dt;
    p.pos += p.dir * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  // Colours may run slightly past 0..1 here; draw() clamps them.
  p.colour.r += p.deltaColour.r * dt;
  p.colour.g += p.deltaColour.g * dt;
  p.colour.b += p.deltaColour.b * dt;
  p.colour.a += p.deltaColour.a * dt;
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::update(float dt) {
  // A negative step would give particles life back, so it counts as no time at all.
  dt = std::max(dt, 0.0f);
  for (Particle& p : particles_) {
    p.timeToLive -= dt;
    if (p.timeToLive > kTimeSlack) advance(p, dt);
  }
  // The dead leave before anything is emitted, so that their places are free for particles due in
  // this same frame.
  std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= kTimeSlack; });

  if (active_) {
    // Only the part of this frame that lies inside the duration emits.
    double window = dt;
    // With a duration of 1, 0.95 already elapsed and a step of 0.1, only 0.05 of the frame emits.
    // A duration of 0 emits nothing.
    if (duration_ >= 0) window = std::clamp(double(duration_) - elapsed_, 0.0, double(dt));
    elapsed_ += dt;
    if (emissionRate_ > 0 && totalParticles_ > 0) {
      const double interval = 1.0 / emissionRate_;
      // Never as much as the interval itself, or a very fast emitter would never stop emitting.
      const double slack = std::min(kTimeSlack, interval / 100);
      emitCounter_ += window;
      // Emissions due longer ago than the longest life would be dead already (a long frame).
      const double longest = double(config_.life) + std::abs(double(config_.lifeVar)) + interval;
      // Only whole intervals are taken off, which keeps the rhythm. With life 1, no variance and
      // an interval of 0.5, longest is 1.5, and a counter of 10 loses 18 intervals and comes down
      // to 1.
      if (emitCounter_ > longest) emitCounter_ -= interval * std::floor((emitCounter_ - longest) / interval + 1);
      // Worked out once, and only when something is due; all particles of this frame share it.
      const Vec2 anchor = emitCounter_ + slack >= interval ? currentAnchor() : Vec2();
      while (emitCounter_ + slack >= interval) {
        if (isFull()) {
          // A full system skips the emissions it has no room for, and keeps its rhythm.
          emitCounter_ = std::max(0.0, std::fmod(emitCounter_ + slack, interval) - slack);
          break;
        }
        // The slack can let an emission through a touch early, which would leave the counter just
        // below zero.
        emitCounter_ = std::max(0.0, emitCounter_ - interval);
        Particle p = makeParticle(anchor);
        // Each particle ages by the time since it was due, so lives end on time at any frame rate.
        const float age = float(emitCounter_ + (double(dt) - window));
        // The age is what is left on the counter plus the part of the frame after the duration's
        // end. With an interval of 0.1 and a counter of 0.25, two particles start at ages 0.15 and
        // 0.05, and 0.05 carries over.
        p.timeToLive -= age;
        // A particle already dead on arrival uses up its emission but takes no place in the
        // system.
        if (p.timeToLive <= kTimeSlack) continue;
        // Moved by its age at once, so particles emitted in one long frame spread along their
        // paths instead of starting in a clump.
        advance(p, age);
        particles_.push_back(p);
      }
    }
    if (duration_ >= 0 && elapsed_ + kTimeSlack >= duration_) stopSystem();
  }

  // A system whose file could not be used is inactive and empty from the start, so it goes at its
  // first update. This stays the last step, so nothing here touches the system once it has left
  // its parent.
  if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

// --- drawing ---------------------------------------------------------------------------------------

void ParticleSystem::draw(RenderQueue& queue, const Affine& world, float opacity) {
  if (particles_.empty() || opacity <= 0) return;
  Texture* texture = texture_ ? texture_.get() : TextureCache::white().get();

  // Free and relative particles stay behind when the emitter (or, for relative ones, only the
  // emitter) has moved since they were emitted: shift them back by that move, in world units.
  Affine anchorToWorld;  // identity for free particles, whose anchors are world points
  Vec2 anchorNowWorld;
  const bool shifted = positionType_ != PositionType::Grouped;
  if (positionType_ == PositionType::Relative) {
    // Without a parent the identity stays, and the node's own position serves as the world point.
    if (getParent()) anchorToWorld = getParent()->getNodeToWorldTransform();
    anchorNowWorld = anchorToWorld.apply(getPosition());
  } else if (positionType_ == PositionType::Free) {
    anchorNowWorld = getNodeToWorldTransform().apply({0, 0});
  }

  // Pairs with kCorner entry by entry: corner (-1, -1) takes texture point (0, 1), and corner (1,
  // 1) takes (1, 0).
  static constexpr float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Color3B tint = getColor();
  // Rounds to the nearest step: 0.5 under a full tint of 255 gives 128.
  auto channel = [](float v, uint8_t t) { return uint8_t(std::lround(clamp01(v) * float(t))); };
  for (const Particle& p : particles_) {
    const float alpha = clamp01(p.colour.a) * opacity;
    if (alpha <= 0 || p.size <= 0) continue;
    // A free particle emitted with the emitter at (100, 50) is shifted by (-30, 0) once the
    // emitter stands at (130, 50), which cancels the emitter's move.
    const Vec2 shift = shifted ? anchorToWorld.apply(p.anchor) - anchorNowWorld : Vec2();
    const float half = p.size / 2;
    const float angle = radians(p.rotation);
    const float c = std::cos(angle), s = std::sin(angle);
    static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
      // At a rotation of 90 degrees c is 0 and s is 1, so a point half a side to the right of the
      // centre ends up half a side below it.
      const float x = kCorner[i][0] * half, y = kCorner[i][1] * half;
      // Clockwise spin, as node rotations turn.
      const Vec2 local(p.pos.x + x * c + y * s, p.pos.y - x * s + y * c);
      corners[i] = world.apply(local) + shift;
    }
    const Color4B colour{channel(p.colour.r, tint.r), channel(p.colour.g, tint.g), channel(p.colour.b, tint.b),
                         uint8_t(std::lround(alpha * 255.0f))};
    queue.addQuad(texture, corners, kUv, colour, blend_);
  }
}

}  // namespace jb
