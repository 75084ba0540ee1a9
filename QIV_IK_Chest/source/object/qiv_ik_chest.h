// The IK Chest controller: the rig's target for the chest, with collars and spine of its own.
#pragma once

#include "plugin_api.h"

class QIVIKChestObject : public ObjectData {
 public:
  static NodeData* Alloc();
  Bool Init(GeListNode* node) override;
  Bool Message(GeListNode* node, Int32 type, void* data) override;
  DRAWRESULT Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) override;
  Bool AddToExecution(BaseObject* op, PriorityList* list) override;
  EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                          EXECUTIONFLAGS flags) override;
};

Bool RegisterQIVIKChest();
