#pragma once
// Line plots drawn on an SDL surface and written as PNG: axes with ticks, one line per series and
// a legend. Text is drawn with the game's font when it opens; without it the plot has no labels.
#include <string>
#include <vector>

namespace jarbloom::sim {

struct Series {
  std::string name;
  std::vector<double> x, y;
};

struct PlotSpec {
  std::string title, xLabel, yLabel;
  std::vector<Series> series;
  int width = 800, height = 480;
};

// Returns false (said on stderr) when the file cannot be written.
bool writePlot(const PlotSpec& plot, const std::string& path, const std::string& fontPath);

}  // namespace jarbloom::sim
