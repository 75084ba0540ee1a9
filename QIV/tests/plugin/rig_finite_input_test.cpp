// Numbers that are not finite, as an artist may give them to a rig: set in the panel, as a
// handle's new place, or as the place of a joint whose link is set. Each is refused with
// one line on the console and changes nothing, so that nothing derived from it, now or by
// a later button, can take a NaN or an infinity.
#include <string>
#include <vector>

#include "finite.h"
#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

using hostlayer::PanelResult;
using hostlayer::PanelSetParameter;
using rigtest::ChangedIds;

const Matrix kNaNMatrix(Vector(kNaN, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));

// Values that are not finite, of the parameter's own type.
std::vector<GeData> NonFiniteValues(Int32 dtype) {
  switch (dtype) {
    case DTYPE_REAL: return {GeData(kNaN), GeData(kInfinity), GeData(-kInfinity)};
    case DTYPE_VECTOR:
      return {GeData(Vector(kNaN, 0, 0)), GeData(Vector(0, kInfinity, 0)), GeData(Vector(0, 0, -kInfinity))};
    default:
      return {GeData(kNaNMatrix),
              GeData(Matrix(Vector(), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, kInfinity)))};
  }
}

class RigFiniteInputTest : public rigtest::RigTest {
 protected:
  ObjectData* Plugin() const { return static_cast<ObjectData*>(rig->GetNodeData()); }
};

// Every Float, Vector and Matrix of the rig, in both editing modes and walking: a value
// that is not finite is refused and named on the console; its own finite value is taken.
// The set-up offset is judged by the set-up commands and its refit, where it is used.
TEST_F(RigFiniteInputTest, ThePanelRefusesEveryNonFiniteNumber) {
  const hostlayer::DescriptionTable* description = hostlayer::DescriptionOf(rig);
  ASSERT_NE(description, nullptr);
  Int32 refused = 0;
  for (Int32 mode : {0, 1, 3}) {
    bc->SetInt32(HIPHANDLE_MODE, mode);
    for (const hostlayer::ParamDecl& p : description->All()) {
      if (p.dtype != DTYPE_REAL && p.dtype != DTYPE_VECTOR && p.dtype != DTYPE_MATRIX) continue;
      if (p.id == HIPHANDLE_SETUP_OFFSET) continue;
      SCOPED_TRACE(p.name + " in mode " + std::to_string(mode));
      for (const GeData& value : NonFiniteValues(p.dtype)) {
        const BaseContainer before = *bc;
        hostlayer::hooks::Reset();
        EXPECT_EQ(PanelSetParameter(rig, p.id, value), PanelResult::Refused);
        EXPECT_TRUE(ChangedIds(before, *bc).empty());
        EXPECT_EQ(hostlayer::ConsoleLines(),
                  std::vector<std::string>{"Could not set " + p.name + ": the value is not finite"});
        ++refused;
      }
      EXPECT_EQ(PanelSetParameter(rig, p.id, bc->GetData(p.id)), PanelResult::Done);
    }
  }
  EXPECT_GT(refused, 1000);
  EXPECT_EQ(NonFiniteEntries(*bc), "");
}

// A drag of any handle, or of an index that is none, to a point that is not finite: in the
// editing modes the drag is refused and named on the console; in the others no drag moves
// anything, and nothing is said.
TEST_F(RigFiniteInputTest, ADragToANonFinitePointIsRefused) {
  const Vector points[] = {Vector(kNaN, 0, 0), Vector(0, kInfinity, 0), Vector(0, 0, -kInfinity)};
  for (Int32 mode : {0, 1, 3, 4}) {
    bc->SetInt32(HIPHANDLE_MODE, mode);
    for (Int32 index = -1; index <= 49; ++index) {
      for (const Vector& p : points) {
        SCOPED_TRACE("handle " + std::to_string(index) + " in mode " + std::to_string(mode));
        const BaseContainer before = *bc;
        hostlayer::hooks::Reset();
        Plugin()->SetHandle(rig, index, p, HandleInfo());
        EXPECT_TRUE(ChangedIds(before, *bc).empty());
        EXPECT_EQ(hostlayer::ConsoleLines().size(), mode <= 1 ? 1u : 0u);
      }
    }
  }
  bc->SetInt32(HIPHANDLE_MODE, 0);
  hostlayer::hooks::Reset();
  for (Int32 index : {0, 18, 49}) Plugin()->SetHandle(rig, index, Vector(kNaN, kNaN, kNaN), HandleInfo());
  EXPECT_EQ(hostlayer::ConsoleLines(),
            (std::vector<std::string>{"Could not drag handle 0 (HIPHANDLE_MARKER_HIP): the point is not finite",
                                      "Could not drag handle 18 (HIPHANDLE_FOOT_LEFT_BANK_POS): the point is not finite",
                                      "Could not drag handle 49: the point is not finite"}));
}

// A character built by the set-up button; one of its joints, or the root reference, stands
// at no finite place when a link is set in the panel. The link is taken, but the refit
// moves neither a marker nor the rig object; once the joint stands finite again the same
// link refits the markers.
struct SpoiltJoint {
  const char* name;
  Int32 set;    // the link set in the panel
  Int32 joint;  // the link of the joint at no finite place
};

const SpoiltJoint kSpoiltJoints[] = {
    {"HeadTip", HIPHANDLE_BONE_HEAD, HIPHANDLE_BONE_HEAD_TIP},
    {"LeftHand", HIPHANDLE_BONE_LEFT_ELBOW, HIPHANDLE_BONE_LEFT_HAND},
    {"RightElbow", HIPHANDLE_BONE_RIGHT_HAND, HIPHANDLE_BONE_RIGHT_ELBOW},
    {"Hip", HIPHANDLE_CHARACTER, HIPHANDLE_CHARACTER},
    {"UpperSpine", HIPHANDLE_BONE_LOWER_SPINE, HIPHANDLE_BONE_UPPER_SPINE},
    {"Neck", HIPHANDLE_BONE_CHEST, HIPHANDLE_BONE_NECK},
    {"RightThigh", HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_RIGHT_THIGH},
    {"LeftKnee", HIPHANDLE_BONE_LEFT_KNEE, HIPHANDLE_BONE_LEFT_KNEE},
    {"RightToesEnd", HIPHANDLE_BONE_RIGHT_FOOT, HIPHANDLE_BONE_RIGHT_TOES_END},
};

void PrintTo(const SpoiltJoint& c, std::ostream* os) { *os << c.name; }

class SpoiltJointTest : public RigFiniteInputTest, public ::testing::WithParamInterface<SpoiltJoint> {
 protected:
  void SetUp() override {
    RigFiniteInputTest::SetUp();
    bc->SetInt32(HIPHANDLE_MODE, 0);
    ASSERT_EQ(hostlayer::PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done);
    ASSERT_NE(bc->GetObjectLink(HIPHANDLE_CHARACTER, doc), nullptr);
    rig->SetMg(Matrix(Vector(20, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  }
  // Sets link `id` to the object it holds already.
  PanelResult SetAgain(Int32 id) { return PanelSetParameter(rig, id, GeData::MakeLink(bc->GetObjectLink(id, doc))); }
};

TEST_P(SpoiltJointTest, TheRefitMeasuresNoJointAtANonFinitePlace) {
  BaseObject* joint = bc->GetObjectLink(GetParam().joint, doc);
  ASSERT_NE(joint, nullptr);
  const Matrix place = joint->GetMg();
  const Matrix rigPlace = rig->GetMg();
  const BaseContainer before = *bc;
  hostlayer::hooks::Reset();
  joint->SetMg(kNaNMatrix);
  EXPECT_EQ(SetAgain(GetParam().set), PanelResult::Done);
  EXPECT_TRUE(ChangedIds(before, *bc).empty());
  EXPECT_EQ(rig->GetMg(), rigPlace);
  EXPECT_EQ(hostlayer::ConsoleLines(),
            std::vector<std::string>{"Could not refit the markers to " + joint->GetName().GetStd() +
                                     ": it stands at no finite place"});

  joint->SetMg(place);
  EXPECT_EQ(SetAgain(GetParam().set), PanelResult::Done);
  EXPECT_EQ(hostlayer::ConsoleLines().size(), 1u);
  EXPECT_NE(rig->GetMg(), rigPlace);  // refitted: the rig object goes back onto the character
  EXPECT_EQ(NonFiniteEntries(*bc), "");
}

INSTANTIATE_TEST_SUITE_P(Joints, SpoiltJointTest, ::testing::ValuesIn(kSpoiltJoints),
                         [](const auto& info) { return std::string(info.param.name); });

// The root reference that would place the rig object stands at no finite place.
TEST_F(RigFiniteInputTest, TheRigIsNotPlacedOnARootReferenceAtANonFinitePlace) {
  bc->SetInt32(HIPHANDLE_MODE, 0);
  ASSERT_EQ(hostlayer::PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done);
  BaseObject* reference = Add(Onull);
  reference->SetName("Reference");
  reference->SetMg(kNaNMatrix);
  const Matrix rigPlace = rig->GetMg();
  const BaseContainer before = *bc;
  hostlayer::hooks::Reset();
  EXPECT_EQ(PanelSetParameter(rig, HIPHANDLE_ROOT_REFERENCE, GeData::MakeLink(reference)), PanelResult::Done);
  EXPECT_EQ(bc->GetObjectLink(HIPHANDLE_ROOT_REFERENCE, doc), reference);
  EXPECT_TRUE(ChangedIds(before, *bc).empty());
  EXPECT_EQ(rig->GetMg(), rigPlace);
  EXPECT_EQ(hostlayer::ConsoleLines(),
            std::vector<std::string>{"Could not refit the markers to Reference: it stands at no finite place"});
}

}  // namespace
