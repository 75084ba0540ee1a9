// The bone table and its marker frames: the frames of the default figure worked out by
// hand, the symmetry of the two sides, and degenerate markers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "object/hiphandle/bone_table.h"
#include "object/hiphandle/hiphandle_defaults.h"
#include "ohiphandle.h"

namespace {

using namespace hiphandle;

// Default tolerance for the axis checks. Origins built from local points and aimed axes use the
// looser 1e-9, passed explicitly.
constexpr double kTol = 1e-12;

// Compares one component at a time, so a failure names the coordinate that is off rather than only
// the whole vector.
void ExpectNear(const Vector& a, const Vector& b, double tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Reflects a point or direction across the x = 0 plane, the plane the default figure is symmetric
// about; for example (8, 0, -5) becomes (-8, 0, -5).
Vector Mirror(const Vector& v) { return Vector(-v.x, v.y, v.z); }

// Each call returns a fresh container with the default markers written for a default Matrix, so a
// test that edits markers cannot affect another.
BaseContainer DefaultMarkers() {
  BaseContainer bc;
  WriteDefaults(bc, Matrix());
  return bc;
}

// ---------------------------------------------------------------------------------------
// Marker frames.

struct FrameCase {
  const char* name;
  // The marker-frame builder under test, such as HipFrame, which reads its markers from the
  // container.
  Matrix (*build)(const BaseContainer&);
  Vector origin;
};

// Lets gtest print only the case name when it reports a parameter, instead of the raw bytes of the
// struct.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class DefaultFrameTest : public ::testing::TestWithParam<FrameCase> {};

// The default figure's marker frames all have the rig's axes.
TEST_P(DefaultFrameTest, RigAxesAtTheFrameOrigin) {
  const BaseContainer bc = DefaultMarkers();
  const Matrix f = GetParam().build(bc);
  // The origin must match exactly, while the axes may carry rounding from normalisation and are
  // checked within kTol.
  EXPECT_EQ(f.off, GetParam().origin);
  ExpectNear(f.v1, Vector(1, 0, 0));
  ExpectNear(f.v2, Vector(0, 1, 0));
  ExpectNear(f.v3, Vector(0, 0, 1));
}

// The names become test-name suffixes, so they hold only letters, digits and underscores. The two
// feet differ only in the sign of x.
INSTANTIATE_TEST_SUITE_P(Markers, DefaultFrameTest,
                         ::testing::Values(FrameCase{"hip", HipFrame, Vector(0, 100, 2.5)},
                                           FrameCase{"chest", ChestFrame, Vector(0, 125, 4)},
                                           FrameCase{"left_foot", LeftFootFrame, Vector(8, 0, -5)},
                                           FrameCase{"right_foot", RightFootFrame, Vector(-8, 0, -5)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FootCase {
  const char* name;
  // ground and direction are the two points handed to FootFrame. x, y and z are the expected axes,
  // and a zero vector means that axis must come out zero.
  Vector ground, direction;
  Vector x, y, z;
};

void PrintTo(const FootCase& c, std::ostream* os) { *os << c.name; }

class FootFrameTest : public ::testing::TestWithParam<FootCase> {};

TEST_P(FootFrameTest, AxesFromTheFootDirectionAndUp) {
  const FootCase& c = GetParam();
  const Matrix f = FootFrame(c.ground, c.direction);
  // The frame's origin is the ground point itself, with no offset.
  EXPECT_EQ(f.off, c.ground);
  ExpectNear(f.v1, c.x);
  ExpectNear(f.v2, c.y);
  ExpectNear(f.v3, c.z);
}

// The expected axes fit z = n(direction - ground), x = n(up × z) and y = z × x. For
// turned_to_plus_x, z = n(30, 0, 0) = (1, 0, 0) and x = (0, 1, 0) × (1, 0, 0) = (0, 0, -1). For
// tilted, z = (0, 3, 4)/5 and y = z × x = (0, 0.8, -0.6). A vertical direction makes up × z zero,
// so only z survives. A direction point on the ground point leaves every axis zero.
INSTANTIATE_TEST_SUITE_P(
    Markers, FootFrameTest,
    ::testing::Values(
        FootCase{"toes_toward_minus_z", Vector(8, 0, -5), Vector(8, 0, 25), Vector(1, 0, 0), Vector(0, 1, 0),
                 Vector(0, 0, 1)},
        FootCase{"turned_to_plus_x", Vector(1, 2, 3), Vector(31, 2, 3), Vector(0, 0, -1), Vector(0, 1, 0),
                 Vector(1, 0, 0)},
        FootCase{"tilted", Vector(0, 0, 0), Vector(0, 3, 4), Vector(1, 0, 0), Vector(0, 0.8, -0.6),
                 Vector(0, 0.6, 0.8)},
        FootCase{"vertical_up", Vector(8, 0, -5), Vector(8, 30, -5), Vector(), Vector(), Vector(0, 1, 0)},
        FootCase{"vertical_down", Vector(8, 0, -5), Vector(8, -30, -5), Vector(), Vector(), Vector(0, -1, 0)},
        FootCase{"direction_on_the_ground_point", Vector(8, 0, -5), Vector(8, 0, -5), Vector(), Vector(), Vector()}),
    [](const auto& info) { return std::string(info.param.name); });

// The hip frame's z is made perpendicular to x and y; the chest frame's x is not.
TEST(MarkerFrames, HipSquaresItsAxesChestKeepsItsSide) {
  // Side minus hip is (2, 0, 0), giving x = (1, 0, 0). The front point (1, 0, -3) is not straight
  // ahead, so the expected hip z of (0, 0, 1) shows its x component was removed.
  BaseContainer bc;
  bc.SetVector(HIPHANDLE_MARKER_HIP, Vector(0, 0, 0));
  bc.SetVector(HIPHANDLE_MARKER_HIP_SIDE, Vector(2, 0, 0));
  bc.SetVector(HIPHANDLE_MARKER_HIP_FRONT, Vector(1, 0, -3));
  bc.SetVector(HIPHANDLE_MARKER_CHEST, Vector(0, 0, 0));
  // The chest side (3, 0, 4) normalises to (0.6, 0, 0.8). The chest keeps this as x even though
  // its dot with z = n(chest - front) = (0, 0, 1) is 0.8.
  bc.SetVector(HIPHANDLE_MARKER_CHEST_SIDE, Vector(3, 0, 4));
  bc.SetVector(HIPHANDLE_MARKER_CHEST_FRONT, Vector(0, 0, -2));

  const Matrix hip = HipFrame(bc);
  ExpectNear(hip.v1, Vector(1, 0, 0));
  ExpectNear(hip.v2, Vector(0, 1, 0));
  ExpectNear(hip.v3, Vector(0, 0, 1));

  const Matrix chest = ChestFrame(bc);
  ExpectNear(chest.v1, Vector(0.6, 0, 0.8));
  ExpectNear(chest.v2, Vector(0, 1, 0));
  ExpectNear(chest.v3, Vector(0, 0, 1));
}

// ---------------------------------------------------------------------------------------
// Bone frames of the default figure.

// How the row's vector V must sit in its frame (z = n(aim - origin) in every aimed rule):
// pole: V . x = 0 and V . y > 0; reference: V . y = 0 and V . x < 0; mirrored reference:
// V . y = 0 and V . x > 0.
enum class Expect { Frame, Pole, Reference, Mirrored, Tip };

// Each entry must sit at the index equal to its row field; EveryRowOnceWithParentsFirst checks
// this.
struct BoneCase {
  BoneRowIndex row;
  const char* name;
  const char* parent;
  Expect rule;
  Vector origin;
  Vector aim;     // unused for frames and tips
  Vector vector;  // V at the default markers
};

void PrintTo(const BoneCase& c, std::ostream* os) { *os << c.name; }

// A zero vector filling the aim and vector fields that Frame and Tip rows leave unused.
const Vector kNone;

// Worked out by hand from the default markers and local points.
const BoneCase kDefaultBones[] = {
    {kBoneHip, "Hip", "Character Rig", Expect::Frame, Vector(0, 100, 2.5), kNone, kNone},
    {kBoneRightThigh, "Right Thigh", "Hip", Expect::Pole, Vector(-8.6, 95, -5), Vector(-9, 53, -13),
     Vector(-0.4, -42, -23)},
    {kBoneRightKnee, "Right Knee", "Right Thigh", Expect::Pole, Vector(-9, 53, -13), Vector(-8, 10, -3.2),
     Vector(0, 0, -15)},
    {kBoneRightFoot, "Right Foot", "Right Knee", Expect::Pole, Vector(-8, 10, -3.2), Vector(-8, 2.5, -18),
     Vector(0, 1, 0)},
    {kBoneRightToes, "Right Toes", "Right Foot", Expect::Pole, Vector(-8, 2.5, -18), Vector(-8, 2.5, -25),
     Vector(0, 1, 0)},
    {kBoneRightToesEnd, "Right Toes End", "Right Toes", Expect::Tip, Vector(-8, 2.5, -25), kNone, kNone},
    {kBoneLeftThigh, "Left Thigh", "Hip", Expect::Pole, Vector(8.6, 95, -5), Vector(9, 53, -13),
     Vector(0.4, -42, -23)},
    {kBoneLeftKnee, "Left Knee", "Left Thigh", Expect::Pole, Vector(9, 53, -13), Vector(8, 10, -3.2),
     Vector(0, 0, -15)},
    {kBoneLeftFoot, "Left Foot", "Left Knee", Expect::Pole, Vector(8, 10, -3.2), Vector(8, 2.5, -18),
     Vector(0, 1, 0)},
    {kBoneLeftToes, "Left Toes", "Left Foot", Expect::Pole, Vector(8, 2.5, -18), Vector(8, 2.5, -25),
     Vector(0, 1, 0)},
    {kBoneLeftToesEnd, "Left Toes End", "Left Toes", Expect::Tip, Vector(8, 2.5, -25), kNone, kNone},
    {kBoneLowerSpine, "Lower Spine", "Hip", Expect::Reference, Vector(0, 104.9, 2.7), Vector(0, 113.5, 2.8),
     Vector(-45, 0, 0)},
    {kBoneUpperSpine, "Upper Spine", "Lower Spine", Expect::Reference, Vector(0, 113.5, 2.8), Vector(0, 125, 4),
     Vector(-45, 0, 0)},
    {kBoneChest, "Chest", "Upper Spine", Expect::Frame, Vector(0, 125, 4), kNone, kNone},
    {kBoneRightCollar, "Right Collar", "Chest", Expect::Mirrored, Vector(-3.5, 149, 0),
     Vector(-17.735, 146.925, -0.302), Vector(0, 0, 45)},
    {kBoneRightShoulder, "Right Shoulder", "Right Collar", Expect::Mirrored, Vector(-17.735, 146.925, -0.302),
     Vector(-44, 148, 2.4), Vector(0, 0, 15)},
    {kBoneRightElbow, "Right Elbow", "Right Shoulder", Expect::Mirrored, Vector(-44, 148, 2.4),
     Vector(-69, 148, -0.7), Vector(0, 0, 15)},
    {kBoneRightForearm, "Right Forearm", "Right Elbow", Expect::Mirrored, Vector(-56.5, 148, 0.85),
     Vector(-69, 148, -0.7), Vector(-27, 0, 11.8)},
    {kBoneRightHand, "Right Hand", "Right Forearm", Expect::Mirrored, Vector(-69, 148, -0.7), Vector(-84, 150, -2.5),
     Vector(-2, 0, 14.9)},
    {kBoneRightHandTip, "Right Hand Tip", "Right Hand", Expect::Tip, Vector(-84, 150, -2.5), kNone, kNone},
    {kBoneLeftCollar, "Left Collar", "Chest", Expect::Reference, Vector(3.5, 149, 0), Vector(17.735, 146.925, -0.302),
     Vector(0, 0, 45)},
    {kBoneLeftShoulder, "Left Shoulder", "Left Collar", Expect::Reference, Vector(17.735, 146.925, -0.302),
     Vector(44, 148, 2.4), Vector(0, 0, 15)},
    {kBoneLeftElbow, "Left Elbow", "Left Shoulder", Expect::Reference, Vector(44, 148, 2.4), Vector(69, 148, -0.7),
     Vector(0, 0, 15)},
    {kBoneLeftForearm, "Left Forearm", "Left Elbow", Expect::Reference, Vector(56.5, 148, 0.85),
     Vector(69, 148, -0.7), Vector(27, 0, 11.8)},
    {kBoneLeftHand, "Left Hand", "Left Forearm", Expect::Reference, Vector(69, 148, -0.7), Vector(84, 150, -2.5),
     Vector(2, 0, 14.9)},
    {kBoneLeftHandTip, "Left Hand Tip", "Left Hand", Expect::Tip, Vector(84, 150, -2.5), kNone, kNone},
    {kBoneNeck, "Neck", "Chest", Expect::Reference, Vector(0, 153, -2.5), Vector(0, 160, 0), Vector(-45, 0, 0)},
    {kBoneHead, "Head", "Neck", Expect::Pole, Vector(0, 160, 0), Vector(0, 175, 0), Vector(0, 5, -10)},
    {kBoneHeadTip, "Head Tip", "Head", Expect::Tip, Vector(0, 175, 0), kNone, kNone},
};

class DefaultBoneTest : public ::testing::TestWithParam<BoneCase> {
 protected:
  // Computes the default frames once for the whole suite, and every parameter instance reads the
  // same shared result.
  static void SetUpTestSuite() { frames = ComputeBoneFrames(DefaultMarkers()); }
  static BoneFrames frames;
};
// Out-of-class definition that gives the static member its storage.
BoneFrames DefaultBoneTest::frames;

TEST_P(DefaultBoneTest, PlacedAimedAndRolledAsItsRowSays) {
  const BoneCase& c = GetParam();
  const BoneRow& row = kBoneTable[c.row];
  EXPECT_STREQ(row.name, c.name);
  // The hip's parent is kRigRoot, which has no row, so its expected name comes from kRigRootName
  // instead of the table.
  EXPECT_STREQ(row.parent == kRigRoot ? kRigRootName : kBoneTable[row.parent].name, c.parent);

  const Matrix& f = frames[c.row];
  // Origins come from the markers' local points, so they get a looser tolerance than the axes.
  ExpectNear(f.off, c.origin, 1e-9);
  // Orthonormal and right-handed at the default markers.
  EXPECT_NEAR(Len(f.v1), 1.0, kTol);
  EXPECT_NEAR(Len(f.v2), 1.0, kTol);
  EXPECT_NEAR(Len(f.v3), 1.0, kTol);
  // Since |x × y| is the sine of their angle, unit x and y whose cross equals a unit z prove the
  // three axes orthonormal and right-handed.
  ExpectNear(Cross(f.v1, f.v2), f.v3);

  switch (c.rule) {
    // Frame and Tip rows get only the origin and orthonormal checks here. The tips' axes are
    // compared with their joints in TipsAndForearmsReuseTheirRowsAxes.
    case Expect::Frame: break;
    case Expect::Tip: break;
    case Expect::Pole:
      // For Right Knee, z = n((-8, 10, -3.2) - (-9, 53, -13)) = n(1, -43, 9.8). The pole offset V
      // = (0, 0, -15) must then lie in the frame's y-z plane on the +y side.
      ExpectNear(f.v3, Normalize(c.aim - c.origin), 1e-9);
      EXPECT_NEAR(Dot(c.vector, f.v1), 0.0, 1e-9);
      EXPECT_GT(Dot(c.vector, f.v2), 0.0);
      break;
    case Expect::Reference:
    case Expect::Mirrored:
      // Left Collar and Right Collar share V = (0, 0, 45) yet need opposite signs of V . x. So the
      // two collars roll opposite ways about their mirrored aims.
      ExpectNear(f.v3, Normalize(c.aim - c.origin), 1e-9);
      EXPECT_NEAR(Dot(c.vector, f.v2), 0.0, 1e-9);
      if (c.rule == Expect::Reference)
        EXPECT_LT(Dot(c.vector, f.v1), 0.0);
      else
        EXPECT_GT(Dot(c.vector, f.v1), 0.0);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(BoneTable, DefaultBoneTest, ::testing::ValuesIn(kDefaultBones),
                         [](const auto& info) {
                           // gtest parameter names may hold only letters, digits and underscores,
                           // so "Right Hand Tip" becomes "Right_Hand_Tip".
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST(BoneTable, EveryRowOnceWithParentsFirst) {
  // An ASSERT rather than an EXPECT, because a count mismatch would make the loop read past the
  // end of kDefaultBones.
  ASSERT_EQ(sizeof(kDefaultBones) / sizeof(kDefaultBones[0]), static_cast<size_t>(kBoneCount));
  std::set<Int32> links;
  for (Int32 i = 0; i < kBoneCount; ++i) {
    SCOPED_TRACE(kBoneTable[i].name);
    EXPECT_EQ(kDefaultBones[i].row, i);
    // set::insert reports false in .second for a repeat, so no link id may appear in two rows.
    EXPECT_TRUE(links.insert(kBoneTable[i].link).second);
    // Each parent precedes its child, so a pass in table order reaches a parent before its
    // children. On the hip row this also needs kRigRoot to compare below the hip's index.
    EXPECT_LT(kBoneTable[i].parent, i);
    // Only the hip hangs from the rig root; every other row must name a table row as its parent.
    EXPECT_EQ(kBoneTable[i].parent == kRigRoot, i == kBoneHip);
  }
  // The hip row is linked through the character id itself rather than a bone id of its own.
  EXPECT_EQ(kBoneTable[kBoneHip].link, HIPHANDLE_CHARACTER);
}

// The tips take their joint's axes and the forearms the elbow's aim, exactly.
TEST(BoneTable, TipsAndForearmsReuseTheirRowsAxes) {
  const BoneFrames f = ComputeBoneFrames(DefaultMarkers());
  const std::pair<BoneRowIndex, BoneRowIndex> tips[] = {{kBoneRightToesEnd, kBoneRightToes},
                                                        {kBoneLeftToesEnd, kBoneLeftToes},
                                                        {kBoneRightHandTip, kBoneRightHand},
                                                        {kBoneLeftHandTip, kBoneLeftHand},
                                                        {kBoneHeadTip, kBoneHead}};
  for (const auto& [tip, joint] : tips) {
    SCOPED_TRACE(kBoneTable[tip].name);
    // EXPECT_EQ rather than ExpectNear: the tips' axes must be identical to their joints' axes,
    // not merely close.
    EXPECT_EQ(f[tip].v1, f[joint].v1);
    EXPECT_EQ(f[tip].v2, f[joint].v2);
    EXPECT_EQ(f[tip].v3, f[joint].v3);
  }
  // Each forearm starts halfway along the elbow-hand line, for example (-44 - 69)/2 = -56.5, and
  // aims at the hand. So its z must equal the elbow's exactly.
  EXPECT_EQ(f[kBoneRightForearm].v3, f[kBoneRightElbow].v3);
  EXPECT_EQ(f[kBoneLeftForearm].v3, f[kBoneLeftElbow].v3);
}

// On the mirror-symmetric default figure the right side mirrors the left: the arms' y axes
// are mirror images, while both legs' x axes point to the character's right.
TEST(BoneTable, RightSideMirrorsTheLeft) {
  const BoneFrames f = ComputeBoneFrames(DefaultMarkers());
  const std::pair<BoneRowIndex, BoneRowIndex> legs[] = {{kBoneLeftThigh, kBoneRightThigh},
                                                        {kBoneLeftKnee, kBoneRightKnee},
                                                        {kBoneLeftFoot, kBoneRightFoot},
                                                        {kBoneLeftToes, kBoneRightToes}};
  for (const auto& [l, r] : legs) {
    SCOPED_TRACE(kBoneTable[l].name);
    ExpectNear(f[r].off, Mirror(f[l].off));
    ExpectNear(f[r].v3, Mirror(f[l].v3));
    // -Mirror(x) is (x.x, -x.y, -x.z), so both legs' x axes keep the same sign of x rather than
    // mirroring.
    ExpectNear(f[r].v1, -Mirror(f[l].v1));
  }
  // The checks below pin both thighs' x axes to point toward -x and the left thigh's z to point
  // downward.
  EXPECT_LT(f[kBoneLeftThigh].v1.x, 0.0);
  EXPECT_LT(f[kBoneRightThigh].v1.x, 0.0);
  EXPECT_LT(f[kBoneLeftThigh].v3.y, 0.0);

  const std::pair<BoneRowIndex, BoneRowIndex> arms[] = {{kBoneLeftCollar, kBoneRightCollar},
                                                        {kBoneLeftShoulder, kBoneRightShoulder},
                                                        {kBoneLeftElbow, kBoneRightElbow},
                                                        {kBoneLeftForearm, kBoneRightForearm},
                                                        {kBoneLeftHand, kBoneRightHand}};
  for (const auto& [l, r] : arms) {
    SCOPED_TRACE(kBoneTable[l].name);
    ExpectNear(f[r].off, Mirror(f[l].off));
    ExpectNear(f[r].v3, Mirror(f[l].v3));
    // The arms' y axes mirror directly. Their x axes are not compared, since the Mirrored and
    // Reference rules give V . x opposite signs.
    ExpectNear(f[r].v2, Mirror(f[l].v2));
  }
}

// A vertical foot direction leaves the foot frame without x and y axes: the foot's points
// keep only their z offset and lie on the vertical line through the ground point.
TEST(BoneTable, VerticalFootDirectionPutsTheFootOnTheVerticalLine) {
  BaseContainer bc = DefaultMarkers();
  const Vector ground = bc.GetVector(HIPHANDLE_MARKER_LEFT_FOOT);
  // Only the left foot's direction point moves, to 30 units straight above its ground point.
  bc.SetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, ground + Vector(0, 30, 0));
  const BoneFrames f = ComputeBoneFrames(bc);
  // With x and y zero, a local point p maps to ground + p.z · (0, 1, 0). So the ankle's local z of
  // 1.8 gives ground + (0, 1.8, 0), the ball's -13 gives ground + (0, -13, 0) and the toe's -20
  // gives ground + (0, -20, 0).
  ExpectNear(f[kBoneLeftFoot].off, ground + Vector(0, 1.8, 0));     // ankle (0, 10, 1.8)
  ExpectNear(f[kBoneLeftToes].off, ground + Vector(0, -13, 0));     // ball (0, 2.5, -13)
  ExpectNear(f[kBoneLeftToesEnd].off, ground + Vector(0, -20, 0));  // toe (0, 2.5, -20)
  // The foot's roll vector is gone, so its x and y axes are zero too.
  EXPECT_EQ(f[kBoneLeftFoot].v1, Vector());
  EXPECT_EQ(f[kBoneLeftFoot].v2, Vector());
  // The right foot is untouched.
  ExpectNear(f[kBoneRightFoot].off, Vector(-8, 10, -3.2));
}

}  // namespace
