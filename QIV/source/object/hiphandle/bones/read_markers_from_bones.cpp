// Mode 4, the markers follow the bones: on every evaluated frame of a bound rig each
// bone's rig-local matrix times its bind offset gives back the marker frame the bind
// built, and the markers are read out of it: its origin and points at fixed distances
// along its axes.
#include "bone_table.h"
#include "bones/marker_fit.h"
#include "finite_values.h"
#include "hiphandle.h"
#include "ohiphandle.h"
#include "setup/skeleton_root.h"

namespace hiphandle {
namespace {

struct Reader : SkeletonMarkers {
  // The marker frame of a joint with bind offset `bind` (the identity when never stored).
  Matrix Frame(const BaseObject* j, Int32 bind) const { return Joint(j) * bc.GetMatrix(bind); }
  // A marker that would not be finite (a joint holding a NaN) keeps its last value: the
  // next frames read their distances from it.
  void Set(Int32 id, const Vector& v) {
    if (IsFinite(v)) SkeletonMarkers::Set(id, v);
  }
};

void ReadHip(Reader& r, const BaseObject* hip) {
  const Matrix h = r.Frame(hip, HIPHANDLE_BIND_OFFSET_HIP);
  r.Set(HIPHANDLE_MARKER_HIP, h.off);
  r.Set(HIPHANDLE_MARKER_HIP_FRONT, h.off - h.v3 * 45.0);
  r.Set(HIPHANDLE_MARKER_HIP_DOWN, h.off - h.v2 * 15.0);
  r.Set(HIPHANDLE_MARKER_HIP_SIDE, h.off + h.v1 * 45.0);
}

void ReadArm(Reader& r, const ArmIds& arm) {
  const BaseObject* shoulder = r.Link(arm.shoulderLink);
  const BaseObject* elbow = r.Link(arm.elbowLink);
  const BaseObject* hand = r.Link(arm.handLink);
  if (!shoulder || !elbow || !hand) return;
  const Matrix e = r.Frame(elbow, arm.elbowBind);
  const Matrix w = r.Frame(hand, arm.handBind);
  const BaseObject* forearm = r.Link(arm.forearmLink);
  const Vector roll = forearm ? r.Frame(forearm, arm.forearmBind).v2 : w.v2;
  r.Set(arm.shoulder, r.Frame(shoulder, arm.shoulderBind).off);
  r.Set(arm.elbow, e.off);
  r.Set(arm.elbowPole, e.off + e.v2 * 15.0);
  r.Set(arm.wrist, w.off);
  r.Set(arm.handTip, w.off + w.v3 * 15.0);
  r.Set(arm.handDirection, w.off + roll * 15.0);
}

// Writes the frame origin of the linked bone into `marker`; false without the link.
bool ReadOrigin(Reader& r, Int32 link, Int32 bind, Int32 marker) {
  const BaseObject* bone = r.Link(link);
  if (bone) r.Set(marker, r.Frame(bone, bind).off);
  return bone != nullptr;
}

void ReadTrunk(Reader& r) {
  if (const BaseObject* chest = r.Link(HIPHANDLE_BONE_CHEST)) {
    const Matrix c = r.Frame(chest, HIPHANDLE_BIND_OFFSET_CHEST);
    r.Set(HIPHANDLE_MARKER_CHEST, c.off);
    r.Set(HIPHANDLE_MARKER_CHEST_FRONT, c.off - c.v3 * 45.0);
    r.Set(HIPHANDLE_MARKER_CHEST_SIDE, c.off + c.v1 * 45.0);
  }
  // The upper spine is read only below a linked lower spine.
  if (ReadOrigin(r, HIPHANDLE_BONE_LOWER_SPINE, HIPHANDLE_BIND_OFFSET_LOWER_SPINE, HIPHANDLE_MARKER_LOWER_SPINE))
    ReadOrigin(r, HIPHANDLE_BONE_UPPER_SPINE, HIPHANDLE_BIND_OFFSET_UPPER_SPINE, HIPHANDLE_MARKER_UPPER_SPINE);
  ReadOrigin(r, HIPHANDLE_BONE_NECK, HIPHANDLE_BIND_OFFSET_NECK, HIPHANDLE_MARKER_NECK);
  if (const BaseObject* head = r.Link(HIPHANDLE_BONE_HEAD)) {
    // The head top and direction points keep their distances from the head.
    const Vector old = r.Get(HIPHANDLE_MARKER_HEAD);
    const Float front = Len(r.Get(HIPHANDLE_MARKER_HEAD_DIRECTION) - old);
    const Float top = Len(r.Get(HIPHANDLE_MARKER_HEAD_TOP) - old);
    const Matrix h = r.Frame(head, HIPHANDLE_BIND_OFFSET_HEAD);
    r.Set(HIPHANDLE_MARKER_HEAD, h.off);
    r.Set(HIPHANDLE_MARKER_HEAD_TOP, h.off + h.v2 * top);
    r.Set(HIPHANDLE_MARKER_HEAD_DIRECTION, h.off - h.v3 * front);
  }
  ReadOrigin(r, HIPHANDLE_BONE_LEFT_COLLAR, HIPHANDLE_BIND_OFFSET_LEFT_COLLAR, HIPHANDLE_MARKER_LEFT_COLLAR);
  ReadOrigin(r, HIPHANDLE_BONE_RIGHT_COLLAR, HIPHANDLE_BIND_OFFSET_RIGHT_COLLAR, HIPHANDLE_MARKER_RIGHT_COLLAR);
}

// Each shoulder on its own link (also when its arm was skipped), and with it the collar
// tip: the shoulder as an offset from its collar marker in the axes of `chest`.
void ReadShoulder(Reader& r, const ArmIds& arm, const Matrix& chest, Int32 collar, Int32 collarTip) {
  if (!ReadOrigin(r, arm.shoulderLink, arm.shoulderBind, arm.shoulder)) return;
  r.Set(collarTip, CollarOffset(chest, r.Get(collar), r.Get(arm.shoulder)));
}

void ReadKnee(Reader& r, const LegIds& leg) {
  const BaseObject* knee = r.Link(leg.kneeLink);
  if (!knee) return;
  const Vector k = r.Joint(knee).off;
  r.Set(leg.knee, k);
  r.Set(leg.kneePole, k + r.Frame(knee, leg.kneeBind).v2 * 15.0);
}

void ReadFoot(Reader& r, const LegIds& leg) {
  const BaseObject* knee = r.Link(leg.kneeLink);
  const BaseObject* foot = r.Link(leg.footLink);
  const BaseObject* toes = r.Link(leg.toesLink);
  if (!knee || !foot || !toes) return;
  const Vector a = r.Joint(foot).off;
  const Vector b = r.Joint(toes).off;
  const Vector k = r.Frame(knee, leg.kneeBind).off;
  const Vector u = Normalize(k - a);            // along the shin
  const Vector s = Normalize(Cross(u, a - b));  // the foot's side
  const Vector f = Normalize(Cross(s, u));      // back from the toes, across the shin
  const Float d = Len(r.Get(leg.direction) - r.Get(leg.ground));
  // The rig-space z difference of foot and toes serves as the ground point's distance.
  const Vector ground = b + f * Abs(a.z - b.z);
  const Vector direction = ground + f * d;
  r.Set(leg.ground, ground);
  r.Set(leg.direction, direction);
  const Matrix toFoot = ~FootFrame(ground, direction);
  r.Set(leg.ankle, a);
  r.Set(leg.ankleLocal, toFoot * a);
  r.Set(leg.ball, b);
  r.Set(leg.ballLocal, toFoot * b);
  const BaseObject* toesEnd = r.Link(leg.toesEndLink);
  const Vector c = toesEnd ? r.Joint(toesEnd).off : Vector();
  if (EndPoint(toesEnd, c, b)) {
    r.Set(leg.toe, c);
    r.Set(leg.toeLocal, toFoot * c);
  }
}

}  // namespace
}  // namespace hiphandle

void HipHandle::ReadMarkersFromBones(BaseObject* op, BaseContainer* bc, BaseDocument* doc) {
  using namespace hiphandle;
  BaseObject* hip = bc->GetObjectLink(HIPHANDLE_CHARACTER, doc);
  if (!hip) return;
  // Against the hip joint's parent alone, or, for a hip without one, the rig object's frame
  // where bind put it.
  const Matrix frame = SkeletonFrame(op, hip, 0, Vector());
  if (!IsFinite(frame)) return;  // nothing measured against it would be: all stays
  LineUpRig(op, hip, bc->GetObjectLink(HIPHANDLE_ROOT_REFERENCE, doc), frame);

  Reader r{{*bc, doc, ~frame}};
  ReadHip(r, hip);
  ReadArm(r, kLeftArm);
  ReadArm(r, kRightArm);
  ReadOrigin(r, HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BIND_OFFSET_LEFT_THIGH, HIPHANDLE_MARKER_LEFT_THIGH);
  ReadOrigin(r, HIPHANDLE_BONE_RIGHT_THIGH, HIPHANDLE_BIND_OFFSET_RIGHT_THIGH, HIPHANDLE_MARKER_RIGHT_THIGH);
  ReadTrunk(r);
  const Matrix chest = ChestFrame(*bc);  // the shoulder writes do not move it
  ReadShoulder(r, kLeftArm, chest, HIPHANDLE_MARKER_LEFT_COLLAR, HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP);
  ReadShoulder(r, kRightArm, chest, HIPHANDLE_MARKER_RIGHT_COLLAR, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP);
  ReadKnee(r, kLeftLeg);
  ReadKnee(r, kRightLeg);
  ReadFoot(r, kLeftLeg);
  ReadFoot(r, kRightLeg);
}
