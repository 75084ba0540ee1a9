// Root and legs: the hip frame, the hip controller, the hip joint or the alternative root,
// then each leg with its knee and foot controllers.
#include "pose.h"

namespace qivtag {

namespace {

// Each axis normalised (a zero axis stays zero) and made 100 long; the offset stays.
Matrix AxesOfLength100(const Matrix& m) {
  return Matrix(m.off, m.v1.GetNormalized() * 100.0, m.v2.GetNormalized() * 100.0, m.v3.GetNormalized() * 100.0);
}

// A following knee controller sits 10 units along the knee's bind frame's Y.
Matrix KneeControllerFrame(const Matrix& m) {
  return Matrix(m.off + m.v2.GetNormalized() * 10.0, m.v1, m.v2, m.v3);
}

// A following foot controller stands on the foot's ankle point a, its axes turned so that
// its Y runs along the foot: (m.o + a.y*ux - a.z*uy; uz, -ux, -uy).
Matrix FootControllerFrame(const Matrix& m, const Vector& ankle) {
  const Vector ux = m.v1.GetNormalized();
  const Vector uy = m.v2.GetNormalized();
  const Vector uz = m.v3.GetNormalized();
  return Matrix(m.off + ux * ankle.y - uy * ankle.z, uz, -ux, -uy);
}

// A leg needs its thigh, knee and foot; the toes are optional.
void PoseLeg(const Pose& p, const LegRow& leg) {
  BaseObject* thigh = p.Link(leg.thigh);
  BaseObject* knee = p.Link(leg.knee);
  BaseObject* foot = p.Link(leg.foot);
  if (!thigh || !knee || !foot || p.Skipped(leg.skipSwitch)) return;

  p.SetAndKey(thigh, p.Place(p.M(leg.poseThigh), leg.restThigh));

  const Matrix k = p.Place(p.M(leg.poseKnee), leg.restKnee);
  p.Set(knee, k);
  if (BaseObject* ctrl = p.Follower(leg.kneeController)) p.Set(ctrl, KneeControllerFrame(k * p.M(leg.kneeBindOffset)));
  p.Key(knee);

  const Matrix f = p.Place(p.M(leg.poseFoot), leg.restFoot);
  p.Set(foot, f);
  if (BaseObject* ctrl = p.Follower(leg.footController))
    p.Set(ctrl, FootControllerFrame(f * p.M(leg.footBindOffset), p.V(leg.anklePoint)));
  p.Key(foot);

  if (BaseObject* toes = p.Link(leg.toes)) p.SetAndKey(toes, p.Place(p.M(leg.poseToes), leg.restToes));
}

}  // namespace

void PoseRootAndLegs(const Pose& p) {
  const Matrix g = p.Place(p.M(HIPHANDLE_POSE_HIP), HIPHANDLE_REST_OFFSET_HIP);
  if (BaseObject* ctrl = p.Follower(C_HIP)) p.Set(ctrl, g * p.M(HIPHANDLE_BIND_OFFSET_HIP));

  // An alternative root takes the place of the hip joint, which then stays where it is.
  BaseObject* root = p.Link(L_ALT_ROOT);
  if (root) {
    p.Set(root, AxesOfLength100(g * p.M(HIPHANDLE_ALT_ROOT_OFFSET)));
  } else {
    root = p.Link(L_HIP);
    p.Set(root, g);
  }
  p.Key(root, true);

  for (const LegRow& leg : kLegRows) PoseLeg(p, leg);
}

}  // namespace qivtag
