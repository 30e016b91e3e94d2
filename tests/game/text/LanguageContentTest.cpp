// What the language changes besides the texts: English takes the pictures with words from the
// pack's en/ folder and sets Latin letters in the Latin face; Chinese takes neither. A picture
// without an English copy is the shared one, quietly.
#include <gtest/gtest.h>

#include "engine/graphics/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/text/FontCache.h"
#include "game/text/LanguageContent.h"
#include "game/text/Strings.h"

namespace {

using jarbloom::Language;
using jarbloom::Strings;
namespace fs = std::filesystem;

class LanguageContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& files = jb::FileUtils::shared();
    savedRoot_ = files.contentRoot();
    files.setContentRoot(JB_CONTENT_DIR);
    files.setSearchPaths({});
  }
  void TearDown() override {
    Strings::use(Language::Chinese);
    jb::FileUtils::shared().setContentRoot(savedRoot_);
  }
  // Where the picture the game asks for by `name` is read from, relative to the pack.
  static std::string source(const char* name) {
    const jb::TexturePtr t = jb::TextureCache::shared().addImage(name);
    return t->fromFile() ? fs::relative(t->path(), JB_CONTENT_DIR).string() : "(placeholder)";
  }
  fs::path savedRoot_;
};

TEST_F(LanguageContentTest, EnglishTakesThePicturesWithWordsFromItsFolderAndTheRestAsTheyAre) {
  jb::resetWarnOnce();
  Strings::use(Language::English);
  EXPECT_EQ(jb::FontCache::shared().latinFont(), jarbloom::kLatinFont);
  const struct { const char* name; const char* english; } cases[] = {
      {"skip.png", "en/skip.png"},   {"buy.png", "en/buy.png"},   {"text_shop.png", "en/text_shop.png"},
      {"create.png", "en/create.png"}, {"text_back1.png", "en/text_back1.png"},
      // No words in them: no copies, and no warning that there are none.
      {"bg_whitewall.png", "bg_whitewall.png"}, {"close_yellow.png", "close_yellow.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(source(c.name), c.english) << c.name;
  EXPECT_EQ(jb::warnOnceCount(), 0);

  // Back to Chinese: the pictures loaded in English are not kept, the shared ones come back.
  Strings::use(Language::Chinese);
  EXPECT_EQ(jb::FontCache::shared().latinFont(), "");
  for (const auto& c : cases) EXPECT_EQ(source(c.name), c.name) << c.name;
  EXPECT_EQ(jb::warnOnceCount(), 0);
}

TEST_F(LanguageContentTest, TheLatinFaceIsPackedAndDrawsLatinLetters) {
  const std::string path = jb::FileUtils::shared().fullPathForFilename(jarbloom::kLatinFont);
  ASSERT_FALSE(path.empty()) << "the pack has no " << jarbloom::kLatinFont;
  const jb::FontSet english = [] {
    Strings::use(Language::English);
    return jb::FontCache::shared().fontSet("fonts/rounded-mplus-1c-heavy.ttf", 30);
  }();
  ASSERT_EQ(english.faceCount(), 2u);
  const auto runs = english.runs("Skip 跳过");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].face, 0u) << "the Latin letters in the Latin face";
  EXPECT_EQ(runs[1].face, 1u) << "the Chinese in the game font";
  Strings::use(Language::Chinese);
  EXPECT_EQ(jb::FontCache::shared().fontSet("fonts/rounded-mplus-1c-heavy.ttf", 30).faceCount(), 1u);
}

}  // namespace
