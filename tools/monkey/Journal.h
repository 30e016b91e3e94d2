#pragma once
// The journal of commits the monkey keeps beside the save it plays on, for the kill soak.
//
// Before each commit starts the player's process appends "about HASH" (the hash of the whole
// state the commit will leave), and once the commit has returned "committed HASH", each line
// written and synced before the game goes on. A process killed at any moment therefore leaves a
// save that must hash to the last committed state or, when the kill fell inside a commit, to the
// one announced after it: anything else lost a committed action or kept half of one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace jarbloom::monkey {

// FNV-1a over every entry (key, type, value), in the store's key order, pending writes included.
uint64_t stateHash(jb::KeyValueStore& store);
uint64_t stateHash(const std::vector<jb::StoreEntry>& entries);
std::string hashText(uint64_t hash);

class JournalWriter {
 public:
  explicit JournalWriter(const std::filesystem::path& file);
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;
  // Appends one line and syncs it to the disk before returning.
  void append(const std::string& line);
  // Hooks the journal onto the store's commits; `afterCommit` is called once each is written down.
  void attach(jb::KeyValueStore& store, std::function<void()> afterCommit = {});

 private:
  int fd_ = -1;
  std::filesystem::path file_;
};

// What the journal allows the save to hold after a kill.
struct JournalVerdict {
  std::optional<std::string> committed;  // the last committed hash
  std::optional<std::string> announced;  // a commit announced after it, perhaps under way
  int commits = 0;                       // commits recorded in the whole journal
  std::string problem;                   // a journal that contradicts itself
};
JournalVerdict readJournal(const std::filesystem::path& file);

}  // namespace jarbloom::monkey
