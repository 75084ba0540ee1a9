// Reading markers from bones runs on every frame of every rig in mode 4; posing bones
// from markers on every marker edit. Both on a full figure of 29 linked joints.
#include <benchmark/benchmark.h>

#include "hostlayer/host.h"
#include "object/hiphandle/bone_table.h"
#include "object/hiphandle/hiphandle.h"
#include "ohiphandle.h"

namespace {

using namespace hiphandle;

// A document with a rig and a figure at the bone-table frames of its default markers,
// every joint linked, the hip joint under a turned root.
struct Scene {
  BaseDocument* doc = BaseDocument::Alloc();
  HipHandle plugin;
  BaseObject* rig = hostlayer::AllocBareObject(1036581);
  BaseContainer* bc = rig->GetDataInstance();

  Scene() {
    doc->InsertObject(rig, nullptr, nullptr);
    plugin.Init(rig);
    const BoneFrames frames = ComputeBoneFrames(*bc);
    BaseObject* root = BaseObject::Alloc(Onull);
    doc->InsertObject(root, nullptr, nullptr);
    root->SetMg(Matrix(Vector(10, 0, 5), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)));
    BaseObject* joints[kBoneCount];
    for (Int32 i = 0; i < kBoneCount; ++i) {
      joints[i] = BaseObject::Alloc(Ojoint);
      const Int32 parent = kBoneTable[i].parent;
      doc->InsertObject(joints[i], parent == kRigRoot ? root : joints[parent], nullptr);
      joints[i]->SetMg(frames[i]);
      bc->SetLink(kBoneTable[i].link, joints[i]);
    }
  }
  ~Scene() { BaseDocument::Free(doc); }
};

void BM_ReadMarkersFromBones(benchmark::State& state) {
  Scene s;
  for (auto _ : state) s.plugin.ReadMarkersFromBones(s.rig, s.bc, s.doc);
}
BENCHMARK(BM_ReadMarkersFromBones);

void BM_PoseBonesFromMarkers(benchmark::State& state) {
  Scene s;
  const Matrix mg = s.rig->GetMg();
  for (auto _ : state) s.plugin.PoseBonesFromMarkers(mg, s.bc, s.doc);
}
BENCHMARK(BM_PoseBonesFromMarkers);

}  // namespace
