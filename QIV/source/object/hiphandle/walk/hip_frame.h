// The walk cycle's hip frame from its working hip points: origin the hip point, x toward
// the hip side point, y square to x and the direction from the hip front point back.
#pragma once

#include "walk/walk_state.h"

namespace hiphandle::walk {

inline Matrix WorkingHipFrame(const WalkState& w) {
  const Vector x = Normalize(w.hip_side - w.hip);
  const Vector y = Normalize(Cross(w.hip - w.hip_front, x));
  return Matrix(w.hip, x, y, Normalize(Cross(x, y)));
}

}  // namespace hiphandle::walk
