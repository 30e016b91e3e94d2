#include "tools/monkey/Invariants.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/GameRanges.h"
#include "game/data/SaveKeys.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "game/shop/ShopOverview.h"
#include "game/town/TownLayer.h"
#include "game/town/TownWalkers.h"

namespace jarbloom::monkey {
namespace {

std::string slotText(int slot) { return "slot " + std::to_string(slot); }

// A sold girl shrinks away in 0.25 s; a second is plenty.
constexpr int kLeavingFrames = 60;

// A key's saved value, or its registry default when it was never written.
int savedInt(jb::KeyValueStore& store, const keys::KeySpec& keySpec, std::initializer_list<int> index = {}) {
  return store.getInt(keys::key(keySpec, index), keySpec.intDefault);
}
bool savedBool(jb::KeyValueStore& store, const keys::KeySpec& keySpec, std::initializer_list<int> index = {}) {
  return store.getBool(keys::key(keySpec, index), keySpec.boolDefault);
}

// The screen layer of type T in the running scene (a scene holds its screen one or two levels
// down, under a transition while one plays).
template <class T>
std::shared_ptr<T> showingScreen() {
  std::shared_ptr<T> found;
  std::function<void(const jb::NodePtr&, int)> look = [&](const jb::NodePtr& node, int depth) {
    if (!node || found) return;
    if (auto screen = std::dynamic_pointer_cast<T>(node)) {
      found = screen;
      return;
    }
    if (depth < 3)
      for (const auto& child : node->getChildren()) look(child, depth + 1);
  };
  look(jb::Director::shared().getRunningScene(), 0);
  return found;
}

// The room layer while it is on screen.
std::shared_ptr<RoomLayer> runningRoom() {
  auto room = RoomLayer::roomlayernode.lock();
  if (!room || !room->isRunning() || !showingScreen<TopScroll>()) return nullptr;
  return room;
}

Problem checkRoomMemory() {
  auto room = runningRoom();
  if (!room) return std::nullopt;
  if (RoomLayer::amountMoney < 0) return "the room's money is " + std::to_string(RoomLayer::amountMoney);
  for (int kind = 1; kind <= kItemKinds; ++kind)
    if (RoomLayer::amountItem[size_t(kind)] < 0)
      return "the room holds " + std::to_string(RoomLayer::amountItem[size_t(kind)]) + " of item " +
             std::to_string(kind);
  for (int type = 1; type <= kGirlTypes; ++type)
    if (RoomLayer::amountCan[size_t(type)] < 0)
      return "the room holds " + std::to_string(RoomLayer::amountCan[size_t(type)]) + " cans of type " +
             std::to_string(type);
  int occupied = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!RoomLayer::emptyCan[size_t(slot)]) continue;
    ++occupied;
    const int level = RoomLayer::putCanLevel[size_t(slot)], type = RoomLayer::putCanType[size_t(slot)];
    if (level < 1 || level > 5) return slotText(slot) + " is at level " + std::to_string(level) + " in the room";
    if (!typeFitsLevel(level, type))
      return slotText(slot) + " holds type " + std::to_string(type) + " at level " + std::to_string(level) +
             " in the room";
  }
  if (room->progress.amountPutCan != occupied)
    return "the room's placed count is " + std::to_string(room->progress.amountPutCan) + " with " +
           std::to_string(occupied) + " slots occupied";
  // Every occupied slot shows one main sprite. A sold girl's sprite shrinks away for a moment
  // after her slot is emptied; one that outstays that is a girl left standing in an empty slot.
  std::array<int, kSlots + 1> shown{};
  static std::map<const jb::Node*, int> leaving;  // a sprite of an empty slot: frames seen so far
  std::map<const jb::Node*, int> stillLeaving;
  for (const auto& sprite : room->sprites.mainSprites) {
    const int slot = sprite ? sprite->getTag() : 0;
    if (slot < 1 || slot > kSlots) return "a main sprite carries the tag " + std::to_string(slot);
    if (RoomLayer::emptyCan[size_t(slot)]) {
      ++shown[size_t(slot)];
      continue;
    }
    const int frames = leaving[sprite.get()] + 1;
    if (frames > kLeavingFrames)
      return "the main sprite of empty " + slotText(slot) + " has stayed " + std::to_string(frames) + " frames";
    stillLeaving[sprite.get()] = frames;
  }
  leaving = std::move(stillLeaving);
  for (int slot = 1; slot <= kSlots; ++slot)
    if (RoomLayer::emptyCan[size_t(slot)] && shown[size_t(slot)] != 1)
      return "occupied " + slotText(slot) + " shows " + std::to_string(shown[size_t(slot)]) + " main sprites";
  if (room->progress.putCanNow < 0 || room->progress.putCanNow > kSlots)
    return "the room count is " + std::to_string(room->progress.putCanNow);
  return std::nullopt;
}

Problem compareRoomWithSave(jb::KeyValueStore& store) {
  auto room = runningRoom();
  if (!room) return std::nullopt;
  auto differs = [](const std::string& what, long memory, long saved) -> Problem {
    if (memory == saved) return std::nullopt;
    return what + ": the room holds " + std::to_string(memory) + ", the save " + std::to_string(saved);
  };
  // Money and items are read through the store as they are saved (their defaults come from the
  // tables while the key is absent, so only a written key is compared).
  if (store.has(keys::key(keys::AmountMoney)))
    if (auto p = differs("money", RoomLayer::amountMoney, savedInt(store, keys::AmountMoney))) return p;
  for (int kind = 1; kind <= kItemKinds; ++kind)
    if (store.has(keys::key(keys::amountItem, {kind})))
      if (auto p = differs("item " + std::to_string(kind), RoomLayer::amountItem[size_t(kind)],
                           savedInt(store, keys::amountItem, {kind})))
        return p;
  for (int type = 1; type <= kGirlTypes; ++type)
    if (auto p = differs("cans of type " + std::to_string(type) + " in stock", RoomLayer::amountCan[size_t(type)],
                         savedInt(store, keys::amountCan, {type})))
      return p;
  if (auto p = differs("room level", TopScroll::roomlevel, savedInt(store, keys::stagelevel))) return p;
  if (auto p = differs("placed count", room->progress.amountPutCan, savedInt(store, keys::amountPutCan))) return p;
  if (auto p = differs("room count", room->progress.putCanNow, savedInt(store, keys::putCanNow))) return p;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const bool occupied = RoomLayer::emptyCan[size_t(slot)];
    if (auto p = differs(slotText(slot) + " occupied", occupied, savedBool(store, keys::emptyCan, {slot}))) return p;
    if (!occupied) continue;
    if (auto p = differs(slotText(slot) + " level", RoomLayer::putCanLevel[size_t(slot)],
                         savedInt(store, keys::putCanLevel, {slot})))
      return p;
    if (auto p = differs(slotText(slot) + " type", RoomLayer::putCanType[size_t(slot)],
                         savedInt(store, keys::putcantype, {slot})))
      return p;
  }
  return std::nullopt;
}

Problem checkShopMemory() {
  // The shop trades through the room's money and stock, which must never go below zero there.
  if (RoomLayer::amountMoney < 0) return "the shop left the money at " + std::to_string(RoomLayer::amountMoney);
  for (int kind = 1; kind <= kItemKinds; ++kind)
    if (RoomLayer::amountItem[size_t(kind)] < 0)
      return "the shop left item " + std::to_string(kind) + " at " + std::to_string(RoomLayer::amountItem[size_t(kind)]);
  for (int type = 1; type <= kGirlTypes; ++type)
    if (RoomLayer::amountCan[size_t(type)] < 0)
      return "the shop left cans of type " + std::to_string(type) + " at " +
             std::to_string(RoomLayer::amountCan[size_t(type)]);
  return std::nullopt;
}

Problem compareShopWithSave(jb::KeyValueStore& store) {
  if (store.has(keys::key(keys::AmountMoney)) && RoomLayer::amountMoney != savedInt(store, keys::AmountMoney))
    return "money: the shop shows " + std::to_string(RoomLayer::amountMoney) + ", the save " +
           std::to_string(savedInt(store, keys::AmountMoney));
  return std::nullopt;
}

Problem checkTownWalkers() {
  auto town = showingScreen<TownLayer>();
  if (!town) return std::nullopt;
  // A fever pours its own ten into the first ten slots, whatever the town holds otherwise, and
  // they walk on after it: past the town's own slots only those ten may be taken.
  const int most = std::max(town->girlsCapacity, TownWalkers::kFeverSlots);
  for (int s = most; s < TownWalkers::kSlots; ++s)
    if (town->walkers.slotAlive[size_t(s)])
      return "a walker in slot " + std::to_string(s) + " of town " + std::to_string(TownLayer::stage) +
             ", which holds " + std::to_string(town->girlsCapacity);
  if (town->girlsCapacity < 0 || town->girlsCapacity > TownWalkers::kSlots)
    return "town capacity " + std::to_string(town->girlsCapacity);
  return std::nullopt;
}

}  // namespace

bool typeFitsLevel(int level, int type) {
  const bool ordinary = type >= 1 && type <= kGirlTypes;
  switch (level) {
    case 1:
    case 2:
    case 3: return ordinary;
    case 4: return ordinary || (type >= 34 && type <= 36);
    case 5: return type >= 41 && type <= 43;
    default: return false;
  }
}

Problem checkSavedState(jb::KeyValueStore& store) {
  auto negative = [&](const std::string& key) -> Problem {
    if (!store.has(key)) return std::nullopt;
    const int value = store.getInt(key);
    if (value >= 0) return std::nullopt;
    return "saved \"" + key + "\" is " + std::to_string(value);
  };
  if (auto p = negative(keys::key(keys::AmountMoney))) return p;
  for (int kind = 1; kind <= kItemKinds; ++kind)
    if (auto p = negative(keys::key(keys::amountItem, {kind}))) return p;
  for (int type = 1; type <= kGirlTypes; ++type)
    if (auto p = negative(keys::key(keys::amountCan, {type}))) return p;
  for (int gene = 1; gene <= kGenes; ++gene)
    if (auto p = negative(keys::key(keys::amountGene, {gene}))) return p;
  int occupied = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!savedBool(store, keys::emptyCan, {slot})) continue;
    ++occupied;
    const int level = savedInt(store, keys::putCanLevel, {slot});
    const int type = savedInt(store, keys::putcantype, {slot});
    if (level < 1 || level > 5) return "saved " + slotText(slot) + " is at level " + std::to_string(level);
    if (!typeFitsLevel(level, type))
      return "saved " + slotText(slot) + " holds type " + std::to_string(type) + " at level " + std::to_string(level);
  }
  const int placed = savedInt(store, keys::amountPutCan);
  if (placed != occupied)
    return "saved placed count \"amountPutCan\" is " + std::to_string(placed) + " with " + std::to_string(occupied) +
           " slots occupied";
  const int roomCount = savedInt(store, keys::putCanNow);
  if (roomCount < 0 || roomCount > kSlots) return "saved room count \"putCanNow\" is " + std::to_string(roomCount);
  const int stage = store.getInt(keys::key(keys::stagelevel), keys::stagelevel.intDefault);
  if (stage < 1 || stage > kRoomLevels) return "saved room level \"stagelevel\" is " + std::to_string(stage);
  return std::nullopt;
}

const std::vector<ScreenCheck>& screenChecks() {
  static const std::vector<ScreenCheck> checks = {
      {"room", [] { return runningRoom() != nullptr; }, checkRoomMemory, compareRoomWithSave},
      {"shop", [] { return showingScreen<ShopOverview>() != nullptr; }, checkShopMemory, compareShopWithSave},
      // The town's genes are read from the save and written straight back, so only its walkers
      // have anything to hold against a bound.
      {"town", [] { return showingScreen<TownLayer>() != nullptr; }, checkTownWalkers,
       [](jb::KeyValueStore&) -> Problem { return std::nullopt; }},
  };
  return checks;
}

}  // namespace jarbloom::monkey
