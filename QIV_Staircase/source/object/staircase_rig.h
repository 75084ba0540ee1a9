// What the staircase's steering works with: the staircase as one evaluation sees it, one
// rig as its step finds it, and the pieces that stairs, moving staircase and lift share.
// Parameters are read from the containers at the point of use: a value written earlier in
// the same evaluation (the climb, the override, the lift's level) is the value seen.
#pragma once

#include "plugin_api.h"

namespace staircase {

// The staircase in one evaluation. Coordinates are its own: the flight or shaft runs from
// z = 0 to z = L across |x| <= W/2 and up by H; the foot zone lies before it (-A <= z <= 0),
// the head zone after it (L <= z <= L + A).
struct Stair {
  BaseContainer& bc;
  BaseDocument* doc;
  Matrix S;     // the staircase's global matrix
  Matrix Sinv;  // its inverse (the identity for a singular one)
  Float D, R;   // step depth and height of the flight, from its size; 0 or not finite taken as 1
  // STAIRCASE_LIFT_LEVEL as the evaluation began: the level the riders in the shaft boarded
  // at, even after a rig steered earlier in this evaluation noted the lift's arrival.
  Float liftLevel;

  Float W() const;
  Float H() const;
  Float L() const;
  Float A() const;
  Int32 Mode() const;
};

// One rig: its walking frame and what the staircase derives from it once per step.
struct Rig {
  BaseContainer& bc;
  Matrix M;    // HIPHANDLE_BASE_MATRIX; the rig walks along -M.v3
  Vector P;    // its position, M.off
  Float refY;  // height of the posed hip point: the tolerance of the height tests
  Vector st;   // the stride
  Vector p;    // the position in the staircase's frame
  Vector h;    // the heading axis in the staircase's frame (not normalised)
  Float n;     // lane noise, 0..1

  Float Climb() const;
  Float Override() const;
  Float Speed() const;
  void SetClimb(Float c);
};

// Inside the box of the zones: from the foot zone's outer edge to `farEnd` along the run,
// and within the hip height of the two levels.
bool InZones(const Stair& s, const Rig& r, Float farEnd);
// The funnels before and after the run: half as wide as the distance from the entry line,
// but at least as wide as the flight.
bool AtFoot(const Stair& s, const Vector& p);
bool AtHead(const Stair& s, const Vector& p);

// How far the target of an approach has moved in, 0 far out to 1 close in, at depth e.
Float Advance(Float e, Float a);
// How strongly the approach turns the rig: 1, fading to 0 over the zone's outer 30 %.
Float TurnWeight(Float e, Float a);
// The rig's frame turned by weight t toward facing the global point `target` (the heading
// axis points away from it; the new heading stays level); the offset stays P.
Matrix TurnToward(const Rig& r, const Vector& target, Float yU, Float t);

// The step target dropped: the walk cycle steps by the rig's own stride again.
void ReleaseStepTarget(Rig& r);
// Walking away from the flight or the shaft: the step target released (a climb that began
// only on the flight never met the approach's release), and the override blended back toward
// the rig's own speed by `blend`; the rig's own speed and the override switch off once it
// comes within 5 % of it.
void WalkAway(Rig& r, Float blend);
// Out in an approach's outer half: no climb and no step target, the stride restored.
void ResetClimb(Rig& r);

// The speed of a rig waiting at a lift level that has come: 0.05 toward 0.5, not past it.
Float EaseTowardHalf(Float o);

}  // namespace staircase
