// Picture files as the game names and draws them: the header decides whether the pixels may be
// decoded at all, then the whole and the reduced decoders read what it let through. A picture
// must be refused or decoded within what its header allowed, never crash, hang or eat the memory.
#include <SDL_image.h>

#include "engine/graphics/PictureHeader.h"
#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    jb::FileUtils::shared().setContentRoot(jbfuzz::scratch());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)ready;
  const jb::PictureHeader header = jb::PictureHeader::readMemory(data, size);
  const bool allowed = header.refusal().empty();
  const auto path = jbfuzz::scratch() / "fuzz.png";
  jbfuzz::writeFile(path, jbfuzz::asText(data, size));
  // The file and the memory say the same.
  if (jb::PictureHeader::readFile(path.string()).refusal().empty() != allowed) __builtin_trap();
  for (int level : {0, 2}) {
    SDL_Surface* pixels = jb::PictureLoader::decodeFile(path.string(), level);
    if (pixels && !allowed) __builtin_trap();
    if (pixels) SDL_FreeSurface(pixels);
  }
  // Named as a sprite's picture: a refused one is the placeholder.
  jb::TextureCache::shared().removeTextureForKey("fuzz.png");
  jb::TexturePtr texture = jb::TextureCache::shared().addImage("fuzz.png");
  if (texture->isPlaceholder() == allowed) __builtin_trap();
  jb::TextureCache::shared().removeTextureForKey("fuzz.png");
  return 0;
}
