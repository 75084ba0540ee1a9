// Creating a new joint rig: five posture presets, then a "Character Rig" null at the rig
// object's global matrix with the 29 joints of the bone table below it, each linked into
// its bone link. The joints get the bone table's frames carried by the rig object's
// matrix, exactly as posing the bones from the markers sets them, so they stand on the
// markers wherever the rig stands and a new rig does not jump on its first pose. Every
// object goes in first under its parent with one undo entry. A marker or frame point that
// is not finite makes the press change nothing (usable_fields.h).
#include <array>

#include "bone_table.h"
#include "hiphandle_message.h"
#include "ohiphandle.h"
#include "setup/new_object.h"
#include "setup/usable_fields.h"

namespace hiphandle {
namespace {

struct Preset {
  Int32 id;
  Vector value;
};

// Posture presets written by every press that builds, before anything is allocated.
constexpr Preset kPresets[] = {
    {HIPHANDLE_PREF_10632, {18.5, 14.0, -2.0}},  {HIPHANDLE_PRESET_13019, {18.5, 14.0, -2.0}},
    {HIPHANDLE_PRESET_13011, {-18.5, 14.0, -2.0}}, {HIPHANDLE_PREF_10600, {21.7, 121.0, 4.25}},
    {HIPHANDLE_PREF_10602, {25.0, 95.0, 0.7}},
};

// The markers and frame points the joints are built from.
constexpr Int32 kJointRigReads[] = {
    HIPHANDLE_MARKER_HIP,                  HIPHANDLE_MARKER_HIP_SIDE,
    HIPHANDLE_MARKER_HIP_FRONT,            HIPHANDLE_MARKER_LEFT_THIGH,
    HIPHANDLE_MARKER_RIGHT_THIGH,          HIPHANDLE_MARKER_LEFT_KNEE,
    HIPHANDLE_MARKER_RIGHT_KNEE,           HIPHANDLE_MARKER_LEFT_KNEE_POLE,
    HIPHANDLE_MARKER_RIGHT_KNEE_POLE,      HIPHANDLE_MARKER_LEFT_FOOT,
    HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION,  HIPHANDLE_MARKER_RIGHT_FOOT,
    HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, HIPHANDLE_FOOT_LEFT_ANKLE,
    HIPHANDLE_FOOT_LEFT_BALL,              HIPHANDLE_FOOT_LEFT_TOE,
    HIPHANDLE_FOOT_RIGHT_ANKLE,            HIPHANDLE_FOOT_RIGHT_BALL,
    HIPHANDLE_FOOT_RIGHT_TOE,              HIPHANDLE_MARKER_LOWER_SPINE,
    HIPHANDLE_MARKER_UPPER_SPINE,          HIPHANDLE_MARKER_CHEST,
    HIPHANDLE_MARKER_CHEST_SIDE,           HIPHANDLE_MARKER_CHEST_FRONT,
    HIPHANDLE_CHESTLOCAL_NECK,             HIPHANDLE_CHESTLOCAL_LEFT_COLLAR,
    HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR,     HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER,
    HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER,   HIPHANDLE_MARKER_LEFT_ELBOW,
    HIPHANDLE_MARKER_RIGHT_ELBOW,          HIPHANDLE_MARKER_LEFT_ELBOW_POLE,
    HIPHANDLE_MARKER_RIGHT_ELBOW_POLE,     HIPHANDLE_MARKER_LEFT_WRIST,
    HIPHANDLE_MARKER_RIGHT_WRIST,          HIPHANDLE_MARKER_LEFT_HAND_DIRECTION,
    HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, HIPHANDLE_MARKER_LEFT_HAND_TIP,
    HIPHANDLE_MARKER_RIGHT_HAND_TIP,       HIPHANDLE_MARKER_HEAD,
    HIPHANDLE_MARKER_HEAD_TOP,             HIPHANDLE_MARKER_HEAD_DIRECTION,
};

// Joints are allocated in groups, each group whole before any of its joints is inserted;
// a refused group is not made. Joints are inserted in bone-table order, so the two collars
// (allocated with the trunk) go in just before their arm's group is allocated.
enum JointGroup : Int32 { kHipGroup, kRightLeg, kLeftLeg, kTrunk, kRightArm, kLeftArm, kHead, kGroupCount };

constexpr JointGroup kGroupOfRow[kBoneCount] = {
    kHipGroup,                                                  // Hip
    kRightLeg, kRightLeg, kRightLeg, kRightLeg, kRightLeg,     // Right Thigh .. Toes End
    kLeftLeg,  kLeftLeg,  kLeftLeg,  kLeftLeg,  kLeftLeg,      // Left Thigh .. Toes End
    kTrunk,    kTrunk,    kTrunk,                               // Lower Spine, Upper Spine, Chest
    kTrunk,                                                     // Right Collar
    kRightArm, kRightArm, kRightArm, kRightArm, kRightArm,     // Right Shoulder .. Hand Tip
    kTrunk,                                                     // Left Collar
    kLeftArm,  kLeftArm,  kLeftArm,  kLeftArm,  kLeftArm,      // Left Shoulder .. Hand Tip
    kHead,     kHead,     kHead,                                // Neck, Head, Head Tip
};

// Whether a refused group ends the command (else it goes on with the next group).
constexpr bool kRefusalEnds[kGroupCount] = {true, false, false, true, false, false, true};

// Allocates every joint of `group`; on a refusal frees those already made and says false.
bool AllocateGroup(JointGroup group, std::array<BaseObject*, kBoneCount>& joints) {
  for (Int32 row = 0; row < kBoneCount; ++row) {
    if (kGroupOfRow[row] != group) continue;
    joints[row] = BaseObject::Alloc(Ojoint);
    if (joints[row]) continue;
    for (Int32 r = 0; r < row; ++r)
      if (kGroupOfRow[r] == group) BaseObject::Free(joints[r]);
    return false;
  }
  return true;
}

}  // namespace

void CreateJointRig(const MessageContext& m) {
  if (!FieldsUsable(m, RigAction(m, "set up a joint rig for"), {kJointRigReads})) return;
  BaseContainer& bc = *m.bc;
  for (const Preset& p : kPresets) bc.SetVector(p.id, p.value);
  if (!m.doc) return;

  BaseObject* root = BaseObject::Alloc(Onull);
  if (!root) return;
  InsertNewObject(m.doc, root, nullptr);
  const Matrix rigMg = m.op->GetMg();
  root->SetMg(rigMg);
  root->SetName(kRigRootName);

  const BoneFrames frames = ComputeBoneFrames(bc);
  std::array<BaseObject*, kBoneCount> joints{};
  bool tried[kGroupCount] = {};
  bool refused[kGroupCount] = {};
  for (Int32 row = 0; row < kBoneCount; ++row) {
    const JointGroup group = kGroupOfRow[row];
    if (!tried[group]) {
      tried[group] = true;
      refused[group] = !AllocateGroup(group, joints);
      if (refused[group] && kRefusalEnds[group]) return;
    }
    if (refused[group]) continue;

    const BoneRow& bone = kBoneTable[row];
    BaseObject* joint = joints[row];
    InsertNewObject(m.doc, joint, bone.parent == kRigRoot ? root : joints[bone.parent]);
    joint->SetMg(rigMg * frames[row]);
    joint->SetName(bone.name);
    bc.SetLink(bone.link, joint);
    if (bone.rule == Rule::Tip) {
      if (BaseContainer* jc = joint->GetDataInstance()) {
        jc->SetInt32(HOSTJOINT_2008, 0);
        jc->SetInt32(HOSTJOINT_2005, 0);
      }
    }
  }
}

}  // namespace hiphandle
