// A joint rig made by the set-up button, bound, unbound and bound again and switched
// between walking and marker editing as an artist goes back and forth: a restore moves
// only the joints the latest bind stored, one bind press gives what two give, and mode
// round trips leave the markers where they were.
#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

using hostlayer::PanelPressButton;
using hostlayer::PanelResult;
using hostlayer::PanelSetParameter;

Matrix Translation(const Vector& v) { return Matrix(v, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)); }

class RigRebindTest : public rigtest::RigTest {
 protected:
  static void SetUpTestSuite() {
    RigTest::SetUpTestSuite();
    rigtest::LoadOnce(rigtest::kPoseTagType, "QIV_Tag");
  }
  // The joint rig of character type 9 (the default), made by the set-up button.
  void BuildRig() {
    ASSERT_EQ(bc->GetInt32(HIPHANDLE_CHARACTER_TYPE), 9);
    ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done);
    ASSERT_NE(Joint(HIPHANDLE_CHARACTER), nullptr);
  }
  BaseObject* Joint(Int32 link) const { return bc->GetObjectLink(link, doc); }
  void Press(Int32 button) { ASSERT_EQ(PanelPressButton(rig, button), PanelResult::Done); }
  void SetMode(Int32 mode) {
    ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_MODE, mode), PanelResult::Done);
    ASSERT_EQ(bc->GetInt32(HIPHANDLE_MODE), mode);
  }
};

// Three finger joints added under the left hand after the first bind and linked as the
// left index finger only after the last one: an unbind in between wrote identities into
// every local bind matrix, yet the return to marker editing leaves the fingers in place.
TEST_F(RigRebindTest, RestoreMovesOnlyJointsTheLatestBindStored) {
  BuildRig();
  BaseObject* finger[3];
  BaseObject* parent = Joint(HIPHANDLE_BONE_LEFT_HAND);
  for (Int32 i = 0; i < 3; ++i) {
    finger[i] = Add(Ojoint, parent);
    finger[i]->SetMl(Translation(Vector(0, -1, -3)));
    parent = finger[i];
  }
  Press(HIPHANDLE_BIND);
  SetMode(3);
  Press(HIPHANDLE_UNBIND);
  SetMode(0);
  Press(HIPHANDLE_BIND);
  ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_BONE_LEFT_INDEX, GeData::MakeLink(finger[0])), PanelResult::Done);
  SetMode(3);
  SetMode(0);
  for (Int32 i = 0; i < 3; ++i) EXPECT_EQ(finger[i]->GetMl(), Translation(Vector(0, -1, -3))) << i;
  // The joints the bind did store are still put back.
  BaseObject* knee = Joint(HIPHANDLE_BONE_LEFT_KNEE);
  const Matrix kneeBound = knee->GetMl();
  Press(HIPHANDLE_BIND);
  SetMode(3);
  knee->SetMl(Translation(Vector(1, 2, 3)));
  SetMode(0);
  EXPECT_EQ(knee->GetMl(), kneeBound);
}

// A foot joint moved after the set-up: the first bind measures the shins to the foot
// joints, as a second press does.
TEST_F(RigRebindTest, OneBindPressGivesWhatTwoGive) {
  BuildRig();
  Press(HIPHANDLE_BIND);
  SetMode(0);
  for (Int32 link : {HIPHANDLE_BONE_LEFT_FOOT, HIPHANDLE_BONE_RIGHT_FOOT}) {
    BaseObject* foot = Joint(link);
    Matrix mg = foot->GetMg();
    mg.off += Vector(1, -4, 2);
    foot->SetMg(mg);
  }
  Press(HIPHANDLE_BIND);
  const Float shins[2] = {bc->GetFloat(HIPHANDLE_LEFT_SHIN_LENGTH), bc->GetFloat(HIPHANDLE_RIGHT_SHIN_LENGTH)};
  const Vector kneeToFoot =
      Joint(HIPHANDLE_BONE_LEFT_FOOT)->GetMg().off - Joint(HIPHANDLE_BONE_LEFT_KNEE)->GetMg().off;
  EXPECT_NEAR(shins[0], Len(kneeToFoot), 1e-9);
  Press(HIPHANDLE_BIND);
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_LEFT_SHIN_LENGTH), shins[0]);
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_RIGHT_SHIN_LENGTH), shins[1]);
}

// A hip-down marker off the hip frame's y axis: bind, walk mode and back, three times,
// and every marker (every vector of the rig) stays within 1e-9 of where the first bind
// left it.
TEST_F(RigRebindTest, ModeRoundTripsLeaveTheMarkers) {
  bc->SetVector(HIPHANDLE_MARKER_HIP_DOWN, Vector(4, 84, 3));
  BuildRig();
  Press(HIPHANDLE_BIND);
  const BaseContainer bound = *bc;
  for (Int32 trip = 0; trip < 3; ++trip) {
    SCOPED_TRACE(trip);
    if (trip) Press(HIPHANDLE_BIND);
    SetMode(3);
    SetMode(0);
    for (Int32 i = 0; i < bound.GetCount(); ++i) {
      if (bound.GetIndexData(i).GetType() != DA_VECTOR) continue;
      const Int32 id = bound.GetIndexId(i);
      const Vector was = bound.GetIndexData(i).GetVector();
      const Vector is = bc->GetVector(id);
      EXPECT_LE(Len(is - was), 1e-9) << id;
    }
  }
}

}  // namespace
