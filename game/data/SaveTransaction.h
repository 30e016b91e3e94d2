#pragma once
// One player action (a put-down, a level-up, a sale, a can made, a catch) or one game step (a
// room build, going to the background) is one commit of the save. Open a SaveTransaction at the
// start of the action; every write inside it, through keys::write*, Amountdata or the store, is
// gathered and reaches the disk in one commit when the outermost transaction ends. A process
// killed part-way keeps the whole action or none of it.
//
// A sale (the girl popup's yes, RoomLayer::touchEventGirlsFrame2) does it so:
//
//   {
//     jarbloom::SaveTransaction save;
//     Amountdata::amountMoneySave(RoomLayer::amountMoney + price);  // held, not yet on disk
//     Amountdata::emptyCanSave(slot, false);
//   }                                                               // both committed here
//
// Transactions nest: an inner one joins the outer. When an exception leaves the scope the action
// did not finish, and every write since the last commit is forgotten instead of saved.
// Outside any transaction a save accessor commits at once.
#include <exception>

namespace jb {
class KeyValueStore;
}

namespace jarbloom {

// The saved game: the engine's shared store.
jb::KeyValueStore& store();

// Commits the writes made so far, or, inside a transaction, leaves them for its end.
bool commitSave();

class SaveTransaction {
 public:
  SaveTransaction();
  ~SaveTransaction();
  SaveTransaction(const SaveTransaction&) = delete;
  SaveTransaction& operator=(const SaveTransaction&) = delete;

 private:
  jb::KeyValueStore& store_;
  int uncaught_;
};

}  // namespace jarbloom
