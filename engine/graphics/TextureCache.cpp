#include "engine/graphics/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/graphics/PictureHeader.h"
#include "engine/system/FileUtils.h"
#include "engine/text/FontCache.h"
#include "engine/system/Log.h"

namespace jb {

TextureCache& TextureCache::shared() {
  static TextureCache instance;
  return instance;
}

namespace {


void fillRect(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r, colour);
}

}  // namespace

TexturePtr TextureCache::makePlaceholder(const std::string& name) {
  // 96 x 96 design units: big enough to see and to tap, small enough not to hide the screen.
  const int size = 192;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return std::make_shared<Texture>(name, nullptr, true);
  Uint32 pink = SDL_MapRGBA(s->format, 255, 120, 200, 220);
  Uint32 dark = SDL_MapRGBA(s->format, 120, 0, 80, 255);
  fillRect(s, 0, 0, size, size, pink);
  for (int i = 0; i < 6; ++i) {
    fillRect(s, 0, i, size, 1, dark);
    fillRect(s, 0, size - 1 - i, size, 1, dark);
    fillRect(s, i, 0, 1, size, dark);
    fillRect(s, size - 1 - i, 0, 1, size, dark);
  }
  for (int i = 0; i < size; ++i) {
    fillRect(s, i, i, 3, 3, dark);
    fillRect(s, size - 1 - i, i, 3, 3, dark);
  }
  // The name, so a screenshot tells what is missing: in the game font, or the system fallback when
  // the content folder (with the font in it) is what is missing.
  // Chosen quietly: a missing picture warns about itself, not about the font of its card.
  std::string fontFile = "fonts/rounded-mplus-1c-heavy.ttf";
  if (!FileUtils::shared().isFileExist(fontFile)) fontFile = FontCache::shared().fallbackFont();
  if (FontPtr font = fontFile.empty() ? nullptr : FontCache::shared().font(fontFile, 18)) {
    SDL_Color white{255, 255, 255, 255};
    if (SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font.get(), name.c_str(), white, size - 16)) {
      SDL_Rect back{4, size / 2 - text->h / 2 - 4, size - 8, text->h + 8};
      SDL_FillRect(s, &back, dark);
      SDL_Rect at{8, size / 2 - text->h / 2, text->w, text->h};
      SDL_BlitSurface(text, nullptr, s, &at);
      SDL_FreeSurface(text);
    }
  }
  return std::make_shared<Texture>(name, s, true);
}

TexturePtr TextureCache::white() {
  static TexturePtr texture = [] {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    // Drawn from the white block of whichever sheet it is drawn beside (TextureSheet), or alone.
    return std::make_shared<Texture>("<white>", s);
  }();
  return texture;
}

TexturePtr TextureCache::addImage(std::string_view fileName) {
  std::string key(fileName);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  TexturePtr texture;
  const std::string path = FileUtils::shared().fullPathForFilename(fileName);
  const PictureHeader header = path.empty() ? PictureHeader{} : PictureHeader::readFile(path);
  const std::string refusal = path.empty() ? "" : header.refusal();
  if (path.empty()) {
    logWarningOnce("picture:" + key, "missing picture \"" + key + "\": drawing a placeholder");
    texture = makePlaceholder(key);
  } else if (!refusal.empty()) {
    // Decided from the header alone: a few bytes can claim gigabytes of pixels.
    logWarningOnce("picture:" + key, "picture \"" + key + "\" (" + path + ") " + refusal + ": drawing a placeholder");
    texture = makePlaceholder(key);
  } else {
    // Decoded when first drawn: a screen names many pictures it does not show yet.
    texture = std::make_shared<Texture>(key, path, int(header.width), int(header.height));
  }
  textures_.emplace(key, texture);
  return texture;
}

bool TextureCache::hasImage(std::string_view fileName) {
  if (auto it = textures_.find(std::string(fileName)); it != textures_.end())
    return !it->second->isPlaceholder();
  return !FileUtils::shared().fullPathForFilename(fileName).empty();
}

void TextureCache::add(const std::string& name, TexturePtr texture) { textures_[name] = std::move(texture); }

TexturePtr TextureCache::find(std::string_view name) const {
  auto it = textures_.find(std::string(name));
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(std::string_view fileName) { textures_.erase(std::string(fileName)); }

void TextureCache::removeAll() { textures_.clear(); }

}  // namespace jb
