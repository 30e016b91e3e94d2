// contact-sheet OUT.png: every picture of the content pack, shrunk into a grid cell with its name
// and pixel size under it, on one sheet, so a person can look over the whole pack at once.
// check-pictures [DIR]: every picture of the pack measured from its header and decoded, as the
// game would, each one it would refuse or fail to decode named with the reason.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/PictureHeader.h"
#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/PictureWriter.h"
#include "tools/jarbloom-tool/ToolCommands.h"

namespace jbtool {
namespace {

namespace fs = std::filesystem;

// Gathers the PNG and JPG files under a content folder and either draws them on one sheet or tests
// each for display. Both commands get a sorted list of relative names and check each file's header
// before decoding it, so a refused picture costs no pixel memory. The sheet path converts every
// image to ARGB8888, which the drawing helpers rely on because they read and write raw 32-bit
// pixels. Surfaces and fonts are held by owning pointers, so early returns release them. The
// registered callbacks put each command's result into exitCode().
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

// `cell` is the side of the square picture area alone; the two label lines are added below it, so
// a cell on the sheet is taller than it is wide.
struct Options {
  std::string out;
  std::string content = JB_CONTENT_DIR;
  int cell = 160;
  int columns = 0;  // 0: about as many columns as rows make a square-ish sheet
};

struct Picture {
  std::string name;  // relative to the content folder, with '/' separators
  Surface image;     // ARGB8888
};

// Pictures live at the top of the content folder (and a few in subfolders); the font, tables,
// sounds and particles are not pictures.
std::vector<std::string> pictureNames(const fs::path& root) {
  std::vector<std::string> names;
  // A default-constructed iterator marks the end of the walk. This constructor throws on a folder
  // it cannot open, which is why both callers test is_directory first.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    std::string ext = it->path().extension().string();
    // The unsigned char parameter matters: tolower on a negative char, as in a non-ASCII
    // extension, is undefined. Lowering the case lets ".PNG" match too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".png" && ext != ".jpg") continue;
    names.push_back(fs::relative(it->path(), root).generic_string());
  }
  // Directory order is unspecified, so sorting keeps the sheet's layout and the printed report the
  // same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// Takes ownership of `s` and frees it whether or not the conversion works, so callers must not use
// it afterwards. Null comes back for null input, which lets a failed IMG_Load be passed straight
// in, and for a failed conversion.
Surface toArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  Surface owned(s);
  return Surface(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The pitch counts bytes and may include padding, so the row offset is added before the cast and x
// after it. There is no bounds check, and the surface must have 32-bit pixels.
Uint32* pixelAt(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
}

// Shrinks src by area averaging (with premultiplied alpha, so transparent edges do not go dark)
// and draws it over dst with its top-left corner at (dx, dy).
void drawShrunk(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int w, int h) {
  const double sx = double(src->w) / w, sy = double(src->h) / h;
  for (int y = 0; y < h; ++y) {
    // Each target row averages source rows y0 up to but not including y1. At a scale of 2.5, row 0
    // takes rows 0-1 and row 1 takes rows 2-4. The max keeps at least one row in the span, so the
    // divisor `n` below cannot be zero.
    const int y0 = int(y * sy), y1 = std::max(y0 + 1, std::min(src->h, int((y + 1) * sy)));
    for (int x = 0; x < w; ++x) {
      const int x0 = int(x * sx), x1 = std::max(x0 + 1, std::min(src->w, int((x + 1) * sx)));
      double a = 0, r = 0, g = 0, b = 0;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const Uint32 p = *pixelAt(src, xx, yy);
          const double pa = (p >> 24) / 255.0;
          a += pa;
          r += pa * ((p >> 16) & 0xff);
          g += pa * ((p >> 8) & 0xff);
          b += pa * (p & 0xff);
        }
      // Dividing by the full pixel count, transparent ones included, leaves r, g and b already
      // multiplied by the average alpha. An opaque red of 200 beside a clear pixel gives a = 0.5
      // and r = 100; over white that is 255 * 0.5 + 100, stored as 228.
      const double n = double(x1 - x0) * (y1 - y0);
      a /= n;
      if (a <= 0) continue;
      r /= n;
      g /= n;
      b /= n;
      Uint32* q = pixelAt(dst, dx + x, dy + y);
      const double inv = 1 - a;
      const double qr = ((*q >> 16) & 0xff) * inv + r, qg = ((*q >> 8) & 0xff) * inv + g, qb = (*q & 0xff) * inv + b;
      *q = 0xff000000u | (Uint32(std::min(255.0, qr + 0.5)) << 16) | (Uint32(std::min(255.0, qg + 0.5)) << 8) |
           Uint32(std::min(255.0, qb + 0.5));
    }
  }
}

// SDL_FillRect stores the value as given, so `argb` is the right colour only on an ARGB8888
// surface.
void fillRect(SDL_Surface* s, int x, int y, int w, int h, Uint32 argb) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r, argb);
}

// A soft checkerboard behind each picture shows what is transparent.
void checker(SDL_Surface* s, int x, int y, int w, int h) {
  // Squares at the right and bottom edges are cut to what is left: a width of 156 gives 19 full
  // squares and one of 4 pixels, so the pattern never spills over the cell's border.
  const int k = 8;
  for (int iy = 0; iy < h; iy += k)
    for (int ix = 0; ix < w; ix += k)
      fillRect(s, x + ix, y + iy, std::min(k, w - ix), std::min(k, h - iy),
               ((ix / k + iy / k) % 2) ? 0xffe9e4eeu : 0xfff7f4f9u);
}

// Text shrunk (never enlarged) to fit `maxWidth`, centred on cx, top at y.
void drawText(SDL_Surface* dst, TTF_Font* font, const std::string& text, int cx, int y, int maxWidth, SDL_Color colour) {
  if (text.empty()) return;
  Surface t(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
  if (!t) return;
  Surface argb(SDL_ConvertSurfaceFormat(t.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return;
  int w = argb->w, h = argb->h;
  if (w > maxWidth) {
    // The height is scaled before `w` is overwritten, since the ratio needs the old width. Text of
    // 300 x 20 limited to 154 becomes 154 x 10.
    h = std::max(1, h * maxWidth / w);
    w = maxWidth;
  }
  drawShrunk(argb.get(), dst, cx - w / 2, y, w, h);
}

// Returns 0 when every picture is on the sheet, 1 when there are none or some could not be read,
// and 2 when the sheet could not be made or written.
int contactSheet(const Options& o) {
  const fs::path root(o.content);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::fprintf(stderr, "contact-sheet: %s is not a folder\n", o.content.c_str());
    return 2;
  }
  if (o.cell < 48) {
    std::fprintf(stderr, "contact-sheet: --cell %d is too small (48 at least)\n", o.cell);
    return 2;
  }
  if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "contact-sheet: cannot start SDL_image / SDL_ttf: %s\n", SDL_GetError());
    return 2;
  }
  const fs::path fontPath = root / "fonts" / "rounded-mplus-1c-heavy.ttf";
  const int textSize = std::max(9, o.cell / 14);
  Font font(TTF_OpenFont(fontPath.string().c_str(), textSize));
  if (!font) {
    std::fprintf(stderr, "contact-sheet: cannot open the pack's font %s: %s\n", fontPath.string().c_str(),
                 TTF_GetError());
    return 2;
  }

  std::vector<Picture> pictures;
  int broken = 0;
  for (const std::string& name : pictureNames(root)) {
    const std::string refusal = jb::PictureHeader::readFile((root / name).string()).refusal();
    if (!refusal.empty()) {
      std::fprintf(stderr, "contact-sheet: %s: %s\n", name.c_str(), refusal.c_str());
      ++broken;
      continue;
    }
    Surface img = toArgb(IMG_Load((root / name).string().c_str()));
    if (!img) {
      std::fprintf(stderr, "contact-sheet: %s: cannot read: %s\n", name.c_str(), IMG_GetError());
      ++broken;
      continue;
    }
    pictures.push_back({name, std::move(img)});
  }
  if (pictures.empty()) {
    std::fprintf(stderr, "contact-sheet: no pictures in %s\n", o.content.c_str());
    return 1;
  }

  const int n = int(pictures.size());
  const int labelH = textSize * 2 + 8;
  const int cellW = o.cell, cellH = o.cell + labelH, gap = 6;
  int columns = o.columns;
  // With 100 pictures at the default cell of 160, the text size is 11 and a cell is 160 x 190. The
  // loop stops at 11 columns, as 121 * 160 is the first product to reach 100 * 190, and rounding
  // up gives 10 rows.
  if (columns <= 0) {
    columns = 1;
    while (columns * columns * cellW < n * cellH) ++columns;  // about as wide as tall
  }
  const int rows = (n + columns - 1) / columns;
  const int titleH = textSize * 3;
  const int sheetW = columns * (cellW + gap) + gap, sheetH = titleH + rows * (cellH + gap) + gap;
  Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!sheet) {
    std::fprintf(stderr, "contact-sheet: cannot make a %d x %d sheet: %s\n", sheetW, sheetH, SDL_GetError());
    return 2;
  }
  // The whole sheet is made opaque first, because drawShrunk blends over what is there and always
  // writes full alpha.
  fillRect(sheet.get(), 0, 0, sheetW, sheetH, 0xff5b3b4fu);
  const std::string title = std::to_string(n) + " pictures in " + o.content;
  drawText(sheet.get(), font.get(), title, sheetW / 2, textSize / 2, sheetW - 2 * gap, SDL_Color{255, 255, 255, 255});

  for (int i = 0; i < n; ++i) {
    const Picture& p = pictures[size_t(i)];
    const int x = gap + (i % columns) * (cellW + gap);
    const int y = titleH + gap + (i / columns) * (cellH + gap);
    fillRect(sheet.get(), x, y, cellW, cellH, 0xffffffffu);
    checker(sheet.get(), x + 2, y + 2, cellW - 4, o.cell - 4);
    const int box = o.cell - 8;
    int w = p.image->w, h = p.image->h;
    if (w > box || h > box) {  // shrink to fit, never enlarge
      // One factor for both sides keeps the proportions: with a box of 152, a 1024 x 512 picture
      // becomes 152 x 76. The max keeps a very thin picture at least one pixel thick.
      const double s = std::min(double(box) / w, double(box) / h);
      w = std::max(1, int(w * s));
      h = std::max(1, int(h * s));
    }
    // A picture that already fits is blitted unscaled, with blending set so that the checkerboard
    // shows through its transparent parts.
    if (w == p.image->w && h == p.image->h) {
      SDL_Rect dst{x + (cellW - w) / 2, y + (o.cell - h) / 2, w, h};
      SDL_SetSurfaceBlendMode(p.image.get(), SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(p.image.get(), nullptr, sheet.get(), &dst);
    } else {
      drawShrunk(p.image.get(), sheet.get(), x + (cellW - w) / 2, y + (o.cell - h) / 2, w, h);
    }
    drawText(sheet.get(), font.get(), p.name, x + cellW / 2, y + o.cell, cellW - 6, SDL_Color{60, 40, 60, 255});
    const std::string size = std::to_string(p.image->w) + " x " + std::to_string(p.image->h) + " px";
    drawText(sheet.get(), font.get(), size, x + cellW / 2, y + o.cell + textSize + 3, cellW - 6,
             SDL_Color{140, 120, 140, 255});
  }

  if (const std::string failure = jb::writePicture(sheet.get(), o.out); !failure.empty()) {
    std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", o.out.c_str(), failure.c_str());
    return 2;
  }
  std::printf("%s: %d pictures, %d x %d pixels\n", o.out.c_str(), n, sheetW, sheetH);
  // Unreadable pictures do not stop the sheet: it is written with the rest, and only the exit code
  // and this message tell of the gap.
  if (broken) {
    std::fprintf(stderr, "contact-sheet: %d picture%s could not be read\n", broken, broken == 1 ? "" : "s");
    return 1;
  }
  return 0;
}

// Each picture is freed as soon as it has decoded, so only one is in memory at a time. Problems go
// to standard output, one per line, and the closing count of them to standard error.
int checkPictures(const std::string& content) {
  const fs::path root(content);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::fprintf(stderr, "check-pictures: %s is not a folder\n", content.c_str());
    return 2;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  int count = 0, problems = 0;
  for (const std::string& name : pictureNames(root)) {
    ++count;
    const std::string path = (root / name).string();
    const jb::PictureHeader header = jb::PictureHeader::readFile(path);
    std::string problem = header.refusal();
    // Only what the header allows is decoded, as in the game.
    if (problem.empty()) {
      if (SDL_Surface* pixels = jb::PictureLoader::decodeFile(path))
        SDL_FreeSurface(pixels);
      else
        problem = "claims " + header.claimedSize() + " but its pixels do not decode";
    }
    if (problem.empty()) continue;
    std::printf("%s: %s\n", name.c_str(), problem.c_str());
    ++problems;
  }
  if (problems == 0) {
    std::printf("the %d pictures in %s are fine\n", count, content.c_str());
    return 0;
  }
  std::fprintf(stderr, "%d of the %d pictures cannot be shown\n", problems, count);
  return 1;
}

}  // namespace

void registerContentCommands(CLI::App& app) {
  {
    // The option writes into this string and the callback reads it during parsing, after this
    // function has returned, so the shared pointer captured by value keeps it alive.
    auto dir = std::make_shared<std::string>(JB_CONTENT_DIR);
    auto* check = app.add_subcommand(
        "check-pictures",
        "check every PNG and JPEG picture in DIR as the game reads it: a header it refuses (more than " +
            std::to_string(jb::PictureHeader::kMaxSide) + " pixels a side or " +
            std::to_string(jb::PictureHeader::kMaxBytes >> 20) +
            " MiB decoded, no pixels, cut short) or pixels that do not decode; prints each with its file "
            "and exits 1 when there is any");
    check->add_option("DIR", *dir, "content folder")->capture_default_str();
    check->callback([dir] { exitCode() = checkPictures(*dir); });
  }
  // Shared for the same reason as `dir` above; the defaults in Options are what --help shows for
  // the captured options.
  auto opts = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("contact-sheet",
                                 "draw every picture of the content pack with its name on one PNG sheet; "
                                 "exits 1 when a picture cannot be read or there is none");
  cmd->add_option("OUT", opts->out, "the sheet to write (.png)")->required();
  cmd->add_option("--content", opts->content, "content folder")->capture_default_str();
  cmd->add_option("--cell", opts->cell, "cell size in pixels")->capture_default_str();
  cmd->add_option("--columns", opts->columns, "columns (default: a square-ish sheet)");
  cmd->callback([opts] { exitCode() = contactSheet(*opts); });
}

}  // namespace jbtool
