// The seat: the one rig linked to it is captured within its radius, walked to an approach
// point, turned onto the front point, sat down (or stood there facing the seat) for a
// while, stood up and sent off in the exit direction, and released outside the radius.
#pragma once

#include "plugin_api.h"

class QIVSitObject : public ObjectData {
 public:
  static NodeData* Alloc();
  Bool Init(GeListNode* node) override;
  Bool Message(GeListNode* node, Int32 type, void* data) override;
  DRAWRESULT Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) override;
  Bool AddToExecution(BaseObject* op, PriorityList* list) override;
  EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                          EXECUTIONFLAGS flags) override;
};

Bool RegisterQIVSit();
