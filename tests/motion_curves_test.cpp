// The rig's own motion curves, as the set-up makes them, evaluated across their whole range
// by the host's fast curve evaluation, against the reference bisection.
#include <gtest/gtest.h>

#include "crowd.h"
#include "reference_spline.h"

namespace {

TEST(RigMotionCurves, FastEvaluationStaysWithinTheAllowance) {
  std::string error;
  ASSERT_TRUE(crowd::LoadSuite(&error)) << error;
  crowd::Crowd c;
  c.Populate(1, 0.6);
  const BaseContainer& bc = *c.characters.front().rig->GetDataInstance();
  Int32 curves = 0, misses = 0;
  Float worst = 0.0;
  for (Int32 i = 0; i < bc.GetCount(); ++i) {
    const auto* s = static_cast<const SplineData*>(bc.GetCustomDataType(bc.GetIndexId(i), CUSTOMDATATYPE_SPLINE));
    if (!s) continue;
    ++curves;
    for (Int32 k = 0; k <= 20000; ++k) {
      const Float x = k / 20000.0 + (k % 7) * 1e-7;
      const Float d = qivtest::Farthest(s->GetPoint(x), qivtest::ReferencePoint(*s, x));
      if (!(d <= qivtest::kSplineAllowance)) ++misses;
      if (d > worst) worst = d;
    }
  }
  EXPECT_EQ(curves, 76);
  EXPECT_EQ(misses, 0) << "largest difference " << worst;
}

}  // namespace
