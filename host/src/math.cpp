// Matrix inverse, axis rotation and the heading-pitch-bank angle conversions.
#include <cmath>

#include "api_math.h"

Matrix operator~(const Matrix& m) {
  const Float det = Dot(m.v1, Cross(m.v2, m.v3));
  if (det == 0.0) return Matrix();
  // Rows of the inverse linear part: the cofactors divided by the determinant: one
  // division and products, or divisions where the determinant is so small that its
  // reciprocal overflows.
  const Float inv = 1.0 / det;
  auto row = [&](const Vector& cofactors) { return std::isfinite(inv) ? cofactors * inv : cofactors / det; };
  const Vector r1 = row(Cross(m.v2, m.v3));
  const Vector r2 = row(Cross(m.v3, m.v1));
  const Vector r3 = row(Cross(m.v1, m.v2));
  const Vector off(-Dot(r1, m.off), -Dot(r2, m.off), -Dot(r3, m.off));
  return {off, {r1.x, r2.x, r3.x}, {r1.y, r2.y, r3.y}, {r1.z, r2.z, r3.z}};
}

Matrix RotAxisToMatrix(const Vector& axis, Float angle) {
  if (angle == 0.0 || axis.GetSquaredLength() == 0.0) return Matrix();
  const Vector b = axis.GetNormalized();
  const Float c = Cos(angle);
  const Float s = Sin(angle);
  auto rotate = [&](const Vector& v) {
    return v * c - Cross(b, v) * s + b * Dot(b, v) * (1.0 - c);
  };
  return {Vector(), rotate({1.0, 0.0, 0.0}), rotate({0.0, 1.0, 0.0}), rotate({0.0, 0.0, 1.0})};
}

// m = Ry(h) * Rx(p) * Rz(b) with the right-handed rotations
//   Ry(h) = [ch 0 sh; 0 1 0; -sh 0 ch], Rx(p) = [1 0 0; 0 cp -sp; 0 sp cp],
//   Rz(b) = [cb -sb 0; sb cb 0; 0 0 1],
// whose columns are
//   v1 = (ch*cb + sh*sp*sb, cp*sb, ch*sp*sb - sh*cb)
//   v2 = (sh*sp*cb - ch*sb, cp*cb, sh*sb + ch*sp*cb)
//   v3 = (sh*cp, -sp, ch*cp).
Matrix RotationToMatrix(const Vector& angles, ROTATIONORDER /*order: HPB is the only one*/) {
  const Float ch = Cos(angles.x), sh = Sin(angles.x);
  const Float cp = Cos(angles.y), sp = Sin(angles.y);
  const Float cb = Cos(angles.z), sb = Sin(angles.z);
  return {Vector(),
          {ch * cb + sh * sp * sb, cp * sb, ch * sp * sb - sh * cb},
          {sh * sp * cb - ch * sb, cp * cb, sh * sb + ch * sp * cb},
          {sh * cp, -sp, ch * cp}};
}

// Reads the angles back from the normalised axes, so a scaled matrix gives the angles of
// its rotation. When v3 lies exactly on the y axis (cos(p) = 0, gimbal lock) heading and
// bank turn about the same axis: bank is taken as 0 and heading comes from v1 = (ch, 0, -sh).
// Every step is finite for any finite matrix, a zero one included.
Vector MatrixToRotation(const Matrix& m, ROTATIONORDER /*order: HPB is the only one*/) {
  const Vector n1 = m.v1.GetNormalized();
  const Vector n2 = m.v2.GetNormalized();
  const Vector n3 = m.v3.GetNormalized();
  const Float p = ASin(ClampValue(-n3.y, -1.0, 1.0));
  if (n3.x == 0.0 && n3.z == 0.0) return {ATan2(-n1.z, n1.x), p, 0.0};
  return {ATan2(n3.x, n3.z), p, ATan2(n1.y, n2.y)};
}
