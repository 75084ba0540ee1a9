// One pose-tag evaluation posing the 24 joints it poses of a 29-joint figure and its 30
// finger joints, all eleven controllers following; the counter reports the heap allocations
// per evaluation (0 expected).
#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "full_figure.h"
#include "tag/tqiv/tqiv.h"

namespace {

void BM_PoseTagEvaluation(benchmark::State& state) {
  BaseDocument* doc = BaseDocument::Alloc();
  hostlayer::SetActiveDocument(doc);
  BaseObject* rig = hostlayer::AllocBareObject(qivtag::kRigType);
  doc->InsertObject(rig, nullptr, nullptr);
  BaseTag* node = hostlayer::AllocBareTag(1036700);
  rig->InsertTag(node);
  node->GetDataInstance()->SetBool(IKTAG_ENABLED, true);
  tagtest::BuildFigure(doc, rig);
  QivIK tag;
  tag.Execute(node, doc, rig, nullptr, 0, EXECUTIONFLAGS_EXPRESSION);

  const long before = qivtest::AllocationCount();
  for (auto _ : state) tag.Execute(node, doc, rig, nullptr, 0, EXECUTIONFLAGS_EXPRESSION);
  state.counters["allocs_per_eval"] =
      static_cast<double>(qivtest::AllocationCount() - before) / static_cast<double>(state.iterations());

  hostlayer::SetActiveDocument(nullptr);
  BaseDocument::Free(doc);
}
BENCHMARK(BM_PoseTagEvaluation)->Unit(benchmark::kNanosecond);

}  // namespace
