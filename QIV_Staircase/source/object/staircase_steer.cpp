#include "staircase_steer.h"

#include "finite_values.h"
#include "motion_frame.h"
#include "motion_steer.h"
#include "ohiphandle.h"
#include "oqivstaircase.h"
#include "staircase_lift.h"
#include "staircase_mode.h"
#include "staircase_rig.h"
#include "staircase_step_size.h"

namespace staircase {

namespace {

using qivmotion::Ramp;

enum class End { kFoot, kHead };

// The gait's windows in which a climb may start or settle: 0.92..0.96 and 0.40..0.44.
bool InPhaseWindow(const Rig& r) {
  const Float phi = r.bc.GetFloat(HIPHANDLE_PHASE);
  return (0.92 <= phi && phi <= 0.96) || (0.40 <= phi && phi <= 0.44);
}

// Steps the climb one quarter toward +1 (going up) or -1 (going down), within [lo, hi].
void StepClimb(Rig& r, Float delta, Float lo, Float hi) { r.SetClimb(ClampValue(r.Climb() + delta, lo, hi)); }

// Arms the climb in front of the flight: in a phase window a rig near the edge sets its
// step target to the edge and, within one and a half steps, starts climbing; once started
// the climb runs on by a quarter per evaluation.
void ArmClimb(const Stair& s, Rig& r, End end) {
  const bool window = InPhaseWindow(r);
  const Float c = r.Climb();
  const Float l = s.L();
  if (end == End::kFoot) {
    if (window && c == 0.0) {
      if (r.p.z <= -1.75 * r.st.z) return;
      if (!r.bc.GetBool(HIPHANDLE_STEP_TARGET_ON)) {
        qivmotion::WriteFinite(r.bc, HIPHANDLE_STEP_TARGET, Vector(r.st.x, r.st.y, Abs(r.p.z) - 20.0));
        r.bc.SetBool(HIPHANDLE_STEP_TARGET_ON, true);
      }
      if (r.p.z > -1.5 * s.D) StepClimb(r, 0.25, 0.0, 1.0);
    } else if (window ? c < 1.0 : (0.0 < c && c < 1.0)) {
      StepClimb(r, 0.25, 0.0, 1.0);
    }
    return;
  }
  if (window && c == 0.0) {
    if (r.p.z >= l + 1.75 * r.st.z) return;
    if (!r.bc.GetBool(HIPHANDLE_STEP_TARGET_ON)) {
      qivmotion::WriteFinite(r.bc, HIPHANDLE_STEP_TARGET, Vector(r.st.x, r.st.y, (r.p.z - l) - 10.0));
      r.bc.SetBool(HIPHANDLE_STEP_TARGET_ON, true);
    }
    if (r.p.z < l + 1.5 * s.D) StepClimb(r, -0.25, -1.0, 0.0);
  } else if (window ? c < 0.0 : (-1.0 < c && c < 0.0)) {
    StepClimb(r, -0.25, -1.0, 0.0);
  }
}

// The lane across the flight that the approach leads to: from noise, or the fixed lane.
Float LaneOffset(const Stair& s, const Rig& r, End end) {
  const Float lane = s.bc.GetFloat(STAIRCASE_LANE);
  const Float side = end == End::kFoot ? 1.0 : -1.0;
  const Float x = s.bc.GetBool(STAIRCASE_RANDOM_LANE) ? 0.35 - 0.7 * r.n * (1.0 - lane) : -0.35 + 0.7 * lane;
  return side * x * s.W();
}

// Walking toward the flight: turned onto the lane, slowed to a walk in the zone's outer
// half (and led onto the level of the entry), the climb armed on stairs.
void Approach(const Stair& s, Rig& r, End end) {
  const Float a = s.A(), l = s.L(), hgt = s.H();
  const bool foot = end == End::kFoot;
  const Float e = foot ? Abs(r.p.z) : r.p.z - l;
  const Float in = 0.6 * (1.0 - Advance(e, a)) * a;
  const Vector target = foot ? Vector(LaneOffset(s, r, end), 0.0, -0.5 * a + in)
                             : Vector(LaneOffset(s, r, end), hgt, l + 0.5 * a - in);
  Matrix m = TurnToward(r, s.S * target, foot ? 0.0 : hgt, TurnWeight(e, a));
  Float speed = 0.5;
  if (e >= 0.5 * a) {
    const Float blend = 1.0 - Ramp(e - 0.5 * a, 0.5 * a);
    const Float v = r.Speed();
    speed = v + blend * (0.5 - v);
    const Float level = s.S.off.y + (foot ? 0.0 : hgt);
    m.off.y = r.P.y + blend * (level - r.P.y);
    qivmotion::WriteFinite(r.bc, HIPHANDLE_STAIR_STEP, Vector(0.0, s.R, s.D));
    ResetClimb(r);
  }
  if (s.Mode() == kStairs) ArmClimb(s, r, end);
  r.bc.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
  qivmotion::WriteFinite(r.bc, HIPHANDLE_SPEED_OVERRIDE, speed);
  qivmotion::WriteBase(r.bc, m);
  if (r.Climb() == (foot ? 1.0 : -1.0)) ReleaseStepTarget(r);
}

// Walking away from the flight: the climb settles back to 0 near the level, the step target
// is released and the speed is handed back over the zone. Outside the windows each settling
// step blends the height onto the level by the part of the climb it took back; the step that
// ends the climb, in a window too, puts the rig on the level.
void Leave(const Stair& s, Rig& r, End end) {
  const bool foot = end == End::kFoot;
  const Float level = s.S.off.y + (foot ? 0.0 : s.H());
  const bool nearLevel = foot ? r.P.y < level + 0.75 * s.R : r.P.y > level - 0.75 * s.R;
  if (nearLevel) {
    const Float c = r.Climb();
    const bool settling = foot ? c < 0.0 : c > 0.0;
    const bool midway = foot ? (-1.0 < c && c < 0.0) : (0.0 < c && c < 1.0);
    const bool window = InPhaseWindow(r);
    if (window ? settling : midway) {
      StepClimb(r, foot ? 0.25 : -0.25, foot ? -1.0 : 0.0, foot ? 0.0 : 1.0);
      const Float left = r.Climb();
      if (!window || left == 0.0) {
        Matrix m = r.M;
        m.off.y = left == 0.0 ? level : r.P.y + (1.0 - Abs(left)) * (level - r.P.y);
        qivmotion::WriteBase(r.bc, m);
      }
    }
  }
  const Float out = foot ? Abs(r.p.z) : Abs(r.p.z) - s.L();
  r.bc.SetBool(HIPHANDLE_CLIMB_SLOWDOWN, false);
  WalkAway(r, Ramp(out, 0.9 * s.A()));
}

enum class Landing { kBottom, kTop, kNone };

// The landing of a moving staircase of run l and landings ld that a rig at z stands on.
// Where the landings overlap, going up the bottom landing comes first, going down the top one.
Landing LandingAt(Float z, Float l, Float ld, bool up) {
  const bool bottom = z <= ld, top = z >= l - ld;
  if (up) return bottom ? Landing::kBottom : top ? Landing::kTop : Landing::kNone;
  return top ? Landing::kTop : bottom ? Landing::kBottom : Landing::kNone;
}

// On the flight: stairs hold the climb until the rig nears the other level, where it settles
// (the step that ends it puts the rig on that level); a moving staircase carries the rig
// (standing on the incline, easing off on the landings) and first turns one that faces
// against its travel.
void Flight(const Stair& s, Rig& r) {
  const Int32 mode = s.Mode();
  const Float v = s.bc.GetFloat(STAIRCASE_SPEED);
  const bool moving = mode == kMoving && r.h.z != 0.0;
  const bool up = (mode == kStairs && r.h.z < 0.0) || (moving && v > 0.0);
  const bool down = (mode == kStairs && r.h.z > 0.0) || (moving && v < 0.0);
  if (!up && !down) return;
  const Vector travel = up ? -s.S.v3 : s.S.v3;
  if (mode == kMoving && (up ? r.h.z > 0.0 : r.h.z < 0.0)) {
    const Vector aside = (up ? -0.25 : 0.25) * s.S.v1;
    qivmotion::WriteHeading(r.bc, r.M, r.M.v3 + aside + 0.1 * (travel - r.M.v3), r.P);
    return;
  }
  const Vector w = r.M.v3 + 0.1 * (travel - r.M.v3);
  Vector q = r.P;
  const Float hgt = s.H(), base = s.S.off.y;
  if (mode == kStairs) {
    qivmotion::WriteFinite(r.bc, HIPHANDLE_STAIR_STEP, Vector(0.0, s.R, s.D));
    const Float c = r.Climb();
    const bool window = InPhaseWindow(r);
    if (up) {
      if (r.P.y <= base + hgt - 0.75 * s.R)
        r.SetClimb(1.0);
      else if (window ? c > 0.0 : (0.0 < c && c < 1.0))
        StepClimb(r, -0.25, 0.0, 1.0);
    } else {
      if (r.P.y >= base + 0.75 * s.R)
        r.SetClimb(-1.0);
      else if (window ? c < 0.0 : (-1.0 < c && c < 0.0))
        StepClimb(r, 0.25, -1.0, 0.0);
    }
    if (c != 0.0 && r.Climb() == 0.0) q.y = up ? base + hgt : base;  // the climb has ended
  } else {
    const Float l = s.L(), ld = s.bc.GetFloat(STAIRCASE_LANDING);
    Float speed = 0.0;
    q = r.P + 2.0 * v * s.S.v3;
    switch (LandingAt(r.p.z, l, ld, up)) {
      case Landing::kBottom:
        speed = 0.5 * Ramp(ld - r.p.z, ld);
        q.y = base;
        break;
      case Landing::kTop:
        speed = 0.5 * Ramp(r.p.z - (l - ld), ld);
        q.y = base + hgt;
        break;
      case Landing::kNone: q += 2.0 * v * (hgt / (l - 2.0 * ld)) * s.S.v2; break;
    }
    qivmotion::WriteFinite(r.bc, HIPHANDLE_SPEED_OVERRIDE, speed);
  }
  qivmotion::WriteHeading(r.bc, r.M, w, q);
}

// Stairs and moving staircase: which zone the rig stands in, and which way it faces.
void SteerOnFlight(const Stair& s, Rig& r) {
  if (!InZones(s, r, s.L() + s.A())) return;
  if (AtFoot(s, r.p)) {
    if (r.h.z < 0.0)
      Approach(s, r, End::kFoot);
    else
      Leave(s, r, End::kFoot);
  } else if (AtHead(s, r.p)) {
    if (r.h.z > 0.0)
      Approach(s, r, End::kHead);
    else
      Leave(s, r, End::kHead);
  } else if (Abs(r.p.x) <= 0.5 * s.W() && 0.0 <= r.p.z && r.p.z <= s.L()) {
    Flight(s, r);
  }
}

// The rig as the step finds it; the lane noise is drawn for every rig, used or not.
Rig Prepare(const Stair& s, BaseContainer& rig, Int32 index) {
  const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  const Float seed = s.bc.GetFloat(STAIRCASE_SEED) * index;
  const Vector noiseAt(235.9 + seed, 84.1 - seed, 0.5 * seed);
  return Rig{rig,
             m,
             m.off,
             rig.GetVector(HIPHANDLE_POSE_HIP_POINT).y,
             rig.GetVector(HIPHANDLE_STRIDE),
             s.Sinv * m.off,
             s.Sinv.TransformVector(m.v3),
             Turbulence(noiseAt, 0.0, 5.0, true)};
}

// A step size of 0, or one that is not finite (from a size that is not), is taken as 1.
Float Usable(Float x) { return x == 0.0 || !IsFinite(x) ? 1.0 : x; }

}  // namespace

void Evaluate(BaseObject* op, BaseContainer& bc, BaseDocument* doc) {
  const Matrix sm = op->GetMg();
  const StepSize step = StepSizeOf(bc);
  const Stair s{bc, doc, sm, ~sm, Usable(step.depth), Usable(step.height), bc.GetFloat(STAIRCASE_LIFT_LEVEL)};
  if (!bc.GetBool(STAIRCASE_ENABLED)) return;
  if (s.Mode() == kLift) MovePlatform(s);
  qivmotion::ForEachRig(bc, doc, [&](BaseContainer& rig, Int32 index, qivmotion::ListPass) {
    Rig r = Prepare(s, rig, index);
    if (s.Mode() == kLift)
      SteerOnLift(s, r);
    else
      SteerOnFlight(s, r);
  });
}

}  // namespace staircase
