// The bind command (button 10010): measures every linked joint against the rig's markers
// and stores the bind record: local bind matrices, rest and bind offsets, limb lengths,
// finger data and the markers kept in hip, chest and foot coordinates. The local bind
// matrices are cleared first; a step whose links are not all set is skipped and leaves its
// other entries as they were; with the hip linked the rig ends bound, unless the set-up
// offset or a marker it reads is not finite: then the press changes nothing
// (usable_fields.h).
#include "bone_table.h"
#include "bones/marker_fit.h"
#include "hiphandle_message.h"
#include "ohiphandle.h"
#include "setup/bind_data.h"
#include "setup/bind_frames.h"
#include "setup/usable_fields.h"

namespace hiphandle {
namespace {

// The set-up offset and the markers the bind frames and the refreshed points are built from,
// besides the upper body's (kUpperBodyMarkers).
constexpr Int32 kBindReads[] = {
    HIPHANDLE_SETUP_OFFSET,
    HIPHANDLE_MARKER_HIP,
    HIPHANDLE_MARKER_HIP_SIDE,
    HIPHANDLE_MARKER_HIP_FRONT,
    HIPHANDLE_MARKER_LEFT_THIGH,
    HIPHANDLE_MARKER_RIGHT_THIGH,
    HIPHANDLE_MARKER_LEFT_KNEE,
    HIPHANDLE_MARKER_RIGHT_KNEE,
    HIPHANDLE_MARKER_LEFT_KNEE_POLE,
    HIPHANDLE_MARKER_RIGHT_KNEE_POLE,
    HIPHANDLE_MARKER_LEFT_FOOT,
    HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION,
    HIPHANDLE_MARKER_RIGHT_FOOT,
    HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION,
    HIPHANDLE_MARKER_LOWER_SPINE,
    HIPHANDLE_MARKER_UPPER_SPINE,
    HIPHANDLE_MARKER_LEFT_HAND_TIP,
    HIPHANDLE_MARKER_RIGHT_HAND_TIP,
};

// What every step works with: the joints are measured in the skeleton frame R.
struct BindPass {
  const MessageContext& m;
  BaseContainer& bc;
  Matrix rInv;   // R^-1
  Matrix hip;    // the hip frame H
  Matrix chest;  // the chest frame C; the identity until the chest step has run

  Vector Marker(Int32 id) const { return bc.GetVector(id); }
  BaseObject* Joint(BindBone b) const { return m.Link(kBindBones[b].link); }
  // J(j): the joint's global matrix in the skeleton frame; pos(j) is its offset.
  Matrix InRig(BaseObject* j) const { return rInv * j->GetMg(); }
  Vector Pos(BaseObject* j) const { return InRig(j).off; }

  void KeepLocal(Int32 id, BaseObject* j) { bc.SetMatrix(id, j->GetMl()); }
  void KeepLocal(BindBone b, BaseObject* j) { KeepLocal(kBindBones[b].localBind, j); }
  // Rest offset F^-1 * J and, where the bone has one, bind offset J^-1 * F.
  void StoreOffsets(BindBone b, const Matrix& frame, BaseObject* joint) {
    const Matrix j = InRig(joint);
    bc.SetMatrix(kBindBones[b].restOffset, ~frame * j);
    if (kBindBones[b].bindOffset) bc.SetMatrix(kBindBones[b].bindOffset, ~j * frame);
  }
};

// Type 4 keeps the hip's parent and grandparent, which a return to marker editing restores.
void KeepHipAncestors(BaseContainer& bc, BaseObject* hip) {
  if (bc.GetInt32(HIPHANDLE_CHARACTER_TYPE) != 4) return;
  BaseObject* parent = hip->GetUp();
  if (!parent) return;
  bc.SetMatrix(HIPHANDLE_BIND_ML_HIP_PARENT, parent->GetMl());
  if (BaseObject* grandparent = parent->GetUp())
    bc.SetMatrix(HIPHANDLE_BIND_ML_HIP_GRANDPARENT, grandparent->GetMl());
}

void BindHip(BindPass& p, BaseObject* hip) {
  p.hip = HipFrameFromFront(p.bc);
  const Matrix hInv = ~p.hip;
  for (const LocalMarker& thigh : {kHipLocalMarkers[1], kHipLocalMarkers[2]})
    p.bc.SetVector(thigh.local, hInv * p.Marker(thigh.marker));
  p.StoreOffsets(kBindHip, p.hip, hip);
}

// A limb's three required joints, their local matrices kept; false when one is missing.
bool TakeLimb(BindPass& p, const BindBone (&bones)[3], BaseObject* (&joints)[3]) {
  for (Int32 i = 0; i < 3; ++i)
    if (!(joints[i] = p.Joint(bones[i]))) return false;
  for (Int32 i = 0; i < 3; ++i) p.KeepLocal(bones[i], joints[i]);
  return true;
}

void BindLeg(BindPass& p, const LegSide& s) {
  BaseObject* limb[3];
  if (!TakeLimb(p, {s.thigh, s.knee, s.foot}, limb)) return;
  BaseObject* thigh = limb[0];
  BaseObject* knee = limb[1];
  BaseObject* foot = limb[2];
  BaseContainer& bc = p.bc;
  const Matrix footFrame = s.footFrame(bc);
  const Matrix footInv = ~footFrame;

  // The shin is measured to the ankle point this bind writes, so one press gives what two give.
  const Vector k = p.Pos(knee);
  const Vector f = p.Pos(foot);
  const Vector ankle = footInv * f;
  const Vector thighMarker = p.Marker(s.thighMarker);
  bc.SetFloat(s.thighLength, Len(k - thighMarker));
  bc.SetFloat(s.shinLength, Len(footFrame * ankle - k));

  const Vector kneeMarker = p.Marker(s.kneeMarker);
  const Matrix thighFrame = PoleFrame(thighMarker, kneeMarker - thighMarker, p.Marker(s.kneePole) - kneeMarker);
  p.StoreOffsets(s.thigh, thighFrame, thigh);

  if (BaseObject* toes = p.Joint(s.toes)) {
    p.KeepLocal(s.toes, toes);
    const Vector t = p.Pos(toes);
    bc.SetVector(s.ball, footInv * t);
    bc.SetFloat(s.footLength, Len(t - f));
    const Vector side = -footFrame.v1;
    p.StoreOffsets(s.foot, SideFrame(f, t - f, side), foot);
    // Without a toes-end joint apart from the toes, the toes aim along the foot laid flat.
    const Vector a = Normalize(t - f);
    Vector aim(a.x, 0.0, a.z);
    BaseObject* end = p.m.Link(s.toesEndLink);
    if (end) p.KeepLocal(s.toesEndLocalBind, end);
    const Vector e = end ? p.Pos(end) : Vector();
    if (EndPoint(end, e, t)) {
      bc.SetVector(s.toe, footInv * e);
      aim = e - t;
    }
    p.StoreOffsets(s.toes, SideFrame(t, aim, side), toes);
  }
  bc.SetVector(s.ankle, ankle);
  p.StoreOffsets(s.knee, SideFrame(k, f - k, thighFrame.v1), knee);
}

// The spine leans from straight up toward the chest's z axis: a quarter of the way for a
// lower spine below an upper one, half of it otherwise.
void BindSpine(BindPass& p) {
  BaseObject* lower = p.Joint(kBindLowerSpine);
  BaseObject* upper = p.Joint(kBindUpperSpine);
  const Vector up(0.0, 0.0, 1.0);
  const Vector r25 = up + (p.chest.v3 - up) * 0.25;
  const Vector r50 = up + (p.chest.v3 - up) * 0.5;
  const Vector lowerMarker = p.Marker(HIPHANDLE_MARKER_LOWER_SPINE);
  const Vector upperMarker = p.Marker(HIPHANDLE_MARKER_UPPER_SPINE);
  const Vector chestMarker = p.Marker(HIPHANDLE_MARKER_CHEST);
  if (lower) {
    p.KeepLocal(kBindLowerSpine, lower);
    p.bc.SetVector(kHipLocalMarkers[0].local, ~p.hip * lowerMarker);
    const Vector next = upper ? upperMarker : chestMarker;
    p.StoreOffsets(kBindLowerSpine, SpineFrame(lowerMarker, next - lowerMarker, upper ? r25 : r50), lower);
  }
  if (upper) {
    p.KeepLocal(kBindUpperSpine, upper);
    p.StoreOffsets(kBindUpperSpine, SpineFrame(upperMarker, chestMarker - upperMarker, r50), upper);
  }
}

void BindNeckAndHead(BindPass& p) {
  BaseObject* neck = p.Joint(kBindNeck);
  BaseObject* head = p.Joint(kBindHead);
  if (!neck || !head) return;
  p.KeepLocal(kBindNeck, neck);
  p.KeepLocal(kBindHead, head);
  const Vector headMarker = p.Marker(HIPHANDLE_MARKER_HEAD);
  const Vector direction = p.Marker(HIPHANDLE_MARKER_HEAD_DIRECTION);
  const Vector face = headMarker - direction;
  const Vector n = p.Pos(neck);
  const Vector h = p.Pos(head);
  p.StoreOffsets(kBindNeck, UprightFrame(n, h - n, face), neck);

  // Without a head tip joint apart from the head, the head aims from the head marker to the
  // head top marker.
  Vector tip = p.Marker(HIPHANDLE_MARKER_HEAD_TOP);
  Vector aim = tip - headMarker;
  BaseObject* tipJoint = p.m.Link(HIPHANDLE_BONE_HEAD_TIP);
  if (tipJoint) p.KeepLocal(HIPHANDLE_BIND_ML_HEAD_TIP, tipJoint);
  const Vector t = tipJoint ? p.Pos(tipJoint) : Vector();
  if (EndPoint(tipJoint, t, h)) {
    tip = t;
    aim = t - h;
  }
  p.StoreOffsets(kBindHead, UprightFrame(h, aim, face), head);
  const Matrix cInv = ~p.chest;
  p.bc.SetVector(HIPHANDLE_CHESTLOCAL_HEAD, cInv * h);
  p.bc.SetVector(HIPHANDLE_CHESTLOCAL_HEAD_TOP, cInv * tip);
  p.bc.SetVector(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION, cInv * direction);
}

// Both collars or neither.
void BindCollars(BindPass& p) {
  BaseObject* joints[2] = {p.Joint(kArmSides[0].collar), p.Joint(kArmSides[1].collar)};
  if (!joints[0] || !joints[1]) return;
  for (Int32 i = 0; i < 2; ++i) p.KeepLocal(kArmSides[i].collar, joints[i]);
  for (Int32 i = 0; i < 2; ++i) {
    const ArmSide& s = kArmSides[i];
    const Vector collar = p.Marker(s.collarMarker);
    p.StoreOffsets(s.collar, PoleFrame(collar, p.Marker(s.shoulderMarker) - collar, p.chest.v2), joints[i]);
  }
}

void BindChest(BindPass& p) {
  BaseObject* chest = p.Joint(kBindChest);
  if (!chest) return;
  p.KeepLocal(kBindChest, chest);
  p.chest = ChestFrame(p.bc);
  p.StoreOffsets(kBindChest, p.chest, chest);
  const Matrix cInv = ~p.chest;
  for (const LocalMarker& lm : kChestLocalMarkers) p.bc.SetVector(lm.local, cInv * p.Marker(lm.marker));
  BindSpine(p);
  BindNeckAndHead(p);
  BindCollars(p);
}

// A finger chain: the linked joint and up to three first children below it. Points go into
// the hand frame; each joint's rest offset is taken in a frame aimed at the next joint. A
// joint with nothing to aim at (the third without a tip, or one whose next joint sits on
// it, as exported end joints often do) keeps the axes of the frame before it: the second
// joint's, or the hand's for the first.
void BindFingerChain(BindPass& p, const FingerChainRow& c, const Matrix& hand, const Vector& twist) {
  BaseObject* joints[4] = {};
  Vector pos[4];
  Int32 count = 0;
  for (BaseObject* j = p.bc.GetObjectLink(c.link, p.m.doc); j && count < 4; j = j->GetDown()) {
    joints[count] = j;
    pos[count] = p.Pos(j);
    ++count;
  }
  const Matrix handInv = ~hand;
  for (Int32 i = 0; i < count; ++i) {
    if (i < 3) p.KeepLocal(c.localBind + i, joints[i]);
    p.bc.SetVector(c.base + i, handInv * pos[i]);
  }
  Matrix frame = hand;
  for (Int32 i = 0; i < 3 && i < count; ++i) {
    const bool next = i + 1 < count;
    if (!next && i < 2) break;
    if (next && pos[i + 1] != pos[i]) frame = PoleFrame(pos[i], pos[i + 1] - pos[i], twist);
    frame.off = pos[i];
    p.bc.SetMatrix(c.base + 4 + i, ~frame * p.InRig(joints[i]));
  }
}

void BindArm(BindPass& p, const ArmSide& s) {
  BaseObject* limb[3];
  if (!TakeLimb(p, {s.shoulder, s.elbow, s.hand}, limb)) return;
  BaseObject* shoulder = limb[0];
  BaseObject* elbow = limb[1];
  BaseObject* hand = limb[2];
  BaseContainer& bc = p.bc;
  const Vector wrist = p.Marker(s.wrist);
  const Vector twist = p.Marker(s.handDirection) - wrist;
  const Vector shoulderMarker = p.Marker(s.shoulderMarker);
  bc.SetVector(s.collarBone, ~CollarFrame(p.chest, p.Marker(s.collarMarker)) * shoulderMarker);

  const Vector e = p.Pos(elbow);
  bc.SetFloat(s.upperArmLength, Len(e - shoulderMarker));
  bc.SetFloat(s.forearmLength, Len(wrist - e));

  const Vector elbowMarker = p.Marker(s.elbowMarker);
  const Matrix upper = PoleFrame(shoulderMarker, elbowMarker - shoulderMarker, p.Marker(s.elbowPole) - elbowMarker);
  p.StoreOffsets(s.shoulder, upper, shoulder);

  // Without a forearm joint the elbow carries the twist.
  BaseObject* forearm = p.Joint(s.forearm);
  if (forearm) p.KeepLocal(s.forearm, forearm);
  const Vector lower = wrist - elbowMarker;
  p.StoreOffsets(s.elbow, forearm ? SideFrame(elbowMarker, lower, upper.v1) : PoleFrame(elbowMarker, lower, twist),
                 elbow);
  if (forearm) {
    const Vector f = p.Pos(forearm);
    bc.SetFloat(s.twistLength, Len(wrist - f));
    p.StoreOffsets(s.forearm, PoleFrame(f, lower, twist), forearm);
  }

  const Matrix handFrame = PoleFrame(p.Pos(hand), p.Marker(s.handTip) - wrist, twist);
  p.StoreOffsets(s.hand, handFrame, hand);
  for (Int32 i = 0; i < kFingersPerHand; ++i) BindFingerChain(p, kFingerChains[s.firstChain + i], handFrame, twist);
}

}  // namespace

void Bind(const MessageContext& m) {
  BaseContainer& bc = *m.bc;
  BaseObject* hip = m.Link(HIPHANDLE_CHARACTER);
  if (!hip) {
    bc.SetBool(HIPHANDLE_BOUND, false);
    return;
  }
  if (!FieldsUsable(m, RigAction(m, "bind"), {kBindReads, kUpperBodyMarkers})) return;
  // Only the joints this bind stores are put back on a return to marker editing: a joint
  // linked after it keeps its pose, even after an unbind wrote identities everywhere.
  for (Int32 id = kLocalBindMatrices.first; id <= kLocalBindMatrices.last; ++id) bc.RemoveData(id);
  bc.SetMatrix(HIPHANDLE_BIND_ML_HIP, hip->GetMl());
  if (BaseObject* reference = m.Link(HIPHANDLE_ROOT_REFERENCE))
    bc.SetMatrix(HIPHANDLE_BIND_ML_ROOT_REFERENCE, reference->GetMl());
  KeepHipAncestors(bc, hip);

  // The skeleton frame R. A hip without a parent is measured on the ground below it, where
  // set-up stood the rig: a rig moved since comes back there, its markers onto the joints.
  const Matrix r = PlaceRigOnSkeleton(m.op, hip, m.Link(HIPHANDLE_ROOT_REFERENCE),
                                      bc.GetInt32(HIPHANDLE_CHARACTER_TYPE), m.setupOffset);
  BindPass p{m, bc, ~r, Matrix(), Matrix()};
  BindHip(p, hip);
  for (const LegSide& leg : kLegSides) BindLeg(p, leg);
  BindChest(p);
  for (const ArmSide& arm : kArmSides) BindArm(p, arm);
  bc.SetBool(HIPHANDLE_BOUND, true);
}

}  // namespace hiphandle
