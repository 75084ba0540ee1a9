#include "setup/bind_frames.h"

#include "ohiphandle.h"

namespace hiphandle {

Matrix PoleFrame(const Vector& o, const Vector& d, const Vector& p) {
  const Vector z = Normalize(d);
  const Vector x = Normalize(Cross(p, z));
  return Matrix(o, x, Normalize(Cross(z, x)), z);
}

Matrix SideFrame(const Vector& o, const Vector& d, const Vector& s) {
  const Vector z = Normalize(d);
  const Vector y = Normalize(Cross(z, s));
  return Matrix(o, Normalize(Cross(y, z)), y, z);
}

Matrix ReferenceFrame(const Vector& o, const Vector& d, const Vector& r) {
  const Vector x = Normalize(Cross(d, r));
  const Vector y = Normalize(Cross(r, x));
  return Matrix(o, x, y, Normalize(Cross(x, y)));
}

Matrix UprightFrame(const Vector& o, const Vector& d, const Vector& f) {
  const Vector y = Normalize(d);
  const Vector x = Normalize(Cross(y, f));
  return Matrix(o, x, y, Normalize(Cross(x, y)));
}

Matrix HipFrameFromFront(const BaseContainer& bc) {
  const Vector hip = bc.GetVector(HIPHANDLE_MARKER_HIP);
  const Vector x = Normalize(bc.GetVector(HIPHANDLE_MARKER_HIP_SIDE) - hip);
  const Vector z = Normalize(hip - bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT));
  return Matrix(hip, x, Normalize(Cross(z, x)), z);
}

}  // namespace hiphandle
