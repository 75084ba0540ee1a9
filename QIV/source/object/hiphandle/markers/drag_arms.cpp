// Drags of the arms below the shoulders: elbows with their poles, wrists carrying the hand,
// and the hand direction point and hand tip, which land square to the arm and to each other
// at a fixed distance from the wrist. In mode 1 a left handle also writes the right arm.
#include "markers/drag.h"
#include "ohiphandle.h"

namespace hiphandle::drag {
namespace {

constexpr Float kElbowPoleDistance = 15.0;
constexpr Float kHandReach = 15.0;  // hand direction point and hand tip from the wrist

struct Arm {
  Int32 elbow, elbowPole, wrist, handDirection, handTip;
};

constexpr Arm kLeftArm{HIPHANDLE_MARKER_LEFT_ELBOW, HIPHANDLE_MARKER_LEFT_ELBOW_POLE, HIPHANDLE_MARKER_LEFT_WRIST,
                       HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, HIPHANDLE_MARKER_LEFT_HAND_TIP};
constexpr Arm kRightArm{HIPHANDLE_MARKER_RIGHT_ELBOW, HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, HIPHANDLE_MARKER_RIGHT_WRIST,
                        HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, HIPHANDLE_MARKER_RIGHT_HAND_TIP};

enum class Part : unsigned char { Elbow, ElbowPole, Wrist, HandDirection, HandTip };

struct ArmHandle {
  Int32 index;
  bool left;
  Part part;
};

constexpr ArmHandle kArmHandles[] = {
    {32, true, Part::Elbow},         {36, false, Part::Elbow},         {40, true, Part::ElbowPole},
    {41, false, Part::ElbowPole},    {33, true, Part::Wrist},          {37, false, Part::Wrist},
    {34, true, Part::HandDirection}, {38, false, Part::HandDirection}, {35, true, Part::HandTip},
    {39, false, Part::HandTip},
};

// The unit direction of the part of v that is square to the unit axis; zero when v lies
// along the axis.
Vector Square(const Vector& axis, const Vector& v) { return Normalize(Cross(axis, Normalize(Cross(axis, -v)))); }

// The line from the elbow to the hand tip.
Vector ArmLine(const Drag& d, const Arm& arm) { return Normalize(d.Get(arm.handTip) - d.Get(arm.elbow)); }

// The hand direction point: toward the target, square to the arm line.
Vector HandDirection(const Drag& d, const Arm& arm, const Vector& p) {
  const Vector wrist = d.Get(arm.wrist);
  return wrist + Square(ArmLine(d, arm), p - wrist) * kHandReach;
}

// The hand tip: toward the target, square to the hand direction, which is itself taken
// square to the arm line. The tip's old place enters only through the arm line.
Vector HandTip(const Drag& d, const Arm& arm, const Vector& p) {
  const Vector wrist = d.Get(arm.wrist);
  const Vector hand = Square(ArmLine(d, arm), d.Get(arm.handDirection) - wrist);
  return wrist + Square(hand, p - wrist) * kHandReach;
}

}  // namespace

bool DragArm(Drag& d, Int32 index, const Vector& p) {
  const ArmHandle* handle = FindHandle(kArmHandles, index);
  if (!handle) return false;

  const Arm& arm = handle->left ? kLeftArm : kRightArm;
  const bool mirror = handle->left && d.mirrored;  // right handles are offered in mode 0 only
  switch (handle->part) {
    case Part::Elbow:
    case Part::ElbowPole: {
      const Int32 right[] = {kRightArm.elbow, kRightArm.elbowPole};
      d.MoveJointOrPole(handle->part == Part::ElbowPole, arm.elbow, arm.elbowPole, kElbowPoleDistance, p,
                        mirror ? right : nullptr);
      break;
    }
    case Part::Wrist: {
      const Vector step = d.MoveCarrying(arm.wrist, p, {arm.handDirection, arm.handTip});
      if (mirror) {
        // The right hand moves by the mirrored step from where it stood: a right hand that
        // was posed differently keeps its own shape.
        d.MirrorTo(arm.wrist, kRightArm.wrist);
        d.Set(kRightArm.handDirection, d.Get(kRightArm.handDirection) + Mirror(step));
        d.Set(kRightArm.handTip, d.Get(kRightArm.handTip) + Mirror(step));
      }
      break;
    }
    case Part::HandDirection:
      d.Set(arm.handDirection, HandDirection(d, arm, p));
      if (mirror) d.MirrorTo(arm.handDirection, kRightArm.handDirection);
      break;
    case Part::HandTip:
      d.Set(arm.handTip, HandTip(d, arm, p));
      if (mirror) d.MirrorTo(arm.handTip, kRightArm.handTip);
      break;
  }
  return true;
}

}  // namespace hiphandle::drag
