#pragma once
// Line plots drawn on an SDL surface and written as PNG: axes with ticks, one line per series and
// a legend. Text is drawn with the game's font when it opens; without it the plot has no labels.
#include <cstdint>
#include <string>
#include <vector>

namespace jarbloom::sim {

struct Series {
  std::string name;
  std::vector<double> x, y;
  int thickness = 3;  // a thicker line drawn first still shows round a thinner one on top of it
};

struct PlotSpec {
  std::string title, xLabel, yLabel;
  std::vector<Series> series;
  int width = 800, height = 480;
};

// The colour of the series at `index` (its line and its mark in the legend), distinct for the
// first six.
struct Rgb {
  uint8_t r, g, b;
};
Rgb seriesColour(size_t index);

// Returns false (said on stderr) when the file cannot be written.
bool writePlot(const PlotSpec& plot, const std::string& path, const std::string& fontPath);

}  // namespace jarbloom::sim
