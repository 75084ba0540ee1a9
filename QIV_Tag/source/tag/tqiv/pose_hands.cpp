// Hands and fingers: the hand frame from the computed wrist toward the solved hand point,
// the hand controller, then the four finger chains and the thumb, each joint bent by the
// rig's curl blended toward the IK Hand's value.
#include "pose.h"

namespace qivtag {

namespace {

Vector N(const Vector& v) { return v.GetNormalized(); }

// The three joints of a chain: its first joint and that joint's first child and grandchild.
struct Chain {
  BaseObject* joints[3] = {};
  Bool Complete() const { return joints[0] && joints[1] && joints[2]; }
};

Chain FindChain(BaseObject* first) {
  Chain c;
  c.joints[0] = first;
  c.joints[1] = first ? first->GetDown() : nullptr;
  c.joints[2] = c.joints[1] ? c.joints[1]->GetDown() : nullptr;
  return c;
}

// The stored points p0..p3 of a chain's joints 1-4, in hand-frame coordinates.
struct Points {
  Vector p[4];
};
Points ReadPoints(const Pose& p, Int32 base) {
  Points pts;
  for (Int32 k = 0; k < 4; ++k) pts.p[k] = p.V(base + k);
  return pts;
}

// The length a joint is aimed with: its own, or one unit for a joint whose next one sits on
// it (exported end joints often have no offset), which then still bends from the previous
// direction instead of losing its direction.
Float AimLength(Float length) { return length != 0.0 ? length : 1.0; }

// c = r + (h - r) * w: w = 0 gives the rig's curl r, w = 1 the hand's value h.
Float Blend(Float rigCurl, Float handValue, Float weight) { return rigCurl + (handValue - rigCurl) * weight; }

// The frame of a finger joint at `at` aimed along `dir`, its X taken against `against`.
Matrix FingerFrame(const Vector& at, const Vector& dir, const Vector& against) {
  const Vector x = N(Cross(against, dir));
  return Matrix(at, x, N(Cross(dir, x)), dir);
}

// Sets a finger joint to its frame; returns the frame (before B and the rest offset) for
// the next joint.
Matrix SetFingerJoint(const Pose& p, BaseObject* joint, const Vector& at, const Vector& dir, const Vector& against,
                      Int32 restOffset) {
  const Matrix frame = FingerFrame(at, dir, against);
  p.SetAndKey(joint, p.Place(frame, restOffset));
  return frame;
}

// A finger: each joint bends from the previous direction (Hz first) toward sign times the
// previous X axis (Hx first) by its curl; every X axis is taken against the hand's Y. The
// frames are worked out one joint at a time (Step), so that the four fingers can go side
// by side: each joint waits on its predecessor's square roots and divisions, and the other
// fingers give the processor independent work meanwhile. The joints are set afterwards,
// finger after finger (Set): where two chains share a joint, or one hangs below another,
// the joints end as posing the chains one after another leaves them.
struct Finger {
  Chain chain;
  Int32 base = 0;
  Float curl1 = 0.0, curl2 = 0.0;
  Points pts;
  Vector at, prevDir, prevX;
  Float length = 0.0;
  Matrix placed[3];  // each joint's global matrix, B * frame * rest offset

  // False (and nothing to pose) without three linked joints.
  Bool Start(const Pose& p, const ArmRow& arm, const FingerRow& row, const Matrix& hand) {
    chain = FindChain(p.Link(row.link[arm.side]));
    if (!chain.Complete()) return false;
    const HandInput& in = p.hands[arm.side];
    base = row.dataBase[arm.side];
    curl1 = Blend(p.F(row.rigCurl1[arm.side]), in.values[row.handValue1], in.weight);
    curl2 = Blend(p.F(row.rigCurl2[arm.side]), in.values[row.handValue2], in.weight);
    pts = ReadPoints(p, base);
    at = hand * pts.p[0];
    prevDir = hand.v3;
    prevX = hand.v1;
    return true;
  }

  void Step(const Pose& p, const ArmRow& arm, const Matrix& hand, Int32 j) {
    at = at + prevDir * length;  // the end of the previous joint
    length = (pts.p[j + 1] - pts.p[j]).GetLength();
    const Float aim = AimLength(length);
    const Vector straight = at + prevDir * aim;
    const Vector curled = at + prevX * (arm.curlSign * aim);
    const Vector dir = N(straight + (curled - straight) * (j == 0 ? curl1 : curl2) - at);
    const Matrix frame = FingerFrame(at, dir, hand.v2);
    placed[j] = p.Place(frame, base + 4 + j);
    prevDir = dir;
    prevX = frame.v1;
  }

  void Set(const Pose& p) const {
    for (Int32 j = 0; j < 3; ++j) p.SetAndKey(chain.joints[j], placed[j]);
  }
};

void PoseFingers(const Pose& p, const ArmRow& arm, const Matrix& hand) {
  Finger fingers[kFingerCount];
  Int32 count = 0;
  for (const FingerRow& row : kFingerRows) count += fingers[count].Start(p, arm, row, hand) ? 1 : 0;
  for (Int32 j = 0; j < 3; ++j)
    for (Int32 i = 0; i < count; ++i) fingers[i].Step(p, arm, hand, j);
  for (Int32 i = 0; i < count; ++i) fingers[i].Set(p);
}

// The thumb: its first joint turns from a rest direction below the hand toward the hand's Z
// (steered by the first thumb offset), its second from the first's direction toward the
// first's Y (steered by the second offset), its third toward the pinky's first point; each
// X is taken against the previous joint's Y (Hz - s*Hx for the first).
void PoseThumb(const Pose& p, const ArmRow& arm, const Matrix& hand) {
  const Chain chain = FindChain(p.Link(kThumbRow.link[arm.side]));
  if (!chain.Complete()) return;
  const HandInput& in = p.hands[arm.side];
  const Float s = arm.curlSign;
  const Int32 base = kThumbRow.dataBase[arm.side];
  const Float curl1 = Blend(p.F(kThumbRow.rigCurl1[arm.side]), in.values[kThumbRow.handValue1], in.weight);
  const Float curl2 = Blend(p.F(kThumbRow.rigCurl2[arm.side]), in.values[kThumbRow.handValue2], in.weight);
  const Float steer = in.weight * 0.01;
  const Vector hx = hand.v1, hy = hand.v2, hz = hand.v3;

  const Points pts = ReadPoints(p, base);

  // Joint 1.
  Vector at = hand * pts.p[0];
  Float length = (pts.p[1] - pts.p[0]).GetLength();
  Float aim = AimLength(length);
  const Vector rest = N(-hy + hx * (s * 0.2));
  const Vector steered1 = N(hz + in.thumbOffset1 * steer);
  Vector from = at + rest * aim;
  Vector to = at + steered1 * aim;
  Vector dir = N(from + (to - from) * curl1 - at);
  const Matrix j1 = SetFingerJoint(p, chain.joints[0], at, dir, hz - hx * s, base + 4);

  // Joint 2.
  at = at + dir * length;
  length = (pts.p[2] - pts.p[1]).GetLength();
  aim = AimLength(length);
  const Vector steered2 = N(j1.v2 + in.thumbOffset2 * steer);
  from = at + j1.v3 * aim;
  to = at + steered2 * aim;
  dir = N(from + (to - from) * curl2 - at);
  const Matrix j2 = SetFingerJoint(p, chain.joints[1], at, dir, j1.v2, base + 5);

  // Joint 3, only with the pinky linked, bent toward the pinky's knuckle.
  if (!p.Link(kPinkyRow.link[arm.side])) return;
  at = at + dir * length;
  length = (pts.p[3] - pts.p[2]).GetLength();
  const Vector knuckle = hand * p.V(kPinkyRow.dataBase[arm.side]);
  from = at + j2.v3 * AimLength(length);
  dir = N(from + (knuckle - from) * curl2 - at);
  SetFingerJoint(p, chain.joints[2], at, dir, j2.v2, base + 6);
}

// A following IK Hand: its X along the hand's Z, its Y along the hand's X; the right
// hand's first two axes are mirrored.
Matrix HandControllerFrame(const Matrix& m, Int32 side) {
  if (side == 0) return Matrix(m.off, N(m.v3), N(m.v1), N(m.v2));
  return Matrix(m.off, -N(m.v3), -N(m.v1), N(m.v2));
}

}  // namespace

void PoseHand(const Pose& p, const ArmRow& arm, const Vector& wrist, const Vector& twistY) {
  const Vector hz = N(p.V(arm.handPoint) - wrist);
  const Vector hx = N(Cross(twistY, hz));
  const Matrix hand(wrist, hx, N(Cross(hz, hx)), hz);

  BaseObject* handJoint = p.Link(arm.hand);
  if (!handJoint) return;
  const Matrix g = p.Place(hand, arm.restHand);
  p.Set(handJoint, g);
  if (BaseObject* ctrl = p.Follower(arm.handController))
    p.Set(ctrl, HandControllerFrame(g * p.M(arm.handBindOffset), arm.side));
  p.Key(handJoint);

  PoseFingers(p, arm, hand);
  PoseThumb(p, arm, hand);
}

}  // namespace qivtag
