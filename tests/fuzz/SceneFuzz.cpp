// The room's scene file reader on any text: a tree of nodes or a ContentError naming the problem.
#include "engine/io/SceneReader.h"
#include "engine/system/ContentError.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    jb::NodePtr root = jb::SceneReader::loadFromString(jbfuzz::asText(data, size), "MainScene.csb");
    // The room reads its zones this way.
    if (root)
      for (const auto& child : root->getChildren()) (void)child->getBoundingBox();
  } catch (const jb::ContentError&) {
  }
  return 0;
}
