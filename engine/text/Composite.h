#pragma once
// Source-over of a straight-alpha RGBA32 picture onto another at (x, y), clipped to `dst`. SDL's
// own blit would darken soft glyph edges against a transparent canvas.
#include <SDL.h>

namespace jb {

void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y);

}  // namespace jb
