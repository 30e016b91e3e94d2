#include "engine/graphics/PictureLoader.h"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/graphics/PictureHeader.h"
#include "engine/graphics/PngDecoder.h"
#include "engine/graphics/Texture.h"

namespace jb {
namespace {

uint32_t bigEndian32(const unsigned char* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// Whether every chunk of a PNG lies whole inside the file, up to and with its IEND. SDL_image's
// reader passes over a short read without saying so, and libpng then takes whatever was left in
// its buffer for the rest of the file: a cut-short file of a few dozen bytes kept it inflating
// garbage for most of a minute. A file whose chunks run past its end is damaged, and not decoded.
bool pngChunksComplete(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file.get());
  long at = 8;  // past the signature
  while (size >= 0 && at + 12 <= size) {
    unsigned char head[8];
    if (std::fseek(file.get(), at, SEEK_SET) != 0 || std::fread(head, 1, 8, file.get()) != 8) return false;
    const uint32_t length = bigEndian32(head);
    if (length > 0x7fffffffu || long(length) > size - at - 12) return false;
    if (std::equal(head + 4, head + 8, "IEND")) return true;
    at += 12 + long(length);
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
  const PictureHeader header = PictureHeader::readFile(path);
  if (header.format == PictureHeader::Format::Unknown || header.width <= 0 || header.height <= 0 ||
      header.width > 65535 || header.height > 65535)
    return false;
  width = int(header.width);
  height = int(header.height);
  return true;
}

namespace {

// Measured before every decode, not only when the picture was named: the file may have changed
// since, and what the header claims is what the decoder would allocate.
bool mayDecode(const std::string& path) {
  const PictureHeader header = PictureHeader::readFile(path);
  if (!header.refusal().empty()) return false;
  return header.format != PictureHeader::Format::Png || pngChunksComplete(path);
}

SDL_Surface* decodeWhole(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded || loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

}  // namespace

SDL_Surface* PictureLoader::decodeFile(const std::string& path) { return decodeFile(path, 0); }

namespace {

// Reducing by 2^level: each output pixel averages its block, weighted by alpha so that
// transparent pixels (often black) do not darken the edges. Rows are gathered into `sums`
// (r·a, g·a, b·a, a per output pixel), then written out.
void gatherRow(const uint8_t* row, int width, int level, uint32_t* sums) {
  for (int x = 0; x < width; ++x, row += 4) {
    uint32_t* s = sums + size_t(x >> level) * 4;
    s[0] += uint32_t(row[0]) * row[3];
    s[1] += uint32_t(row[1]) * row[3];
    s[2] += uint32_t(row[2]) * row[3];
    s[3] += row[3];
  }
}

void writeRow(const uint32_t* sums, int width, int level, int rowsGathered, uint8_t* out) {
  const int block = 1 << level;
  const int w = Texture::detailSize(width, level);
  for (int x = 0; x < w; ++x, out += 4, sums += 4) {
    const uint32_t count = uint32_t(rowsGathered * std::min(block, width - x * block));
    const uint32_t a = sums[3];
    if (a == 0) {
      out[0] = out[1] = out[2] = out[3] = 0;
      continue;
    }
    out[0] = uint8_t((sums[0] + a / 2) / a);
    out[1] = uint8_t((sums[1] + a / 2) / a);
    out[2] = uint8_t((sums[2] + a / 2) / a);
    out[3] = uint8_t((a + count / 2) / count);
  }
}

// What a reduced decode owns, on the heap: libpng leaves by longjmp on a damaged file, and only
// objects outside the jumping frame keep their values.
struct ReducedPng {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  SDL_Surface* out = nullptr;
  std::vector<uint8_t> row;
  std::vector<uint32_t> sums;  // r·a, g·a, b·a, a per output pixel of the row being gathered
  ~ReducedPng() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
    if (out) SDL_FreeSurface(out);
  }
};

void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarned(png_structp, png_const_charp) {}

// Decodes a non-interlaced PNG row by row into a copy reduced by 2^level, so that no more than one
// row of the whole picture is ever in memory. Null for anything else (the caller decodes whole).
SDL_Surface* decodePngReduced(const std::string& path, int level) {
  auto d = std::make_unique<ReducedPng>();
  d->file = std::fopen(path.c_str(), "rb");
  if (!d->file) return nullptr;
  unsigned char signature[8];
  if (std::fread(signature, 1, 8, d->file) != 8 || png_sig_cmp(signature, 0, 8) != 0) return nullptr;
  d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
  if (!d->png) return nullptr;
  d->info = png_create_info_struct(d->png);
  if (!d->info) return nullptr;
  ReducedPng* const state = d.get();
  if (setjmp(png_jmpbuf(state->png))) return nullptr;  // `d` frees what was made
  png_init_io(state->png, state->file);
  png_set_sig_bytes(state->png, 8);
  png_read_info(state->png, state->info);
  if (png_get_interlace_type(state->png, state->info) != PNG_INTERLACE_NONE) return nullptr;
  const int width = int(png_get_image_width(state->png, state->info));
  const int height = int(png_get_image_height(state->png, state->info));
  // Whatever the file holds arrives as 8-bit RGBA.
  png_set_expand(state->png);
  png_set_strip_16(state->png);
  png_set_gray_to_rgb(state->png);
  png_set_filler(state->png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(state->png, state->info);
  if (png_get_rowbytes(state->png, state->info) != size_t(width) * 4) return nullptr;
  const int block = 1 << level;
  const int w = Texture::detailSize(width, level), h = Texture::detailSize(height, level);
  state->out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!state->out) return nullptr;
  state->row.resize(size_t(width) * 4);
  state->sums.resize(size_t(w) * 4);
  for (int y = 0; y < h; ++y) {
    std::fill(state->sums.begin(), state->sums.end(), 0u);
    const int rows = std::min(block, height - y * block);
    for (int r = 0; r < rows; ++r) {
      png_read_row(state->png, state->row.data(), nullptr);
      gatherRow(state->row.data(), width, level, state->sums.data());
    }
    writeRow(state->sums.data(), width, level, rows,
             static_cast<uint8_t*>(state->out->pixels) + size_t(y) * size_t(state->out->pitch));
  }
  SDL_Surface* done = state->out;
  state->out = nullptr;
  return done;
}

// Set on the loader's workers, which keep the fast decoder's buffers through a burst of decodes.
thread_local bool tWorker = false;

// The shipped kind of PNG through the fast decoder (PngDecoder), straight into the copy at
// `level`; null when it does not take the file.
SDL_Surface* decodePngFast(const std::string& path, int level) {
  SDL_Surface* out = nullptr;
  std::vector<uint32_t> sums;
  int width = 0, height = 0, y = 0, gathered = 0;
  const int block = 1 << level;
  const bool done = png::decodeRows(
      path,
      [&](int w, int h) {
        width = w;
        height = h;
        out = SDL_CreateRGBSurfaceWithFormat(0, Texture::detailSize(w, level), Texture::detailSize(h, level), 32,
                                             SDL_PIXELFORMAT_RGBA32);
        sums.assign(level > 0 ? size_t(out ? out->w : 0) * 4 : 0, 0u);
        return out != nullptr;
      },
      [&](const uint8_t* rgba) {
        auto* line = static_cast<uint8_t*>(out->pixels) + size_t(y) * size_t(out->pitch);
        if (level == 0) {
          std::memcpy(line, rgba, size_t(width) * 4);
          ++y;
          return;
        }
        gatherRow(rgba, width, level, sums.data());
        if (++gathered == std::min(block, height - y * block)) {
          writeRow(sums.data(), width, level, gathered, line);
          std::fill(sums.begin(), sums.end(), 0u);
          gathered = 0;
          ++y;
        }
      });
  if (!done && out) {
    SDL_FreeSurface(out);
    out = nullptr;
  }
  if (!tWorker) png::releaseBuffers();
  return out;
}

}  // namespace

SDL_Surface* PictureLoader::decodeFile(const std::string& path, int level) {
  static PictureLoader& settings = shared();  // the allocator set for pictures before the first
  (void)settings;
  level = std::max(level, 0);
  if (!mayDecode(path)) return nullptr;
  if (SDL_Surface* fast = decodePngFast(path, level)) return fast;
  if (level == 0) return decodeWhole(path);
  if (SDL_Surface* reduced = decodePngReduced(path, level)) return reduced;
  SDL_Surface* full = decodeWhole(path);
  if (!full) return full;
  SDL_Surface* reduced = reduce(full, level);
  SDL_FreeSurface(full);
  return reduced;
}

SDL_Surface* PictureLoader::reduce(SDL_Surface* rgba, int level) {
  const int block = 1 << level;
  const int w = Texture::detailSize(rgba->w, level), h = Texture::detailSize(rgba->h, level);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  std::vector<uint32_t> sums(size_t(w) * 4);
  for (int y = 0; y < h; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int rows = std::min(block, rgba->h - y * block);
    for (int r = 0; r < rows; ++r)
      gatherRow(static_cast<const uint8_t*>(rgba->pixels) + size_t(y * block + r) * size_t(rgba->pitch), rgba->w,
                level, sums.data());
    writeRow(sums.data(), rgba->w, level, rows, static_cast<uint8_t*>(out->pixels) + size_t(y) * size_t(out->pitch));
  }
  return out;
}

bool PictureLoader::request(Texture& texture) {
  if (texture.decodeJob()) return true;
  if (!texture.fromFile() || texture.hasPixelsFor(texture.wantedDetail())) return false;
  const int level = texture.wantedDetail();
  const size_t bytes = size_t(Texture::detailSize(texture.pixelWidth(), level)) *
                       size_t(Texture::detailSize(texture.pixelHeight(), level)) * 4;
  if (jobsInFlight_ > 0 && bytesInFlight_ + bytes > byteCap_) return false;
  auto job = std::make_shared<DecodeJob>();
  job->path = texture.path();
  job->level = level;
  // A reduced copy is decoded a few rows at a time: only it is in flight.
  job->bytes = bytes;
  texture.setDecodeJob(job);
  bytesInFlight_ += job->bytes;
  ++jobsInFlight_;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without threads decodes where it is asked; the texture takes it as a finished job.
  started_ = true;
  job->result = decodeFile(job->path, job->level);
  job->done.store(true, std::memory_order_release);
  ++completed_;
  return true;
#endif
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
  tWorker = true;
  for (;;) {
    std::shared_ptr<DecodeJob> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return !queue_.empty() || !doomed_.empty(); });
      if (!doomed_.empty()) {
        std::vector<SDL_Surface*> freeing;
        freeing.swap(doomed_);
        ++freeing_;
        lock.unlock();
        for (SDL_Surface* pixels : freeing) SDL_FreeSurface(pixels);
        lock.lock();
        --freeing_;
        if (freeing_ == 0 && doomed_.empty()) finished_.notify_all();
        continue;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    job->result = decodeFile(job->path, job->level);
    bool idle = false;
    {
      std::lock_guard lock(mutex_);
      job->done.store(true, std::memory_order_release);
      --running_;
      ++completed_;
      idle = queue_.empty();
    }
    finished_.notify_all();
    // A launch's burst of decodes reuses its buffers; between bursts a worker holds none.
    if (idle) png::releaseBuffers();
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
  finished_.wait(lock, [&] { return queue_.empty() && running_ == 0 && doomed_.empty() && freeing_ == 0; });
}

void PictureLoader::dispose(SDL_Surface* pixels) {
  if (!pixels) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without threads has no workers (request decodes in place): freed here.
  SDL_FreeSurface(pixels);
  return;
#endif
  {
    std::lock_guard lock(mutex_);
    if (started_ && workers_ > 0) {
      doomed_.push_back(pixels);
      pixels = nullptr;
    }
  }
  if (pixels)
    SDL_FreeSurface(pixels);  // no worker started yet: here
  else
    wake_.notify_one();
}

size_t PictureLoader::outstanding() const { return jobsInFlight_; }

void PictureLoader::taken(const DecodeJob& job) {
  bytesInFlight_ -= std::min(bytesInFlight_, job.bytes);
  if (jobsInFlight_ > 0) --jobsInFlight_;
}

}  // namespace jb
