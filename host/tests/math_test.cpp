// Matrix inverse, axis rotation and heading-pitch-bank conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "api_math.h"
#include "finite_values.h"

namespace {

// Each coordinate is checked on its own, within the same tolerance.
void ExpectVectorNear(const Vector& a, const Vector& b, Float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The first constructor argument is the offset, followed by the three axes, as the tests below
// pass them.
void ExpectMatrixNear(const Matrix& a, const Matrix& b, Float tol) {
  ExpectVectorNear(a.off, b.off, tol);
  ExpectVectorNear(a.v1, b.v1, tol);
  ExpectVectorNear(a.v2, b.v2, tol);
  ExpectVectorNear(a.v3, b.v3, tol);
}

// One coordinate of M * p summed term by term, left to right, as written.
Float PlainSum(Float start, Float a1, Float a2, Float a3, const Vector& p) {
  // Each assignment rounds to Float before the next term is added, which fixes the order (off + x
  // term) + y term, then + z term.
  Float sum = start + a1 * p.x;
  sum = sum + a2 * p.y;
  return sum + a3 * p.z;
}

}  // namespace

// Points, directions and products round exactly as the plain sums of their terms, in every
// coordinate, whatever the magnitudes.
TEST(MatrixProduct, RoundsAsThePlainSums) {
  // The fixed seed makes every run draw the same matrices.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<Float> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  // Mantissas in (-1, 1) scaled by 2^e, with e from -30 to 30, range from about 1e-9 to 1e9. Terms
  // of very different size make the order of the additions decide the rounding.
  auto value = [&] { return std::ldexp(mantissa(rng), exponent(rng)); };
  auto vec = [&] { return Vector(value(), value(), value()); };
  for (int i = 0; i < 2000; ++i) {
    const Matrix m(vec(), vec(), vec(), vec());
    const Vector p = vec();
    const Vector point = m * p, dir = m.TransformVector(p);
    EXPECT_EQ(point.x, PlainSum(m.off.x, m.v1.x, m.v2.x, m.v3.x, p));
    EXPECT_EQ(point.y, PlainSum(m.off.y, m.v1.y, m.v2.y, m.v3.y, p));
    EXPECT_EQ(point.z, PlainSum(m.off.z, m.v1.z, m.v2.z, m.v3.z, p));
    EXPECT_EQ(dir.x, (m.v1.x * p.x + m.v2.x * p.y) + m.v3.x * p.z);
    EXPECT_EQ(dir.y, (m.v1.y * p.x + m.v2.y * p.y) + m.v3.y * p.z);
    EXPECT_EQ(dir.z, (m.v1.z * p.x + m.v2.z * p.y) + m.v3.z * p.z);
    // n's offset is p, so mn.off must equal m * p, the point already checked above.
    const Matrix n(p, vec(), vec(), vec());
    const Matrix mn = m * n;
    // The product's offset is n's offset taken as a point through m, which adds m's offset. Its
    // axes are n's axes taken as directions, which do not.
    EXPECT_EQ(mn.off, m * n.off);
    EXPECT_EQ(mn.v1, m.TransformVector(n.v1));
    EXPECT_EQ(mn.v3, m.TransformVector(n.v3));
  }
}

TEST(MatrixInverse, UndoesAnAffineMatrix) {
  const Matrix m({1.0, -2.0, 3.5}, {2.0, 0.5, 0.0}, {-1.0, 3.0, 0.25}, {0.5, 0.0, 4.0});
  ExpectMatrixNear(m * ~m, Matrix(), 1e-14);
  ExpectMatrixNear(~m * m, Matrix(), 1e-14);
  // The inverse also undoes a point, offset included.
  ExpectVectorNear(~m * (m * Vector(7.0, -3.0, 2.0)), Vector(7.0, -3.0, 2.0), 1e-13);
}

TEST(MatrixInverse, IsNotTheTranspose) {
  // The scales 2, 4 and 0.5 are powers of two, so their inverses 0.5, 0.25 and 2 are exact. A
  // transpose would have left 2, 4 and 0.5.
  const Matrix scaled({0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {0.0, 4.0, 0.0}, {0.0, 0.0, 0.5});
  const Matrix inv = ~scaled;
  EXPECT_EQ(inv.v1, Vector(0.5, 0.0, 0.0));
  EXPECT_EQ(inv.v2, Vector(0.0, 0.25, 0.0));
  EXPECT_EQ(inv.v3, Vector(0.0, 0.0, 2.0));
}

// A determinant whose reciprocal overflows still inverts to finite values.
TEST(MatrixInverse, TinyDeterminantStaysFinite) {
  // Each axis is 1e-103, so 1/det would overflow to infinity. The diagonal of the inverse must
  // still come out near 1e103, which is checked by multiplying it back.
  const Matrix m(Vector(1, 2, 3), Vector(1e-103, 0, 0), Vector(0, 1e-103, 0), Vector(0, 0, 1e-103));
  const Matrix inv = ~m;  // the determinant, 1e-309, is subnormal: a few bits are lost
  for (const Vector* v : {&inv.off, &inv.v1, &inv.v2, &inv.v3}) EXPECT_TRUE(IsFinite(*v));
  EXPECT_NEAR(inv.v1.x * 1e-103, 1.0, 1e-6);
  EXPECT_NEAR(inv.v3.z * 1e-103, 1.0, 1e-6);
  EXPECT_EQ(inv.v1.y, 0.0);
  EXPECT_EQ(inv.v3.x, 0.0);
}

TEST(MatrixInverse, SingularGivesIdentity) {
  // v2 is twice v1, so the determinant is exactly 0 and the inverse falls back to the identity,
  // offset included.
  const Matrix flat({5.0, 6.0, 7.0}, {1.0, 2.0, 3.0}, {2.0, 4.0, 6.0}, {0.0, 0.0, 1.0});
  ASSERT_EQ(flat.GetDeterminant(), 0.0);
  EXPECT_EQ(~flat, Matrix());
  const Matrix zero{Vector(), Vector(), Vector(), Vector()};
  EXPECT_EQ(~zero, Matrix());
}

TEST(RotAxis, QuarterTurnAboutZ) {
  // A quarter turn takes x to -y, a clockwise turn seen from +z.
  const Matrix r = RotAxisToMatrix({0.0, 0.0, 1.0}, PI / 2.0);
  ExpectVectorNear(r * Vector(1.0, 0.0, 0.0), {0.0, -1.0, 0.0}, 1e-15);
  ExpectVectorNear(r * Vector(0.0, 1.0, 0.0), {1.0, 0.0, 0.0}, 1e-15);
  EXPECT_EQ(r.off, Vector());
}

TEST(RotAxis, UnnormalisedAxisAndFormula) {
  // The axis (1, 2, -2) has length 3, and scaling it by 5 must not change the result, since only
  // its direction counts.
  const Vector axis(1.0, 2.0, -2.0);  // length 3
  const Float a = 0.7;
  const Matrix r = RotAxisToMatrix(axis * 5.0, a);
  const Vector b = axis / 3.0;
  const Vector v(0.3, -1.2, 2.0);
  // Expected value: v turned by -a about the unit axis b, made of the cosine term, minus the sine
  // of the cross product, plus b's projection weighted by 1 - cos a.
  const Vector expected = v * std::cos(a) - Cross(b, v) * std::sin(a) + b * Dot(b, v) * (1.0 - std::cos(a));
  ExpectVectorNear(r * v, expected, 1e-14);
  ExpectVectorNear(r * b, b, 1e-15);  // the axis stays put
  // A determinant of 1 means the rotation neither scales nor mirrors.
  EXPECT_NEAR(r.GetDeterminant(), 1.0, 1e-14);
}

TEST(RotAxis, ZeroAxisOrZeroAngleIsIdentity) {
  EXPECT_EQ(RotAxisToMatrix(Vector(), 1.0), Matrix());
  EXPECT_EQ(RotAxisToMatrix({0.0, 1.0, 0.0}, 0.0), Matrix());
}

TEST(HpbRotation, MatchesTheProductOfAxisRotations) {
  const Float h = 0.4, p = -0.3, b = 1.1;
  // RotAxisToMatrix turns the other way round, so the right-handed Ry(h) is a turn by -h.
  const Matrix expected = RotAxisToMatrix({0.0, 1.0, 0.0}, -h) * RotAxisToMatrix({1.0, 0.0, 0.0}, -p) *
                          RotAxisToMatrix({0.0, 0.0, 1.0}, -b);
  // Heading turns about y, pitch about x and bank about z, combined in the product order heading
  // times pitch times bank.
  ExpectMatrixNear(RotationToMatrix({h, p, b}, ROTATIONORDER_HPB), expected, 1e-15);
}

TEST(HpbRotation, RoundTripsAngles) {
  // Values such as pitch ±1.5 and heading 3.1 sit near the edges of the ranges the conversion
  // returns, and every entry stays inside them.
  const Vector table[] = {
      {0.0, 0.0, 0.0},   {0.5, 0.0, 0.0},    {0.0, 0.5, 0.0},  {0.0, 0.0, 0.5},   {1.0, -0.7, 2.5},
      {-3.0, 1.2, -0.1}, {3.1, -1.5, 3.1},   {-2.0, 0.2, 1.9}, {0.25, 1.5, -2.75}, {PI / 2.0, 0.3, -PI / 2.0},
  };
  for (const Vector& angles : table) {
    SCOPED_TRACE(testing::Message() << angles.x << " " << angles.y << " " << angles.z);
    const Matrix m = RotationToMatrix(angles, ROTATIONORDER_HPB);
    ExpectVectorNear(MatrixToRotation(m, ROTATIONORDER_HPB), angles, 1e-12);
  }
}

TEST(HpbRotation, GimbalLockGivesTheSameMatrix) {
  // Exact lock: v3 on the y axis, so bank is fixed at 0 and heading carries the turn.
  for (Float p : {PI / 2.0, -PI / 2.0}) {
    Matrix m = RotationToMatrix({0.6, p, 0.2}, ROTATIONORDER_HPB);
    // v3 is set exactly onto the y axis, because the computed cosine of ±PI/2 is not exactly 0;
    // positive pitch points it to -y.
    m.v3 = {0.0, p > 0.0 ? -1.0 : 1.0, 0.0};
    const Vector r = MatrixToRotation(m, ROTATIONORDER_HPB);
    EXPECT_EQ(r.z, 0.0);
    EXPECT_NEAR(r.y, p, 1e-15);
    ExpectMatrixNear(RotationToMatrix(r, ROTATIONORDER_HPB), m, 1e-15);
  }
}

TEST(HpbRotation, ScaledMatrixGivesTheSameAngles) {
  const Vector angles(0.8, -0.4, 2.0);
  Matrix m = RotationToMatrix(angles, ROTATIONORDER_HPB);
  // Scaling each axis and moving the offset must leave the angles unchanged: only the axis
  // directions count.
  m.v1 *= 3.0;
  m.v2 *= 0.25;
  m.v3 *= 7.5;
  m.off = {10.0, 20.0, 30.0};
  ExpectVectorNear(MatrixToRotation(m, ROTATIONORDER_HPB), angles, 1e-14);
}

TEST(HpbRotation, DegenerateMatricesGiveFiniteAngles) {
  // The table holds a zero matrix, three equal axes, and a zero v1 with parallel v2 and v3. None
  // of them may produce NaN.
  const Matrix table[] = {
      Matrix(Vector(), Vector(), Vector(), Vector()),
      Matrix(Vector(), {1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}),
      Matrix(Vector(), {0.0, 2.0, 0.0}, Vector(), {0.0, 1.0, 0.0}),
  };
  for (const Matrix& m : table) {
    EXPECT_TRUE(IsFinite(MatrixToRotation(m, ROTATIONORDER_HPB)));
  }
  EXPECT_EQ(MatrixToRotation(table[0], ROTATIONORDER_HPB), Vector());
}
