// The IK Head controller: the rig's target for the head.
#pragma once

#include "plugin_api.h"

class QIVIKHeadObject : public ObjectData {
 public:
  static NodeData* Alloc();
  Bool Init(GeListNode* node) override;
  Bool Message(GeListNode* node, Int32 type, void* data) override;
  DRAWRESULT Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) override;
  EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                          EXECUTIONFLAGS flags) override;
};

Bool RegisterQIVIKHead();
