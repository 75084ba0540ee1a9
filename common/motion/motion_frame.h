// The frame shared by the motion-object libraries (staircase, seat, curve, magnet,
// reflector): the slot in the expression pipeline, the passes over the rig
// lists and the drawing frame. An object keeps no state of its own: every evaluation reads
// and writes the containers of its rigs afresh, by the rig's parameter ids.
#pragma once

#include "plugin_api.h"

namespace qivmotion {

// The rigs evaluate at 3000; the staircase runs after all of them, so that its writes act
// on each rig's next evaluation.
inline constexpr Int32 kPriorityWithRigs = EXECUTIONPRIORITY_EXPRESSION;
inline constexpr Int32 kPriorityAfterRigs = EXECUTIONPRIORITY_DYNAMICS;

// AddToExecution of every motion object: one entry at `priority`, as an expression.
Bool AddAtPriority(BaseObject* op, PriorityList* list, Int32 priority);

// Which list a rig was found in: the object's own, or the one lent by the linked object.
enum class ListPass { kOwn, kShared };

// The object's own rig list, or null when it has none.
const InExcludeData* OwnRigList(const BaseContainer& bc);
// The rig list of the object linked at MOTION_SHARED_LIST: any linked object whose container
// holds a list at the same id lends it, whatever its type and its enable switch.
const InExcludeData* SharedRigList(const BaseContainer& bc, const BaseDocument* doc);

// Calls step(rig container, index in the list, pass) for every entry of `list` that resolves
// in `doc` to a node with a container; the entries are not type-tested. A node listed twice
// is visited twice, each time from what the visit before it wrote.
template <class Step>
void ForEachListedRig(const InExcludeData* list, const BaseDocument* doc, ListPass pass, Step&& step) {
  if (!list) return;
  const Int32 count = list->GetObjectCount();
  for (Int32 i = 0; i < count; ++i) {
    BaseList2D* node = list->ObjectFromIndex(doc, i);
    BaseContainer* rig = node ? node->GetDataInstance() : nullptr;
    if (rig) step(*rig, i, pass);
  }
}

// The own list, then the lent one, the index counting from 0 in each.
template <class Step>
void ForEachRig(const BaseContainer& bc, const BaseDocument* doc, Step&& step) {
  ForEachListedRig(OwnRigList(bc), doc, ListPass::kOwn, step);
  ForEachListedRig(SharedRigList(bc, doc), doc, ListPass::kShared, step);
}

// The outline of one object type, in the object's own space.
using Outline = void (*)(BaseDraw* bd, const BaseContainer& bc);

// The motion objects' Draw: ERROR without an object or container; OK without drawing outside
// the object pass or while the switch `enableId` is off; otherwise sets the drawing matrix
// to the object's own, draws the outline and returns OK.
DRAWRESULT DrawMotionObject(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh, Int32 enableId,
                            Outline outline);

// The second drawing colour of the motion objects (white is the first).
inline constexpr Vector kLilac{0.66, 0.6, 1.0};
// The reflector's reflecting face.
inline constexpr Vector kRed{1.0, 0.25, 0.25};

}  // namespace qivmotion
