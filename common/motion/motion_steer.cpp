/*
 * Implements the steering arithmetic: Level strips the up component, the frame builders use it to
 * turn a rig's walking frame about its own up axis, and the Write helpers store into the rig only
 * finite values.
 */
#include "motion_steer.h"

#include "ohiphandle.h"

namespace qivmotion {

namespace {

// An axis the frame can take: neither the zero vector nor one with a non-finite value.
bool Usable(const Vector& axis) { return axis != Vector() && IsFinite(axis); }

}  // namespace

Vector Level(const Vector& v, const Vector& up) {
  const Float along = Dot(v, up);
  // The early returns keep v bit-identical when nothing needs removing, and avoid dividing by a
  // zero up length.
  if (along == 0.0) return v;
  const Float upSquared = up.GetSquaredLength();
  if (upSquared == 0.0) return v;
  return v - up * (along / upSquared);
}

Matrix TurnedFrame(const Matrix& base, const Vector& heading, const Vector& offset) {
  const Vector z = Normalize(Level(heading, base.v2));
  const Vector x = Normalize(Cross(base.v2, z));
  // Example: heading (0, 1, 0) with up (0, 1, 0) levels to the zero vector, so z is unusable and
  // only the offset changes.
  if (!Usable(z) || !Usable(x)) return Matrix(offset, base.v1, base.v2, base.v3);
  return Matrix(offset, x, Normalize(Cross(z, x)), z);
}

Matrix TurnedFrameBySide(const Matrix& base, const Vector& side) {
  const Vector x = Normalize(Level(side, base.v2));
  const Vector z = Normalize(Cross(x, base.v2));
  if (!Usable(x) || !Usable(z)) return base;
  return Matrix(base.off, x, base.v2, z);
}

void WriteBase(BaseContainer& rig, const Matrix& m) {
  if (IsFinite(m)) rig.SetMatrix(HIPHANDLE_BASE_MATRIX, m);
}

void WriteHeading(BaseContainer& rig, const Matrix& base, const Vector& heading, const Vector& offset) {
  WriteBase(rig, TurnedFrame(base, heading, offset));
}

void WriteFinite(BaseContainer& rig, Int32 id, Float value) {
  if (IsFinite(value)) rig.SetFloat(id, value);
}

void WriteFinite(BaseContainer& rig, Int32 id, const Vector& value) {
  if (IsFinite(value)) rig.SetVector(id, value);
}

Float Ramp(Float x, Float den) {
  // Ramp(3, 6) = 0.5; Ramp(0, 0) = 1; Ramp(-1, 0) = 0.
  if (den > 0.0) return ClampValue(x / den, 0.0, 1.0);
  return x >= 0.0 ? 1.0 : 0.0;
}

}  // namespace qivmotion
