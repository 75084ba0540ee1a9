// Reading markers from bones (mode 4): each marker from its bone's rig-local matrix times
// its bind offset, relative to the hip joint's parent; the rig object lined up with the
// skeleton; empty links skipping exactly their writes.
#include <gtest/gtest.h>

#include <set>

#include "joint_figure_support.h"
#include "ohiphandle.h"
#include "plugin/container_diff.h"

namespace {

using namespace hiphandle;
using rigtest::VectorNear;

const Vector kUp(0, 10, 0);

// A figure of the default markers' frames (identity bind offsets: bound where it stands),
// whose hip joint is then raised by 10 units, carrying every joint with it.
class ReadMarkersTest : public rigtest::FigureRigTest {
 protected:
  void SetUp() override {
    FigureRigTest::SetUp();
    SetUpFigure(kUp);
  }
  void Read() { plugin.ReadMarkersFromBones(rig, bc, doc); }
  Vector Moved(Int32 row) const { return frames[row].off + kUp; }
};

TEST_F(ReadMarkersTest, MarkersFollowTheJoints) {
  Read();
  for (const rigtest::JointMarker& o : rigtest::kJointMarkers)
    EXPECT_TRUE(VectorNear(bc->GetVector(o.marker), Moved(o.row))) << o.marker;

  // Points at fixed distances along the frames' axes.
  const Matrix& hip = frames[kBoneHip];
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), Moved(kBoneHip) - hip.v3 * 45.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP_DOWN), Moved(kBoneHip) - hip.v2 * 15.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP_SIDE), Moved(kBoneHip) + hip.v1 * 45.0));
  const Matrix& chest = frames[kBoneChest];
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_CHEST_FRONT), Moved(kBoneChest) - chest.v3 * 45.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_CHEST_SIDE), Moved(kBoneChest) + chest.v1 * 45.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_ELBOW_POLE),
                         Moved(kBoneLeftElbow) + frames[kBoneLeftElbow].v2 * 15.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_HAND_TIP),
                         Moved(kBoneLeftHand) + frames[kBoneLeftHand].v3 * 15.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION),
                         Moved(kBoneLeftHand) + frames[kBoneLeftForearm].v2 * 15.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_RIGHT_KNEE_POLE),
                         Moved(kBoneRightKnee) + frames[kBoneRightKnee].v2 * 15.0));
}

// Nothing but the markers and foot points reading writes, and the collar tips.
TEST_F(ReadMarkersTest, WritesOnlyMarkersAndFootPoints) {
  const BaseContainer before = *bc;
  Read();
  const std::set<Int32> allowed = {10000, 10001, 10002, 10003, 10004, 10005, 10006, 10015, 10016, 10018, 10020,
                                   10024, 10025, 10026, 10028, 10030, 10035, 10036, 10037, 10038, 10039, 10052,
                                   10053, 10054, 10055, 10070, 10071, 10074, 10100, 10101, 10119, 10120, 10121,
                                   10122, 10123, 10124, 10125, 10126, 10200, 10202, 10203, 10210, 10211, 10212,
                                   10213, 10214, 10215, 10216, 10217, 10223, 10224};
  for (Int32 id : rigtest::ChangedIds(before, *bc)) EXPECT_TRUE(allowed.count(id)) << id;
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP), Moved(kBoneHip)));
}

TEST_F(ReadMarkersTest, NoHipLinkChangesNothing) {
  bc->SetLink(HIPHANDLE_CHARACTER, nullptr);
  figure.root->SetMg(Matrix(Vector(3, 4, 5), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  const BaseContainer before = *bc;
  const Matrix mg = rig->GetMg();
  Read();
  EXPECT_TRUE(rigtest::ChangedIds(before, *bc).empty());
  EXPECT_EQ(rig->GetMg(), mg);
  EXPECT_EQ(rigtest::UpdateMessagesTo(doc, rig), 0);
}

// Without a parent the markers are measured in the rig object's own frame wherever it
// stands: the rig stays and the root reference is not used.
TEST_F(ReadMarkersTest, HipWithoutParentReadsInTheRigsFrame) {
  const Matrix hipMg = figure[kBoneHip]->GetMg();
  figure[kBoneHip]->Remove();
  doc->InsertObject(figure[kBoneHip], nullptr, nullptr);
  figure[kBoneHip]->SetMg(hipMg);
  figure.root->SetMg(Matrix(Vector(50, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  bc->SetLink(HIPHANDLE_ROOT_REFERENCE, figure.root);
  const Matrix mg(Vector(100, 0, 50), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  rig->SetMg(mg);
  Read();
  EXPECT_EQ(rig->GetMg(), mg);
  EXPECT_EQ(rigtest::UpdateMessagesTo(doc, rig), 0);
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP), ~mg * Moved(kBoneHip)));
}

// A toes end with no offset, on the toes, gives no direction: the toe points stay.
TEST_F(ReadMarkersTest, AToesEndOnTheToesLeavesTheToePoints) {
  figure[kBoneLeftToesEnd]->SetMl(Matrix());
  const BaseContainer before = *bc;
  Read();
  const std::set<Int32> changed = rigtest::ChangedIds(before, *bc);
  EXPECT_EQ(changed.count(HIPHANDLE_FOOT_LEFT_TOE) + changed.count(HIPHANDLE_MARKER_LEFT_TOE), 0u);
  EXPECT_TRUE(changed.count(HIPHANDLE_FOOT_RIGHT_TOE));
}

// The rig takes the root reference's matrix while the markers stay relative to the hip
// joint's parent.
TEST_F(ReadMarkersTest, RootReferencePlacesTheRigMarkersStayOnTheParent) {
  const Matrix parentMg(Vector(20, 5, -30), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0));
  figure.root->SetMg(parentMg);
  bc->SetLink(HIPHANDLE_ROOT_REFERENCE,
              rigtest::AddNull(doc, Matrix(Vector(100, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1))));
  Read();
  EXPECT_EQ(rig->GetMg().off, Vector(100, 0, 0));
  EXPECT_EQ(rigtest::UpdateMessagesTo(doc, rig), 1);
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP), Moved(kBoneHip)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_WRIST), Moved(kBoneLeftHand)));

  bc->SetLink(HIPHANDLE_ROOT_REFERENCE, nullptr);
  Read();
  EXPECT_TRUE(rigtest::MatrixNear(rig->GetMg(), parentMg));
}

// The bind offset multiplies the joint's rig-local matrix from the right.
TEST_F(ReadMarkersTest, BindOffsetTurnsTheMarkerFrame) {
  const Matrix turn(Vector(0, 0, 4), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  bc->SetMatrix(HIPHANDLE_BIND_OFFSET_HIP, turn);
  Read();
  const Matrix h = Matrix(Moved(kBoneHip), frames[kBoneHip].v1, frames[kBoneHip].v2, frames[kBoneHip].v3) * turn;
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP), h.off));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP_FRONT), h.off - h.v3 * 45.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HIP_SIDE), h.off + h.v1 * 45.0));
}

// An empty link keeps exactly the markers it feeds.
struct SkipCase {
  const char* name;
  Int32 emptyLink;
  std::vector<Int32> kept;
  std::vector<Int32> stillRead;
};

class ReadSkipTest : public ReadMarkersTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ReadSkipTest, EmptyLinkKeepsItsMarkers) {
  const SkipCase& c = GetParam();
  bc->SetLink(c.emptyLink, nullptr);
  const BaseContainer before = *bc;
  Read();
  for (Int32 id : c.kept) EXPECT_EQ(bc->GetVector(id), before.GetVector(id)) << id;
  for (Int32 id : c.stillRead) EXPECT_NE(bc->GetVector(id), before.GetVector(id)) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Links, ReadSkipTest,
    ::testing::Values(
        SkipCase{"left_elbow",
                 HIPHANDLE_BONE_LEFT_ELBOW,
                 {HIPHANDLE_MARKER_LEFT_ELBOW, HIPHANDLE_MARKER_LEFT_ELBOW_POLE, HIPHANDLE_MARKER_LEFT_WRIST,
                  HIPHANDLE_MARKER_LEFT_HAND_TIP, HIPHANDLE_MARKER_LEFT_HAND_DIRECTION},
                 {HIPHANDLE_MARKER_LEFT_SHOULDER, HIPHANDLE_MARKER_RIGHT_WRIST}},
        SkipCase{"right_hand",
                 HIPHANDLE_BONE_RIGHT_HAND,
                 {HIPHANDLE_MARKER_RIGHT_ELBOW, HIPHANDLE_MARKER_RIGHT_WRIST, HIPHANDLE_MARKER_RIGHT_HAND_TIP},
                 {HIPHANDLE_MARKER_RIGHT_SHOULDER}},
        SkipCase{"lower_spine",
                 HIPHANDLE_BONE_LOWER_SPINE,
                 {HIPHANDLE_MARKER_LOWER_SPINE, HIPHANDLE_MARKER_UPPER_SPINE},
                 {HIPHANDLE_MARKER_CHEST}},
        SkipCase{"left_toes_end",
                 HIPHANDLE_BONE_LEFT_TOES_END,
                 {HIPHANDLE_MARKER_LEFT_TOE, HIPHANDLE_FOOT_LEFT_TOE},
                 {HIPHANDLE_MARKER_LEFT_FOOT, HIPHANDLE_MARKER_LEFT_ANKLE, HIPHANDLE_MARKER_LEFT_BALL}},
        SkipCase{"right_knee",
                 HIPHANDLE_BONE_RIGHT_KNEE,
                 {HIPHANDLE_MARKER_RIGHT_KNEE, HIPHANDLE_MARKER_RIGHT_KNEE_POLE, HIPHANDLE_MARKER_RIGHT_FOOT,
                  HIPHANDLE_MARKER_RIGHT_ANKLE},
                 {HIPHANDLE_MARKER_LEFT_KNEE}},
        SkipCase{"head",
                 HIPHANDLE_BONE_HEAD,
                 {HIPHANDLE_MARKER_HEAD, HIPHANDLE_MARKER_HEAD_TOP, HIPHANDLE_MARKER_HEAD_DIRECTION},
                 {HIPHANDLE_MARKER_NECK}},
        SkipCase{"left_collar",
                 HIPHANDLE_BONE_LEFT_COLLAR,
                 {HIPHANDLE_MARKER_LEFT_COLLAR},
                 {HIPHANDLE_MARKER_RIGHT_COLLAR}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadMarkersTest, WithoutForearmTheHandGivesTheHandDirection) {
  bc->SetLink(HIPHANDLE_BONE_LEFT_FOREARM, nullptr);
  Read();
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION),
                         Moved(kBoneLeftHand) + frames[kBoneLeftHand].v2 * 15.0));
}

// The head top and head direction keep their distances from the head, whatever they were.
TEST_F(ReadMarkersTest, HeadPointsKeepTheirDistances) {
  const Vector head = bc->GetVector(HIPHANDLE_MARKER_HEAD);
  bc->SetVector(HIPHANDLE_MARKER_HEAD_TOP, head + Vector(3, 4, 0));         // 5 away
  bc->SetVector(HIPHANDLE_MARKER_HEAD_DIRECTION, head + Vector(0, 0, -7));  // 7 away
  Read();
  const Matrix& h = frames[kBoneHead];
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HEAD_TOP), Moved(kBoneHead) + h.v2 * 5.0));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_HEAD_DIRECTION), Moved(kBoneHead) - h.v3 * 7.0));
}

// The collar tips hold the shoulder as an offset from its collar marker in chest axes.
TEST_F(ReadMarkersTest, CollarTipsAreChestFrameOffsets) {
  Read();
  const Matrix chest = ChestFrame(*bc);
  const Vector left = bc->GetVector(HIPHANDLE_MARKER_LEFT_SHOULDER) - bc->GetVector(HIPHANDLE_MARKER_LEFT_COLLAR);
  const Vector right = bc->GetVector(HIPHANDLE_MARKER_RIGHT_SHOULDER) - bc->GetVector(HIPHANDLE_MARKER_RIGHT_COLLAR);
  EXPECT_TRUE(VectorNear(chest.TransformVector(bc->GetVector(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP)), left));
  EXPECT_TRUE(VectorNear(chest.TransformVector(bc->GetVector(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP)), right));
}

// The foot on simple joints, taken to the top of the scene so that their positions are
// exact.
class ReadFootTest : public ReadMarkersTest {
 protected:
  void Place(const Vector& knee, const Vector& foot, const Vector& toes) {
    figure.MoveTo(kBoneHip, frames[kBoneHip].off);
    const std::pair<Int32, Vector> joints[] = {{kBoneLeftToesEnd, toes + Vector(0, 0, -5)},
                                               {kBoneLeftToes, toes},
                                               {kBoneLeftFoot, foot},
                                               {kBoneLeftKnee, knee}};
    for (const auto& [row, p] : joints) {
      figure[row]->Remove();
      doc->InsertObject(figure[row], nullptr, nullptr);
      figure[row]->SetMg(Matrix(p, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
    }
  }
};

// Shin straight up, toes 15 in front and 6 lower.
TEST_F(ReadFootTest, GroundPointAndDirectionFromShinAndToes) {
  Place(Vector(8, 50, 0), Vector(8, 10, 0), Vector(8, 4, -15));
  const Float d = Len(bc->GetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION) - bc->GetVector(HIPHANDLE_MARKER_LEFT_FOOT));
  Read();
  // f is perpendicular to the shin, back from the toes: +z; the distance is |A.z - B.z|.
  const Vector ground(8, 4, 0);
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_FOOT), ground));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION), ground + Vector(0, 0, d)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_FOOT_LEFT_ANKLE), Vector(0, 6, 0)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_FOOT_LEFT_BALL), Vector(0, 0, -15)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_FOOT_LEFT_TOE), Vector(0, 0, -20)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_BALL), Vector(8, 4, -15)));
}

// Foot and toes on the shin's line: no side axis, the ground and direction points fall on
// the toes joint and the foot-frame points take the rig-space points.
TEST_F(ReadFootTest, ShinInLineWithTheToesCollapsesOntoTheToes) {
  Place(Vector(8, 50, 0), Vector(8, 10, 0), Vector(8, 4, 0));
  Read();
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_FOOT), Vector(8, 4, 0)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION), Vector(8, 4, 0)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_FOOT_LEFT_ANKLE), Vector(8, 10, 0)));
  EXPECT_TRUE(VectorNear(bc->GetVector(HIPHANDLE_FOOT_LEFT_BALL), Vector(8, 4, 0)));
}

}  // namespace
