// The skeleton root by character type, and its frame moved by the set-up offset.
#include <gtest/gtest.h>

#include "hostlayer/host.h"
#include "setup/skeleton_root.h"

namespace {

// Five nulls in a line: nodes[0] at the top ... nodes[4] the hip.
struct Chain {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* nodes[5];
  Chain() {
    for (Int32 i = 0; i < 5; ++i) {
      nodes[i] = hostlayer::AllocBareObject(Onull);
      doc->InsertObject(nodes[i], i ? nodes[i - 1] : nullptr, nullptr);
    }
  }
  ~Chain() { BaseDocument::Free(doc); }
};

TEST(SkeletonRoot, AncestorByCharacterType) {
  Chain c;
  struct { Int32 type; Int32 root; } cases[] = {{0, 3}, {1, 2}, {2, 3}, {4, 1}, {9, 3}};
  for (auto k : cases) EXPECT_EQ(hiphandle::SkeletonRoot(c.nodes[4], k.type), c.nodes[k.root]) << k.type;
  EXPECT_EQ(hiphandle::SkeletonRoot(c.nodes[1], 4), nullptr);
  EXPECT_EQ(hiphandle::SkeletonRoot(nullptr, 0), nullptr);
}

TEST(SkeletonRoot, FrameMovesTheOffsetAlongTheRootAxes) {
  Chain c;
  BaseObject* rig = hostlayer::AllocBareObject(Onull);
  c.doc->InsertObject(rig, nullptr, nullptr);
  Matrix m;
  m.off = Vector(0, 50, 0);
  m.v2 = Vector(0, 2, 0);
  c.nodes[3]->SetMg(m);
  const Matrix r = hiphandle::SkeletonFrame(rig, c.nodes[4], 0, Vector(0, 10, 0));
  EXPECT_EQ(r.off, Vector(0, 70, 0));
  EXPECT_EQ(r.v2, Vector(0, 2, 0));
  // A root missing further up: the identity.
  const Matrix none = hiphandle::SkeletonFrame(rig, c.nodes[1], 4, Vector(0, 10, 0));
  EXPECT_EQ(none.off, Vector(0, 0, 0));
  EXPECT_EQ(none.v1, Vector(1, 0, 0));
}

// A hip without a parent stands in the rig object's frame as it is, offset or not; fitting
// puts the rig on the ground below such a hip, with the world's axes.
TEST(SkeletonRoot, AHipWithoutParentHasTheRigForItsRoot) {
  Chain c;
  BaseObject* rig = hostlayer::AllocBareObject(Onull);
  c.doc->InsertObject(rig, nullptr, nullptr);
  const Matrix at(Vector(100, 5, 50), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  rig->SetMg(at);
  EXPECT_EQ(hiphandle::SkeletonFrame(rig, c.nodes[0], 0, Vector(0, 10, 0)), at);
  EXPECT_EQ(hiphandle::SkeletonFrame(rig, c.nodes[0], 4, Vector()), at);

  c.nodes[0]->SetMg(Matrix(Vector(300, 95, -200), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0)));
  EXPECT_EQ(hiphandle::GroundBelow(c.nodes[0]), Matrix(Vector(300, 0, -200), Vector(1, 0, 0), Vector(0, 1, 0),
                                                         Vector(0, 0, 1)));
  c.nodes[0]->SetMg(Matrix(Vector(0, 95, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  EXPECT_EQ(hiphandle::GroundBelow(c.nodes[0]), Matrix());
}

}  // namespace
