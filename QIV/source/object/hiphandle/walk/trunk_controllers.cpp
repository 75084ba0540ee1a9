// The IK hip, chest and head controllers pull the trunk and head points, which are then
// written as the solved trunk and head; an arm action nods the head top.
#include "ikcommon.h"
#include "ikuseposition.h"
#include "ikuserotation.h"
#include "ohiphandle.h"
#include "oqivikchest.h"
#include "walk/hip_frame.h"
#include "walk/walk_controller.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// Rotation handles reach 45 units along the controller's x axis (side) and its -z axis
// (front).
constexpr Float kHandleReach = 45.0;

void MoveTrunk(WalkState& w, const Vector& d) {
  for (Vector* p : {&w.hip, &w.hip_side, &w.hip_front, &w.chest, &w.chest_side, &w.chest_front, &w.spine,
                    &w.head, &w.head_direction, &w.head_top}) {
    *p += d;
  }
}

void MoveChestAndHead(WalkState& w, const Vector& d) {
  for (Vector* p : {&w.chest, &w.chest_front, &w.chest_side, &w.head, &w.head_top, &w.head_direction}) *p += d;
}

// Turns a side handle and a front handle about `origin` toward the controller's axes.
void TurnHandles(const ActingController& c, const Vector& origin, Vector& side, Vector& front) {
  side = origin + Lerp(side - origin, c.frame.v1 * kHandleReach, c.weight);
  front = origin + Lerp(front - origin, c.frame.v3 * -kHandleReach, c.weight);
}

void PullByHip(WalkState& w, const ActingController& c) {
  if (c.Flag(IKCTRL_USE_POSITION)) MoveTrunk(w, (c.frame.off - w.hip) * c.weight);
  if (c.Flag(IKCTRL_USE_ROTATION)) TurnHandles(c, w.hip, w.hip_side, w.hip_front);
}

// Lower (a), upper (b) and middle (c) spine lengths by the spine joints linked.
struct SpineLengths {
  Float lower = 0.0, upper = 0.0, middle = 0.0;
  Bool anyLinked = false;
};

SpineLengths MeasureSpine(const WalkState& w) {
  const BaseContainer& bc = *w.bc;
  const Vector m0 = bc.GetVector(HIPHANDLE_MARKER_HIP);
  const Vector m1 = bc.GetVector(HIPHANDLE_MARKER_LOWER_SPINE);
  const Vector m2 = bc.GetVector(HIPHANDLE_MARKER_UPPER_SPINE);
  const Vector m3 = bc.GetVector(HIPHANDLE_MARKER_CHEST);
  const Bool upper = bc.GetObjectLink(HIPHANDLE_BONE_UPPER_SPINE, w.doc) != nullptr;
  const Bool lower = bc.GetObjectLink(HIPHANDLE_BONE_LOWER_SPINE, w.doc) != nullptr;
  SpineLengths s;
  s.anyLinked = upper || lower;
  if (upper) {
    s.lower = Len(m2 - m0);
    s.upper = Len(m2 - m3);
    if (lower) s.middle = Len(m2 - m1);
  } else if (lower) {
    s.lower = Len(m1 - m0);
    s.upper = Len(m1 - m3);
  } else {
    s.lower = Len(m3 - m0);
  }
  return s;
}

// The chest turned by the controller: the head points are placed anew in its frame.
void TurnChest(WalkState& w, const ActingController& c) {
  TurnHandles(c, w.chest, w.chest_side, w.chest_front);
  // The head direction comes from its chest-frame setting alone (no look, no head target).
  const HeadPoints head = PlaceHead(*w.bc, ChestFrame(w.chest, w.chest_front, w.chest_side), Vector(), 0.0);
  w.head = head.head;
  w.head_top = head.top;
  w.head_direction = head.direction;
}

// The chest moved toward the controller on a spine of fixed lengths; the collar tips pull
// the shoulders.
void MoveChest(WalkState& w, const ActingController& c) {
  const SpineLengths s = MeasureSpine(w);
  const Vector& h = w.hip;
  const Vector goal = Lerp(w.chest, c.frame.off, c.weight);
  const Vector n = h + Normalize(goal - h) * (s.lower + s.upper);
  const Vector hipGoal = Lerp(w.spine, c.Point(IKCHEST_HIP), c.weight);
  // Without spine joints the spine has no upper part: the guess stays on the new chest
  // (taking the lower length there would fold the chest back onto the hip).
  const Float guessLength = (!s.anyLinked || s.upper > 0.0) ? s.upper : s.lower;
  const Vector u = n + Normalize(hipGoal - n) * guessLength;
  if (s.middle > 0.0) {
    const Vector t = WorkingHipFrame(w) * w.bc->GetVector(HIPHANDLE_HIPLOCAL_LOWER_SPINE);
    w.spine = t + Normalize(u - t) * s.middle;
  } else {
    w.spine = h + Normalize(u - h) * s.lower;
  }
  MoveChestAndHead(w, w.spine + Normalize(n - w.spine) * s.upper - w.chest);
  for (Side side : {kLeft, kRight}) {
    Vector& shoulder = w.arms[side].shoulder_offset;
    shoulder = Lerp(shoulder, c.linked.data->GetVector(side == kLeft ? IKCHEST_LEFT_COLLAR_TIP
                                                                      : IKCHEST_RIGHT_COLLAR_TIP),
                    c.weight);
  }
}

// The direction from the front points back to the trunk; a turning chest controller
// pulls it toward its own hip direction.
Vector HipBack(const WalkState& w, const ActingController& chest) {
  Vector v = (w.chest - w.chest_front) * 0.5 + (w.hip - w.hip_front) * 0.5;
  if (chest.acts && chest.Flag(IKCTRL_USE_ROTATION)) {
    const BaseContainer& data = *chest.linked.data;
    v = Lerp(v, chest.frame.TransformVector(data.GetVector(IKCHEST_HIP) - data.GetVector(IKCHEST_HIP_DIRECTION)),
             chest.weight);
  }
  return v;
}

// The nod ramp of an action at timing t and amount A: rising over (0.4, 0.5], falling
// over (0.5, 0.6]; false outside both.
Bool NodRamp(Float t, Float A, Float& rho) {
  if (t > 0.4 && t <= 0.5) {
    rho = (A * 10.0) * (t - 0.4);
    return true;
  }
  if (t > 0.5 && t <= 0.6) {
    rho = A * (1.0 - (t - 0.5) * 10.0);
    return true;
  }
  return false;
}

// The first action whose timing lies in a ramp window nods the head top: without switches
// the right default action unless the left one is inside its nod, with switches the
// right, then the left alternative action.
Bool FindNod(const BaseContainer& bc, Float& rho) {
  const Bool rightAlt = bc.GetBool(HIPHANDLE_ARM_13008);
  const Bool leftAlt = bc.GetBool(HIPHANDLE_ARM_13012);
  if (!rightAlt && !leftAlt) {
    const Float leftTiming = bc.GetFloat(HIPHANDLE_ARM_13015);
    if ((leftTiming < 0.4 || leftTiming > 0.6) &&
        NodRamp(bc.GetFloat(HIPHANDLE_ARM_13009), bc.GetFloat(HIPHANDLE_ARM_13006), rho)) {
      return true;
    }
    return NodRamp(leftTiming, bc.GetFloat(HIPHANDLE_ARM_13013), rho);
  }
  if (rightAlt && NodRamp(bc.GetFloat(HIPHANDLE_ARM_13010), bc.GetFloat(HIPHANDLE_ARM_13007), rho)) return true;
  return leftAlt && NodRamp(bc.GetFloat(HIPHANDLE_ARM_13016), bc.GetFloat(HIPHANDLE_ARM_13014), rho);
}

// The head controller turns the head: its y axis gives the head top, its -z axis the head
// direction, both as unit offsets from the head point.
void TurnHead(WalkState& w, const ActingController& c) {
  w.head_top = w.head + Lerp(w.head_top - w.head, c.frame.v2, c.weight);
  w.head_direction = w.head + Lerp(w.head_direction - w.head, -c.frame.v3, c.weight);
}

}  // namespace

void TrunkControllers(WalkState& w) {
  BaseContainer& bc = *w.bc;
  const LinkedController chestLink = ResolveController(w, HIPHANDLE_IK_CHEST);
  if (ControllersOn(w)) {
    const ActingController hip = ActingAt(w, HIPHANDLE_IK_HIP);
    if (hip.acts) PullByHip(w, hip);
    const ActingController chest = Acting(w, chestLink);
    if (chest.acts && chest.Flag(IKCTRL_USE_ROTATION)) TurnChest(w, chest);
    if (chest.acts && chest.Flag(IKCTRL_USE_POSITION)) MoveChest(w, chest);
  }
  w.chest_frame = ChestFrame(w.chest, w.chest_front, w.chest_side);
  // Written on every evaluation: the pose tag poses the spine from it.
  bc.SetVector(HIPHANDLE_POSE_POINT_10574, w.spine);

  bc.SetVector(HIPHANDLE_POSE_POINT_10585, HipBack(w, Acting(w, chestLink)));
  bc.SetVector(HIPHANDLE_POSE_HIP_POINT, w.hip);
  bc.SetVector(HIPHANDLE_POSE_HIP_SIDE_POINT, w.hip_side);
  bc.SetVector(HIPHANDLE_POSE_POINT_10526, w.hip_front);
  bc.SetVector(HIPHANDLE_POSE_CHEST_POINT, w.chest);
  bc.SetVector(HIPHANDLE_POSE_POINT_10568, w.chest_front);
  bc.SetVector(HIPHANDLE_POSE_POINT_10573, w.chest_side);
  bc.SetVector(HIPHANDLE_POSE_HEAD, w.head);
  bc.SetVector(HIPHANDLE_POSE_HEAD_DIRECTION, w.head_direction);

  Float rho = 0.0;
  if (FindNod(bc, rho)) w.head_top += Vector(0, 0, bc.GetFloat(HIPHANDLE_PREF_14034)) * rho;
  bc.SetVector(HIPHANDLE_POSE_HEAD_TOP, w.head_top);

  const ActingController head = ActingAt(w, HIPHANDLE_IK_HEAD);
  if (head.acts) {
    TurnHead(w, head);
    bc.SetVector(HIPHANDLE_POSE_HEAD_TOP, w.head_top);
    bc.SetVector(HIPHANDLE_POSE_HEAD_DIRECTION, w.head_direction);
  }
}

}  // namespace hiphandle::walk
