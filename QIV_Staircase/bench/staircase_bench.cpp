// One evaluation of a staircase over a crowd of rigs spread over its zones and its flight,
// in each mode, loaded through the host layer as the host loads it.
#include <benchmark/benchmark.h>

#include <string>

#include "hostlayer/host.h"
#include "motionlists.h"
#include "ohiphandle.h"
#include "oqivstaircase.h"

namespace {

constexpr Int32 kStaircaseType = 1036939;
constexpr Int32 kRigType = 1036581;

// A document holding one staircase in a given mode, with `rigs` rigs as its children and all of
// them in its rig list. It owns the document and frees it on destruction.
struct Crowd {
  BaseDocument* doc = nullptr;
  BaseObject* stair = nullptr;

  Crowd(Int32 mode, Int32 rigs) {
    doc = BaseDocument::Alloc();
    hostlayer::SetActiveDocument(doc);
    stair = BaseObject::Alloc(kStaircaseType);
    doc->InsertObject(stair, nullptr, nullptr);
    BaseContainer* sc = stair->GetDataInstance();
    sc->SetInt32(STAIRCASE_MODE, mode);
    sc->SetFloat(STAIRCASE_LIFT_TARGET, 0.5);
    sc->SetData(MOTION_RIG_LIST, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
    // The list is created empty first, so that a writable pointer to it can be fetched and filled.
    auto* list = static_cast<InExcludeData*>(sc->GetCustomDataTypeWritable(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST));
    for (Int32 i = 0; i < rigs; ++i) {
      BaseObject* rig = hostlayer::AllocBareObject(kRigType);
      doc->InsertObject(rig, nullptr, stair);
      // Rigs are spread evenly from z = -500 up to just below 1100. For example, with 10 rigs, rig
      // 5 sits at z = 300.
      const Float z = -500.0 + 1600.0 * i / rigs;  // foot zone, flight, head zone
      const Float up = i % 2 ? 1.0 : -1.0;         // half walk up, half down
      // Ground height along z: 0 before the flight, 300 past z = 600, and z / 2 on the flight. So
      // z = 300 gives y = 150.
      const Float y = z < 0 ? 0 : (z > 600 ? 300 : z / 2);
      BaseContainer* bc = rig->GetDataInstance();
      bc->SetMatrix(HIPHANDLE_BASE_MATRIX,
                    Matrix(Vector((i % 7) * 15.0, y, z), Vector(up, 0, 0), Vector(0, 1, 0), Vector(0, 0, up)));
      bc->SetFloat(HIPHANDLE_SPEED, 1.0);
      bc->SetVector(HIPHANDLE_STRIDE, Vector(4, 18, 80));
      // Phases step by 0.04 and repeat every 25 rigs, so the gaits are not all in step.
      bc->SetFloat(HIPHANDLE_PHASE, (i % 25) * 0.04);
      list->InsertObject(rig);
    }
  }
  ~Crowd() {
    // The active document is cleared before it is freed, so the host layer never holds a freed
    // document.
    hostlayer::SetActiveDocument(nullptr);
    BaseDocument::Free(doc);
  }
};

void BM_StaircaseEvaluate(benchmark::State& state) {
  Crowd crowd(static_cast<Int32>(state.range(0)), static_cast<Int32>(state.range(1)));
  auto* plugin = static_cast<ObjectData*>(crowd.stair->GetNodeData());
  for (auto _ : state)
    benchmark::DoNotOptimize(plugin->Execute(crowd.stair, crowd.doc, nullptr, 4000, EXECUTIONFLAGS_EXPRESSION));
  // One item per rig per evaluation.
  state.SetItemsProcessed(state.iterations() * state.range(1));
}
// Every mode from 0 to 2 crossed with 10 and 200 rigs gives six runs.
BENCHMARK(BM_StaircaseEvaluate)->ArgNames({"mode", "rigs"})->ArgsProduct({{0, 1, 2}, {10, 200}});

}  // namespace

int main(int argc, char** argv) {
  const auto status = hostlayer::LoadPluginLibrary(std::string(QIV_PLUGIN_DIR) + "/QIV_Staircase/QIV_Staircase.so");
  // If the staircase library fails to start, the process exits with 1 before any benchmark runs.
  if (!status.started) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  hostlayer::ShutdownPlugins();
  return 0;
}
