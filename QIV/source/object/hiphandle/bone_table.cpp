// The bone table and the marker frames its rules build on.
#include "bone_table.h"

#include "frame_axes.h"
#include "ohiphandle.h"

namespace hiphandle {

Matrix FootFrame(const Vector& ground, const Vector& direction) {
  const Vector z = Normalize(direction - ground);
  const Vector x = Normalize(Cross(Vector(0.0, 10.0, 0.0), z));
  const Vector y = Normalize(Cross(z, x));
  return Matrix(ground, x, y, z);
}

Matrix LeftFootFrame(const BaseContainer& bc) {
  return FootFrame(bc.GetVector(HIPHANDLE_MARKER_LEFT_FOOT), bc.GetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION));
}

Matrix RightFootFrame(const BaseContainer& bc) {
  return FootFrame(bc.GetVector(HIPHANDLE_MARKER_RIGHT_FOOT), bc.GetVector(HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION));
}

Matrix HipFrame(const BaseContainer& bc) {
  const Vector hip = bc.GetVector(HIPHANDLE_MARKER_HIP);
  const Vector side = bc.GetVector(HIPHANDLE_MARKER_HIP_SIDE) - hip;
  const Vector front = bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT) - hip;
  const Vector x = Normalize(side);
  const Vector y = Normalize(Cross(side, front));
  const Vector z = Normalize(Cross(x, y));
  return Matrix(hip, x, y, z);
}

Matrix ChestFrame(const BaseContainer& bc) {
  const Vector chest = bc.GetVector(HIPHANDLE_MARKER_CHEST);
  const Vector x = Normalize(bc.GetVector(HIPHANDLE_MARKER_CHEST_SIDE) - chest);
  const Vector z = Normalize(chest - bc.GetVector(HIPHANDLE_MARKER_CHEST_FRONT));
  const Vector y = AxisOr(Cross(z, x), kUpAxis);
  return Matrix(chest, x, y, z);
}

namespace {

constexpr PointRef None{Place::None, 0, 0};
constexpr PointRef Marker(Int32 id) { return {Place::Marker, id, 0}; }
constexpr PointRef LeftFoot(Int32 id) { return {Place::LeftFoot, id, 0}; }
constexpr PointRef RightFoot(Int32 id) { return {Place::RightFoot, id, 0}; }
constexpr PointRef Chest(Int32 id) { return {Place::Chest, id, 0}; }
constexpr PointRef Midpoint(Int32 a, Int32 b) { return {Place::Midpoint, a, b}; }

constexpr RollRef NoRoll{Roll::None, 0, 0};
constexpr RollRef MinusOrigin(Int32 id) { return {Roll::MinusOrigin, id, 0}; }
constexpr RollRef Difference(Int32 a, Int32 b) { return {Roll::Difference, a, b}; }
constexpr RollRef LeftFootY{Roll::LeftFootY, 0, 0};
constexpr RollRef RightFootY{Roll::RightFootY, 0, 0};

constexpr Rule P = Rule::Pole;
constexpr Rule R = Rule::Reference;
constexpr Rule Rm = Rule::MirroredReference;
constexpr Rule Tip = Rule::Tip;

}  // namespace

const BoneRow kBoneTable[kBoneCount] = {
    {HIPHANDLE_CHARACTER, "Hip", kRigRoot, Rule::HipFrame, Marker(HIPHANDLE_MARKER_HIP), None, NoRoll, -1},

    // Right leg.
    // Roll toward the knee pole, in front of the knee.
    {HIPHANDLE_BONE_RIGHT_THIGH, "Right Thigh", kBoneHip, P, Marker(HIPHANDLE_MARKER_RIGHT_THIGH),
     Marker(HIPHANDLE_MARKER_RIGHT_KNEE), MinusOrigin(HIPHANDLE_MARKER_RIGHT_KNEE_POLE), -1},
    // Roll toward the knee pole.
    {HIPHANDLE_BONE_RIGHT_KNEE, "Right Knee", kBoneRightThigh, P, Marker(HIPHANDLE_MARKER_RIGHT_KNEE),
     RightFoot(HIPHANDLE_FOOT_RIGHT_ANKLE), MinusOrigin(HIPHANDLE_MARKER_RIGHT_KNEE_POLE), -1},
    {HIPHANDLE_BONE_RIGHT_FOOT, "Right Foot", kBoneRightKnee, P, RightFoot(HIPHANDLE_FOOT_RIGHT_ANKLE),
     RightFoot(HIPHANDLE_FOOT_RIGHT_BALL), RightFootY, -1},
    {HIPHANDLE_BONE_RIGHT_TOES, "Right Toes", kBoneRightFoot, P, RightFoot(HIPHANDLE_FOOT_RIGHT_BALL),
     RightFoot(HIPHANDLE_FOOT_RIGHT_TOE), RightFootY, -1},
    {HIPHANDLE_BONE_RIGHT_TOES_END, "Right Toes End", kBoneRightToes, Tip, RightFoot(HIPHANDLE_FOOT_RIGHT_TOE), None,
     NoRoll, kBoneRightToes},

    // Left leg: the same rule and operand order as the right one.
    // Roll toward the knee pole, in front of the knee.
    {HIPHANDLE_BONE_LEFT_THIGH, "Left Thigh", kBoneHip, P, Marker(HIPHANDLE_MARKER_LEFT_THIGH),
     Marker(HIPHANDLE_MARKER_LEFT_KNEE), MinusOrigin(HIPHANDLE_MARKER_LEFT_KNEE_POLE), -1},
    // Roll toward the knee pole.
    {HIPHANDLE_BONE_LEFT_KNEE, "Left Knee", kBoneLeftThigh, P, Marker(HIPHANDLE_MARKER_LEFT_KNEE),
     LeftFoot(HIPHANDLE_FOOT_LEFT_ANKLE), MinusOrigin(HIPHANDLE_MARKER_LEFT_KNEE_POLE), -1},
    {HIPHANDLE_BONE_LEFT_FOOT, "Left Foot", kBoneLeftKnee, P, LeftFoot(HIPHANDLE_FOOT_LEFT_ANKLE),
     LeftFoot(HIPHANDLE_FOOT_LEFT_BALL), LeftFootY, -1},
    {HIPHANDLE_BONE_LEFT_TOES, "Left Toes", kBoneLeftFoot, P, LeftFoot(HIPHANDLE_FOOT_LEFT_BALL),
     LeftFoot(HIPHANDLE_FOOT_LEFT_TOE), LeftFootY, -1},
    {HIPHANDLE_BONE_LEFT_TOES_END, "Left Toes End", kBoneLeftToes, Tip, LeftFoot(HIPHANDLE_FOOT_LEFT_TOE), None,
     NoRoll, kBoneLeftToes},

    // Spine and chest.
    // Reference: the hip frame's side axis, negated (toward the character's right).
    {HIPHANDLE_BONE_LOWER_SPINE, "Lower Spine", kBoneHip, R, Marker(HIPHANDLE_MARKER_LOWER_SPINE),
     Marker(HIPHANDLE_MARKER_UPPER_SPINE), Difference(HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_HIP_SIDE), -1},
    // Reference: the chest frame's side axis, negated.
    {HIPHANDLE_BONE_UPPER_SPINE, "Upper Spine", kBoneLowerSpine, R, Marker(HIPHANDLE_MARKER_UPPER_SPINE),
     Marker(HIPHANDLE_MARKER_CHEST), Difference(HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_CHEST_SIDE), -1},
    {HIPHANDLE_BONE_CHEST, "Chest", kBoneUpperSpine, Rule::ChestFrame, Marker(HIPHANDLE_MARKER_CHEST), None, NoRoll,
     -1},

    // Right arm: mirrored references. The collar aims at the chest-frame shoulder point,
    // where the shoulder joint also starts; the forearm sits halfway down the forearm with
    // the elbow's aim.
    // Reference: the chest's front axis, negated (toward its back).
    {HIPHANDLE_BONE_RIGHT_COLLAR, "Right Collar", kBoneChest, Rm, Chest(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR),
     Chest(HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER), Difference(HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_CHEST_FRONT), -1},
    // Reference: from the elbow toward its pole.
    {HIPHANDLE_BONE_RIGHT_SHOULDER, "Right Shoulder", kBoneRightCollar, Rm, Chest(HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER),
     Marker(HIPHANDLE_MARKER_RIGHT_ELBOW),
     Difference(HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, HIPHANDLE_MARKER_RIGHT_ELBOW), -1},
    // Reference: from the elbow toward its pole.
    {HIPHANDLE_BONE_RIGHT_ELBOW, "Right Elbow", kBoneRightShoulder, Rm, Marker(HIPHANDLE_MARKER_RIGHT_ELBOW),
     Marker(HIPHANDLE_MARKER_RIGHT_WRIST),
     Difference(HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, HIPHANDLE_MARKER_RIGHT_ELBOW), -1},
    // Reference: from the elbow toward the hand direction marker.
    {HIPHANDLE_BONE_RIGHT_FOREARM, "Right Forearm", kBoneRightElbow, Rm,
     Midpoint(HIPHANDLE_MARKER_RIGHT_ELBOW, HIPHANDLE_MARKER_RIGHT_WRIST), None,
     Difference(HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, HIPHANDLE_MARKER_RIGHT_ELBOW), kBoneRightElbow},
    // Reference: from the wrist toward the hand direction marker.
    {HIPHANDLE_BONE_RIGHT_HAND, "Right Hand", kBoneRightForearm, Rm, Marker(HIPHANDLE_MARKER_RIGHT_WRIST),
     Marker(HIPHANDLE_MARKER_RIGHT_HAND_TIP),
     Difference(HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, HIPHANDLE_MARKER_RIGHT_WRIST), -1},
    {HIPHANDLE_BONE_RIGHT_HAND_TIP, "Right Hand Tip", kBoneRightHand, Tip, Marker(HIPHANDLE_MARKER_RIGHT_HAND_TIP),
     None, NoRoll, kBoneRightHand},

    // Left arm.
    // Reference: the chest's front axis, negated (toward its back).
    {HIPHANDLE_BONE_LEFT_COLLAR, "Left Collar", kBoneChest, R, Chest(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR),
     Chest(HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER), Difference(HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_CHEST_FRONT), -1},
    // Reference: from the elbow toward its pole.
    {HIPHANDLE_BONE_LEFT_SHOULDER, "Left Shoulder", kBoneLeftCollar, R, Chest(HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER),
     Marker(HIPHANDLE_MARKER_LEFT_ELBOW), Difference(HIPHANDLE_MARKER_LEFT_ELBOW_POLE, HIPHANDLE_MARKER_LEFT_ELBOW),
     -1},
    // Reference: from the elbow toward its pole.
    {HIPHANDLE_BONE_LEFT_ELBOW, "Left Elbow", kBoneLeftShoulder, R, Marker(HIPHANDLE_MARKER_LEFT_ELBOW),
     Marker(HIPHANDLE_MARKER_LEFT_WRIST), Difference(HIPHANDLE_MARKER_LEFT_ELBOW_POLE, HIPHANDLE_MARKER_LEFT_ELBOW),
     -1},
    // Reference: from the elbow toward the hand direction marker.
    {HIPHANDLE_BONE_LEFT_FOREARM, "Left Forearm", kBoneLeftElbow, R,
     Midpoint(HIPHANDLE_MARKER_LEFT_ELBOW, HIPHANDLE_MARKER_LEFT_WRIST), None,
     Difference(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, HIPHANDLE_MARKER_LEFT_ELBOW), kBoneLeftElbow},
    // Reference: from the wrist toward the hand direction marker.
    {HIPHANDLE_BONE_LEFT_HAND, "Left Hand", kBoneLeftForearm, R, Marker(HIPHANDLE_MARKER_LEFT_WRIST),
     Marker(HIPHANDLE_MARKER_LEFT_HAND_TIP),
     Difference(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, HIPHANDLE_MARKER_LEFT_WRIST), -1},
    {HIPHANDLE_BONE_LEFT_HAND_TIP, "Left Hand Tip", kBoneLeftHand, Tip, Marker(HIPHANDLE_MARKER_LEFT_HAND_TIP), None,
     NoRoll, kBoneLeftHand},

    // Neck and head: the neck starts at the chest-frame neck point.
    // Reference: the chest frame's side axis, negated.
    {HIPHANDLE_BONE_NECK, "Neck", kBoneChest, R, Chest(HIPHANDLE_CHESTLOCAL_NECK), Marker(HIPHANDLE_MARKER_HEAD),
     Difference(HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_CHEST_SIDE), -1},
    // Roll toward the head direction marker, in front of the face.
    {HIPHANDLE_BONE_HEAD, "Head", kBoneNeck, P, Marker(HIPHANDLE_MARKER_HEAD), Marker(HIPHANDLE_MARKER_HEAD_TOP),
     MinusOrigin(HIPHANDLE_MARKER_HEAD_DIRECTION), -1},
    {HIPHANDLE_BONE_HEAD_TIP, "Head Tip", kBoneHead, Tip, Marker(HIPHANDLE_MARKER_HEAD_TOP), None, NoRoll, kBoneHead},
};

namespace {

struct MarkerFrames {
  Matrix hip, chest, leftFoot, rightFoot;
};

Vector PointOf(const BaseContainer& bc, const MarkerFrames& f, const PointRef& p) {
  switch (p.place) {
    case Place::Marker: return bc.GetVector(p.a);
    case Place::LeftFoot: return f.leftFoot * bc.GetVector(p.a);
    case Place::RightFoot: return f.rightFoot * bc.GetVector(p.a);
    case Place::Chest: return f.chest * bc.GetVector(p.a);
    case Place::Midpoint: return (bc.GetVector(p.a) + bc.GetVector(p.b)) / 2.0;
    case Place::None: break;
  }
  return Vector();
}

Vector RollOf(const BaseContainer& bc, const MarkerFrames& f, const RollRef& r, const Vector& origin) {
  switch (r.kind) {
    case Roll::MinusOrigin: return bc.GetVector(r.a) - origin;
    case Roll::Difference: return bc.GetVector(r.a) - bc.GetVector(r.b);
    case Roll::LeftFootY: return f.leftFoot.v2;
    case Roll::RightFootY: return f.rightFoot.v2;
    case Roll::None: break;
  }
  return Vector();
}

// Axes from z and the row's vector v, by the row's rule.
Matrix AimedFrame(Rule rule, const Vector& origin, const Vector& z, const Vector& v) {
  Vector x, y;
  switch (rule) {
    case Rule::Pole:
      x = Normalize(Cross(v, z));
      y = Normalize(Cross(z, x));
      break;
    case Rule::Reference:
      y = Normalize(Cross(v, z));
      x = Normalize(Cross(y, z));
      break;
    case Rule::MirroredReference:
      y = Normalize(Cross(z, v));
      x = Normalize(Cross(y, z));
      break;
    default: break;
  }
  return Matrix(origin, x, y, z);
}

}  // namespace

BoneFrames ComputeBoneFrames(const BaseContainer& bc) {
  const MarkerFrames f{HipFrame(bc), ChestFrame(bc), LeftFootFrame(bc), RightFootFrame(bc)};
  BoneFrames out;
  for (Int32 i = 0; i < kBoneCount; ++i) {
    const BoneRow& row = kBoneTable[i];
    const Vector origin = PointOf(bc, f, row.origin);
    switch (row.rule) {
      case Rule::HipFrame: out[i] = f.hip; break;
      case Rule::ChestFrame: out[i] = f.chest; break;
      case Rule::Tip: {
        const Matrix& axes = out[row.from];
        out[i] = Matrix(origin, axes.v1, axes.v2, axes.v3);
        break;
      }
      default: {
        const Vector z = row.aim.place == Place::None ? out[row.from].v3 : Normalize(PointOf(bc, f, row.aim) - origin);
        out[i] = AimedFrame(row.rule, origin, z, RollOf(bc, f, row.roll, origin));
        break;
      }
    }
  }
  return out;
}

}  // namespace hiphandle
