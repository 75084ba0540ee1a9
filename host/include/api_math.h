// Scalar, vector and matrix types of the host layer, with the exact-zero rules the
// plug-ins depend on: normalising a zero vector gives the zero vector and a singular
// matrix inverts to the identity. No epsilons anywhere.
#pragma once

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Host types keep default visibility inside plug-ins built with hidden visibility.
#pragma GCC visibility push(default)

using Int32 = int32_t;
using UInt32 = uint32_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using Float = double;
using Float64 = double;
using Bool = bool;
using UChar = unsigned char;
using Char = char;

constexpr Float PI = 3.14159265358979323846;

struct Vector {
  Float x = 0.0, y = 0.0, z = 0.0;

  constexpr Vector() = default;
  constexpr explicit Vector(Float v) : x(v), y(v), z(v) {}
  constexpr Vector(Float ax, Float ay, Float az) : x(ax), y(ay), z(az) {}

  Vector operator+(const Vector& b) const { return {x + b.x, y + b.y, z + b.z}; }
  Vector operator-(const Vector& b) const { return {x - b.x, y - b.y, z - b.z}; }
  Vector operator-() const { return {-x, -y, -z}; }
  Vector operator*(Float s) const { return {x * s, y * s, z * s}; }
  Vector operator/(Float s) const { return {x / s, y / s, z / s}; }
  Vector& operator+=(const Vector& b) { x += b.x; y += b.y; z += b.z; return *this; }
  Vector& operator-=(const Vector& b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
  Vector& operator*=(Float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vector& b) const { return x == b.x && y == b.y && z == b.z; }
  bool operator!=(const Vector& b) const { return !(*this == b); }

  Float GetLength() const { return std::sqrt(x * x + y * y + z * z); }
  Float GetSquaredLength() const { return x * x + y * y + z * z; }
  // Unit vector; a vector of length exactly 0 gives the zero vector.
  Vector GetNormalized() const {
    Float len = GetLength();
    if (len == 0.0) return Vector();
    return {x / len, y / len, z / len};
  }
};

using Vector64 = Vector;

inline Vector operator*(Float s, const Vector& v) { return v * s; }
inline Float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector Cross(const Vector& a, const Vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Float Len(const Vector& v) { return v.GetLength(); }
inline Vector Normalize(const Vector& v) { return v.GetNormalized(); }

// Offset `off` and axes v1, v2, v3: M * p = off + p.x*v1 + p.y*v2 + p.z*v3.
struct Matrix {
  Vector off;
  Vector v1{1.0, 0.0, 0.0};
  Vector v2{0.0, 1.0, 0.0};
  Vector v3{0.0, 0.0, 1.0};

  constexpr Matrix() = default;
  constexpr Matrix(const Vector& o, const Vector& a1, const Vector& a2, const Vector& a3)
      : off(o), v1(a1), v2(a2), v3(a3) {}

  // A point: offset plus the axes scaled by its coordinates.
  Vector operator*(const Vector& p) const { return Combine(off, p); }
  // A direction: the axes only.
  Vector TransformVector(const Vector& d) const { return Combine(Vector(), d, false); }
  // (A * B) * p == A * (B * p).
  Matrix operator*(const Matrix& b) const {
    return {(*this) * b.off, TransformVector(b.v1), TransformVector(b.v2), TransformVector(b.v3)};
  }
  bool operator==(const Matrix& b) const {
    return off == b.off && v1 == b.v1 && v2 == b.v2 && v3 == b.v3;
  }
  bool operator!=(const Matrix& b) const { return !(*this == b); }

  Float GetDeterminant() const { return Dot(v1, Cross(v2, v3)); }

 private:
  // ((start + v1 * c.x) + v2 * c.y) + v3 * c.z, the first term left out for a direction:
  // x and y side by side in one register, in the same order of operations as z, so that
  // every coordinate rounds as the plain sums do.
  Vector Combine(const Vector& start, const Vector& c, bool withStart = true) const {
#if defined(__SSE2__)
    const __m128d cx = _mm_set1_pd(c.x), cy = _mm_set1_pd(c.y), cz = _mm_set1_pd(c.z);
    const __m128d a1 = _mm_mul_pd(_mm_loadu_pd(&v1.x), cx);
    __m128d xy = withStart ? _mm_add_pd(_mm_loadu_pd(&start.x), a1) : a1;
    xy = _mm_add_pd(xy, _mm_mul_pd(_mm_loadu_pd(&v2.x), cy));
    xy = _mm_add_pd(xy, _mm_mul_pd(_mm_loadu_pd(&v3.x), cz));
    Vector r;
    _mm_storeu_pd(&r.x, xy);
    r.z = (withStart ? start.z + v1.z * c.x : v1.z * c.x) + v2.z * c.y + v3.z * c.z;
    return r;
#else
    const Vector a1 = v1 * c.x;
    return (withStart ? start + a1 : a1) + v2 * c.y + v3 * c.z;
#endif
  }
};

using Matrix64 = Matrix;

// Full affine inverse (never the transpose); a determinant of exactly 0 gives the identity.
Matrix operator~(const Matrix& m);
inline Matrix Inverse(const Matrix& m) { return ~m; }

// Rotation about `axis` by `angle` (radians): identity for a zero axis or a zero angle,
// otherwise R(v) = v*cos(a) - (b x v)*sin(a) + b*(b.v)*(1 - cos(a)), b the unit axis.
Matrix RotAxisToMatrix(const Vector& axis, Float angle);

// Rotation orders for the matrix <-> angle conversions. Order 6 is heading-pitch-bank:
// m = Ry(h) * Rx(p) * Rz(b), angles returned as (h, p, b).
enum ROTATIONORDER : Int32 { ROTATIONORDER_HPB = 6 };
Vector MatrixToRotation(const Matrix& m, ROTATIONORDER order);
Matrix RotationToMatrix(const Vector& angles, ROTATIONORDER order);

// Lower bound tested first: lo when lo > x, else hi when x > hi, else x.
inline Float ClampValue(Float x, Float lo, Float hi) {
  if (lo > x) return lo;
  if (x > hi) return hi;
  return x;
}

inline Float Abs(Float x) { return std::fabs(x); }
inline Float Sin(Float x) { return std::sin(x); }
inline Float Cos(Float x) { return std::cos(x); }
inline Float Sqrt(Float x) { return std::sqrt(x); }
inline Float ATan2(Float y, Float x) { return std::atan2(y, x); }
inline Float ACos(Float x) { return std::acos(x); }
inline Float ASin(Float x) { return std::asin(x); }
inline Float Max(Float a, Float b) { return a > b ? a : b; }
inline Float Min(Float a, Float b) { return a < b ? a : b; }

#pragma GCC visibility pop
