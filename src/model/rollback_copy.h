// The tree as it was before a change, to go back to when the change fails half-way or to show
// in a report. The copy lives on from one change to the next: assigning over the last one reuses
// its lists and strings, where a fresh copy of thousands of entries allocates each of them. A
// change that comes while another one still holds the copy (a modal report pumps messages) gets
// a copy of its own.
#pragma once

#include <memory>

#include "model/tree.h"

namespace quorvel {

class RollbackCopy {
 public:
  explicit RollbackCopy(const Coffer& tree) {
    if (spareInUse) {
      own_ = std::make_unique<Coffer>(tree);
    } else {
      spareInUse = true;
      spare() = tree;
    }
  }
  ~RollbackCopy() {
    if (!own_) spareInUse = false;
  }
  RollbackCopy(const RollbackCopy&) = delete;
  RollbackCopy& operator=(const RollbackCopy&) = delete;

  // May be moved from to restore the tree; the next copy fills it again.
  Coffer& tree() const { return own_ ? *own_ : spare(); }

 private:
  static Coffer& spare() {
    static Coffer kept;
    return kept;
  }
  static inline bool spareInUse = false;
  std::unique_ptr<Coffer> own_;
};

}  // namespace quorvel
