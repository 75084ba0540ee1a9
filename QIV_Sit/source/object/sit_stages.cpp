#include "sit_stages.h"

#include "motion_steer.h"
#include "ohiphandle.h"
#include "oqivsit.h"

namespace sit {

namespace {

using qivmotion::WriteFinite;
using qivmotion::WriteHeading;

// What one evaluation reads once: the seat's frame and the rig's frame as they stood when
// it began. Parameters are read at the point of use.
struct Pass {
  BaseContainer& seat;
  BaseContainer& rig;
  Matrix Mg, MgInv;
  Matrix B;       // the rig's walking frame; the rig walks along -B.v3
  Vector p;       // the rig's position
  Vector ground;  // where it stands on the seat's floor (Ground)
  Vector q;       // that place, seat-local
  Vector F;       // the front point
  Float now;

  bool Stand() const { return seat.GetBool(SIT_STAND_ONLY); }
  Float R() const { return seat.GetFloat(SIT_RADIUS); }
  Float Speed() const { return rig.GetFloat(HIPHANDLE_SPEED); }
  // Increments a counter of the seat's.
  void Count(Int32 id) const { seat.SetFloat(id, seat.GetFloat(id) + 1.0); }
};

// Where the rig stands over the seat's floor: its position moved along its up axis onto the
// floor's plane. The rig walks on its own ground and is never lifted onto the floor, so a
// seat standing above or below that ground, or turned out of the level, measures the rig's
// way across its floor as a level seat would; otherwise a rig could never come near a point
// off its ground. A rig on the floor, or one whose up axis runs along it, stands where it is.
void Ground(Pass& s) {
  s.q = s.MgInv * s.p;
  s.ground = s.p;
  if (s.q.y == 0.0) return;
  const Vector up = s.MgInv.TransformVector(s.B.v2);
  if (up.y == 0.0) return;
  const Float t = s.q.y / up.y;
  s.q -= up * t;
  s.ground = s.p - s.B.v2 * t;
}

// The heading blended from the rig's current one toward `to` by b.
Vector Blend(const Vector& bz, const Vector& to, Float b) { return bz + (to - bz) * b; }

// The rig comes inside the radius: the capture flag on the rig, and the approach planned
// from where it stands. A seat whose sizes give no finite approach point captures nothing
// yet: it plans once they do. Returns whether the rig is captured.
bool Capture(Pass& s) {
  const Vector a0 = ApproachPoint(s.q, s.seat.GetFloat(SIT_SEAT_WIDTH), s.seat.GetFloat(SIT_SEAT_DEPTH),
                                  s.seat.GetFloat(SIT_FRONT_DISTANCE), s.Stand());
  const Vector a = s.Mg * a0;
  if (!IsFinite(a)) return false;
  s.rig.SetFloat(HIPHANDLE_SIT_CAPTURED, 1.0);
  s.seat.SetVector(SIT_START_POSITION, s.ground);
  s.seat.SetVector(SIT_APPROACH_POINT, a);
  s.seat.SetBool(SIT_APPROACH_PLANNED, true);
  return true;
}

// The rig outside the radius: everything handed back, but only by the seat that holds the
// flag at exactly 1. The sit blend goes back to 0 too, so that a rig released while seated
// does not walk on in a sitting pose.
void Release(Pass& s) {
  if (s.rig.GetFloat(HIPHANDLE_SIT_CAPTURED) != 1.0) return;
  s.rig.SetFloat(HIPHANDLE_SIT_CAPTURED, 0.0);
  for (Int32 id : {SIT_APPROACH_PLANNED, SIT_APPROACH_REACHED, SIT_TURNING, SIT_WALKING_AWAY})
    s.seat.SetBool(id, false);
  for (Int32 id : {SIT_TURN_FRAMES, SIT_COUNTER_1024, SIT_COUNTER_1025, SIT_COUNTER_1029, SIT_COUNTER_1026})
    s.seat.SetFloat(id, 1.0);
  s.rig.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, false);
  WriteFinite(s.rig, HIPHANDLE_SPEED_OVERRIDE, s.Speed());
  s.rig.SetBool(HIPHANDLE_HEAD_TARGET_ON, false);
  WriteFinite(s.rig, HIPHANDLE_HEAD_TARGET, s.rig.GetVector(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION));
  s.rig.SetFloat(HIPHANDLE_SIT_BLEND, 0.0);
  s.seat.SetBool(SIT_SEATED, false);
}

// Until it sits the rig looks sideways toward the front point while that lies ahead of its
// chest; otherwise the sideways shift decays by 1, 2, 3, ... units without crossing 0.
void HeadLook(Pass& s) {
  const Vector c = s.rig.GetVector(HIPHANDLE_POSE_CHEST_POINT);
  const Vector e = s.rig.GetVector(HIPHANDLE_POSE_POINT_10568);
  const Vector cx(1.0, 0.0, 0.0);
  const Vector cy = Normalize(Cross(c - e, cx));
  const Matrix chest = s.B * Matrix(c, cx, cy, Normalize(Cross(cx, cy)));
  s.rig.SetBool(HIPHANDLE_HEAD_TARGET_ON, true);
  const Float k27 = s.seat.GetFloat(SIT_PARAM_1027);
  const Vector look = Normalize(~chest * s.F) * (100.0 * k27);
  if (look.z < -10.0 * k27) {
    const Float r = s.R();
    const Float near = r > 0.0 ? 1.0 - Len(s.q) / r : 0.0;
    WriteFinite(s.rig, HIPHANDLE_HEAD_TARGET,
                s.rig.GetVector(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION) + Vector(near * look.x, 0.0, 0.0));
    s.seat.SetFloat(SIT_COUNTER_1026, 1.0);
    return;
  }
  Vector h = s.rig.GetVector(HIPHANDLE_HEAD_TARGET);
  const Float step = s.seat.GetFloat(SIT_COUNTER_1026);
  if (h.x > 0.0) h.x = Max(h.x - step, 0.0);
  if (h.x < 0.0) h.x = Min(h.x + step, 0.0);
  s.seat.SetFloat(SIT_COUNTER_1026, step + 1.0);
  WriteFinite(s.rig, HIPHANDLE_HEAD_TARGET, h);
}

// Near the front point the turn starts: 25 steps of position to F and heading to the
// seat's +z (sitting, the rig faces out of the front) or -z (standing, it faces the seat).
// Sitting, the turn waits while the seat height gives no finite sit offset, so that the
// rig never sits down at a height it could not take.
void StartTurn(Pass& s, const Vector& h) {
  const Vector zs = s.Mg.v3;
  if (s.Stand()) {
    s.seat.SetBool(SIT_TURNING, true);
    s.seat.SetVector(SIT_STATE_1015, (-zs - Normalize(h)) / kTurnSteps);
  } else {
    const Vector hip = s.rig.GetVector(HIPHANDLE_MARKER_HIP) + s.rig.GetVector(HIPHANDLE_HIP_OFFSET) - Vector(15.0);
    Vector offset = s.rig.GetVector(HIPHANDLE_SIT_OFFSET);
    offset.y = s.seat.GetFloat(SIT_SEAT_HEIGHT) - hip.y;
    if (!IsFinite(offset)) return;
    s.seat.SetBool(SIT_TURNING, true);
    s.seat.SetVector(SIT_STATE_1015, (zs - Normalize(h)) / kTurnSteps);
    s.rig.SetVector(HIPHANDLE_SIT_OFFSET, offset);
  }
  s.seat.SetVector(SIT_STATE_1017, (s.F - s.p) / kTurnSteps);
  s.seat.SetVector(SIT_STATE_1014, Normalize(h));
  s.seat.SetVector(SIT_STATE_1016, s.p);
}

// Approaching, reached and turning: each gives a heading, a position and a speed, written
// while the turn counter is below 26. Returns false when no stage ran.
bool Walk(Pass& s, Vector& h, Vector& at, Float& sp) {
  const Vector a = s.seat.GetVector(SIT_APPROACH_POINT);
  const Float dA = Len(s.ground - a);
  if (dA < 20.0 && !s.seat.GetBool(SIT_APPROACH_REACHED)) s.seat.SetBool(SIT_APPROACH_REACHED, true);
  const Float c = s.seat.GetFloat(SIT_TURN_FRAMES);
  const bool turning = s.seat.GetBool(SIT_TURNING);
  const Vector bz = s.B.v3;
  if (turning && c < kSitDownStart) {
    at = s.seat.GetVector(SIT_STATE_1016) + s.seat.GetVector(SIT_STATE_1017) * c;
    h = s.seat.GetVector(SIT_STATE_1014) + s.seat.GetVector(SIT_STATE_1015) * c;
    sp = ClampValue(0.35 - 0.15 * c / kTurnSteps, 0.2, 0.35);
    s.seat.SetFloat(SIT_TURN_FRAMES, c + 1.0);
    return true;
  }
  if (turning) return false;
  at = s.p;
  if (s.seat.GetBool(SIT_APPROACH_REACHED)) {
    // An approach point on the front point leaves nothing to blend over.
    const Float dF = Len(s.ground - s.F), span = 1.1 * Len(s.F - a);
    const Float fraction = span == 0.0 ? 1.0 : Abs(dF / span);
    const Float b = ClampValue(1.0 - fraction, 0.0, 1.0);
    h = Blend(bz, Normalize(s.ground - s.F), b);
    sp = 0.5 - 0.15 * b;
    if (dF < 0.5 * s.seat.GetFloat(SIT_SEAT_WIDTH)) StartTurn(s, h);
    return true;
  }
  const Float b = 1.0 - qivmotion::Ramp(dA, Len(a - s.seat.GetVector(SIT_START_POSITION)));
  h = Blend(bz, Normalize(s.ground - a), b);
  const Float u = s.Speed();
  sp = u + b * (0.5 - u);
  s.rig.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
  s.rig.SetFloat(HIPHANDLE_SIT_BLEND, 0.0);
  return true;
}

// Pinned to the front point, the rig slows to a stop, then sits down (or just stands).
void SitDown(Pass& s) {
  const Float c = s.seat.GetFloat(SIT_TURN_FRAMES);
  const Float sp = ClampValue(0.2 - 0.008 * (c - kSitDownStart), 0.0, 0.2);
  WriteFinite(s.rig, HIPHANDLE_SPEED_OVERRIDE, sp);
  s.seat.SetFloat(SIT_TURN_FRAMES, c + 1.0);
  Matrix pinned = s.B;
  pinned.off = s.F;
  qivmotion::WriteBase(s.rig, pinned);
  if (sp != 0.0) return;
  if (s.Stand()) {
    s.seat.SetBool(SIT_SEATED, true);
    s.seat.SetFloat(SIT_SEATED_TIME, s.now);
    s.rig.SetFloat(HIPHANDLE_SIT_BLEND, 0.0);
    return;
  }
  const Float blend = s.rig.GetFloat(HIPHANDLE_SIT_BLEND) + 0.05;
  if (blend < 1.0) {
    WriteFinite(s.rig, HIPHANDLE_SIT_BLEND, blend);
    return;
  }
  s.rig.SetFloat(HIPHANDLE_SIT_BLEND, 1.0);
  s.seat.SetBool(SIT_SEATED, true);
  s.seat.SetFloat(SIT_SEATED_TIME, s.now);
}

// The exit speed `sp` while it is below the rig's own; once it is not, the rig has its own
// speed back.
void ExitSpeed(Pass& s, Float sp) {
  const Float u = s.Speed();
  if (u > sp) {
    WriteFinite(s.rig, HIPHANDLE_SPEED_OVERRIDE, sp);
    return;
  }
  WriteFinite(s.rig, HIPHANDLE_SPEED_OVERRIDE, u);
  s.rig.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, false);
}

// Standing at the seat, the rig turns away from it over 25 evaluations, by 3/4 of a half
// turn for exit angles within pi/4 of straight out, by a quarter turn otherwise.
void ExitTurn(Pass& s, Float c) {
  const Float a = s.seat.GetFloat(SIT_EXIT_ANGLE);
  const Float k = (-PI / 4.0 <= a && a <= PI / 4.0) ? 1.5 : 1.0;
  const Float theta = (c / kTurnSteps) * k * (PI / 2.0);
  const Float sg = a >= 0.0 ? 1.0 : -1.0;
  WriteHeading(s.rig, s.B, s.Mg.v1 * (-sg * Sin(theta)) - s.Mg.v3 * Cos(theta), s.p);
  const Float sp = c < 6.0 ? 0.025 * c : 0.125 + 0.00625 * c;
  if (s.Speed() > sp) WriteFinite(s.rig, HIPHANDLE_SPEED_OVERRIDE, sp);
  s.seat.SetFloat(SIT_COUNTER_1029, c + 1.0);
}

// Steps off toward the step-off point over 25 evaluations, then walks toward a target that
// slides from 100 units ahead to the exit point on 0.8 R, and once beyond 0.8 R turns
// outward, away from the seat. The walk cycle moves the rig; the seat only turns it. The
// walk-away waits while the seat's sizes give no finite step-off heading to take its target
// from.
void WalkAway(Pass& s) {
  const Float a = s.seat.GetFloat(SIT_EXIT_ANGLE), r = s.R();
  const Vector x = StepOffPoint(a, s.seat.GetFloat(SIT_SEAT_WIDTH), s.seat.GetFloat(SIT_SEAT_DEPTH),
                                s.seat.GetFloat(SIT_FRONT_DISTANCE), s.Stand());
  const Vector d = Normalize(s.F - s.Mg * x);
  const Vector exit = s.Mg * Vector(0.8 * r * Sin(a), 0.0, -0.8 * r * Cos(a));
  const Vector bz = s.B.v3;
  const Float c24 = s.seat.GetFloat(SIT_COUNTER_1024);
  Vector h;
  if (!s.seat.GetBool(SIT_WALKING_AWAY)) {
    if (c24 > kTurnSteps && IsFinite(d)) {
      s.seat.SetBool(SIT_WALKING_AWAY, true);
      h = d;
      s.seat.SetVector(SIT_EXIT_TARGET, s.p - Normalize(h) * 100.0);
      s.seat.SetFloat(SIT_COUNTER_1024, 1.0);
    } else {
      h = Blend(bz, d, ClampValue(c24 / kTurnSteps, 0.0, 1.0));
    }
    s.Count(SIT_COUNTER_1024);
  } else {
    if (c24 > kTurnSteps && Len(s.q) > 0.8 * r) {
      const Float c25 = s.seat.GetFloat(SIT_COUNTER_1025);
      h = Blend(bz, Normalize(s.Mg.off - exit), ClampValue(c25 / 15.0, 0.0, 1.0));
      s.seat.SetFloat(SIT_COUNTER_1025, c25 + 1.0);
    } else {
      const Vector start = s.seat.GetVector(SIT_EXIT_TARGET);
      h = s.p - (start + (exit - start) * ClampValue(c24 / kTurnSteps, 0.0, 1.0));
    }
    s.seat.SetFloat(SIT_COUNTER_1024, c24 + 1.0);
  }
  WriteHeading(s.rig, s.B, h, s.p);
}

// Seated: the head looks ahead again; once the time is up the rig turns away (standing)
// or stands up (sitting), then walks away.
void Seated(Pass& s) {
  s.rig.SetBool(HIPHANDLE_HEAD_TARGET_ON, false);
  const Float t = s.seat.GetFloat(SIT_DURATION);
  const Float el = s.now - s.seat.GetFloat(SIT_SEATED_TIME);
  if (el < t) return;
  if (s.Stand()) {
    const Float c = s.seat.GetFloat(SIT_COUNTER_1029);
    if (c < kSitDownStart) {
      ExitTurn(s, c);
      return;
    }
    ExitSpeed(s, 0.25 + 0.5 * (el - (t + 1.0)));
    WalkAway(s);
    return;
  }
  const Float blend = s.rig.GetFloat(HIPHANDLE_SIT_BLEND) - 0.05;
  if (blend >= 0.0) {
    WriteFinite(s.rig, HIPHANDLE_SIT_BLEND, blend);
    return;
  }
  s.rig.SetFloat(HIPHANDLE_SIT_BLEND, 0.0);
  ExitSpeed(s, 0.5 * (el - t));
  WalkAway(s);
}

}  // namespace

Vector ApproachPoint(const Vector& q0, Float w, Float d, Float f, bool standOnly) {
  const Float side = q0.x >= 0.0 ? w : -w;
  if (q0.z > 0.0) return Vector(side, 0.0, -0.25 * d - f);
  if (standOnly) return Vector(0.75 * w, 0.0, -1.5 * d - f);
  return Vector(side, 0.0, -0.5 * d - f);
}

Vector StepOffPoint(Float a, Float w, Float d, Float f, bool standOnly) {
  struct Row {
    Vector stand, sit;
  };
  // Rows from far to the +x side to far to the -x side.
  const Row rows[] = {
      {Vector(0.5 * w, 0.0, -f), Vector(w, 0.0, -f)},
      {Vector(0.5 * w, 0.0, -d - f), Vector(w, 0.0, -2.0 * f)},
      {Vector(0.25 * w, 0.0, -d - f), Vector(0.0, 0.0, -d - f)},
      {Vector(-0.5 * w, 0.0, -d - f), Vector(-w, 0.0, -2.0 * f)},
      {Vector(-0.5 * w, 0.0, -f), Vector(-w, 0.0, -f)},
  };
  Int32 row = 4;
  if (a > 3.0 * PI / 4.0)
    row = 0;
  else if (a > PI / 5.0)
    row = 1;
  else if (a >= -PI / 5.0)
    row = 2;
  else if (a >= -3.0 * PI / 4.0)
    row = 3;
  return standOnly ? rows[row].stand : rows[row].sit;
}

void Evaluate(BaseContainer& seat, BaseContainer& rig, const Matrix& mg, Float now) {
  const Matrix b = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  Pass s{seat, rig, mg, ~mg, b, b.off, Vector(), Vector(), Vector(), now};
  Ground(s);
  if (s.R() < Len(s.ground - mg.off)) {
    Release(s);
    return;
  }
  if (!seat.GetBool(SIT_APPROACH_PLANNED) && !Capture(s)) return;
  s.F = mg * Vector(0.0, 0.0, -seat.GetFloat(SIT_FRONT_DISTANCE));
  if (seat.GetBool(SIT_SEATED)) {
    Seated(s);
    return;
  }
  HeadLook(s);
  Vector h, at;
  Float sp = 0.0;
  const bool moved = Walk(s, h, at, sp);
  if (seat.GetFloat(SIT_TURN_FRAMES) < kSitDownStart) {
    if (moved) {
      WriteHeading(rig, b, h, at);
      WriteFinite(rig, HIPHANDLE_SPEED_OVERRIDE, sp);
    }
    return;
  }
  SitDown(s);
}

}  // namespace sit
