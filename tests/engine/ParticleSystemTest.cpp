// Particle effects from plist files: emission over time, the three position types, the two
// emitter modes, colour and size over a particle's life, textures beside the file or embedded
// in it, and files that cannot be used.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/effects/ParticleSystem.h"
#include "engine/graphics/TextureCache.h"
#include "engine/io/Base64.h"
#include "engine/io/Inflate.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "tests/support/Harness.h"
#include "tests/support/HostilePictures.h"

using namespace jb;
namespace fs = std::filesystem;

namespace {

// A plist in the particle format, built key by key.
class Plist {
 public:
  // Streams with the default six significant digits, so 770 becomes "<real>770</real>" and a float
  // 0.2 widened to double is still written as 0.2. Setting a key again replaces it, which is how
  // tests override the values of stillEmitter().
  Plist& num(const std::string& key, double value) {
    std::ostringstream s;
    s << "<real>" << value << "</real>";
    entries_[key] = s.str();
    return *this;
  }
  // The value goes in unescaped, so it must hold no "<" or "&". Base64 text, line breaks included,
  // meets that.
  Plist& str(const std::string& key, const std::string& value) {
    entries_[key] = "<string>" + value + "</string>";
    return *this;
  }
  // Takes a whole XML element, for values that num() and str() cannot produce: a number that does
  // not parse, or an element of the wrong type.
  Plist& raw(const std::string& key, const std::string& element) {
    entries_[key] = element;
    return *this;
  }
  Plist& erase(const std::string& key) {
    entries_.erase(key);
    return *this;
  }
  // Sets four keys from one prefix: "startColor" gives startColorRed, startColorGreen,
  // startColorBlue and startColorAlpha. "startColorVariance" works the same way.
  Plist& colour(const std::string& prefix, float r, float g, float b, float a) {
    return num(prefix + "Red", r).num(prefix + "Green", g).num(prefix + "Blue", b).num(prefix + "Alpha", a);
  }
  std::string xml() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries_) out += "  <key>" + key + "</key>\n  " + value + "\n";
    return out + "</dict>\n</plist>\n";
  }

 private:
  // One element per key, kept sorted, so the XML does not depend on the order of the calls and
  // cannot hold a key twice.
  std::map<std::string, std::string> entries_;
};

// A still gravity emitter: 10 particles that live 2 s (so 5 per second), red turning blue.
Plist stillEmitter() {
  Plist p;
  // The tests count on the rate that follows from these values: 10 particles / 2 s = 5 per second,
  // one every 0.2 s.
  p.num("maxParticles", 10).num("duration", -1).num("emitterType", 0).num("particleLifespan", 2);
  p.num("angle", 90).num("speed", 0).num("gravityx", 0).num("gravityy", 0);
  p.num("startParticleSize", 8).num("finishParticleSize", -1);
  p.colour("startColor", 1, 0, 0, 1).colour("finishColor", 0, 0, 1, 1);
  p.num("blendFuncSource", 770).num("blendFuncDestination", 771);
  // SetUp() writes an 8 x 8 picture of this name. Tests about missing or embedded textures replace
  // the key.
  p.str("textureFileName", "dot.png");
  return p;
}

// Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of its
// statement, so the file is complete when the caller goes on to load it.
void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Writes an opaque white picture. Tests give their pictures different sizes and tell by the size
// which one was loaded. A failed ASSERT leaves only this helper, not the test that called it.
void writePng(const fs::path& path, int w, int h) {
  fs::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) {
  z_stream zs{};
  // 15 is zlib's largest window, and adding 16 makes it write a gzip header and trailer in place
  // of the zlib ones.
  EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The bound is asked for after deflateInit2 so that it fits these settings. The buffer has to
  // hold the whole result, because deflate is called just once below and must reach Z_STREAM_END
  // in that call.
  std::vector<uint8_t> out(deflateBound(&zs, uLong(data.size())) + 32);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = uInt(data.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  // Drops the unused end of the buffer, so that the vector's size is the length of the gzip data.
  // Tests that cut the data short depend on that.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string base64(const std::vector<uint8_t>& data) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes become four characters of six bits each, and bytes missing from the last group
  // become "=". For "hello" the last group is "lo": n = 0x6c6f00 gives 27, 6 and 60, which are
  // "b", "G" and "8", then one "=".
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t n = uint32_t(data[i]) << 16;
    if (i + 1 < data.size()) n |= uint32_t(data[i + 1]) << 8;
    if (i + 2 < data.size()) n |= data[i + 2];
    out += abc[(n >> 18) & 63];
    out += abc[(n >> 12) & 63];
    out += i + 1 < data.size() ? abc[(n >> 6) & 63] : '=';
    out += i + 2 < data.size() ? abc[n & 63] : '=';
    // A line is 76 characters plus its break, 77 in all. Since 76 is a multiple of 4, the test is
    // met exactly after every 19th group: at size 76, then at 77 + 76 = 153.
    if (out.size() % 77 == 76) out += '\n';  // wrapped, as exporters write it
  }
  return out;
}

// One drawn particle, read back from the frame's draw list.
struct Drawn {
  Vec2 centre;  // design units
  float width = 0;
  SDL_Color colour{};
  // Not owned. Tests only compare it with the texture they expect.
  Texture* texture = nullptr;
  BlendMode blend = BlendMode::Alpha;
};

// Draws the running scene into a queue of its own without advancing time. A test can therefore
// move, scale or fade a node after frames() and see the same particles at the same age.
std::vector<Drawn> drawFrame(size_t* batches = nullptr) {
  RenderQueue queue;
  Director::shared().drawScene(queue);
  if (batches) *batches = queue.batches().size();
  std::vector<Drawn> out;
  const View& view = View::shared();
  for (const RenderBatch& batch : queue.batches()) {
    // Each particle is a quad of two triangles, so six indices. The first index of the six names
    // the quad's first vertex, and its four corners lie in a row from there.
    for (int k = 0; k < batch.indexCount / 6; ++k) {
      const int base = queue.indices()[size_t(batch.firstIndex + 6 * k)];
      Vec2 corner[4];
      for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = queue.vertices()[size_t(base + i)].position;
        // Vertices are in frame pixels. Converting them back lets tests compare with the numbers
        // they gave to setPosition(), whatever the scale of the view.
        corner[i] = view.frameToDesign({p.x, p.y});
      }
      Drawn d;
      // The mean of the corners and the length of one edge do not change when a quad is rotated.
      d.centre = (corner[0] + corner[1] + corner[2] + corner[3]) / 4;
      d.width = corner[0].distance(corner[1]);
      // Taken from the first corner alone, which stands for the whole quad.
      d.colour = queue.vertices()[size_t(base)].color;
      d.texture = batch.texture;
      d.blend = batch.blend;
      out.push_back(d);
    }
  }
  return out;
}

// Runs a headless game with an empty scene and a temporary directory on the search path. game_ is
// built from app_ and declared after it, so it is destroyed first.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Warnings are recorded for the whole process. Clearing them here lets a test ask what it
    // caused itself, and lets the last test expect a count of zero.
    resetWarnOnce();
    game_ = std::make_unique<jbtest::Headless>(app_);
    ASSERT_TRUE(game_->started());
    game_->frames(1);
    FileUtils::shared().addSearchPath(dir_.str(), true);
    // Each test writes its own dot.png, so a texture cached under an earlier test must not answer
    // for it.
    TextureCache::shared().removeAll();
    writePng(dir_.path() / "dot.png", 8, 8);
  }
  void TearDown() override { TextureCache::shared().removeAll(); }

  // Returns the name and not the path, since the loader finds the file through the search path.
  // Writing the same name again replaces the file.
  std::string write(const std::string& name, const Plist& plist) {
    writeText(dir_.path() / name, plist.xml());
    return name;
  }
  // A system from `plist` at `position` in the running scene.
  ParticleSystemPtr start(const std::string& name, const Plist& plist, Vec2 position = {100, 100}) {
    auto system = ParticleSystem::create(write(name, plist));
    // Placed before it joins the scene, so that no particle is emitted from the origin. The
    // caller's pointer keeps the system usable after the scene has dropped it, which the
    // auto-remove test needs.
    system->setPosition(position);
    game_->scene()->addChild(system);
    return system;
  }
  // The tests count 60 frames to a second: frames(30) is 0.5 s.
  void frames(int n) { game_->frames(n); }

  jbtest::TempDir dir_;
  jbtest::SceneApp app_{[] { return Scene::create(); }};
  std::unique_ptr<jbtest::Headless> game_;
};

}  // namespace

TEST_F(ParticleTest, EmitsAtMaxParticlesOverLifeAndNeverMoreThanTheMaximum) {
  auto system = start("still.plist", stillEmitter());
  ASSERT_TRUE(system->isLoaded());
  EXPECT_FLOAT_EQ(system->getEmissionRate(), 5.0f);
  frames(30);  // 0.5 s: emissions due at 0.2 and 0.4
  EXPECT_EQ(system->getParticleCount(), 2);
  // 66 frames in all. Emissions fell due at 0.2, 0.4, 0.6, 0.8 and 1.0 s, and the first of these
  // particles lives until 2.2 s, so none is gone yet.
  frames(36);  // 1.1 s
  EXPECT_EQ(system->getParticleCount(), 5);

  // Faster emission fills the system and stops at its maximum.
  auto crowded = start("crowded.plist", stillEmitter());
  crowded->setEmissionRate(100);
  // 50 emissions fall due in 0.5 s, but only 10 fit and none dies before 2 s. Being full does not
  // end the system: it stays active.
  frames(30);
  EXPECT_EQ(crowded->getParticleCount(), 10);
  EXPECT_TRUE(crowded->isFull());
  EXPECT_TRUE(crowded->isActive());
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLife) {
  // 20 per second living 0.5 s, with room for many more: about ten are ever alive at once.
  auto system = start("short.plist", stillEmitter().num("particleLifespan", 0.5).num("maxParticles", 10));
  // Raises the room but leaves the rate at the file's 10 / 0.5 = 20 per second. With the file's
  // maximum of 10, the count below would be 10 even if the cap and not death were holding it
  // there.
  system->setTotalParticles(100);
  // The odd frame keeps the check off the instant of 2.0 s, when one particle is due to be born
  // and another to die.
  frames(121);  // 2.0167 s: alive are those emitted after 1.5167 s, at 1.55, 1.60 .. 2.00
  EXPECT_EQ(system->getParticleCount(), 10);
  for (const auto& p : system->particles()) EXPECT_GT(p.timeToLive, 0);
}

TEST_F(ParticleTest, DurationEndStopsEmissionAndAutoRemoveWaitsForTheLastParticle) {
  // 50 per second (interval 0.02 s) for 0.5 s, each living 0.4 s.
  Plist burst = stillEmitter().num("maxParticles", 20).num("particleLifespan", 0.4).num("duration", 0.5);
  auto removed = start("burst.plist", burst);
  removed->setAutoRemoveOnFinish(true);
  // The same effect without auto-remove, so any difference between the two comes from that setting
  // alone.
  auto kept = start("burst2.plist", burst);

  frames(27);  // 0.45 s
  EXPECT_TRUE(removed->isActive());
  frames(10);  // 0.6167 s: emission ended at 0.5; alive are those of 0.22 .. 0.50
  EXPECT_FALSE(removed->isActive());
  // From 0.22 to 0.50 in steps of 0.02 makes 15. The one of 0.20 died at 0.60, and the one of 0.22
  // lives until 0.62.
  EXPECT_EQ(removed->getParticleCount(), 15);
  // Emission is over, but the system has to stay in the scene while particles still live.
  EXPECT_NE(removed->getParent(), nullptr);
  frames(20);  // 0.95 s: the last ones (emitted at 0.5) died at 0.9
  EXPECT_EQ(removed->getParticleCount(), 0);
  EXPECT_EQ(removed->getParent(), nullptr) << "auto-remove takes the finished system out of the scene";
  EXPECT_EQ(kept->getParticleCount(), 0);
  EXPECT_NE(kept->getParent(), nullptr) << "without auto-remove a finished system stays";

  // A reset starts it again from the beginning.
  kept->resetSystem();
  EXPECT_TRUE(kept->isActive());
  frames(6);  // 0.1 s
  EXPECT_EQ(kept->getParticleCount(), 5);
  kept->stopSystem();
  // 0.2 s after the reset no particle is older than 0.2 s, so all five are still within their 0.4
  // s.
  frames(6);
  EXPECT_EQ(kept->getParticleCount(), 5) << "stopped: no new particles, the living ones play out";
  frames(30);
  EXPECT_EQ(kept->getParticleCount(), 0);
}

TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollowAfterTheEmitterOrItsParentMoves) {
  struct Case {
    ParticleSystem::PositionType type;
    const char* name;
    Vec2 expected;  // emitted at (100, 100); then the emitter moves +100 x, its parent +50 y
  };
  // From (100, 100), the emitter's move adds (100, 0) and the parent's adds (0, 50). Free takes
  // neither, Relative takes the parent's and Grouped takes both.
  const Case cases[] = {
      {ParticleSystem::PositionType::Free, "free: stay where emitted", {100, 100}},
      {ParticleSystem::PositionType::Relative, "relative: follow the parent only", {100, 150}},
      {ParticleSystem::PositionType::Grouped, "grouped: follow the emitter", {200, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = Node::create();
    game_->scene()->addChild(parent);
    auto system = ParticleSystem::create(write("follow.plist", stillEmitter()));
    system->setPositionType(c.type);
    system->setPosition(100, 100);
    parent->addChild(system);
    frames(30);
    ASSERT_EQ(system->getParticleCount(), 2);
    system->setPosition(200, 100);
    parent->setPosition(0, 50);
    // No frame runs between the moves and this draw, so both particles were emitted at the old
    // place.
    auto drawn = drawFrame();
    ASSERT_EQ(drawn.size(), 2u);
    for (const Drawn& d : drawn) {
      EXPECT_NEAR(d.centre.x, c.expected.x, 0.01);
      EXPECT_NEAR(d.centre.y, c.expected.y, 0.01);
    }
    // Takes the system out along with its parent, so that the next case draws only its own two
    // particles.
    parent->removeFromParent();
  }
}

TEST_F(ParticleTest, ColourAndSizeGoFromStartToFinishOverTheLife) {
  // With a maximum of one, drawn[0] is certain to be the particle whose age is known.
  Plist fading = stillEmitter().num("maxParticles", 1).num("particleLifespan", 1);
  fading.colour("startColor", 1, 0, 0, 1).colour("finishColor", 0, 0, 1, 0.2);
  fading.num("startParticleSize", 10).num("finishParticleSize", 30);
  auto system = start("fade.plist", fading);
  system->setEmissionRate(1000);  // the one particle comes out at 1 ms
  frames(30);                     // its age is 0.499 s
  auto drawn = drawFrame();
  ASSERT_EQ(drawn.size(), 1u);
  // At 0.499 of its life, red is 255 * 0.501 = 128, blue 255 * 0.499 = 127, alpha 1 - 0.8 * 0.499
  // = 0.6 and size 10 + 20 * 0.499 = 20.
  EXPECT_NEAR(drawn[0].colour.r, 128, 2);
  EXPECT_NEAR(drawn[0].colour.g, 0, 1);
  EXPECT_NEAR(drawn[0].colour.b, 127, 2);
  EXPECT_NEAR(drawn[0].colour.a, 0.6 * 255, 2);
  EXPECT_NEAR(drawn[0].width, 20, 0.1);

  // The node's scale and opacity apply on top.
  system->setScale(2);
  system->setOpacity(128);
  drawn = drawFrame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].width, 40, 0.2);
  // The node's opacity of 128 out of 255 is about one half, and it multiplies the particle's own
  // alpha: 153 becomes about 77.
  EXPECT_NEAR(drawn[0].colour.a, 0.6 * 255 / 2, 2);
}

TEST_F(ParticleTest, GravityModeMovesBySpeedAndGravity) {
  // Thrown straight up at 100 with gravity -100: y = 100 t - 50 t^2 above the emitter.
  Plist thrown = stillEmitter().num("maxParticles", 1).num("particleLifespan", 5);
  thrown.num("speed", 100).num("angle", 90).num("gravityy", -100);
  auto system = start("thrown.plist", thrown);
  system->setEmissionRate(1000);
  frames(30);
  auto drawn = drawFrame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].centre.x, 100, 0.01);
  // The curve gives 49.9 - 12.45 = 37.45 at an age of 0.499 s. The wide tolerance leaves room for
  // motion computed in steps of one frame, which can stray from the exact curve by a few tenths.
  EXPECT_NEAR(drawn[0].centre.y, 100 + 37.5, 1.0);
}

TEST_F(ParticleTest, RadiusModeCirclesInFromMaxRadiusTowardsMinRadius) {
  // Starts 50 to the left (angle 0), turns 90 degrees a second, reaching the centre after 1 s.
  Plist swirl = stillEmitter().num("emitterType", 1).num("maxParticles", 1).num("particleLifespan", 1);
  swirl.num("angle", 0).num("maxRadius", 50).num("minRadius", 0).num("rotatePerSecond", 90);
  auto system = start("swirl.plist", swirl);
  system->setEmissionRate(1000);
  frames(30);  // age 0.499 s: radius 25, turned 45 degrees
  auto drawn = drawFrame();
  ASSERT_EQ(drawn.size(), 1u);
  // The radius shrinks evenly over the life: 50 * 0.501 = 25.05, at an angle of 44.9 degrees. The
  // offset is subtracted from the emitter, so the particle is near (82.3, 82.3).
  const float r = 50 * (1 - 0.499f), a = 0.499f * 90 * 3.14159265f / 180;
  EXPECT_NEAR(drawn[0].centre.x, 100 - std::cos(a) * r, 0.1);
  EXPECT_NEAR(drawn[0].centre.y, 100 - std::sin(a) * r, 0.1);
  EXPECT_EQ(system->getMode(), ParticleSystem::Mode::Radius);
}

TEST_F(ParticleTest, AllParticlesDrawInOneBatchWithTheFilesBlendMode) {
  struct Case {
    int source, destination;
    BlendMode expected;
  };
  const Case cases[] = {{770, 1, BlendMode::Additive}, {770, 771, BlendMode::Alpha}, {1, 771, BlendMode::Alpha}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + "/" + std::to_string(c.destination));
    Plist many = stillEmitter().num("blendFuncSource", c.source).num("blendFuncDestination", c.destination);
    // Speed and a full spread of angles scatter the particles, so the single batch is not owed to
    // quads lying on top of each other.
    many.num("speed", 40).num("angleVariance", 180);
    auto system = start("blend.plist", many);
    system->setEmissionRate(100);
    // 20 emissions are due in 0.2 s, which fills the system to its 10.
    frames(12);
    size_t batches = 0;
    auto drawn = drawFrame(&batches);
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(batches, 1u);
    for (const Drawn& d : drawn) {
      EXPECT_EQ(d.blend, c.expected);
      EXPECT_EQ(d.texture, system->getTexture().get());
    }
    // A system left in the scene would add its quads, and perhaps a batch, to the counts of the
    // next case.
    system->removeFromParent();
  }
}

TEST_F(ParticleTest, TextureIsFoundBesideThePlistBeforeTheSearchPaths) {
  // "sub" is not a search path; the texture beside the effect (4 x 2) wins over the 8 x 8 one
  // on the search path.
  writePng(dir_.path() / "sub" / "dot.png", 4, 2);
  writeText(dir_.path() / "sub" / "beside.plist", stillEmitter().xml());
  // The effect is named by its path under the search directory, while its texture is named just
  // "dot.png". The loader has to look in the effect's own directory first to find the 4 x 2
  // picture.
  auto beside = ParticleSystem::create("sub/beside.plist");
  ASSERT_TRUE(beside->getTexture());
  EXPECT_EQ(beside->getTexture()->pixelWidth(), 4);
  EXPECT_EQ(beside->getTexture()->pixelHeight(), 2);

  auto searched = ParticleSystem::create(write("searched.plist", stillEmitter()));
  ASSERT_TRUE(searched->getTexture());
  // The 4 x 2 picture of the same bare name was loaded a moment ago. A width of 8 shows that the
  // two are not confused.
  EXPECT_EQ(searched->getTexture()->pixelWidth(), 8);
  EXPECT_FALSE(wasWarnedOnce("particles-texture:searched.plist"));
}

TEST_F(ParticleTest, EmbeddedTextureImageDataIsUsedWhenTheFileIsAbsent) {
  // 6 x 4, unlike the 8 x 8 dot.png, so the size proves that the embedded picture was used.
  writePng(dir_.path() / "embedded-source.png", 6, 4);
  const std::vector<uint8_t> png = readBytes(dir_.path() / "embedded-source.png");
  struct Case {
    const char* name;
    std::string data;
  };
  // Embedded data may be compressed or be the picture file itself. Both forms must give the same
  // texture.
  const Case cases[] = {{"gzip'd", base64(gzip(png))}, {"plain", base64(png)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string("embedded-") + (c.name[0] == 'g' ? "gz" : "plain") + ".plist";
    Plist plist = stillEmitter().str("textureFileName", "not-shipped.png").str("textureImageData", c.data);
    auto system = start(file, plist);
    ASSERT_TRUE(system->getTexture());
    EXPECT_FALSE(system->getTexture()->isPlaceholder());
    EXPECT_EQ(system->getTexture()->pixelWidth(), 6);
    EXPECT_EQ(system->getTexture()->pixelHeight(), 4);
    EXPECT_FALSE(wasWarnedOnce("particles-texture:" + file));
    frames(30);
    EXPECT_EQ(system->getParticleCount(), 2);
  }
}

TEST_F(ParticleTest, MissingOrDamagedTextureWarnsOnceAndDrawsPlainSquares) {
  const std::vector<uint8_t> notPng = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  std::vector<uint8_t> cutGzip = gzip(readBytes(dir_.path() / "dot.png"));
  // Half of the data still begins with a gzip header, so it is taken for gzip and fails only when
  // it ends too early.
  cutGzip.resize(cutGzip.size() / 2);
  struct Case {
    const char* file;
    const char* data;  // textureImageData, or null for none
    const char* says;
  };
  // These strings must live as long as the cases, which hold pointers into them.
  const std::string notPicture = base64(gzip(notPng)), cut = base64(cutGzip);
  const std::string bombBytes = jbtest::pngClaiming(60000, 60000);
  const std::string bomb = base64(gzip(std::vector<uint8_t>(bombBytes.begin(), bombBytes.end())));
  const Case cases[] = {
      {"nowhere.plist", nullptr, "nowhere.png"},
      {"badbase64.plist", "@@not base64@@", "base64"},
      {"cutgzip.plist", cut.c_str(), "gzip"},
      {"notpicture.plist", notPicture.c_str(), "neither a PNG nor a JPEG"},
      // Refused from its header: decoding it would take 14 GB.
      {"bomb.plist", bomb.c_str(), "claims 60000 x 60000 pixels, more than 8192 a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Plist plist = stillEmitter().str("textureFileName", "nowhere.png");
    if (c.data) plist.str("textureImageData", c.data);
    // The capture spans both loads of the file, so the log can show that the second one added no
    // warning.
    testing::internal::CaptureStderr();
    auto system = start(c.file, plist);
    ParticleSystem::create(c.file);  // the same file again: no second warning
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(wasWarnedOnce(std::string("particles-texture:") + c.file));
    EXPECT_NE(log.find(c.file), std::string::npos) << log;
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
    // First and last position are equal only if the name occurs once. The check above has already
    // ruled out a name that is absent, where both would be npos.
    EXPECT_EQ(log.find(c.file), log.rfind(c.file)) << "warned more than once:\n" << log;
    EXPECT_FALSE(system->getTexture());
    frames(30);
    auto drawn = drawFrame();
    ASSERT_EQ(drawn.size(), 2u) << "particles still fly without their picture";
    // The system itself has no texture. The plain white one is put in when it draws.
    EXPECT_EQ(drawn[0].texture, TextureCache::white().get());
    system->removeFromParent();
  }
}

TEST_F(ParticleTest, UnusableFilesWarnOnceNameTheProblemAndEmitNothing) {
  struct Case {
    const char* file;
    std::string text;  // empty: no such file
    std::string says;
  };
  // Apart from the absent file, the broken XML and the foreign root element, each case spoils one
  // key of a good emitter, so the warning can only be about that key.
  const Case cases[] = {
      {"absent.plist", "", "not found"},
      {"broken.plist", "<plist><dict><key>maxParticles</key><real>10</real></dic></plist>", "XML error at byte"},
      {"nokey.plist", stillEmitter().erase("maxParticles").xml(), "missing key \"maxParticles\""},
      {"nolife.plist", stillEmitter().erase("particleLifespan").xml(), "missing key \"particleLifespan\""},
      {"noradius.plist", stillEmitter().num("emitterType", 1).xml(), "missing key \"maxRadius\""},
      {"badnumber.plist", stillEmitter().raw("speed", "<real>fast</real>").xml(), "\"speed\""},
      {"wrongtype.plist", stillEmitter().raw("angle", "<array/>").xml(), "\"angle\""},
      {"badmode.plist", stillEmitter().num("emitterType", 7).xml(), "emitterType"},
      {"hugeposition.plist", stillEmitter().raw("positionType", "<real>3.3e15</real>").xml(), "\"positionType\""},
      {"halfblend.plist", stillEmitter().raw("blendFuncDestination", "<real>1.5</real>").xml(),
       "\"blendFuncDestination\""},
      {"nancount.plist", stillEmitter().raw("maxParticles", "<real>nan</real>").xml(), "maxParticles"},
      {"notplist.plist", "<html><body/></html>", "<plist><dict>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!c.text.empty()) writeText(dir_.path() / c.file, c.text);
    testing::internal::CaptureStderr();
    auto removed = ParticleSystem::create(c.file);
    auto kept = ParticleSystem::create(c.file);
    const std::string log = testing::internal::GetCapturedStderr();
    // Problems with the effect file are recorded under "particles:", those with its picture under
    // "particles-texture:".
    EXPECT_TRUE(wasWarnedOnce(std::string("particles:") + c.file));
    EXPECT_NE(log.find(c.file), std::string::npos) << log;
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
    EXPECT_EQ(log.find(c.file), log.rfind(c.file)) << "warned more than once:\n" << log;
    EXPECT_FALSE(removed->isLoaded());
    EXPECT_FALSE(removed->isActive());

    // A system that failed to load is already finished: not active and without particles.
    // Auto-remove therefore takes it out once frames run, while the other one stays.
    removed->setAutoRemoveOnFinish(true);
    game_->scene()->addChild(removed);
    game_->scene()->addChild(kept);
    frames(30);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(kept->getParticleCount(), 0);
    EXPECT_TRUE(drawFrame().empty());
    kept->resetSystem();
    frames(30);
    EXPECT_EQ(kept->getParticleCount(), 0) << "a reset does not bring a broken file to life";
    kept->removeFromParent();
  }
}

TEST_F(ParticleTest, RandomnessIsTheSystemsOwnAndRepeatsWithTheSameSeed) {
  Plist scattered = stillEmitter().num("maxParticles", 30).num("speed", 50).num("speedVariance", 30);
  scattered.num("angleVariance", 180).num("sourcePositionVariancex", 20).num("particleLifespanVariance", 1);
  scattered.colour("startColorVariance", 0.5, 0.5, 0.5, 0);

  srand48(99);
  // Looks at the next number of the global sequence, then seeds again to rewind it. Creating and
  // running the systems happens in between, so a single draw by them would change what lrand48()
  // returns at the end.
  const long expectedNext = lrand48();
  srand48(99);
  auto a = start("scatter.plist", scattered);
  auto b = start("scatter.plist", scattered);
  auto other = start("scatter.plist", scattered);
  // Seeded before the first frame, since emission draws the random numbers. The third system keeps
  // the seed it was made with.
  a->setRandomSeed(7);
  b->setRandomSeed(7);
  // About 15 particles come out in this second. The shortest life is 2 - 1 = 1 s, so both counts
  // are well above the 5 required below.
  frames(60);
  EXPECT_EQ(lrand48(), expectedNext) << "particles must not consume the game's random sequence";

  ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
  ASSERT_GT(a->getParticleCount(), 5);
  bool differsFromOther = false;
  for (int i = 0; i < a->getParticleCount(); ++i) {
    const auto& pa = a->particles()[size_t(i)];
    const auto& pb = b->particles()[size_t(i)];
    EXPECT_EQ(pa.pos, pb.pos);
    EXPECT_EQ(pa.colour, pb.colour);
    // The third system may hold fewer particles, hence the bound. One differing position is
    // enough.
    if (i < other->getParticleCount() && !(other->particles()[size_t(i)].pos == pa.pos)) differsFromOther = true;
  }
  EXPECT_TRUE(differsFromOther) << "two systems of one file should not move in lockstep";
}

TEST(EmbeddedData, Base64AndInflateRejectDamagedInput) {
  struct Case {
    const char* text;
    std::optional<std::string> decoded;
  };
  const Case cases[] = {
      {"aGVsbG8=", "hello"},
      {"aGVs\n bG8h", "hello!"},
      {"aGVsbA==", "hell"},
      {"", ""},
      {"aGVsbG8", "hello"},
      {"a", std::nullopt},
      {"aGV*bG8=", std::nullopt},
      {"aGVs=bG8", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto bytes = decodeBase64(c.text);
    // Must stop the test on a mismatch, because the expected text is read below whenever bytes
    // came back.
    ASSERT_EQ(bytes.has_value(), c.decoded.has_value());
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.decoded);
    }
  }

  std::vector<uint8_t> text(5000, 'x');
  auto packed = gzip(text);
  EXPECT_TRUE(looksCompressed(packed));
  // White space, as in the second case, and missing padding are accepted. A lone character is not,
  // as its 6 bits cannot fill a byte, nor is data after a "=".
  EXPECT_EQ(inflateBytes(packed), text);
  // The limit is on the output. 5000 equal bytes pack far below 100, so only their unpacked size
  // breaks it.
  EXPECT_FALSE(inflateBytes(packed, 100)) << "larger than allowed";
  // A gzip stream ends in 8 bytes of checksum and length. Cutting 6 leaves the packed data whole
  // but the trailer incomplete, and that must fail too.
  packed.resize(packed.size() - 6);
  EXPECT_FALSE(inflateBytes(packed)) << "cut short";
  // The letter x is 0x78, also the usual first byte of a zlib stream, so the first byte alone
  // cannot decide.
  EXPECT_FALSE(looksCompressed(text));
}

TEST_F(ParticleTest, EveryShippedEffectLoadsWithItsPictureAndEmits) {
  std::ifstream manifest(std::string(JB_SOURCE_DIR) + "/content/manifest/particles.txt");
  ASSERT_TRUE(manifest) << "the particle manifest";
  int effects = 0;
  for (std::string name; std::getline(manifest, name);) {
    // Lines that do not end in .plist are skipped.
    if (!name.ends_with(".plist")) continue;
    SCOPED_TRACE(name);
    ++effects;
    auto system = ParticleSystem::create(name);
    EXPECT_TRUE(system->isLoaded());
    ASSERT_TRUE(system->getTexture());
    EXPECT_FALSE(system->getTexture()->isPlaceholder());
    EXPECT_GT(system->getTotalParticles(), 0);
    system->setPosition(160, 284);
    game_->scene()->addChild(system);
    frames(12);
    EXPECT_GT(system->getParticleCount(), 0) << "emitting 0.2 s after it starts";
    // Each effect is run alone, so that they do not pile up in the scene.
    system->removeFromParent();
  }
  // Without this, a manifest that lists no effect would pass.
  EXPECT_GT(effects, 0);
  EXPECT_EQ(warnOnceCount(), 0) << "no effect or picture of the pack is missing or broken";
}
