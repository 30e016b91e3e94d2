/*
 * Turns a surface into PNG or JPEG bytes in memory and passes them to FileUtils::writeFile in one
 * call, with the extension choosing the encoder. PNG goes through encodeScreenshotPng; for JPEG,
 * SDL_image writes through an SDL_RWops whose callbacks grow a string. A failed encoding returns
 * its reason before writeFile is reached.
 */
#include "engine/graphics/PictureWriter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/graphics/PngWriter.h"
#include "engine/system/FileUtils.h"

namespace jb {
namespace {

// SDL_image encodes into this; the file is then written by one checked write.
class MemoryWriter {
 public:
  MemoryWriter() : ops_(SDL_AllocRW()) {
    if (!ops_) return;
    ops_->type = SDL_RWOPS_UNKNOWN;
    // The callbacks get back to their writer through this pointer, so the object must stay at one
    // address; that is why copying is deleted.
    ops_->hidden.unknown.data1 = this;
    ops_->size = [](SDL_RWops* c) { return Sint64(self(c).bytes_.size()); };
    ops_->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
      MemoryWriter& w = self(c);
      const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(w.at_) : Sint64(w.bytes_.size());
      if (base + offset < 0) return SDL_SetError("seek before the start");
      w.at_ = size_t(base + offset);
      return Sint64(w.at_);
    };
    ops_->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    ops_->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
      MemoryWriter& w = self(c);
      const size_t n = size * count;
      // A seek may leave the position past the end, and resize fills the gap with zeros: with 4
      // bytes held and the position at 10, writing 3 grows the string to 13.
      if (w.at_ + n > w.bytes_.size()) w.bytes_.resize(w.at_ + n);
      if (n) std::memcpy(w.bytes_.data() + w.at_, data, n);
      w.at_ += n;
      return count;
    };
    ops_->close = [](SDL_RWops*) { return 0; };
  }
  ~MemoryWriter() {
    if (ops_) SDL_FreeRW(ops_);
  }
  MemoryWriter(const MemoryWriter&) = delete;
  MemoryWriter& operator=(const MemoryWriter&) = delete;
  SDL_RWops* ops() const { return ops_; }
  const std::string& bytes() const { return bytes_; }

 private:
  static MemoryWriter& self(SDL_RWops* c) { return *static_cast<MemoryWriter*>(c->hidden.unknown.data1); }
  SDL_RWops* ops_;
  std::string bytes_;
  size_t at_ = 0;
};

}  // namespace

std::string writePicture(SDL_Surface* picture, const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const bool jpeg = ext == ".jpg" || ext == ".jpeg";
  if (!jpeg) {
    std::string png;
    if (std::string why = encodeScreenshotPng(picture, png); !why.empty()) return why;
    return FileUtils::writeFile(path, png);
  }
  MemoryWriter encoded;
  // The 0 keeps SDL_image from closing the stream, which MemoryWriter still owns and frees in its
  // destructor.
  if (!picture || !encoded.ops() || IMG_SaveJPG_RW(picture, encoded.ops(), 0, 90) != 0) {
    const char* why = SDL_GetError();
    return why && *why ? why : "the picture could not be encoded";
  }
  return FileUtils::writeFile(path, encoded.bytes());
}

}  // namespace jb
