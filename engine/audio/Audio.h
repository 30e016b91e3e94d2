#pragma once
// Background music and sound effects on SDL2_mixer. Without an audio device (CI, headless) every
// call is accepted and does nothing; a missing sound file is skipped with one warning.
#include <string>

namespace jb {

class Audio {
 public:
  static Audio& shared();

  // Opens the device; false (and silent operation) when there is none or `withDevice` is false.
  bool open(bool withDevice);
  void close();
  bool hasDevice() const { return device_; }

  void playBackgroundMusic(const std::string& file, bool loop = true);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  bool isBackgroundMusicPlaying() const;
  const std::string& currentMusic() const { return currentMusic_; }

  // Returns a channel id (or -1). Pitch is accepted for API parity and ignored (SDL_mixer has no
  // per-channel pitch); pan -1..1, gain 0..1.
  int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
  void stopEffect(int channel);
  void stopAllEffects();
  // Loads an effect ahead of time so the first play does not stall.
  void preloadEffect(const std::string& file);

  // Silences music and effects without stopping them (the desktop's mute key); the game goes on
  // asking for sounds as usual.
  void setMuted(bool muted);
  bool isMuted() const { return muted_; }
  // The player's music and sound volumes, 0..1 (out of range is clamped), over each sound's own
  // gain; they reach the mixer at once, and a mute keeps them for when it ends.
  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }
  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }

  // What was asked to play (tests read it; works without a device too).
  const std::string& lastEffect() const { return lastEffect_; }
  int effectsPlayed() const { return effectsPlayed_; }

 private:
  Audio() = default;
  struct Cache;
  Cache* cache();
  // Music plays under the effects at full volume.
  static constexpr int kMusicVolume = 128 * 6 / 10;
  void applyVolumes();
  bool device_ = false;
  bool muted_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  bool musicPaused_ = false;
  bool musicPlaying_ = false;
  std::string currentMusic_;
  std::string lastEffect_;
  int effectsPlayed_ = 0;
  Cache* cache_ = nullptr;
};

}  // namespace jb
