// The platform's settings as the game's panel reaches them: the runner is them while it runs (and
// what it is told reaches the audio and desktop.json), and once it is gone the built-in ones,
// which keep them in memory, answer instead of a runner that no longer exists.
#include <gtest/gtest.h>

#include "desktop/DesktopSettings.h"
#include "engine/audio/Audio.h"
#include "engine/platform/PlatformSettings.h"
#include "tests/support/Harness.h"

namespace {

TEST(PlatformSettings, TheRunnerIsThemWhileItRunsAndTheBuiltInOnesAfterwards) {
  jbtest::TempDir dir;
  jbtest::SceneApp app([] { return jb::Scene::create(); });
  jbtest::BootOptions options;
  options.saveDir = dir.str();
  {
    jbtest::Headless game(app, options);
    ASSERT_TRUE(game.started());
    auto& settings = jb::PlatformSettings::current();
    EXPECT_EQ(&settings, static_cast<jb::PlatformSettings*>(&game.runner()));
    EXPECT_FALSE(settings.canFullscreen()) << "a headless run offers full screen";
    const auto file = dir.path() / jb::DesktopSettings::kFileName;
    settings.setMusicVolume(0.4f);
    settings.setSoundVolume(7.0f);  // clamped, as the audio takes it
    EXPECT_FLOAT_EQ(jb::Audio::shared().musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(settings.soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(jb::DesktopSettings::load(file).musicVolume, 1.0f)
        << "a volume is written when the slider is let go, not on every move";
    settings.remember();
    EXPECT_FLOAT_EQ(jb::DesktopSettings::load(file).musicVolume, 0.4f);
    // The mute and the language are written at once.
    settings.setMuted(true);
    settings.setLanguage("en");
    EXPECT_TRUE(jb::DesktopSettings::load(file).muted);
    EXPECT_EQ(jb::DesktopSettings::load(file).language, "en");
  }
  auto& builtIn = jb::PlatformSettings::current();
  builtIn.setMuted(false);
  EXPECT_FALSE(jb::Audio::shared().isMuted());
  builtIn.setMusicVolume(1);
  builtIn.setSoundVolume(1);
  EXPECT_FALSE(builtIn.canFullscreen());
}

}  // namespace
