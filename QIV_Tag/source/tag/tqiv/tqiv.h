// The pose tag: carries the pose that the rig solved onto the character's joints, moves the
// linked IK controllers that follow the pose, and records position and rotation keys.
#pragma once

#include "plugin_api.h"

class QivIK : public TagData {
 public:
  static NodeData* Alloc();
  Bool Init(GeListNode* node) override;
  // Switching key recording on keys every joint linked in the rig once.
  Bool Message(GeListNode* node, Int32 type, void* data) override;
  Bool GetDDescription(GeListNode* node, Description* description, DESCFLAGS_DESC& flags) override;
  // Poses the joints of the rig `op` carrying the tag; always EXECUTIONRESULT_OK.
  EXECUTIONRESULT Execute(BaseTag* tag, BaseDocument* doc, BaseObject* op, BaseThread* bt, Int32 priority,
                          EXECUTIONFLAGS flags) override;
  // Keys the joint's rotation (and position when asked) at the document's current time,
  // both from its local matrix.
  virtual void RecordKeys(BaseDocument* doc, BaseObject* joint, Bool withPosition);
};

Bool RegisterQivIK();
