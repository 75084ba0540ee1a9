// The rig's message method: takes the entry snapshot and dispatches message 17 (a
// parameter was set in the panel) and message 18 (a button was pressed) to one handler.
// Every message returns true; none is passed on.
#include "hiphandle_message.h"

#include "ohiphandle.h"

namespace hiphandle {

const Int32 kSnapshotLinks[kSnapshotLinkCount] = {
    HIPHANDLE_ROOT_REFERENCE,       HIPHANDLE_CHARACTER,           HIPHANDLE_BONE_LEFT_THIGH,
    HIPHANDLE_BONE_RIGHT_THIGH,     HIPHANDLE_BONE_LEFT_KNEE,      HIPHANDLE_BONE_RIGHT_KNEE,
    HIPHANDLE_BONE_LEFT_FOOT,       HIPHANDLE_BONE_RIGHT_FOOT,     HIPHANDLE_BONE_LEFT_TOES,
    HIPHANDLE_BONE_RIGHT_TOES,      HIPHANDLE_BONE_LEFT_TOES_END,  HIPHANDLE_BONE_RIGHT_TOES_END,
    HIPHANDLE_BONE_LEFT_SHOULDER,   HIPHANDLE_BONE_RIGHT_SHOULDER, HIPHANDLE_BONE_LEFT_COLLAR,
    HIPHANDLE_BONE_RIGHT_COLLAR,    HIPHANDLE_BONE_CHEST,          HIPHANDLE_BONE_NECK,
    HIPHANDLE_BONE_HEAD,            HIPHANDLE_BONE_HEAD_TIP,       HIPHANDLE_BONE_LEFT_HAND,
    HIPHANDLE_BONE_RIGHT_HAND,      HIPHANDLE_BONE_LEFT_ELBOW,     HIPHANDLE_BONE_RIGHT_ELBOW,
    HIPHANDLE_BONE_LEFT_FOREARM,    HIPHANDLE_BONE_RIGHT_FOREARM,  HIPHANDLE_BONE_LOWER_SPINE,
    HIPHANDLE_BONE_UPPER_SPINE,
};

BaseObject* MessageContext::Link(Int32 id) const {
  for (Int32 i = 0; i < kSnapshotLinkCount; ++i)
    if (kSnapshotLinks[i] == id) return links[i];
  return nullptr;
}

const String& MessageContext::Title(Int32 titleId) const { return titles[titleId - TITLE_SAVE_PREF]; }

MessageContext TakeSnapshot(HipHandle* rig, BaseObject* op, BaseContainer* bc) {
  MessageContext m;
  m.rig = rig;
  m.op = op;
  m.bc = bc;
  m.doc = GetActiveDocument();
  m.setupOffset = bc->GetVector(HIPHANDLE_SETUP_OFFSET);
  for (Int32 i = 0; i < 4; ++i) m.titles[i] = GeLoadString(TITLE_SAVE_PREF + i);
  for (Int32 i = 0; i < kSnapshotLinkCount; ++i)
    m.links[i] = static_cast<BaseObject*>(bc->GetLink(kSnapshotLinks[i], m.doc, Obase));
  return m;
}

namespace {

// Message 17: the parameters each handler answers (0 ends a row). An id stands in one row.
struct ParamRow {
  void (*handler)(const MessageContext&, Int32);
  Int32 ids[8];
};

const ParamRow kParamRows[] = {
    {MirrorWalkSetting, {HIPHANDLE_STAIR_STEP_HEIGHT, HIPHANDLE_STAIR_STEP_DEPTH}},
    {MirrorWalkSetting, {HIPHANDLE_WALK_10558_X}},
    {MirrorWalkSetting, {HIPHANDLE_WALK_10569_X, HIPHANDLE_WALK_10569_Y}},
    {MirrorWalkSetting, {HIPHANDLE_STRIDE_X, HIPHANDLE_STRIDE_Y, HIPHANDLE_STRIDE_Z}},
    {MirrorWalkSetting, {HIPHANDLE_WALK_10530_X, HIPHANDLE_WALK_10530_Y}},
    {MirrorWalkSetting, {HIPHANDLE_WALK_10507_X, HIPHANDLE_WALK_10507_Y, HIPHANDLE_WALK_10507_Z}},
    {MirrorWalkSetting, {HIPHANDLE_WALK_10508_X, HIPHANDLE_WALK_10508_Y, HIPHANDLE_WALK_10508_Z}},
    {SwitchMode, {HIPHANDLE_MODE}},
    {RefitHead, {HIPHANDLE_BONE_HEAD, HIPHANDLE_BONE_HEAD_TIP}},
    {KeepHeadSymmetric, {HIPHANDLE_MARKER_HEAD, HIPHANDLE_MARKER_HEAD_TOP, HIPHANDLE_MARKER_HEAD_DIRECTION}},
    {RefitLeftArm, {HIPHANDLE_BONE_LEFT_HAND, HIPHANDLE_BONE_LEFT_ELBOW}},
    {RefitRightArm, {HIPHANDLE_BONE_RIGHT_HAND, HIPHANDLE_BONE_RIGHT_ELBOW}},
    {SyncHipMarkers, {HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_LEFT_THIGH, HIPHANDLE_MARKER_HIP_SIDE}},
    {SyncHipFront, {HIPHANDLE_MARKER_HIP_FRONT}},
    {RefitHip, {HIPHANDLE_ROOT_REFERENCE, HIPHANDLE_CHARACTER, HIPHANDLE_SETUP_OFFSET}},
    {RefitSpine, {HIPHANDLE_BONE_LOWER_SPINE, HIPHANDLE_BONE_UPPER_SPINE}},
    {RefitChest, {HIPHANDLE_BONE_CHEST, HIPHANDLE_BONE_NECK, HIPHANDLE_BONE_LEFT_SHOULDER,
                  HIPHANDLE_BONE_RIGHT_SHOULDER, HIPHANDLE_BONE_LEFT_COLLAR, HIPHANDLE_BONE_RIGHT_COLLAR,
                  HIPHANDLE_MARKER_CHEST_FRONT}},
    {RefitThighs, {HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_RIGHT_THIGH}},
    {RefitLeftKnee, {HIPHANDLE_BONE_LEFT_KNEE}},
    {RefitRightKnee, {HIPHANDLE_BONE_RIGHT_KNEE}},
    {RefitLeftFoot, {HIPHANDLE_BONE_LEFT_FOOT, HIPHANDLE_BONE_LEFT_TOES, HIPHANDLE_BONE_LEFT_TOES_END}},
    {RefitRightFoot, {HIPHANDLE_BONE_RIGHT_FOOT, HIPHANDLE_BONE_RIGHT_TOES, HIPHANDLE_BONE_RIGHT_TOES_END}},
};

// A set-up press builds a new joint rig for character type 9; any other type maps the
// linked character and does nothing without one.
void SetUpCharacter(const MessageContext& m) {
  if (m.bc->GetInt32(HIPHANDLE_CHARACTER_TYPE) == 9) {
    CreateJointRig(m);
  } else if (m.Link(HIPHANDLE_CHARACTER)) {
    MapCharacter(m);
  }
}

// Message 18: buttons in the order they are tested.
struct ButtonRow {
  Int32 id;
  void (*command)(const MessageContext&);
};

const ButtonRow kButtonRows[] = {
    {HIPHANDLE_SAVE_PREF, SavePrefCommand},
    {HIPHANDLE_SAVE_WALK, SaveWalkCommand},
    {HIPHANDLE_LOAD_PREF, LoadPrefCommand},
    {HIPHANDLE_LOAD_WALK, LoadWalkCommand},
    {HIPHANDLE_SETUP, SetUpCharacter},
    {HIPHANDLE_CREATE_CONTROLLERS, CreateControllers},
    {HIPHANDLE_BIND, Bind},
    {HIPHANDLE_UNBIND, Unbind},
};

// Only a one-level id answers; a deeper id (a component of a parameter) runs nothing.
void ParameterSet(const MessageContext& m, const DescID& set) {
  const Int32 id = set[0].id;
  if (set != DescID(DescLevel(id))) return;
  for (const ParamRow& row : kParamRows) {
    for (Int32 rowId : row.ids) {
      if (rowId == 0) break;
      if (rowId == id) return row.handler(m, id);
    }
  }
}

void ButtonPressed(const MessageContext& m, Int32 id) {
  for (const ButtonRow& row : kButtonRows) {
    if (row.id == id) return row.command(m);
  }
}

}  // namespace
}  // namespace hiphandle

// The snapshot is taken only for the two messages that have handlers; the others are
// frequent and need none of it.
Bool HipHandle::Message(GeListNode* node, Int32 type, void* data) {
  using namespace hiphandle;
  if (type != MSG_DESCRIPTION_POSTSETPARAMETER && type != MSG_DESCRIPTION_COMMAND) return true;
  auto* op = static_cast<BaseObject*>(node);
  BaseContainer* bc = op ? op->GetDataInstance() : nullptr;
  if (!bc || !data) return true;
  const MessageContext m = TakeSnapshot(this, op, bc);
  if (type == MSG_DESCRIPTION_POSTSETPARAMETER) {
    const DescID* set = static_cast<const DescriptionPostSetValue*>(data)->descid;
    if (set) ParameterSet(m, *set);
  } else {
    ButtonPressed(m, static_cast<const DescriptionCommand*>(data)->id[0].id);
  }
  return true;
}
