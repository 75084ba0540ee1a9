/*
 * Shared pieces of the staircase's steering: accessors that read the containers on every call,
 * zone tests on a position in the staircase's frame, and helpers that turn an approach depth into
 * weights and write frames, step targets and speed overrides to the rig.
 */
#include "staircase_rig.h"

#include "motion_steer.h"
#include "ohiphandle.h"
#include "oqivstaircase.h"

namespace staircase {

Float Stair::W() const { return bc.GetFloat(STAIRCASE_WIDTH); }
Float Stair::H() const { return bc.GetFloat(STAIRCASE_HEIGHT); }
Float Stair::L() const { return bc.GetFloat(STAIRCASE_LENGTH); }
Float Stair::A() const { return bc.GetFloat(STAIRCASE_APPROACH); }
Int32 Stair::Mode() const { return bc.GetInt32(STAIRCASE_MODE); }

Float Rig::Climb() const { return bc.GetFloat(HIPHANDLE_CLIMB); }
Float Rig::Override() const { return bc.GetFloat(HIPHANDLE_SPEED_OVERRIDE); }
Float Rig::Speed() const { return bc.GetFloat(HIPHANDLE_SPEED); }
void Rig::SetClimb(Float c) { qivmotion::WriteFinite(bc, HIPHANDLE_CLIMB, c); }

bool InZones(const Stair& s, const Rig& r, Float farEnd) {
  return -s.A() <= r.p.z && r.p.z <= farEnd && -r.refY <= r.p.y && r.p.y <= s.H() + r.refY;
}

bool AtFoot(const Stair& s, const Vector& p) {
  // True for z <= 0 within the flight's width, or at least as far back as aside; with W = 250,
  // (300, 0, -200) misses and (300, 0, -400) counts.
  return (Abs(p.z) >= Abs(p.x) || Abs(p.x) <= 0.5 * s.W()) && p.z <= 0.0;
}

bool AtHead(const Stair& s, const Vector& p) {
  const Float l = s.L();
  return (Abs(p.z - l) >= Abs(p.x) || Abs(p.x) <= 0.5 * s.W()) && p.z >= l;
}

Float Advance(Float e, Float a) {
  // With a = 500: 0 up to e = 125, 1 past e = 375, and Ramp of e - 125 over 250 between.
  if (e <= 0.25 * a) return 0.0;
  if (e <= 0.75 * a) return qivmotion::Ramp(e - 0.25 * a, 0.5 * a);
  return 1.0;
}

Float TurnWeight(Float e, Float a) {
  if (e < 0.7 * a) return 1.0;
  return 1.0 - qivmotion::Ramp(e - 0.7 * a, 0.3 * a);
}

Matrix TurnToward(const Rig& r, const Vector& target, Float yU, Float t) {
  const Vector u = Normalize(Vector(r.P.x, yU, r.P.z) - target);
  Vector w = r.M.v3 + t * (u - r.M.v3);
  w.y = 0.0;
  return qivmotion::TurnedFrame(r.M, w, r.P);
}

void ReleaseStepTarget(Rig& r) {
  qivmotion::WriteFinite(r.bc, HIPHANDLE_STEP_TARGET, r.st);
  r.bc.SetBool(HIPHANDLE_STEP_TARGET_ON, false);
}

void WalkAway(Rig& r, Float blend) {
  ReleaseStepTarget(r);
  const Float o = r.Override(), v = r.Speed();
  const Float mixed = o + blend * (v - o);
  qivmotion::WriteFinite(r.bc, HIPHANDLE_SPEED_OVERRIDE, mixed);
  // With override 0.5, speed 1 and blend 0.9 the mix is 0.95, so it snaps to 1 and the override
  // switches off.
  if (mixed >= 0.95 * v) {
    qivmotion::WriteFinite(r.bc, HIPHANDLE_SPEED_OVERRIDE, v);
    r.bc.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, false);
  }
}

void ResetClimb(Rig& r) {
  r.SetClimb(0.0);
  ReleaseStepTarget(r);
}

Float EaseTowardHalf(Float o) {
  // 0.3 becomes 0.35, 0.48 is held at 0.5 by the clamp, and 0.8 becomes 0.75.
  if (o < 0.5) return ClampValue(o + 0.05, 0.0, 0.5);
  if (o > 0.5) return ClampValue(o - 0.05, 0.5, 1.0);
  return o;
}

}  // namespace staircase
