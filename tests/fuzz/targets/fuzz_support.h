// What the fuzz targets share: the invariant check, the splitting of one input into several
// files, a silent log and a tree comparison that names the first difference.
#pragma once

#include "model/tree.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::fuzz {

// A broken invariant. The fuzzer turns it into a crash, the native replay into a named failure.
class InvariantBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline void require(bool condition, const std::string& what) {
  if (!condition) throw InvariantBroken(what);
}

// One input holding several files: the parts between lines of exactly "----" (LF or CR LF).
// Always returns count parts; missing ones are empty, and the last one takes the rest.
std::vector<std::string_view> splitParts(std::string_view input, std::size_t count);

// Silences the debugger lines for the life of the object: the targets log on every bad input.
class QuietLog {
 public:
  QuietLog();
  ~QuietLog();
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

// Empty when the two trees hold the same stored members in the same list order, else the path
// to the first difference.
std::string treeDifference(const Coffer& a, const Coffer& b);

// Depth of the deepest folder below the root (0 for a root without folders). Iterative.
int folderDepth(const Coffer& root);

// The orders below the root are 0..N-1 in pre-order, whatever the lists' order.
void requireOrdersDense(const Coffer& root, const std::string& context);

}  // namespace quorvel::fuzz
