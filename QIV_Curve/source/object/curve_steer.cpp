#include "curve_steer.h"

#include "finite_values.h"
#include "motion_frame.h"
#include "motion_steer.h"
#include "ohiphandle.h"
#include "oqivcurve.h"

namespace curve {

namespace {

// The curve as one evaluation sees it. Its centre lies on the object's x axis, on the +x
// side for a positive sweep and on the -x side for a negative one.
struct Arc {
  Float A, absA;           // signed and unsigned sweep
  Float q1, q2, q3;        // quarters of the sweep
  Float rIn, rOut;         // band edges from the centre
  Float strength, lateral, height;
  Matrix G, Ginv;
  Vector C0;               // the centre in world space
};

// The inertia of the rig's current x axis: full over the first quarter of the arc the rig
// walks, falling to 0 over the second quarter (cut to 0 below 0.1), 0 on the second half.
Float Inertia(const Arc& arc, Float theta, bool fromStart) {
  Float s = 0.95 * arc.strength;
  if (fromStart) {
    if (theta < arc.q1) return s;
    s *= 1.0 - ClampValue((theta - arc.q1) / arc.q1, 0.0, 1.0);
  } else {
    if (theta > arc.q3) return s;
    s *= ClampValue((theta - arc.q2) / arc.q1, 0.0, 1.0);
  }
  return s < 0.1 ? 0.0 : s;
}

// Turns one rig inside the band toward its aim point on the line through the centre along
// the object's x axis. A rig whose new axes would vanish (standing on its aim point) or not
// be finite keeps its axes.
void Steer(const Arc& arc, BaseContainer& rig, bool shared) {
  const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  const Vector P = m.off;
  const Float hipY = rig.GetVector(HIPHANDLE_POSE_HIP_POINT).y;
  const Vector C(arc.C0.x, P.y, arc.C0.z);
  const Vector p = arc.Ginv * P;
  const Float d = Len(P - C);
  const bool positive = arc.A > 0.0;
  const Float theta = AngleBetween(positive ? -arc.G.v1 : arc.G.v1, P - C);
  if (shared ? theta > arc.absA : theta >= arc.absA) return;
  if (d < arc.rIn || d > arc.rOut || p.z < 0.0 || p.y + hipY < 0.0 || p.y > arc.height) return;
  const bool fromStart = AngleBetween(m.v1, positive ? C - P : P - C) > PI / 2.0;
  const Float lambda = arc.rIn * arc.lateral * ClampValue(Sin(PI * theta / arc.absA), 0.05, 2.0 * PI);
  const Float s = Inertia(arc, theta, fromStart);
  // The aim point lies toward the object's +x for a positive sweep walked from its end or
  // a negative one walked from its start; the aim vector then points from the rig to it,
  // otherwise from it to the rig, in the rig's ground plane (a curve turned out of the
  // level turns the rig about its up axis only).
  const bool plusSide = positive != fromStart;
  const Vector X = C + arc.G.v1 * (plusSide ? lambda : -lambda);
  const Vector T = qivmotion::Level(plusSide ? X - P : P - X, m.v2);
  const Vector N = T + (m.v1 * Len(T) - T) * s;
  qivmotion::WriteBase(rig, qivmotion::TurnedFrameBySide(m, N));
}

}  // namespace

Float AngleBetween(const Vector& a, const Vector& b) {
  const Float lengths = a.GetSquaredLength() * b.GetSquaredLength();
  const Float cosine = Dot(a, b) * (lengths == 0.0 ? 0.0 : Sqrt(1.0 / lengths));
  if (cosine >= 1.0) return 0.0;
  if (cosine <= -1.0) return PI;
  return ACos(cosine);
}

bool BandDefined(const BaseContainer& bc) {
  for (Int32 id : {CURVE_ANGLE, CURVE_RADIUS, CURVE_BAND_WIDTH, CURVE_HEIGHT})
    if (!IsFinite(bc.GetFloat(id))) return false;
  return true;
}

void KeepRadiusAtLeastHalfWidth(BaseContainer& bc, const DescID& id) {
  const Float r = bc.GetFloat(CURVE_RADIUS), w = bc.GetFloat(CURVE_BAND_WIDTH);
  if (!IsFinite(r) || !IsFinite(w) || !(0.5 * w > r)) return;
  if (id == DescID(CURVE_RADIUS))
    bc.SetFloat(CURVE_BAND_WIDTH, 0.5 * r);
  else if (id == DescID(CURVE_BAND_WIDTH))
    bc.SetFloat(CURVE_RADIUS, 0.5 * w);
}

void Evaluate(const BaseContainer& bc, const Matrix& g, const BaseDocument* doc) {
  const Float a = bc.GetFloat(CURVE_ANGLE);
  if (a == 0.0 || !bc.GetBool(CURVE_ENABLED) || !BandDefined(bc)) return;
  const Float absA = Abs(a), r = bc.GetFloat(CURVE_RADIUS), w = bc.GetFloat(CURVE_BAND_WIDTH);
  const Arc arc{a,
                absA,
                0.25 * absA,
                0.5 * absA,
                0.75 * absA,
                r - 0.5 * w,
                r + 0.5 * w,
                bc.GetFloat(CURVE_STRENGTH),
                bc.GetFloat(CURVE_LATERAL),
                bc.GetFloat(CURVE_HEIGHT),
                g,
                ~g,
                a > 0.0 ? g.off + g.v1 * r : g.off - g.v1 * r};
  qivmotion::ForEachRig(bc, doc, [&arc](BaseContainer& rig, Int32, qivmotion::ListPass pass) {
    Steer(arc, rig, pass == qivmotion::ListPass::kShared);
  });
}

}  // namespace curve
