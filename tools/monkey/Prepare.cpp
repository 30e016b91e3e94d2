/*
 * Builds a save with plenty already under way by running the real game once and then overwriting
 * its save keys. The runner starts the game on the folder and steps one frame, one transaction
 * writes progress, stock and occupied slots, and the shared store is closed last. The launch has
 * to come first, so that the busy values land over what a first run seeds and not under it.
 */
#include "tools/monkey/Prepare.h"

#include <climits>
#include <cstdio>
#include <string>
#include <filesystem>

#include "desktop/Runner.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "tools/monkey/Monkey.h"

namespace jarbloom::monkey {

namespace {

// The first three numbers go to putCanLevel, putcantype and pastBijoNumber, the last two to the
// can's position.
struct Slot {
  int level, type, past;
  float x, y;
};

// Room level 2 coordinates, on the floor in front of the table.
constexpr Slot kSlotsInRoom[] = {
    {1, 1, 1, 300, 520}, {1, 2, 1, 420, 560}, {2, 1, 1, 540, 520}, {3, 2, 1, 660, 560},
    {4, 1, 1, 780, 520}, {4, 3, 3, 300, 680}, {4, 34, 2, 420, 700}, {5, 41, 1, 540, 680},
};

}  // namespace

int prepareBusySave(const std::string& saveDir, const std::string& contentDir, double clock, int slots,
                    bool atTheTop) {
  std::error_code ec;
  std::filesystem::create_directories(saveDir, ec);
  const auto ro = jb::RunnerOptions::offscreen(saveDir, contentDir, clock, 1);
  // Declared outside the block so that it outlives the runner started on it.
  GameApp game;
  {
    jb::Runner runner(ro);
    if (!runner.start(game)) {
      std::fprintf(stderr, "jarbloom-monkey: the game did not start on %s\n", saveDir.c_str());
      return kNoStart;
    }
    runner.stepFrames(1);
    using namespace keys;
    // Declared after the runner, so the end of the block destroys it first, while the runner still
    // exists.
    SaveTransaction save;
    for (const KeySpec* done : {&endstory, &tutorial2, &tutorial3, &tutorial4, &tutorial5, &tutorial6})
      writeBool(*done, {}, true);
    writeInt(stagelevel, {}, 2);
    writeInt(AmountMoney, {}, 30000);
    for (int kind = 1; kind <= kItemKinds; ++kind) writeInt(amountItem, {kind}, 6);
    for (int gene = 1; gene <= kGenes; ++gene) writeInt(amountGene, {gene}, 8);
    for (int type = 1; type <= 3; ++type) {
      writeInt(amountCan, {type}, 3);
      writeBool(unlockcans, {type}, true);
    }
    writeBool(unlockgirls, {1}, true);
    int slot = 0;
    for (int n = 0; n < slots; ++n) {
      // The eight of the table first, then more of the same on a grid over the floor.
      Slot s = kSlotsInRoom[n % 8];
      // Eight to a row, 90 apart: slot 9 (n = 8) lands at 250, 440 and slot 40 (n = 39) at 880,
      // 710.
      if (n >= 8) s.x = 250.0f + float((n - 8) % 8) * 90.0f, s.y = 440.0f + float((n - 8) / 8) * 90.0f;
      ++slot;
      writeBool(emptyCan, {slot}, true);
      writeInt(putCanLevel, {slot}, s.level);
      writeInt(putcantype, {slot}, s.type);
      writeInt(pastBijoNumber, {slot}, s.past);
      writeInt(babyType, {slot}, 2);
      writeFloat(canPositionX, {slot}, s.x);
      writeFloat(canPositionY, {slot}, s.y);
    }
    // Slots are numbered from 1, so the last number written is also the count.
    writeInt(amountPutCan, {}, slot);
    writeInt(putCanNow, {}, slot);
    if (atTheTop) {
      // One below the top where the monkey adds one at a time, so it meets the cap itself.
      writeInt(AmountMoney, {}, INT_MAX - 1);
      for (int kind = 1; kind <= kItemKinds; ++kind) writeInt(amountItem, {kind}, INT_MAX - 1);
      for (int gene = 1; gene <= kGenes; ++gene) writeInt(amountGene, {gene}, INT_MAX - 1);
      for (int type = 1; type <= 3; ++type) writeInt(amountCan, {type}, INT_MAX - 1);
      for (const KeySpec* counter : {&modalinter, &idouinter, &bijointer, &directSNS}) writeInt(*counter, {}, INT_MAX);
      for (int type = 1; type <= kGirlTypes; ++type)
        writeText(girlsname, {type}, std::string(20 * kMaxNameCharacters, char('a' + type % 26)));
    }
  }
  jb::KeyValueStore::closeShared();
  std::printf("jarbloom-monkey: a busy save is ready in %s\n", saveDir.c_str());
  return 0;
}

}  // namespace jarbloom::monkey
