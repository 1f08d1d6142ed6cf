// A long random run of editor and user actions through the stand-in, checking after every step
// that the panel, the editor and the storage file agree with what the actions should have done.
// A fixed seed and length run in CI; QUORVEL_SOAK_SEED and QUORVEL_SOAK_STEPS choose others (a
// failure prints the seed and the step, and the actions that led to it, so it can be replayed;
// QUORVEL_SOAK_TRACE=N adds the whole state before every step from step N on, which the
// fixture's capture of the standard output shows with the failure).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "soak_fixture.h"

namespace quorvel::soak {
namespace {

constexpr unsigned defaultSeed = 20261221;
constexpr int defaultSteps = 2000;

}  // namespace

void SoakTest::step() {
  const int roll = static_cast<int>(pick(100));
  const int detail = static_cast<int>(pick(100));
  // The tree edits need folders to work on, which only wraps make: a good share of them.
  if (roll < 60 || !panelShown) {
    editorAction(detail);
  } else {
    treeEdit(detail);
  }
}

TEST_F(SoakTest, RandomEditorAndUserActionsKeepPanelEditorAndStorageInAgreement) {
  const unsigned seed = static_cast<unsigned>(fromEnvironment("QUORVEL_SOAK_SEED", defaultSeed));
  const int steps = static_cast<int>(fromEnvironment("QUORVEL_SOAK_STEPS", defaultSteps));
  rng.seed(seed);
  loadPlugin();
  showPanel();
  model.followOpenDocuments(openEntries());
  const int traceFrom = static_cast<int>(fromEnvironment("QUORVEL_SOAK_TRACE", 0));
  for (int done = 0; done <= steps; ++done) {
    if (traceFrom > 0 && done + 1 >= traceFrom) {
      std::printf("before step %d:\n%s\n", done + 1, state().c_str());
    }
    if (done > 0) step();
    const std::string problem = disagreement();
    if (!problem.empty()) {
      std::ostringstream replay;
      replay << "seed " << seed << " (QUORVEL_SOAK_SEED=" << seed << "), step " << done << ": "
             << problem << "\nlast actions:";
      for (const std::string& action : recent) replay << "\n  " << action;
      replay << "\n" << state();
      ADD_FAILURE() << replay.str();
      return;
    }
  }
}

}  // namespace quorvel::soak
