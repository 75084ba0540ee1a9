// The joint rig takes its frames from the bone table, carried by the rig object's matrix,
// just as posing the bones from the markers sets them; so a new rig does not move when it
// is first posed. The set-up command's own writing of
// the hip, thigh and forearm frames differs in form from the bone table's (side and front
// taken the other way round, the pole and the roll marker measured from the other end of
// the bone); on a skewed figure both must still give the same frames.
#include <gtest/gtest.h>

#include "bare_rig_fixture.h"
#include "object/hiphandle/bone_table.h"
#include "object/hiphandle/hiphandle_defaults.h"
#include "object/hiphandle/hiphandle_message.h"
#include "ohiphandle.h"

namespace {

using namespace hiphandle;

constexpr double kTol = 1e-12;

void ExpectSameFrame(const Matrix& a, const Matrix& b) {
  for (const auto& [u, v] : {std::pair{a.off, b.off}, {a.v1, b.v1}, {a.v2, b.v2}, {a.v3, b.v3}}) {
    EXPECT_NEAR(u.x, v.x, kTol);
    EXPECT_NEAR(u.y, v.y, kTol);
    EXPECT_NEAR(u.z, v.z, kTol);
  }
}

// Pole rule: x = n(p x d), y = n(d x x). Side rule: y = n(d x s), x = n(y x d).
Matrix PoleFrame(const Vector& o, const Vector& d, const Vector& p) {
  const Vector x = Normalize(Cross(p, d));
  return Matrix(o, x, Normalize(Cross(d, x)), d);
}
Matrix SideFrame(const Vector& o, const Vector& d, const Vector& s) {
  const Vector y = Normalize(Cross(d, s));
  return Matrix(o, Normalize(Cross(y, d)), y, d);
}

// A figure bent out of its symmetric rest: every marker involved is moved off its axis.
BaseContainer SkewedFigure() {
  BaseContainer bc;
  WriteDefaults(bc, Matrix());
  bc.SetVector(HIPHANDLE_MARKER_HIP, Vector(1.5, 98, 3));
  bc.SetVector(HIPHANDLE_MARKER_HIP_SIDE, Vector(44, 103, 12));
  bc.SetVector(HIPHANDLE_MARKER_HIP_FRONT, Vector(-6, 96, -40));
  bc.SetVector(HIPHANDLE_MARKER_RIGHT_THIGH, Vector(-9.3, 93, -4));
  bc.SetVector(HIPHANDLE_MARKER_RIGHT_KNEE, Vector(-14, 55, -19));
  bc.SetVector(HIPHANDLE_MARKER_RIGHT_KNEE_POLE, Vector(-18, 57, -33));
  bc.SetVector(HIPHANDLE_MARKER_LEFT_THIGH, Vector(8.1, 96, -6));
  bc.SetVector(HIPHANDLE_MARKER_LEFT_KNEE, Vector(12, 50, -8));
  bc.SetVector(HIPHANDLE_MARKER_LEFT_KNEE_POLE, Vector(10, 49, -24));
  bc.SetVector(HIPHANDLE_MARKER_RIGHT_ELBOW, Vector(-40, 131, 6));
  bc.SetVector(HIPHANDLE_MARKER_RIGHT_WRIST, Vector(-58, 117, -9));
  bc.SetVector(HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, Vector(-64, 110, 7));
  bc.SetVector(HIPHANDLE_MARKER_LEFT_ELBOW, Vector(41, 139, 1));
  bc.SetVector(HIPHANDLE_MARKER_LEFT_WRIST, Vector(63, 150, -12));
  bc.SetVector(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, Vector(70, 144, 3));
  return bc;
}

TEST(JointRigFrames, SetUpWritingAgreesWithTheBoneTable) {
  const BaseContainer bc = SkewedFigure();
  const BoneFrames frames = ComputeBoneFrames(bc);
  auto m = [&](Int32 id) { return bc.GetVector(id); };

  // Hip: x toward the side marker, y = n((hip - front) x x), z = n(x x y).
  {
    SCOPED_TRACE("Hip");
    const Vector x = Normalize(m(HIPHANDLE_MARKER_HIP_SIDE) - m(HIPHANDLE_MARKER_HIP));
    const Vector y = Normalize(Cross(m(HIPHANDLE_MARKER_HIP) - m(HIPHANDLE_MARKER_HIP_FRONT), x));
    ExpectSameFrame(frames[kBoneHip], Matrix(m(HIPHANDLE_MARKER_HIP), x, y, Normalize(Cross(x, y))));
  }
  // Thighs: the pole measured from the knee.
  struct Thigh {
    BoneRowIndex row;
    Int32 thigh, knee, pole;
  };
  for (const Thigh& t : {Thigh{kBoneRightThigh, HIPHANDLE_MARKER_RIGHT_THIGH, HIPHANDLE_MARKER_RIGHT_KNEE,
                               HIPHANDLE_MARKER_RIGHT_KNEE_POLE},
                         Thigh{kBoneLeftThigh, HIPHANDLE_MARKER_LEFT_THIGH, HIPHANDLE_MARKER_LEFT_KNEE,
                               HIPHANDLE_MARKER_LEFT_KNEE_POLE}}) {
    SCOPED_TRACE(kBoneTable[t.row].name);
    const Vector d = Normalize(m(t.knee) - m(t.thigh));
    ExpectSameFrame(frames[t.row], PoleFrame(m(t.thigh), d, m(t.pole) - m(t.knee)));
  }
  // Forearms: halfway down, the elbow's aim, the hand direction measured from the wrist
  // (marker minus wrist on the right, wrist minus marker on the left).
  {
    SCOPED_TRACE("Right Forearm");
    const Vector elbow = m(HIPHANDLE_MARKER_RIGHT_ELBOW), wrist = m(HIPHANDLE_MARKER_RIGHT_WRIST);
    const Vector d = Normalize(wrist - elbow);
    ExpectSameFrame(frames[kBoneRightForearm],
                    SideFrame(elbow + (wrist - elbow) * 0.5, d, m(HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION) - wrist));
  }
  {
    SCOPED_TRACE("Left Forearm");
    const Vector elbow = m(HIPHANDLE_MARKER_LEFT_ELBOW), wrist = m(HIPHANDLE_MARKER_LEFT_WRIST);
    const Vector d = Normalize(wrist - elbow);
    ExpectSameFrame(frames[kBoneLeftForearm],
                    SideFrame(elbow + (wrist - elbow) * 0.5, d, wrist - m(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION)));
  }
}

using JointRigPlacementTest = rigtest::BareRigTest<>;

TEST_F(JointRigPlacementTest, JointsStandOnTheBoneTableFramesOfAMovedRig) {
  *bc = SkewedFigure();
  bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 9);
  const Matrix moved(Vector(30, 5, -12), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  rig->SetMg(moved);
  CreateJointRig(TakeSnapshot(&plugin, rig, bc));
  const BoneFrames frames = ComputeBoneFrames(*bc);
  for (Int32 row = 0; row < kBoneCount; ++row) {
    SCOPED_TRACE(kBoneTable[row].name);
    BaseObject* joint = bc->GetObjectLink(kBoneTable[row].link, doc);
    ASSERT_NE(joint, nullptr);
    ExpectSameFrame(joint->GetMg(), moved * frames[row]);
  }
  // The null above them stands on the rig object.
  BaseObject* root = bc->GetObjectLink(HIPHANDLE_CHARACTER, doc)->GetUp();
  ExpectSameFrame(root->GetMg(), rig->GetMg());
}

}  // namespace
