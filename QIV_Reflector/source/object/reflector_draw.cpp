/*
 * Draws the reflector's outline in its own space from the container's values. The face rectangle
 * at z = 0 is red, centred in x and rising from the floor to the height. One white line crosses
 * the floor at softness times depth, and the box edges reach to z = depth in lilac.
 */
#include "reflector_draw.h"

#include "ik_draw.h"
#include "motion_frame.h"
#include "oqivreflector.h"

namespace reflector {

using qivik::Line;

void DrawOutline(BaseDraw* bd, const BaseContainer& bc) {
  const Float w = 0.5 * bc.GetFloat(REFLECTOR_WIDTH), h = bc.GetFloat(REFLECTOR_HEIGHT);
  const Float d = bc.GetFloat(REFLECTOR_DEPTH), s = bc.GetFloat(REFLECTOR_SOFTNESS);
  const Vector a0(w, 0, 0), b0(-w, 0, 0), a1(w, h, 0), b1(-w, h, 0);
  const Vector c0(w, 0, d), e0(-w, 0, d), c1(w, h, d), e1(-w, h, d);
  qivik::Pen(bd, qivmotion::kRed);
  Line(bd, b0, a0);
  Line(bd, b0, b1);
  Line(bd, a0, a1);
  Line(bd, b1, a1);
  qivik::Pen(bd, qivik::kWhite);
  // With the defaults, 0.9 * 300 puts this line at z = 270.
  Line(bd, Vector(-w, 0, s * d), Vector(w, 0, s * d));
  qivik::Pen(bd, qivmotion::kLilac);
  Line(bd, b0, e0);
  Line(bd, a0, c0);
  Line(bd, b1, e1);
  Line(bd, a1, c1);
  Line(bd, e1, c1);
  Line(bd, e0, c0);
  Line(bd, e1, e0);
  Line(bd, c1, c0);
}

}  // namespace reflector
