// Body measures: the lengths of the spine and the chest that the trunk layers keep.
#include "ohiphandle.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void MeasureBody(WalkState& w) {
  const BaseContainer& bc = *w.bc;
  const Vector upperSpine = bc.GetVector(HIPHANDLE_MARKER_UPPER_SPINE);
  w.spine_length = Len(upperSpine - bc.GetVector(HIPHANDLE_MARKER_HIP));
  w.chest_length = Len(bc.GetVector(HIPHANDLE_MARKER_CHEST) - upperSpine);
}

}  // namespace hiphandle::walk
