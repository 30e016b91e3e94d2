#include "game/data/SaveTransaction.h"

#include "engine/store/KeyValueStore.h"

namespace jarbloom {

jb::KeyValueStore& store() { return jb::KeyValueStore::shared(); }

bool commitSave() { return store().flush(); }

SaveTransaction::SaveTransaction() : store_(store()), uncaught_(std::uncaught_exceptions()) {
  store_.beginBatch();
}

SaveTransaction::~SaveTransaction() {
  // More exceptions in flight than at the start: this scope is being unwound part-way.
  store_.endBatch(std::uncaught_exceptions() <= uncaught_);
}

}  // namespace jarbloom
