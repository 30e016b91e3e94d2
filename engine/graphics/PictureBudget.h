#pragma once
// A ceiling on the memory pictures read from files hold: their GPU copies (their own and the
// sheets'), and their decoded pixels while those are in memory.
//
// A long session visits every screen and every town, and a picture once drawn would otherwise be
// held until the process ends. After each drawn frame, while the pictures held come to more than
// the budget, the least recently drawn ones that this frame did not draw are let go: a file
// picture can always be decoded again, and is when next drawn (streamed in like a first showing,
// so no frame waits for it). What the frame on screen draws is never let go, so a screen that
// needs more than the budget is drawn whole and only the others give way. Pictures made in memory
// (text, placeholders, render results) could not be made again and are not counted.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jb {

class Texture;

class PictureBudget {
 public:
  // A phone's share for one app's pictures: the busiest screen (the full room, 40 girls, at its
  // default zoom) holds 23 MiB of them, which leaves room for a popup over it.
  static constexpr size_t kDefaultBytes = size_t(32) << 20;

  static PictureBudget& shared();

  void setLimit(size_t bytes) { limit_ = bytes; }
  size_t limit() const { return limit_; }
  // What pictures hold now (walks them: for tests and reports, not per frame).
  size_t held() const;

  // The number of the frame being drawn; a picture drawn in it is stamped with it.
  uint64_t frame() const { return frame_; }
  void beginFrame() { ++frame_; }
  // Something was decoded, uploaded or let go: the next trim looks again.
  void changed() { changed_ = true; }
  // Lets go of the least recently drawn pictures not drawn in this frame until what is held, with
  // `incoming` bytes about to be uploaded, fits the limit (or nothing more can go). Returns the
  // bytes let go. Without anything incoming, does nothing unless something changed since.
  size_t trim(size_t incoming = 0);

  // File pictures enrol when made and leave when destroyed.
  void enrol(Texture& picture);
  void leave(Texture& picture);

 private:
  PictureBudget() = default;
  std::vector<Texture*> pictures_;
  size_t limit_ = kDefaultBytes;
  uint64_t frame_ = 1;
  bool changed_ = false;
};

}  // namespace jb
