/*
 * Points the shared file lookup, texture cache and font cache at the content of one language.
 */
#include "game/text/LanguageContent.h"

#include "engine/graphics/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "engine/text/FontCache.h"

namespace jarbloom {

const char* pictureFolder(Language language) { return language == Language::English ? "en" : ""; }

void useLanguageContent(Language language) {
  auto& files = jb::FileUtils::shared();
  const std::string folder = pictureFolder(language);
  // Choosing the same language again keeps the cached textures; they are dropped only when the
  // folder changes.
  if (files.localFolder() != folder) {
    files.setLocalFolder(folder);
    jb::TextureCache::shared().removeAll();
  }
  jb::FontCache::shared().setLatinFont(language == Language::English ? kLatinFont : "");
}

}  // namespace jarbloom
