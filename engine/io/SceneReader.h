#pragma once
// Loads a scene file written by our layout tool: a JSON text (whatever the file's extension, the
// room's is "MainScene.csb") describing a tree of named nodes with positions in design units,
// scales and rotations:
//
//   {"type": "jarbloom-scene", "version": 1,
//    "root": {"name": "Scene", "x": 0, "y": 0, "scaleX": 1, "scaleY": 1, "rotation": 0,
//             "children": [{"name": "Node_1", "x": 120.5, "y": 88, ...}, ...]}}
//
// "x", "y" and "rotation" default to 0, the scales to 1, "children" to none; every child needs a
// "name". A document that is itself a node object (no wrapper) is read as the root.
#include <string>
#include <string_view>

#include "engine/scene/Node.h"

namespace jb {

class SceneReader {
 public:
  static constexpr std::string_view kType = "jarbloom-scene";
  static constexpr int kVersion = 1;

  // Resolves `fileName` through FileUtils and builds a tree of plain nodes. Throws ContentError
  // naming the file and the problem (not found, JSON error with its line, column and byte, missing "root",
  // a child without a name, a value of the wrong type, a newer version).
  static NodePtr load(const std::string& fileName);
  // The same from text already read; `fileName` only names the file in errors.
  static NodePtr loadFromString(std::string_view text, const std::string& fileName);
};

}  // namespace jb
