// Small helpers shared by the walk-cycle stages.
#pragma once

#include <cmath>

#include "plugin_api.h"
#include "walk/walk_state.h"

namespace hiphandle::walk {

// x minus x truncated toward zero, plus 1 when that is negative: a phase in [0, 1).
inline Float Frac(Float x) {
  const Float f = x - std::trunc(x);
  return f < 0.0 ? f + 1.0 : f;
}

// A left-side vector's right-side partner.
inline Vector Mirror(const Vector& v) { return {-v.x, v.y, v.z}; }

// a + t (b - a), t not clamped.
inline Vector Lerp(const Vector& a, const Vector& b, Float t) { return a + (b - a) * t; }
inline Float Lerp(Float a, Float b, Float t) { return a + t * (b - a); }

// The y of motion curve `id` at x; 0 when the rig holds no curve there.
Float CurveValue(const BaseContainer& bc, Int32 id, Float x);

// The walk cycle's chest frame: origin the chest point, z from the chest front point back
// to the chest point, y perpendicular to z and the chest side direction, x = y × z.
Matrix ChestFrame(const Vector& chest, const Vector& chestFront, const Vector& chestSide);

// +1 for the left side, -1 for the right: the sign of a side's sideways (x) terms.
inline Float SideSign(Int32 side) { return side == kLeft ? 1.0 : -1.0; }

// Amplitudes of the trunk and arm curves (walk settings) and the hip offset.
struct GaitAmplitudes {
  Vector A, B, G, D;
  Float K = 0.0;  // arm swing
  Vector h;       // hip offset
};
GaitAmplitudes ReadGaitAmplitudes(const BaseContainer& bc);

// The head points placed in chest frame `c` from their chest-frame settings, with the head
// pose offset: `look` moves the face point inside the frame, `topLift` lifts the head top
// point along z (on top of the offset's y).
struct HeadPoints {
  Vector head, top, direction;
};
HeadPoints PlaceHead(const BaseContainer& bc, const Matrix& c, const Vector& look, Float topLift);

// An arm rebuilt to its bone lengths: shoulder placed by the chest frame, elbow and wrist
// on the way to their aim points, and the wrist frame (z along the forearm, x across it
// and the hand direction).
struct ArmChain {
  Vector shoulder, elbow, wrist;
  Vector x, y, z;
};
ArmChain BuildArmChain(const Matrix& chest, const Vector& shoulderOffset, const Vector& elbowAim,
                       const Vector& wristAim, const Vector& handDirection, Float upper, Float fore);

// The hand tip's offset from the wrist for a bend angle and the tip offset setting (x
// across the hand, z along the forearm): `side` +1 for the left hand, -1 for the right.
Vector BentHandOffset(const ArmChain& arm, Float bend, const Vector& tipOffset, Float side);

// Bone lengths of each arm, by Side.
struct ArmLengthIds {
  Int32 upper, fore;
};
extern const ArmLengthIds kArmLengths[2];

}  // namespace hiphandle::walk
