// Spline evaluation and parameter-container lookups.
#include <benchmark/benchmark.h>

#include "plugin_api.h"

namespace {

// Six knots is kInlineKnots, the most SplineData keeps inside the object, so this measures the
// curve stored inline. Every knot has the same small tangents.
SplineData SixKnotCurve() {
  SplineData s;
  const Float xs[] = {0.0, 0.2, 0.45, 0.6, 0.85, 1.0};
  const Float ys[] = {0.0, 0.5, -0.25, 1.0, 0.75, 0.0};
  for (int i = 0; i < 6; ++i) s.AddKnot({{xs[i], ys[i], 0.0}, {-0.05, 0.02, 0.0}, {0.05, -0.02, 0.0}});
  return s;
}

void BM_SplineGetPoint(benchmark::State& state) {
  const SplineData s = SixKnotCurve();
  Float x = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.GetPoint(x));
    // Stepping by 0.0137 and wrapping back into 0..1 spreads the evaluations over all five
    // segments, instead of repeating one point.
    x += 0.0137;
    if (x > 1.0) x -= 1.0;
  }
}
BENCHMARK(BM_SplineGetPoint);

// About 550 entries, ids spread like a rig's parameters: vectors at even, floats at odd ids.
constexpr Int32 kFirstId = 10000;
constexpr Int32 kEntries = 550;

BaseContainer RigLikeContainer() {
  BaseContainer bc;
  for (Int32 i = 0; i < kEntries; ++i) {
    // Ids are spaced by 3, so the ids between entries are absent. An even i makes an even id
    // holding a vector; an odd i makes an odd id holding a float.
    const Int32 id = kFirstId + i * 3;
    if (i % 2 == 0) {
      bc.SetVector(id, Vector(i, i + 1.0, i + 2.0));
    } else {
      bc.SetFloat(id, i * 0.5);
    }
  }
  return bc;
}

// Hits read stored ids; misses read ids between them.
void BM_ContainerGetVector(benchmark::State& state) {
  const BaseContainer bc = RigLikeContainer();
  const Int32 offset = static_cast<Int32>(state.range(0));
  Int32 i = 0;
  for (auto _ : state) {
    // 10000 + 6i is the i-th vector entry. An offset of 1 reads the absent id just after it.
    benchmark::DoNotOptimize(bc.GetVector(kFirstId + i * 6 + offset));
    // 7 and 275 share no factor, so i visits all 275 vector entries in a scattered order.
    i = (i + 7) % (kEntries / 2);
  }
}
BENCHMARK(BM_ContainerGetVector)->ArgName("miss")->Arg(0)->Arg(1);

void BM_ContainerGetFloat(benchmark::State& state) {
  const BaseContainer bc = RigLikeContainer();
  const Int32 offset = static_cast<Int32>(state.range(0));
  Int32 i = 0;
  for (auto _ : state) {
    // 10003 + 6i is the i-th float entry. An offset of 1 misses it.
    benchmark::DoNotOptimize(bc.GetFloat(kFirstId + 3 + i * 6 + offset));
    i = (i + 7) % (kEntries / 2);
  }
}
BENCHMARK(BM_ContainerGetFloat)->ArgName("miss")->Arg(0)->Arg(1);

}  // namespace
