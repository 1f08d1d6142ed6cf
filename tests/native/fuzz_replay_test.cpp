// Every committed fuzz input, replayed through its target: the seed corpus, and each input that
// once crashed a target or broke one of its invariants (tests/fuzz/regressions).
#include "targets.h"
#include "fuzz_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace quorvel::fuzz {

// Names the target in test listings instead of dumping its bytes.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The number of inputs replayed; a target's folder that went missing would otherwise pass.
int replay(const Target& target, const char* kind) {
  const fs::path folder = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "fuzz" / kind / target.name;
  if (!fs::is_directory(folder)) return 0;
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++count;
    const std::string input = contentsOf(entry.path());
    try {
      target.run(input);
    } catch (const InvariantBroken& broken) {
      ADD_FAILURE() << target.name << " " << entry.path().filename() << ": " << broken.what();
    }
  }
  return count;
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, SeedCorpusKeepsEveryInvariant) {
  EXPECT_GT(replay(GetParam(), "corpus"), 0) << "no seed corpus for " << GetParam().name;
}

TEST_P(FuzzReplay, FormerFindingsKeepEveryInvariant) { replay(GetParam(), "regressions"); }

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(allTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quorvel::fuzz
