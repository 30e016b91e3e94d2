// The mute of the desktop's M key and the player's volumes, heard through SDL_mixer's dummy device.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>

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
    jb::Audio::shared().setMusicVolume(1);
    jb::Audio::shared().setEffectsVolume(1);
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

TEST_F(AudioTest, TheVolumesReachTheMixerAtOnceAndOutliveAMute) {
  auto& audio = jb::Audio::shared();
  const int channel = audio.playEffect("level3.mp3", true, 1.0f, 0.0f, 0.5f);
  ASSERT_GE(channel, 0);
  struct Case {
    float music, sound;
    bool muted;
    int mixerMusic, mixerMaster;
  };
  const int fullMusic = MIX_MAX_VOLUME * 6 / 10;  // the music's place under the effects
  const Case cases[] = {
      {1.0f, 1.0f, false, fullMusic, MIX_MAX_VOLUME},
      {0.5f, 0.25f, false, int(std::lround(fullMusic * 0.5)), MIX_MAX_VOLUME / 4},
      {0.0f, 1.0f, false, 0, MIX_MAX_VOLUME},
      {1.0f, 0.0f, false, fullMusic, 0},
      {0.5f, 0.5f, true, 0, 0},
      // Out of range is clamped, not wrapped.
      {2.0f, -1.0f, false, fullMusic, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.music << " " << c.sound << (c.muted ? " muted" : ""));
    audio.setMuted(c.muted);
    audio.setMusicVolume(c.music);
    audio.setEffectsVolume(c.sound);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerMusic);
    EXPECT_EQ(Mix_MasterVolume(-1), c.mixerMaster);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2) << "the sound's own gain stays";
  }
  // Unmuted, the volumes set while muted are heard.
  audio.setMuted(true);
  audio.setMusicVolume(0.5f);
  audio.setEffectsVolume(0.5f);
  audio.setMuted(false);
  EXPECT_EQ(Mix_VolumeMusic(-1), int(std::lround(fullMusic * 0.5)));
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
  // Music started later plays at the player's volume, not at full.
  audio.playBackgroundMusic("stage1.mp3");
  EXPECT_EQ(Mix_VolumeMusic(-1), int(std::lround(fullMusic * 0.5)));
}

}  // namespace
