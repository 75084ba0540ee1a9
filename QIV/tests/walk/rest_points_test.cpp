// Body measures and rest working points.
#include "walk/walk_math.h"
#include "walk_fixture.h"

namespace {

using namespace walktest;
using hiphandle::walk::kLeft;
using hiphandle::walk::kRight;
using hiphandle::walk::Mirror;

TEST_F(WalkTest, BodyMeasuresFromTheMarkers) {
  const auto w = RestState();
  // Each measure is a marker distance: the spine from the hip to the upper spine, the chest from
  // the upper spine to the chest.
  EXPECT_EQ(w.spine_length, Len(V(HIPHANDLE_MARKER_UPPER_SPINE) - V(HIPHANDLE_MARKER_HIP)));
  EXPECT_EQ(w.chest_length, Len(V(HIPHANDLE_MARKER_CHEST) - V(HIPHANDLE_MARKER_UPPER_SPINE)));
}

// The spine point follows the highest linked spine bone, else the chest.
struct SpineCase {
  const char* name;
  Bool lower, upper;
  Int32 marker;
  // Bone links off give the chest marker without the posture offset; either bone linked adds it.
  Bool posture;  // whether the spine posture offset applies
};

void PrintTo(const SpineCase& c, std::ostream* os) { *os << c.name; }

const SpineCase kSpineCases[] = {
    {"no spine bones", false, false, HIPHANDLE_MARKER_CHEST, false},
    {"lower spine only", true, false, HIPHANDLE_MARKER_LOWER_SPINE, true},
    {"upper spine only", false, true, HIPHANDLE_MARKER_UPPER_SPINE, true},
    {"both", true, true, HIPHANDLE_MARKER_UPPER_SPINE, true},
};

class RestSpineTest : public WalkTest, public ::testing::WithParamInterface<SpineCase> {};

TEST_P(RestSpineTest, SpinePointByLinkedBones) {
  const SpineCase& c = GetParam();
  const Vector h(1, 2, 3), q(0.5, -1, 0.25);
  bc->SetVector(HIPHANDLE_HIP_OFFSET, h);
  bc->SetVector(HIPHANDLE_PREF_10096, q);
  // One null object, inserted into the document, serves as one or both bone links; only whether a
  // link is set matters here.
  BaseObject* bone = hostlayer::AllocBareObject(Onull);
  doc->InsertObject(bone, nullptr, nullptr);
  if (c.lower) bc->SetLink(HIPHANDLE_BONE_LOWER_SPINE, bone);
  if (c.upper) bc->SetLink(HIPHANDLE_BONE_UPPER_SPINE, bone);
  // The hip offset h always applies; the posture offset q is added only when a spine bone is
  // linked.
  const Vector expected = c.posture ? V(c.marker) + h + q : V(c.marker) + h;
  EXPECT_EQ(RestState().spine, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestSpineTest, ::testing::ValuesIn(kSpineCases));

// Posture offsets move the trunk points by their own components; with every posture
// setting at its default the trunk stands on its markers.
TEST_F(WalkTest, RestTrunkPoints) {
  const auto plain = RestState();
  EXPECT_EQ(plain.hip, V(HIPHANDLE_MARKER_HIP));
  EXPECT_EQ(plain.hip_side, V(HIPHANDLE_MARKER_HIP_SIDE));
  EXPECT_EQ(plain.chest_front, V(HIPHANDLE_MARKER_CHEST_FRONT));
  // Each posture setting feeds different parts: 14026 (1, 2, 3) gives the hip side (0, 1, 3) and
  // the hip front (0, 2, 0); 14032 moves the chest by all of itself; 14027 (4, 5, 6) gives the
  // chest front (5, 4, 0) and the chest side (0, -6, 5).
  bc->SetVector(HIPHANDLE_PREF_14026, Vector(1, 2, 3));
  bc->SetVector(HIPHANDLE_PREF_14027, Vector(4, 5, 6));
  bc->SetVector(HIPHANDLE_PREF_14032, Vector(7, 8, 9));
  const auto w = RestState();
  EXPECT_EQ(w.hip_side, plain.hip_side + Vector(0, 1, 3));
  EXPECT_EQ(w.hip_front, plain.hip_front + Vector(0, 2, 0));
  EXPECT_EQ(w.chest, plain.chest + Vector(7, 8, 9));
  EXPECT_EQ(w.chest_front, plain.chest_front + Vector(5, 4, 0));
  EXPECT_EQ(w.chest_side, plain.chest_side + Vector(0, -6, 5));
}

// The rest arm settings with their offsets; the right arm is their mirror, and only the
// targets carry the hip offset.
TEST_F(WalkTest, RestArmsMirrored) {
  // Each offset lies on a different axis with a different length, so every expectation shows which
  // setting reached which arm value.
  bc->SetVector(HIPHANDLE_PREF_10575, Vector(1, 0, 0));
  bc->SetVector(HIPHANDLE_PREF_10605, Vector(0, 2, 0));
  bc->SetVector(HIPHANDLE_PREF_10606, Vector(0, 0, 3));
  bc->SetVector(HIPHANDLE_PREF_10607, Vector(4, 0, 0));
  bc->SetVector(HIPHANDLE_PREF_10629, Vector(0, 5, 0));
  const Vector h(0, 0, -2);
  bc->SetVector(HIPHANDLE_HIP_OFFSET, h);
  const auto w = RestState();
  const auto& left = w.arms[kLeft];
  EXPECT_EQ(left.elbow_target, V(HIPHANDLE_PREF_10600) + Vector(1, 0, 0) + h);
  // The pole and the hand direction are kept relative to their target settings (10601 minus 10600,
  // 10603 minus 10602), and they carry no hip offset.
  EXPECT_EQ(left.elbow_pole, V(HIPHANDLE_PREF_10601) + Vector(0, 2, 0) - V(HIPHANDLE_PREF_10600));
  EXPECT_EQ(left.wrist_target, V(HIPHANDLE_PREF_10602) + Vector(0, 0, 3) + h);
  EXPECT_EQ(left.hand_direction, V(HIPHANDLE_PREF_10603) + Vector(4, 0, 0) - V(HIPHANDLE_PREF_10602));
  EXPECT_EQ(left.shoulder_offset, V(HIPHANDLE_PREF_10632) + Vector(0, 5, 0));
  const auto& right = w.arms[kRight];
  // The hip offset is taken off before mirroring and added back after, so the right targets mirror
  // only the arm settings.
  EXPECT_EQ(right.elbow_target, Mirror(left.elbow_target - h) + h);
  EXPECT_EQ(right.wrist_target, Mirror(left.wrist_target - h) + h);
  EXPECT_EQ(right.elbow_pole, Mirror(left.elbow_pole));
  EXPECT_EQ(right.hand_direction, Mirror(left.hand_direction));
  EXPECT_EQ(right.shoulder_offset, Mirror(left.shoulder_offset));
}

}  // namespace
