/*
 * Looks up each displayed text by row and column in the table for the language in use; except for
 * the two-argument girlName in Chinese, every lookup ends in cell, which asks for the language on
 * each call, so no text is kept here across a language change.
 */
#include "game/text/TableTexts.h"

#include "game/data/GetCSVdata.h"
#include "game/text/Strings.h"

namespace jarbloom::shown {

namespace {

std::string cell(std::string_view table, int row, std::string_view column) {
  return GetCSVdata::textCell(Strings::siblingTable(table, Strings::language()), row, column);
}

}  // namespace

std::string girlName(int type, const std::string& saved) {
  return Strings::language() == Language::Chinese ? saved : girlName(type);
}

std::string girlName(int type) { return cell("girlssystem.csv", type, "GIRLSNAME"); }
std::string girlExplain(int type) { return cell("girlssystem.csv", type, "GIRLSEXPLAIN"); }
std::string townName(int town) { return cell("townsname.csv", town, "TOWNSNAME"); }
std::string geneName(int gene) { return cell("dnaname.csv", gene, "DNANAME"); }
std::string itemName(int kind) { return cell("itemsystem.csv", kind, "ITEMNAMES"); }
std::string shareText() { return cell("twitter.csv", 1, "twitter"); }

}  // namespace jarbloom::shown
