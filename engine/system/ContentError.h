#pragma once
// Raised when the game's content or data cannot be used (a broken data table, a store written by a
// newer version). The message names the file and what is wrong; the runner reports it and exits 3.
#include <stdexcept>

namespace jb {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace jb
