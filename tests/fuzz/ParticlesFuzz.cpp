// The property-list reader and the particle effect built from it, embedded texture included:
// a broken effect must warn and emit nothing, never crash, hang or eat the memory.
#include "engine/effects/ParticleSystem.h"
#include "engine/io/PropertyList.h"
#include "engine/system/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    jb::FileUtils::shared().setContentRoot(jbfuzz::scratch());
    return true;
  }();
  (void)ready;
  const std::string_view text = jbfuzz::asText(data, size);
  try {
    const jb::PropertyList plist = jb::PropertyList::parse(text);
    (void)jb::ParticleSystem::Config::fromPropertyList(plist);
  } catch (const jb::PropertyListError&) {
  }
  // The whole effect as the game makes it: from a file, then a few seconds of emitting.
  jbfuzz::writeFile(jbfuzz::scratch() / "fuzz.plist", text);
  auto effect = jb::ParticleSystem::create("fuzz.plist");
  for (int frame = 0; frame < 120; ++frame) effect->update(1.0f / 60.0f);
  return 0;
}
