#pragma once
// The texts a script looks for (tap-text, expect-text, tap-picture-beside) are written as the
// Chinese screens show them, so that one script plays the game in every language: in another
// language a text is also looked for as the strings tables and the data tables give it there. A
// text the tables do not know (an English one, a number) is looked for as it is.
#include <string>
#include <vector>

namespace jarbloom {

// `text` first, then what it reads as in the language in use: a strings-table text by its key; a
// text made from a pattern ("%s（%d）", "%d円") with its values put into that language's pattern,
// a name among them put in that language too; a data table's name.
std::vector<std::string> scriptTextInLanguage(const std::string& text);

}  // namespace jarbloom
