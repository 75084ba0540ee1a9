// Building a scene by script and freeing it, side by side and in one chain: the time per
// object stays the same from 10^3 to 10^5 objects.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "script.h"

namespace {

// `count` joints: all under the first (flat), or each under the one before (chain).
std::string SceneScript(int count, bool chain) {
  std::ostringstream text;
  text << "object j0 Joint\n";
  for (int i = 1; i < count; ++i) text << "object j" << i << " Joint j" << (chain ? i - 1 : 0) << "\n";
  return text.str();
}

void BM_BuildScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = SceneScript(count, state.range(1) != 0);
  for (auto _ : state) {
    BaseDocument* doc = BaseDocument::Alloc();
    std::ostringstream notes;
    {
      qivhost::Script script(doc, ".", notes);
      std::istringstream in(text);
      if (!script.Run(in)) state.SkipWithError(script.Error().c_str());
    }
    BaseDocument::Free(doc);
  }
  state.counters["per_object"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildScene)
    ->ArgNames({"objects", "chain"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
