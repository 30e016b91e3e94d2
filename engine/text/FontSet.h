#pragma once
// The faces one label sets its text in, most preferred first: for English a Latin face, then the
// label's own (Chinese) font. Each character takes the first face that has a glyph for it, the
// last face when none has, so a Chinese name inside an English sentence keeps its Chinese glyphs
// and the Latin around it keeps the Latin face. A line is measured and drawn run by run (a run
// being characters that share a face), every run on one baseline.
//
// A set of one face measures and draws exactly as that face alone does.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace jb {

using FontPtr = std::shared_ptr<TTF_Font>;

class FontSet {
 public:
  struct Run {
    size_t begin = 0, end = 0;  // bytes of the text
    size_t face = 0;            // index into the set
  };

  FontSet() = default;
  // Null entries are left out.
  explicit FontSet(std::vector<FontPtr> faces);

  bool empty() const { return faces_.empty(); }
  size_t faceCount() const { return faces_.size(); }
  TTF_Font* face(size_t i) const { return faces_[i].get(); }

  // Consecutive runs covering the whole text; none for empty text.
  std::vector<Run> runs(std::string_view text) const;
  // The line's width in pixels (its advance; an outlined face's outline is counted once).
  int width(const std::string& text) const;
  // How many whole characters from the start of `text` fit in `maxPx`.
  int fit(const std::string& text, int maxPx) const;
  // Pixel metrics of a line: the last face's (the label's own font), whatever faces it holds.
  int height() const { return ascent_ - descent_; }
  int lineSkip() const { return lineSkip_; }

  // The line drawn in `colour` (a new surface for the caller to free), or null.
  SDL_Surface* render(const std::string& text, SDL_Color colour) const;

 private:
  int runWidth(const std::string& text, const Run& run) const;

  std::vector<FontPtr> faces_;
  int ascent_ = 0, descent_ = 0, lineSkip_ = 0, outline_ = 0;
};

}  // namespace jb
