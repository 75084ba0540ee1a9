// A crowd at speed: one walking rig-frame is the rig's evaluation with the walk cycle and
// all eleven controllers linked, plus its pose tag posing the 29 joints and 30 finger
// joints, run as the host's pipeline runs them, for crowds of 1 to 1,000 characters in one
// document (time per character-frame). Then the parts: the walk cycle alone, the pose tag
// alone, a motion-curve evaluation, container reads and writes and SetMg on a joint. Every
// benchmark counts the heap allocations of its timed loop (0 expected).
//
// The full figures: build in Release and run build/tests/bench/qiv_crowd_bench (see the README).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "alloc_count.h"
#include "crowd.h"
#include "ohiphandle.h"

namespace {

// One crowd per size, built on first use and kept for the program (building a thousand
// characters takes longer than timing them).
std::map<Int32, std::unique_ptr<crowd::Crowd>> g_crowds;

crowd::Crowd* CrowdOf(Int32 count) {
  auto& c = g_crowds[count];
  if (!c) {
    c = std::make_unique<crowd::Crowd>();
    c->Populate(count, 0.6);
    for (Int32 f = 0; f < 3; ++f) c->Frame(f);  // frame 0 resets; the next ones fill every entry
  }
  hostlayer::SetActiveDocument(c->doc);
  return c.get();
}

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocations_per_frame"] = benchmark::Counter(
      static_cast<double>(qivtest::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

// Seconds per character-frame, shown by the benchmark library in its own units.
void ReportPerCharacter(benchmark::State& state, Int32 characters) {
  state.counters["per_character_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * characters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunFrames(benchmark::State& state, crowd::Crowd::Part part) {
  const Int32 count = static_cast<Int32>(state.range(0));
  crowd::Crowd* c = CrowdOf(count);
  Int32 frame = 3;
  const long before = qivtest::AllocationCount();
  for (auto _ : state) c->Frame(frame++, part);
  ReportAllocations(state, before);
  ReportPerCharacter(state, count);
}

void BM_WalkingRigFrame(benchmark::State& state) { RunFrames(state, crowd::Crowd::Part::Everything); }
BENCHMARK(BM_WalkingRigFrame)->ArgName("characters")->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WalkCycleAlone(benchmark::State& state) { RunFrames(state, crowd::Crowd::Part::Objects); }
BENCHMARK(BM_WalkCycleAlone)->ArgName("characters")->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PoseTagAlone(benchmark::State& state) { RunFrames(state, crowd::Crowd::Part::Tags); }
BENCHMARK(BM_PoseTagAlone)->ArgName("characters")->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The parts below work on the first character of a one-character crowd.
BaseObject* FirstRig() { return CrowdOf(1)->characters.front().rig; }

// Every motion curve of the rig's container, each at a point that moves along the curve.
void BM_MotionCurve(benchmark::State& state) {
  const BaseContainer& bc = *FirstRig()->GetDataInstance();
  std::vector<const SplineData*> curves;
  for (Int32 i = 0; i < bc.GetCount(); ++i)
    if (auto* s = static_cast<const SplineData*>(bc.GetCustomDataType(bc.GetIndexId(i), CUSTOMDATATYPE_SPLINE)))
      curves.push_back(s);
  if (curves.empty()) {
    state.SkipWithError("the rig has no motion curve");
    return;
  }
  size_t i = 0;
  Float x = 0.0;
  const long before = qivtest::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(curves[i]->GetPoint(x));
    if (++i == curves.size()) i = 0;
    x += 0.0137;
    if (x > 1.0) x -= 1.0;
  }
  ReportAllocations(state, before);
  state.counters["curves"] = static_cast<double>(curves.size());
}
BENCHMARK(BM_MotionCurve);

// Reads and writes of the rig's own entries, in the container's order, a few ids apart.
std::vector<Int32> EntriesOf(const BaseContainer& bc, GeDataType type) {
  std::vector<Int32> ids;
  for (Int32 i = 0; i < bc.GetCount(); ++i)
    if (bc.GetIndexData(i).GetType() == type) ids.push_back(bc.GetIndexId(i));
  return ids;
}

void BM_ContainerRead(benchmark::State& state) {
  const BaseContainer& bc = *FirstRig()->GetDataInstance();
  const std::vector<Int32> floats = EntriesOf(bc, DA_REAL), vectors = EntriesOf(bc, DA_VECTOR);
  size_t i = 0;
  const long before = qivtest::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(bc.GetFloat(floats[i % floats.size()]));
    benchmark::DoNotOptimize(bc.GetVector(vectors[i % vectors.size()]));
    i += 7;
  }
  ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ContainerRead);

void BM_ContainerWrite(benchmark::State& state) {
  BaseContainer& bc = *FirstRig()->GetDataInstance();
  const std::vector<Int32> vectors = EntriesOf(bc, DA_VECTOR);
  std::vector<Vector> saved;
  for (Int32 id : vectors) saved.push_back(bc.GetVector(id));
  size_t i = 0;
  const long before = qivtest::AllocationCount();
  for (auto _ : state) {
    const size_t k = i % vectors.size();
    bc.SetVector(vectors[k], saved[k]);
    i += 7;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_ContainerWrite);

// A knee joint moved between two places: its children's global matrices follow.
void BM_SetMgOnAJoint(benchmark::State& state) {
  BaseObject* rig = FirstRig();
  BaseObject* knee = rig->GetDataInstance()->GetObjectLink(HIPHANDLE_BONE_LEFT_KNEE, CrowdOf(1)->doc);
  if (!knee) {
    state.SkipWithError("the rig has no knee joint");
    return;
  }
  const Matrix a = knee->GetMg();
  Matrix b = a;
  b.off += Vector(0.5, 0.25, 0);
  bool flip = false;
  const long before = qivtest::AllocationCount();
  for (auto _ : state) {
    knee->SetMg((flip = !flip) ? b : a);
    benchmark::DoNotOptimize(knee->GetDown()->GetMg());
  }
  knee->SetMg(a);
  ReportAllocations(state, before);
}
BENCHMARK(BM_SetMgOnAJoint);

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!crowd::LoadSuite(&error)) {
    std::fprintf(stderr, "the plug-in libraries did not load:\n%s", error.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_crowds.clear();  // while the host layer is still there
  return 0;
}
