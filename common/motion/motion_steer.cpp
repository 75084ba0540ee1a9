#include "motion_steer.h"

#include "ohiphandle.h"

namespace qivmotion {

Matrix TurnedFrame(const Matrix& base, const Vector& heading, const Vector& offset) {
  const Vector z = Normalize(heading);
  const Vector x = Normalize(Cross(base.v2, z));
  if (z == Vector() || x == Vector()) return Matrix(offset, base.v1, base.v2, base.v3);
  return Matrix(offset, x, Normalize(Cross(z, x)), z);
}

Matrix TurnedFrameBySide(const Matrix& base, const Vector& side) {
  const Vector x = Normalize(side);
  const Vector z = Normalize(Cross(x, base.v2));
  if (x == Vector() || z == Vector()) return base;
  return Matrix(base.off, x, base.v2, z);
}

void WriteHeading(BaseContainer& rig, const Matrix& base, const Vector& heading, const Vector& offset) {
  rig.SetMatrix(HIPHANDLE_BASE_MATRIX, TurnedFrame(base, heading, offset));
}

Float Ramp(Float x, Float den) {
  if (den > 0.0) return ClampValue(x / den, 0.0, 1.0);
  return x >= 0.0 ? 1.0 : 0.0;
}

}  // namespace qivmotion
