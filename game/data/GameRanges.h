#pragma once
// The game's index ranges, one definition for every screen and tool. Each runs from 1 (walker
// positions from 0); arrays indexed by one keep entry 0 empty and have one entry more.
namespace jarbloom {

inline constexpr int kSlots = 40;        // can slots in the room
inline constexpr int kGirlTypes = 29;    // ordinary girl types; 34..36 and 41..43 are looks, not types
inline constexpr int kItemKinds = 4;     // 1 can opener, 2 hand cream, 3 cosmetics, 4 preservative
inline constexpr int kGenes = 10;        // gene numbers
inline constexpr int kGeneSlots = 4;     // gene requirements per girl type
inline constexpr int kTowns = 8;
inline constexpr int kFirstUnlockTown = 2;  // town 1 is open from the start
inline constexpr int kWalkerKinds = 16;
inline constexpr int kRoomLevels = 4;
// "girlsrandom" of a walker position where nobody walks.
inline constexpr int kNoWalker = 1000;

// The values a girl type's recipe may hold, in girlssystem.csv and in the save's copy of it alike:
// a cost is never negative (it would pay the player), a gene slot names no gene (0) or one of the
// genes; the eye pause is at least a second.
struct ValueRange {
  int lo = 0;
  int hi = 0;
};
inline constexpr ValueRange kCostRange{0, 2147483647};       // NEEDMONEY, NEEDDNACOUNT, prices
inline constexpr ValueRange kGeneSlotRange{0, kGenes};       // NEEDDNA
inline constexpr ValueRange kEyePauseRange{1, 2147483647};   // EYECOUNT, MOUTHCOUNT

}  // namespace jarbloom
