// The desktop's keys on the real game, headless: Escape closes the top dialog the way its close
// button does and does nothing without one; M mutes and the next launch stays muted; a window
// closed while a dialog is open keeps everything the player had done.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "desktop/DesktopHost.h"
#include "desktop/DesktopSettings.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "tests/support/GameLaunch.h"
#include "tests/support/Harness.h"

namespace {

using jbtest::BootOptions;
using jbtest::Headless;
using jbtest::TempDir;

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// A player past every tutorial, with money and can openers to buy more of.
void prepareRoom(GameApp& app, const BootOptions& o) {
  jbtest::prepareSave(app, o, [](jb::KeyValueStore& store) {
    store.setBool("endstory", true);
    for (int i = 2; i <= 6; ++i) store.setBool("tutorial" + std::to_string(i), true);
    store.setInt("AmountMoney", 1000);
    store.setInt("amountItem1", 3);
  });
}

class DesktopConventions : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = jb::installDesktopHost();
    options_.saveDir = dir_.str();
    prepareRoom(app_, options_);
  }
  void TearDown() override { jb::Audio::shared().setMuted(false); }

  std::unique_ptr<Headless> launch() {
    auto game = std::make_unique<Headless>(app_, options_);
    EXPECT_TRUE(game->started());
    game->seconds(1);
    return game;
  }
  bool press(Headless& game, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    const bool quit = game.runner().handleEvent(key(sym, mod));
    game.seconds(1);
    return quit;
  }
  bool shows(Headless& game, const std::string& picture) { return game.runner().findVisibleByPicture(picture) != nullptr; }
  // Taps the middle of the shown picture; false (and nothing tapped) when it is not on the screen.
  bool tapPicture(Headless& game, const std::string& picture) {
    const jb::NodePtr node = game.runner().findVisibleByPicture(picture);
    if (!node) return false;
    game.tap(game.runner().centreOf(*node));
    return true;
  }

  TempDir dir_;
  BootOptions options_;
  GameApp app_;
  std::shared_ptr<jb::DesktopHost> host_;
};

TEST_F(DesktopConventions, EscapeClosesTheTopDialogLikeItsCloseButtonAndOtherwiseDoesNothing) {
  auto game = launch();
  // The launch advert covers the room.
  ASSERT_TRUE(host_->card()) << "no launch advert on the room";
  EXPECT_FALSE(press(*game, SDLK_ESCAPE));
  EXPECT_FALSE(host_->card()) << "Escape left the advert open";
  ASSERT_TRUE(shows(*game, "homemenu2.png"));

  // Nothing open: Escape changes nothing.
  const auto room = jb::Director::shared().getRunningScene();
  EXPECT_FALSE(press(*game, SDLK_ESCAPE));
  EXPECT_EQ(jb::Director::shared().getRunningScene(), room);
  EXPECT_TRUE(shows(*game, "homemenu2.png"));
  EXPECT_EQ(game->store().getInt("AmountMoney", 0), 1000);

  // The shop, and its quantity popup over it: Escape closes the popup first, then the shop.
  ASSERT_TRUE(tapPicture(*game, "homemenu2.png")) << "homemenu2.png" " is not on the screen";
  game->seconds(1);
  ASSERT_TRUE(shows(*game, "text_shop.png"));
  game->tap({267, 415});  // the can opener's buy button
  game->seconds(0.6);
  ASSERT_TRUE(game->runner().findVisibleByText("1个")) << "the quantity popup did not open";
  press(*game, SDLK_ESCAPE);
  EXPECT_FALSE(game->runner().findVisibleByText("1个")) << "Escape left the quantity popup open";
  EXPECT_TRUE(shows(*game, "text_shop.png")) << "Escape closed more than the top dialog";
  EXPECT_EQ(game->store().getInt("amountItem1", 0), 3) << "closing the popup bought something";
  press(*game, SDLK_ESCAPE);
  EXPECT_FALSE(shows(*game, "text_shop.png"));
  EXPECT_TRUE(shows(*game, "homemenu2.png"));
}

TEST_F(DesktopConventions, MMutesAndUnmutesAndTheNextLaunchRemembers) {
  {
    auto game = launch();
    EXPECT_FALSE(jb::Audio::shared().isMuted());
    press(*game, SDLK_m);
    EXPECT_TRUE(jb::Audio::shared().isMuted());
    // With Ctrl held, M is someone else's shortcut.
    press(*game, SDLK_m, KMOD_LCTRL);
    EXPECT_TRUE(jb::Audio::shared().isMuted());
  }
  jb::Audio::shared().setMuted(false);
  {
    auto game = launch();
    EXPECT_TRUE(jb::Audio::shared().isMuted()) << "the mute was not remembered";
    EXPECT_TRUE(game->runner().desktopSettings().muted);
    press(*game, SDLK_m);
    EXPECT_FALSE(jb::Audio::shared().isMuted());
  }
  EXPECT_FALSE(jb::DesktopSettings::load(dir_.path() / jb::DesktopSettings::kFileName).muted);
}

TEST_F(DesktopConventions, TheRememberedVolumesAreTheAudiosAtLaunch) {
  jb::DesktopSettings settings;
  settings.musicVolume = 0.3f;
  settings.soundVolume = 0.6f;
  ASSERT_TRUE(settings.save(dir_.path() / jb::DesktopSettings::kFileName));
  {
    auto game = launch();
    EXPECT_FLOAT_EQ(jb::Audio::shared().musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(jb::Audio::shared().effectsVolume(), 0.6f);
  }
  jb::Audio::shared().setMusicVolume(1);
  jb::Audio::shared().setEffectsVolume(1);
}

TEST_F(DesktopConventions, ClosingTheWindowDuringADialogLosesNothing) {
  {
    auto game = launch();
    press(*game, SDLK_ESCAPE);  // the advert
    ASSERT_TRUE(tapPicture(*game, "homemenu2.png")) << "homemenu2.png" " is not on the screen";
    game->seconds(1);
    // Two can openers bought, then the quantity popup opened again and left open.
    game->tap({267, 415});
    game->seconds(0.6);
    ASSERT_TRUE(tapPicture(*game, "up.png")) << "up.png" " is not on the screen";
    ASSERT_TRUE(tapPicture(*game, "buy_halfround.png")) << "buy_halfround.png" " is not on the screen";
    game->seconds(0.6);
    game->tap({267, 415});
    game->seconds(0.6);
    ASSERT_TRUE(game->runner().findVisibleByText("1个"));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_TRUE(game->runner().handleEvent(quit)) << "closing the window did not end the game";
    // What the desktop loop does once the window asks to close.
    game->runner().background();
  }
  jb::KeyValueStore::closeShared();
  Headless later(app_, options_);
  ASSERT_TRUE(later.started());
  EXPECT_EQ(later.store().getInt("AmountMoney", 0), 800);
  EXPECT_EQ(later.store().getInt("amountItem1", 0), 5);
}

TEST(DesktopSettingsFile, AMissingOrDamagedFileMeansTheDefaultsAndWhatIsSavedComesBack) {
  TempDir dir;
  const auto file = dir.path() / jb::DesktopSettings::kFileName;
  EXPECT_FALSE(jb::DesktopSettings::load(file).muted);
  jb::DesktopSettings settings;
  settings.muted = true;
  settings.fullscreen = true;
  settings.window = jb::DesktopSettings::Place{12, 34, 400, 710};
  settings.language = "en";
  settings.musicVolume = 0.25f;
  settings.soundVolume = 0.75f;
  ASSERT_TRUE(settings.save(file));
  const auto back = jb::DesktopSettings::load(file);
  EXPECT_EQ(back.language, "en");
  EXPECT_FLOAT_EQ(back.musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(back.soundVolume, 0.75f);
  EXPECT_TRUE(back.muted);
  EXPECT_TRUE(back.fullscreen);
  ASSERT_TRUE(back.window);
  EXPECT_EQ(back.window->x, 12);
  EXPECT_EQ(back.window->height, 710);
  for (const char* damaged : {"{ \"muted\": tr", "[1, 2]", "{\"window\": {\"x\": 1}}", "{\"muted\": 3}",
                               "{\"musicVolume\": \"loud\", \"muted\": true}", "{\"language\": 5, \"muted\": true}"}) {
    std::ofstream(file, std::ios::trunc) << damaged;
    const auto read = jb::DesktopSettings::load(file);
    EXPECT_FALSE(read.muted) << damaged;
    EXPECT_FALSE(read.window) << damaged;
    EXPECT_EQ(read.language, "") << damaged;
    EXPECT_FLOAT_EQ(read.musicVolume, 1.0f) << damaged;
  }
  // A volume out of range is taken at its nearest end.
  std::ofstream(file, std::ios::trunc) << "{\"musicVolume\": 7, \"soundVolume\": -2}";
  EXPECT_FLOAT_EQ(jb::DesktopSettings::load(file).musicVolume, 1.0f);
  EXPECT_FLOAT_EQ(jb::DesktopSettings::load(file).soundVolume, 0.0f);
}

}  // namespace
