// Test helpers for the IK controller libraries: vector comparison and the expected drawing
// of a gizmo in the handles pass.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "hostlayer/host.h"

// Readable vectors and matrices in failure messages.
inline void PrintTo(const Vector& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Matrix& m, std::ostream* os) {
  *os << "[off ";
  PrintTo(m.off, os);
  *os << " v1 ";
  PrintTo(m.v1, os);
  *os << " v2 ";
  PrintTo(m.v2, os);
  *os << " v3 ";
  PrintTo(m.v3, os);
  *os << "]";
}

namespace iktest {

inline constexpr Vector kWhite{1.0, 1.0, 1.0};
inline constexpr Vector kOrange{1.0, 0.66, 0.09};

inline void ExpectVectorNear(const Vector& got, const Vector& want, double tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// One drawing call after the drawing matrix: a pen colour, a line, a circle or a handle dot.
struct Expected {
  hostlayer::DrawCall::Kind kind;
  Vector a, b;  // pen colour; line ends; circle centre and -; handle point and -
  Vector axis1, axis2;
};
inline Expected Pen(const Vector& c) { return {hostlayer::DrawCall::SetPen, c, {}, {}, {}}; }
inline Expected Line(const Vector& a, const Vector& b) { return {hostlayer::DrawCall::Line, a, b, {}, {}}; }
inline Expected Dot(const Vector& p) { return {hostlayer::DrawCall::Handle, p, {}, {}, {}}; }
inline Expected Circle(const Vector& center, const Vector& axis1, const Vector& axis2) {
  return {hostlayer::DrawCall::Circle, center, {}, axis1, axis2};
}
// A wire sphere: circles about the origin in the XY, ZY and ZX planes.
inline std::vector<Expected> Sphere(Float r) {
  const Vector x(r, 0, 0), y(0, r, 0), z(0, 0, r);
  return {Circle({}, x, y), Circle({}, z, y), Circle({}, z, x)};
}
inline std::vector<Expected> Join(std::initializer_list<std::vector<Expected>> parts) {
  std::vector<Expected> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The drawing of `op` recorded in `vp` by DrawObject: nothing in the object pass; in the
// handles pass the drawing matrix set to op's global matrix, then exactly `want` (line and
// handle flags 2, handle type 3, pen flags 0, circles' third axis (0, 0, 1)); both passes OK.
inline void ExpectGizmo(const hostlayer::Viewport& vp, BaseObject* op, const std::vector<Expected>& want,
                        double tol = 0.0) {
  std::vector<hostlayer::DrawCall> calls;
  for (const auto& c : vp.Calls()) {
    ASSERT_EQ(c.node, op->GetNodeId());
    ASSERT_EQ(c.pass, DRAWPASS_HANDLES) << "drawn outside the handles pass";
    calls.push_back(c);
  }
  ASSERT_EQ(calls.size(), want.size() + 1);
  EXPECT_EQ(calls[0].kind, hostlayer::DrawCall::SetMatrix);
  EXPECT_EQ(calls[0].matrix, op->GetMg());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("drawing call " + std::to_string(i + 1));
    const hostlayer::DrawCall& c = calls[i + 1];
    const Expected& w = want[i];
    ASSERT_EQ(c.kind, w.kind);
    EXPECT_EQ(c.matrix, op->GetMg());
    switch (w.kind) {
      case hostlayer::DrawCall::SetPen:
        EXPECT_EQ(c.a, w.a);
        EXPECT_EQ(c.flags, 0);
        break;
      case hostlayer::DrawCall::Line:
        ExpectVectorNear(c.a, w.a, tol);
        ExpectVectorNear(c.b, w.b, tol);
        EXPECT_EQ(c.flags, NOCLIP_D);
        break;
      case hostlayer::DrawCall::Handle:
        ExpectVectorNear(c.a, w.a, tol);
        EXPECT_EQ(c.flags, NOCLIP_D);
        EXPECT_EQ(c.handleType, DRAWHANDLE_BIG);
        break;
      case hostlayer::DrawCall::Circle:
        ExpectVectorNear(c.circle.off, w.a, tol);
        EXPECT_EQ(c.circle.v1, w.axis1);
        EXPECT_EQ(c.circle.v2, w.axis2);
        EXPECT_EQ(c.circle.v3, Vector(0, 0, 1));
        break;
      case hostlayer::DrawCall::SetMatrix:
        ADD_FAILURE() << "the drawing matrix is set once, first";
        break;
    }
  }
  ASSERT_EQ(vp.Results().size(), 2u);
  for (const auto& r : vp.Results()) EXPECT_EQ(r.result, DRAWRESULT_OK);
}

}  // namespace iktest
