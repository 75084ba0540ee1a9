// The hip frame and both legs, solved toward the feet with the IK foot and knee
// controllers: thigh, knee, foot and toe frames per leg.
#include "ikcommon.h"
#include "ikuseposition.h"
#include "ikuserotation.h"
#include "ohiphandle.h"
#include "oqivikfoot.h"
#include "walk/hip_frame.h"
#include "walk/two_bone_limb.h"
#include "walk/walk_controller.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

struct LegIds {
  Int32 thigh;  // hip-frame coordinates
  Float yawSign;
  Int32 targetOn, target, targetWeight;
  Int32 ankle, ball, toe;  // foot-frame coordinates
  Int32 footLink, kneeLink;
  Int32 thighLength, shinLength, footLength;
  Int32 thighFrame, kneeFrame, footFrame, toesFrame;
};

constexpr LegIds kLegs[2] = {
    {HIPHANDLE_HIPLOCAL_LEFT_THIGH, -1.0, HIPHANDLE_LEFT_FOOT_TARGET_ON, HIPHANDLE_LEFT_FOOT_TARGET,
     HIPHANDLE_LEFT_FOOT_TARGET_WEIGHT, HIPHANDLE_FOOT_LEFT_ANKLE, HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_TOE,
     HIPHANDLE_IK_LEFT_FOOT, HIPHANDLE_IK_LEFT_KNEE, HIPHANDLE_LEFT_THIGH_LENGTH, HIPHANDLE_LEFT_SHIN_LENGTH,
     HIPHANDLE_LEFT_FOOT_LENGTH, HIPHANDLE_POSE_LEFT_THIGH, HIPHANDLE_POSE_LEFT_KNEE, HIPHANDLE_POSE_LEFT_FOOT,
     HIPHANDLE_POSE_LEFT_TOES},
    {HIPHANDLE_HIPLOCAL_RIGHT_THIGH, 1.0, HIPHANDLE_RIGHT_FOOT_TARGET_ON, HIPHANDLE_RIGHT_FOOT_TARGET,
     HIPHANDLE_RIGHT_FOOT_TARGET_WEIGHT, HIPHANDLE_FOOT_RIGHT_ANKLE, HIPHANDLE_FOOT_RIGHT_BALL,
     HIPHANDLE_FOOT_RIGHT_TOE, HIPHANDLE_IK_RIGHT_FOOT, HIPHANDLE_IK_RIGHT_KNEE, HIPHANDLE_RIGHT_THIGH_LENGTH,
     HIPHANDLE_RIGHT_SHIN_LENGTH, HIPHANDLE_RIGHT_FOOT_LENGTH, HIPHANDLE_POSE_RIGHT_THIGH,
     HIPHANDLE_POSE_RIGHT_KNEE, HIPHANDLE_POSE_RIGHT_FOOT, HIPHANDLE_POSE_RIGHT_TOES},
};

// A frame from its z axis and a first guess of x: y = z x guess-x turned, x = y x z.
Matrix FrameAlongZ(const Vector& origin, const Vector& z, const Vector& xHint) {
  const Vector y = Normalize(Cross(z, xHint));
  return Matrix(origin, Normalize(Cross(y, z)), y, z);
}

void SolveLeg(WalkState& w, Side side, const Matrix& hip) {
  BaseContainer& bc = *w.bc;
  const LegIds& ids = kLegs[side];
  const FootWork& foot = w.feet[side];
  const Vector thigh = hip * bc.GetVector(ids.thigh);

  // Foot frame on the ground point, z from the direction point (tilted by the leg offsets)
  // back to the foot; a foot target moves it.
  const Vector tilt(ids.yawSign * bc.GetFloat(HIPHANDLE_LEG_OFFSET_X), bc.GetFloat(HIPHANDLE_LEG_OFFSET_Y), 0);
  Matrix f;
  f.v3 = Normalize(foot.direction + tilt - foot.point);
  f.v1 = Normalize(Cross(Vector(0, 10, 0), f.v3));
  f.v2 = Normalize(Cross(f.v3, f.v1));
  f.off = bc.GetBool(ids.targetOn)
              ? Lerp(foot.point, bc.GetVector(ids.target), bc.GetFloat(ids.targetWeight))
              : foot.point;
  Vector ankleGoal = f * bc.GetVector(ids.ankle);

  // The foot controller turns the foot toward its own axes and, with its position switch,
  // moves it and its ankle toward its posed ankle.
  const ActingController footCtrl = ActingAt(w, ids.footLink);
  if (footCtrl.acts) {
    const Matrix& k = footCtrl.frame;
    f.v3 = Normalize(Lerp(f.v3, k.v3, footCtrl.weight));
    f.v1 = Normalize(Cross(Lerp(f.v2, k.v2, footCtrl.weight), f.v3));
    f.v2 = Normalize(Cross(f.v3, f.v1));
    if (footCtrl.Flag(IKCTRL_USE_POSITION)) {
      f.off = Lerp(f.off, k.off, footCtrl.weight);
      ankleGoal = Lerp(ankleGoal, footCtrl.Point(IKFOOT_ANKLE), footCtrl.weight);
    } else {
      ankleGoal = f * bc.GetVector(ids.ankle);
    }
  }

  // The knee plane: x across the leg, turned by the knee controller toward its position.
  Matrix t = FrameAlongZ(thigh, Normalize(ankleGoal - thigh), Vector(-1, 0, 0));
  const ActingController knee = ActingAt(w, ids.kneeLink);
  if (knee.acts) {
    t.v1 = Normalize(Lerp(t.v1, Cross(knee.frame.off - thigh, t.v3), knee.weight));
    t.v2 = Normalize(Cross(t.v3, t.v1));
  }

  // The thigh turns about its x axis by the root angle, z toward y.
  const Float l1 = bc.GetFloat(ids.thighLength);
  const Float l2 = bc.GetFloat(ids.shinLength);
  const Float d = LimbReach(Len(thigh - ankleGoal), l1, l2);
  const Float theta = l1 + l2 > d ? LimbRootAngle(d, l1, l2) : 0.0;
  if (t.v1.GetSquaredLength() != 0.0 && theta != 0.0) {
    const Vector z = t.v3 * Cos(theta) + t.v2 * Sin(theta);
    t.v2 = t.v2 * Cos(theta) - t.v3 * Sin(theta);
    t.v3 = z;
  }
  bc.SetMatrix(ids.thighFrame, t);

  const Vector kneePoint = thigh + t.v3 * l1;
  const Vector ankle = thigh + Normalize(ankleGoal - thigh) * d;
  // A turning foot controller without position lets the foot follow the reached ankle.
  if (footCtrl.acts && footCtrl.Flag(IKCTRL_USE_ROTATION) && !footCtrl.Flag(IKCTRL_USE_POSITION)) {
    f.off += ankle - ankleGoal;
  }
  const Matrix kneeFrame = FrameAlongZ(kneePoint, Normalize(ankle - kneePoint), t.v1);
  bc.SetMatrix(ids.kneeFrame, kneeFrame);

  Vector ball = f * bc.GetVector(ids.ball);
  Vector toe = f * (bc.GetVector(ids.toe) + Vector(0, foot.toe_lift, 0));
  if (footCtrl.acts) {
    const BaseContainer& data = *footCtrl.linked.data;
    ball = Lerp(ball, f * data.GetVector(IKFOOT_BALL), footCtrl.weight);
    toe = Lerp(toe, f * data.GetVector(IKFOOT_TOE), footCtrl.weight);
  }
  const Matrix footFrame = FrameAlongZ(ankle, Normalize(ball - ankle), kneeFrame.v1);
  bc.SetMatrix(ids.footFrame, footFrame);

  // The toes keep the foot's x axis as it is, even where it is not square to their z.
  const Vector toeBase = ankle + footFrame.v3 * bc.GetFloat(ids.footLength);
  const Vector toeZ = Normalize(toe - toeBase);
  bc.SetMatrix(ids.toesFrame, Matrix(toeBase, footFrame.v1, Normalize(Cross(toeZ, footFrame.v1)), toeZ));
}

}  // namespace

void HipFrameAndLegs(WalkState& w) {
  const Matrix hip = WorkingHipFrame(w);
  w.bc->SetMatrix(HIPHANDLE_POSE_HIP, hip);
  SolveLeg(w, kLeft, hip);
  SolveLeg(w, kRight, hip);
}

}  // namespace hiphandle::walk
