// SDL's large blocks come from the large-page allocator once it is installed: what SDL allocated
// before still frees, and a block keeps its bytes when it grows or shrinks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "engine/system/LargePages.h"

namespace {

TEST(LargePages, SdlBlocksAllocatedBeforeAndAfterTheSwitchAllFreeAndKeepTheirBytes) {
  constexpr size_t kSheet = size_t(2048) * 1024 * 4;
  void* before = SDL_malloc(kSheet);
  ASSERT_TRUE(before);
  std::memset(before, 0x5a, kSheet);
  jb::useLargePagesForLargeBlocks();
  jb::useLargePagesForLargeBlocks();  // a second call changes nothing
  SDL_free(before);

  // A sheet on the software renderer: its pixels are made, cleared and filled as SDL does it.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1024, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(sheet);
  for (int y = 0; y < sheet->h; y += 97) static_cast<uint8_t*>(sheet->pixels)[size_t(y) * size_t(sheet->pitch)] = uint8_t(y);
  for (int y = 0; y < sheet->h; y += 97)
    EXPECT_EQ(static_cast<uint8_t*>(sheet->pixels)[size_t(y) * size_t(sheet->pitch)], uint8_t(y));
  SDL_FreeSurface(sheet);

  auto* grown = static_cast<uint8_t*>(SDL_malloc(kSheet));
  ASSERT_TRUE(grown);
#if defined(__linux__) && UINTPTR_MAX > 0xffffffffu
  // On the edge of a large page, so that all of it but its tail can be mapped in them.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % (uintptr_t(2) << 20), 0u);
#endif
  for (size_t i = 0; i < kSheet; i += 4096) grown[i] = uint8_t(i >> 12);
  grown = static_cast<uint8_t*>(SDL_realloc(grown, 2 * kSheet));
  ASSERT_TRUE(grown);
  for (size_t i = 0; i < kSheet; i += 4096) ASSERT_EQ(grown[i], uint8_t(i >> 12)) << i;
  grown = static_cast<uint8_t*>(SDL_realloc(grown, 4096 * 3));
  ASSERT_TRUE(grown);
  EXPECT_EQ(grown[4096 * 2], 2);
  SDL_free(grown);

  auto* cleared = static_cast<uint8_t*>(SDL_calloc(kSheet / 4, 4));
  ASSERT_TRUE(cleared);
  size_t nonZero = 0;
  for (size_t i = 0; i < kSheet; i += 512) nonZero += cleared[i] != 0;
  EXPECT_EQ(nonZero, 0u);
  SDL_free(cleared);
}

}  // namespace
