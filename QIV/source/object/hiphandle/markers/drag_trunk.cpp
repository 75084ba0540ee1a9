// Drags of the trunk, neck and head. The hip carries its thighs and reference points, the
// chest its shoulders, collars, reference points and neck, the head its top and direction
// point; turning the hip or chest through a side or front point turns what it carries with
// it. In mode 1 the centre-line markers stay on x = 0 and the side axes along the rig's x.
#include "markers/drag.h"
#include "ohiphandle.h"

namespace hiphandle::drag {
namespace {

constexpr Float kReach = 45.0;    // hip and chest side and front points from their origin
constexpr Float kHipDown = 15.0;  // hip down point below the hip

// The left thigh and its right partner, placed as mirror images in the hip frame.
void PlaceThighs(Drag& d, const Matrix& hipFrame, const Vector& leftLocal) {
  d.Set(HIPHANDLE_MARKER_LEFT_THIGH, hipFrame * leftLocal);
  d.Set(HIPHANDLE_MARKER_RIGHT_THIGH, hipFrame * Mirror(leftLocal));
}

// The markers that the chest frame carries when it turns, re-placed in the turned frame at
// the coordinates they had in the frame at entry.
void TurnChestMarkers(Drag& d, const Matrix& turned) {
  const Matrix entry = ~d.frames.chest;
  for (Int32 id : {HIPHANDLE_MARKER_LEFT_SHOULDER, HIPHANDLE_MARKER_RIGHT_SHOULDER, HIPHANDLE_MARKER_LEFT_COLLAR,
                   HIPHANDLE_MARKER_RIGHT_COLLAR, HIPHANDLE_MARKER_NECK}) {
    d.Set(id, turned * (entry * d.Get(id)));
  }
}

// Hip front: the hip frame turns about its side axis toward the target.
void TurnHipFront(Drag& d, const Vector& p) {
  const Matrix& h = d.frames.hip;
  const Vector thigh = ~h * d.Get(HIPHANDLE_MARKER_LEFT_THIGH);
  const Vector y = Normalize(Cross(h.v1, d.CentreTarget(p) - h.off));
  const Vector z = Normalize(Cross(h.v1, y));
  PlaceThighs(d, Matrix(h.off, h.v1, y, z), thigh);
  d.Set(HIPHANDLE_MARKER_HIP_FRONT, h.off - z * kReach);
  d.Set(HIPHANDLE_MARKER_HIP_DOWN, h.off - y * kHipDown);
}

// Hip side: a new side axis toward the target (along the rig's x in mode 1), kept upright
// by the hip down point.
void TurnHipSide(Drag& d, const Vector& p) {
  const Matrix& h = d.frames.hip;
  const Vector thigh = ~h * d.Get(HIPHANDLE_MARKER_LEFT_THIGH);
  const Vector target = d.mirrored ? h.off + Vector(kReach, 0.0, 0.0) : p;
  const Vector x = Normalize(target - h.off);
  const Vector z = Normalize(Cross(x, h.off - d.Get(HIPHANDLE_MARKER_HIP_DOWN)));
  const Vector y = Normalize(Cross(z, x));
  d.Set(HIPHANDLE_MARKER_HIP_SIDE, h.off + x * kReach);
  d.Set(HIPHANDLE_MARKER_HIP_DOWN, h.off - y * kHipDown);
  d.Set(HIPHANDLE_MARKER_HIP_FRONT, h.off - z * kReach);
  PlaceThighs(d, Matrix(h.off, x, y, z), thigh);
}

// Chest side: a new side axis toward the target (along the rig's x in mode 1), kept
// upright by the chest front point.
void TurnChestSide(Drag& d, const Vector& p) {
  const Matrix& c = d.frames.chest;
  const Vector target = d.mirrored ? c.off + Vector(kReach, 0.0, 0.0) : p;
  const Vector x = Normalize(target - c.off);
  const Vector y = Normalize(Cross(x, d.Get(HIPHANDLE_MARKER_CHEST_FRONT) - c.off));
  const Vector z = Normalize(Cross(x, y));
  d.Set(HIPHANDLE_MARKER_CHEST_SIDE, c.off + x * kReach);
  d.Set(HIPHANDLE_MARKER_CHEST_FRONT, c.off - z * kReach);
  TurnChestMarkers(d, Matrix(c.off, x, y, z));
}

// Chest front: the chest frame turns about its side axis toward the target; the side point
// stays.
void TurnChestFront(Drag& d, const Vector& p) {
  const Matrix& c = d.frames.chest;
  const Vector y = Normalize(Cross(c.v1, d.CentreTarget(p) - c.off));
  const Vector z = Normalize(Cross(c.v1, y));
  d.Set(HIPHANDLE_MARKER_CHEST_FRONT, c.off - z * kReach);
  TurnChestMarkers(d, Matrix(c.off, c.v1, y, z));
}

// The left shoulder with its right partner, and both in chest-frame coordinates.
void DragLeftShoulder(Drag& d, const Vector& p) {
  const Matrix chest = ~d.frames.chest;
  d.Set(HIPHANDLE_MARKER_LEFT_SHOULDER, p);
  d.Set(HIPHANDLE_MARKER_RIGHT_SHOULDER, Mirror(p));
  d.Set(HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER, chest * p);
  d.Set(HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER, chest * Mirror(p));
}

}  // namespace

bool DragTrunk(Drag& d, Int32 index, const Vector& p) {
  switch (index) {
    case 0:
      d.MoveCarrying(HIPHANDLE_MARKER_HIP, d.CentreTarget(p),
                     {HIPHANDLE_MARKER_LEFT_THIGH, HIPHANDLE_MARKER_RIGHT_THIGH, HIPHANDLE_MARKER_HIP_SIDE,
                      HIPHANDLE_MARKER_HIP_DOWN, HIPHANDLE_MARKER_HIP_FRONT});
      return true;
    case 1:  // the right thigh has no handle: it follows in every mode
      d.Set(HIPHANDLE_MARKER_LEFT_THIGH, p);
      d.Set(HIPHANDLE_MARKER_RIGHT_THIGH, d.frames.hip * Mirror(~d.frames.hip * p));
      return true;
    case 2: TurnHipFront(d, p); return true;
    case 3: TurnHipSide(d, p); return true;
    case 24:
      d.MoveCarrying(HIPHANDLE_MARKER_CHEST, d.CentreTarget(p),
                     {HIPHANDLE_MARKER_LEFT_SHOULDER, HIPHANDLE_MARKER_RIGHT_SHOULDER, HIPHANDLE_MARKER_LEFT_COLLAR,
                      HIPHANDLE_MARKER_RIGHT_COLLAR, HIPHANDLE_MARKER_CHEST_SIDE, HIPHANDLE_MARKER_CHEST_FRONT,
                      HIPHANDLE_MARKER_NECK});
      return true;
    case 25: TurnChestSide(d, p); return true;
    case 26: TurnChestFront(d, p); return true;
    case 27: DragLeftShoulder(d, p); return true;
    case 28: d.Set(HIPHANDLE_MARKER_NECK, d.CentreTarget(p)); return true;
    case 29:  // the right collar has no handle: it follows in every mode
      d.Set(HIPHANDLE_MARKER_LEFT_COLLAR, p);
      d.Set(HIPHANDLE_MARKER_RIGHT_COLLAR, Mirror(p));
      return true;
    case 44:
      d.MoveCarrying(HIPHANDLE_MARKER_HEAD, d.CentreTarget(p),
                     {HIPHANDLE_MARKER_HEAD_TOP, HIPHANDLE_MARKER_HEAD_DIRECTION});
      return true;
    case 45: d.Set(HIPHANDLE_MARKER_HEAD_TOP, d.CentreTarget(p)); return true;
    case 46: d.Set(HIPHANDLE_MARKER_HEAD_DIRECTION, d.CentreTarget(p)); return true;
    case 47: d.Set(HIPHANDLE_MARKER_LOWER_SPINE, d.CentreTarget(p)); return true;
    case 48: d.Set(HIPHANDLE_MARKER_UPPER_SPINE, d.CentreTarget(p)); return true;
    default: return false;
  }
}

}  // namespace hiphandle::drag
