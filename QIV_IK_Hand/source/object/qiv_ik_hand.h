// The IK Hand controller: the rig's target for one hand, with a direction handle.
#pragma once

#include "plugin_api.h"

class QIVIKHandObject : public ObjectData {
 public:
  static NodeData* Alloc();
  Bool Init(GeListNode* node) override;
  Bool Message(GeListNode* node, Int32 type, void* data) override;
  DRAWRESULT Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) override;
  EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                          EXECUTIONFLAGS flags) override;
};

Bool RegisterQIVIKHand();
