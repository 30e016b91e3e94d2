/*
 * Opens fonts through SDL_ttf on request and keeps each one by path, size and outline, so equal
 * requests share a face. font() starts the library, resolves the name and turns to the fallback if
 * that fails; fontSet() builds on it and puts the Latin face in front. Only fonts that opened are
 * kept, so a failed one is tried again at the next request.
 */
#include "engine/text/FontCache.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

namespace jb {

FontCache& FontCache::shared() {
  // Never destroyed: closing fonts during static destruction could run after FreeType is gone.
  static FontCache* instance = new FontCache;
  return *instance;
}

bool FontCache::ready() {
  // A failed start is remembered too: it is neither retried nor warned about again.
  if (!initTried_) {
    initTried_ = true;
    initOk_ = TTF_Init() == 0;
    if (!initOk_) logWarning(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  }
  return initOk_;
}

FontPtr FontCache::open(const std::string& path, int pixelSize, int outlinePx) {
  auto key = std::make_tuple(path, pixelSize, outlinePx);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* raw = TTF_OpenFont(path.c_str(), pixelSize);
  if (!raw) return nullptr;
  // The outline is a setting of the face itself, so plain and outlined text need separate faces
  // and the width belongs in the key.
  if (outlinePx > 0) TTF_SetFontOutline(raw, outlinePx);
  FontPtr font(raw, TTF_CloseFont);
  fonts_.emplace(std::move(key), font);
  return font;
}

FontPtr FontCache::font(const std::string& fileName, int pixelSize, int outlinePx) {
  if (pixelSize <= 0 || !ready()) return nullptr;
  std::string path = FileUtils::shared().fullPathForFilename(fileName);
  if (!path.empty()) {
    if (FontPtr f = open(path, pixelSize, outlinePx)) return f;
  }
  std::error_code ec;
  FontPtr fallback;
  if (!fallback_.empty() && std::filesystem::is_regular_file(fallback_, ec)) fallback = open(fallback_, pixelSize, outlinePx);
  // Keyed by the file name alone, so other sizes and outlines of the same font add no further
  // warning.
  logWarningOnce("font:" + fileName, fallback ? "cannot open the font \"" + fileName + "\": using " + fallback_
                                              : "cannot open the font \"" + fileName + "\" nor a fallback: its text is not drawn");
  return fallback;
}

FontSet FontCache::fontSet(const std::string& fileName, int pixelSize, int outlinePx) {
  FontPtr own = font(fileName, pixelSize, outlinePx);
  // Past this line `own` is not null, which shows that SDL_ttf has started; open() needs that and
  // does not check it.
  if (latin_.empty() || !own) return FontSet({own});
  FontPtr latin;
  const std::string path = FileUtils::shared().fullPathForFilename(latin_);
  if (!path.empty()) latin = open(path, pixelSize, outlinePx);
  if (!latin) logWarningOnce("font:" + latin_, "cannot open the Latin font \"" + latin_ + "\": its text is set in \"" + fileName + "\"");
  return FontSet({latin, own});
}

}  // namespace jb
