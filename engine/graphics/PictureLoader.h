#pragma once
// Picture files read without decoding (their size, from the header) and decoded on worker threads.
//
// Decoding is most of the cost of showing a picture for the first time and each picture decodes
// on its own, so the pictures a frame needs are decoded side by side on the machine's cores; the
// GPU upload stays on the main thread, which owns the renderer. Decoded copies waiting for their
// upload are capped in bytes, so a screen full of large pictures never holds them all at once.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace jb {

class Texture;

struct DecodeJob {
  std::string path;
  int level = 0;  // detail level (Texture): the decode is reduced by 2^level in each direction
  size_t bytes = 0;
  SDL_Surface* result = nullptr;  // RGBA32, or null when the file did not decode
  std::atomic<bool> done{false};
  ~DecodeJob() {
    if (result) SDL_FreeSurface(result);
  }
};

class PictureLoader {
 public:
  // Never destroyed: textures may let go of their decodes during static destruction.
  static PictureLoader& shared();

  // Width and height from a PNG or JPEG header (PictureHeader); false when the file is neither, is
  // cut short or claims no pixels.
  static bool readSize(const std::string& path, int& width, int& height);
  // Decodes a whole picture file to RGBA32 on the calling thread (null when it does not decode, or
  // when its header claims more than a picture may have: PictureHeader::refusal).
  static SDL_Surface* decodeFile(const std::string& path);
  // Decodes and reduces by 2^level in each direction (averaging each block, weighted by alpha so
  // that transparent pixels do not darken the edges); level 0 is decodeFile.
  static SDL_Surface* decodeFile(const std::string& path, int level);
  static SDL_Surface* reduce(SDL_Surface* rgba, int level);

  // Starts decoding `texture`'s file on a worker, unless its pixels are in memory, a decode is
  // under way, or the decoded bytes waiting would pass the cap (ask again on a later frame).
  // Returns true when a decode is under way for it.
  bool request(Texture& texture);
  // Blocks until `job` is done; false when it was never queued.
  bool wait(const DecodeJob& job);
  // Blocks until one more decode finishes; false when none is under way.
  bool waitForAny();
  // Blocks until no decode is under way (before SDL_image shuts down).
  void drain();
  // Decodes under way or done but not yet taken by their texture.
  size_t outstanding() const;
  // The byte cap on decoded pixels in flight; at least one picture is always let through.
  void setByteCap(size_t bytes) { byteCap_ = bytes; }
  int workerCount() const { return workers_; }
  // Bookkeeping the main thread does after a texture took its result.
  void taken(const DecodeJob& job);
  // Frees decoded pixels that were uploaded, on a worker: giving a few hundred kilobytes back to
  // the system costs the thread that does it about as much as copying them, and the main thread
  // has the uploads to do.
  void dispose(SDL_Surface* pixels);

 private:
  PictureLoader();
  void work();

  int workers_ = 1;
  size_t byteCap_ = size_t(24) << 20;
  size_t bytesInFlight_ = 0;  // main thread only
  size_t jobsInFlight_ = 0;   // main thread only
  mutable std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<std::shared_ptr<DecodeJob>> queue_;
  std::vector<SDL_Surface*> doomed_;  // for dispose
  size_t freeing_ = 0;                 // workers freeing what was disposed of
  size_t running_ = 0;
  size_t completed_ = 0;
  bool started_ = false;
};

}  // namespace jb
