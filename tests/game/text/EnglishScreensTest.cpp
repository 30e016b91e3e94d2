// The game played in English as a player starts it (--lang en): the story, the town with its
// perfume popup, the area select, the shop and the workshop show no Chinese, the data tables'
// names (girls, towns, genes, items) included; the choice is remembered for the next launch, and a damaged
// settings file falls back to the defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/system/Log.h"
#include "game/shop/ShopOverview.h"
#include "game/text/Strings.h"
#include "game/workshop/CreateCanOverview.h"
#include "tests/game/town/TownTestSupport.h"
#include "tests/support/ScreenTexts.h"

namespace {

namespace K = jarbloom::keys;
using jarbloom::Language;
using jarbloom::Strings;

class EnglishScreensTest : public towntest::TownFixture {
 protected:
  void TearDown() override {
    TownFixture::TearDown();
    Strings::use(Language::Chinese);
  }

  // Every text of the running scene, shown or hidden, that holds a Chinese character.
  static std::string chineseLeft(const std::string& screen) {
    return jbtest::chineseLeft(*jb::Director::shared().getRunningScene(), screen, {});
  }
};

TEST_F(EnglishScreensTest, TheTownAreaSelectShopAndWorkshopShowNoChinese) {
  prepare([](jb::KeyValueStore& s) {
    s.setInt(K::key(K::dougaamount), 3);
    s.setInt(K::key(K::snsamount), 1);
  });
  language_ = "en";
  host_->videoReady = true;
  launch();
  ASSERT_EQ(Strings::language(), Language::English);
  ASSERT_TRUE(openTown(1));
  runner().tap(town_->perfumeButton->getPosition());
  seconds(0.6);
  ASSERT_TRUE(town_->popupOpen);
  EXPECT_TRUE(game().byText("3 left (9 a day)"));
  EXPECT_TRUE(game().byText("Golden perfume"));
  std::string left = chineseLeft("town");

  jb::Director::shared().replaceScene(Overview::createScene());
  frames(2);
  left += chineseLeft("area select");
  jb::Director::shared().replaceScene(ShopOverview::createScene());
  frames(2);
  left += chineseLeft("shop");
  jb::Director::shared().replaceScene(CreateCanOverview::createScene());
  frames(2);
  left += chineseLeft("workshop");
  EXPECT_EQ(left, "");
}

TEST_F(EnglishScreensTest, TheOpeningStoryIsToldFromTheEnglishStoryTable) {
  language_ = "en";
  launch();  // a new save: the story
  seconds(14);
  std::vector<std::string> texts;
  jbtest::collectTexts(*jb::Director::shared().getRunningScene(), texts);
  std::string all;
  for (const auto& t : texts) all += t + "|";
  EXPECT_NE(all.find(GetCSVdata::textCell("text_en.csv", 1, "STAGE1")), std::string::npos) << all;
  EXPECT_EQ(chineseLeft("story"), "");
}

TEST_F(EnglishScreensTest, TheStorysButtonsShowTheirWordsInTheLanguagePlayed) {
  // The skip button has its word drawn into the picture: English reads the English copy, Chinese
  // the picture as it always was.
  for (const char* lang : {"en", "zh"}) {
    SCOPED_TRACE(lang);
    language_ = lang;
    launch();  // a new save: the story
    seconds(0.5);
    auto skip = std::dynamic_pointer_cast<jb::Sprite>(game().byPicture("skip.png"));
    ASSERT_TRUE(skip);
    ASSERT_TRUE(skip->getTexture() && skip->getTexture()->fromFile());
    const std::string path = skip->getTexture()->path();
    const bool english = path.ends_with("/en/skip.png");
    EXPECT_EQ(english, std::string(lang) == "en") << path;
    h_.reset();
    std::filesystem::remove_all(dir_.path() / "save.db");
    std::filesystem::remove(dir_.path() / "desktop.json");
  }
}

TEST_F(EnglishScreensTest, TheLanguageIsRememberedBesideTheSaveAndADamagedFileGivesChinese) {
  prepare();
  language_ = "en";
  launch();
  EXPECT_EQ(Strings::language(), Language::English);
  h_.reset();
  Strings::use(Language::Chinese);

  // No --lang: the remembered English, as a relaunch after a kill finds it.
  language_ = "";
  launch();
  EXPECT_EQ(Strings::language(), Language::English);
  h_.reset();

  // --lang wins over what is remembered, and is remembered in its place.
  language_ = "zh";
  launch();
  EXPECT_EQ(Strings::language(), Language::Chinese);
  h_.reset();
  language_ = "";
  launch();
  EXPECT_EQ(Strings::language(), Language::Chinese);
  h_.reset();

  {
    std::ofstream damaged(dir_.path() / "desktop.json", std::ios::trunc);
    damaged << "{\"language\": \"en\", \"muted\": tru";
  }
  Strings::use(Language::English);
  launch();
  EXPECT_EQ(Strings::language(), Language::Chinese) << "the defaults, not what was in use before";
}

}  // namespace
