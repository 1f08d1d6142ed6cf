#include "model/rollback_copy.h"

#include "model_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quorvel::test {
namespace {

using RollbackCopyTest = ModelTest;

TEST_F(RollbackCopyTest, EachCopyHoldsTheTreeOfItsOwnMomentAlsoWhenOneIsTakenInsideAnother) {
  setRoot("f0 F1[f2 f3] f4");
  const std::string first = describeTree(vData.rootCoffer);
  {
    const RollbackCopy outer(vData.rootCoffer);
    EXPECT_EQ(describeTree(outer.tree()), first);
    vData.rootCoffer = parseTree("F0[f1]");
    {
      // A change while the first one's report is showing: the first copy must stay as it was.
      const RollbackCopy inner(vData.rootCoffer);
      EXPECT_EQ(describeTree(inner.tree()), "F0[f1]");
      EXPECT_NE(&inner.tree(), &outer.tree());
    }
    EXPECT_EQ(describeTree(outer.tree()), first);
    // Going back moves the copy into the model.
    vData.rootCoffer = std::move(outer.tree());
  }
  EXPECT_EQ(describeTree(vData.rootCoffer), first);
  // The kept copy, emptied by that move, is filled again by the next change.
  setRoot("f0 F1[F2[f3]]");
  const RollbackCopy next(vData.rootCoffer);
  EXPECT_EQ(describeTree(next.tree()), describeTree(vData.rootCoffer));
  EXPECT_NE(describeTree(next.tree()), first);
}

TEST_F(RollbackCopyTest, AReusedCopyKeepsNothingOfALargerTreeBeforeIt) {
  setRoot("F0[f1 f2 F3[f4 f5]] f6 f7");
  { const RollbackCopy first(vData.rootCoffer); }
  setRoot("f0");
  const RollbackCopy second(vData.rootCoffer);
  EXPECT_EQ(describeTree(second.tree()), "f0");
}

}  // namespace
}  // namespace quorvel::test
