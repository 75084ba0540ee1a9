// Animation tracks, curves and keys.
#include <gtest/gtest.h>

#include <vector>

#include "plugin_api.h"
#include "hostlayer/host.h"

namespace {

// Each test gets a bare null object to hang tracks on. Hooks are reset on both sides so that an
// allocation refusal set by one test cannot reach the next.
class TrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostlayer::hooks::Reset();
    node = hostlayer::AllocBareObject(Onull);
    ASSERT_NE(node, nullptr);
  }
  void TearDown() override {
    BaseObject::Free(node);
    hostlayer::hooks::Reset();
  }
  // A two-level channel id: a vector parameter, then one real component of it.
  static DescID Channel(Int32 param, Int32 component) {
    return DescID(DescLevel(param, DTYPE_VECTOR, 0), DescLevel(component, DTYPE_REAL, 0));
  }
  BaseObject* node = nullptr;
};

// Key times in index order, so comparing the vector checks the curve's ordering.
std::vector<Float> KeyTimes(const CCurve* curve) {
  std::vector<Float> times;
  for (Int32 i = 0; i < curve->GetKeyCount(); ++i) times.push_back(curve->GetKey(i)->GetTime().Get());
  return times;
}

}  // namespace

TEST_F(TrackTest, KeysStayInTimeOrder) {
  CTrack* track = CTrack::Alloc(node, Channel(903, VECTOR_X));
  ASSERT_NE(track, nullptr);
  CCurve* curve = track->GetCurve();
  ASSERT_NE(curve, nullptr);
  // The default GetCurve() call above created the curve, so the call that may not create now finds
  // that same curve.
  EXPECT_EQ(track->GetCurve(CCURVE_CURVE, false), curve);
  struct Case {
    Float seconds;
    Int32 index;
  };
  // Each insertion reports where the key landed. 1.0 goes to 0, and 0.2 goes before it to 0. 3.0
  // goes after both to 2, 2.0 goes between 1.0 and 3.0 to 2, and -1.0 goes before all to 0.
  const Case cases[] = {{1.0, 0}, {0.2, 0}, {3.0, 2}, {2.0, 2}, {-1.0, 0}};
  for (const Case& c : cases) {
    // Starting at -7 makes the check fail if AddKey leaves the index unwritten.
    Int32 index = -7;
    CKey* key = curve->AddKey(BaseTime(c.seconds), &index);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(index, c.index) << c.seconds;
    EXPECT_EQ(key->GetTime().Get(), c.seconds);
  }
  EXPECT_EQ(KeyTimes(curve), (std::vector<Float>{-1.0, 0.2, 1.0, 2.0, 3.0}));
  CTrack::Free(track);
  // Free also sets the caller's pointer to null.
  EXPECT_EQ(track, nullptr);
}

TEST_F(TrackTest, FindKeyMatchesExactTimeOnly) {
  CTrack* track = CTrack::Alloc(node, Channel(904, VECTOR_Y));
  CCurve* curve = track->GetCurve();
  CKey* a = curve->AddKey(BaseTime(1, 25));
  CKey* b = curve->AddKey(BaseTime(2, 25));
  Int32 index = -7;
  EXPECT_EQ(curve->FindKey(BaseTime(2, 25), &index, FINDANIM_EXACT), b);
  EXPECT_EQ(index, 1);
  // Without a mode the search still needs the exact time.
  EXPECT_EQ(curve->FindKey(BaseTime(4, 100)), a);  // the same time, written differently
  // 1.5/25 s is 0.06 s, which lies between the two keys, yet no key comes back and the index
  // becomes -1. A time past the last key finds nothing either.
  EXPECT_EQ(curve->FindKey(BaseTime(1.5, 25), &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(curve->FindKey(BaseTime(9.0)), nullptr);
  CTrack::Free(track);
}

TEST_F(TrackTest, AddingAtAnExistingTimeReturnsThatKey) {
  CTrack* track = CTrack::Alloc(node, Channel(903, VECTOR_Z));
  CCurve* curve = track->GetCurve();
  CKey* key = curve->AddKey(BaseTime(0.5));
  key->SetValue(curve, 4.25);
  // Setting a value does not mark the key filled; FillKey does, and it keeps the value that was
  // set.
  EXPECT_FALSE(key->IsFilled());
  EXPECT_TRUE(track->FillKey(nullptr, node, key));
  EXPECT_TRUE(key->IsFilled());
  EXPECT_EQ(key->GetValue(), 4.25);
  Int32 index = -7;
  // 1/2 s equals the key's 0.5 s, so AddKey hands back the existing key at index 0 instead of
  // adding a second.
  EXPECT_EQ(curve->AddKey(BaseTime(1, 2), &index), key);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(curve->GetKeyCount(), 1);
  // The returned key is the curve's own, so a change through it shows at index 0.
  key->SetValue(curve, -1.0);
  EXPECT_EQ(curve->GetKey(0)->GetValue(), -1.0);
  EXPECT_FALSE(track->FillKey(nullptr, node, nullptr));
  CTrack::Free(track);
}

TEST_F(TrackTest, CurveCreatedOnlyWhenAsked) {
  CTrack* track = CTrack::Alloc(node, Channel(903, VECTOR_X));
  EXPECT_EQ(track->GetCurve(CCURVE_CURVE, false), nullptr);
  EXPECT_NE(track->GetCurve(CCURVE_CURVE, true), nullptr);
  CTrack::Free(track);
}

TEST_F(TrackTest, NodeKeepsTracksSortedAndFindsThem) {
  // The ids are inserted out of order. The sorted list puts the one-level 903 before its
  // components, then orders by parameter and component.
  const DescID ids[] = {Channel(904, VECTOR_Y), Channel(903, VECTOR_Z), Channel(904, VECTOR_X),
                        Channel(903, VECTOR_X), DescID(903),            Channel(903, VECTOR_Y)};
  EXPECT_EQ(node->GetFirstCTrack(), nullptr);
  for (const DescID& id : ids) node->InsertTrackSorted(CTrack::Alloc(node, id));
  const DescID sorted[] = {DescID(903),            Channel(903, VECTOR_X), Channel(903, VECTOR_Y),
                           Channel(903, VECTOR_Z), Channel(904, VECTOR_X), Channel(904, VECTOR_Y)};
  ASSERT_EQ(node->GetTrackCount(), 6);
  for (Int32 i = 0; i < 6; ++i) EXPECT_EQ(node->GetTrack(i)->GetDescriptionID(), sorted[i]) << i;
  EXPECT_EQ(node->GetFirstCTrack(), node->GetTrack(0));

  EXPECT_EQ(node->FindCTrack(Channel(904, VECTOR_X)), node->GetTrack(4));
  // Levels without data type compare by id.
  EXPECT_EQ(node->FindCTrack(DescID(DescLevel(903), DescLevel(VECTOR_Y))), node->GetTrack(2));
  EXPECT_EQ(node->FindCTrack(Channel(905, VECTOR_X)), nullptr);
  // A one-level id does not match a track whose id has two levels.
  EXPECT_EQ(node->FindCTrack(DescID(904)), nullptr);
}

TEST_F(TrackTest, AllocRefusedByHost) {
  // Exactly one allocation is refused: the next Alloc fails and the one after it succeeds.
  hostlayer::hooks::RefuseNextAllocations(1);
  EXPECT_EQ(CTrack::Alloc(node, Channel(903, VECTOR_X)), nullptr);
  CTrack* track = CTrack::Alloc(node, Channel(903, VECTOR_X));
  EXPECT_NE(track, nullptr);
  CTrack::Free(track);
}
