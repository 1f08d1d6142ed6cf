// The panel is changing its tree view itself: deleting, inserting, selecting or expanding items.
// The tree view reports those changes as it reports the user's; while one of these scopes lives
// the panel's selection and expansion handlers take them for the panel's own and act on none (no
// document opens, no folder's open state is read from them). Scopes nest, and the guard is off
// again on every way out, a failing change included.
#pragma once

namespace quorvel {

class OwnTreeChange {
 public:
  OwnTreeChange() { ++depth_; }
  ~OwnTreeChange() { --depth_; }
  OwnTreeChange(const OwnTreeChange&) = delete;
  OwnTreeChange& operator=(const OwnTreeChange&) = delete;

  static bool underWay() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

}  // namespace quorvel
