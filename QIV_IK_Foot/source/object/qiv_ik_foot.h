// The IK Foot controller: the rig's target for one foot, with heel roll, toe bend and bank.
#pragma once

#include "plugin_api.h"

class QIVIKFootObject : public ObjectData {
 public:
  static NodeData* Alloc();
  Bool Init(GeListNode* node) override;
  Bool Message(GeListNode* node, Int32 type, void* data) override;
  DRAWRESULT Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) override;
  EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                          EXECUTIONFLAGS flags) override;
};

Bool RegisterQIVIKFoot();
