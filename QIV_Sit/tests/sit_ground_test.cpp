// The seat standing above or below the rig's ground, or turned out of the level, and seat
// parameters that are not finite for a while: the rig walks the whole visit upright and on
// its ground (the sit-down alone puts it on the seat's floor), and nothing that is not
// finite ever reaches the rig or stays in the seat.
#include <cmath>
#include <string>
#include <vector>

#include "finite.h"
#include "sit_support.h"

namespace {

using namespace sittest;

constexpr Int32 kVisit = 700;  // evaluations: capture to release, with a one-second seat

// A seat turned by `degrees` about its x axis, at `at`.
Matrix Pitched(const Vector& at, Float degrees) {
  const Float a = degrees * PI / 180.0;
  return Matrix(at, Vector(1, 0, 0), Vector(0, std::cos(a), std::sin(a)), Vector(0, -std::sin(a), std::cos(a)));
}


class SeatGroundTest : public SeatTest {
 protected:
  // A new document with a new seat, for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }
  // A rig out in front of the seat, walking toward it, with a hip for the sit height.
  BaseContainer& Visitor() {
    bc->SetFloat(SIT_DURATION, 1.0);
    BaseContainer& rig = LinkRig(Vector(60, 0, -280), kTowardPlusZ, 0.5);
    rig.SetVector(HIPHANDLE_MARKER_HIP, Vector(0, 100, 0));
    return rig;
  }
  // One evaluation at `frame` (25 a second); then the rig walks on along its heading as its
  // walk cycle would, 4 units per evaluation at speed 1.
  void Step(BaseContainer& rig, Int32 frame) {
    SetTime(frame / 25.0);
    Run();
    const Float speed = rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON) ? Override(rig) : rig.GetFloat(HIPHANDLE_SPEED);
    Place(rig, Base(rig).off - Base(rig).v3 * (4.0 * speed));
  }
};

// The seat level on the rig's ground, raised, lowered and turned about x: every evaluation
// leaves the rig upright, its heading level and its height 0 until the turn onto the front
// point, which ends on the seat's floor; the visit runs to the release. Raised or lowered,
// the seat leads the rig along the very path (x and z) of the level seat.
TEST_F(SeatGroundTest, LeadsTheRigUprightOnItsGroundWhereverTheSeatStands) {
  const struct {
    const char* what;
    Matrix seat;
    bool samePath;
  } placements[] = {
      {"level", Matrix(), true},
      {"raised by 10", Matrix(Vector(0, 10, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
      {"lowered by 10", Matrix(Vector(0, -10, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
      {"turned 10 degrees about x", Pitched(Vector(), 10), false},
      {"turned -10 degrees about x", Pitched(Vector(), -10), false},
  };
  std::vector<Vector> levelPath;
  for (const auto& p : placements) {
    SCOPED_TRACE(p.what);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    object->SetMg(p.seat);
    BaseContainer& rig = Visitor();
    const Float floor = (p.seat * Vector(0, 0, -20)).y;
    bool turned = false, seated = false;
    const bool first = levelPath.empty();
    for (Int32 f = 0; f < kVisit; ++f) {
      Step(rig, f);
      const Matrix m = Base(rig);
      ASSERT_EQ(m.v2, Vector(0, 1, 0)) << f;
      ASSERT_EQ(m.v1.y, 0.0) << f;
      ASSERT_EQ(m.v3.y, 0.0) << f;
      turned = turned || bc->GetBool(SIT_TURNING);
      seated = seated || bc->GetBool(SIT_SEATED);
      if (!turned) {
        ASSERT_EQ(m.off.y, 0.0) << f;
      }
      if (seated) {
        ASSERT_EQ(m.off.y, floor) << f;
      }
      if (first) {
        levelPath.push_back(m.off);
      } else if (p.samePath) {
        ASSERT_EQ(m.off.x, levelPath[f].x) << f;
        ASSERT_EQ(m.off.z, levelPath[f].z) << f;
      }
    }
    EXPECT_TRUE(seated);
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_CAPTURED), 0.0) << "released";
    EXPECT_EQ(Base(rig).off.y, floor);
  }
}

// Each parameter of the seat not finite for five evaluations, at every stage of a visit:
// the rig never holds a value that is not finite, and once the parameter is finite again
// neither does the seat.
TEST_F(SeatGroundTest, AParameterThatIsNotFiniteForAWhileLeavesNothingNonFiniteBehind) {
  const Int32 params[] = {SIT_RADIUS,   SIT_SEAT_HEIGHT,    SIT_SEAT_WIDTH,  SIT_SEAT_DEPTH,
                          SIT_DURATION, SIT_FRONT_DISTANCE, SIT_EXIT_ANGLE, SIT_PARAM_1027};
  for (const Int32 id : params) {
    for (Int32 from = 0; from < kVisit; from += 20) {
      SCOPED_TRACE(testing::Message() << "parameter " << id << " not finite from evaluation " << from);
      ASSERT_NO_FATAL_FAILURE(Fresh());
      BaseContainer& rig = Visitor();
      const Float value = bc->GetFloat(id);
      for (Int32 f = 0; f < kVisit && f < from + 40; ++f) {
        if (f == from) bc->SetFloat(id, kNaN);
        if (f == from + 5) bc->SetFloat(id, value);
        Step(rig, f);
        ASSERT_EQ(NonFiniteEntries(rig), "") << f;
        if (f >= from + 5) {
          ASSERT_EQ(NonFiniteEntries(*bc), "") << f;
        }
      }
    }
  }
}

}  // namespace
