/*
 * Builds bone frames from an origin, an aim direction and a helper vector, completing the other
 * axes by cross products and falling back through AxisOr when a product is exactly zero; the hip
 * frame reads its three markers straight from the container.
 */
#include "setup/bind_frames.h"

#include "frame_axes.h"
#include "ohiphandle.h"

namespace hiphandle {

Matrix PoleFrame(const Vector& o, const Vector& d, const Vector& p) {
  const Vector z = Normalize(d);
  // With z straight up and p along z, both p x z and up x z vanish, so x comes from back x z.
  const Vector x = AxisOr(Cross(p, z), AxisOr(Cross(kUpAxis, z), Cross(kBackAxis, z)));
  return Matrix(o, x, Normalize(Cross(z, x)), z);
}

Matrix SideFrame(const Vector& o, const Vector& d, const Vector& s) {
  const Vector z = Normalize(d);
  const Vector y = AxisOr(Cross(z, s), AxisOr(Cross(z, kLeftAxis), Cross(z, kBackAxis)));
  return Matrix(o, Normalize(Cross(y, z)), y, z);
}

Matrix SpineFrame(const Vector& o, const Vector& d, const Vector& r) {
  const Vector x = AxisOr(Cross(d, r), Cross(d, kBackAxis));
  // When r is parallel to the (nonzero) x, y becomes the component of d perpendicular to x.
  const Vector y = AxisOr(Cross(r, x), Cross(Cross(x, d), x));
  return Matrix(o, x, y, Normalize(Cross(x, y)));
}

Matrix UprightFrame(const Vector& o, const Vector& d, const Vector& f) {
  const Vector y = Normalize(d);
  const Vector x = AxisOr(Cross(y, f), AxisOr(Cross(y, kBackAxis), Cross(y, kUpAxis)));
  return Matrix(o, x, y, Normalize(Cross(x, y)));
}

Matrix HipFrameFromFront(const BaseContainer& bc) {
  const Vector hip = bc.GetVector(HIPHANDLE_MARKER_HIP);
  const Vector x = Normalize(bc.GetVector(HIPHANDLE_MARKER_HIP_SIDE) - hip);
  const Vector z = Normalize(hip - bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT));
  // If side and front markers line up, z x x is zero and y takes the up axis.
  return Matrix(hip, x, AxisOr(Cross(z, x), kUpAxis), z);
}

}  // namespace hiphandle
