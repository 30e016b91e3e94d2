/*
 * Draws a line plot in memory and writes it as a picture. writePlot first measures the legend to
 * fix the plot area, then scans the points for the ranges, rounds the upper ends to whole ticks,
 * and only then draws grid, axes, series and legend, since every position depends on those ranges.
 * Lines and marks are built from filled rectangles. The font is optional, and each text call does
 * nothing without it.
 */
#include "tools/sim/Plot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/graphics/PictureWriter.h"

namespace jarbloom::sim {
namespace {

// Taken in order and wrapped round, so a seventh series gets the first colour again.
constexpr Rgb kPalette[] = {{31, 119, 180}, {214, 39, 40}, {44, 160, 44}, {255, 127, 14}, {148, 103, 189}, {140, 86, 75}};

// SDL clips the rectangle to the surface, so callers may pass positions that run over an edge.
void fillRect(SDL_Surface* s, int x, int y, int w, int h, SDL_Color c) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

// Thick enough to read when the PNG is shown small.
void line(SDL_Surface* s, double x0, double y0, double x1, double y1, SDL_Color c, int thick) {
  // One square for each pixel of the longer direction leaves no gaps. From (0, 0) to (10, 4) there
  // are 10 steps, and the middle one is centred on (5, 2). At least one step keeps the division
  // below valid when both ends coincide.
  const int steps = std::max(1, int(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))));
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    fillRect(s, int(std::lround(x0 + (x1 - x0) * t)) - thick / 2, int(std::lround(y0 + (y1 - y0) * t)) - thick / 2,
             thick, thick, c);
  }
}

// With `centre`, x is the middle of the text instead of its left edge; y is the top either way.
void text(SDL_Surface* s, TTF_Font* font, const std::string& t, int x, int y, bool centre = false) {
  if (!font || t.empty()) return;
  SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, t.c_str(), SDL_Color{30, 30, 30, 255});
  if (!drawn) return;
  SDL_Rect at{centre ? x - drawn->w / 2 : x, y, drawn->w, drawn->h};
  SDL_BlitSurface(drawn, nullptr, s, &at);
  SDL_FreeSurface(drawn);
}

// A tick step of 1, 2 or 5 times a power of ten giving about `count` ticks.
double niceStep(double span, int count) {
  // The logarithm below needs a positive span.
  if (span <= 0) return 1;
  // For a span of 30 and 8 ticks, raw is 3.75 and p is 1, so the first step large enough is 5.
  const double raw = span / count;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * p) return m * p;
  return 10 * p;
}

// 250 stays "250", 25000 becomes "25k" and 1500000 becomes "1.5M", which keeps labels inside the
// left margin.
std::string tickText(double v) {
  char buf[32];
  if (std::abs(v) >= 1e6) std::snprintf(buf, sizeof buf, "%.3gM", v / 1e6);
  else if (std::abs(v) >= 1e4) std::snprintf(buf, sizeof buf, "%.4gk", v / 1e3);
  else std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

Rgb seriesColour(size_t index) { return kPalette[index % (sizeof kPalette / sizeof kPalette[0])]; }

bool writePlot(const PlotSpec& plot, const std::string& path, const std::string& fontPath) {
  if (!TTF_WasInit()) TTF_Init();
  TTF_Font* font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), 14);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, plot.width, plot.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (font) TTF_CloseFont(font);
    std::fprintf(stderr, "jarbloom-tool simulate: cannot make a %dx%d picture for %s\n", plot.width, plot.height,
                 path.c_str());
    return false;
  }
  fillRect(s, 0, 0, plot.width, plot.height, {255, 255, 255, 255});
  // The legend's column is as wide as its longest name (two tunings' names are longer than one
  // policy's).
  int legendText = 110;
  for (const auto& se : plot.series) {
    int w = 0, h = 0;
    if (font && TTF_SizeUTF8(font, se.name.c_str(), &w, &h) == 0) legendText = std::max(legendText, w);
  }
  // The 60 covers the colour bar and the gaps around the name. At 800 wide with the minimum
  // legend, the plot ends at 630; a very long name can take at most half the picture.
  const int left = 70, right = plot.width - std::min(legendText + 60, plot.width / 2), top = 40,
            bottom = plot.height - 50;

  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  bool any = false;
  for (const auto& se : plot.series)
    for (size_t i = 0; i < se.x.size(); ++i) {
      // yMin is left at 0 here on purpose of the scale: the y axis then includes zero even when
      // all values lie far above it.
      if (!any) xMin = xMax = se.x[i], yMax = se.y[i];
      any = true;
      xMin = std::min(xMin, se.x[i]), xMax = std::max(xMax, se.x[i]);
      yMin = std::min(yMin, se.y[i]), yMax = std::max(yMax, se.y[i]);
    }
  xMin = std::min(xMin, 0.0);
  // A flat range, such as a series of zeros, is widened to 1 so that px and py do not divide by
  // zero.
  if (xMax <= xMin) xMax = xMin + 1;
  if (yMax <= yMin) yMax = yMin + 1;
  const double xStep = niceStep(xMax - xMin, 8), yStep = niceStep(yMax - yMin, 6);
  xMax = std::ceil(xMax / xStep) * xStep;
  yMax = std::ceil(yMax / yStep) * yStep;
  auto px = [&](double x) { return left + (x - xMin) / (xMax - xMin) * (right - left); };
  // Surface rows grow downwards, so larger values are subtracted from the bottom.
  auto py = [&](double y) { return bottom - (y - yMin) / (yMax - yMin) * (bottom - top); };

  const SDL_Color axis{60, 60, 60, 255}, grid{225, 225, 225, 255};
  // The small allowance keeps the top tick when repeated addition lands just above yMax.
  for (double v = std::ceil(yMin / yStep) * yStep; v <= yMax + 1e-9; v += yStep) {
    line(s, left, py(v), right, py(v), grid, 1);
    line(s, left - 5, py(v), left, py(v), axis, 2);
    text(s, font, tickText(v), 8, int(py(v)) - 9);
  }
  for (double v = std::ceil(xMin / xStep) * xStep; v <= xMax + 1e-9; v += xStep) {
    line(s, px(v), bottom, px(v), bottom + 5, axis, 2);
    text(s, font, tickText(v), int(px(v)), bottom + 8, true);
  }
  line(s, left, top, left, bottom, axis, 2);
  line(s, left, bottom, right, bottom, axis, 2);
  text(s, font, plot.title, (left + right) / 2, 10, true);
  text(s, font, plot.xLabel, (left + right) / 2, bottom + 26, true);
  text(s, font, plot.yLabel, 8, top - 28);

  for (size_t k = 0; k < plot.series.size(); ++k) {
    const auto& se = plot.series[k];
    const Rgb rgb = seriesColour(k);
    const SDL_Color c{rgb.r, rgb.g, rgb.b, 255};
    const int t = std::max(1, se.thickness);
    for (size_t i = 1; i < se.x.size(); ++i) line(s, px(se.x[i - 1]), py(se.y[i - 1]), px(se.x[i]), py(se.y[i]), c, t);
    // A single point has no segment to draw, so it gets a square mark.
    if (se.x.size() == 1) fillRect(s, int(px(se.x[0])) - t, int(py(se.y[0])) - t, 2 * t, 2 * t, c);
    const int ly = top + 10 + int(k) * 22;
    fillRect(s, right + 15, ly + 7, 24, 4, c);
    text(s, font, se.name, right + 45, ly);
  }

  // An empty string means success; otherwise it holds the reason.
  const std::string failure = jb::writePicture(s, path);
  const bool ok = failure.empty();
  if (!ok) std::fprintf(stderr, "jarbloom-tool simulate: cannot write %s: %s\n", path.c_str(), failure.c_str());
  SDL_FreeSurface(s);
  if (font) TTF_CloseFont(font);
  return ok;
}

}  // namespace jarbloom::sim
