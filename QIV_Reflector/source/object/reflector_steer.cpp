/*
 * Steers the reflector's rigs. Evaluate packs the settings, plus the global matrix and its
 * inverse, into a Box and runs Steer on each rig that ForEachRig yields. Steer maps the rig's base
 * position into box space, ignores rigs outside the box, takes a target heading axis from Bounce
 * and blends the current axis toward it.
 */
#include "reflector_steer.h"

#include "motion_frame.h"
#include "motion_steer.h"
#include "ohiphandle.h"
#include "oqivreflector.h"

namespace reflector {

namespace {

// The box as one evaluation sees it: the face at z = 0, |x| <= W/2, up to H, reaching d
// along +z.
struct Box {
  Float width, depth, height, softness;
  Int32 mode;
  Matrix G, Ginv;
};

void Steer(const Box& box, BaseContainer& rig) {
  const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  const Vector p = box.Ginv * m.off;
  const Float hipY = rig.GetVector(HIPHANDLE_POSE_HIP_POINT).y;
  if (!(p.z > 0.0) || p.z > box.depth || Abs(p.x) > 0.5 * box.width || p.y + hipY < 0.0 || p.y > box.height)
    return;
  const Float v = box.Ginv.TransformVector(-m.v3).x;
  // The weight falls from 1 - 0.9 s at the face to 0 at the far face: depth 300, z 150 and
  // softness 0.9 give 0.5 * 0.19 = 0.095.
  const Float b = (1.0 - p.z / box.depth) * (1.0 - 0.9 * box.softness);
  const Vector t = Bounce(box.mode, v, box.G, box.softness, m.v2);
  qivmotion::WriteHeading(rig, m, m.v3 + (t - m.v3) * b, m.off);
}

}  // namespace

Vector Bounce(Int32 mode, Float v, const Matrix& g, Float s, const Vector& up) {
  const Vector back = g.v3 * (1.0 - s);
  auto dir = [&up](const Vector& t) { return Normalize(qivmotion::Level(t, up)); };
  if (mode == 1) return dir(-g.v1);
  // Mode 0 with v exactly 0 takes this branch, the same side as mode 1.
  if (mode == 0 && v >= 0.0) return dir(-g.v1 - back);
  if (mode == 2) return dir(g.v1);
  if (mode == 0) return dir(g.v1 - back);
  if (v == 0.0) return dir(-g.v1);
  return dir(-g.v3);
}

void Evaluate(const BaseContainer& bc, const Matrix& g, const BaseDocument* doc) {
  if (!bc.GetBool(REFLECTOR_ENABLED)) return;
  const Box box{bc.GetFloat(REFLECTOR_WIDTH),    bc.GetFloat(REFLECTOR_DEPTH),       bc.GetFloat(REFLECTOR_HEIGHT),
                bc.GetFloat(REFLECTOR_SOFTNESS), bc.GetInt32(REFLECTOR_BOUNCE_MODE), g,
                ~g};
  qivmotion::ForEachRig(bc, doc, [&box](BaseContainer& rig, Int32, qivmotion::ListPass) { Steer(box, rig); });
}

}  // namespace reflector
