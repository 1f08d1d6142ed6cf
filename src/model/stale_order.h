// The failure of a tree operation that finds an order it was just given no longer naming its
// node: the tree changed under it. The text is the one the user has always been shown for it.
#pragma once

#include <stdexcept>

namespace quorvel {

class StaleOrderError : public std::runtime_error {
 public:
  StaleOrderError() : std::runtime_error("Bad optional access") {}
};

}  // namespace quorvel
