// One evaluation of a curve, a magnet or a reflector over a crowd of rigs spread across its
// zone, and of a crowd of seats each driving its own rig through its stages, loaded through
// the host layer as the host loads them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hostlayer/host.h"
#include "motionlists.h"
#include "ohiphandle.h"
#include "oqivsit.h"

namespace {

constexpr Int32 kRigType = 1036581;
constexpr Int32 kSeatType = 1036896;
constexpr Int32 kTypes[] = {1036887, 1036933, 1036934};  // curve, magnet, reflector

struct Doc {
  BaseDocument* doc = BaseDocument::Alloc();
  Doc() { hostlayer::SetActiveDocument(doc); }
  ~Doc() {
    hostlayer::SetActiveDocument(nullptr);
    BaseDocument::Free(doc);
  }
  BaseObject* Rig(const Vector& at, Float heading) {
    BaseObject* rig = hostlayer::AllocBareObject(kRigType);
    doc->InsertObject(rig, nullptr, nullptr);
    BaseContainer* bc = rig->GetDataInstance();
    bc->SetMatrix(HIPHANDLE_BASE_MATRIX, Matrix(at, Vector(heading, 0, 0), Vector(0, 1, 0), Vector(0, 0, heading)));
    bc->SetFloat(HIPHANDLE_SPEED, 1.0);
    return rig;
  }
};

// Rigs on a grid over the zones of all three objects (most inside, some outside), half
// walking toward +z and half toward -z.
void BM_SteerCrowd(benchmark::State& state) {
  Doc d;
  const Int32 rigs = static_cast<Int32>(state.range(1));
  BaseObject* op = BaseObject::Alloc(kTypes[state.range(0)]);
  d.doc->InsertObject(op, nullptr, nullptr);
  BaseContainer* bc = op->GetDataInstance();
  bc->SetData(MOTION_RIG_LIST, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
  auto* list = static_cast<InExcludeData*>(bc->GetCustomDataTypeWritable(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST));
  for (Int32 i = 0; i < rigs; ++i)
    list->InsertObject(d.Rig(Vector(-300.0 + (i % 13) * 50.0, 0, -500.0 + (i % 17) * 60.0), i % 2 ? 1.0 : -1.0));
  auto* plugin = static_cast<ObjectData*>(op->GetNodeData());
  for (auto _ : state) benchmark::DoNotOptimize(plugin->Execute(op, d.doc, nullptr, 3000, EXECUTIONFLAGS_EXPRESSION));
  state.SetItemsProcessed(state.iterations() * rigs);
}
BENCHMARK(BM_SteerCrowd)->ArgNames({"object", "rigs"})->ArgsProduct({{0, 1, 2}, {10, 200}});

// Seats whose rigs start beside the front point, so that the timed evaluations run the
// turn, the sit-down and the seated stages.
void BM_SeatCrowd(benchmark::State& state) {
  Doc d;
  const Int32 seats = static_cast<Int32>(state.range(0));
  std::vector<BaseObject*> ops;
  for (Int32 i = 0; i < seats; ++i) {
    BaseObject* seat = BaseObject::Alloc(kSeatType);
    d.doc->InsertObject(seat, nullptr, nullptr);
    seat->SetMl(Matrix(Vector(i * 1000.0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
    BaseContainer* bc = seat->GetDataInstance();
    bc->SetFloat(SIT_SEAT_WIDTH, 20);
    bc->SetFloat(SIT_SEAT_DEPTH, 10);
    bc->SetLink(SIT_RIG, d.Rig(Vector(i * 1000.0 + 8, 0, -22), -1.0));
    ops.push_back(seat);
  }
  for (auto _ : state)
    for (BaseObject* seat : ops)
      benchmark::DoNotOptimize(
          static_cast<ObjectData*>(seat->GetNodeData())->Execute(seat, d.doc, nullptr, 3000, EXECUTIONFLAGS_EXPRESSION));
  state.SetItemsProcessed(state.iterations() * seats);
}
BENCHMARK(BM_SeatCrowd)->ArgNames({"seats"})->Arg(10)->Arg(200);

}  // namespace

int main(int argc, char** argv) {
  for (const char* name : {"QIV_Curve", "QIV_Magnet", "QIV_Reflector", "QIV_Sit"}) {
    const auto status =
        hostlayer::LoadPluginLibrary(std::string(QIV_PLUGIN_DIR) + "/" + name + "/" + name + ".so");
    if (!status.started) return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  hostlayer::ShutdownPlugins();
  return 0;
}
