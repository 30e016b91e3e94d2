/*
 * Blends one picture over another pixel by pixel, weighting colours by alpha and dividing by the
 * resulting alpha, so the result is straight-alpha again.
 */
#include "engine/text/Composite.h"

#include <cmath>
#include <cstdint>

namespace jb {

void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  for (int sy = 0; sy < src->h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* s = static_cast<const uint8_t*>(src->pixels) + sy * src->pitch;
    auto* d = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
    for (int sx = 0; sx < src->w; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      const uint8_t* sp = s + sx * 4;
      uint8_t* dp = d + dx * 4;
      const float sa = sp[3] / 255.0f;
      // Skipping clear source pixels also keeps `oa` above zero for the division below.
      if (sa <= 0) continue;
      const float da = dp[3] / 255.0f;
      // Over a clear pixel `da` is 0, so `oa` equals `sa` and the source colour is kept whole.
      const float oa = sa + da * (1 - sa);
      for (int k = 0; k < 3; ++k) dp[k] = uint8_t(std::lround((sp[k] * sa + dp[k] * da * (1 - sa)) / oa));
      dp[3] = uint8_t(std::lround(oa * 255.0f));
    }
  }
}

}  // namespace jb
