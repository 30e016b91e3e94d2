// The built content pack against the names the code asks for (content/manifest/*.txt) and the
// geometry the screens rely on: sized names, equal room tiles, digit cells, girl layers that lie on
// top of each other, one story picture per chapter, the room scene's zones where the room's fixed
// places are, and jarbloom-tool's contact sheet of a small pack.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/SceneReader.h"
#include "engine/system/FileUtils.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"
#include "tests/support/RunTool.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPack = JB_CONTENT_DIR;
const fs::path kManifests = fs::path(JB_SOURCE_DIR) / "content" / "manifest";
constexpr int kScale = 2;  // pixels per design unit in the pack

std::vector<std::string> manifest(const std::string& file) {
  std::ifstream in(kManifests / file);
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size& o) const { return w == o.w && h == o.h; }
};

std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.w << " x " << s.h; }

// Width and height from a PNG's header, without decoding it.
std::optional<Size> pngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, head) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
    return std::nullopt;
  auto be32 = [&](int at) {
    return int(uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3]);
  };
  return Size{be32(16), be32(20)};
}

Size sizeOf(const std::string& name) {
  auto s = pngSize(kPack / name);
  EXPECT_TRUE(s) << name << " is missing or not a PNG";
  return s.value_or(Size{});
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

// ------------------------------------------------------------------------------------------------
// Names

TEST(ContentManifest, EveryNameInTheManifestsIsInTheBuiltPack) {
  for (const char* file : {"pictures.txt", "sounds.txt", "particles.txt"}) {
    SCOPED_TRACE(file);
    const auto names = manifest(file);
    ASSERT_FALSE(names.empty()) << "the manifest is empty or missing";
    std::vector<std::string> missing, empty;
    for (const auto& n : names) {
      std::error_code ec;
      if (!fs::is_regular_file(kPack / n, ec))
        missing.push_back(n);
      else if (fs::file_size(kPack / n, ec) == 0)
        empty.push_back(n);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing from " << kPack << ": " << join(missing);
    EXPECT_TRUE(empty.empty()) << "empty files: " << join(empty);
  }
}

TEST(ContentManifest, TheManifestsListEveryPictureThePackHolds) {
  // A picture a generator draws but no manifest names would never be checked. (The particle
  // generator's textures are in particles.txt.)
  std::set<std::string> names;
  for (const char* file : {"pictures.txt", "particles.txt"})
    for (const auto& n : manifest(file)) names.insert(n);
  std::vector<std::string> unlisted;
  for (const auto& entry : fs::directory_iterator(kPack)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    const std::string n = entry.path().filename().string();
    if (!names.count(n)) unlisted.push_back(n);
  }
  EXPECT_TRUE(unlisted.empty()) << "pictures in the pack that no manifest names: " << join(unlisted);
}

TEST(ContentManifest, TheEnglishCopiesAreTheListedPicturesAtTheirSharedSizes) {
  // An English copy of another size would move every piece laid out by the picture's size.
  const auto listed = manifest("pictures-en.txt");
  ASSERT_FALSE(listed.empty());
  std::set<std::string> inPack;
  for (const auto& entry : fs::directory_iterator(kPack / "en"))
    if (entry.is_regular_file()) inPack.insert(entry.path().filename().string());
  EXPECT_EQ(inPack, std::set<std::string>(listed.begin(), listed.end()));
  const auto shared = manifest("pictures.txt");
  for (const auto& n : listed) {
    EXPECT_NE(std::find(shared.begin(), shared.end(), n), shared.end()) << n << " copies no picture of the pack";
    EXPECT_EQ(sizeOf("en/" + n), sizeOf(n)) << n;
  }
  for (const char* n : {"skip.png", "buy.png", "sale.png", "text_shop.png", "create.png", "text_createcan.png",
                        "text_areachange.png", "areachange.png", "townfooter0.png", "townfooter2.png", "go.png"})
    EXPECT_TRUE(inPack.count(n)) << n << " has words but no English copy";
}

TEST(ContentManifest, TheNamedRangesAreCompleteInBothSpellings) {
  std::vector<std::string> expected;
  auto two = [](int t) { return (t < 10 ? "0" : "") + std::to_string(t); };
  for (int t = 1; t <= 29; ++t) {
    for (const char* part : {"", "_base", "_eye_01", "_eye_02", "_mouth_01", "_mouth_02"})
      expected.push_back("bijo" + two(t) + part + ".png");
    expected.push_back("bijo_open" + two(t) + ".png");
    expected.push_back("bijo" + std::to_string(t) + "_sil.png");
  }
  for (int t = 34; t <= 36; ++t)
    for (const char* part : {"_base", "_eye_01", "_eye_02", "_mouth_01", "_mouth_02"})
      expected.push_back("bijo" + std::to_string(t) + part + ".png");
  for (int t = 41; t <= 43; ++t) {
    for (const char* part : {"_base", "_base2", "_parts01", "_parts02", "_parts03", "_parts04"})
      expected.push_back("bba" + std::to_string(t) + part + ".png");
  }
  for (int b = 1; b <= 3; ++b) expected.push_back("z_0" + std::to_string(b) + ".png");
  for (int k = 1; k <= 16; ++k)
    for (int f = 1; f <= 3; ++f) expected.push_back("d" + two(k) + "_0" + std::to_string(f) + ".png");
  for (int t = 1; t <= 8; ++t)
    for (const std::string n : {"back-%.png", "text_back%.png", "area%.png"})
      expected.push_back(std::regex_replace(n, std::regex("%"), std::to_string(t)));
  for (int g = 1; g <= 10; ++g)
    for (const std::string n : {"gene%.png", "gene_tap%.png", "geneicon%.png"})
      expected.push_back(std::regex_replace(n, std::regex("%"), std::to_string(g)));
  for (int i = 0; i < 16; ++i) {
    expected.push_back("room" + std::to_string(i) + ".png");
    expected.push_back("room_place" + std::to_string(i) + ".png");
  }
  for (int i = 0; i < 4; ++i) {
    expected.push_back("homemenu" + std::to_string(i) + ".png");
    expected.push_back("homemenu_tap" + std::to_string(i) + ".png");
  }
  const auto listed = manifest("pictures.txt");
  const std::set<std::string> names(listed.begin(), listed.end());
  std::vector<std::string> missing;
  for (const auto& n : expected)
    if (!names.count(n)) missing.push_back(n);
  EXPECT_TRUE(missing.empty()) << "not in pictures.txt: " << join(missing);
}

TEST(ContentManifest, EveryStoryChapterHasItsPicture) {
  std::ifstream in(fs::path(JB_SOURCE_DIR) / "content" / "CSV" / "text.csv");
  std::string header;
  ASSERT_TRUE(std::getline(in, header));
  int chapters = 0;
  std::stringstream cols(header);
  for (std::string c; std::getline(cols, c, ',');)
    if (c.rfind("STAGE", 0) == 0) ++chapters;
  ASSERT_GE(chapters, 2);
  for (int n = 1; n <= chapters; ++n) {
    // The story asks for "op_0%d.png" with the chapter number.
    const std::string name = "op_0" + std::to_string(n) + ".png";
    EXPECT_EQ(sizeOf(name), (Size{320 * kScale, 568 * kScale})) << name;
  }
}

// ------------------------------------------------------------------------------------------------
// Sizes

TEST(ContentPictures, SizedNamesHaveTheSizeTheyPromise) {
  // "popupbg_227-127.png" is 227 x 127 design units.
  const std::regex sized(R"(.*_(\d+)-(\d+)\.png)");
  int checked = 0;
  for (const auto& n : manifest("pictures.txt")) {
    std::smatch m;
    if (!std::regex_match(n, m, sized)) continue;
    ++checked;
    EXPECT_EQ(sizeOf(n), (Size{std::stoi(m[1]) * kScale, std::stoi(m[2]) * kScale})) << n;
  }
  EXPECT_GE(checked, 3);
}

TEST(ContentPictures, FullScreenPicturesCoverTheDesignScreen) {
  for (const char* n : {"bg_whitewall.png", "photoframe1.png", "photoframe2.png", "tutorialback.png",
                        "tutorialback2.png", "tutorialback3.png", "tutorialback4.png", "tutorialback5.png",
                        "tutorialback6.png"})
    EXPECT_EQ(sizeOf(n), (Size{320 * kScale, 568 * kScale})) << n;
  for (int t = 1; t <= 8; ++t) {
    const std::string n = "back-" + std::to_string(t) + ".png";
    EXPECT_EQ(sizeOf(n).w, 320 * kScale) << n;
    EXPECT_GE(sizeOf(n).h, 568 * kScale) << n;
  }
}

TEST(ContentPictures, WalkerPicturesFitTheTownsWalkingArea) {
  // A walker placed inside the town is drawn at a whole x with w + 5 < x < W - w - 5 from
  // x = random % W, and at y = (random % H) / 2 with h + 100 <= y <= H / 2 (W x H = 320 x 568), in
  // design units of her picture's size. A picture larger than that has no place in the town.
  for (int kind = 1; kind <= 16; ++kind) {
    for (int frame = 1; frame <= 3; ++frame) {
      char name[32];
      std::snprintf(name, sizeof name, "d%02d_0%d.png", kind, frame);
      const Size px = sizeOf(name);
      const double w = double(px.w) / kScale, h = double(px.h) / kScale;
      bool placeX = false;
      for (int x = 0; x < 320 && !placeX; ++x) placeX = x > w + 5 && x < 320 - w - 5;
      bool placeY = false;
      for (int y = 0; y <= 567 / 2 && !placeY; ++y) placeY = y >= h + 100 && y <= 568 / 2;
      EXPECT_TRUE(placeX) << name << " is " << w << " wide: no x of the walking area fits it";
      EXPECT_TRUE(placeY) << name << " is " << h << " high: no y of the walking area fits it";
    }
  }
}

TEST(ContentPictures, RoomTilesAreEqualAndMakeTheRoomTheRoomCodeExpects) {
  const Size tile = sizeOf("room1.png");
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(sizeOf("room" + std::to_string(i) + ".png"), tile) << "room" << i;
    EXPECT_EQ(sizeOf("room_place" + std::to_string(i) + ".png"), tile) << "room_place" << i;
  }
  ASSERT_EQ(tile.w % kScale, 0);
  ASSERT_EQ(tile.h % kScale, 0);
  const int w = tile.w / kScale, h = tile.h / kScale;
  // The tiles' first row starts at y = 1278 - y-offset and three rows lie below it: the grid's
  // bottom is at 0 only when three tile heights make 1278.
  EXPECT_EQ(3 * h, 1278);
  // Level 1 (x-offset 1170) shown at the default zoom 0.45 from x 306.5: 320 points must fit.
  EXPECT_GE((4 * w - 1170) * 0.45, 306.5 + 320);
  // The turtle walks up to x 2150 (plus its half width) in the widest room.
  EXPECT_GT(4 * w, 2150 + 50);
  // Each level's room still fills the scroll view (320 x 433) at its smallest zoom.
  const struct { int xOff, yOff; double zoom; } levels[] = {{1170, 700, 0.45}, {730, 450, 0.35}, {0, 450, 0.35}, {0, 0, 0.28}};
  for (const auto& l : levels) {
    EXPECT_GE((4 * w - l.xOff) * l.zoom, 320) << "x-offset " << l.xOff;
    EXPECT_GE((4 * h - l.yOff) * l.zoom, 433) << "y-offset " << l.yOff;
  }
}

TEST(ContentPictures, GirlLayersLieExactlyOnTheirBody) {
  // Eyes, mouth and face parts share the body's position, anchor and scale, so they must be
  // pictures of the body's size to land on her face.
  auto two = [](int t) { return (t < 10 ? "0" : "") + std::to_string(t); };
  std::vector<std::pair<std::string, std::vector<std::string>>> sets;
  for (int t = 1; t <= 29; ++t) {
    const std::string p = "bijo" + two(t);
    sets.push_back({p + "_base.png", {p + "_eye_01.png", p + "_eye_02.png", p + "_mouth_01.png", p + "_mouth_02.png",
                                      "bijo" + std::to_string(t) + "_sil.png"}});
  }
  for (int t = 34; t <= 36; ++t) {
    const std::string p = "bijo" + std::to_string(t);
    sets.push_back({p + "_base.png", {p + "_eye_01.png", p + "_eye_02.png", p + "_mouth_01.png", p + "_mouth_02.png"}});
  }
  for (int t = 41; t <= 43; ++t) {
    const std::string p = "bba" + std::to_string(t);
    sets.push_back({p + "_base2.png", {p + "_base.png", p + "_parts01.png", p + "_parts02.png", p + "_parts03.png",
                                       p + "_parts04.png"}});
  }
  const Size body = sizeOf("bijo01_base.png");
  const Size can = sizeOf("bijo01.png");
  for (const auto& [base, layers] : sets) {
    EXPECT_EQ(sizeOf(base), body) << base;
    for (const auto& l : layers) EXPECT_EQ(sizeOf(l), sizeOf(base)) << l << " on " << base;
  }
  for (int t = 1; t <= 29; ++t) {
    EXPECT_EQ(sizeOf("bijo" + two(t) + ".png"), can) << t;
    EXPECT_EQ(sizeOf("bijo_open" + two(t) + ".png"), can) << t;
  }
  // The hand and the babies stand in the can: as wide as it.
  for (const char* n : {"hand.png", "z_01.png", "z_02.png", "z_03.png"}) EXPECT_EQ(sizeOf(n).w, can.w) << n;
}

using jbtest::SurfacePtr;

TEST(ContentPictures, DigitPicturesHaveCellsOf68By92StartingWithTheFullStop) {
  for (const char* name : {"yellownumber.png", "pinknumber.png"}) {
    SCOPED_TRACE(name);
    const SurfacePtr img = jbtest::loadPixels((kPack / name).string(), SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(img) << IMG_GetError();
    ASSERT_EQ(img->h, 92);
    ASSERT_EQ(img->w % 68, 0);
    const int cells = img->w / 68;
    ASSERT_GE(cells, 12);  // ".", "/", "0".."9"
    // Opaque pixels per cell and the highest one: "." is a small mark low in its cell, "/" and
    // the digits reach up; no cell is empty, so nothing is off by one.
    std::vector<int> ink(size_t(cells), 0), top(size_t(cells), 92);
    for (int y = 0; y < img->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(img->pixels) + y * img->pitch);
      for (int x = 0; x < img->w; ++x)
        if ((row[x] >> 24) > 128) {
          ++ink[size_t(x / 68)];
          top[size_t(x / 68)] = std::min(top[size_t(x / 68)], y);
        }
    }
    for (int c = 0; c < 12; ++c) EXPECT_GT(ink[size_t(c)], 0) << "cell " << c << " is empty";
    for (int c = 1; c < 12; ++c) {
      EXPECT_LT(ink[0] * 2, ink[size_t(c)]) << "cell 0 should hold the small \".\", not cell " << c;
      EXPECT_GT(top[0], top[size_t(c)] + 20) << "the \".\" should sit lower than cell " << c;
    }
  }
}

// ------------------------------------------------------------------------------------------------
// The room scene

class RoomScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& files = jb::FileUtils::shared();
    savedRoot_ = files.contentRoot();
    savedPaths_ = files.searchPaths();
    files.setContentRoot(kPack);
    files.setSearchPaths({});
    files.addSearchPath("roomproject/res");
    root_ = jb::SceneReader::load("MainScene.csb");
    for (const auto& child : root_->getChildren()) children_.push_back(child);
  }
  void TearDown() override {
    auto& files = jb::FileUtils::shared();
    files.setContentRoot(savedRoot_);
    files.setSearchPaths(savedPaths_);
  }

  struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  // Zone i as the room takes it (room y-offset 0: the full grid's coordinates).
  Box zone(int i) const {
    const auto& n = children_.at(size_t(i - 1));
    const float w = 50 * n->getScaleX(), h = 50 * n->getScaleY();
    return {n->getPositionX() - w / 2, n->getPositionY() - h / 2, n->getPositionX() + w / 2, n->getPositionY() + h / 2};
  }
  int zoneCount() const { return int(children_.size()) - 2; }
  // The first zone, in index order, that a can of the pack's can size centred at (x, y) overlaps.
  int firstZoneUnderCan(float x, float y) const {
    const Size can = sizeOf("bijo01.png");
    const float w = float(can.w) / kScale, h = float(can.h) / kScale;
    const Box b{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
    for (int i = 1; i <= zoneCount(); ++i)
      if (zone(i).overlaps(b)) return i;
    return 0;
  }

  jb::NodePtr root_;
  std::vector<jb::NodePtr> children_;
  fs::path savedRoot_;
  std::vector<std::string> savedPaths_;
};

TEST_F(RoomScene, ItsChildrenAreTheNumberedZonesAndTwoMore) {
  ASSERT_GE(children_.size(), 76u);  // zone 74 must be among 1 .. count - 2
  for (size_t i = 0; i < children_.size(); ++i) {
    EXPECT_EQ(children_[i]->getName(), "Node_" + std::to_string(i + 1));
    EXPECT_GT(children_[i]->getScaleX(), 0);
    EXPECT_GT(children_[i]->getScaleY(), 0);
  }
  const Size tile = sizeOf("room1.png");
  const Box grid{0, 0, 4.0f * tile.w / kScale, 4.0f * tile.h / kScale};
  for (int i = 1; i <= zoneCount(); ++i) {
    const Box z = zone(i);
    EXPECT_TRUE(z.x0 >= grid.x0 && z.x1 <= grid.x1 && z.y0 >= grid.y0 && z.y1 <= grid.y1) << "zone " << i << " leaves the room";
  }
}

TEST_F(RoomScene, TheRoomsFixedPlacesFallIntoTheirOwnZones) {
  // Snap points of the bath and the two capsules, and the machine's place: a can standing there
  // must be claimed by its own zone first, not by a neighbour with a lower index.
  const struct { float x, y; int zone; } places[] = {{90, 1100, 2}, {267, 1550, 64}, {300, 1550, 74}, {1050, 130, 65}};
  for (const auto& p : places) EXPECT_EQ(firstZoneUnderCan(p.x, p.y), p.zone) << "at (" << p.x << ", " << p.y << ")";
  EXPECT_GE(firstZoneUnderCan(480, 1500), 1) << "the booth";
  EXPECT_EQ(firstZoneUnderCan(480, 1500), 1);
}

TEST_F(RoomScene, ACanPutAnywhereOnTheFloorLandsOnAZone) {
  // The floor runs from the room's bottom to the foot of the back wall; nowhere there should a
  // put-down bounce back. Sample it every 40 units (the room's own clamp keeps cans 20 from its
  // edges).
  const Size tile = sizeOf("room1.png");
  const float width = 4.0f * tile.w / kScale;
  std::vector<std::string> holes;
  for (float y = 40; y <= 1440; y += 40)
    for (float x = 40; x <= width - 40; x += 40)
      if (firstZoneUnderCan(x, y) == 0) holes.push_back("(" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")");
  EXPECT_TRUE(holes.empty()) << holes.size() << " places without a zone: " << join(holes);
}

// ------------------------------------------------------------------------------------------------
// jarbloom-tool contact-sheet, run as the real program on a small pack of our own

using jbtest::ToolRun;

ToolRun contactSheet(std::vector<std::string> args) {
  args.insert(args.begin(), "contact-sheet");
  return jbtest::runTool(args);
}

void writeSolidPng(const fs::path& path, int w, int h, uint32_t argb) {
  fs::create_directories(path.parent_path());
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(s);
  SDL_FillRect(s.get(), nullptr, argb);
  ASSERT_EQ(IMG_SavePNG(s.get(), path.string().c_str()), 0) << IMG_GetError();
}

// Pixels of exactly this colour on the sheet.
int countColour(const fs::path& sheet, uint32_t argb) {
  const SurfacePtr img = jbtest::loadPixels(sheet.string(), SDL_PIXELFORMAT_ARGB8888);
  if (!img) return -1;
  int count = 0;
  for (int y = 0; y < img->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(img->pixels) + y * img->pitch);
    for (int x = 0; x < img->w; ++x) count += row[x] == argb;
  }
  return count;
}

TEST(ContactSheet, DrawsEveryPictureOfThePackAndNamesTheOnesItCannotRead) {
  jbtest::TempDir pack, out;
  fs::create_directories(pack.path() / "fonts");
  fs::create_symlink(kPack / "fonts" / "rounded-mplus-1c-heavy.ttf", pack.path() / "fonts" / "rounded-mplus-1c-heavy.ttf");
  writeSolidPng(pack.path() / "red.png", 40, 30, 0xffff0000u);                 // fits: drawn as it is
  writeSolidPng(pack.path() / "roomproject" / "blue.png", 600, 200, 0xff0000ffu);  // shrunk into its cell
  { std::ofstream(pack.path() / "broken.png") << "not a picture"; }
  { std::ofstream(pack.path() / "select.mp3") << "sounds are not pictures"; }
  const fs::path sheet = out.path() / "sheet.png";

  ToolRun r = contactSheet({sheet.string(), "--content", pack.str(), "--cell", "160", "--columns", "2"});
  EXPECT_EQ(r.code, 1) << r.out;  // one picture could not be read
  EXPECT_NE(r.out.find("broken.png"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 pictures"), std::string::npos) << r.out;
  ASSERT_TRUE(pngSize(sheet)) << r.out;
  EXPECT_EQ(pngSize(sheet)->w, 2 * (160 + 6) + 6);
  EXPECT_EQ(countColour(sheet, 0xffff0000u), 40 * 30);
  // 600 x 200 into a 152-pixel box: 152 x 50, every pixel still pure blue.
  EXPECT_EQ(countColour(sheet, 0xff0000ffu), 152 * 50);

  fs::remove(pack.path() / "broken.png");
  r = contactSheet({sheet.string(), "--content", pack.str()});
  EXPECT_EQ(r.code, 0) << r.out;

  fs::remove(pack.path() / "red.png");
  fs::remove(pack.path() / "roomproject" / "blue.png");
  EXPECT_EQ(contactSheet({sheet.string(), "--content", pack.str()}).code, 1) << "an empty pack is no sheet";
  EXPECT_EQ(contactSheet({(out.path() / "no-such-folder" / "x.png").string(), "--content", (pack.path() / "nothing").string()}).code, 2);
}

}  // namespace
