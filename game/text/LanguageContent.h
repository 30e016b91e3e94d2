#pragma once
// What a language changes in the content besides its texts. English sets its letters in a Latin
// face (Quicksand Bold) in front of the game font, which still draws every character the Latin
// face lacks (a Chinese name, a heart); and it takes pictures that have words drawn into them from
// the content folder's "en/" when it holds an English copy, the shared (Chinese) picture otherwise.
// Chinese uses the game font and the shared pictures alone, as they always were.
#include "game/text/Language.h"

namespace jarbloom {

// The Latin face in the content folder.
inline constexpr const char* kLatinFont = "fonts/quicksand-bold.ttf";
// The folder of a language's own pictures ("en"); empty for Chinese.
const char* pictureFolder(Language language);

// Sets the font and picture lookups for `language`. Pictures already loaded in another language
// are dropped from the texture cache, so the next screen built loads them again.
void useLanguageContent(Language language);

}  // namespace jarbloom
