// A walking rig-frame with all eleven IK controllers linked and acting: nanoseconds per
// frame, and heap allocations per frame (counted by replacing the global allocator; the
// walk cycle must make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "hostlayer/host.h"
#include "ikcommon.h"
#include "ikuseposition.h"
#include "ikuserotation.h"
#include "object/hiphandle/hiphandle.h"
#include "ohiphandle.h"
#include "oqivikelbow.h"
#include "oqivikhand.h"

namespace {
// Counts every global operator new in the process, the benchmark library's own included; only the
// difference across the timed loop is reported, and relaxed order is enough because only the total
// is read.
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-byte request still takes one byte, so each call gets its own non-null pointer; a failed
  // malloc throws std::bad_alloc as operator new must.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the replaced new comes from malloc, so both the plain and the sized delete must hand
// it back to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr Int32 kRigType = 1036581;
constexpr Int32 kPoseTagType = 1036700;

constexpr Int32 kControllerLinks[] = {HIPHANDLE_IK_HIP,        HIPHANDLE_IK_LEFT_KNEE,   HIPHANDLE_IK_RIGHT_KNEE,
                                      HIPHANDLE_IK_LEFT_FOOT,  HIPHANDLE_IK_RIGHT_FOOT,  HIPHANDLE_IK_CHEST,
                                      HIPHANDLE_IK_HEAD,       HIPHANDLE_IK_LEFT_ELBOW,  HIPHANDLE_IK_RIGHT_ELBOW,
                                      HIPHANDLE_IK_LEFT_HAND,  HIPHANDLE_IK_RIGHT_HAND};

// Rig-local positions of the controllers, near the body parts they pull.
constexpr Vector kControllerPlaces[] = {{0, 98, 2},   {10, 60, -15}, {-10, 60, -15}, {8, 0, -5},
                                        {-8, 0, -5},  {0, 125, 2},   {0, 160, -5},   {30, 120, 5},
                                        {-30, 120, 5}, {25, 100, -15}, {-25, 100, -15}};

void BM_WalkingRigFrame(benchmark::State& state) {
  BaseDocument* doc = BaseDocument::Alloc();
  hostlayer::SetActiveDocument(doc);
  HipHandle plugin;
  BaseObject* rig = hostlayer::AllocBareObject(kRigType);
  doc->InsertObject(rig, nullptr, nullptr);
  plugin.Init(rig);
  BaseContainer* bc = rig->GetDataInstance();
  bc->SetBool(HIPHANDLE_BOUND, true);
  bc->SetInt32(HIPHANDLE_MODE, 3);
  bc->SetFloat(HIPHANDLE_SPEED, 0.7);
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 1.0);
  // Sets every parameter id from the left thigh length to the right shin length, so these ids must
  // stay contiguous.
  for (Int32 id = HIPHANDLE_LEFT_THIGH_LENGTH; id <= HIPHANDLE_RIGHT_SHIN_LENGTH; ++id) bc->SetFloat(id, 44);
  for (Int32 id = HIPHANDLE_LEFT_UPPER_ARM_LENGTH; id <= HIPHANDLE_RIGHT_FOREARM_LENGTH; ++id) bc->SetFloat(id, 24);
  rig->InsertTag(hostlayer::AllocBareTag(kPoseTagType));
  // Eleven is the length of both arrays; link i is paired with place i, so the two arrays must
  // keep the same order.
  for (int i = 0; i < 11; ++i) {
    BaseObject* c = hostlayer::AllocBareObject(Onull);
    doc->InsertObject(c, nullptr, nullptr);
    // Identity axes: each controller only gets a rig-local position.
    c->SetMg(Matrix(kControllerPlaces[i], Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
    BaseContainer* data = c->GetDataInstance();
    data->SetFloat(IKCTRL_WEIGHT, 0.6);
    data->SetBool(IKCTRL_USE_POSITION, true);
    data->SetBool(IKCTRL_USE_ROTATION, true);
    data->SetBool(IKHAND_DRIVE_ELBOW, true);
    data->SetBool(IKHAND_USE_DIRECTION, true);
    data->SetBool(IKELBOW_USE_DIRECTION, true);
    bc->SetLink(kControllerLinks[i], c);
  }

  Int32 frame = 0;
  auto evaluate = [&] {
    // Pre-increment starts at frame 1 and moves time one frame per call.
    doc->SetTime(BaseTime(++frame, doc->GetFps()));
    plugin.Execute(rig, doc, nullptr, EXECUTIONPRIORITY_EXPRESSION, EXECUTIONFLAGS_EXPRESSION);
  };
  evaluate();  // the first frame fills the container's entries
  const long before = g_allocations.load();
  for (auto _ : state) evaluate();
  // For example, 50 allocations over 1000 iterations report 0.05.
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));

  // Clears the active document before freeing it, so the host layer keeps no pointer to it.
  hostlayer::SetActiveDocument(nullptr);
  BaseDocument::Free(doc);
}
BENCHMARK(BM_WalkingRigFrame);

}  // namespace
