#include "engine/graphics/PictureLoader.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/graphics/Texture.h"

namespace jb {
namespace {

uint32_t bigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool pngSize(std::FILE* f, int& width, int& height) {
  // Signature, then the IHDR chunk first of all: length, "IHDR", width, height.
  unsigned char head[24];
  if (std::fread(head, 1, sizeof head, f) != sizeof head) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, head) || std::string_view(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
    return false;
  const uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
  if (w == 0 || h == 0 || w > 65535 || h > 65535) return false;
  width = int(w);
  height = int(h);
  return true;
}

bool jpegSize(std::FILE* f, int& width, int& height) {
  // Walks the marker segments up to the first start-of-frame, which carries the size.
  std::rewind(f);
  if (std::fgetc(f) != 0xFF || std::fgetc(f) != 0xD8) return false;
  for (int guard = 0; guard < 4096; ++guard) {
    int c = std::fgetc(f);
    if (c != 0xFF) return false;
    int marker;
    do marker = std::fgetc(f);
    while (marker == 0xFF);
    if (marker == EOF) return false;
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    unsigned char len[2];
    if (std::fread(len, 1, 2, f) != 2) return false;
    const int length = len[0] << 8 | len[1];
    if (length < 2) return false;
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      unsigned char sof[5];
      if (std::fread(sof, 1, 5, f) != 5) return false;
      height = sof[1] << 8 | sof[2];
      width = sof[3] << 8 | sof[4];
      return width > 0 && height > 0;
    }
    if (std::fseek(f, length - 2, SEEK_CUR) != 0) return false;
  }
  return false;
}

}  // namespace

PictureLoader& PictureLoader::shared() {
  static auto* loader = new PictureLoader;
  return *loader;
}

PictureLoader::PictureLoader() {
  // The main thread uploads while the workers decode, so one worker per core.
  workers_ = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
#if defined(__GLIBC__)
  // Decoded pictures are megabytes each and live only until their upload, and they are made on
  // one thread and freed on another. glibc would raise its mapping threshold after the first such
  // free and then keep every later one in per-thread heaps it never gives back; a fixed threshold
  // gives each picture its own mapping, returned to the system when it is freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

bool PictureLoader::readSize(const std::string& path, int& width, int& height) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = pngSize(f, width, height) || jpegSize(f, width, height);
  std::fclose(f);
  return ok;
}

SDL_Surface* PictureLoader::decodeFile(const std::string& path) {
  static PictureLoader& settings = shared();  // the allocator set for pictures before the first
  (void)settings;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded || loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

bool PictureLoader::request(Texture& texture) {
  if (texture.decodeJob()) return true;
  if (!texture.fromFile() || texture.hasPixels()) return false;
  if (jobsInFlight_ > 0 && bytesInFlight_ + texture.pixelBytes() > byteCap_) return false;
  auto job = std::make_shared<DecodeJob>();
  job->path = texture.path();
  job->bytes = texture.pixelBytes();
  texture.setDecodeJob(job);
  bytesInFlight_ += job->bytes;
  ++jobsInFlight_;
  {
    std::lock_guard lock(mutex_);
    if (!started_) {
      // SDL_image sets its decoders up on first use; done here once, not raced by the workers.
      IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
      started_ = true;
      for (int i = 0; i < workers_; ++i) std::thread([this] { work(); }).detach();
    }
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void PictureLoader::work() {
  for (;;) {
    std::shared_ptr<DecodeJob> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return !queue_.empty(); });
      job = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    job->result = decodeFile(job->path);
    {
      std::lock_guard lock(mutex_);
      job->done.store(true, std::memory_order_release);
      --running_;
      ++completed_;
    }
    finished_.notify_all();
  }
}

bool PictureLoader::wait(const DecodeJob& job) {
  std::unique_lock lock(mutex_);
  if (!started_) return false;
  finished_.wait(lock, [&] { return job.done.load(std::memory_order_acquire); });
  return true;
}

bool PictureLoader::waitForAny() {
  std::unique_lock lock(mutex_);
  if (queue_.empty() && running_ == 0) return false;
  const size_t seen = completed_;
  finished_.wait(lock, [&] { return completed_ != seen; });
  return true;
}

void PictureLoader::drain() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return queue_.empty() && running_ == 0; });
}

size_t PictureLoader::outstanding() const { return jobsInFlight_; }

void PictureLoader::taken(const DecodeJob& job) {
  bytesInFlight_ -= std::min(bytesInFlight_, job.bytes);
  if (jobsInFlight_ > 0) --jobsInFlight_;
}

}  // namespace jb
