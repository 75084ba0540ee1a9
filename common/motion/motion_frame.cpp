/*
 * Implements the motion objects' shared frame: AddAtPriority enters an object as an expression,
 * OwnRigList and SharedRigList fetch the object's own rig list and the one held by its linked
 * object, and DrawMotionObject wraps each type's outline in the shared checks and matrix setup.
 */
#include "motion_frame.h"

#include "motionlists.h"

namespace qivmotion {

Bool AddAtPriority(BaseObject* op, PriorityList* list, Int32 priority) {
  // A null list is skipped, yet the call still reports success.
  if (list) list->Add(op, priority, EXECUTIONFLAGS_EXPRESSION);
  return true;
}

const InExcludeData* OwnRigList(const BaseContainer& bc) {
  return static_cast<const InExcludeData*>(bc.GetCustomDataType(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST));
}

const InExcludeData* SharedRigList(const BaseContainer& bc, const BaseDocument* doc) {
  // A link that does not resolve in doc yields no shared list.
  const BaseObject* lender = bc.GetObjectLink(MOTION_SHARED_LIST, doc);
  const BaseContainer* lent = lender ? lender->GetDataInstance() : nullptr;
  return lent ? OwnRigList(*lent) : nullptr;
}

DRAWRESULT DrawMotionObject(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh, Int32 enableId,
                            Outline outline) {
  const BaseContainer* bc = op ? op->GetDataInstance() : nullptr;
  if (!bc) return DRAWRESULT_ERROR;
  if (pass != DRAWPASS_OBJECT || !bc->GetBool(enableId, false)) return DRAWRESULT_OK;
  bd->SetMatrix_Matrix(op, bh->GetMg());
  outline(bd, *bc);
  return DRAWRESULT_OK;
}

}  // namespace qivmotion
