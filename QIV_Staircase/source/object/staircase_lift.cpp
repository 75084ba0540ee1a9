#include "staircase_lift.h"

#include "motion_steer.h"
#include "ohiphandle.h"
#include "oqivstaircase.h"

namespace staircase {

namespace {

using qivmotion::Ramp;

struct Lift {
  bool through;  // entered and left at the far end on the upper level
  Float target;  // STAIRCASE_LIFT_TARGET: the lift stands at 0 lower, 1 upper, between while moving
};

Lift ReadLift(const Stair& s) {
  return {s.bc.GetBool(STAIRCASE_LIFT_OPTION, false), s.bc.GetFloat(STAIRCASE_LIFT_TARGET)};
}

// A ride has ended: the rig walks out the way it faces, turned a little more toward that
// end of the run (its heading axis toward +z when it faces -z), regaining its speed.
void LeaveLift(Rig& r, const Stair& s) {
  const Vector w = r.h.z > 0.0 ? r.M.v3 + 0.1 * s.S.v3 : r.M.v3 - 0.1 * s.S.v3;
  const Float v = r.Speed();
  const Float o = ClampValue(r.Override() + 0.05, 0.0, v);
  qivmotion::WriteFinite(r.bc, HIPHANDLE_SPEED_OVERRIDE, o);
  if (o >= 0.95 * v) {
    r.bc.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, false);
    r.bc.SetBool(HIPHANDLE_ON_LIFT, false);
  }
  qivmotion::WriteHeading(r.bc, r.M, w, r.P);
}

// A rig in the inner half of an approach waits for the lift: once it stands at `at`, the
// speed eases toward a walk and the level is noted; until then the rig slows down.
Float WaitFor(const Stair& s, const Rig& r, const Lift& lift, Float at) {
  if (lift.target == at) {
    s.bc.SetFloat(STAIRCASE_LIFT_LEVEL, at);
    return EaseTowardHalf(r.Override());
  }
  return ClampValue(r.Override() - 0.05, 0.0, 1.0);
}

// Walking toward the shaft from the near side (far: from beyond the far end): led onto the
// centre line, onto the level of the entry in the outer half, then waiting for the lift.
void ApproachLift(const Stair& s, Rig& r, const Lift& lift, bool far) {
  const Float a = s.A(), l = s.L(), hgt = s.H();
  const Float e = far ? r.p.z - l : Abs(r.p.z);
  const Float in = 0.6 * (1.0 - Advance(e, a)) * a;
  const Vector target(0.0, 0.0, far ? l + 0.5 * a - in : -0.5 * a + in);
  Matrix m = TurnToward(r, s.S * target, 0.0, TurnWeight(e, a));
  Float speed = r.Override();
  if (e >= 0.5 * a) {
    const Float blend = 1.0 - Ramp(e - 0.5 * a, 0.5 * a);
    const Float v = r.Speed();
    speed = v + blend * (0.5 - v);
    const bool upper = far || (!lift.through && r.p.y > 0.5 * hgt);
    const Float level = s.S.off.y + (upper ? hgt : 0.0);
    m.off.y = r.P.y + blend * (level - r.P.y);
    ResetClimb(r);
  } else if (far) {
    speed = WaitFor(s, r, lift, 1.0);
  } else if (r.p.y < 0.5 * hgt) {
    speed = WaitFor(s, r, lift, 0.0);
  } else if (!lift.through) {
    speed = WaitFor(s, r, lift, 1.0);
  }
  r.bc.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
  qivmotion::WriteFinite(r.bc, HIPHANDLE_SPEED_OVERRIDE, speed);
  qivmotion::WriteBase(r.bc, m);
}

// Pulls q 5 % of the way toward the point k across the floor, keeping its height.
void PullToward(Vector& q, const Vector& k) { q += 0.05 * (Vector(k.x, q.y, k.z) - q); }

// In the shaft: the rig rides at the lift's height; it is led to its stop point and braked
// there (without the through option, turned around to face out), and its ride ends when the
// lift stands at the other level than the one the waiting rigs had found it at.
void RideLift(const Stair& s, Rig& r, const Lift& lift) {
  const Float l = s.L(), lambda = s.bc.GetFloat(STAIRCASE_LIFT_POSITION);
  Vector q = r.P;
  q.y = s.S.off.y + lift.target * s.H();
  Vector w = r.M.v3;
  Float speed = r.Override();
  const Float o = speed;
  const Float z1 = lambda * l, z2 = (1.0 - lambda) * l;
  const Vector k1 = s.S.off + z1 * s.S.v3, k2 = s.S.off + z2 * s.S.v3;
  if (r.h.z < 0.0 && r.p.z < z1) {
    w = q - s.S * Vector(0.0, 0.0, z1 + 1.0);
    w.y = 0.0;
    if (r.p.z + 1.5 * r.st.z >= z1) {
      const Float near = 1.0 - Ramp(z1 - r.p.z, 1.5 * r.st.z);
      const Float off = Abs(r.p.z - z1);
      if (lift.through) {
        speed = o + 0.05 * near * (0.2 - o);
        if (off < 35.0) PullToward(q, k1);
        if (off < 10.0) speed = ClampValue(o - 0.05, 0.0, 1.0);
      } else {
        speed = o + 0.1 * near * (0.2 - o);
        if (off < 35.0) {
          w = r.M.v3 - 0.1 * s.S.v1 + 0.15 * near * s.S.v3;
          w.y = 0.0;
          PullToward(q, k1);
        }
      }
    }
  } else if (lift.through && r.h.z > 0.5 && r.p.z > z2) {
    w = q - s.S * Vector(0.0, 0.0, z2 - 1.0);
    w.y = 0.0;
    if (r.p.z - 1.5 * r.st.z <= z2) {
      const Float near = 1.0 - Ramp(r.p.z - z2, 1.5 * r.st.z);
      const Float off = Abs(r.p.z - z2);
      speed = o + 0.05 * near * (0.2 - o);
      if (off < 35.0) PullToward(q, k2);
      if (off < 10.0) speed = ClampValue(o - 0.05, 0.0, 1.0);
    }
  } else if (!lift.through && 0.0 <= r.h.z && r.h.z <= 0.95) {
    Vector turn = r.h + Vector(0.0, 0.0, 0.1);
    turn.y = 0.0;
    const Float g = ClampValue(turn.z, 0.0, 1.0);
    PullToward(q, k1);
    speed -= 0.25 * g * speed;
    w = s.S.TransformVector(turn);
  }
  qivmotion::WriteFinite(r.bc, HIPHANDLE_SPEED_OVERRIDE, speed);
  qivmotion::WriteHeading(r.bc, r.M, w, q);
  // The level as the evaluation began: a rig waiting where the lift has just arrived, and
  // steered before this one, notes that level at once and would keep this rider in.
  const Float level = s.liftLevel;
  if (speed < 0.1 && ((lift.target == 1.0 && level == 0.0) || (lift.target == 0.0 && level == 1.0)))
    r.bc.SetBool(HIPHANDLE_ON_LIFT, true);
}

}  // namespace

void MovePlatform(const Stair& s) {
  BaseObject* platform = s.bc.GetObjectLink(STAIRCASE_LIFT_PLATFORM, s.doc);
  if (!platform) return;
  Matrix m = s.S;
  m.off = s.S.off + (0.5 * s.L()) * s.S.v3 + (s.bc.GetFloat(STAIRCASE_LIFT_TARGET) * s.H()) * s.S.v2;
  // A place that is not finite (while the lift's level or size is not) leaves the platform.
  if (IsFinite(m)) platform->SetMg(m);
}

void SteerOnLift(const Stair& s, Rig& r) {
  const Lift lift = ReadLift(s);
  if (!InZones(s, r, lift.through ? s.L() + s.A() : s.L())) return;
  if (r.bc.GetBool(HIPHANDLE_ON_LIFT)) {
    LeaveLift(r, s);
  } else if (AtFoot(s, r.p)) {
    if (r.h.z < 0.0)
      ApproachLift(s, r, lift, false);
    else
      WalkAway(r, Ramp(Abs(r.p.z), 0.9 * s.A()));
  } else if (lift.through && AtHead(s, r.p)) {
    if (r.h.z > 0.0)
      ApproachLift(s, r, lift, true);
    else
      WalkAway(r, Ramp(Abs(r.p.z) - s.L(), 0.9 * s.A()));
  } else if (0.0 < r.p.z && r.p.z < s.L()) {
    RideLift(s, r, lift);
  }
}

}  // namespace staircase
