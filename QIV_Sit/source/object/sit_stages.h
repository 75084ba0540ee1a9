// The seat's stages, run once per evaluation on its one rig. All state lives in the seat's
// container and in the rig's capture flag; every counter counts evaluations, only the
// seated wait is measured in seconds of document time.
#pragma once

#include "plugin_api.h"

namespace sit {

// Counter values at which the turn ends and the sit-down begins.
inline constexpr Float kTurnSteps = 25.0;
inline constexpr Float kSitDownStart = 26.0;

// One evaluation: `seat` the seat's container, `rig` the linked rig's, `mg` the seat's
// global matrix, `now` the document time in seconds.
void Evaluate(BaseContainer& seat, BaseContainer& rig, const Matrix& mg, Float now);

// The seat-local approach point for a rig captured at seat-local `q0`.
Vector ApproachPoint(const Vector& q0, Float w, Float d, Float f, bool standOnly);
// The seat-local step-off point for the exit angle `a`.
Vector StepOffPoint(Float a, Float w, Float d, Float f, bool standOnly);

}  // namespace sit
