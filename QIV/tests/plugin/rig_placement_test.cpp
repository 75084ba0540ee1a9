// Characters as artists place them: anywhere, turned about y, with or without a parent.
// Each placement is tried with three characters: the joint rig the set-up button makes on
// a rig object so placed, and a hand-built skeleton mapped by its joint names, once under
// a null so placed and once at the top of the document with its joints so placed. After
// bind and 100 walking frames the figure must still be one: finite, its limbs at their
// bound lengths, upright, its ankles coming down to the ground, and (with a parent)
// walking the way it faces.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../setup/joint_tree.h"
#include "ohiphandle.h"
#include "rig_plugin_support.h"
#include "finite.h"

namespace {

using hostlayer::PanelPressButton;
using hostlayer::PanelResult;
using hostlayer::PanelSetParameter;

constexpr Float kDegree = PI / 180.0;

// A place on the ground, turned about y; a quarter, half or three quarters turn exactly.
struct Placement {
  const char* name;
  Vector at;
  Float degrees;
  Matrix Mg() const {
    const Float a = degrees * kDegree;
    const bool quarters = std::fmod(degrees, 90.0) == 0.0;
    const Float c = quarters ? std::round(std::cos(a)) : std::cos(a);
    const Float s = quarters ? std::round(std::sin(a)) : std::sin(a);
    return Matrix(at, Vector(c, 0, -s), Vector(0, 1, 0), Vector(s, 0, c));
  }
};

const Placement kPlacements[] = {
    {"origin", Vector(0, 0, 0), 0.0},         {"x300_turned90", Vector(300, 0, 0), 90.0},
    {"moved_turned180", Vector(-200, 0, 150), 180.0}, {"turned45", Vector(120, 0, -80), 45.0},
    {"turned270", Vector(0, 0, -250), 270.0},
};

enum class Character { JointRig, MappedUnderNull, MappedWithoutParent };

// A T-posed skeleton in a common game naming, standing at the origin in its own frame: y
// up, facing -z, +x its left. Each line is a joint of the tree and its place.
struct SkeletonJoint {
  const char* line;
  Vector at;
};
const SkeletonJoint kSkeleton[] = {
    {"Hips", {0, 100, 0}},
    {".Spine", {0, 110, 0}},
    {"..Spine1", {0, 122, 0}},
    {"...Spine2", {0, 134, 0}},
    {"....Neck", {0, 150, 0}},
    {".....Head", {0, 160, 0}},
    {"......HeadTop_End", {0, 178, 0}},
    {"....LeftShoulder", {4, 144, 0}},
    {".....LeftArm", {18, 144, 0}},
    {"......LeftForeArm", {44, 144, 0}},
    {".......LeftHand", {69, 144, 0}},
    {"........LeftHandMiddle1", {77, 144, 0}},
    {".........LeftHandMiddle2", {81, 144, 0}},
    {"..........LeftHandMiddle3", {84, 144, 0}},
    {"....RightShoulder", {-4, 144, 0}},
    {".....RightArm", {-18, 144, 0}},
    {"......RightForeArm", {-44, 144, 0}},
    {".......RightHand", {-69, 144, 0}},
    {"........RightHandMiddle1", {-77, 144, 0}},
    {".........RightHandMiddle2", {-81, 144, 0}},
    {"..........RightHandMiddle3", {-84, 144, 0}},
    {".LeftUpLeg", {9, 95, 0}},
    {"..LeftLeg", {9, 53, -1}},
    {"...LeftFoot", {9, 9, 2}},
    {"....LeftToeBase", {9, 1, -10}},
    {".....LeftToe_End", {9, 1, -18}},
    {".RightUpLeg", {-9, 95, 0}},
    {"..RightLeg", {-9, 53, -1}},
    {"...RightFoot", {-9, 9, 2}},
    {"....RightToeBase", {-9, 1, -10}},
    {".....RightToe_End", {-9, 1, -18}},
};

// Two joints whose distance the walk must keep: thighs, shins, upper arms, forearms.
struct Limb {
  const char* name;
  Int32 from, to;
};
const Limb kLimbs[] = {
    {"left thigh", HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_LEFT_KNEE},
    {"right thigh", HIPHANDLE_BONE_RIGHT_THIGH, HIPHANDLE_BONE_RIGHT_KNEE},
    {"left shin", HIPHANDLE_BONE_LEFT_KNEE, HIPHANDLE_BONE_LEFT_FOOT},
    {"right shin", HIPHANDLE_BONE_RIGHT_KNEE, HIPHANDLE_BONE_RIGHT_FOOT},
    {"left upper arm", HIPHANDLE_BONE_LEFT_SHOULDER, HIPHANDLE_BONE_LEFT_ELBOW},
    {"right upper arm", HIPHANDLE_BONE_RIGHT_SHOULDER, HIPHANDLE_BONE_RIGHT_ELBOW},
    {"left forearm", HIPHANDLE_BONE_LEFT_ELBOW, HIPHANDLE_BONE_LEFT_HAND},
    {"right forearm", HIPHANDLE_BONE_RIGHT_ELBOW, HIPHANDLE_BONE_RIGHT_HAND},
};

::testing::AssertionResult Near(const Vector& got, const Vector& want, Float tol) {
  if (Len(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}


class RigPlacementTest : public rigtest::RigTest {
 protected:
  static void SetUpTestSuite() {
    RigTest::SetUpTestSuite();
    rigtest::LoadOnce(rigtest::kPoseTagType, "QIV_Tag");
  }

  BaseObject* AddNull(const Matrix& mg) {
    BaseObject* null = Add(Onull);
    null->SetMg(mg);
    return null;
  }

  // The hand-built skeleton placed by `mg`: under a null at `mg`, or with its joints at
  // `mg` times their places when `parent` is false. Returns the hip joint.
  BaseObject* BuildSkeleton(const Matrix& mg, bool parent) {
    BaseObject* null = parent ? AddNull(mg) : nullptr;
    std::vector<const char*> lines;
    for (const SkeletonJoint& j : kSkeleton) lines.push_back(j.line);
    const rigtest::JointTree tree(doc, lines, null);
    for (const SkeletonJoint& j : kSkeleton) {
      const std::string name = std::string(j.line).substr(std::string(j.line).find_first_not_of('.'));
      tree[name]->SetMg(Matrix(mg * j.at, mg.v1, mg.v2, mg.v3));
    }
    return tree["Hips"];
  }

  // The character made or mapped by the set-up button, bound and switched to the walk.
  // The rig object stands at the placement too, as an artist would put it.
  void SetUpCharacter(Character character, const Matrix& mg) {
    rig->SetMg(mg);
    if (character == Character::JointRig) {
      ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done);
    } else {
      bc->SetLink(HIPHANDLE_CHARACTER, BuildSkeleton(mg, character == Character::MappedUnderNull));
      bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 8);
      ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done);
    }
    ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_BIND), PanelResult::Done);
    ASSERT_TRUE(bc->GetBool(HIPHANDLE_BOUND));
    ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_MODE, Int32(3)), PanelResult::Done);
    ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_SPEED, 0.5), PanelResult::Done);
  }

  Vector At(Int32 link) const { return bc->GetObjectLink(link, doc)->GetMg().off; }

  void Frame(Int32 frame) {
    doc->SetTime(BaseTime(frame, 25));
    hostlayer::EvaluateDocument(doc);
  }

  // Every object's matrices and every number of every container and tag.
  std::string NonFinite() {
    std::string found;
    auto check = [&](BaseList2D* node, const std::string& what) {
      const BaseContainer* c = node->GetDataInstance();
      for (Int32 i = 0; c && i < c->GetCount(); ++i) {
        const GeData& d = c->GetIndexData(i);
        const bool ok = d.GetType() == DA_REAL     ? std::isfinite(d.GetFloat())
                        : d.GetType() == DA_VECTOR ? Finite(d.GetVector())
                        : d.GetType() == DA_MATRIX ? Finite(d.GetMatrix())
                                                   : true;
        if (!ok) found += what + " entry " + std::to_string(c->GetIndexId(i)) + "; ";
      }
    };
    hostlayer::ForEachObject(doc, [&](BaseObject* op) {
      const std::string name = op->GetName().GetStd();
      if (!Finite(op->GetMg()) || !Finite(op->GetMl())) found += name + " matrix; ";
      check(op, name);
      for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) check(t, name + " tag");
    });
    return found;
  }
};

struct PlacementCase {
  Placement placement;
  Character character;
};

class PlacedCharacterTest : public RigPlacementTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacedCharacterTest, WalksWhole) {
  const Matrix mg = GetParam().placement.Mg();
  const Character character = GetParam().character;
  SetUpCharacter(character, mg);
  if (HasFatalFailure()) return;

  Float bound[std::size(kLimbs)];
  for (size_t i = 0; i < std::size(kLimbs); ++i) bound[i] = Len(At(kLimbs[i].to) - At(kLimbs[i].from));
  const Vector hipBound = At(HIPHANDLE_CHARACTER);
  const Float ankleBound[2] = {At(HIPHANDLE_BONE_LEFT_FOOT).y, At(HIPHANDLE_BONE_RIGHT_FOOT).y};
  Float ankleLowest[2] = {1e9, 1e9};

  for (Int32 frame = 0; frame <= 100; ++frame) {
    Frame(frame);
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const std::string bad = NonFinite();
    ASSERT_EQ(bad, "");
    for (size_t i = 0; i < std::size(kLimbs); ++i)
      ASSERT_NEAR(Len(At(kLimbs[i].to) - At(kLimbs[i].from)), bound[i], 1e-6) << kLimbs[i].name;
    const Vector hip = At(HIPHANDLE_CHARACTER);
    ASSERT_GT(At(HIPHANDLE_BONE_HEAD).y, hip.y + 30);
    for (Int32 foot : {HIPHANDLE_BONE_LEFT_FOOT, HIPHANDLE_BONE_RIGHT_FOOT}) ASSERT_GT(hip.y, At(foot).y + 40);
    // No jump when the walk takes over: the walking hip sinks a little, and that is all.
    if (frame == 1) {
      ASSERT_LT(Len(hip - hipBound), 15.0);
    }
    ankleLowest[0] = std::min(ankleLowest[0], At(HIPHANDLE_BONE_LEFT_FOOT).y);
    ankleLowest[1] = std::min(ankleLowest[1], At(HIPHANDLE_BONE_RIGHT_FOOT).y);
  }
  for (Int32 side = 0; side < 2; ++side) EXPECT_NEAR(ankleLowest[side], ankleBound[side], 2.0) << side;

  // With a parent the character faces -z of it and walks that way.
  if (character != Character::MappedWithoutParent) {
    const Vector walked = At(HIPHANDLE_CHARACTER) - hipBound;
    const Vector facing = -mg.v3;
    EXPECT_GT(Dot(walked, facing), 100.0);
    EXPECT_LT(std::fabs(Dot(walked, mg.v1)), 0.1 * Dot(walked, facing));
  }
}

std::vector<PlacementCase> AllCases() {
  std::vector<PlacementCase> out;
  for (const Placement& p : kPlacements)
    for (Character c : {Character::JointRig, Character::MappedUnderNull, Character::MappedWithoutParent})
      out.push_back({p, c});
  return out;
}

std::string CaseName(const ::testing::TestParamInfo<PlacementCase>& info) {
  const char* kinds[] = {"joint_rig", "under_null", "without_parent"};
  return std::string(info.param.placement.name) + "_" + kinds[static_cast<int>(info.param.character)];
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacedCharacterTest, ::testing::ValuesIn(AllCases()), CaseName);

// A character fitted at exactly a quarter turn stands and walks as one fitted a hair less
// turned: the turn makes the thighs' side axis parallel to the old facing, which alone
// gives the hip frame no up axis.
TEST_F(RigPlacementTest, QuarterTurnWalksAsAHairLess) {
  auto walk = [&](Float degrees) {
    SetUpCharacter(Character::MappedWithoutParent, Placement{"", Vector(300, 0, 0), degrees}.Mg());
    for (Int32 frame = 0; frame <= 30; ++frame) Frame(frame);
    std::vector<Vector> out;
    for (const Limb& l : kLimbs) out.push_back(At(l.to));
    for (Int32 link : {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_UPPER_SPINE, HIPHANDLE_BONE_CHEST, HIPHANDLE_BONE_HEAD})
      out.push_back(At(link));
    return out;
  };
  const std::vector<Vector> hairLess = walk(89.999);
  TearDown();
  SetUp();
  const std::vector<Vector> quarter = walk(90.0);
  for (size_t i = 0; i < quarter.size(); ++i) EXPECT_LT(Len(quarter[i] - hairLess[i]), 0.05) << i;
}

// Mapped under a null at (300, 0, 0) turned a quarter, bound, walked and returned to
// marker editing: nudging the hip marker with the bones following moves the hip joint by
// the nudge, where the rig stands, instead of to the world origin.
TEST_F(RigPlacementTest, PosedBonesStayWhereTheRigStands) {
  const Matrix mg = kPlacements[1].Mg();
  SetUpCharacter(Character::MappedUnderNull, mg);
  if (HasFatalFailure()) return;
  Frame(0);
  Frame(1);
  ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_MODE, Int32(0)), PanelResult::Done);
  ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_POSE_BONES, true), PanelResult::Done);
  const Vector hip = bc->GetVector(HIPHANDLE_MARKER_HIP);
  ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_MARKER_HIP, hip + Vector(0, 1, 0)), PanelResult::Done);
  Frame(2);
  EXPECT_TRUE(Near(At(HIPHANDLE_CHARACTER), Vector(300, 101, 0), 1e-9));
  EXPECT_TRUE(Near(At(HIPHANDLE_BONE_HEAD), mg * bc->GetVector(HIPHANDLE_MARKER_HEAD), 1e-9));
}

// A hip joint at the top of the document is measured in world space: fitting takes the
// rig object, which stood elsewhere, to the world origin with it.
TEST_F(RigPlacementTest, FittingAHipWithoutParentTakesTheRigToTheOrigin) {
  rig->SetMg(kPlacements[2].Mg());
  bc->SetLink(HIPHANDLE_CHARACTER, BuildSkeleton(Matrix(), false));
  bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 8);
  ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done);
  EXPECT_EQ(rig->GetMg(), Matrix());
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP), Vector(0, 100, 0));
}

}  // namespace
