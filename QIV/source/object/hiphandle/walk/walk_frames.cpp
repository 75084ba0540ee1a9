// The state's start: the rig's pointers, the walking base frame and the rig object's global
// matrix, read once for the controller stages and the root motion, and their inverses.
#include "ohiphandle.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void StartWalkState(WalkState& w, BaseObject* op, BaseContainer* bc, BaseDocument* doc) {
  w.op = op;
  w.bc = bc;
  w.doc = doc;
  w.base_matrix = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
  w.rig_matrix = op->GetMg();
  w.base_inverse = ~w.base_matrix;
  w.rig_inverse = ~w.rig_matrix;
}

}  // namespace hiphandle::walk
