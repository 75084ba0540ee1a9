// Steering arithmetic shared by the motion objects: the heading write into a rig's walking
// frame and the ramps that blend speeds, heights and headings across a zone.
#pragma once

#include "finite_values.h"
#include "plugin_api.h"

namespace qivmotion {

// `v` without its part along the rig's up axis `up`: a direction in the rig's ground plane,
// so that a heading taken from it turns the rig about its up axis only. `v` itself, to the
// last bit, when that part is exactly 0 or `up` is the zero vector.
Vector Level(const Vector& v, const Vector& up);

// The walking frame `base` turned to the heading axis `heading` (the rig walks along its
// -z) and moved to `offset`: z = n(heading levelled on base's y), x = n(y x z) with base's y,
// y = n(z x x). Levelled, the heading never tips the rig: its up axis stays where it was,
// wherever the steering object stands and however it is turned. When the new z or x would
// be the zero vector (a zero heading, or one along the old y) or not finite, the frame keeps
// its axes and only the offset changes: a zero axis would otherwise stay in the frame
// through every later turn and flatten the pose built on it.
Matrix TurnedFrame(const Matrix& base, const Vector& heading, const Vector& offset);

// The walking frame turned by a new side axis, as the curve turns it: x = n(side levelled
// on base's y), z = n(x * y) with base's y, which stays as it is; the offset stays. The same
// rule: a zero or non-finite x or z keeps the axes.
Matrix TurnedFrameBySide(const Matrix& base, const Vector& side);

// Stores `m` as the rig's HIPHANDLE_BASE_MATRIX; a frame with a non-finite value is not
// stored: the rig keeps the frame it has, and walks on from it once the steering's inputs
// are finite again.
void WriteBase(BaseContainer& rig, const Matrix& m);

// Writes TurnedFrame(base, heading, offset) into the rig's HIPHANDLE_BASE_MATRIX, as
// WriteBase does.
void WriteHeading(BaseContainer& rig, const Matrix& base, const Vector& heading, const Vector& offset);

// Stores a value that the rig carries to its next evaluation (a speed, a target, a blend)
// unless it is not finite: then the rig keeps the value it has.
void WriteFinite(BaseContainer& rig, Int32 id, Float value);
void WriteFinite(BaseContainer& rig, Int32 id, const Vector& value);

// ClampValue(x / den, 0, 1); a denominator of 0 or below (a zone or stride of no depth)
// gives 1 when x >= 0 and 0 otherwise, so that no NaN reaches a rig.
Float Ramp(Float x, Float den);

}  // namespace qivmotion
