// A solved pose whose frames are easy to tell by hand: an upright trunk and both arms
// stretched along +x with the same points (so both sides give the same frames), the hand
// aimed at -z. The frames it gives, before B and the rest offsets, are listed below.
#pragma once

#include <cmath>

#include "tag/tqiv/tqiv_tables.h"

namespace tagtest {

// A matrix turned by `angle` about `axis`, moved to `off`.
inline Matrix Turned(const Vector& axis, Float angle, const Vector& off) {
  Matrix m = RotAxisToMatrix(axis, angle);
  m.off = off;
  return m;
}

inline void WriteReferencePose(BaseContainer* bc) {
  bc->SetMatrix(HIPHANDLE_POSE_HIP, Matrix(Vector(0, 100, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  bc->SetVector(HIPHANDLE_HIPLOCAL_LOWER_SPINE, Vector(0, 4.35, 0));
  bc->SetVector(HIPHANDLE_POSE_HIP_POINT, Vector(0, 110, 25));
  bc->SetVector(HIPHANDLE_POSE_POINT_10526, Vector(0, 100, 0));
  bc->SetVector(HIPHANDLE_POSE_POINT_10585, Vector(0, 0, 25));
  bc->SetVector(HIPHANDLE_POSE_POINT_10574, Vector(0, 113, 0));
  bc->SetVector(HIPHANDLE_POSE_CHEST_POINT, Vector(0, 125, 0));
  bc->SetVector(HIPHANDLE_POSE_POINT_10568, Vector(0, 125, -10));
  bc->SetVector(HIPHANDLE_POSE_POINT_10573, Vector(5, 125, 0));
  bc->SetVector(HIPHANDLE_CHESTLOCAL_NECK, Vector(0, 28, -6.5));
  bc->SetVector(HIPHANDLE_POSE_HEAD, Vector(0, 160, 0));
  bc->SetVector(HIPHANDLE_POSE_HEAD_TOP, Vector(0, 175, 0));
  bc->SetVector(HIPHANDLE_POSE_HEAD_DIRECTION, Vector(0, 165, -10));
  for (const qivtag::ArmRow& arm : qivtag::kArmRows) {
    bc->SetVector(arm.collarPoint, Vector(3.5, 21, 0));
    bc->SetVector(arm.shoulderPoint, Vector(18, 21, 0));
    bc->SetVector(arm.elbowPoint, Vector(38, 146, 0));  // not where the elbow joint goes
    bc->SetVector(arm.armPole, Vector(0, 0, 1));
    bc->SetVector(arm.wristPoint, Vector(80, 146, 0));  // nor the wrist
    bc->SetVector(arm.forearmTwist, Vector(0, 1, 0));
    bc->SetVector(arm.handPoint, Vector(69, 146, -10));
    bc->SetFloat(arm.upperArmLength, 26);
    bc->SetFloat(arm.forearmLength, 25);
    bc->SetFloat(arm.twistLength, 10);
  }
}

inline const Vector kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
inline const Float kRoot650 = std::sqrt(650.0);

inline const Matrix kLowerSpineFrame(Vector(0, 104.35, 0), kX, Vector(0, 25, -5) / kRoot650,
                                     Vector(0, 5, 25) / kRoot650);
inline const Matrix kUpperSpineFrame(Vector(0, 113, 0), kX, kY, kZ);
inline const Matrix kChestFrame(Vector(0, 125, 0), kX, kY, kZ);
inline const Matrix kHeadFrame(Vector(0, 160, 0), kX, kY, kZ);
inline const Matrix kCollarFrame(Vector(3.5, 146, 0), -kZ, kY, kX);
inline const Matrix kShoulderFrame(Vector(18, 146, 0), kY, kZ, kX);
// The elbow 26 along the upper arm; with a forearm joint it bends in the arm's plane and the
// forearm joint, 25 - 10 further, carries the twist; without one the elbow carries it.
inline const Matrix kElbowFrame(Vector(44, 146, 0), kY, kZ, kX);
inline const Matrix kForearmFrame(Vector(59, 146, 0), -kZ, kY, kX);
inline const Matrix kTwistedElbowFrame(Vector(44, 146, 0), -kZ, kY, kX);
// The hand at the computed wrist (44 + 25), aimed at the hand point.
inline const Matrix kHandFrame(Vector(69, 146, 0), -kX, kY, -kZ);

}  // namespace tagtest
