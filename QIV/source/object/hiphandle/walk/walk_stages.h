// The stages of the walk cycle, in the order EvaluateWalkCycle runs them. Each reads the
// working values the earlier ones left and the rig's parameters (walk_state.h says which
// stage fills which value).
#pragma once

#include "walk_state.h"

namespace hiphandle::walk {

// The working pose before the controllers: every stage up to the idle or walking branch,
// in order (evaluate_walk_cycle.cpp).
void BuildWorkingPose(WalkState& w, BaseObject* op, BaseContainer* bc, BaseDocument* doc);

// Frames and body: the state's pointers and the two frames read once.
void StartWalkState(WalkState& w, BaseObject* op, BaseContainer* bc, BaseDocument* doc);
void MeasureBody(WalkState& w);
void ReadBaseSpeed(WalkState& w);
void BuildRestPoints(WalkState& w);

// Speed, gait weights, climbing and the cycle clock; writes the cycle position and, while
// walking, the gait phase.
void BlendGaitAndAdvanceClock(WalkState& w);

// Idle branch (effective speed at most 0.1).
void IdleSwayAndNoise(WalkState& w);
void SitLayer(WalkState& w);  // only while the sit blend is above 0
void IdlePlacement(WalkState& w);

// Walking branch.
void GaitLayers(WalkState& w);
void FootLayers(WalkState& w);
void StairLayer(WalkState& w);  // only while climbing without slowing down

// Controllers, arms, hands and legs.
void TrunkControllers(WalkState& w);
void ArmAction(WalkState& w, Side side);
void ArmSolve(WalkState& w, Side side);
void FingerCurls(WalkState& w);
void HandFrames(WalkState& w);
void HipFrameAndLegs(WalkState& w);

// Root motion, the base frame and the published feet.
void RootMotion(WalkState& w);

}  // namespace hiphandle::walk
