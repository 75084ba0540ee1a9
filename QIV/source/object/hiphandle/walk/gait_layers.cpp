// Walk and run layers of the trunk, arms and head (walking only). The walk layer moves the
// rest points by the gait curves scaled by the walk weight; the run layer is built apart
// and blended over it by the run weight. Trunk curves run on the trunk phase, the chest
// twist and arm curves on the arm phases, so the arms swing against the legs.
#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// Spine and chest drawn back to their lengths along their current directions.
void KeepSpineLengths(const WalkState& w, Float chestLength, const Vector& hip, Vector& spine, Vector& chest) {
  spine = hip + w.spine_length * Normalize(spine - hip);
  chest = spine + chestLength * Normalize(chest - spine);
}

}  // namespace

void GaitLayers(WalkState& w) {
  const BaseContainer& bc = *w.bc;
  const Float W = w.walk_weight;
  const Float R = w.run_weight;
  const Float th = w.trunk_phase;
  const Float al = w.arm_phase;
  auto c = [&](Int32 id, Float x) { return CurveValue(bc, id, x); };

  const GaitAmplitudes amp = ReadGaitAmplitudes(bc);
  const Vector &A = amp.A, &B = amp.B, &G = amp.G, &D = amp.D, &h = amp.h;
  const Float K = amp.K;
  const Vector hipPref = bc.GetVector(HIPHANDLE_PREF_14026);
  const Float chestLength = w.chest_length + bc.GetVector(HIPHANDLE_PREF_14032).y;

  // Walk layer: the trunk bob moves everything, 10 units forward at a zero curve value.
  const Vector T(c(HIPHANDLE_GAIT_CURVE_10502, th) * A.x, c(HIPHANDLE_GAIT_CURVE_10501, th) * A.y,
                 c(HIPHANDLE_GAIT_CURVE_10503, th) * A.z - 10.0);
  const Float twist = c(HIPHANDLE_GAIT_CURVE_10561, al) * D.x;
  Vector hip = w.hip + W * T;
  Vector hipSide = w.hip_side + W * Vector(T.x, T.y + c(HIPHANDLE_GAIT_CURVE_10510, th) * B.y,
                                            T.z + c(HIPHANDLE_GAIT_CURVE_10512, th) * B.z);
  const Float F = W * (c(HIPHANDLE_GAIT_CURVE_10511, th) * B.x + T.y) + hipPref.y;
  Vector chest = w.chest + W * Vector(T.x + c(HIPHANDLE_GAIT_CURVE_10552, al) * G.x, T.y, T.z + G.z);
  Vector spine = w.spine + W * T;
  Vector chestFront = w.chest_front + W * Vector(T.x + twist, T.y + c(HIPHANDLE_GAIT_CURVE_10560, al) * D.y, T.z);
  Vector chestSide = w.chest_side + W * Vector(T.x, T.y, T.z + twist);
  KeepSpineLengths(w, chestLength, hip, spine, chest);

  const Float armPhases[2] = {w.arm_phase, w.right_arm_phase};
  ArmWork walkArms[2];
  for (Int32 side : {kLeft, kRight}) {
    const ArmWork& rest = w.arms[side];
    ArmWork& out = walkArms[side];
    const Float a = armPhases[side];
    const Float sx = SideSign(side);
    out = rest;
    out.shoulder_offset = rest.shoulder_offset + W * Vector(0.0, 0.0, K * c(HIPHANDLE_GAIT_CURVE_10627, a));
    out.elbow_target = rest.elbow_target + W * Vector(T.x, T.y, T.z + K * c(HIPHANDLE_GAIT_CURVE_10577, a));
    out.elbow_pole = rest.elbow_pole + W * Vector(sx * c(HIPHANDLE_GAIT_CURVE_10579, a), 0.0, 0.0);
    out.wrist_target = rest.wrist_target + W * Vector(T.x + sx * (K * c(HIPHANDLE_GAIT_CURVE_10609, a)),
                                                      T.y + K * c(HIPHANDLE_GAIT_CURVE_10610, a),
                                                      T.z + K * c(HIPHANDLE_GAIT_CURVE_10611, a));
  }

  if (R > 0.0) {
    // Run layer, from the rest points (and partly from the markers), blended by R.
    const Vector U(c(HIPHANDLE_GAIT_CURVE_10505, th) * A.x, c(HIPHANDLE_GAIT_CURVE_10504, th) * A.y,
                   c(HIPHANDLE_GAIT_CURVE_10506, th) * A.z - 5.0);
    const Float runTwist = c(HIPHANDLE_GAIT_CURVE_10554, al) * G.x;
    const Vector runHip = w.hip + U;
    const Vector runHipSide = w.hip_side + Vector(U.x, U.y + c(HIPHANDLE_GAIT_CURVE_10513, th) * B.y,
                                                    U.z + c(HIPHANDLE_GAIT_CURVE_10515, th) * B.z);
    w.hip_front = bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT) + W * h +
                  Vector(0.0, F + R * (U.y + hipPref.y + c(HIPHANDLE_GAIT_CURVE_10514, th) * B.x - F), 0.0);
    Vector runChest = bc.GetVector(HIPHANDLE_MARKER_CHEST) + h + Vector(runTwist + U.x, U.y, U.z - 5.0 * G.z);
    Vector runSpine = bc.GetVector(HIPHANDLE_MARKER_UPPER_SPINE) + h + bc.GetVector(HIPHANDLE_PREF_10096) +
                       Vector(U.x, U.y, U.z - 3.706 * G.z);
    const Vector chestPref = bc.GetVector(HIPHANDLE_PREF_14027);
    const Vector runChestFront =
        bc.GetVector(HIPHANDLE_MARKER_CHEST_FRONT) +
        Vector(c(HIPHANDLE_GAIT_CURVE_10563, al) * D.x + U.x, c(HIPHANDLE_GAIT_CURVE_10562, al) * D.y + U.y, U.z) +
        Vector(chestPref.y, chestPref.x, 0.0) + h;
    const Vector runChestSide = w.chest_side + h + Vector(U.x, U.y, runTwist + U.z);
    KeepSpineLengths(w, chestLength, runHip, runSpine, runChest);

    w.hip = Lerp(hip, runHip, R);
    w.hip_side = Lerp(hipSide, runHipSide, R);
    w.chest = Lerp(chest, runChest, R);
    w.chest_front = Lerp(chestFront, runChestFront, R);
    w.chest_side = Lerp(chestSide, runChestSide, R);
    w.spine = Lerp(spine, runSpine, R);

    for (Int32 side : {kLeft, kRight}) {
      const ArmWork& rest = w.arms[side];
      const ArmWork& walk = walkArms[side];
      const Float a = armPhases[side];
      const Float sx = SideSign(side);
      ArmWork run;
      run.shoulder_offset = rest.shoulder_offset + W * Vector(0.0, 0.0, K * c(HIPHANDLE_GAIT_CURVE_10628, a));
      run.elbow_target = rest.elbow_target + h + Vector(U.x, U.y, K * c(HIPHANDLE_GAIT_CURVE_10578, a) + U.z);
      run.elbow_pole = rest.elbow_pole + W * Vector(sx * c(HIPHANDLE_GAIT_CURVE_10580, a), 0.0, 0.0);
      run.wrist_target = rest.wrist_target + W * (h + Vector(U.x - sx * (2.2 * K), K * c(HIPHANDLE_GAIT_CURVE_10613, a) + U.y,
                                                             K * c(HIPHANDLE_GAIT_CURVE_10614, a) + U.z));
      run.hand_direction = rest.hand_direction + W * Vector(sx * (3.5 * K), -10.0 * K, 0.0);
      ArmWork& out = walkArms[side];
      out.shoulder_offset = Lerp(walk.shoulder_offset, run.shoulder_offset, R);
      out.elbow_target = Lerp(walk.elbow_target, run.elbow_target, R);
      out.elbow_pole = Lerp(walk.elbow_pole, run.elbow_pole, R);
      out.wrist_target = Lerp(walk.wrist_target, run.wrist_target, R);
      out.hand_direction = Lerp(walk.hand_direction, run.hand_direction, R);
    }
  } else {
    w.hip = hip;
    w.hip_side = hipSide;
    w.hip_front = bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT) + W * h + Vector(0.0, F, 0.0);
    w.chest = chest;
    w.chest_front = chestFront;
    w.chest_side = chestSide;
    w.spine = spine;
  }
  w.arms[kLeft] = walkArms[kLeft];
  w.arms[kRight] = walkArms[kRight];

  // Head from the blended chest; at full run the face looks 15 units ahead of the head,
  // unless a head target (chest-frame coordinates) is given.
  const Matrix frame = ChestFrame(w.chest, w.chest_front, w.chest_side);
  const HeadPoints head = PlaceHead(bc, frame, Vector(), bc.GetFloat(HIPHANDLE_PREF_14033) * R);
  const Vector pose = bc.GetVector(HIPHANDLE_PREF_14028);
  w.head = head.head;
  w.head_top = head.top;
  if (bc.GetBool(HIPHANDLE_HEAD_TARGET_ON)) {
    w.head_direction = frame * bc.GetVector(HIPHANDLE_HEAD_TARGET) + Vector(pose.x, pose.y, 0.0);
  } else {
    const Vector face = frame * bc.GetVector(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION);
    w.head_direction = face + ClampValue(R, 0.0, 1.0) * (w.head - Vector(0.0, 0.0, 15.0) - face) +
                       Vector(pose.x, pose.y, 0.0);
  }
}

}  // namespace hiphandle::walk
