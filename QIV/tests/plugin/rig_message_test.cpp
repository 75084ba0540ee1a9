// The rig's message handling as an artist meets it in the panel: walk-setting mirrors,
// the head and hip markers in mirrored editing (mode 1), the right thigh kept mirrored,
// and messages that must change nothing.
#include <set>

#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

using hostlayer::PanelSetParameter;
using rigtest::ChangedIds;

class RigMessageTest : public rigtest::RigTest {
 protected:
  // Sets a parameter in the panel and returns the ids whose values changed.
  std::set<Int32> Set(Int32 id, const GeData& value) {
    const BaseContainer before = *bc;
    EXPECT_EQ(PanelSetParameter(rig, id, value), hostlayer::PanelResult::Done);
    return ChangedIds(before, *bc);
  }
  void SetMode(Int32 mode) { bc->SetInt32(HIPHANDLE_MODE, mode); }
};

struct MirrorCase {
  Int32 floatId;
  Float value;
  Int32 vectorId;
  Vector expected;  // from the other Floats' defaults
};

const MirrorCase kMirrorCases[] = {
    {HIPHANDLE_STAIR_STEP_HEIGHT, 20.0, HIPHANDLE_STAIR_STEP, {0, 20, 37}},
    {HIPHANDLE_STAIR_STEP_DEPTH, 30.0, HIPHANDLE_STAIR_STEP, {0, 19, 30}},
    {HIPHANDLE_WALK_10558_X, 5.0, HIPHANDLE_WALK_10558, {5, 1, 1}},
    {HIPHANDLE_WALK_10569_X, 0.7, HIPHANDLE_WALK_10569, {0.7, 1, 1}},
    {HIPHANDLE_WALK_10569_Y, 3.0, HIPHANDLE_WALK_10569, {0.5, 3, 1}},
    {HIPHANDLE_STRIDE_X, 6.0, HIPHANDLE_STRIDE, {6, 18, 80}},
    {HIPHANDLE_STRIDE_Y, 25.0, HIPHANDLE_STRIDE, {4, 25, 80}},
    {HIPHANDLE_STRIDE_Z, 90.0, HIPHANDLE_STRIDE, {4, 18, 90}},
    {HIPHANDLE_WALK_10530_X, 12.0, HIPHANDLE_WALK_10530, {12, 30, 0}},
    {HIPHANDLE_WALK_10530_Y, 40.0, HIPHANDLE_WALK_10530, {15, 40, 0}},
    {HIPHANDLE_WALK_10507_X, 7.0, HIPHANDLE_WALK_10507, {7, 2, 1}},
    {HIPHANDLE_WALK_10507_Y, 7.0, HIPHANDLE_WALK_10507, {2, 7, 1}},
    {HIPHANDLE_WALK_10507_Z, 7.0, HIPHANDLE_WALK_10507, {2, 2, 7}},
    {HIPHANDLE_WALK_10508_X, -1.0, HIPHANDLE_WALK_10508, {-1, 3, 3}},
    {HIPHANDLE_WALK_10508_Y, -1.0, HIPHANDLE_WALK_10508, {2, -1, 3}},
    {HIPHANDLE_WALK_10508_Z, -1.0, HIPHANDLE_WALK_10508, {2, 3, -1}},
};

// The whole vector is rebuilt from the Floats, whatever it held (e.g. a staircase's step).
TEST_F(RigMessageTest, SettingAWalkFloatRebuildsOnlyItsVector) {
  for (const MirrorCase& c : kMirrorCases) {
    SCOPED_TRACE(c.floatId);
    bc->SetVector(c.vectorId, Vector(-9.0, -9.0, -9.0));
    const BaseContainer defaults = *bc;
    const std::set<Int32> changed = Set(c.floatId, c.value);
    EXPECT_EQ(bc->GetVector(c.vectorId), c.expected);
    EXPECT_EQ(changed, (std::set<Int32>{c.floatId, c.vectorId}));
    *bc = defaults;  // the next row starts from the default Floats
  }
}

TEST_F(RigMessageTest, HeadMarkersStayOnTheCentrePlaneInMode1) {
  bc->SetVector(HIPHANDLE_MARKER_HEAD, Vector(2, 160, 0));
  bc->SetVector(HIPHANDLE_MARKER_HEAD_DIRECTION, Vector(-1, 165, -10));
  const std::set<Int32> changed = Set(HIPHANDLE_MARKER_HEAD_TOP, Vector(3, 170, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HEAD), Vector(0, 160, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HEAD_TOP), Vector(0, 170, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HEAD_DIRECTION), Vector(0, 165, -10));
  EXPECT_EQ(changed, (std::set<Int32>{HIPHANDLE_MARKER_HEAD, HIPHANDLE_MARKER_HEAD_TOP,
                                      HIPHANDLE_MARKER_HEAD_DIRECTION}));
}

TEST_F(RigMessageTest, HeadMarkerEditStaysAsSetOutsideMode1) {
  SetMode(0);
  const std::set<Int32> changed = Set(HIPHANDLE_MARKER_HEAD_TOP, Vector(3, 175, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HEAD_TOP), Vector(3, 175, 0));
  EXPECT_EQ(changed, (std::set<Int32>{HIPHANDLE_MARKER_HEAD_TOP}));
}

TEST_F(RigMessageTest, HipMarkerIsCentredAndHipSideFollowsInMode1) {
  for (const Vector& hip : {Vector(5, 100, 2.5), Vector(-60, 100, 2.5)}) {
    Set(HIPHANDLE_MARKER_HIP, hip);
    EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP), Vector(0, 100, 2.5));
    EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_SIDE), Vector(45, 100, 2.5));
    EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_RIGHT_THIGH), Vector(-8.6, 95, -5));
    EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), Vector(0, 100, -42.5));
  }
}

TEST_F(RigMessageTest, LeftThighIsMirroredIntoTheRightThigh) {
  SetMode(0);
  const std::set<Int32> changed = Set(HIPHANDLE_MARKER_LEFT_THIGH, Vector(10, 95, -5));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_RIGHT_THIGH), Vector(-10, 95, -5));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), Vector(0, 100, -42.5));
  EXPECT_EQ(changed, (std::set<Int32>{HIPHANDLE_MARKER_LEFT_THIGH, HIPHANDLE_MARKER_RIGHT_THIGH}));
}

// A hip frame turned a quarter about y (x axis -z, z axis +x): the mirror is taken in the
// frame, and the hip front is put 45 units in front of the hip along the frame.
TEST_F(RigMessageTest, HipSyncMirrorsInTheTurnedHipFrame) {
  SetMode(0);
  bc->SetVector(HIPHANDLE_MARKER_HIP_SIDE, Vector(0, 100, -42.5));
  bc->SetVector(HIPHANDLE_MARKER_HIP_FRONT, Vector(-45, 100, 2.5));
  const std::set<Int32> changed = Set(HIPHANDLE_MARKER_LEFT_THIGH, Vector(4, 96, -1.5));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_RIGHT_THIGH), Vector(4, 96, 6.5));
  EXPECT_EQ(changed, (std::set<Int32>{HIPHANDLE_MARKER_LEFT_THIGH, HIPHANDLE_MARKER_RIGHT_THIGH}));

  bc->SetVector(HIPHANDLE_MARKER_HIP_FRONT, Vector(-90, 100, 2.5));
  Set(HIPHANDLE_MARKER_HIP_SIDE, Vector(0, 100, -42.5));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), Vector(-45, 100, 2.5));
}

TEST_F(RigMessageTest, HipFrontEditMirrorsTheThighAndWritesNothingElse) {
  SetMode(0);
  bc->SetVector(HIPHANDLE_MARKER_HIP_SIDE, Vector(0, 100, -42.5));
  bc->SetVector(HIPHANDLE_MARKER_LEFT_THIGH, Vector(4, 96, -1.5));
  const std::set<Int32> changed = Set(HIPHANDLE_MARKER_HIP_FRONT, Vector(-45, 100, 2.5));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_RIGHT_THIGH), Vector(4, 96, 6.5));
  EXPECT_EQ(changed, (std::set<Int32>{HIPHANDLE_MARKER_HIP_FRONT, HIPHANDLE_MARKER_RIGHT_THIGH}));
}

TEST_F(RigMessageTest, HipFrontIsCentredInMode1) {
  const std::set<Int32> changed = Set(HIPHANDLE_MARKER_HIP_FRONT, Vector(7, 100, -42.5));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), Vector(0, 100, -42.5));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_RIGHT_THIGH), Vector(-8.6, 95, -5));
  EXPECT_EQ(changed, std::set<Int32>{});
}

TEST_F(RigMessageTest, SettingTheRightThighChangesNothingElse) {
  SetMode(0);
  const std::set<Int32> changed = Set(HIPHANDLE_MARKER_RIGHT_THIGH, Vector(-20, 90, 0));
  EXPECT_EQ(changed, (std::set<Int32>{HIPHANDLE_MARKER_RIGHT_THIGH}));
}

// Messages that no handler takes: other types, no record, a deeper DescID, an unlisted
// button. Every one answers true and leaves the container alone.
TEST_F(RigMessageTest, UnhandledMessagesChangeNothing) {
  bc->SetFloat(HIPHANDLE_WALK_10569_X, 0.7);
  const BaseContainer before = *bc;
  const DescID deeper(DescLevel(HIPHANDLE_WALK_10569_X), DescLevel(1000));
  DescriptionPostSetValue setDeeper;
  setDeeper.descid = &deeper;
  DescriptionPostSetValue setNothing;
  DescriptionCommand pressOther;
  pressOther.id = DescID(HIPHANDLE_MODE);
  struct Case {
    Int32 type;
    void* data;
  };
  const Case cases[] = {
      {MSG_UPDATE, nullptr},
      {MSG_DESCRIPTION_POSTSETPARAMETER, nullptr},
      {MSG_DESCRIPTION_POSTSETPARAMETER, &setNothing},
      {MSG_DESCRIPTION_POSTSETPARAMETER, &setDeeper},
      {MSG_DESCRIPTION_COMMAND, nullptr},
      {MSG_DESCRIPTION_COMMAND, &pressOther},
  };
  for (const Case& c : cases) EXPECT_TRUE(rig->Message(c.type, c.data));
  EXPECT_EQ(ChangedIds(before, *bc), std::set<Int32>{});
}

}  // namespace
