#pragma once
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/Export.h"
#include "nimba/NIMBA/Model.h"

namespace NIMBA {

// A transaction on one deviant, for the life of the object: commit() makes its
// changes permanent (and undoable when the deviant keeps an undo stack); a
// transaction destroyed without commit() rolls them back. Transactions begun
// while one is open on the same deviant join it: only the outermost commit
// ends it, and a rollback at any level rolls the whole of it back. After a
// nested rollback the outer levels stay open; the outermost commit is then
// refused and rolls back what they wrote since.
class NIMBA_EXPORT Transaction {
 public:
  explicit Transaction(const Deviant& d);
  // On the model handle's deviant (its root deviant when the handle has none).
  explicit Transaction(const ImmutableModel& model);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  void rollback();
  // Neither committed nor rolled back yet.
  bool isActive() const { return fActive; }
  Deviant getDeviant() const { return fDeviant; }

  // Undo and redo of committed transactions of a deviant with an undo stack.
  // Refused inside a transaction and when there is nothing to undo or redo.
  static bool canUndo(const Deviant& d);
  static bool canRedo(const Deviant& d);
  static void undo(const Deviant& d);
  static void redo(const Deviant& d);

 private:
  Deviant fDeviant;
  bool fActive;
};

}  // namespace NIMBA
