// Key recording: the keys of one joint, the trigger of switching recording on, and the keys
// an evaluation writes while recording.
#include <vector>

#include "tag_fixture.h"

namespace tagtest {
namespace {

struct Channel {
  Int32 param, component;
};
constexpr Channel kPosition[] = {{ID_BASEOBJECT_REL_POSITION, VECTOR_X},
                                 {ID_BASEOBJECT_REL_POSITION, VECTOR_Y},
                                 {ID_BASEOBJECT_REL_POSITION, VECTOR_Z}};
constexpr Channel kRotation[] = {{ID_BASEOBJECT_REL_ROTATION, VECTOR_X},
                                 {ID_BASEOBJECT_REL_ROTATION, VECTOR_Y},
                                 {ID_BASEOBJECT_REL_ROTATION, VECTOR_Z}};

class RecordKeysTest : public TagTest {
 protected:
  void At(Float seconds) { doc->SetTime(BaseTime(seconds)); }
  // The values of the joint's keys of one channel, in their order.
  std::vector<std::pair<Float, Float>> Keys(const BaseObject* joint, const Channel& ch) {
    std::vector<std::pair<Float, Float>> out;
    if (const CCurve* c = KeysOf(joint, ch.param, ch.component))
      for (Int32 i = 0; i < c->GetKeyCount(); ++i) out.push_back({c->GetKey(i)->GetTime().Get(), c->GetKey(i)->GetValue()});
    return out;
  }
  Bool HasPositionKeys(const BaseObject* joint) { return KeysOf(joint, ID_BASEOBJECT_REL_POSITION, VECTOR_X); }
  Bool HasRotationKeys(const BaseObject* joint) { return KeysOf(joint, ID_BASEOBJECT_REL_ROTATION, VECTOR_X); }
};

// Position and rotation from the local matrix: relative to the parent.
TEST_F(RecordKeysTest, KeysTheLocalMatrixAtTheCurrentTime) {
  BaseObject* parent = Add(Onull);
  parent->SetMl(Turned(Vector(0, 1, 0), 1.0, Vector(50, 0, 0)));
  BaseObject* joint = Add(Ojoint, parent);
  const Vector angles(0.3, -0.2, 0.1);
  Matrix ml = RotationToMatrix(angles, ROTATIONORDER_HPB);
  ml.off = Vector(1, 2, 3);
  joint->SetMl(ml);
  At(2.0);
  tag.RecordKeys(doc, joint, true);

  ASSERT_EQ(joint->GetTrackCount(), 6);
  const Float want[] = {1, 2, 3, angles.x, angles.y, angles.z};
  const Channel* all[] = {&kPosition[0], &kPosition[1], &kPosition[2], &kRotation[0], &kRotation[1], &kRotation[2]};
  for (int i = 0; i < 6; ++i) {
    auto keys = Keys(joint, *all[i]);
    ASSERT_EQ(keys.size(), 1u) << i;
    EXPECT_EQ(keys[0].first, 2.0);
    EXPECT_NEAR(keys[0].second, want[i], 1e-12) << i;
    EXPECT_TRUE(KeysOf(joint, all[i]->param, all[i]->component)->GetKey(0)->IsFilled());
  }
}

TEST_F(RecordKeysTest, WithoutPositionOnlyRotationIsKeyed) {
  BaseObject* joint = Add(Ojoint);
  tag.RecordKeys(doc, joint, false);
  EXPECT_EQ(joint->GetTrackCount(), 3);
  EXPECT_FALSE(HasPositionKeys(joint));
  EXPECT_TRUE(HasRotationKeys(joint));
}

// A key at exactly the time gets the new value; other times get keys of their own, in order.
TEST_F(RecordKeysTest, KeyAtTheSameTimeIsUpdated) {
  BaseObject* joint = Add(Ojoint);
  At(1.0);
  joint->SetMl(Matrix(Vector(5, 0, 0), kX, kY, kZ));
  tag.RecordKeys(doc, joint, true);
  joint->SetMl(Matrix(Vector(6, 0, 0), kX, kY, kZ));
  tag.RecordKeys(doc, joint, true);
  EXPECT_EQ(Keys(joint, kPosition[0]), (std::vector<std::pair<Float, Float>>{{1.0, 6.0}}));
  At(0.5);
  tag.RecordKeys(doc, joint, true);
  EXPECT_EQ(Keys(joint, kPosition[0]), (std::vector<std::pair<Float, Float>>{{0.5, 6.0}, {1.0, 6.0}}));
  EXPECT_EQ(joint->GetTrackCount(), 6);
}

TEST_F(RecordKeysTest, ChannelWhoseTrackTheHostRefusesIsSkipped) {
  BaseObject* joint = Add(Ojoint);
  hostlayer::hooks::RefuseNextAllocations(1);
  tag.RecordKeys(doc, joint, true);
  EXPECT_EQ(joint->GetTrackCount(), 5);
  EXPECT_EQ(KeysOf(joint, ID_BASEOBJECT_REL_POSITION, VECTOR_X), nullptr);
  EXPECT_NE(KeysOf(joint, ID_BASEOBJECT_REL_POSITION, VECTOR_Y), nullptr);
}

// Scaled and degenerate matrices still give finite angles.
TEST_F(RecordKeysTest, KeysAreNeverNaN) {
  const Matrix cases[] = {
      Matrix(Vector(1, 2, 3), Vector(100, 0, 0), Vector(0, 0, 100), Vector(0, -100, 0)),
      Matrix(Vector(), Vector(), Vector(), Vector()),
      Matrix(Vector(), Vector(0, 0, 0), Vector(0, 1, 0), Vector(0, 1, 0)),
  };
  for (const Matrix& m : cases) {
    BaseObject* joint = Add(Ojoint);
    joint->SetMl(m);
    tag.RecordKeys(doc, joint, true);
    for (Int32 i = 0; i < joint->GetTrackCount(); ++i)
      EXPECT_TRUE(std::isfinite(joint->GetTrack(i)->GetCurve(CCURVE_CURVE, false)->GetKey(0)->GetValue()));
  }
}

// Switching recording on keys every linked joint once, position and rotation, as it stands.
TEST_F(RecordKeysTest, SwitchingRecordingOnKeysEveryLinkedJoint) {
  std::vector<BaseObject*> joints;
  for (const qivtag::RecordEntry& e : qivtag::kRecordEntries) joints.push_back(Joint(e.link));
  // A five-joint chain under the left index: deeper than the three joints that are posed.
  BaseObject* j = Linked(HIPHANDLE_BONE_LEFT_INDEX);
  for (int i = 0; i < 4; ++i) joints.push_back(j = Joint(0, j));
  // Neither the tag's switch, nor the skip switches, nor the mode stop it.
  tbc->SetBool(IKTAG_ENABLED, false);
  for (Int32 id : {IKTAG_SKIP_LEFT_LEG, IKTAG_SKIP_RIGHT_LEG, IKTAG_SKIP_LEFT_ARM, IKTAG_SKIP_RIGHT_ARM})
    tbc->SetBool(id, true);
  bc->SetInt32(HIPHANDLE_MODE, 0);
  At(2.0);
  SwitchRecordingOn();
  for (size_t i = 0; i < joints.size(); ++i) {
    EXPECT_EQ(joints[i]->GetTrackCount(), 6) << i;
    const Float x = joints[i]->GetMl().off.x;
    EXPECT_EQ(Keys(joints[i], kPosition[0]), (std::vector<std::pair<Float, Float>>{{2.0, x}})) << i;
  }
  // It poses nothing.
  EXPECT_EQ(joints[0]->GetMg(), kUntouched);
}

// Only message 17 for parameter 1006 turned on triggers.
struct TriggerCase {
  const char* name;
  DescID id;
  Bool value;
  Bool keys;
};
const TriggerCase kTriggerCases[] = {
    {"switched on", DescID(IKTAG_RECORD_KEYS), true, true},
    {"switched off", DescID(IKTAG_RECORD_KEYS), false, false},
    {"another parameter", DescID(IKTAG_ENABLED), true, false},
    {"a sub-parameter", DescID(DescLevel(IKTAG_RECORD_KEYS), DescLevel(1)), true, false},
};

TEST_F(RecordKeysTest, OnlySwitchingRecordingOnTriggers) {
  BaseObject* hip = Joint(HIPHANDLE_CHARACTER);
  for (const TriggerCase& c : kTriggerCases) {
    SCOPED_TRACE(c.name);
    tbc->SetBool(IKTAG_RECORD_KEYS, c.value);
    DescriptionPostSetValue set;
    set.descid = &c.id;
    EXPECT_TRUE(tag.Message(node, MSG_DESCRIPTION_POSTSETPARAMETER, &set));
    EXPECT_EQ(hip->GetTrackCount(), c.keys ? 6 : 0);
    BaseObject::Free(hip);
    hip = Joint(HIPHANDLE_CHARACTER);
  }
  tbc->SetBool(IKTAG_RECORD_KEYS, true);
  EXPECT_TRUE(tag.Message(node, MSG_DESCRIPTION_COMMAND, nullptr));
  EXPECT_TRUE(tag.Message(node, MSG_DESCRIPTION_POSTSETPARAMETER, nullptr));
  EXPECT_EQ(hip->GetTrackCount(), 0);
}

// While recording, the root gets position and rotation keys and every other posed joint
// rotation keys, one key per time, in time order.
TEST_F(RecordKeysTest, EvaluationWhileRecordingKeysEveryPosedJoint) {
  WriteReferencePose(bc);
  LinkLegs();
  Joint(HIPHANDLE_BONE_CHEST);
  BaseObject* finger = Joint(HIPHANDLE_BONE_RIGHT_INDEX);
  Joint(0, Joint(0, finger));
  for (Int32 id : {HIPHANDLE_BONE_RIGHT_SHOULDER, HIPHANDLE_BONE_RIGHT_ELBOW, HIPHANDLE_BONE_RIGHT_HAND}) Joint(id);
  BaseObject* knee = Controller(HIPHANDLE_IK_LEFT_KNEE, kIKKneeType, IKKNEE_FOLLOW);
  tbc->SetBool(IKTAG_RECORD_KEYS, true);
  for (Float t : {0.2, 0.1, 0.2, 0.3}) {
    At(t);
    Evaluate();
  }
  const std::vector<Float> times{0.1, 0.2, 0.3};
  auto timesOf = [&](const BaseObject* j, const Channel& ch) {
    std::vector<Float> out;
    for (auto& k : Keys(j, ch)) out.push_back(k.first);
    return out;
  };
  BaseObject* hip = Linked(HIPHANDLE_CHARACTER);
  EXPECT_EQ(hip->GetTrackCount(), 6);
  EXPECT_EQ(timesOf(hip, kPosition[1]), times);
  for (Int32 id : {HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_RIGHT_FOOT, HIPHANDLE_BONE_CHEST,
                   HIPHANDLE_BONE_RIGHT_SHOULDER, HIPHANDLE_BONE_RIGHT_ELBOW, HIPHANDLE_BONE_RIGHT_HAND,
                   HIPHANDLE_BONE_RIGHT_INDEX}) {
    EXPECT_EQ(Linked(id)->GetTrackCount(), 3) << id;
    EXPECT_EQ(timesOf(Linked(id), kRotation[2]), times) << id;
  }
  EXPECT_EQ(finger->GetDown()->GetDown()->GetTrackCount(), 3);
  // Controllers are moved, never keyed.
  EXPECT_TRUE(Moved(knee));
  EXPECT_EQ(knee->GetTrackCount(), 0);
}

TEST_F(RecordKeysTest, EvaluationWithoutRecordingKeysNothing) {
  LinkLegs();
  Evaluate();
  EXPECT_EQ(Linked(HIPHANDLE_CHARACTER)->GetTrackCount(), 0);
  EXPECT_EQ(Linked(HIPHANDLE_BONE_LEFT_FOOT)->GetTrackCount(), 0);
}

}  // namespace
}  // namespace tagtest
