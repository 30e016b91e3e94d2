/*
 * Adds up the bytes that enrolled pictures and texture sheets hold and, once they pass the limit,
 * releases those drawn longest ago. Pictures sit in an unordered vector of raw pointers, and each
 * one stores its own slot so that it can leave without a search. A picture therefore has to leave
 * before it is destroyed.
 */
#include "engine/graphics/PictureBudget.h"

#include <algorithm>

#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureSheet.h"

namespace jb {

PictureBudget& PictureBudget::shared() {
  // Never destroyed: cached pictures leave it during static destruction.
  static auto* budget = new PictureBudget;
  return *budget;
}

void PictureBudget::enrol(Texture& picture) {
  picture.budgetSlot_ = pictures_.size();
  pictures_.push_back(&picture);
}

void PictureBudget::leave(Texture& picture) {
  const size_t slot = picture.budgetSlot_;
  if (slot >= pictures_.size() || pictures_[slot] != &picture) return;
  // The last picture fills the gap and learns its new slot. When the leaver is itself last, this
  // writes its old slot back, so SIZE_MAX must be set afterwards.
  pictures_[slot] = pictures_.back();
  pictures_[slot]->budgetSlot_ = slot;
  pictures_.pop_back();
  picture.budgetSlot_ = SIZE_MAX;
}

size_t PictureBudget::held() const {
  size_t bytes = 0;
  for (const Texture* t : pictures_) bytes += t->heldBytes();
  for (size_t i = 0; i < TextureSheet::count(); ++i) bytes += TextureSheet::at(i).heldBytes();
  return bytes;
}

size_t PictureBudget::trim(size_t incoming) {
  if (!changed_ && incoming == 0) return 0;
  changed_ = false;
  size_t total = held() + incoming;
  if (total <= limit_) return 0;
  struct Candidate {
    uint64_t lastDrawn;
    size_t bytes;
    Texture* picture;      // one of the two
    TextureSheet* sheet;
  };
  std::vector<Candidate> candidates;
  for (Texture* t : pictures_) {
    // A decode under way was asked for by a frame that wants the picture.
    if (t->lastDrawn() >= frame_ || t->decodeJob()) continue;
    if (const size_t bytes = t->heldBytes()) candidates.push_back({t->lastDrawn(), bytes, t, nullptr});
  }
  for (size_t i = 0; i < TextureSheet::count(); ++i) {
    TextureSheet& sheet = TextureSheet::at(i);
    if (sheet.lastDrawn() >= frame_) continue;
    if (const size_t bytes = sheet.heldBytes()) candidates.push_back({sheet.lastDrawn(), bytes, nullptr, &sheet});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.lastDrawn < b.lastDrawn; });
  size_t freed = 0;
  for (const Candidate& c : candidates) {
    // With a limit of 32 MiB, 30 held and 5 incoming, total starts at 35; releasing a 4 MiB
    // picture gives 31 and the loop stops.
    if (total <= limit_) break;
    if (c.picture)
      c.picture->evict();
    else
      c.sheet->letGo();
    total -= std::min(total, c.bytes);
    freed += c.bytes;
  }
  return freed;
}

}  // namespace jb
