// The state's start: the rig's pointers, the walking base frame and the rig object's global
// matrix, read once for the controller stages and the root motion, and their inverses.
#include "finite_values.h"
#include "ohiphandle.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// The base frame the walk starts from: the stored one. Where that is not finite (anything
// may write into it: a motion object, a script) the walk goes on from the last base frame
// it stored itself, or, before it stored one, from the rig object's matrix, where document
// time 0 puts it.
Matrix StartingBase(const BaseContainer& bc, const Matrix& rig) {
  const Matrix stored = bc.GetMatrix(HIPHANDLE_BASE_MATRIX);
  if (IsFinite(stored)) return stored;
  const Matrix last = bc.GetMatrix(HIPHANDLE_LAST_BASE_MATRIX, rig);
  if (IsFinite(last)) return last;
  return IsFinite(rig) ? rig : Matrix();
}

}  // namespace

void StartWalkState(WalkState& w, BaseObject* op, BaseContainer* bc, BaseDocument* doc) {
  w.op = op;
  w.bc = bc;
  w.doc = doc;
  w.rig_matrix = op->GetMg();
  w.base_matrix = StartingBase(*bc, w.rig_matrix);
  w.base_inverse = ~w.base_matrix;
  w.rig_inverse = ~w.rig_matrix;
}

}  // namespace hiphandle::walk
