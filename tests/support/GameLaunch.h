#pragma once
// The real game launched headless on a saved state prepared the way a player leaves one, for the
// tests that read back the room such a launch builds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "game/room/RoomLayer.h"
#include "tests/support/Harness.h"

namespace jbtest {

// The first launch on the save folder in `o` seeds the store from the tables (and shows the
// story); `write` then writes over it what the case needs, flushed before that launch ends.
inline void prepareSave(jb::Application& app, const BootOptions& o,
                        const std::function<void(jb::KeyValueStore&)>& write) {
  Headless first(app, o);
  ASSERT_TRUE(first.started());
  write(first.store());
  first.store().flush();
}

// Launches the game on the saved state in `o`, runs `frames` frames, and hands back in `room` the
// room the launch built; a launch that fails or builds no room fails the test.
inline std::unique_ptr<Headless> launchRoom(jb::Application& app, const BootOptions& o,
                                            std::shared_ptr<RoomLayer>& room, int frames = 0) {
  auto h = std::make_unique<Headless>(app, o);
  EXPECT_TRUE(h->started());
  if (h->started() && frames > 0) h->frames(frames);
  room = RoomLayer::roomlayernode.lock();
  EXPECT_TRUE(room) << "the launch did not build a room";
  return h;
}

}  // namespace jbtest
