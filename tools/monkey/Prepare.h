#pragma once
// A busy save for the monkey to start from: a player past the story and every tutorial, in an
// extended room with cans, babies, girls, a plain-looking girl and an old woman, money, items,
// cans in stock and genes, so that every screen the menus lead to has something to do.
#include <string>

namespace jarbloom::monkey {

// Launches the game once on `saveDir` (which seeds it as a first run does), then writes the busy
// state over it in one commit, with `slots` (1..40) slots occupied. `atTheTop`: the counts an
// edited save can push to the top of an int (money, stock, genes, the advert and trip counters,
// the completed girls) start there, and the girls' names far past their length limit, so that
// every addition the monkey makes meets its cap. Returns 0, or 3 when the game does not start.
int prepareBusySave(const std::string& saveDir, const std::string& contentDir, double clock, int slots = 8,
                    bool atTheTop = false);

}  // namespace jarbloom::monkey
