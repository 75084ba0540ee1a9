// A NaN that reaches a walking character for a few frames leaves nothing behind: the rig
// and the pose tag keep what carries over from frame to frame (the base frame, the cycle
// position and phase, the time, the posed joints, the markers of mode 4) at its last finite
// state, so that once the input is finite again every object, joint, key and container
// entry is, and the walk goes on as if the spoilt frames had been held. Nor do frames in
// which the character loses its axes (scaled to 0 or flattened, or a value beyond any
// size). Characters built as an artist builds them, recording keys, run through the built
// libraries as the host runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "crowd.h"
#include "finite.h"
#include "finite_check.h"
#include "ikcommon.h"
#include "motionlists.h"
#include "ohiphandle.h"
#include "oqivmagnet.h"
#include "tqivtag.h"

namespace {

const Matrix kNaNMatrix(Vector(kNaN, kNaN, kNaN), Vector(kNaN, 0, 0), Vector(0, kNaN, 0), Vector(0, 0, kNaN));
constexpr Int32 kFirstSpoilt = 20, kSpoilt = 5, kFrames = 70;
constexpr Int32 kMended = kFirstSpoilt + kSpoilt;  // the first frame with finite input again
constexpr Int32 kMagnetType = 1036933;

// Every object's global matrix, in the document's order.
std::vector<Matrix> Places(BaseDocument* doc) {
  std::vector<Matrix> out;
  hostlayer::ForEachObject(doc, [&](BaseObject* op) { out.push_back(op->GetMg()); });
  return out;
}

Float Farthest(const Matrix& a, const Matrix& b) {
  return std::max({Len(a.off - b.off), Len(a.v1 - b.v1), Len(a.v2 - b.v2), Len(a.v3 - b.v3)});
}
Float Farthest(const std::vector<Matrix>& a, const std::vector<Matrix>& b) {
  Float most = 0.0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max(most, Farthest(a[i], b[i]));
  return most;
}

// "" when every object stands finite and the rig carries only finite values to the next
// frame; else what does not.
std::string NonFiniteCarried(BaseDocument* doc, const BaseContainer& rig) {
  std::string found;
  hostlayer::ForEachObject(doc, [&](BaseObject* op) {
    if (!Finite(op->GetMg())) found += op->GetName().GetStd() + " ";
  });
  for (Int32 id : {HIPHANDLE_CYCLE_POSITION, HIPHANDLE_PHASE, HIPHANDLE_LAST_TIME})
    if (!std::isfinite(rig.GetFloat(id))) found += std::to_string(id) + " ";
  for (Int32 id : {HIPHANDLE_BASE_MATRIX, HIPHANDLE_LAST_BASE_MATRIX})
    if (!Finite(rig.GetMatrix(id))) found += std::to_string(id) + " ";
  return found;
}

// The names of the objects with a key at the document's time that is not finite.
std::string NonFiniteKeys(BaseDocument* doc) {
  std::string found;
  hostlayer::ForEachObject(doc, [&](BaseObject* op) {
    for (Int32 t = 0; t < op->GetTrackCount(); ++t) {
      const CCurve* curve = op->GetTrack(t)->GetCurve(CCURVE_CURVE, false);
      const CKey* key = curve ? curve->FindKey(doc->GetTime()) : nullptr;
      if (key && !std::isfinite(key->GetValue())) found += op->GetName().GetStd() + " ";
    }
  });
  return found;
}

// A NaN of the same kind as `d`.
GeData NaNLike(const GeData& d) {
  switch (d.GetType()) {
    case DA_VECTOR: return GeData(Vector(kNaN, kNaN, kNaN));
    case DA_MATRIX: return GeData(kNaNMatrix);
    default: return GeData(kNaN);
  }
}

// The places of every frame of a character's undisturbed walk.
std::vector<std::vector<Matrix>> UndisturbedWalk() {
  crowd::Crowd c;
  const crowd::Character ch = crowd::BuildCharacter(c.doc, Vector(), 0.5);
  hostlayer::PanelSetParameter(ch.poseTag, IKTAG_RECORD_KEYS, Bool(true));
  c.Schedule();
  std::vector<std::vector<Matrix>> places;
  for (Int32 f = 0; f < kFrames; ++f) {
    c.Frame(f);
    places.push_back(Places(c.doc));
  }
  return places;
}

class NanRecoveryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(crowd::LoadSuite(&error)) << error;
    if (undisturbed.empty()) undisturbed = UndisturbedWalk();
  }
  // The same character at the origin, walking, its pose tag recording keys.
  void SetUp() override {
    ch = crowd::BuildCharacter(c.doc, Vector(), 0.5);
    ASSERT_NE(ch.rig, nullptr);
    ASSERT_NE(ch.poseTag, nullptr);
    hostlayer::PanelSetParameter(ch.poseTag, IKTAG_RECORD_KEYS, Bool(true));
    rig = ch.rig->GetDataInstance();
  }
  BaseObject* Joint(Int32 link) const { return rig->GetObjectLink(link, c.doc); }
  // Where `op` comes in the document's order, as in Places.
  size_t IndexOf(const BaseObject* op) const {
    size_t i = 0, found = 0;
    hostlayer::ForEachObject(c.doc, [&](BaseObject* o) {
      if (o == op) found = i;
      ++i;
    });
    return found;
  }

  static inline std::vector<std::vector<Matrix>> undisturbed;
  crowd::Crowd c;
  crowd::Character ch;
  BaseContainer* rig = nullptr;
};

// One rig parameter put to NaN before each spoilt frame (a motion object or a script writes
// it), then back to its value where `mend` says. The mended walk trails the undisturbed one
// by `lag` frames where the spoilt frames stopped the clock, and comes within `tolerance` of
// it (the rounding of a clock that went on from where it stood; 0: exactly the same).
struct Poison {
  const char* name;
  Int32 id;
  bool mend;
  Int32 lag;
  Float tolerance;
};
const Poison kPoisons[] = {
    // Written between the rig's evaluations: the walk goes on from its own last base frame.
    {"BaseMatrix", HIPHANDLE_BASE_MATRIX, false, 0, 0.0},
    {"Speed", HIPHANDLE_SPEED, true, kSpoilt, 1e-9},
    // The walk goes on; only the pose tag holds the joints for the spoilt frames.
    {"HipMarker", HIPHANDLE_MARKER_HIP, true, 0, 1e-9},
    // The clock stands, and catches up in one step.
    {"TimeOffset", HIPHANDLE_TIME_OFFSET, true, 0, 1e-9},
    {"CycleRate", HIPHANDLE_CYCLE_RATE, true, kSpoilt, 1e-9},
};

void PrintTo(const Poison& p, std::ostream* os) { *os << p.name; }

class PoisonTest : public NanRecoveryTest, public testing::WithParamInterface<Poison> {};

TEST_P(PoisonTest, TheWalkGoesOnAsIfTheSpoiltFramesWereHeld) {
  const Poison& p = GetParam();
  c.Schedule();
  Int32 f = 0;
  for (; f < kFirstSpoilt; ++f) c.Frame(f);
  const Vector hip = Joint(HIPHANDLE_CHARACTER)->GetMg().off;
  const GeData sound = rig->GetData(p.id);
  for (; f < kMended; ++f) {
    rig->SetData(p.id, NaNLike(sound));
    c.Frame(f);
    ASSERT_EQ(NonFiniteCarried(c.doc, *rig), "") << "frame " << f;
  }
  if (p.mend) rig->SetData(p.id, sound);
  for (; f < kFrames; ++f) {
    c.Frame(f);
    ASSERT_EQ(crowd::NonFiniteInDocument(c.doc), "") << "frame " << f;
  }
  EXPECT_LE(Farthest(Places(c.doc), undisturbed[kFrames - 1 - p.lag]), p.tolerance);
  EXPECT_GT(Len(Joint(HIPHANDLE_CHARACTER)->GetMg().off - hip), 100.0) << "walked on";
}

INSTANTIATE_TEST_SUITE_P(Poisons, PoisonTest, testing::ValuesIn(kPoisons),
                         [](const testing::TestParamInfo<Poison>& info) { return std::string(info.param.name); });

// The neck keeps the Y of its own matrix from frame to frame. Written NaN while the pose is
// NaN too, it can be neither posed nor keyed, nor can the head it carries; once the pose is
// finite again it takes its Y toward the posed head and stands where the undisturbed neck
// stands.
TEST_F(NanRecoveryTest, ANeckHoldingANaNIsPosedAgainTowardTheHead) {
  c.Schedule();
  Int32 f = 0;
  for (; f < kFirstSpoilt; ++f) c.Frame(f);
  BaseObject* neck = Joint(HIPHANDLE_BONE_NECK);
  for (; f < kMended; ++f) {
    rig->SetFloat(HIPHANDLE_SPEED, kNaN);
    neck->SetMg(kNaNMatrix);
    c.Frame(f);
    ASSERT_EQ(NonFiniteKeys(c.doc), "") << "frame " << f;
  }
  rig->SetFloat(HIPHANDLE_SPEED, 0.5);
  for (; f < kFrames; ++f) {
    c.Frame(f);
    ASSERT_EQ(crowd::NonFiniteInDocument(c.doc), "") << "frame " << f;
  }
  const Matrix& held = undisturbed[kFrames - 1 - kSpoilt][IndexOf(neck)];
  const Matrix now = neck->GetMg();
  EXPECT_LE(Len(now.off - held.off), 1e-9);
  EXPECT_LE(Len(Normalize(now.v2) - Normalize(held.v2)), 0.01);
}

// Mode 4: the head and foot markers keep their distances from one frame to the next. A
// joint holding a NaN for a frame leaves every marker as it was.
TEST_F(NanRecoveryTest, MarkersReadFromAJointHoldingANaNKeepTheirLastValues) {
  hostlayer::PanelSetParameter(ch.rig, HIPHANDLE_MODE, Int32(4));
  ASSERT_EQ(rig->GetInt32(HIPHANDLE_MODE), 4);
  c.Schedule();
  Int32 f = 0;
  for (; f < 3; ++f) c.Frame(f);
  const BaseContainer before = *rig;
  for (Int32 link : {HIPHANDLE_BONE_HEAD, HIPHANDLE_BONE_LEFT_FOOT, HIPHANDLE_CHARACTER}) {
    SCOPED_TRACE(link);
    BaseObject* joint = Joint(link);
    const Matrix sound = joint->GetMg();
    joint->SetMg(kNaNMatrix);
    c.Frame(f++);
    joint->SetMg(sound);
    c.Frame(f++);
    ASSERT_EQ(crowd::NonFiniteInDocument(c.doc), "");
    for (Int32 i = 0; i < before.GetCount(); ++i) {
      const GeData& d = before.GetIndexData(i);
      if (d.GetType() != DA_VECTOR) continue;
      EXPECT_LE(Len(rig->GetVector(before.GetIndexId(i)) - d.GetVector()), 1e-9) << before.GetIndexId(i);
    }
  }
}

// The funnel's length put to NaN for five frames, then to 500: the character walks on,
// finite.
TEST_F(NanRecoveryTest, AMagnetOfNaNLengthForAFewFramesLeavesTheWalkerFinite) {
  BaseObject* funnel = BaseObject::Alloc(kMagnetType);
  ASSERT_NE(funnel, nullptr);
  c.doc->InsertObject(funnel, nullptr, nullptr);
  BaseContainer* mc = funnel->GetDataInstance();
  mc->SetData(MOTION_RIG_LIST, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
  static_cast<InExcludeData*>(mc->GetCustomDataTypeWritable(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST))
      ->InsertObject(ch.rig);
  c.Schedule();
  Int32 f = 0;
  for (; f < kFirstSpoilt; ++f) c.Frame(f);
  const Vector at = rig->GetMatrix(HIPHANDLE_BASE_MATRIX).off;
  mc->SetFloat(MAGNET_LENGTH, kNaN);
  for (; f < kMended; ++f) c.Frame(f);
  mc->SetFloat(MAGNET_LENGTH, 500.0);
  for (; f < kFrames; ++f) {
    c.Frame(f);
    ASSERT_EQ(crowd::NonFiniteInDocument(c.doc), "") << "frame " << f;
  }
  EXPECT_GT(Len(rig->GetMatrix(HIPHANDLE_BASE_MATRIX).off - at), 100.0) << "walked on";
}

// Frames that lose their axes: the character's null, the rig object or a controller that
// the walk follows scaled to 0 or flattened, or the hip marker or the neck's rest offset
// beyond any size, for five frames. The neck, the one joint posed from its own matrix,
// carries none of it on: 55 frames later neck, head and head tip have unit axes and the
// head tip stands as far from the chest as in a walk without those frames.
constexpr Int32 kWholeAt = kMended + 55;

enum class Spoilt { CharacterNull, RigObject, HipController, ChestController, RigValue };

struct LostAxes {
  const char* name;
  bool weighted;  // the hip and chest controllers at weight 1, so that the walk follows them
  Spoilt what;
  GeData value;  // an object's axes (its offset stays), or the rig value
  Int32 id = 0;  // which rig value
};

const Matrix kZero(Vector(0, 0, 0), Vector(0, 0, 0), Vector(0, 0, 0), Vector(0, 0, 0));
const Matrix kOneAxis(Vector(), Vector(1, 0, 0), Vector(), Vector());  // flattened onto its x axis
const Matrix kOnlyUp(Vector(), Vector(), Vector(0, 1, 0), Vector());
const Matrix kHuge(Vector(1e308, 1e308, 1e308), Vector(1e308, 1e308, 1e308), Vector(1e308, 1e308, 1e308),
                   Vector(1e308, 1e308, 1e308));

const LostAxes kLostAxes[] = {
    {"NullScaledTo0", false, Spoilt::CharacterNull, GeData(kZero)},
    {"NullFlattened", false, Spoilt::CharacterNull, GeData(kOneAxis)},
    {"NullFlattenedUp", false, Spoilt::CharacterNull, GeData(kOnlyUp)},
    {"RigScaledTo0", true, Spoilt::RigObject, GeData(kZero)},
    {"RigFlattened", true, Spoilt::RigObject, GeData(kOneAxis)},
    {"HipControllerScaledTo0", true, Spoilt::HipController, GeData(kZero)},
    {"HipControllerFlattened", true, Spoilt::HipController, GeData(kOneAxis)},
    {"ChestControllerScaledTo0", true, Spoilt::ChestController, GeData(kZero)},
    {"ChestControllerFlattened", true, Spoilt::ChestController, GeData(kOneAxis)},
    {"HipMarker1e30", false, Spoilt::RigValue, GeData(Vector(1e30, 1e30, 1e30)), HIPHANDLE_MARKER_HIP},
    {"HipMarker1e30Weighted", true, Spoilt::RigValue, GeData(Vector(1e30, 1e30, 1e30)), HIPHANDLE_MARKER_HIP},
    {"NeckRestOffset1e308", false, Spoilt::RigValue, GeData(kHuge), HIPHANDLE_REST_OFFSET_NECK},
};

void PrintTo(const LostAxes& l, std::ostream* os) { *os << l.name; }

Float Angle(const Vector& a, const Vector& b) { return std::atan2(Len(Cross(a, b)), Dot(a, b)); }

BaseObject* Linked(const crowd::Crowd& c, const crowd::Character& ch, Int32 link) {
  return ch.rig->GetDataInstance()->GetObjectLink(link, c.doc);
}
// The hip and chest controllers at weight 1, set in the panel.
bool WeightTrunkControllers(const crowd::Crowd& c, const crowd::Character& ch) {
  for (Int32 link : {HIPHANDLE_IK_HIP, HIPHANDLE_IK_CHEST})
    if (hostlayer::PanelSetParameter(Linked(c, ch, link), IKCTRL_WEIGHT, Float(1.0)) != hostlayer::PanelResult::Done)
      return false;
  return true;
}
Float ChestToHeadTip(const crowd::Crowd& c, const crowd::Character& ch) {
  return Len(Linked(c, ch, HIPHANDLE_BONE_HEAD_TIP)->GetMg().off - Linked(c, ch, HIPHANDLE_BONE_CHEST)->GetMg().off);
}
// The neck's Y as the pose tag reads it from the neck's matrix, in global axes.
Vector NeckY(const crowd::Crowd& c, const crowd::Character& ch) {
  return (Linked(c, ch, HIPHANDLE_BONE_NECK)->GetMg() * ch.rig->GetDataInstance()->GetMatrix(HIPHANDLE_BIND_OFFSET_NECK)).v2;
}

// What a walk without spoilt frames has at kWholeAt, with the trunk controllers at weight 0
// or 1: the head tip's distance from the chest and the neck's Y.
struct Undisturbed {
  Float chestToHeadTip;
  Vector neckY;
};
Undisturbed UndisturbedAtWhole(bool weighted) {
  static std::optional<Undisturbed> cached[2];
  std::optional<Undisturbed>& r = cached[weighted];
  if (!r) {
    crowd::Crowd c;
    const crowd::Character ch = crowd::BuildCharacter(c.doc, Vector(), 0.5);
    EXPECT_TRUE(!weighted || WeightTrunkControllers(c, ch));
    c.Schedule();
    for (Int32 f = 0; f <= kWholeAt; ++f) c.Frame(f);
    r = Undisturbed{ChestToHeadTip(c, ch), NeckY(c, ch)};
  }
  return *r;
}

class LostAxesTest : public NanRecoveryTest, public testing::WithParamInterface<LostAxes> {
 protected:
  BaseObject* Spoiled(Spoilt what) const {
    switch (what) {
      case Spoilt::CharacterNull: return Joint(HIPHANDLE_CHARACTER)->GetUp();
      case Spoilt::RigObject: return ch.rig;
      case Spoilt::HipController: return Joint(HIPHANDLE_IK_HIP);
      case Spoilt::ChestController: return Joint(HIPHANDLE_IK_CHEST);
      case Spoilt::RigValue: return nullptr;
    }
    return nullptr;
  }
};

TEST_P(LostAxesTest, FiftyFiveFramesLaterTheCharacterIsWhole) {
  const LostAxes& l = GetParam();
  const Undisturbed undisturbed = UndisturbedAtWhole(l.weighted);
  ASSERT_TRUE(!l.weighted || WeightTrunkControllers(c, ch));
  c.Schedule();
  Int32 f = 0;
  for (; f < kFirstSpoilt; ++f) c.Frame(f);

  BaseObject* op = Spoiled(l.what);
  ASSERT_TRUE(op || l.what == Spoilt::RigValue);
  const Matrix local = op ? op->GetMl() : Matrix();
  const GeData sound = rig->GetData(l.id);
  if (op) {
    const Matrix& axes = l.value.GetMatrix();
    op->SetMl(Matrix(local.off, axes.v1, axes.v2, axes.v3));
  } else {
    ASSERT_EQ(hostlayer::PanelSetParameter(ch.rig, l.id, l.value), hostlayer::PanelResult::Done);
  }
  for (; f < kMended; ++f) c.Frame(f);
  if (op) {
    op->SetMl(local);
  } else {
    ASSERT_EQ(hostlayer::PanelSetParameter(ch.rig, l.id, sound), hostlayer::PanelResult::Done);
  }
  for (; f <= kWholeAt; ++f) c.Frame(f);

  EXPECT_EQ(crowd::NonFiniteInDocument(c.doc), "");
  for (Int32 link : {HIPHANDLE_BONE_NECK, HIPHANDLE_BONE_HEAD, HIPHANDLE_BONE_HEAD_TIP}) {
    const Matrix m = Joint(link)->GetMg();
    for (const Vector& axis : {m.v1, m.v2, m.v3}) EXPECT_NEAR(Len(axis), 1.0, 1e-9) << link;
  }
  EXPECT_NEAR(ChestToHeadTip(c, ch), undisturbed.chestToHeadTip, 1e-9);
  // The neck came back with its chest, not at some angle the lost frames left it at.
  EXPECT_LE(Angle(NeckY(c, ch), undisturbed.neckY), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(LostAxes, LostAxesTest, testing::ValuesIn(kLostAxes),
                         [](const testing::TestParamInfo<LostAxes>& info) { return std::string(info.param.name); });

// A neck tilted by hand keeps its tilt: it rides on with its chest at the angle it was given.
TEST_F(NanRecoveryTest, ANeckTiltedByHandStaysTilted) {
  c.Schedule();
  Int32 f = 0;
  for (; f < kFirstSpoilt; ++f) c.Frame(f);
  BaseObject* neck = Joint(HIPHANDLE_BONE_NECK);
  const Vector upright = NeckY(c, ch);
  neck->SetMl(RotAxisToMatrix(Vector(1, 0, 0), 0.5) * neck->GetMl());
  const Float tilt = Angle(NeckY(c, ch), upright);
  ASSERT_GT(tilt, 0.3);
  for (; f <= kWholeAt; ++f) c.Frame(f);
  EXPECT_NEAR(Angle(NeckY(c, ch), UndisturbedAtWhole(false).neckY), tilt, 1e-9);
  EXPECT_NEAR(Len(NeckY(c, ch)), 1.0, 1e-9);
}

}  // namespace
