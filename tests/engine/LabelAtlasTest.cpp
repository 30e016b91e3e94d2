// Character-map labels: which cell each character takes, the size, and one batch per label.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/View.h"
#include "engine/system/FileUtils.h"
#include "engine/text/LabelAtlas.h"
#include "tests/support/Harness.h"

using namespace jb;

namespace {

// A digit picture like the game's, scaled down: 6 x 2 cells of 8 x 10 pixels holding ".", "/",
// "0".."9"; cell i is filled with red = 20 * i so a drawn quad tells which cell it shows.
constexpr int kCellW = 8, kCellH = 10, kColumns = 6, kRows = 2;
// Both the file's name in the temporary folder and its key in the texture cache.
const char* kPicture = "labelatlas-test-digits.png";

class LabelAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // At 2 pixels per unit, a cell of 8 x 10 pixels measures 4 x 5 units.
    View::shared().setContentScaleFactor(2);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCellW * kColumns, kCellH * kRows, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < kColumns * kRows; ++i) {
      // Cells run along a row first: cell 7 is column 1 of row 1, so it starts at pixel (8, 10)
      // and has red 140. The last cell, 11, has red 220, which still fits a byte.
      SDL_Rect cell{(i % kColumns) * kCellW, (i / kColumns) * kCellH, kCellW, kCellH};
      SDL_FillRect(s, &cell, SDL_MapRGBA(s->format, Uint8(20 * i), 0, 255, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, (dir_.path() / kPicture).c_str()), 0);
    SDL_FreeSurface(s);
    // Noted before the temporary folder is added, so that TearDown can put back the paths as they
    // were.
    savedPaths_ = FileUtils::shared().searchPaths();
    FileUtils::shared().addSearchPath(dir_.str());
    // The cache is shared, so a picture kept under this key would be used in place of the file
    // just written.
    TextureCache::shared().removeTextureForKey(kPicture);
  }
  void TearDown() override {
    TextureCache::shared().removeTextureForKey(kPicture);
    FileUtils::shared().setSearchPaths(savedPaths_);
  }
  static std::shared_ptr<LabelAtlas> make(const std::string& text) {
    return LabelAtlas::create(text, kPicture, kCellW, kCellH, '.');
  }

  // The cell index each drawn quad samples, read from the picture at the quad's centre.
  static std::vector<int> drawnCells(LabelAtlas& label, RenderQueue& q) {
    q.clear();
    label.draw(q, Affine::identity(), 1.0f);
    std::vector<int> cells;
    const Texture& t = *label.getTexture();
    // Four vertices make one quad.
    for (size_t v = 0; v + 3 < q.vertices().size(); v += 4) {
      float u = 0, w = 0;
      for (size_t k = 0; k < 4; ++k) {
        // The mean of the four corners is the quad's centre, well away from the neighbouring
        // cells. For cell 7 it is (0.25, 0.75), which is pixel (12, 15) of 48 x 20; its red of 140
        // divided by 20 gives 7 again.
        u += q.vertices()[v + k].tex_coord.x / 4;
        w += q.vertices()[v + k].tex_coord.y / 4;
      }
      const int px = int(u * t.pixelWidth()), py = int(w * t.pixelHeight());
      const auto* p = static_cast<const uint8_t*>(t.surface()->pixels) + py * t.surface()->pitch + px * 4;
      cells.push_back(p[0] / 20);
    }
    return cells;
  }

  jbtest::TempDir dir_;
  std::vector<std::string> savedPaths_;
};

}  // namespace

TEST_F(LabelAtlasTest, CharactersMapToCellsLeftToRightThenTopToBottom) {
  auto label = make("./09");
  // Without the real picture the cell numbers read back below would mean nothing.
  ASSERT_FALSE(label->getTexture()->isPlaceholder());
  struct Case {
    char c;
    int column, row;
  };
  // The cell is the character's code less that of '.', which is 46. So '4', code 52, is cell 6:
  // the first of the second row of six.
  const Case cases[] = {{'.', 0, 0}, {'/', 1, 0}, {'0', 2, 0}, {'3', 5, 0}, {'4', 0, 1}, {'9', 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    int column = -1, row = -1;
    ASSERT_TRUE(label->cellFor(c.c, column, row));
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }
  int column = 0, row = 0;
  // '-' has code 45, one before the first cell, and ':' has 58, which would be cell 12 when the
  // last is 11.
  EXPECT_FALSE(label->cellFor('-', column, row)) << "before the first cell";
  EXPECT_FALSE(label->cellFor(':', column, row)) << "after the last cell";

  RenderQueue q;
  EXPECT_EQ(drawnCells(*label, q), (std::vector<int>{0, 1, 2, 11}));
  EXPECT_EQ(q.batches().size(), 1u) << "one batch per label";
}

TEST_F(LabelAtlasTest, SizeIsCharactersTimesTheCellInDesignUnits) {
  auto label = make("123");
  // Three characters of 4 units each: 12 x 5 units.
  EXPECT_EQ(label->getContentSize(), Size(3 * kCellW / 2.0f, kCellH / 2.0f));
  EXPECT_EQ(label->displayedText(), "123");
  EXPECT_EQ(label->pictureName(), kPicture);
  label->setString("1,000");
  EXPECT_EQ(label->getContentSize(), Size(5 * kCellW / 2.0f, kCellH / 2.0f)) << "unmapped characters keep their place";
  RenderQueue q;
  // Five characters but four quads: the comma is counted in the width and draws nothing.
  EXPECT_EQ(drawnCells(*label, q), (std::vector<int>{3, 2, 2, 2}));
  // The quads sit side by side, one cell apart.
  const float cellFramePx = kCellW / 2.0f * View::shared().scaleX();
  // Vertex 4 opens the second quad, which shows the "0" after the comma, so it lies two cells from
  // the "1" and not one.
  EXPECT_NEAR(q.vertices()[4].position.x - q.vertices()[0].position.x, 2 * cellFramePx, 1e-3)
      << "the comma's cell is left empty";
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelAtlasTest, MissingPictureDrawsThePlaceholderCellsWithoutCrashing) {
  auto label = LabelAtlas::create("12", "labelatlas-no-such-digits.png", 68, 92, '.');
  ASSERT_TRUE(label->getTexture());
  EXPECT_TRUE(label->getTexture()->isPlaceholder());
  // Two cells of 68 x 92 pixels, halved to units. The size comes from the cell size asked for, not
  // from the picture, so a layout holds even when the picture is missing.
  EXPECT_EQ(label->getContentSize(), Size(68, 46));
  RenderQueue q;
  label->draw(q, Affine::identity(), 1.0f);  // the placeholder holds only the first few cells
  EXPECT_LE(q.quadCount(), 2u);
  // The cache is shared between tests, so the entry under this made-up name is dropped again.
  TextureCache::shared().removeTextureForKey("labelatlas-no-such-digits.png");
}
