// The rig's life cycle in the class itself: allocation, Init on a bare node, and the
// library's message entry.
#include <gtest/gtest.h>

#include "object/hiphandle/hiphandle.h"
#include "object/hiphandle/hiphandle_defaults.h"
#include "ohiphandle.h"
#include "bare_rig_fixture.h"
#include "plugin_env.h"

namespace {

using rigtest::kRigType;
constexpr Int32 kDefaultCount = 503;

using InitTest = rigtest::BareRigTest<>;

TEST_F(InitTest, WritesEveryDefaultWithTheGlobalMatrixAsBase) {
  ASSERT_TRUE(plugin.Init(rig));
  EXPECT_EQ(bc->GetCount(), kDefaultCount);
  ASSERT_NE(rig->GetMg(), rig->GetMl());
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), rig->GetMg());
  EXPECT_EQ(bc->GetInt32(HIPHANDLE_MODE), 1);
}

TEST_F(InitTest, WithoutContainerWritesNothing) {
  hostlayer::hooks::SetContainerMissing(rig, true);
  EXPECT_FALSE(plugin.Init(rig));
  hostlayer::hooks::SetContainerMissing(rig, false);
  EXPECT_EQ(bc->GetCount(), 0);
}

// A bound, animated rig goes back to every default; what Init does not write stays.
TEST_F(InitTest, SecondInitResetsDefaultsAndKeepsTheRest) {
  ASSERT_TRUE(plugin.Init(rig));
  BaseObject* joint = hostlayer::AllocBareObject(Ojoint);
  doc->InsertObject(joint, nullptr, nullptr);
  const Matrix bindLocal(Vector(4, 5, 6), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1));
  bc->SetBool(HIPHANDLE_BOUND, true);
  bc->SetInt32(HIPHANDLE_MODE, 3);
  bc->SetLink(HIPHANDLE_CHARACTER, joint);
  bc->SetFloat(HIPHANDLE_CYCLE_POSITION, 12.5);
  bc->SetMatrix(HIPHANDLE_BIND_OFFSET_HIP, bindLocal);
  // Never written by Init.
  bc->SetMatrix(HIPHANDLE_BIND_ML_HIP, bindLocal);
  bc->SetMatrix(HIPHANDLE_BIND_OFFSET_LEFT_FOOT, bindLocal);
  bc->SetLink(HIPHANDLE_BONE_LEFT_HAND, joint);
  bc->SetVector(HIPHANDLE_LEFT_PINKY_POINT_1, Vector(7, 8, 9));
  bc->SetFloat(HIPHANDLE_LEFT_SHIN_LENGTH, 41.5);
  rig->SetMl(Matrix(Vector(-3, 0, 8), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));

  ASSERT_TRUE(plugin.Init(rig));

  EXPECT_EQ(bc->GetCount(), kDefaultCount + 5);
  EXPECT_FALSE(bc->GetBool(HIPHANDLE_BOUND));
  EXPECT_EQ(bc->GetInt32(HIPHANDLE_MODE), 1);
  EXPECT_EQ(bc->GetObjectLink(HIPHANDLE_CHARACTER, doc), nullptr);
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_CYCLE_POSITION), 0.0);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BIND_OFFSET_HIP), Matrix());
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), rig->GetMg());
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BIND_ML_HIP), bindLocal);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BIND_OFFSET_LEFT_FOOT), bindLocal);
  EXPECT_EQ(bc->GetObjectLink(HIPHANDLE_BONE_LEFT_HAND, doc), joint);
  EXPECT_EQ(bc->GetVector(HIPHANDLE_LEFT_PINKY_POINT_1), Vector(7, 8, 9));
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_LEFT_SHIN_LENGTH), 41.5);
}

// A curve whose spline data the host cannot create is stored without knots; the next
// curve and every other default are written as usual.
TEST_F(InitTest, CurveWithoutSplineDataIsStoredEmpty) {
  ASSERT_GE(hiphandle::kCurveDefaultCount, 2);
  const Int32 first = hiphandle::kCurveDefaults[0].id;
  const Int32 second = hiphandle::kCurveDefaults[1].id;
  hostlayer::hooks::FailNextCustomData(1);

  ASSERT_TRUE(plugin.Init(rig));

  EXPECT_EQ(bc->GetCount(), kDefaultCount);
  const GeData& empty = bc->GetData(first);
  EXPECT_EQ(empty.GetType(), DA_CUSTOMDATATYPE);
  EXPECT_EQ(empty.GetCustomTypeId(), CUSTOMDATATYPE_SPLINE);
  const auto* none = static_cast<const SplineData*>(bc->GetCustomDataType(first, CUSTOMDATATYPE_SPLINE));
  EXPECT_TRUE(none == nullptr || none->GetKnotCount() == 0);
  const auto* curve = static_cast<const SplineData*>(bc->GetCustomDataType(second, CUSTOMDATATYPE_SPLINE));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetKnotCount(), hiphandle::kCurveDefaults[1].knotCount);
}

TEST(RigAlloc, ClearedInstanceOrNullWhenRefused) {
  hostlayer::hooks::Reset();
  NodeData* a = HipHandle::Alloc();
  NodeData* b = HipHandle::Alloc();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(dynamic_cast<HipHandle*>(a), nullptr);
  delete a;
  delete b;
  hostlayer::hooks::RefuseNextAllocations(1);
  EXPECT_EQ(HipHandle::Alloc(), nullptr);
  hostlayer::hooks::Reset();
}

// Linked into this test program the library finds no string resource beside it: the
// message entry still answers false, for the resource message as for any other.
TEST(RigLibrary, MessagesAnswerFalseEvenWhenTheResourceIsMissing) {
  for (Int32 id : {Int32(HOSTMSG_INIT_RESOURCES), 2, 17, 0}) EXPECT_FALSE(PluginMessage(id, nullptr)) << id;
  EXPECT_FALSE(g_resource.IsLoaded());
}

}  // namespace
