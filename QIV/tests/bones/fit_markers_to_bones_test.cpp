// Fitting markers to bones after a mapping: the gate, the skeleton frame by character
// type with the set-up offset, the alternative root, every marker on its joint with the
// auxiliary points at their fixed distances, the spine fill-in, and the recomputed hip-
// and chest-frame points.
#include <gtest/gtest.h>

#include "joint_figure_support.h"
#include "object/hiphandle/bones/marker_fit.h"
#include "ohiphandle.h"
#include "plugin/container_diff.h"

namespace {

using namespace hiphandle;
using rigtest::VectorNear;

const Vector kShift(5, -3, 2);

// A figure of the joint-rig command's shape, built from the default markers, under a
// "Character Rig" null that stands turned and moved in the scene; the hip joint is then
// shifted so that no joint lies on its marker any more.
class FitMarkersTest : public rigtest::FigureRigTest {
 protected:
  void SetUp() override {
    FigureRigTest::SetUp();
    SetUpFigure(kShift);
    bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 9);
    figure.root->SetMg(kRootMg);
  }
  void Fit() { plugin.FitMarkersToBones(rig, bc, doc); }
  // Joint `row` in the frame of the figure's root.
  Vector Joint(Int32 row) const { return ~figure.root->GetMg() * figure[row]->GetMg().off; }

  const Matrix kRootMg{Vector(40, 0, -20), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)};
};

TEST_F(FitMarkersTest, JointMarkersLandOnTheirJoints) {
  Fit();
  for (const rigtest::JointMarker& j : rigtest::kJointMarkers)
    EXPECT_TRUE(VectorNear(bc->GetVector(j.marker), Joint(j.row))) << j.marker;
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HEAD_TOP), Joint(kBoneHeadTip)));
  // The rig object stands on the figure's root: the markers are where the joints are.
  EXPECT_TRUE(rigtest::MatrixNear(rig->GetMg(), kRootMg));
  EXPECT_EQ(rigtest::UpdateMessagesTo(doc, rig), 1);
}

// The figure faces -z like the markers, so the hip and chest points keep their default
// directions and distances.
TEST_F(FitMarkersTest, AuxiliaryPointsAtTheirFixedDistances) {
  const Vector leftPole = bc->GetVector(HIPHANDLE_MARKER_LEFT_KNEE_POLE) - bc->GetVector(HIPHANDLE_MARKER_LEFT_KNEE);
  Fit();
  const Vector hip = Joint(kBoneHip);
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), hip + Vector(0, 0, -45)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP_DOWN), hip + Vector(0, -15, 0)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP_SIDE), hip + Vector(45, 0, 0)));
  const Vector chest = Joint(kBoneChest);
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_CHEST_FRONT), chest + Vector(0, 0, -45)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_CHEST_SIDE), chest + Vector(45, 0, 0)));
  // Knee poles keep their direction at 15 units.
  EXPECT_TRUE(
      VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_KNEE_POLE), Joint(kBoneLeftKnee) + Normalize(leftPole) * 15.0));
  // The hand tip 15 units along the forearm; the hand direction 15 units across it.
  const Vector wrist = Joint(kBoneLeftHand);
  const Vector forearm = Normalize(wrist - Joint(kBoneLeftElbow));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_HAND_TIP), wrist + forearm * 15.0));
  const Vector across = bc->GetVector(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION) - wrist;
  EXPECT_NEAR(Len(across), 15.0, 1e-9);
  EXPECT_NEAR(Dot(across, forearm), 0.0, 1e-9);
}

// The ground point at the toes' height below the foot joint, the direction point 30 units
// back along the horizontal toes-to-foot line; the foot-frame points in the new frame.
// The knees stand straight above the foot joints.
TEST_F(FitMarkersTest, FeetFromAnkleAndToes) {
  for (Int32 knee : {kBoneLeftKnee, kBoneRightKnee}) {
    const Vector foot = figure[knee + 1]->GetMg().off;
    figure.MoveTo(knee, foot + Vector(0, 40, 0));
    figure.MoveTo(knee + 1, foot);
  }
  Fit();
  for (const LegIds* leg : {&kLeftLeg, &kRightLeg}) {
    const Int32 footRow = leg == &kLeftLeg ? kBoneLeftFoot : kBoneRightFoot;
    const Vector a = Joint(footRow);
    const Vector b = Joint(footRow + 1);  // the toes
    const Vector ground(a.x, b.y, a.z);
    EXPECT_TRUE(VectorNear(bc->GetVector(leg->ground), ground));
    EXPECT_TRUE(VectorNear(bc->GetVector(leg->direction), ground + Vector(0, 0, 30)));
    const Matrix foot = FootFrame(bc->GetVector(leg->ground), bc->GetVector(leg->direction));
    EXPECT_TRUE(VectorNear(foot * bc->GetVector(leg->ankleLocal), a));
    EXPECT_TRUE(VectorNear(foot * bc->GetVector(leg->ballLocal), b));
    EXPECT_TRUE(VectorNear(foot * bc->GetVector(leg->toeLocal), Joint(footRow + 2)));
  }
}

// The hip- and chest-frame points agree with the fitted markers.
TEST_F(FitMarkersTest, FramePointsAreRecomputed) {
  Fit();
  const Vector hip = bc->GetVector(HIPHANDLE_MARKER_HIP);
  const Vector hx = Normalize(bc->GetVector(HIPHANDLE_MARKER_HIP_SIDE) - hip);
  const Vector hz = Normalize(hip - bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT));
  const Matrix h(hip, hx, Normalize(Cross(hz, hx)), hz);
  const Matrix c = ChestFrame(*bc);
  struct {
    const Matrix& frame;
    Int32 local, marker;
  } points[] = {
      {h, HIPHANDLE_HIPLOCAL_LOWER_SPINE, HIPHANDLE_MARKER_LOWER_SPINE},
      {h, HIPHANDLE_HIPLOCAL_LEFT_THIGH, HIPHANDLE_MARKER_LEFT_THIGH},
      {h, HIPHANDLE_HIPLOCAL_RIGHT_THIGH, HIPHANDLE_MARKER_RIGHT_THIGH},
      {c, HIPHANDLE_CHESTLOCAL_NECK, HIPHANDLE_MARKER_NECK},
      {c, HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, HIPHANDLE_MARKER_LEFT_COLLAR},
      {c, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR, HIPHANDLE_MARKER_RIGHT_COLLAR},
      {c, HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER, HIPHANDLE_MARKER_LEFT_SHOULDER},
      {c, HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER, HIPHANDLE_MARKER_RIGHT_SHOULDER},
  };
  for (auto p : points) EXPECT_TRUE(VectorNear(p.frame * bc->GetVector(p.local), bc->GetVector(p.marker))) << p.local;
  EXPECT_TRUE(VectorNear(c.TransformVector(bc->GetVector(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE)),
                         bc->GetVector(HIPHANDLE_MARKER_LEFT_SHOULDER) - bc->GetVector(HIPHANDLE_MARKER_LEFT_COLLAR)));
  EXPECT_TRUE(
      VectorNear(c.TransformVector(bc->GetVector(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE)),
                 bc->GetVector(HIPHANDLE_MARKER_RIGHT_SHOULDER) - bc->GetVector(HIPHANDLE_MARKER_RIGHT_COLLAR)));
}

TEST_F(FitMarkersTest, HipOrAThighMissingChangesNothing) {
  for (Int32 link : {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_RIGHT_THIGH}) {
    SCOPED_TRACE(link);
    const BaseContainer linked = *bc;
    bc->SetLink(link, nullptr);
    const BaseContainer before = *bc;
    const Matrix mg = rig->GetMg();
    Fit();
    EXPECT_TRUE(rigtest::ChangedIds(before, *bc).empty());
    EXPECT_EQ(rig->GetMg(), mg);
    *bc = linked;
  }
  EXPECT_EQ(rigtest::UpdateMessagesTo(doc, rig), 0);
}

// The skeleton root by character type: the hip joint's parent, grandparent (type 1) or
// great-grandparent (type 4), moved by the set-up offset along its own axes.
struct RootCase {
  Int32 type;
  Int32 levels;  // above the hip joint
};

class FitRootTest : public FitMarkersTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(FitRootTest, SkeletonFrameByCharacterType) {
  // Two nulls above the figure's root, each with its own place and a stretched y axis.
  BaseObject* top = rigtest::AddNull(doc, Matrix(Vector(0, 7, 0), Vector(1, 0, 0), Vector(0, 2, 0), Vector(0, 0, 1)));
  BaseObject* middle =
      rigtest::AddNull(doc, Matrix(Vector(3, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)), top);
  figure.root->Remove();
  doc->InsertObject(figure.root, middle, nullptr);
  bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, GetParam().type);
  bc->SetVector(HIPHANDLE_SETUP_OFFSET, Vector(0, 10, 0));
  BaseObject* root = GetParam().levels == 1 ? figure.root : GetParam().levels == 2 ? middle : top;
  Matrix frame = root->GetMg();
  frame.off += frame.v2 * 10.0;
  const Vector hipGlobal = figure[kBoneHip]->GetMg().off;
  Fit();
  EXPECT_TRUE(rigtest::MatrixNear(rig->GetMg(), frame));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP), ~frame * hipGlobal));
}

INSTANTIATE_TEST_SUITE_P(Types, FitRootTest,
                         ::testing::Values(RootCase{0, 1}, RootCase{1, 2}, RootCase{4, 3}, RootCase{9, 1}),
                         [](const auto& info) { return "type" + std::to_string(info.param.type); });

// Type 4 with a hip joint too close to the top: the frame is the identity and the rig goes
// to the world origin. A hip joint without a parent takes the rig onto the ground below it,
// with the world's axes, and is measured there; a rig already there is not sent another
// update.
TEST_F(FitMarkersTest, ShortAncestorChain) {
  bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 4);
  const Vector hipGlobal = figure[kBoneHip]->GetMg().off;
  Fit();
  EXPECT_EQ(rig->GetMg(), Matrix());
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP), hipGlobal));

  const Matrix hipMg = figure[kBoneHip]->GetMg();
  figure[kBoneHip]->Remove();
  doc->InsertObject(figure[kBoneHip], nullptr, nullptr);
  figure[kBoneHip]->SetMg(hipMg);
  rig->SetMg(kRootMg);
  Fit();
  const Vector ground(hipMg.off.x, 0, hipMg.off.z);
  EXPECT_EQ(rig->GetMg(), Matrix(ground, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP), hipMg.off - ground));
  EXPECT_EQ(rigtest::UpdateMessagesTo(doc, rig), 2);
  Fit();
  EXPECT_EQ(rigtest::UpdateMessagesTo(doc, rig), 2);
}

// End joints with no offset, on their parents, as exporters often write them, give no
// direction: fitting treats the toes ends and the head tip as missing.
TEST_F(FitMarkersTest, EndJointsOnTheirParentsFitAsMissingOnes) {
  const Int32 ends[] = {kBoneLeftToesEnd, kBoneRightToesEnd, kBoneHeadTip};
  for (Int32 row : ends) figure[row]->SetMl(Matrix());
  Fit();
  const BaseContainer on = *bc;
  TearDown();
  SetUp();
  for (Int32 row : ends) bc->SetLink(kBoneTable[row].link, nullptr);
  Fit();
  EXPECT_TRUE(rigtest::ChangedIds(on, *bc).empty());
}

TEST_F(FitMarkersTest, RootReferencePlacesTheRig) {
  bc->SetLink(HIPHANDLE_ROOT_REFERENCE,
              rigtest::AddNull(doc, Matrix(Vector(100, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1))));
  Fit();
  EXPECT_EQ(rig->GetMg().off, Vector(100, 0, 0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP), Joint(kBoneHip)));
}

// Type 4 keeps its alternative root as an offset from the hip joint; any other type drops
// the link.
TEST_F(FitMarkersTest, AlternativeRoot) {
  BaseObject* alt = rigtest::AddNull(doc, Matrix(Vector(1, 2, 3), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1)));
  bc->SetLink(HIPHANDLE_ALT_ROOT, alt);
  bc->SetMatrix(HIPHANDLE_ALT_ROOT_OFFSET, Matrix(Vector(9, 9, 9), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  Fit();
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_ALT_ROOT_OFFSET), Matrix());
  EXPECT_EQ(bc->GetObjectLink(HIPHANDLE_ALT_ROOT, doc), nullptr);

  // Type 4 needs three levels above the hip: two nulls over the figure's root.
  BaseObject* top = rigtest::AddNull(doc, Matrix());
  BaseObject* middle = rigtest::AddNull(doc, Matrix(), top);
  figure.root->Remove();
  doc->InsertObject(figure.root, middle, nullptr);
  bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 4);
  bc->SetLink(HIPHANDLE_ALT_ROOT, alt);
  Fit();
  const Matrix hipLocal = ~top->GetMg() * figure[kBoneHip]->GetMg();
  EXPECT_TRUE(rigtest::MatrixNear(bc->GetMatrix(HIPHANDLE_ALT_ROOT_OFFSET), ~hipLocal * alt->GetMg()));
  EXPECT_EQ(bc->GetObjectLink(HIPHANDLE_ALT_ROOT, doc), alt);
}

// Missing spine joints are filled in along the hip-chest line.
struct SpineCase {
  const char* name;
  bool lower, upper, chest;
  Float lowerAt, upperAt;  // fractions of hip -> chest; -1: the joint itself, -2: unchanged
};

class FitSpineTest : public FitMarkersTest, public ::testing::WithParamInterface<SpineCase> {};

TEST_P(FitSpineTest, SpineMarkers) {
  const SpineCase& c = GetParam();
  if (!c.lower) bc->SetLink(HIPHANDLE_BONE_LOWER_SPINE, nullptr);
  if (!c.upper) bc->SetLink(HIPHANDLE_BONE_UPPER_SPINE, nullptr);
  if (!c.chest) bc->SetLink(HIPHANDLE_BONE_CHEST, nullptr);
  const Vector oldLower = bc->GetVector(HIPHANDLE_MARKER_LOWER_SPINE);
  const Vector oldUpper = bc->GetVector(HIPHANDLE_MARKER_UPPER_SPINE);
  Fit();
  const Vector hip = Joint(kBoneHip);
  const Vector chest = Joint(kBoneChest);
  const Vector lower = Joint(kBoneLowerSpine);
  auto expected = [&](Float at, Int32 row, const Vector& old) {
    if (at == -1) return Joint(row);
    if (at == -2) return old;
    return hip + (chest - hip) * at;
  };
  Vector wantLower = expected(c.lowerAt, kBoneLowerSpine, oldLower);
  Vector wantUpper = expected(c.upperAt, kBoneUpperSpine, oldUpper);
  if (c.lower && !c.upper && c.chest) wantUpper = lower + (chest - lower) * 0.5;
  if (!c.lower && c.upper) wantLower = hip + (Joint(kBoneUpperSpine) - hip) * 0.5;
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LOWER_SPINE), wantLower));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_UPPER_SPINE), wantUpper));
}

INSTANTIATE_TEST_SUITE_P(Links, FitSpineTest,
                         ::testing::Values(SpineCase{"both", true, true, true, -1, -1},
                                           SpineCase{"upper_only", false, true, true, 0, -1},
                                           SpineCase{"lower_and_chest", true, false, true, -1, 0},
                                           SpineCase{"lower_only", true, false, false, -1, -2},
                                           SpineCase{"chest_only", false, false, true, 0.33, 0.66},
                                           SpineCase{"none", false, false, false, -2, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Collars closer than 0.001 still take their joints, but the side axis comes from the
// shoulders; with one collar unlinked neither collar marker moves.
TEST_F(FitMarkersTest, ChestSideFromCollarsOrShoulders) {
  figure.MoveTo(kBoneRightCollar, figure[kBoneLeftCollar]->GetMg().off + Vector(0.0005, 0, 0));
  figure.MoveTo(kBoneLeftShoulder,
                figure[kBoneRightShoulder]->GetMg().off + kRootMg.TransformVector(Vector(30, 0, 30)));
  Fit();
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_RIGHT_COLLAR), Joint(kBoneRightCollar)));
  const Vector side = Normalize(Joint(kBoneLeftShoulder) - Joint(kBoneRightShoulder));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_CHEST_SIDE), Joint(kBoneChest) + side * 45.0));

  bc->SetLink(HIPHANDLE_BONE_RIGHT_COLLAR, nullptr);
  bc->SetVector(HIPHANDLE_MARKER_LEFT_COLLAR, Vector(1, 2, 3));
  Fit();
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_COLLAR), Vector(1, 2, 3));
}

// Thighs at one place give no side axis: the side point falls onto the hip, which still
// stands up and faces the way it faced.
TEST_F(FitMarkersTest, ThighsTogetherCollapseTheHipSide) {
  figure.MoveTo(kBoneRightThigh, figure[kBoneLeftThigh]->GetMg().off);
  const Vector back = Normalize(bc->GetVector(HIPHANDLE_MARKER_HIP) - bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT));
  Fit();
  const Vector hip = bc->GetVector(HIPHANDLE_MARKER_HIP);
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_SIDE), hip);
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_DOWN), hip - Vector(0, 15, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), hip - back * 45.0);
}

// Without a head tip the head top keeps its old offset from the head.
TEST_F(FitMarkersTest, HeadTopCarriedWithoutHeadTip) {
  bc->SetLink(HIPHANDLE_BONE_HEAD_TIP, nullptr);
  const Vector top = bc->GetVector(HIPHANDLE_MARKER_HEAD_TOP) - bc->GetVector(HIPHANDLE_MARKER_HEAD);
  const Vector face = bc->GetVector(HIPHANDLE_MARKER_HEAD_DIRECTION) - bc->GetVector(HIPHANDLE_MARKER_HEAD);
  Fit();
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HEAD_TOP), Joint(kBoneHead) + top));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HEAD_DIRECTION), Joint(kBoneHead) + face));
}

}  // namespace

// Degenerate geometry on joints at the top of the scene (exact positions): zero directions
// put the built points onto their base points, except where a cross product of two
// directions collapses: that axis takes the next sound direction.
class FitDegenerateTest : public rigtest::BareRigTest<> {
 protected:
  void SetUp() override {
    BareRigTest::SetUp();
    ASSERT_TRUE(plugin.Init(rig));
    Link(HIPHANDLE_CHARACTER, Vector(0, 100, 0));
    Link(HIPHANDLE_BONE_LEFT_THIGH, Vector(10, 95, 0));
    Link(HIPHANDLE_BONE_RIGHT_THIGH, Vector(-10, 95, 0));
    Link(HIPHANDLE_BONE_LEFT_KNEE, Vector(10, 50, 0));
    Link(HIPHANDLE_BONE_LEFT_FOOT, Vector(10, 10, 0));
    Link(HIPHANDLE_BONE_LEFT_TOES, Vector(10, 3, 0));  // straight below the foot joint
    Link(HIPHANDLE_BONE_LEFT_ELBOW, Vector(30, 140, 0));
    Link(HIPHANDLE_BONE_LEFT_HAND, Vector(50, 140, 0));
  }
  void Link(Int32 id, const Vector& p) {
    bc->SetLink(id, rigtest::AddNull(doc, Matrix(p, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1))));
  }
};

TEST_F(FitDegenerateTest, ZeroDirectionsCollapseOntoTheirBasePoints) {
  bc->SetVector(HIPHANDLE_MARKER_HIP_FRONT, bc->GetVector(HIPHANDLE_MARKER_HIP));
  bc->SetVector(HIPHANDLE_MARKER_LEFT_KNEE_POLE, bc->GetVector(HIPHANDLE_MARKER_LEFT_KNEE));
  // The old hand direction offset lies along the new forearm.
  bc->SetVector(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, bc->GetVector(HIPHANDLE_MARKER_LEFT_WRIST) + Vector(-4, 0, 0));
  plugin.FitMarkersToBones(rig, bc, doc);

  // No old facing: the hip stands up and faces -z, across its side axis.
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), Vector(0, 100, -45));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_DOWN), Vector(0, 85, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_SIDE), Vector(45, 100, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_KNEE_POLE), Vector(10, 50, 0));
  // An old hand direction along the forearm: the hand turns to the hip's back instead.
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION), Vector(50, 140, 15));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_HAND_TIP), Vector(65, 140, 0));
  // Foot over toes: no horizontal direction, the frame is singular and the foot-frame
  // points take the rig-space points.
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_FOOT), Vector(10, 10, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION), Vector(10, 10, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_FOOT_LEFT_ANKLE), Vector(10, 10, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_FOOT_LEFT_BALL), Vector(10, 3, 0));
}
