#include "sit_draw.h"

#include "ik_draw.h"
#include "motion_frame.h"
#include "oqivsit.h"

namespace sit {

using qivik::Line;
using qivik::Pen;

// The box in white (floor, seat, uprights), then in the second colour the capture circle,
// the front line and the exit arrow on the rim (tip at 1.1 R, wings at R, 0.05 rad aside).
void DrawOutline(BaseDraw* bd, const BaseContainer& bc) {
  const Float r = bc.GetFloat(SIT_RADIUS), hs = bc.GetFloat(SIT_SEAT_HEIGHT);
  const Float w = 0.5 * bc.GetFloat(SIT_SEAT_WIDTH), d = bc.GetFloat(SIT_SEAT_DEPTH);
  const Float f = bc.GetFloat(SIT_FRONT_DISTANCE), a = bc.GetFloat(SIT_EXIT_ANGLE);
  Pen(bd, qivik::kWhite);
  for (Float y : {0.0, hs}) {
    Line(bd, Vector(-w, y, 0), Vector(-w, y, d));
    Line(bd, Vector(-w, y, d), Vector(w, y, d));
    Line(bd, Vector(w, y, d), Vector(w, y, 0));
    Line(bd, Vector(w, y, 0), Vector(-w, y, 0));
  }
  Line(bd, Vector(-w, 0, 0), Vector(-w, hs, 0));
  Line(bd, Vector(-w, 0, d), Vector(-w, hs, d));
  Line(bd, Vector(w, 0, d), Vector(w, hs, d));
  Line(bd, Vector(w, 0, 0), Vector(w, hs, 0));
  Pen(bd, qivmotion::kLilac);
  qivik::Circle(bd, Vector(), Vector(r, 0, 0), Vector(0, 0, r));
  Line(bd, Vector(-w, 0, -f), Vector(w, 0, -f));
  const Vector tip(1.1 * r * Sin(a), 0, -1.1 * r * Cos(a));
  Line(bd, Vector(r * Sin(a - 0.05), 0, -r * Cos(a - 0.05)), tip);
  Line(bd, Vector(r * Sin(a + 0.05), 0, -r * Cos(a + 0.05)), tip);
}

}  // namespace sit
