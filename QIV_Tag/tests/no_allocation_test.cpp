// An evaluation of a whole figure makes no heap allocation.
#include "alloc_count.h"
#include "full_figure.h"
#include "tag_fixture.h"

namespace tagtest {
namespace {

TEST_F(TagTest, EvaluatingAWholeFigureAllocatesNothing) {
  BuildFigure(doc, rig);
  Evaluate();  // the first evaluation moves every joint from where it was made
  const long before = qivtest::AllocationCount();
  Evaluate();
  EXPECT_EQ(qivtest::AllocationCount() - before, 0);
  // It did pose: the last finger joint of the right thumb is off the figure's origin.
  EXPECT_NE(Linked(HIPHANDLE_BONE_RIGHT_THUMB)->GetDown()->GetDown()->GetMg().off, Vector());
}

}  // namespace
}  // namespace tagtest
