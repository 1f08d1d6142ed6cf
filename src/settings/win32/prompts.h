// Message boxes owned by the host window, for the prompts of the portable core.
#pragma once

#include "host/platform.h"

namespace quorvel {

class MessageBoxPrompts final : public UserPrompts {
 public:
  void warning(const std::string& title, const std::string& text) override;
  bool askYesNo(const std::string& title, const std::string& text, bool yesIsDefault) override;
};

}  // namespace quorvel
