#include "staircase_draw.h"

#include "finite_values.h"
#include "ik_draw.h"
#include "motion_frame.h"
#include "oqivstaircase.h"
#include "staircase_mode.h"
#include "staircase_step_size.h"

namespace staircase {

namespace {

using qivik::Line;
using qivik::Pen;
using qivik::kWhite;
using qivmotion::kLilac;

// Four lines closing a quadrilateral a-b-d-c (a-b the inner edge, c-d the outer one).
void Zone(BaseDraw* bd, const Vector& a, const Vector& b, const Vector& c, const Vector& d) {
  Line(bd, a, b);
  Line(bd, b, d);
  Line(bd, d, c);
  Line(bd, c, a);
}

// The two approach zones: trapezoids from the flight's width at the entry to W + 2A out.
void DrawZones(BaseDraw* bd, Float w, Float h, Float l, Float a, bool upperAboveLower) {
  Zone(bd, Vector(w, 0, 0), Vector(-w, 0, 0), Vector(w + a, 0, -a), Vector(-w - a, 0, -a));
  if (upperAboveLower)
    Zone(bd, Vector(w, h, 0), Vector(-w, h, 0), Vector(w + a, h, -a), Vector(-w - a, h, -a));
  else
    Zone(bd, Vector(w, h, l), Vector(-w, h, l), Vector(w + a, h, l + a), Vector(-w - a, h, l + a));
}

// The shaft's stop lines in white, then its frame in the second colour; the top edge is
// closed on the side where rigs do not leave at the upper level.
void DrawShaft(BaseDraw* bd, const BaseContainer& bc, Float w, Float h, Float l) {
  const bool through = bc.GetBool(STAIRCASE_LIFT_OPTION, false);
  const Float pos = bc.GetFloat(STAIRCASE_LIFT_POSITION);
  Line(bd, Vector(w, 0, pos * l), Vector(-w, 0, pos * l));
  if (through) Line(bd, Vector(w, h, (1.0 - pos) * l), Vector(-w, h, (1.0 - pos) * l));
  Pen(bd, kLilac);
  for (Float z : {0.0, l})
    for (Float x : {w, -w}) Line(bd, Vector(x, 0, z), Vector(x, h, z));
  Line(bd, Vector(w, 0, 0), Vector(w, 0, l));
  Line(bd, Vector(-w, 0, 0), Vector(-w, 0, l));
  Line(bd, Vector(w, 0, l), Vector(-w, 0, l));
  Line(bd, Vector(w, h, 0), Vector(w, h, l));
  Line(bd, Vector(-w, h, 0), Vector(-w, h, l));
  const Float closed = through ? 0.0 : l;
  Line(bd, Vector(w, h, closed), Vector(-w, h, closed));
}

// Landings and incline in the second colour, then the travel arrow on the floor in white.
void DrawMoving(BaseDraw* bd, const BaseContainer& bc, Float w, Float h, Float l) {
  const Float ld = bc.GetFloat(STAIRCASE_LANDING);
  Pen(bd, kLilac);
  Line(bd, Vector(w, 0, 0), Vector(w, 0, ld));
  Line(bd, Vector(-w, 0, 0), Vector(-w, 0, ld));
  Line(bd, Vector(w, 0, ld), Vector(-w, 0, ld));
  Line(bd, Vector(w, h, l), Vector(w, h, l - ld));
  Line(bd, Vector(-w, h, l), Vector(-w, h, l - ld));
  Line(bd, Vector(w, h, l - ld), Vector(-w, h, l - ld));
  Line(bd, Vector(w, 0, ld), Vector(w, h, l - ld));
  Line(bd, Vector(-w, 0, ld), Vector(-w, h, l - ld));
  Pen(bd, kWhite);
  const bool up = bc.GetFloat(STAIRCASE_SPEED) >= 0.0;
  const Float tip = (up ? 0.65 : 0.35) * l, base = (up ? 0.35 : 0.65) * l;
  const Vector b1(0.5 * w, 0, base), b2(-0.5 * w, 0, base);
  Line(bd, Vector(0, 0, tip), b1);
  Line(bd, Vector(0, 0, tip), b2);
  Line(bd, b1, b2);
}

// One rectangle per step (as many as the count says, up to the cap; a NaN count draws none),
// each one step height above the one before.
void DrawTreads(BaseDraw* bd, const BaseContainer& bc, Float w) {
  const Float count = bc.GetFloat(STAIRCASE_STEP_COUNT);
  const StepSize size = StepSizeOf(bc);
  const Float sh = size.height, sd = size.depth;
  Pen(bd, kLilac);
  for (Int32 i = 0; i < kMaxTreads && i < count; ++i) {
    const Float y = (i + 1) * sh, z1 = i * sd, z2 = (i + 1) * sd;
    Line(bd, Vector(w, y, z1), Vector(-w, y, z1));
    Line(bd, Vector(w, y, z2), Vector(-w, y, z2));
    Line(bd, Vector(w, y, z1), Vector(w, y, z2));
    Line(bd, Vector(-w, y, z1), Vector(-w, y, z2));
  }
}

}  // namespace

void StoreStepSize(BaseContainer& bc) {
  // A size that is not finite (while a size parameter is not) leaves the last one shown.
  const StepSize size = StepSizeOf(bc);
  if (IsFinite(size.depth)) bc.SetFloat(STAIRCASE_STEP_DEPTH, size.depth);
  if (IsFinite(size.height)) bc.SetFloat(STAIRCASE_STEP_HEIGHT, size.height);
}

void DrawOutline(BaseDraw* bd, const BaseContainer& bc) {
  const Float w = 0.5 * bc.GetFloat(STAIRCASE_WIDTH), h = bc.GetFloat(STAIRCASE_HEIGHT);
  const Float l = bc.GetFloat(STAIRCASE_LENGTH), a = bc.GetFloat(STAIRCASE_APPROACH);
  const Int32 mode = bc.GetInt32(STAIRCASE_MODE);
  Pen(bd, kWhite);
  DrawZones(bd, w, h, l, a, mode == kLift && !bc.GetBool(STAIRCASE_LIFT_OPTION, false));
  if (mode == kLift) {
    DrawShaft(bd, bc, w, h, l);
    return;
  }
  Line(bd, Vector(w, 0, 0), Vector(w, 0, l));
  Line(bd, Vector(-w, 0, 0), Vector(-w, 0, l));
  Line(bd, Vector(w, h, l), Vector(w, 0, l));
  Line(bd, Vector(-w, h, l), Vector(-w, 0, l));
  if (mode == kMoving) DrawMoving(bd, bc, w, h, l);
  if (mode == kStairs) DrawTreads(bd, bc, w);
}

}  // namespace staircase
