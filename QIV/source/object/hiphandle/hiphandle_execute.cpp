// The rig's evaluation entry: the pose-tag gate, the evaluated time with its reset at
// document time 0, change detection and the dispatch by mode.
#include "finite_values.h"
#include "hiphandle.h"
#include "ohiphandle.h"

namespace {

constexpr Int32 kPoseTagEnabled = 1005;  // the tag's enable switch, on by default

// A rig is evaluated only while it carries a pose tag that is switched on; a tag without a
// container counts as on.
Bool PoseTagEnabled(const BaseObject* op) {
  const BaseTag* tag = op->GetTag(hiphandle::kPoseTagType);
  if (!tag) return false;
  const BaseContainer* tbc = tag->GetDataInstance();
  return !tbc || tbc->GetBool(kPoseTagEnabled, true);
}

// Controller links in the order they are tested. The hip controller counts only when it
// moved; the others also when their data changed.
struct ControllerCheck {
  Int32 link;
  Bool data;
};
constexpr ControllerCheck kControllerChecks[] = {
    {HIPHANDLE_IK_HIP, false},         {HIPHANDLE_IK_CHEST, true},       {HIPHANDLE_IK_LEFT_KNEE, true},
    {HIPHANDLE_IK_RIGHT_KNEE, true},   {HIPHANDLE_IK_LEFT_FOOT, true},   {HIPHANDLE_IK_RIGHT_FOOT, true},
    {HIPHANDLE_IK_LEFT_ELBOW, true},   {HIPHANDLE_IK_RIGHT_ELBOW, true}, {HIPHANDLE_IK_LEFT_HAND, true},
    {HIPHANDLE_IK_RIGHT_HAND, true},   {HIPHANDLE_IK_HEAD, true},
};

// A linked controller changed, or else the rig's own data did; looked for only while the
// controller strength is above 0.
Bool Noticed(const BaseObject* op, const BaseContainer* bc, const BaseDocument* doc) {
  if (!(bc->GetFloat(HIPHANDLE_CONTROLLER_INFLUENCE) > 0.0)) return false;
  for (const ControllerCheck& c : kControllerChecks) {
    const BaseObject* ctrl = bc->GetObjectLink(c.link, doc);
    if (!ctrl) continue;
    if (ctrl->IsDirty(DIRTYFLAGS_MATRIX) || (c.data && ctrl->IsDirty(DIRTYFLAGS_DATA))) return true;
  }
  return op->IsDirty(DIRTYFLAGS_DATA);
}

// Document time 0 starts the rig over: the evaluated time stands one frame before the time
// offset, and the walking state goes back to the object.
void ResetAtTimeZero(BaseContainer* bc, const Matrix& mg, Float offset, Int32 fps) {
  bc->SetFloat(HIPHANDLE_LAST_TIME, offset);
  bc->SetFloat(HIPHANDLE_TIME, offset - 1.0 / fps);
  bc->SetFloat(HIPHANDLE_CYCLE_POSITION, 0.0);
  bc->SetMatrix(HIPHANDLE_BASE_MATRIX, mg);
  bc->SetVector(HIPHANDLE_START_POSITION, mg.off);
  bc->SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, false);
  bc->SetBool(HIPHANDLE_STEP_TARGET_ON, false);
  bc->SetFloat(HIPHANDLE_CLIMB, 0.0);
}

}  // namespace

EXECUTIONRESULT HipHandle::Execute(BaseObject* op, BaseDocument* doc, BaseThread*, Int32, EXECUTIONFLAGS) {
  BaseContainer* bc = op->GetDataInstance();
  if (!bc) return EXECUTIONRESULT_OUTOFMEMORY;
  if (!PoseTagEnabled(op)) return EXECUTIONRESULT_OK;

  const Float t = doc->GetTime().Get();
  const Matrix mg = op->GetMg();
  const Float offset = bc->GetFloat(HIPHANDLE_TIME_OFFSET);

  // The evaluated time that this call leaves as the previous one. After a reset it is the
  // offset itself, so that the elapsed time is one frame from then on whatever the offset.
  Float evaluated = offset;
  Bool changed = false;
  if (!IsFinite(offset)) {
    // A time offset that is not finite holds the clock: the evaluated time stays the last
    // one, no time passes and nothing is reset until the offset is finite again.
    changed = t != 0.0 && Noticed(op, bc, doc);
    evaluated = bc->GetFloat(HIPHANDLE_LAST_TIME);
    bc->SetFloat(HIPHANDLE_TIME, evaluated);
  } else if (t == 0.0) {
    ResetAtTimeZero(bc, mg, offset, doc->GetFps());
  } else {
    changed = Noticed(op, bc, doc);
    evaluated = t + offset;
    bc->SetFloat(HIPHANDLE_TIME, evaluated);
  }

  const Int32 mode = bc->GetInt32(HIPHANDLE_MODE);
  const Bool moved = bc->GetFloat(HIPHANDLE_TIME) != bc->GetFloat(HIPHANDLE_LAST_TIME);
  if (bc->GetBool(HIPHANDLE_BOUND) && (moved || changed)) {
    if (mode == 4)
      ReadMarkersFromBones(op, bc, doc);
    else if (mode == 3)
      EvaluateWalkCycle(op, bc, doc);
  } else if ((mode == 0 || mode == 1) && bc->GetBool(HIPHANDLE_POSE_BONES) && op->IsDirty(DIRTYFLAGS_DATA)) {
    PoseBonesFromMarkers(mg, bc, doc);
  }

  bc->SetFloat(HIPHANDLE_LAST_TIME, evaluated);
  return EXECUTIONRESULT_OK;
}
