// Drags of the legs: knees with their poles, foot ground points with their direction
// points, the ankle, ball and toe points kept in the foot frames and the bank pivots beside
// the ball. In mode 1 a left handle also writes the right leg as its mirror image.
#include "markers/drag.h"
#include "ohiphandle.h"

namespace hiphandle::drag {
namespace {

constexpr Float kKneePoleDistance = 15.0;
constexpr Float kFootDirectionDistance = 30.0;

struct Leg {
  Int32 knee, kneePole, foot, footDirection;
  Int32 ankle, ball, toe, bankPos, bankNeg;  // in the foot frame; the pivots beside the ball
};

constexpr Leg kLeftLeg{HIPHANDLE_MARKER_LEFT_KNEE, HIPHANDLE_MARKER_LEFT_KNEE_POLE, HIPHANDLE_MARKER_LEFT_FOOT,
                       HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, HIPHANDLE_FOOT_LEFT_ANKLE, HIPHANDLE_FOOT_LEFT_BALL,
                       HIPHANDLE_FOOT_LEFT_TOE, HIPHANDLE_FOOT_LEFT_BANK_POS, HIPHANDLE_FOOT_LEFT_BANK_NEG};
constexpr Leg kRightLeg{HIPHANDLE_MARKER_RIGHT_KNEE, HIPHANDLE_MARKER_RIGHT_KNEE_POLE, HIPHANDLE_MARKER_RIGHT_FOOT,
                        HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, HIPHANDLE_FOOT_RIGHT_ANKLE, HIPHANDLE_FOOT_RIGHT_BALL,
                        HIPHANDLE_FOOT_RIGHT_TOE, HIPHANDLE_FOOT_RIGHT_BANK_POS, HIPHANDLE_FOOT_RIGHT_BANK_NEG};

enum class Part : unsigned char { Knee, KneePole, Foot, FootDirection, FootPoint, BankPivot };

struct LegHandle {
  Int32 index;
  bool left;
  Part part;
  Int32 Leg::*point;  // FootPoint and BankPivot: which point of the leg
};

constexpr LegHandle kLegHandles[] = {
    {4, true, Part::Knee, nullptr},           {5, false, Part::Knee, nullptr},
    {42, true, Part::KneePole, nullptr},      {43, false, Part::KneePole, nullptr},
    {6, true, Part::Foot, nullptr},           {7, false, Part::Foot, nullptr},
    {8, true, Part::FootDirection, nullptr},  {9, false, Part::FootDirection, nullptr},
    {10, true, Part::FootPoint, &Leg::ankle}, {11, false, Part::FootPoint, &Leg::ankle},
    {12, true, Part::FootPoint, &Leg::ball},  {13, false, Part::FootPoint, &Leg::ball},
    {14, true, Part::FootPoint, &Leg::toe},   {15, false, Part::FootPoint, &Leg::toe},
    {18, true, Part::BankPivot, &Leg::bankPos}, {19, true, Part::BankPivot, &Leg::bankNeg},
    {20, false, Part::BankPivot, &Leg::bankPos}, {21, false, Part::BankPivot, &Leg::bankNeg},
};

}  // namespace

bool DragLeg(Drag& d, Int32 index, const Vector& p) {
  const LegHandle* handle = FindHandle(kLegHandles, index);
  if (!handle) return false;

  const Leg& leg = handle->left ? kLeftLeg : kRightLeg;
  const Matrix& foot = handle->left ? d.frames.leftFoot : d.frames.rightFoot;
  const bool mirror = handle->left && d.mirrored;  // right handles are offered in mode 0 only
  switch (handle->part) {
    case Part::Knee:
    case Part::KneePole: {
      const Int32 right[] = {kRightLeg.knee, kRightLeg.kneePole};
      d.MoveJointOrPole(handle->part == Part::KneePole, leg.knee, leg.kneePole, kKneePoleDistance, p,
                        mirror ? right : nullptr);
      break;
    }
    case Part::Foot:
      d.MoveCarrying(leg.foot, p, {leg.footDirection});
      if (mirror) {
        d.MirrorTo(leg.foot, kRightLeg.foot);
        d.MirrorTo(leg.footDirection, kRightLeg.footDirection);
      }
      break;
    case Part::FootDirection:
      d.KeepDistance(leg.footDirection, leg.foot, kFootDirectionDistance, p);
      if (mirror) d.MirrorTo(leg.footDirection, kRightLeg.footDirection);
      break;
    case Part::FootPoint: {
      // Kept in the foot's middle plane and not below its ground plane; with x = 0 the
      // right partner equals the left point.
      const Vector local = ~foot * p;
      const Vector kept(0.0, local.y < 0.0 ? 0.0 : local.y, local.z);
      d.Set(leg.*handle->point, kept);
      if (mirror) d.Set(kRightLeg.*handle->point, kept);
      break;
    }
    case Part::BankPivot: {
      // An offset from the ball point along the foot's x axis.
      Matrix ball = foot;
      ball.off = foot * d.Get(leg.ball);
      const Float across = (~ball * p).x;
      d.Set(leg.*handle->point, Vector(across, 0.0, 0.0));
      if (mirror) d.Set(kRightLeg.*handle->point, Vector(-across, 0.0, 0.0));
      break;
    }
  }
  return true;
}

}  // namespace hiphandle::drag
