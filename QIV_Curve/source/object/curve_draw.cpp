#include "curve_draw.h"

#include "curve_steer.h"
#include "ik_draw.h"
#include "motion_frame.h"
#include "oqivcurve.h"

namespace curve {

namespace {

using qivik::Line;

Vector Up(const Vector& v, Float h) { return Vector(v.x, h, v.z); }

// The band's cross-section at o (outer) and i (inner): the two uprights and the top edge.
void CrossSection(BaseDraw* bd, const Vector& o, const Vector& i, Float h) {
  Line(bd, o, Up(o, h));
  Line(bd, i, Up(i, h));
  Line(bd, Up(o, h), Up(i, h));
}

}  // namespace

// The arc runs from the origin toward +z about a centre at x = R (sweep > 0) or x = -R.
// An undefined band draws nothing.
void DrawOutline(BaseDraw* bd, const BaseContainer& bc) {
  if (!BandDefined(bc)) return;
  const Float r = bc.GetFloat(CURVE_RADIUS), half = 0.5 * bc.GetFloat(CURVE_BAND_WIDTH);
  const Float a = bc.GetFloat(CURVE_ANGLE), h = bc.GetFloat(CURVE_HEIGHT);
  const Float sg = a > 0.0 ? 1.0 : -1.0;
  const Vector c(sg * r, 0.0, 0.0);
  const auto dir = [sg](Float t) { return Normalize(Vector(-sg * Cos(t), 0.0, sg * Sin(t))); };
  Vector o(-sg * half, 0.0, 0.0), i(sg * half, 0.0, 0.0);
  qivik::Pen(bd, qivik::kWhite);
  Line(bd, c, o);
  Line(bd, c, c + dir(a) * (r + half));
  qivik::Pen(bd, qivmotion::kLilac);
  CrossSection(bd, o, i, h);
  for (Int32 k = 0; k < kArcSegments; ++k) {
    const Float t = (k + 1) * a / kArcSegments;
    const Vector o2 = c + dir(t) * (r + half), i2 = c + dir(t) * (r - half);
    Line(bd, o, o2);
    Line(bd, i, i2);
    Line(bd, Up(o, h), Up(o2, h));
    Line(bd, Up(i, h), Up(i2, h));
    o = o2;
    i = i2;
  }
  CrossSection(bd, o, i, h);
}

}  // namespace curve
