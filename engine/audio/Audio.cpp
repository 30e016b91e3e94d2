/*
 * Plays one music track and many short effects through SDL_mixer, and keeps its books even when no
 * device is open. Nothing sounds until open() has succeeded; before that the play calls record
 * what was asked for and warn about missing files. Loaded effects stay in a map by file name until
 * close(), while each new track replaces the single music handle. Mute and the two volumes are
 * stored here and reach the mixer together through applyVolumes().
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

namespace jb {

struct Audio::Cache {
  std::unordered_map<std::string, Mix_Chunk*> chunks;
  Mix_Music* music = nullptr;
};

Audio& Audio::shared() {
  static Audio instance;
  return instance;
}

Audio::Cache* Audio::cache() {
  if (!cache_) cache_ = new Cache;
  return cache_;
}

bool Audio::open(bool withDevice) {
  if (device_) return true;
  if (!withDevice) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logInfo(std::string("no audio device (") + SDL_GetError() + "): playing silently");
    return false;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logInfo(std::string("cannot open audio (") + Mix_GetError() + "): playing silently");
    // Given back here because close() releases the subsystem only when device_ is set.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(24);
  device_ = true;
  // Volumes or a mute set before the device opened take effect now; device_ must already be true
  // or this does nothing.
  applyVolumes();
  return true;
}

void Audio::close() {
  if (cache_) {
    if (device_) {
      // Playback stops before the sounds are freed, and they are freed before the mixer closes.
      Mix_HaltMusic();
      Mix_HaltChannel(-1);
      if (cache_->music) Mix_FreeMusic(cache_->music);
      for (auto& [name, chunk] : cache_->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    }
    delete cache_;
    cache_ = nullptr;
  }
  if (device_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  device_ = false;
  musicPlaying_ = false;
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
  currentMusic_ = file;
  musicPlaying_ = true;
  musicPaused_ = false;
  std::string path = FileUtils::shared().fullPathForFilename(file);
  if (path.empty()) {
    logWarningOnce("sound:" + file, "missing music \"" + file + "\": skipped");
    return;
  }
  if (!device_) return;
  Cache* c = cache();
  Mix_HaltMusic();
  if (c->music) Mix_FreeMusic(c->music);
  c->music = Mix_LoadMUS(path.c_str());
  if (!c->music) {
    logWarningOnce("sound:" + file, "cannot play music \"" + file + "\": " + Mix_GetError());
    return;
  }
  // The two loop counts differ: music counts plays (1 is once), while channels in playEffect()
  // count repeats (0 is once). For both, -1 is endless.
  Mix_PlayMusic(c->music, loop ? -1 : 1);
  applyVolumes();
}

void Audio::stopBackgroundMusic() {
  musicPlaying_ = false;
  musicPaused_ = false;
  if (device_) Mix_HaltMusic();
}

void Audio::pauseBackgroundMusic() {
  musicPaused_ = true;
  if (device_) Mix_PauseMusic();
}

void Audio::resumeBackgroundMusic() {
  musicPaused_ = false;
  if (device_) Mix_ResumeMusic();
}

bool Audio::isBackgroundMusicPlaying() const {
  if (device_) return Mix_PlayingMusic() && !Mix_PausedMusic();
  return musicPlaying_ && !musicPaused_;
}

void Audio::preloadEffect(const std::string& file) {
  if (!device_) return;
  Cache* c = cache();
  if (c->chunks.count(file)) return;
  std::string path = FileUtils::shared().fullPathForFilename(file);
  Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
  if (!chunk) logWarningOnce("sound:" + file, "missing sound \"" + file + "\": skipped");
  // A failed load is stored as null, so the file is not searched for again at each play.
  c->chunks[file] = chunk;
}

int Audio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
  lastEffect_ = file;
  ++effectsPlayed_;
  if (!device_) {
    if (FileUtils::shared().fullPathForFilename(file).empty())
      logWarningOnce("sound:" + file, "missing sound \"" + file + "\": skipped");
    return -1;
  }
  preloadEffect(file);
  Mix_Chunk* chunk = cache()->chunks[file];
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return -1;
  // Set on every play, since a reused channel keeps the volume of its previous sound.
  Mix_Volume(channel, int(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  float p = std::clamp(pan, -1.0f, 1.0f);
  // Panning only turns down the far side: pan 0.5 gives left 128 and right 255, and pan 0 leaves
  // both at 255.
  Uint8 left = Uint8(std::lround(255 * std::min(1.0f, 1.0f - p)));
  Uint8 right = Uint8(std::lround(255 * std::min(1.0f, 1.0f + p)));
  Mix_SetPanning(channel, left, right);
  return channel;
}

void Audio::setMuted(bool muted) {
  muted_ = muted;
  applyVolumes();
}

void Audio::setMusicVolume(float volume) {
  // std::clamp lets NaN through, so NaN is caught first and counts as full volume.
  musicVolume_ = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
  applyVolumes();
}

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
  applyVolumes();
}

void Audio::applyVolumes() {
  if (!device_) return;
  // Music and effects keep playing silently, so unmuting brings them back where they have got
  // to; the master volume leaves each effect its own gain (a looping sound comes back too).
  Mix_VolumeMusic(muted_ ? 0 : int(std::lround(kMusicVolume * musicVolume_)));
  Mix_MasterVolume(muted_ ? 0 : int(std::lround(MIX_MAX_VOLUME * effectsVolume_)));
}

void Audio::stopEffect(int channel) {
  // Halting channel -1 would stop every effect, so the -1 of a failed playEffect() must not get
  // through.
  if (device_ && channel >= 0) Mix_HaltChannel(channel);
}

void Audio::stopAllEffects() {
  if (device_) Mix_HaltChannel(-1);
}

}  // namespace jb
