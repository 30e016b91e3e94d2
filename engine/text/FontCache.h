#pragma once
// TrueType fonts by (file, pixel size, outline width), opened once and shared by every label.
//
// Files resolve through FileUtils. A font that cannot be found or opened warns once and falls back
// to WenQuanYi Micro Hei from the system font folder (it covers all the Chinese and Japanese text
// the game shows); when that is missing too the lookup gives null and labels draw nothing.
//
// The cache takes its own SDL_ttf reference (TTF_Init is counted) and never gives it back, so the
// fonts it holds stay valid when a runner shuts SDL_ttf down and another one starts later, as the
// tests do one after another in a single process.
//
// A Latin face, when one is set (the English game sets one), goes in front of every label's own
// font: labels then take each character from the Latin face when it has the glyph and from their
// own font otherwise (see FontSet).
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/text/FontSet.h"

namespace jb {

class FontCache {
 public:
  static FontCache& shared();
  static constexpr const char* kDefaultFallbackFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  // Null when neither the file nor the fallback can be opened (or SDL_ttf cannot start).
  // `outlinePx` > 0 gives a face that draws glyph outlines of that width.
  FontPtr font(const std::string& fileName, int pixelSize, int outlinePx = 0);
  // The faces a label of `fileName` sets its text in: the Latin face (when set and found) and then
  // the file's own font (or its fallback). Empty when not even that can be opened.
  FontSet fontSet(const std::string& fileName, int pixelSize, int outlinePx = 0);
  size_t size() const { return fonts_.size(); }
  // A content file name ("fonts/latin.ttf"); empty: none. Labels made afterwards use it; a missing
  // file warns once and labels keep their own font alone.
  void setLatinFont(std::string fileName) { latin_ = std::move(fileName); }
  const std::string& latinFont() const { return latin_; }
  // The font used when a label's own cannot be opened; an empty path means none.
  void setFallbackFont(std::string path) { fallback_ = std::move(path); }
  const std::string& fallbackFont() const { return fallback_; }
  // Drops the cache's references; labels keep the fonts they already hold.
  void clear() { fonts_.clear(); }

 private:
  FontCache() = default;
  FontPtr open(const std::string& path, int pixelSize, int outlinePx);
  bool ready();

  std::map<std::tuple<std::string, int, int>, FontPtr> fonts_;
  std::string fallback_ = kDefaultFallbackFont;
  std::string latin_;
  bool initTried_ = false, initOk_ = false;
};

}  // namespace jb
