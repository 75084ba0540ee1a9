// The rig object: a stateless bundle of behaviour over the parameters of its node's
// container. The methods are defined in the files named beside them.
#pragma once

#include "plugin_api.h"

namespace hiphandle {
// The pose tag that carries a rig's solved pose onto its joints.
inline constexpr Int32 kPoseTagType = 1036700;

// The bytes a settings-file load may still read; `ranOut` once a read needed more. Beside
// it, what the reads met: `sawCR` once a line ended at a CR, `lineCut` when the last line
// read was longer than ReadLine keeps.
struct ReadBudget {
  Int64 left = 0;
  Bool ranOut = false;
  Bool sawCR = false;
  Bool lineCut = false;
};
}  // namespace hiphandle

class HipHandle : public ObjectData {
 public:
  static NodeData* Alloc();

  // Host node methods, in the order of the host's virtual table.
  Bool Init(GeListNode* node) override;                                      // hiphandle.cpp
  Bool Message(GeListNode* node, Int32 type, void* data) override;           // hiphandle_message.cpp
  Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_ENABLE flags,
                    const BaseContainer* itemDesc) override;                 // hiphandle.cpp
  Bool SetDParameter(GeListNode* node, const DescID& id, const GeData& value,
                     DESCFLAGS_SET& flags) override;                         // finite_input.cpp
  DRAWRESULT Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) override;  // markers/draw_markers.cpp
  Bool AddToExecution(BaseObject* op, PriorityList* list) override;          // hiphandle.cpp
  EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                          EXECUTIONFLAGS flags) override;                    // hiphandle_execute.cpp
  Int32 GetHandleCount(BaseObject* op) override;                             // markers/handles.cpp
  void GetHandle(BaseObject* op, Int32 i, HandleInfo& info) override;        // markers/handles.cpp
  void SetHandle(BaseObject* op, Int32 i, Vector p, const HandleInfo& info) override;  // markers/drag.cpp

  // The rig's own operations. None uses the instance: everything comes in as arguments.
  virtual void EvaluateWalkCycle(BaseObject* op, BaseContainer* bc, BaseDocument* doc);     // walk/evaluate_walk_cycle.cpp
  virtual void FitMarkersToBones(BaseObject* op, BaseContainer* bc, BaseDocument* doc);     // bones/fit_markers_to_bones.cpp
  virtual void ReadMarkersFromBones(BaseObject* op, BaseContainer* bc, BaseDocument* doc);  // bones/read_markers_from_bones.cpp
  virtual void PoseBonesFromMarkers(const Matrix& mg, BaseContainer* bc, BaseDocument* doc);  // bones/pose_bones_from_markers.cpp
  virtual Bool WriteText(BaseFile* file, String text);                                      // hiphandle_settings.cpp
  virtual Bool ReadLine(BaseFile* file, String& line, hiphandle::ReadBudget& budget);        // hiphandle_settings.cpp
  virtual Bool ParseVectorLine(String line, Float& x, Float& y, Float& z);                  // hiphandle_settings.cpp
  virtual Bool ParseFloatLine(String line, Float& v);                                       // hiphandle_settings.cpp
  virtual Bool SavePrefFile(BaseFile* file, const BaseContainer& bc);                       // hiphandle_settings.cpp
  virtual Bool SaveWalkFile(BaseFile* file, const BaseContainer& bc);                       // hiphandle_settings.cpp
  virtual void LinkJointsByLongNames(BaseContainer* bc, BaseObject* first);                 // setup/link_joints_by_name.cpp
  virtual void LinkJointsByShortNames(BaseContainer* bc, BaseObject* first);                // setup/link_joints_by_name.cpp
};

Bool RegisterHipHandle();
