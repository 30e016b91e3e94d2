// The mute of the desktop's M key, heard through SDL_mixer's dummy device.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/system/FileUtils.h"

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    jb::FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
    if (!jb::Audio::shared().open(true)) GTEST_SKIP() << "no audio device, not even the dummy one";
  }
  void TearDown() override {
    jb::Audio::shared().setMuted(false);
    jb::Audio::shared().close();
  }
};

TEST_F(AudioTest, ALoopingSoundMutedAndUnmutedIsHeardAgainAtItsOwnGain) {
  auto& audio = jb::Audio::shared();
  const int channel = audio.playEffect("level3.mp3", true, 1.0f, 0.0f, 0.5f);
  ASSERT_GE(channel, 0);
  audio.setMuted(true);
  EXPECT_EQ(Mix_MasterVolume(-1), 0) << "muted, yet sounding";
  EXPECT_TRUE(Mix_Playing(channel)) << "the loop goes on silently";
  audio.setMuted(false);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2) << "the loop came back at another gain";

  // A sound started while muted is silent, and heard once the mute ends.
  audio.setMuted(true);
  const int later = audio.playEffect("level3.mp3", true);
  ASSERT_GE(later, 0);
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  audio.setMuted(false);
  EXPECT_EQ(Mix_Volume(later, -1), MIX_MAX_VOLUME);
}

}  // namespace
