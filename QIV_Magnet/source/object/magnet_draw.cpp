#include "magnet_draw.h"

#include "ik_draw.h"
#include "motion_frame.h"
#include "oqivmagnet.h"

namespace magnet {

namespace {

using qivik::Line;

Vector Up(const Vector& v, Float h) { return Vector(v.x, h, v.z); }
Vector Mirror(const Vector& v) { return Vector(-v.x, v.y, v.z); }

// A rectangle across the funnel at depth z, from -x to x on the floor and at height h.
void Across(BaseDraw* bd, Float x, Float z, Float h) {
  Line(bd, Vector(-x, 0, z), Vector(x, 0, z));
  Line(bd, Vector(-x, h, z), Vector(x, h, z));
}

}  // namespace

// The mouth in white, the far end in the second colour, then the side walls as quarter
// ellipses from the mouth's corners to the far end's, on the floor and at the top.
void DrawOutline(BaseDraw* bd, const BaseContainer& bc) {
  const Float m = 0.5 * bc.GetFloat(MAGNET_MOUTH_WIDTH), f = 0.5 * bc.GetFloat(MAGNET_FAR_WIDTH);
  const Float l = bc.GetFloat(MAGNET_LENGTH), h = bc.GetFloat(MAGNET_HEIGHT);
  const Float e = f - m;
  qivik::Pen(bd, qivik::kWhite);
  Across(bd, m, 0.0, h);
  Line(bd, Vector(-m, 0, 0), Vector(-m, h, 0));
  Line(bd, Vector(m, 0, 0), Vector(m, h, 0));
  qivik::Pen(bd, qivmotion::kLilac);
  Across(bd, f, -l, h);
  Line(bd, Vector(-f, h, -l), Vector(-f, 0, -l));
  Line(bd, Vector(f, h, -l), Vector(f, 0, -l));
  const Vector a0(m, 0, 0);
  Vector q = a0;
  for (Int32 j = 1; j <= kWallSegments; ++j) {
    const Float t = j * PI / (2.0 * kWallSegments);
    const Vector q2 = a0 + Vector(e - e * Cos(t), 0, -l * Sin(t));
    Line(bd, q, q2);
    Line(bd, Mirror(q), Mirror(q2));
    Line(bd, Up(q, h), Up(q2, h));
    Line(bd, Up(Mirror(q), h), Up(Mirror(q2), h));
    q = q2;
  }
}

}  // namespace magnet
