#include "engine/text/FontSet.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/text/Composite.h"
#include "engine/text/Utf8.h"

namespace jb {

FontSet::FontSet(std::vector<FontPtr> faces) {
  for (FontPtr& f : faces)
    if (f) faces_.push_back(std::move(f));
  if (faces_.empty()) return;
  // The line box is the label's own font's, so a line is as tall in English as in Chinese; the
  // Latin face sits on the same baseline (its letters fit inside the box of a CJK face).
  TTF_Font* own = faces_.back().get();
  outline_ = TTF_GetFontOutline(own);
  ascent_ = TTF_FontAscent(own);
  descent_ = ascent_ - TTF_FontHeight(own);
  lineSkip_ = TTF_FontLineSkip(own);
}

std::vector<FontSet::Run> FontSet::runs(std::string_view text) const {
  std::vector<Run> out;
  if (faces_.empty()) return out;
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = utf8::next(text, pos);
    size_t face = faces_.size() - 1;
    if (faces_.size() > 1) {
      const char32_t c = utf8::decodeAt(text, pos);
      for (size_t i = 0; i + 1 < faces_.size(); ++i)
        if (TTF_GlyphIsProvided32(faces_[i].get(), Uint32(c))) {
          face = i;
          break;
        }
    }
    if (!out.empty() && out.back().face == face)
      out.back().end = end;
    else
      out.push_back({pos, end, face});
    pos = end;
  }
  return out;
}

int FontSet::runWidth(const std::string& text, const Run& run) const {
  int w = 0, h = 0;
  const std::string part = text.substr(run.begin, run.end - run.begin);
  if (TTF_SizeUTF8(faces_[run.face].get(), part.c_str(), &w, &h) != 0) return 0;
  return w;
}

int FontSet::width(const std::string& text) const {
  if (text.empty() || faces_.empty()) return 0;
  if (faces_.size() == 1) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(faces_[0].get(), text.c_str(), &w, &h) == 0 ? w : 0;
  }
  // Each run's size holds the outline on both sides; between runs it is counted once.
  int total = 0;
  const auto parts = runs(text);
  for (const Run& r : parts) total += runWidth(text, r) - 2 * outline_;
  return total + 2 * outline_;
}

int FontSet::fit(const std::string& text, int maxPx) const {
  if (faces_.empty() || text.empty()) return 0;
  int extent = 0, count = 0;
  if (faces_.size() == 1) {
    if (TTF_MeasureUTF8(faces_[0].get(), text.c_str(), maxPx, &extent, &count) != 0) return 0;
    return count;
  }
  int used = 0, fitted = 0;
  for (const Run& r : runs(text)) {
    if (used >= maxPx) return fitted;
    const std::string part = text.substr(r.begin, r.end - r.begin);
    if (TTF_MeasureUTF8(faces_[r.face].get(), part.c_str(), maxPx - used, &extent, &count) != 0) return fitted;
    fitted += count;
    size_t chars = 0;
    for (size_t p = 0; p < part.size(); p = utf8::next(part, p)) ++chars;
    if (size_t(count) < chars) return fitted;
    used += extent;
  }
  return fitted;
}

SDL_Surface* FontSet::render(const std::string& text, SDL_Color colour) const {
  if (text.empty() || faces_.empty()) return nullptr;
  if (faces_.size() == 1) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(faces_[0].get(), text.c_str(), colour);
    if (!glyphs) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    return rgba;
  }
  // An outlined face draws its glyphs `outline` pixels in from each edge, as SDL_ttf does.
  const int w = width(text), h = height() + 2 * outline_;
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!line) return nullptr;
  SDL_FillRect(line, nullptr, 0);
  int x = 0;
  for (const Run& r : runs(text)) {
    TTF_Font* face = faces_[r.face].get();
    const std::string part = text.substr(r.begin, r.end - r.begin);
    if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, part.c_str(), colour)) {
      if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0)) {
        compositeOver(line, rgba, x, ascent_ - TTF_FontAscent(face));
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(glyphs);
    }
    x += runWidth(text, r) - 2 * outline_;
  }
  return line;
}

}  // namespace jb
