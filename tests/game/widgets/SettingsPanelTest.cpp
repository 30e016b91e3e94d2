// The settings panel on the real game, headless: opened from the gear in the room and in the town
// and closed by Escape, the screen under it out of reach; its sliders dragged, heard by the mixer
// at once and remembered beside the save; its mute in step with the M key; the language switched
// mid-game in the room and in the town, each rebuilt in English with what it held; and a damaged
// settings file that still opens it, on the defaults.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "desktop/DesktopSettings.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "engine/ui/Button.h"
#include "game/app/Version.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/text/Strings.h"
#include "game/widgets/SettingsPanel.h"
#include "game/widgets/VolumeSlider.h"
#include "tests/game/town/TownTestSupport.h"
#include "tests/support/ScreenTexts.h"

namespace {

namespace K = jarbloom::keys;
using jarbloom::Language;
using jarbloom::SettingsPanel;
using jarbloom::Strings;

// The mixer's music volume at full, under the effects (engine/audio/Audio.h).
constexpr int kFullMusic = MIX_MAX_VOLUME * 6 / 10;

// Also writes down whether the banner is shown.
class BannerHost : public towntest::RecordingHost {
 public:
  void showHeaderAd(bool show, int) override { bannerShown = show; }
  bool bannerShown = false;
};

class SettingsPanelTest : public towntest::TownFixture {
 protected:
  void SetUp() override {
    TownFixture::SetUp();
    banner_ = std::make_shared<BannerHost>();
    host_ = banner_;
    jarbloom::HostBridge::install(host_);
  }
  void TearDown() override {
    TownFixture::TearDown();
    Strings::use(Language::Chinese);
    auto& audio = jb::Audio::shared();
    audio.setMuted(false);
    audio.setMusicVolume(1);
    audio.setEffectsVolume(1);
    audio.close();
  }

  // Every tutorial done and a grown girl of type 3 in slot 1, in a view that is not the default.
  void prepareWithGirl(const std::function<void(jb::KeyValueStore&)>& extra = {}) {
    prepare([extra](jb::KeyValueStore& s) {
      s.setBool(K::key(K::emptyCan, 1), true);
      s.setInt(K::key(K::putCanLevel, 1), 4);
      s.setInt(K::key(K::putcantype, 1), 3);
      s.setFloat(K::key(K::canPositionX, 1), 300);
      s.setFloat(K::key(K::canPositionY, 1), 700);
      s.setInt(K::key(K::amountPutCan), 1);
      s.setInt(K::key(K::putCanNow), 1);
      s.setInt(K::key(K::AmountMoney), 1234);
      s.setInt(K::key(K::stagelevel), 4);
      s.setFloat(K::key(K::myScale), 0.5f);
      s.setFloat(K::key(K::myPositonX), 0);
      s.setFloat(K::key(K::myPositionY), -200);
      if (extra) extra(s);
    });
  }

  std::shared_ptr<BannerHost> banner_;

  std::filesystem::path settingsFile() const { return dir_.path() / jb::DesktopSettings::kFileName; }

  // The gear tapped and the panel grown open.
  std::shared_ptr<SettingsPanel> openPanel() {
    auto gear = game().byPicture("settings.png");
    EXPECT_TRUE(gear) << "no gear on the screen";
    if (!gear) return nullptr;
    runner().tap(jb::Runner::centreOf(*gear));
    seconds(0.6);
    auto panel = SettingsPanel::showing();
    EXPECT_TRUE(panel && panel->isSettled()) << "the gear opened no panel";
    return panel && panel->isSettled() ? panel : nullptr;
  }

  // The panel's own texts with a Chinese character in them, but the name of the Chinese language
  // itself: a language is offered in its own words, so that a player who reads only it finds it.
  static std::string chineseInPanel(const SettingsPanel& panel) {
    return jbtest::chineseLeft(panel, "panel", {Strings::get("settings.language.zh")});
  }

  // Drags `slider`'s knob to `value` of its bar, checking `during` while the finger is still down.
  void dragSlider(jarbloom::VolumeSlider& slider, float value, const std::function<void()>& during = {}) {
    const jb::Vec2 from = jb::Runner::centreOf(*slider.knob());
    const jb::Vec2 to = slider.convertToWorldSpace({slider.length() * value, slider.getContentSize().height / 2});
    runner().touchDown(from);
    for (int i = 1; i <= 10; ++i) {
      frames(1);
      runner().touchMove(from + (to - from) * (float(i) / 10));
    }
    frames(1);
    if (during) during();
    runner().touchUp(to);
    frames(1);
  }

  std::shared_ptr<jb::Button> choiceTitled(const std::string& title) {
    auto node = game().byText(title);
    return node ? std::dynamic_pointer_cast<jb::Button>(node->getParent()->shared_from_this()) : nullptr;
  }
};

TEST_F(SettingsPanelTest, TheGearOpensItInTheRoomAndTheTownItTakesEveryTouchAndEscapeClosesIt) {
  prepareWithGirl();
  launch();
  ASSERT_TRUE(RoomLayer::roomlayernode.lock());
  auto panel = openPanel();
  ASSERT_TRUE(panel);
  auto room = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(room);
  EXPECT_TRUE(room->cover.dialogOpen) << "the room goes on taking touches under the panel";
  EXPECT_FALSE(banner_->bannerShown) << "the banner stays over the panel";

  // The town button under the dim takes nothing: the room stays.
  auto townButton = game().byPicture("homemenu3.png");
  ASSERT_TRUE(townButton);
  runner().tap(jb::Runner::centreOf(*townButton));
  seconds(1);
  EXPECT_TRUE(towntest::settled<TopScroll>()) << "a tap under the panel left the room";
  EXPECT_TRUE(SettingsPanel::showing());
  // Nor does the wheel zoom the room.
  const float zoom = room->getScale();
  runner().zoom({160, 300}, 1.3f);
  frames(2);
  EXPECT_FLOAT_EQ(room->getScale(), zoom) << "the room zoomed under the panel";

  ASSERT_TRUE(runner().closeTopDialog()) << "Escape found no close button on the panel";
  seconds(0.6);
  EXPECT_FALSE(SettingsPanel::showing());
  EXPECT_FALSE(room->cover.dialogOpen) << "the room still thinks a dialog is open";
  EXPECT_TRUE(banner_->bannerShown) << "the banner did not come back";
  runner().tap(jb::Runner::centreOf(*townButton));
  seconds(1);
  EXPECT_TRUE(towntest::settled<TownLayer>()) << "the room took no touches after the panel closed";

  ASSERT_TRUE(openTown());
  ASSERT_TRUE(openPanel());
  EXPECT_FALSE(banner_->bannerShown);
  // A woman under the panel is not caught.
  const int before = store().getInt(K::key(K::amountGene, 1), 0);
  town_->girlscreate(true, false);
  ASSERT_FALSE(walkers().empty());
  touchWalker(*walkers().back());
  seconds(0.5);
  EXPECT_EQ(store().getInt(K::key(K::amountGene, 1), 0), before);
  EXPECT_FALSE(walkers().empty());
  ASSERT_TRUE(runner().closeTopDialog());
  seconds(0.6);
  EXPECT_FALSE(SettingsPanel::showing());
  EXPECT_TRUE(banner_->bannerShown);
}

TEST_F(SettingsPanelTest, TheGearRefusesWhileTheScreenHoldsWhatARebuildWouldLose) {
  prepareWithGirl();
  launch();
  auto room = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(room);
  auto tapGear = [this] {
    auto gear = game().byPicture("settings.png");
    ASSERT_TRUE(gear);
    runner().tap(jb::Runner::centreOf(*gear));
    seconds(0.6);
  };
  // Her popup is open.
  auto her = room->mainSpriteOf(1);
  ASSERT_TRUE(her);
  runner().tap(jb::Runner::centreOf(*her));
  seconds(0.6);
  ASSERT_TRUE(room->girlPopup->isOpen());
  tapGear();
  EXPECT_FALSE(SettingsPanel::showing()) << "opened over the girl's popup";
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");

  // A fever runs in the town.
  ASSERT_TRUE(openTown());
  town_->startFever(false);
  tapGear();
  EXPECT_FALSE(SettingsPanel::showing()) << "opened during a fever, which a rebuild would end";
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
}

TEST_F(SettingsPanelTest, TheRoomShowsTheGearOnlyOnceTheTutorialsTipsAreClosed) {
  prepareWithGirl([](jb::KeyValueStore& s) { s.setBool(K::key(K::tutorial6), false); });
  launch();
  seconds(1);
  EXPECT_FALSE(game().byPicture("settings.png")) << "the gear is offered in the middle of the tutorial";
  for (int page = 0; page < 10 && game().byPicture("next.png"); ++page) {
    ASSERT_TRUE(game().tapPicture("next.png"));
    seconds(0.8);
  }
  ASSERT_FALSE(game().byPicture("next.png")) << "the tips did not close";
  EXPECT_TRUE(openPanel()) << "no gear once the tips are over";
}

TEST_F(SettingsPanelTest, TheSlidersReachTheMixerAtOnceAndAreRememberedWhenLetGo) {
  prepare();
  launch();
  // Headless runs have no sound; the dummy driver gives the mixer the tests read back.
  if (!jb::Audio::shared().open(true)) GTEST_SKIP() << "no audio device, not even the dummy one";
  jb::Audio::shared().playBackgroundMusic("room.mp3");
  auto panel = openPanel();
  ASSERT_TRUE(panel && panel->musicSlider() && panel->soundSlider());

  dragSlider(*panel->musicSlider(), 0.25f, [&] {
    EXPECT_NEAR(Mix_VolumeMusic(-1), kFullMusic * 0.25, 1.5) << "not heard while the finger is down";
    EXPECT_FLOAT_EQ(jb::DesktopSettings::load(settingsFile()).musicVolume, 1.0f)
        << "written on every move rather than once, when let go";
  });
  EXPECT_NEAR(panel->musicSlider()->value(), 0.25f, 0.011f);
  EXPECT_FLOAT_EQ(jb::DesktopSettings::load(settingsFile()).musicVolume, panel->musicSlider()->value());

  dragSlider(*panel->soundSlider(), 0.5f);
  EXPECT_NEAR(Mix_MasterVolume(-1), MIX_MAX_VOLUME * 0.5, 1.5);
  EXPECT_FLOAT_EQ(jb::DesktopSettings::load(settingsFile()).soundVolume, panel->soundSlider()->value());
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3") << "the new loudness is not let heard";

  // Past the bar's end is the end, not beyond it.
  dragSlider(*panel->musicSlider(), 1.4f);
  EXPECT_FLOAT_EQ(panel->musicSlider()->value(), 1.0f);
  EXPECT_NEAR(Mix_VolumeMusic(-1), kFullMusic, 0.5);

  // The next launch starts at the volumes the sliders left.
  h_.reset();
  jb::Audio::shared().setEffectsVolume(1);
  launch();
  EXPECT_FLOAT_EQ(jb::Audio::shared().effectsVolume(), 0.5f);
}

TEST_F(SettingsPanelTest, TheMuteIsTheMKeysAndHeadlessOffersNoFullScreen) {
  prepare();
  launch();
  ASSERT_TRUE(openPanel());
  EXPECT_FALSE(game().byText("全屏")) << "a run with no window offers full screen";
  auto on = choiceTitled("开"), off = choiceTitled("关");
  ASSERT_TRUE(on && off);
  EXPECT_EQ(off->pictureName(), "choice_on.png");

  SDL_Event m{};
  m.type = SDL_KEYDOWN;
  m.key.keysym.sym = SDLK_m;
  runner().handleEvent(m);
  frames(1);
  EXPECT_TRUE(jb::Audio::shared().isMuted());
  EXPECT_EQ(on->pictureName(), "choice_on.png") << "the panel did not follow the M key";

  runner().tap(jb::Runner::centreOf(*off));
  frames(1);
  EXPECT_FALSE(jb::Audio::shared().isMuted());
  EXPECT_FALSE(jb::DesktopSettings::load(settingsFile()).muted);
  EXPECT_EQ(off->pictureName(), "choice_on.png");
  runner().tap(jb::Runner::centreOf(*on));
  frames(1);
  EXPECT_TRUE(jb::Audio::shared().isMuted());
  EXPECT_TRUE(jb::DesktopSettings::load(settingsFile()).muted);
}

TEST_F(SettingsPanelTest, EnglishChosenInTheRoomRebuildsItInEnglishWithItsGirlAndViewAndIsRemembered) {
  prepareWithGirl();
  launch();
  auto before = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(before);
  // The player zooms in first: the rebuilt room shows the view as she left it, not as saved.
  const float savedZoom = before->getScale();
  runner().zoom({160, 300}, 1.3f);
  frames(2);
  ASSERT_NE(before->getScale(), savedZoom);
  const jb::Vec2 view = before->getPosition();
  const float zoom = before->getScale();
  ASSERT_TRUE(openPanel());
  ASSERT_TRUE(game().tapText("English"));
  seconds(1.2);

  EXPECT_EQ(Strings::language(), Language::English);
  auto after = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(after);
  EXPECT_NE(after, before) << "the room was not built again";
  EXPECT_TRUE(towntest::settled<TopScroll>());
  // The same girl, in the scene and in the save; the same money; the same view.
  EXPECT_TRUE(RoomLayer::emptyCan[1]);
  EXPECT_EQ(RoomLayer::putCanLevel[1], 4);
  EXPECT_EQ(RoomLayer::putCanType[1], 3);
  auto her = after->mainSpriteOf(1);
  ASSERT_TRUE(her) << "the rebuilt room shows no girl in her slot";
  EXPECT_EQ(her->pictureName(), before->mainSpriteOf(1)->pictureName());
  EXPECT_EQ(onDisk(K::key(K::putCanLevel, 1)), "int 4");
  EXPECT_EQ(onDisk(K::key(K::AmountMoney)), "int 1234");
  EXPECT_FLOAT_EQ(after->getPositionX(), view.x);
  EXPECT_FLOAT_EQ(after->getPositionY(), view.y);
  EXPECT_FLOAT_EQ(after->getScale(), zoom);

  // The panel is open again on the new room, in English.
  auto panel = SettingsPanel::showing();
  ASSERT_TRUE(panel && panel->isSettled()) << "the panel did not open again after the switch";
  EXPECT_TRUE(game().byText("Settings"));
  EXPECT_EQ(chineseInPanel(*panel), "");
  EXPECT_EQ(jb::DesktopSettings::load(settingsFile()).language, "en");

  // Its about page too.
  ASSERT_TRUE(game().tapText("About"));
  seconds(0.2);
  ASSERT_EQ(panel->page(), SettingsPanel::Page::About);
  EXPECT_TRUE(game().byText("Version " + std::string(jarbloom::kVersion)));
  EXPECT_EQ(chineseInPanel(*panel), "");

  // A kill, and the next launch without --lang is in English.
  h_.reset();
  Strings::use(Language::Chinese);
  launch();
  EXPECT_EQ(Strings::language(), Language::English);
}

TEST_F(SettingsPanelTest, EnglishChosenInTheTownRebuildsItWithItsWomenAndCatchesAndNoWomanForFree) {
  prepare();
  launch();
  ASSERT_TRUE(openTown(1, 0));
  for (int i = 0; i < 4; ++i) town_->girlscreate(true, false);
  ASSERT_GE(walkers().size(), 4u);
  touchWalker(*walkers().front());
  seconds(0.5);
  auto genes = [this] {
    std::string all;
    for (int g = 1; g <= jarbloom::kGenes; ++g) all += onDisk(K::key(K::amountGene, g)) + ",";
    return all;
  };
  const std::string caught = genes();
  // The women the town keeps (the one caught runs off and is not among them).
  std::set<int> alive;
  for (int slot = 0; slot < town_->girlsCapacity; ++slot)
    if (store().getBool(K::key(K::girlsalive, slot, 1), false)) alive.insert(slot);
  ASSERT_EQ(alive.size(), walkers().size() - 1);
  // An hour in the town before the switch: the rebuild must not take it for an hour away, which
  // brings new women.
  jb::clock::advance(3600);
  auto before = town_;
  ASSERT_TRUE(openPanel());
  ASSERT_TRUE(game().tapText("English"));
  seconds(1.2);

  auto after = towntest::settled<TownLayer>();
  ASSERT_TRUE(after);
  EXPECT_NE(after, before) << "the town was not built again";
  town_ = after;
  std::set<int> back;
  for (const auto& w : walkers()) back.insert(w->getTag());
  EXPECT_EQ(back, alive) << "the rebuilt town has other women than it had";
  EXPECT_EQ(after->catchUpCount, 0);
  EXPECT_EQ(genes(), caught);
  EXPECT_EQ(jbtest::chineseLeft(*after, "town", {Strings::get("settings.language.zh")}), "");
  auto panel = SettingsPanel::showing();
  ASSERT_TRUE(panel && panel->isSettled());
  EXPECT_EQ(chineseInPanel(*panel), "");
}

TEST_F(SettingsPanelTest, ADamagedSettingsFileStillOpensThePanelOnTheDefaultsWithOneWarning) {
  prepare();
  {
    std::ofstream damaged(settingsFile(), std::ios::trunc);
    damaged << "{\"musicVolume\": 0.2, \"muted\": tru";
  }
  std::vector<std::string> warnings;
  static std::vector<std::string>* sink = nullptr;
  sink = &warnings;
  jb::setLogSink([](std::string_view line) { sink->emplace_back(line); });
  launch();
  auto panel = openPanel();
  jb::setLogSink(nullptr);
  ASSERT_TRUE(panel && panel->musicSlider() && panel->soundSlider());
  EXPECT_FLOAT_EQ(panel->musicSlider()->value(), 1.0f);
  EXPECT_FLOAT_EQ(panel->soundSlider()->value(), 1.0f);
  auto off = choiceTitled("关");
  ASSERT_TRUE(off);
  EXPECT_EQ(off->pictureName(), "choice_on.png") << "muted, from a file that could not be read";
  EXPECT_EQ(Strings::language(), Language::Chinese);
  int aboutTheFile = 0;
  for (const auto& w : warnings) aboutTheFile += w.find("desktop.json") != std::string::npos;
  EXPECT_EQ(aboutTheFile, 1);
}

}  // namespace
