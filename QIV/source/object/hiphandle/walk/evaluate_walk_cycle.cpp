// The walk cycle (mode 3): one pass over fixed stages on the working values of walk_state.h.
#include "hiphandle.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void BuildWorkingPose(WalkState& w, BaseObject* op, BaseContainer* bc, BaseDocument* doc) {
  StartWalkState(w, op, bc, doc);
  MeasureBody(w);
  ReadBaseSpeed(w);
  BuildRestPoints(w);
  BlendGaitAndAdvanceClock(w);
  if (w.walking) {
    GaitLayers(w);
    FootLayers(w);
    StairLayer(w);
  } else {
    IdleSwayAndNoise(w);
    SitLayer(w);
    IdlePlacement(w);
  }
}

}  // namespace hiphandle::walk

using namespace hiphandle::walk;

void HipHandle::EvaluateWalkCycle(BaseObject* op, BaseContainer* bc, BaseDocument* doc) {
  WalkState w;
  BuildWorkingPose(w, op, bc, doc);
  TrunkControllers(w);
  ArmAction(w, kLeft);
  ArmSolve(w, kLeft);
  ArmAction(w, kRight);
  ArmSolve(w, kRight);
  FingerCurls(w);
  HandFrames(w);
  HipFrameAndLegs(w);
  RootMotion(w);
}
