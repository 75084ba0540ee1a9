// Stair layer (walking, climb not 0, not slowing down): the walking pose is pulled toward a
// climbing pose by the climb amount. The hip rises and falls with the steps, the trunk
// follows it, the arms swing on their own curves and each foot is lifted by the step
// height and carried by the step depth. Up and down have curves of their own.
#include "ohiphandle.h"
#include "walk/walk_feet.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// The curves that differ between walking up and down. Up-only terms are 0 going down.
struct StairCurves {
  Int32 hip, chest_front_x, chest_front_y, foot_y, foot_z, toe_lift;
};
constexpr StairCurves kUp = {HIPHANDLE_GAIT_CURVE_10537, HIPHANDLE_GAIT_CURVE_10565, HIPHANDLE_GAIT_CURVE_10564,
                             HIPHANDLE_GAIT_CURVE_10533, HIPHANDLE_GAIT_CURVE_10534, HIPHANDLE_GAIT_CURVE_10548};
constexpr StairCurves kDown = {HIPHANDLE_GAIT_CURVE_10544, HIPHANDLE_GAIT_CURVE_10567, HIPHANDLE_GAIT_CURVE_10566,
                               HIPHANDLE_GAIT_CURVE_10542, HIPHANDLE_GAIT_CURVE_10543, HIPHANDLE_GAIT_CURVE_10549};

void Pull(Vector& x, const Vector& target, Float k) { x = x + k * (target - x); }

}  // namespace

void StairLayer(WalkState& w) {
  const BaseContainer& bc = *w.bc;
  const Float climb = bc.GetFloat(HIPHANDLE_CLIMB);
  if (climb == 0.0 || bc.GetBool(HIPHANDLE_CLIMB_SLOWDOWN)) return;
  const Bool up = climb > 0.0;
  const Float k = Abs(climb);
  const StairCurves& curves = up ? kUp : kDown;
  auto c = [&](Int32 id, Float x) { return CurveValue(bc, id, x); };
  const Float th = w.trunk_phase;
  const Float al = w.arm_phase;

  const GaitAmplitudes amp = ReadGaitAmplitudes(bc);
  const Vector &A = amp.A, &B = amp.B, &G = amp.G, &D = amp.D, &h = amp.h;
  const Float K = amp.K;
  const Vector hipMarker = bc.GetVector(HIPHANDLE_MARKER_HIP);

  // Hip: drawn toward x = z = 0 of rig space at the stepped height.
  Pull(w.hip, Vector(0.0, hipMarker.y + c(curves.hip, th) * A.y, 0.0), k);
  const Vector L = w.hip - hipMarker;
  if (up)
    w.hip_side.y += climb * (c(HIPHANDLE_GAIT_CURVE_10540, th) * B.y + c(HIPHANDLE_GAIT_CURVE_10537, th) * A.y);
  else
    w.hip_side.y += k * c(HIPHANDLE_GAIT_CURVE_10544, th) * A.y;

  Vector chestTarget = bc.GetVector(HIPHANDLE_MARKER_CHEST) + h + L;
  if (up) chestTarget = chestTarget + Vector(0.0, 0.0, c(HIPHANDLE_GAIT_CURVE_10556, al) * G.z);
  Pull(w.chest_front,
       bc.GetVector(HIPHANDLE_MARKER_CHEST_FRONT) + h + L +
           Vector(c(curves.chest_front_x, al) * D.x, c(curves.chest_front_y, al) * D.y, 0.0),
       k);
  w.chest_side += chestTarget - w.chest;

  // Arms from their rest targets, lifted with the hip.
  const Float armPhases[2] = {w.arm_phase, w.right_arm_phase};
  for (Int32 side : {kLeft, kRight}) {
    const Float a = armPhases[side];
    const Float sx = SideSign(side);
    const ArmWork& rest = w.rest_arms[side];
    ArmWork& arm = w.arms[side];
    Pull(arm.elbow_target, rest.elbow_target + h + Vector(L.x, L.y, K * c(HIPHANDLE_GAIT_CURVE_10577, a) + L.z), k);
    Pull(arm.wrist_target,
         rest.wrist_target + h +
             Vector(L.x + sx * (K * c(HIPHANDLE_GAIT_CURVE_10609, a)), K * c(HIPHANDLE_GAIT_CURVE_10610, a) + L.y,
                    K * c(HIPHANDLE_GAIT_CURVE_10611, a) + L.z),
         k);
  }

  // Spine and chest at their lengths from the hip (the chest without the posture's 14032).
  const Float spineZ = up ? c(HIPHANDLE_GAIT_CURVE_10572, w.gait_phase) * G.z : -1.129 * G.z;
  Vector spineTarget = bc.GetVector(HIPHANDLE_MARKER_UPPER_SPINE) + h + bc.GetVector(HIPHANDLE_PREF_10096) +
                        Vector(L.x, L.y, L.z + spineZ);
  spineTarget = w.hip + w.spine_length * Normalize(spineTarget - w.hip);
  Pull(w.spine, spineTarget, k);
  chestTarget = w.spine + w.chest_length * Normalize(chestTarget - w.spine);
  Pull(w.chest, chestTarget, k);

  const HeadPoints head = PlaceHead(bc, ChestFrame(w.chest, w.chest_front, w.chest_side), Vector(), 0.0);
  w.head = head.head;
  w.head_top = head.top;
  w.head_direction = head.direction;

  // Feet lifted by the step height and carried by the step depth.
  const Vector stride = bc.GetVector(HIPHANDLE_STRIDE);
  const Vector P = bc.GetVector(HIPHANDLE_STAIR_STEP);
  const Vector E = bc.GetVector(HIPHANDLE_WALK_10530);
  const Float restLift = bc.GetFloat(HIPHANDLE_GAIT_14015);
  for (Int32 side : {kLeft, kRight}) {
    const FootBase f = FootBaseOf(w, side);
    const Vector target = f.marker + Vector(f.sign * c(HIPHANDLE_GAIT_CURVE_10516, f.phase) * stride.x,
                                            c(curves.foot_y, f.phase) * P.y, c(curves.foot_z, f.phase) * P.z);
    FootWork& foot = w.feet[side];
    Pull(foot.point, target + FootOffset(bc, HIPHANDLE_PREF_12070, side), k);
    Pull(foot.direction, target + f.to_direction + FootDirectionSwing(bc, f, E), k);
    foot.toe_lift = foot.toe_lift + k * (restLift + c(curves.toe_lift, f.phase) - foot.toe_lift);
  }
}

}  // namespace hiphandle::walk
