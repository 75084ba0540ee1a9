// One walk-cycle evaluation of a standing, walking, running and climbing rig, and of a
// walking rig with all eleven IK controllers linked, measured
// through the plug-in's Execute as the host calls it (the built library loaded through the
// host layer): nanoseconds per rig-frame, and heap allocations per frame, counted by
// replacing the global allocator (the walk cycle must make none once the container holds
// every entry it writes).
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_count.h"
#include "hostlayer/host.h"
#include "ikcommon.h"
#include "ikuseposition.h"
#include "ikuserotation.h"
#include "ohiphandle.h"
#include "oqivikhand.h"

namespace {

constexpr Int32 kRigType = 1036581;
constexpr Int32 kPoseTagType = 1036700;

struct Gait {
  const char* name;
  Float speed;
  Float climb;
  Bool controllers = false;  // all eleven IK controllers linked and acting
};
constexpr Gait kGaits[] = {{"idle", 0.0, 0.0},
                           {"walk", 0.5, 0.0},
                           {"run", 1.0, 0.0},
                           {"climb", 0.5, 1.0},
                           {"walk_with_controllers", 0.7, 0.0, true}};

// The rig's controller links, with rig-local places near the body parts they pull.
struct ControllerPlace {
  Int32 link;
  Vector at;
};
constexpr ControllerPlace kControllers[] = {
    {HIPHANDLE_IK_HIP, {0, 98, 2}},          {HIPHANDLE_IK_LEFT_KNEE, {10, 60, -15}},
    {HIPHANDLE_IK_RIGHT_KNEE, {-10, 60, -15}}, {HIPHANDLE_IK_LEFT_FOOT, {8, 0, -5}},
    {HIPHANDLE_IK_RIGHT_FOOT, {-8, 0, -5}},  {HIPHANDLE_IK_CHEST, {0, 125, 2}},
    {HIPHANDLE_IK_HEAD, {0, 160, -5}},       {HIPHANDLE_IK_LEFT_ELBOW, {30, 120, 5}},
    {HIPHANDLE_IK_RIGHT_ELBOW, {-30, 120, 5}}, {HIPHANDLE_IK_LEFT_HAND, {25, 100, -15}},
    {HIPHANDLE_IK_RIGHT_HAND, {-25, 100, -15}},
};

// Plain objects carrying the controllers' parameters, every switch on, at weight 0.6.
void LinkControllers(BaseDocument* doc, BaseContainer* bc) {
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 1.0);
  for (const ControllerPlace& c : kControllers) {
    BaseObject* op = hostlayer::AllocBareObject(Onull);
    doc->InsertObject(op, nullptr, nullptr);
    op->SetMg(Matrix(c.at, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
    BaseContainer* data = op->GetDataInstance();
    data->SetFloat(IKCTRL_WEIGHT, 0.6);
    for (Int32 s : {Int32(IKCTRL_USE_POSITION), Int32(IKCTRL_USE_ROTATION), Int32(IKCTRL_BASE_RELATIVE), Int32(IKHAND_DRIVE_ELBOW),
                    Int32(IKHAND_USE_DIRECTION)}) {
      data->SetBool(s, true);
    }
    bc->SetLink(c.link, op);
  }
}

bool LoadRigLibrary() {
  static const bool loaded = [] {
    if (hostlayer::FindRegistration(kRigType)) return true;
    return hostlayer::LoadPluginLibrary(std::string(QIV_PLUGIN_DIR) + "/QIV/QIV.so").started;
  }();
  return loaded;
}

void BM_WalkCycleFrame(benchmark::State& state) {
  const Gait& gait = kGaits[state.range(0)];
  state.SetLabel(gait.name);
  if (!LoadRigLibrary()) {
    state.SkipWithError("the QIV plug-in library did not load");
    return;
  }
  BaseDocument* doc = BaseDocument::Alloc();
  hostlayer::SetActiveDocument(doc);
  BaseObject* rig = BaseObject::Alloc(kRigType);
  doc->InsertObject(rig, nullptr, nullptr);
  rig->InsertTag(hostlayer::AllocBareTag(kPoseTagType));
  BaseContainer* bc = rig->GetDataInstance();
  bc->SetBool(HIPHANDLE_BOUND, true);
  bc->SetInt32(HIPHANDLE_MODE, 3);
  bc->SetFloat(HIPHANDLE_SPEED, gait.speed);
  for (Int32 id = HIPHANDLE_LEFT_THIGH_LENGTH; id <= HIPHANDLE_RIGHT_SHIN_LENGTH; ++id) bc->SetFloat(id, 44);
  for (Int32 id = HIPHANDLE_LEFT_UPPER_ARM_LENGTH; id <= HIPHANDLE_RIGHT_FOREARM_LENGTH; ++id) bc->SetFloat(id, 25);
  if (gait.controllers) LinkControllers(doc, bc);
  auto* plugin = static_cast<ObjectData*>(rig->GetNodeData());

  Int32 frame = 0;
  auto evaluate = [&] {
    doc->SetTime(BaseTime(frame++, doc->GetFps()));
    plugin->Execute(rig, doc, nullptr, EXECUTIONPRIORITY_EXPRESSION, EXECUTIONFLAGS_EXPRESSION);
  };
  // Frame 0 resets the rig (and clears the climb); the first frames fill the container's
  // entries, which counts as allocations once.
  const long at_start = qivtest::AllocationCount();
  evaluate();
  bc->SetFloat(HIPHANDLE_CLIMB, gait.climb);
  evaluate();
  const long first_frames = qivtest::AllocationCount() - at_start;

  const long before = qivtest::AllocationCount();
  for (auto _ : state) evaluate();
  const long allocations = qivtest::AllocationCount() - before;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["allocations_first_frames"] = benchmark::Counter(static_cast<double>(first_frames));

  hostlayer::SetActiveDocument(nullptr);
  BaseDocument::Free(doc);
}
BENCHMARK(BM_WalkCycleFrame)->DenseRange(0, 4)->ArgName("gait");

}  // namespace
