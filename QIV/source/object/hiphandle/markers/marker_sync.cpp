// Marker edits that pull other markers along: in mode 1 (mirrored editing) the head and
// hip markers stay on the centre plane, and in every mode the right thigh marker mirrors
// the left one across the hip frame.
#include "hiphandle_message.h"
#include "ohiphandle.h"

namespace hiphandle {
namespace {

bool Mirrored(const BaseContainer& bc) { return bc.GetInt32(HIPHANDLE_MODE) == 1; }

void CentreMarker(BaseContainer& bc, Int32 id) {
  Vector v = bc.GetVector(id);
  v.x = 0.0;
  bc.SetVector(id, v);
}

// The right thigh marker := the left thigh marker mirrored across the y-z plane of `hip`.
void MirrorThigh(BaseContainer& bc, const Matrix& hip) {
  const Vector l = ~hip * bc.GetVector(HIPHANDLE_MARKER_LEFT_THIGH);
  bc.SetVector(HIPHANDLE_MARKER_RIGHT_THIGH, hip * Vector(-l.x, l.y, l.z));
}

}  // namespace

void KeepHeadSymmetric(const MessageContext& m, Int32) {
  if (!Mirrored(*m.bc)) return;
  for (Int32 id : {HIPHANDLE_MARKER_HEAD, HIPHANDLE_MARKER_HEAD_TOP, HIPHANDLE_MARKER_HEAD_DIRECTION})
    CentreMarker(*m.bc, id);
}

// The hip, left thigh or hip side marker was set: the side direction leads the hip frame.
void SyncHipMarkers(const MessageContext& m, Int32) {
  BaseContainer& bc = *m.bc;
  if (Mirrored(bc)) {
    CentreMarker(bc, HIPHANDLE_MARKER_HIP);
    bc.SetVector(HIPHANDLE_MARKER_HIP_SIDE, bc.GetVector(HIPHANDLE_MARKER_HIP) + Vector(45.0, 0.0, 0.0));
  }
  const Vector p = bc.GetVector(HIPHANDLE_MARKER_HIP);
  const Vector s = bc.GetVector(HIPHANDLE_MARKER_HIP_SIDE);
  const Vector f = bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT);
  const Vector x = Normalize(s - p);
  const Vector z = Normalize(p - f);
  const Vector y = Normalize(Cross(z, x));
  MirrorThigh(bc, Matrix(p, x, y, z));
  bc.SetVector(HIPHANDLE_MARKER_HIP_FRONT, p - z * 45.0);
}

// The hip front marker was set: the front direction leads and x is made orthogonal to it.
void SyncHipFront(const MessageContext& m, Int32) {
  BaseContainer& bc = *m.bc;
  if (Mirrored(bc)) CentreMarker(bc, HIPHANDLE_MARKER_HIP_FRONT);
  const Vector p = bc.GetVector(HIPHANDLE_MARKER_HIP);
  const Vector s = bc.GetVector(HIPHANDLE_MARKER_HIP_SIDE);
  const Vector f = bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT);
  const Vector z = Normalize(p - f);
  const Vector y = Normalize(Cross(z, s - p));
  const Vector x = Normalize(Cross(y, z));
  MirrorThigh(bc, Matrix(p, x, y, z));
}

}  // namespace hiphandle
