/*
 * Writes and reads back the commit journal that a save is judged by after a kill. A writer hooked
 * onto the store hashes its state before and after each commit and appends both hashes as synced
 * lines. The reader replays those lines into the last committed hash and, if one is still open,
 * the hash announced after it.
 */
#include "tools/monkey/Journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/store/KeyValueStore.h"

namespace jarbloom::monkey {

uint64_t stateHash(jb::KeyValueStore& store) { return stateHash(store.entries()); }

// Order counts: the same entries in another sequence give another hash.
uint64_t stateHash(const std::vector<jb::StoreEntry>& entries) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const std::string& text) {
    for (unsigned char c : text) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= 0xff;  // the separator: "ab"+"c" and "a"+"bc" differ
    h *= 1099511628211ull;
  };
  for (const auto& e : entries) {
    mix(e.key);
    mix(jb::storeTypeName(e.type));
    mix(e.value);
  }
  return h;
}

std::string hashText(uint64_t hash) {
  // Sixteen digits and the terminator. Zero padding keeps the width fixed, so 255 becomes
  // 00000000000000ff; readJournal rejects any other length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

JournalWriter::JournalWriter(const std::filesystem::path& file) : file_(file) {
  // Appending lets a later writer on the same file continue the journal instead of overwriting it.
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error("cannot open the journal \"" + file.string() + "\": " + std::strerror(errno));
}

JournalWriter::~JournalWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void JournalWriter::append(const std::string& line) {
  const std::string text = line + "\n";
  size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text, so the loop resumes at the first unwritten byte.
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write the journal \"" + file_.string() + "\": " + std::strerror(errno));
    done += size_t(n);
  }
  if (::fsync(fd_) != 0)
    throw std::runtime_error("cannot sync the journal \"" + file_.string() + "\": " + std::strerror(errno));
}

// Both observers keep this writer and the store by reference, so the writer must outlive the
// store's last commit.
void JournalWriter::attach(jb::KeyValueStore& store, std::function<void()> afterCommit) {
  store.setBeforeCommitObserver([this, &store] { append("about " + hashText(stateHash(store))); });
  store.setCommitObserver([this, &store, afterCommit = std::move(afterCommit)] {
    append("committed " + hashText(stateHash(store)));
    if (afterCommit) afterCommit();
  });
}

JournalVerdict readJournal(const std::filesystem::path& file) {
  JournalVerdict verdict;
  std::ifstream in(file);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // getline met the end before a newline: this is the line a kill cut short.
    const bool cutShort = in.eof();
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string hash = space == std::string::npos ? "" : line.substr(space + 1);
    // A last line that lost only its newline still counts, because its hash is whole.
    if (hash.size() != 16 || (word != "about" && word != "committed")) {
      // The kill may cut the last line short: it was never synced, so nothing relied on it.
      if (cutShort) break;
      verdict.problem = "journal line " + std::to_string(number) + " reads \"" + line + "\"";
      return verdict;
    }
    if (word == "about") {
      verdict.announced = hash;
    } else {
      // What a commit leaves is what was announced just before it.
      if (verdict.announced && *verdict.announced != hash) {
        verdict.problem = "journal line " + std::to_string(number) + ": committed " + hash + " after announcing " +
                          *verdict.announced;
        return verdict;
      }
      verdict.committed = hash;
      // Closes the pair: after "about A, committed A, about B" the verdict holds A as committed
      // and B as announced.
      verdict.announced.reset();
      ++verdict.commits;
    }
  }
  return verdict;
}

}  // namespace jarbloom::monkey
