/*
 * Reads walk settings from the rig container and builds frames from working points: the chest
 * frame, the head points placed in it, and an arm rebuilt to its bone lengths with its wrist
 * frame.
 */
#include "walk/walk_math.h"

#include "ohiphandle.h"

namespace hiphandle::walk {

const ArmLengthIds kArmLengths[2] = {
    {HIPHANDLE_LEFT_UPPER_ARM_LENGTH, HIPHANDLE_LEFT_FOREARM_LENGTH},
    {HIPHANDLE_RIGHT_UPPER_ARM_LENGTH, HIPHANDLE_RIGHT_FOREARM_LENGTH},
};

Float CurveValue(const BaseContainer& bc, Int32 id, Float x) {
  // With no spline at id the cast is null, so the curve reads as 0 for every x.
  const auto* curve = static_cast<const SplineData*>(bc.GetCustomDataType(id, CUSTOMDATATYPE_SPLINE));
  return curve ? curve->GetPoint(x).y : 0.0;
}

Matrix ChestFrame(const Vector& chest, const Vector& chestFront, const Vector& chestSide) {
  const Vector z = Normalize(chest - chestFront);
  const Vector y = Normalize(Cross(z, chestSide - chest));
  // x is rebuilt from y and z, so the three axes stay perpendicular even when the side point is
  // not square to z.
  const Vector x = Normalize(Cross(y, z));
  return Matrix(chest, x, y, z);
}

GaitAmplitudes ReadGaitAmplitudes(const BaseContainer& bc) {
  GaitAmplitudes a;
  a.A = bc.GetVector(HIPHANDLE_WALK_10507);
  a.B = bc.GetVector(HIPHANDLE_WALK_10508);
  a.G = bc.GetVector(HIPHANDLE_WALK_10558);
  a.D = bc.GetVector(HIPHANDLE_WALK_10569);
  a.K = bc.GetFloat(HIPHANDLE_WALK_10576);
  a.h = bc.GetVector(HIPHANDLE_HIP_OFFSET);
  return a;
}

HeadPoints PlaceHead(const BaseContainer& bc, const Matrix& c, const Vector& look, Float topLift) {
  const Vector pose = bc.GetVector(HIPHANDLE_PREF_14028);
  HeadPoints out;
  out.head = c * (bc.GetVector(HIPHANDLE_CHESTLOCAL_HEAD) + Vector(0.0, 0.0, pose.z));
  // The head point's pose.z shift lies inside the chest frame and turns with it, but the top's
  // lift and pose.y are added after the transform, along rig z.
  out.top = c * bc.GetVector(HIPHANDLE_CHESTLOCAL_HEAD_TOP) + Vector(0.0, 0.0, topLift + pose.y);
  out.direction = c * (bc.GetVector(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION) + look) + Vector(pose.x, pose.y, 0.0);
  return out;
}

ArmChain BuildArmChain(const Matrix& chest, const Vector& shoulderOffset, const Vector& elbowAim,
                       const Vector& wristAim, const Vector& handDirection, Float upper, Float fore) {
  ArmChain a;
  a.shoulder = chest * shoulderOffset;
  a.elbow = a.shoulder + upper * Normalize(elbowAim - a.shoulder);
  // Each joint sits exactly its bone length from the one before, so an aim point farther away is
  // not reached.
  a.wrist = a.elbow + fore * Normalize(wristAim - a.elbow);
  a.z = Normalize(a.wrist - a.elbow);
  a.x = Normalize(Cross(handDirection, a.z));
  a.y = Normalize(Cross(a.z, a.x));
  return a;
}

Vector BentHandOffset(const ArmChain& arm, Float bend, const Vector& tipOffset, Float side) {
  // With a zero tipOffset, bend 0 gives 20 along the forearm z, and bend pi/2 gives 20 along side
  // times x.
  return side * (Sin(bend) * 20.0 + tipOffset.x) * arm.x + (Cos(bend) * 20.0 + tipOffset.z) * arm.z;
}

}  // namespace hiphandle::walk
