#pragma once
// The names and descriptions the data tables give, as the player reads them in the language in
// use. The tables' own cells are Chinese: the save is seeded with them and analytics name items by
// them, so they never change with the language. Every other language has a sibling table beside
// each (Strings::siblingTable: "girlssystem_en.csv") with the same rows and only the text columns;
// a row or column it lacks is a content error, as for any table (check-tables finds it first).
#include <string>

namespace jarbloom::shown {

// A girl type's name: in Chinese the save's copy (`saved`, "girlsname%d"), which is what the game
// has always shown; in another language the sibling table's.
std::string girlName(int type, const std::string& saved);
// From the table in every language, as the workshop's card reads them.
std::string girlName(int type);
std::string girlExplain(int type);
std::string townName(int town);
std::string geneName(int gene);
std::string itemName(int kind);
// The text posted with a picture to Facebook and LINE (twitter.csv).
std::string shareText();

}  // namespace jarbloom::shown
