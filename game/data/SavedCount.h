#pragma once
// The rules every saved number follows on its way in and out of the game.
//
// Counts the game adds to (money, stock, genes, the advert counters) stop at the top of the int
// the store keeps them in, never wrap round to a negative number; a purchase asks roomFor() first
// and is refused when nothing could be added, so no money goes for nothing.
//
// A saved value that only a damaged or hand-edited save can hold (a chapter past the story's
// end, a room level the room has no picture for, a negative price) is read as the nearest value
// the game can use, with one warning naming the key, and the game plays on. The save keeps what
// it holds until the game writes that key again.
#include <climits>
#include <string>
#include <string_view>

namespace jarbloom {

// count + amount, stopped at INT_MIN and INT_MAX.
constexpr int addCapped(int count, long long amount) {
  const long long sum = static_cast<long long>(count) + amount;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// How many more the count can take before it stops at its top (0 when it is there already).
constexpr long long roomFor(int count) { return static_cast<long long>(INT_MAX) - count; }

// `value` read from saved key `key`, within lo..hi: outside it logs one warning (once per key
// and value) saying what the game uses instead, `what` naming the value ("room level").
int savedWithin(std::string_view key, int value, int lo, int hi, std::string_view what);

}  // namespace jarbloom
