#include "engine/system/LargePages.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace jb {
namespace {

// 64-bit only: a block started on a large page's edge skips up to 2 MiB of address space.
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE) && UINTPTR_MAX > 0xffffffffu
#define JB_LARGE_PAGES 1

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;

// Only whole large pages inside the block are marked: the kernel would otherwise round the range
// out over memory the block does not own.
void markLarge(void* block, size_t size) {
  if (!block || size < kLargePage) return;
  const auto begin = reinterpret_cast<uintptr_t>(block);
  const uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t last = (begin + size) & ~(kLargePage - 1);
  // Advice only: where the kernel declines, the pages come in small as before.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* largeMalloc(size_t size) {
  if (size < kLargePage) return std::malloc(size);
  // Started on a large page's edge, the whole block but its tail can be mapped in large pages.
  // What is skipped before it stays untouched in the block's own mapping (or goes back to the
  // heap): address space, not memory.
  void* block = nullptr;
  if (posix_memalign(&block, kLargePage, size) != 0) return nullptr;
  markLarge(block, size);
  return block;
}

void* largeCalloc(size_t count, size_t size) {
  // Memory calloc hands out is already cleared; pages not yet touched come in large when first
  // read or written.
  void* block = std::calloc(count, size);
  if (size != 0 && count <= SIZE_MAX / size) markLarge(block, count * size);
  return block;
}

void* largeRealloc(void* block, size_t size) {
  void* moved = std::realloc(block, size);
  markLarge(moved, size);
  return moved;
}

void plainFree(void* block) { std::free(block); }

#endif

}  // namespace

void useLargePagesForLargeBlocks() {
#if JB_LARGE_PAGES
  static const bool installed = SDL_SetMemoryFunctions(largeMalloc, largeCalloc, largeRealloc, plainFree) == 0;
  (void)installed;
#endif
}

}  // namespace jb
