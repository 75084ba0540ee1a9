// A randomized soak: a crowd of rigs walks for 10^5 rig-frames (QIV_SOAK_FRAMES asks for
// another number, QIV_SOAK_SEED for another seed) through all five motion objects, with
// speeds, climbs, overrides, controller places and weights changed at random, some rigs
// built from degenerate markers, some motion objects of zero size, funnels of no width and
// lifts that move between their levels. After every frame no container entry, matrix or
// recorded key of any node may hold a NaN or an infinity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "crowd.h"
#include "finite_check.h"
#include "ikcommon.h"
#include "ikuseposition.h"
#include "ikuserotation.h"
#include "motionlists.h"
#include "ohiphandle.h"
#include "oqivcurve.h"
#include "oqivmagnet.h"
#include "oqivreflector.h"
#include "oqivsit.h"
#include "oqivstaircase.h"
#include "tqivtag.h"

namespace {

using crowd::NonFiniteInDocument;

constexpr Int32 kStaircase = 1036939, kSeat = 1036896, kCurve = 1036887, kMagnet = 1036933, kReflector = 1036934;
constexpr Int32 kRigs = 16;

constexpr Int32 kControllerLinks[] = {
    HIPHANDLE_IK_HIP,        HIPHANDLE_IK_LEFT_KNEE,  HIPHANDLE_IK_RIGHT_KNEE, HIPHANDLE_IK_LEFT_FOOT,
    HIPHANDLE_IK_RIGHT_FOOT, HIPHANDLE_IK_CHEST,      HIPHANDLE_IK_HEAD,       HIPHANDLE_IK_LEFT_ELBOW,
    HIPHANDLE_IK_RIGHT_ELBOW, HIPHANDLE_IK_LEFT_HAND, HIPHANDLE_IK_RIGHT_HAND,
};

// Degenerate marker sets: each moves some markers onto others before the joints are made.
struct MarkerCopy {
  Int32 to, from;
};
constexpr MarkerCopy kZeroLegs[] = {{HIPHANDLE_MARKER_LEFT_KNEE, HIPHANDLE_MARKER_LEFT_THIGH},
                                    {HIPHANDLE_MARKER_LEFT_FOOT, HIPHANDLE_MARKER_LEFT_THIGH},
                                    {HIPHANDLE_MARKER_RIGHT_FOOT, HIPHANDLE_MARKER_RIGHT_KNEE}};
constexpr MarkerCopy kZeroArms[] = {{HIPHANDLE_MARKER_LEFT_ELBOW, HIPHANDLE_MARKER_LEFT_SHOULDER},
                                    {HIPHANDLE_MARKER_LEFT_WRIST, HIPHANDLE_MARKER_LEFT_SHOULDER},
                                    {HIPHANDLE_MARKER_RIGHT_HAND_TIP, HIPHANDLE_MARKER_RIGHT_WRIST},
                                    {HIPHANDLE_MARKER_HEAD, HIPHANDLE_MARKER_NECK},
                                    {HIPHANDLE_MARKER_HEAD_TOP, HIPHANDLE_MARKER_NECK}};
constexpr MarkerCopy kFlatSpine[] = {{HIPHANDLE_MARKER_LOWER_SPINE, HIPHANDLE_MARKER_HIP},
                                     {HIPHANDLE_MARKER_UPPER_SPINE, HIPHANDLE_MARKER_HIP},
                                     {HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_HIP},
                                     {HIPHANDLE_MARKER_HIP_FRONT, HIPHANDLE_MARKER_HIP},
                                     {HIPHANDLE_MARKER_HIP_DOWN, HIPHANDLE_MARKER_HIP}};

Int64 EnvNumber(const char* name, Int64 fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoll(v, nullptr, 10) : fallback;
}

class Soak {
 public:
  explicit Soak(UInt32 seed) : rng_(seed) {}

  void Build() {
    for (Int32 i = 0; i < kRigs; ++i) {
      const Vector at((i % 4) * 150.0, 0, (i / 4) * 150.0);
      rigs_.push_back(crowd::BuildCharacter(c_.doc, at, Uniform(0, 1.5), [&](BaseObject* rig) {
        Degenerate(rig, i);
      }).rig);
      ASSERT_NE(rigs_.back(), nullptr);
    }
    // Every fourth rig's pose tag records keys, switched on in the panel.
    for (Int32 i = 0; i < kRigs; i += 4)
      for (BaseTag* t = rigs_[i]->GetFirstTag(); t; t = t->GetNext())
        if (t->GetType() == crowd::kPoseTagType) hostlayer::PanelSetParameter(t, IKTAG_RECORD_KEYS, Bool(true));
    AddMotionObjects();
    c_.Schedule();
  }

  // Runs `frames` rig-frames; fails at the first non-finite value.
  void Run(Int64 rigFrames) {
    const Int64 frames = rigFrames / kRigs;
    Int32 time = 0, takeEnd = TakeLength();
    for (Int64 f = 0; f < frames; ++f) {
      if (time == takeEnd) {  // a new take from frame 0: the rigs reset, keys are written over
        time = 0;
        takeEnd = TakeLength();
      }
      for (BaseObject* rig : rigs_)
        if (Chance(0.02)) Stir(rig);
      MoveLifts();
      c_.Frame(time++);
      const std::string bad = NonFiniteInDocument(c_.doc);
      ASSERT_EQ(bad, "") << "after rig-frame " << (f + 1) * kRigs << ", document time " << time - 1;
    }
    // The recording tags did record: the check read keys.
    Int32 tracks = 0;
    hostlayer::ForEachObject(c_.doc, [&](BaseObject* op) { tracks += op->GetTrackCount(); });
    if (frames > 0) {
      EXPECT_GT(tracks, 0);
    }
  }

 private:
  Float Uniform(Float a, Float b) { return std::uniform_real_distribution<Float>(a, b)(rng_); }
  bool Chance(Float p) { return Uniform(0, 1) < p; }
  Vector Around(Float r) { return Vector(Uniform(-r, r), Uniform(-r * 0.2, r), Uniform(-r, r)); }
  Int32 TakeLength() { return std::uniform_int_distribution<Int32>(100, 600)(rng_); }

  // Rigs 1, 2 and 3 of every eight get degenerate markers: legs or arms of zero length,
  // or a spine folded into the hip.
  void Degenerate(BaseObject* rig, Int32 i) {
    BaseContainer* bc = rig->GetDataInstance();
    auto apply = [bc](const auto& copies) {
      for (const MarkerCopy& m : copies) bc->SetVector(m.to, bc->GetVector(m.from));
    };
    switch (i % 8) {
      case 1: apply(kZeroLegs); break;
      case 2: apply(kZeroArms); break;
      case 3: apply(kFlatSpine); break;
      default: break;
    }
  }

  // A random change to one rig: its speed, climb, an override, or one controller's place,
  // weight and switches.
  void Stir(BaseObject* rig) {
    BaseContainer* bc = rig->GetDataInstance();
    switch (std::uniform_int_distribution<Int32>(0, 6)(rng_)) {
      case 0: bc->SetFloat(HIPHANDLE_SPEED, Chance(0.1) ? 0.0 : Uniform(0, 2)); break;
      case 1: bc->SetFloat(HIPHANDLE_CLIMB, Uniform(-1, 1)); break;
      case 2:
        bc->SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, Chance(0.5));
        bc->SetFloat(HIPHANDLE_SPEED_OVERRIDE, Uniform(0, 2));
        break;
      case 3:
        bc->SetBool(HIPHANDLE_HEAD_TARGET_ON, Chance(0.5));
        bc->SetVector(HIPHANDLE_HEAD_TARGET, rig->GetMg().off + Around(300));
        break;
      case 4:
        bc->SetBool(HIPHANDLE_STEP_TARGET_ON, Chance(0.3));
        bc->SetVector(HIPHANDLE_STEP_TARGET, rig->GetMg().off + Around(200));
        break;
      case 5: bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, Uniform(0, 1)); break;
      default: {
        const Int32 link = kControllerLinks[std::uniform_int_distribution<size_t>(0, std::size(kControllerLinks) - 1)(rng_)];
        BaseObject* ctrl = bc->GetObjectLink(link, c_.doc);
        if (!ctrl) break;
        Matrix m = ctrl->GetMg();
        m.off = (Chance(0.1) ? rig->GetMg().off : m.off) + Around(Chance(0.5) ? 5 : 80);
        ctrl->SetMg(m);
        BaseContainer* cc = ctrl->GetDataInstance();
        cc->SetFloat(IKCTRL_WEIGHT, Chance(0.2) ? 0.0 : Uniform(0, 1));
        cc->SetBool(IKCTRL_USE_POSITION, Chance(0.7));
        cc->SetBool(IKCTRL_USE_ROTATION, Chance(0.5));
        cc->SetBool(IKCTRL_BASE_RELATIVE, Chance(0.5));
        break;
      }
    }
  }

  BaseObject* Add(Int32 type, const Vector& at) {
    BaseObject* op = BaseObject::Alloc(type);
    EXPECT_NE(op, nullptr) << type;
    if (!op) return nullptr;
    c_.doc->InsertObject(op, nullptr, nullptr);
    op->SetMg(Matrix(at, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
    return op;
  }
  // Puts rigs `first`, `first + step` ... into the object's rig list.
  void List(BaseObject* op, Int32 first, Int32 step) {
    BaseContainer* bc = op->GetDataInstance();
    bc->SetData(MOTION_RIG_LIST, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
    auto* list = static_cast<InExcludeData*>(bc->GetCustomDataTypeWritable(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST));
    for (Int32 i = first; i < kRigs; i += step) list->InsertObject(rigs_[i]);
  }

  // Two of each motion object, the second of each of zero size.
  void AddMotionObjects() {
    for (Int32 zero = 0; zero < 2; ++zero) {
      const Float s = zero ? 0.0 : 1.0;
      BaseObject* stairs = Add(kStaircase, Vector(100, 0, 300 + zero * 200));
      stairs->GetDataInstance()->SetFloat(STAIRCASE_WIDTH, 200 * s);
      stairs->GetDataInstance()->SetFloat(STAIRCASE_LENGTH, 400 * s);
      stairs->GetDataInstance()->SetFloat(STAIRCASE_HEIGHT, 150 * s);
      List(stairs, zero, 3);
      BaseObject* curve = Add(kCurve, Vector(200, 0, 200));
      curve->GetDataInstance()->SetFloat(CURVE_RADIUS, 300 * s);
      curve->GetDataInstance()->SetFloat(CURVE_BAND_WIDTH, 100 * s);
      List(curve, 1 + zero, 4);
      BaseObject* magnet = Add(kMagnet, Vector(300, 0, 500));
      magnet->GetDataInstance()->SetFloat(MAGNET_MOUTH_WIDTH, 300 * s);
      magnet->GetDataInstance()->SetFloat(MAGNET_FAR_WIDTH, 50 * s);
      magnet->GetDataInstance()->SetFloat(MAGNET_LENGTH, 500 * s);
      List(magnet, 2 + zero, 5);
      BaseObject* reflector = Add(kReflector, Vector(250, 0, 800));
      reflector->GetDataInstance()->SetFloat(REFLECTOR_WIDTH, 600 * s);
      reflector->GetDataInstance()->SetFloat(REFLECTOR_DEPTH, 40 * s);
      List(reflector, zero, 2);
      BaseObject* seat = Add(kSeat, Vector(150 * (zero + 1), 0, 450));
      seat->GetDataInstance()->SetFloat(SIT_SEAT_WIDTH, 40 * s);
      seat->GetDataInstance()->SetFloat(SIT_SEAT_DEPTH, 40 * s);
      seat->GetDataInstance()->SetFloat(SIT_SEAT_HEIGHT, 45 * s);
      seat->GetDataInstance()->SetLink(SIT_RIG, rigs_[5 + zero * 6]);
    }
    AddNarrowFunnels();
    AddLifts();
  }

  // Funnels of no width: rigs 0, 4, 8 and 12 walk down the centre line (x = 0) of one that
  // has none at all; another narrows to nothing at its far end.
  void AddNarrowFunnels() {
    for (const Float mouth : {0.0, 300.0}) {
      BaseObject* magnet = Add(kMagnet, Vector(mouth ? 150 : 0, 0, 100));
      magnet->GetDataInstance()->SetFloat(MAGNET_MOUTH_WIDTH, mouth);
      magnet->GetDataInstance()->SetFloat(MAGNET_FAR_WIDTH, 0);
      List(magnet, mouth ? 1 : 0, 4);
    }
  }

  // Two lifts, with and without the through option, whose runs lead away along -z from in
  // front of rigs 2, 6, 10, 14 and 3, 7, 11, 15; Run moves their levels.
  void AddLifts() {
    for (const bool through : {false, true}) {
      BaseObject* lift = Add(kStaircase, Vector(through ? 300 : 450, 0, -100));
      lift->SetMg(Matrix(lift->GetMg().off, Vector(-1, 0, 0), Vector(0, 1, 0), Vector(0, 0, -1)));
      BaseContainer* bc = lift->GetDataInstance();
      bc->SetInt32(STAIRCASE_MODE, 2);
      bc->SetBool(STAIRCASE_LIFT_OPTION, through);
      List(lift, through ? 2 : 3, 4);
      lifts_.push_back(lift);
    }
  }

  // Now and then a lift goes to its other level, or stops between the levels.
  void MoveLifts() {
    for (BaseObject* lift : lifts_) {
      if (!Chance(0.01)) continue;
      const Float to = Chance(0.2) ? Uniform(0, 1) : Chance(0.5) ? 0.0 : 1.0;
      lift->GetDataInstance()->SetFloat(STAIRCASE_LIFT_TARGET, to);
    }
  }

  std::mt19937 rng_;
  crowd::Crowd c_;
  std::vector<BaseObject*> rigs_;
  std::vector<BaseObject*> lifts_;
};

TEST(SoakTest, RandomCrowdWritesOnlyFiniteValues) {
  std::string error;
  ASSERT_TRUE(crowd::LoadSuite(&error)) << error;
  const Int64 rigFrames = EnvNumber("QIV_SOAK_FRAMES", 100000);
  const UInt32 seed = static_cast<UInt32>(EnvNumber("QIV_SOAK_SEED", 19));
  RecordProperty("seed", static_cast<int>(seed));
  Soak soak(seed);
  ASSERT_NO_FATAL_FAILURE(soak.Build());
  soak.Run(rigFrames);
}

}  // namespace

namespace {

// The check itself finds what it looks for: one non-finite value of each kind, each in a
// fresh document with one object.
struct Planted {
  const char* what;
  void (*plant)(BaseObject* op, BaseDocument* doc);
};
constexpr Float kNaN = std::numeric_limits<Float>::quiet_NaN();
constexpr Float kInf = std::numeric_limits<Float>::infinity();
const Planted kPlanted[] = {
    {"float entry", [](BaseObject* op, BaseDocument*) { op->GetDataInstance()->SetFloat(7, kNaN); }},
    {"vector entry", [](BaseObject* op, BaseDocument*) { op->GetDataInstance()->SetVector(7, Vector(0, -kInf, 0)); }},
    {"matrix entry",
     [](BaseObject* op, BaseDocument*) {
       Matrix m;
       m.v3.z = kNaN;
       op->GetDataInstance()->SetMatrix(7, m);
     }},
    {"object matrix", [](BaseObject* op, BaseDocument*) { op->SetMl(Matrix(Vector(kInf, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1))); }},
    {"tag entry",
     [](BaseObject* op, BaseDocument*) {
       BaseTag* tag = hostlayer::AllocBareTag(crowd::kPoseTagType);
       op->InsertTag(tag);
       tag->GetDataInstance()->SetFloat(7, kNaN);
     }},
    {"key at the document's time",
     [](BaseObject* op, BaseDocument* doc) {
       CTrack* track = CTrack::Alloc(op, DescID(903));
       op->InsertTrackSorted(track);
       track->GetCurve()->AddKey(doc->GetTime())->SetValue(track->GetCurve(), kNaN);
     }},
};

TEST(SoakTest, TheCheckFindsEveryKindOfNonFiniteValue) {
  for (const Planted& p : kPlanted) {
    SCOPED_TRACE(p.what);
    BaseDocument* doc = BaseDocument::Alloc();
    doc->SetTime(BaseTime(12, doc->GetFps()));
    BaseObject* op = hostlayer::AllocBareObject(Onull);
    doc->InsertObject(op, nullptr, nullptr);
    EXPECT_EQ(NonFiniteInDocument(doc), "");
    p.plant(op, doc);
    EXPECT_NE(NonFiniteInDocument(doc), "");
    BaseDocument::Free(doc);
  }
}

}  // namespace
