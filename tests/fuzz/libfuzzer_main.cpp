// The libFuzzer entry of one target, chosen by QUORVEL_FUZZ_TARGET at compile time. A broken
// invariant is reported and turned into a crash, so the fuzzer keeps the input.
#include "fuzz_support.h"
#include "targets.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    quorvel::fuzz::QUORVEL_FUZZ_TARGET(input);
  } catch (const quorvel::fuzz::InvariantBroken& broken) {
    std::fprintf(stderr, "invariant broken: %s\n", broken.what());
    std::abort();
  }
  return 0;
}
