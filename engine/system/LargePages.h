#pragma once
// Large blocks SDL allocates (a sheet's pixels on the software renderer, a decoded picture, a
// screenshot) are asked of the kernel in 2 MiB pages where it offers them. SDL clears a new
// surface at once, so each 4 KiB page of an 8 MiB sheet would otherwise be faulted in one at a
// time on the main thread; the first frame of a full room makes tens of megabytes of them.
//
// Installed once, before SDL starts. The blocks come from malloc and go back through free as
// before, so anything SDL allocated earlier is freed just the same.
namespace jb {

void useLargePagesForLargeBlocks();

}  // namespace jb
