#include "magnet_steer.h"

#include "motion_frame.h"
#include "motion_steer.h"
#include "ohiphandle.h"
#include "oqivmagnet.h"

namespace magnet {

namespace {

// The funnel as one evaluation sees it: mouth at the origin, far end at z = -l.
struct Funnel {
  Float mouth, grow, l, strength, height;  // grow: how much the half-width widens to the far end
  Matrix G, Ginv;

  // The half-width at the angle u = (depth / l) * pi / 2.
  Float HalfWidth(Float u) const { return 0.5 * mouth + grow * Sin(u); }
};

void Steer(const Funnel& f, BaseContainer& rig) {
  const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  const Vector p = f.Ginv * m.off;
  const Float hipY = rig.GetVector(HIPHANDLE_POSE_HIP_POINT).y;
  const Float a = Abs(p.z);
  const Float u = (a / f.l) * (PI / 2.0);
  const Float w = f.HalfWidth(u);
  if (!(p.z < 0.0) || a > f.l || Abs(p.x) > w || p.y + hipY < 0.0 || p.y > f.height) return;
  // Directions are taken in the rig's ground plane: a funnel above or below the rig, or one
  // turned out of the level, turns the rig as a level funnel at its height would.
  Vector d;
  if (a < 0.2 * f.l) {
    d = -Normalize(qivmotion::Level(f.G.v3, m.v2));
  } else {
    // The aim point lies at 96 % of the rig's depth, at the same share of the half-width
    // there as the rig's, pulled toward the centre line; on the floor. Where the funnel has
    // no width at the rig, the share is taken as 0: the rig aims at the centre line.
    const Float xt = w > 0.0 ? Abs(p.x) / w * f.HalfWidth(0.96 * u) : 0.0;
    const Float k = 1.0 + f.strength * (a / f.l) / 5.0;
    const Vector g(p.x >= 0.0 ? xt / k : -xt / k, 0.0, 0.96 * p.z);
    d = Normalize(qivmotion::Level(m.off - f.G * g, m.v2));
  }
  qivmotion::WriteHeading(rig, m, m.v3 + (d - m.v3) * 0.1, m.off);
}

}  // namespace

void Evaluate(const BaseContainer& bc, const Matrix& g, const BaseDocument* doc) {
  if (!bc.GetBool(MAGNET_ENABLED)) return;
  const Float mouth = bc.GetFloat(MAGNET_MOUTH_WIDTH);
  const Funnel f{mouth,
                 0.5 * (bc.GetFloat(MAGNET_FAR_WIDTH) - mouth),
                 bc.GetFloat(MAGNET_LENGTH),
                 bc.GetFloat(MAGNET_STRENGTH),
                 bc.GetFloat(MAGNET_HEIGHT),
                 g,
                 ~g};
  qivmotion::ForEachRig(bc, doc, [&f](BaseContainer& rig, Int32, qivmotion::ListPass) { Steer(f, rig); });
}

}  // namespace magnet
