// Steering arithmetic shared by the motion objects: the heading write into a rig's walking
// frame and the ramps that blend speeds, heights and headings across a zone.
#pragma once

#include "plugin_api.h"

namespace qivmotion {

// The walking frame `base` turned to the heading axis `heading` (the rig walks along its
// -z) and moved to `offset`: z = n(heading), x = n(y x z) with base's y, y = n(z x x). When
// the new z or x would be the zero vector (a zero heading, or one parallel to the old y)
// the frame keeps its axes and only the offset changes: a zero axis would otherwise stay
// in the frame through every later turn and flatten the pose built on it.
Matrix TurnedFrame(const Matrix& base, const Vector& heading, const Vector& offset);

// The walking frame turned by a new side axis, as the curve turns it: x = n(side),
// z = n(x * y) with base's y, which stays as it is; the offset stays. The same zero rule:
// a zero x or z keeps the axes.
Matrix TurnedFrameBySide(const Matrix& base, const Vector& side);

// Writes TurnedFrame(base, heading, offset) into the rig's HIPHANDLE_BASE_MATRIX.
void WriteHeading(BaseContainer& rig, const Matrix& base, const Vector& heading, const Vector& offset);

// ClampValue(x / den, 0, 1); a denominator of 0 or below (a zone or stride of no depth)
// gives 1 when x >= 0 and 0 otherwise, so that no NaN reaches a rig.
Float Ramp(Float x, Float den);

}  // namespace qivmotion
