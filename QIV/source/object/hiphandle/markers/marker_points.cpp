/*
 * Turns a MarkerPoint into a rig-local position, applying whichever frame the point names. The
 * frames are taken once at construction.
 */
#include "markers/marker_points.h"

#include "bone_table.h"

namespace hiphandle {

// Only a reference to bc is kept, so the container must outlive the placer.
MarkerPlacer::MarkerPlacer(const BaseContainer& bc)
    : bc_(bc), leftFoot_(LeftFootFrame(bc)), rightFoot_(RightFootFrame(bc)), chest_(ChestFrame(bc)) {}

Vector MarkerPlacer::operator()(const MarkerPoint& point) const {
  Vector local = bc_.GetVector(point.id);
  // For a bank pivot, this adds the pivot offset to the ball point before the foot frame is
  // applied.
  if (point.plus != 0) local += bc_.GetVector(point.plus);
  switch (point.space) {
    case PointSpace::LeftFoot: return leftFoot_ * local;
    case PointSpace::RightFoot: return rightFoot_ * local;
    case PointSpace::Chest: return chest_ * local;
    case PointSpace::Rig: break;
  }
  return local;
}

}  // namespace hiphandle
