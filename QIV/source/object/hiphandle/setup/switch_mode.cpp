// The evaluation-mode switch (message 17 for the mode). The walk cycle (3) and the bones
// driving the markers (4) need a bound rig: an unbound rig falls back to 0. Entering 3 or 4
// gives the rig its pose tag and turns the trunk and shoulder markers into the hip- and
// chest-local form those modes read; returning to 0 or 1 puts the joints back into their
// bind pose, releases the rig and turns the local markers back into rig space. A marker,
// local point or stored joint matrix that a switch would read and is not finite makes it
// change nothing (usable_fields.h): a refused return leaves the rig bound and its joints
// where they stand; a refused switch to 3 or 4 sets the mode back to 0, as on an unbound
// rig.
#include "bone_table.h"
#include "hiphandle_message.h"
#include "ohiphandle.h"
#include "setup/bind_data.h"
#include "setup/bind_frames.h"
#include "setup/usable_fields.h"

namespace hiphandle {
namespace {

// The hip and chest frames and the rig-space markers that entering 3 or 4 takes into them.
constexpr Int32 kToLocalReads[] = {
    HIPHANDLE_MARKER_HIP,           HIPHANDLE_MARKER_HIP_SIDE,
    HIPHANDLE_MARKER_HIP_FRONT,     HIPHANDLE_MARKER_LOWER_SPINE,
    HIPHANDLE_MARKER_LEFT_THIGH,    HIPHANDLE_MARKER_RIGHT_THIGH,
    HIPHANDLE_MARKER_CHEST,         HIPHANDLE_MARKER_CHEST_SIDE,
    HIPHANDLE_MARKER_CHEST_FRONT,   HIPHANDLE_MARKER_NECK,
    HIPHANDLE_MARKER_LEFT_COLLAR,   HIPHANDLE_MARKER_RIGHT_COLLAR,
    HIPHANDLE_MARKER_LEFT_SHOULDER, HIPHANDLE_MARKER_RIGHT_SHOULDER,
};

// The same frames and the local points that returning to 0 or 1 takes back into rig space.
constexpr Int32 kToRigReads[] = {
    HIPHANDLE_MARKER_HIP,                 HIPHANDLE_MARKER_HIP_SIDE,
    HIPHANDLE_MARKER_HIP_FRONT,           HIPHANDLE_HIPLOCAL_LOWER_SPINE,
    HIPHANDLE_HIPLOCAL_LEFT_THIGH,        HIPHANDLE_HIPLOCAL_RIGHT_THIGH,
    HIPHANDLE_MARKER_CHEST,               HIPHANDLE_MARKER_CHEST_SIDE,
    HIPHANDLE_MARKER_CHEST_FRONT,         HIPHANDLE_CHESTLOCAL_NECK,
    HIPHANDLE_CHESTLOCAL_LEFT_COLLAR,     HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR,
    HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER,   HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER,
};

void AddPoseTag(BaseObject* op) {
  if (op->GetTag(kPoseTagType)) return;
  BaseTag* tag = BaseTag::Alloc(kPoseTagType);
  if (!tag) return;
  op->InsertTag(tag, nullptr);
  EventAdd();
}

void ToLocalMarkers(BaseContainer& bc) {
  const Matrix hipInv = ~HipFrameFromFront(bc);
  for (const LocalMarker& lm : kHipLocalMarkers) bc.SetVector(lm.local, hipInv * bc.GetVector(lm.marker));
  const Matrix chest = ChestFrame(bc);
  const Matrix chestInv = ~chest;
  for (const LocalMarker& lm : kChestLocalMarkers) bc.SetVector(lm.local, chestInv * bc.GetVector(lm.marker));
  for (const ArmSide& arm : kArmSides) {
    const Matrix collar = CollarFrame(chest, bc.GetVector(arm.collarMarker));
    bc.SetVector(arm.collarBone, ~collar * bc.GetVector(arm.shoulderMarker));
  }
}

// The same hip and chest frames as on the way in, so a round trip with unmoved frame
// markers gives every marker back. The collar-bone vectors stay as they are.
void ToRigMarkers(BaseContainer& bc) {
  const Matrix hip = HipFrameFromFront(bc);
  for (const LocalMarker& lm : kHipLocalMarkers) bc.SetVector(lm.marker, hip * bc.GetVector(lm.local));
  const Matrix chest = ChestFrame(bc);
  for (const LocalMarker& lm : kChestLocalMarkers) bc.SetVector(lm.marker, chest * bc.GetVector(lm.local));
}

// A joint gets its local bind matrix back only when the record holds one: a joint linked
// after the bind keeps its pose.
void RestoreJointMatrix(const BaseContainer& bc, BaseObject* joint, Int32 localBind) {
  if (!joint) return;
  const GeData* stored = bc.GetDataPointer(localBind);
  if (stored && stored->GetType() == DA_MATRIX) joint->SetMl(stored->GetMatrix());
}

BaseObject* RestoredJoint(const MessageContext& m, const RestoreRow& row) {
  if (row.joint == RestoreJoint::Link) return m.Link(row.link);
  BaseObject* hip = m.Link(HIPHANDLE_CHARACTER);
  if (!hip || m.bc->GetInt32(HIPHANDLE_CHARACTER_TYPE) != 4) return nullptr;
  BaseObject* parent = hip->GetUp();
  if (row.joint == RestoreJoint::HipParent || !parent) return parent;
  return parent->GetUp();
}

void RestoreBindPose(const MessageContext& m) {
  const BaseContainer& bc = *m.bc;
  for (const RestoreRow& row : kRestoreOrder) {
    if (row.joint != RestoreJoint::Chain) {
      RestoreJointMatrix(bc, RestoredJoint(m, row), row.localBind);
      continue;
    }
    BaseObject* joint = bc.GetObjectLink(row.link, m.doc);
    for (Int32 i = 0; i < 3 && joint; ++i, joint = joint->GetDown()) RestoreJointMatrix(bc, joint, row.localBind + i);
  }
}

}  // namespace

void SwitchMode(const MessageContext& m, Int32) {
  BaseContainer& bc = *m.bc;
  const Int32 mode = bc.GetInt32(HIPHANDLE_MODE);
  const Bool bound = bc.GetBool(HIPHANDLE_BOUND);
  const String action = RigAction(m, "switch") + " to mode " + String::IntToString(mode);
  if (mode == 3 || mode == 4) {
    if (!bound || !FieldsUsable(m, action, {kToLocalReads})) {
      bc.SetInt32(HIPHANDLE_MODE, 0);
      return;
    }
    AddPoseTag(m.op);
    ToLocalMarkers(bc);
  } else if (mode == 0 || mode == 1) {
    if (!FieldsUsable(m, action, {kToRigReads})) return;
    if (bound) {
      if (!FieldsUsable(m, action, kLocalBindMatrices.first, kLocalBindMatrices.last)) return;
      RestoreBindPose(m);
    }
    bc.SetBool(HIPHANDLE_BOUND, false);
    ToRigMarkers(bc);
  }
}

}  // namespace hiphandle
