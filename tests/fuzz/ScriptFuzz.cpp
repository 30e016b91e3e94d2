// The headless script reader on any text: steps, or the first line it refuses with a reason.
#include <sstream>

#include "desktop/HeadlessScript.h"
#include "engine/system/Quoted.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool inScratch = [] {
    // "screenshot FILE" is checked against the file system: keep that inside our own folder.
    std::filesystem::current_path(jbfuzz::scratch());
    return true;
  }();
  (void)inScratch;
  std::istringstream in{std::string(jbfuzz::asText(data, size))};
  const jb::ParsedScript script = jb::parseScript(in, jbfuzz::scratch() / "save");
  if (script.badLine == 0 && !script.problem.empty()) __builtin_trap();  // a reason without a line
  // A message shows a few cut values and the scratch folder's paths, never a whole long line.
  if (script.problem.size() > 8 * jb::kMostShown) __builtin_trap();
  return 0;
}
