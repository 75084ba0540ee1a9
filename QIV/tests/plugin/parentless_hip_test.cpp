// A character whose hip joint has no parent stands in its rig object's frame: set-up, bind
// and the refits put the rig on the ground below the hip, wherever it was moved since, and
// measure the skeleton there; mode 4 and the walk measure in the rig's frame where bind put
// it. So nothing jumps between the modes, a rig nudged before bind walks the character as
// if it had not been, and the motion objects steer such a character exactly as the same
// character under a null standing there.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ohiphandle.h"
#include "own_skeleton.h"
#include "scene_script_fixture.h"

namespace {

class ParentlessHipTest : public qivtest::SceneScriptTest {
 protected:
  static void SetUpTestSuite() {
    LoadLibraries({{1036581, "QIV"}, {1036700, "QIV_Tag"}, {1036939, "QIV_Staircase"}, {1036887, "QIV_Curve"},
                   {1036933, "QIV_Magnet"}, {1036934, "QIV_Reflector"}, {1036896, "QIV_Sit"}});
  }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_parentless_hip");
  }
  const BaseContainer& Rig() const { return *FindObject("Rig")->GetDataInstance(); }

  // Every joint of the skeleton by name, at its global matrix.
  std::map<std::string, Matrix> Joints() const {
    std::map<std::string, Matrix> out;
    Collect(FindObject("Hips"), out);
    return out;
  }
  static void Collect(BaseObject* op, std::map<std::string, Matrix>& out) {
    out[op->GetName().c_str()] = op->GetMg();
    for (BaseObject* c = op->GetDown(); c; c = c->GetNext()) Collect(c, out);
  }
  // How far the hip joint stands from the hip marker as the rig draws it.
  Vector HipOffMarker() const {
    return FindObject("Hips")->GetMg().off - FindObject("Rig")->GetMg() * Rig().GetVector(HIPHANDLE_MARKER_HIP);
  }
};

void ExpectSame(const std::map<std::string, Matrix>& a, const std::map<std::string, Matrix>& b, Float tol) {
  for (const auto& [name, m] : a) {
    const Matrix& n = b.at(name);
    for (const auto& [u, v] : {std::pair{m.off, n.off}, {m.v1, n.v1}, {m.v2, n.v2}, {m.v3, n.v3}})
      EXPECT_LE(Len(u - v), tol) << name;
  }
}

// A parentless skeleton with its hips at (300, 95, -200), brought to the rig three ways; then
// bound, walked, switched to mode 4 and back to 0.
struct Arrival {
  const char* name;
  std::vector<std::string> lines;  // after the skeleton and the rig
  Vector markersOff;               // where the drawn markers stand from the joints before bind
};
const Arrival kArrivals[] = {
    {"Fitted", {"set Rig HIPHANDLE_CHARACTER_TYPE 8", "set Rig HIPHANDLE_CHARACTER @Hips", "press Rig HIPHANDLE_SETUP"},
     Vector()},
    // The drawn markers go with the rig until bind brings it back.
    {"FittedThenTheRigMoved",
     {"set Rig HIPHANDLE_CHARACTER_TYPE 8", "set Rig HIPHANDLE_CHARACTER @Hips", "press Rig HIPHANDLE_SETUP",
      "matrix Rig 100,0,50"},
     Vector(-200, 0, 250)},
    // The first link set in the panel takes the rig below the hip; each refits its markers
    // there.
    {"LinkedByHandOnARigElsewhere",
     {"matrix Rig 100,0,50", "set Rig HIPHANDLE_CHARACTER_TYPE 12", "set Rig HIPHANDLE_CHARACTER @Hips",
      "set Rig HIPHANDLE_BONE_RIGHT_THIGH @RightUpLeg", "set Rig HIPHANDLE_BONE_LEFT_THIGH @LeftUpLeg",
      "set Rig HIPHANDLE_BONE_LEFT_KNEE @LeftLeg", "set Rig HIPHANDLE_BONE_RIGHT_KNEE @RightLeg",
      "set Rig HIPHANDLE_BONE_LEFT_FOOT @LeftFoot", "set Rig HIPHANDLE_BONE_RIGHT_FOOT @RightFoot"},
     Vector()},
};
class ArrivalTest : public ParentlessHipTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ArrivalTest, NoJointMovesThatNoMarkerOrWalkMoved) {
  const Arrival& a = GetParam();
  RunLines({"fps 25"});
  RunLines(qivtest::OwnSkeletonLines({"", Vector(300, 95, -200), false}));
  RunLines({"object Rig QIV_Rig"});
  RunLines(a.lines);
  EXPECT_LE(Len(HipOffMarker() + a.markersOff), 1e-9);

  // Bind stands the rig on the ground below the hip, its markers on the joints, and moves
  // no joint.
  const std::map<std::string, Matrix> before = Joints();
  RunLines({"press Rig HIPHANDLE_BIND"});
  EXPECT_EQ(FindObject("Rig")->GetMg(),
            Matrix(Vector(300, 0, -200), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  EXPECT_LE(Len(HipOffMarker()), 1e-9);
  const std::map<std::string, Matrix> bound = Joints();
  ExpectSame(bound, before, 0.0);
  // The first walking frame stands about where bind found the figure: the idle pose moves
  // the hip a little.
  RunLines({"set Rig HIPHANDLE_MODE 3", "run 0 1"});
  EXPECT_LT(Len(FindObject("Hips")->GetMg().off - bound.at("Hips").off), 5.0);
  RunLines({"set Rig HIPHANDLE_SPEED 0.5", "run 2 30"});

  // Mode 4 reads the markers from the joints and moves none.
  RunLines({"set Rig HIPHANDLE_MODE 4"});
  const std::map<std::string, Matrix> walked = Joints();
  RunLines({"run 31 32"});
  ExpectSame(Joints(), walked, 0.0);
  EXPECT_LE(Len(HipOffMarker()), 1e-9);

  // Back to marker editing, the joints stand in their bind pose again.
  RunLines({"set Rig HIPHANDLE_MODE 0", "run 33 34"});
  ExpectSame(Joints(), bound, 1e-9);
  EXPECT_EQ(notes.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ArrivalTest, ::testing::ValuesIn(kArrivals),
                         [](const auto& info) { return std::string(info.param.name); });

// A parentless skeleton set up with its hips at (250, 93, -120); then its rig moved, turned,
// re-linked or bound more than once before the last bind. The walk (every joint every 8
// frames) is exactly the one of the rig left where set-up put it.
struct Nudge {
  const char* name;
  std::vector<std::string> lines;  // after set-up, before the bind
};
const Nudge kNudges[] = {
    {"MovedSideways5", {"matrix Rig 255,0,-120"}},
    {"MovedSideways20", {"matrix Rig 270,0,-120"}},
    {"Turned15Degrees",
     {"matrix Rig 250,0,-120,0.9659258262890683,0,-0.25881904510252074,0,1,0,0.25881904510252074,0,"
      "0.9659258262890683"}},
    {"MovedThenRelinked",
     {"matrix Rig 100,0,50", "set Rig HIPHANDLE_CHARACTER @Hips", "set Rig HIPHANDLE_BONE_LEFT_THIGH @LeftUpLeg",
      "set Rig HIPHANDLE_BONE_LEFT_KNEE @LeftLeg", "set Rig HIPHANDLE_BONE_LEFT_FOOT @LeftFoot"}},
    {"MovedThenAKneeRefit", {"matrix Rig 270,0,-120", "set Rig HIPHANDLE_BONE_RIGHT_KNEE @RightLeg"}},
    {"BoundMovedBoundAgain", {"press Rig HIPHANDLE_BIND", "matrix Rig 270,0,-120"}},
    {"BoundMovedUnbound", {"press Rig HIPHANDLE_BIND", "matrix Rig -40,0,60", "press Rig HIPHANDLE_UNBIND"}},
};
class NudgeTest : public ParentlessHipTest, public ::testing::WithParamInterface<Nudge> {
 protected:
  std::vector<std::map<std::string, Matrix>> Walk(const std::vector<std::string>& nudge) {
    TearDown();
    SetUp();
    RunLines({"fps 25"});
    RunLines(qivtest::OwnSkeletonLines({"", Vector(250, 93, -120), false}));
    RunLines({"object Rig QIV_Rig", "set Rig HIPHANDLE_CHARACTER_TYPE 8", "set Rig HIPHANDLE_CHARACTER @Hips",
              "press Rig HIPHANDLE_SETUP"});
    RunLines(nudge);
    RunLines({"press Rig HIPHANDLE_BIND", "set Rig HIPHANDLE_MODE 3", "run 0 7", "set Rig HIPHANDLE_SPEED 0.5"});
    std::vector<std::map<std::string, Matrix>> frames;
    for (Int32 f = 8; f < 120; f += 8) {
      RunLines({"run " + std::to_string(f) + " " + std::to_string(f + 7)});
      frames.push_back(Joints());
    }
    EXPECT_EQ(notes.str(), "");
    return frames;
  }
};

TEST_P(NudgeTest, TheRigMovedBeforeBindWalksAsIfItHadNotBeen) {
  const std::vector<std::map<std::string, Matrix>> still = Walk({});
  const std::vector<std::map<std::string, Matrix>> nudged = Walk(GetParam().lines);
  EXPECT_EQ(FindObject("Rig")->GetMg(),
            Matrix(Vector(250, 0, -120), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  for (size_t i = 0; i < still.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(8 * i + 15));
    ExpectSame(nudged[i], still[i], 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Nudges, NudgeTest, ::testing::ValuesIn(kNudges),
                         [](const auto& info) { return std::string(info.param.name); });

// The character walking at 0.5 toward a motion object 300 to 400 units along its facing (world
// -z), once with its hips at (300, 95, -200) and no parent, once under a null at (300, 0,
// -200): its joints take the same path frame by frame, and the object does steer it.
struct Obstacle {
  const char* name;
  std::vector<std::string> lines;
};
const Obstacle kObstacles[] = {
    {"Stairs", {"object M Staircase", "matrix M 300,0,-600,-1,0,0,0,1,0,0,0,-1", "set M MOTION_RIG_LIST [@Rig]"}},
    {"Curve", {"object M Curve", "matrix M 300,0,-400,-1,0,0,0,1,0,0,0,-1", "set M MOTION_RIG_LIST [@Rig]"}},
    {"Magnet", {"object M Magnet", "matrix M 350,0,-500", "set M MOTION_RIG_LIST [@Rig]"}},
    {"Reflector", {"object M Reflector", "matrix M 300,0,-500", "set M MOTION_RIG_LIST [@Rig]"}},
    {"Seat", {"object M Seat", "matrix M 300,0,-500", "set M SIT_RIG @Rig"}},
};
class ObstacleTest : public ParentlessHipTest, public ::testing::WithParamInterface<Obstacle> {
 protected:
  // The hip joint every 10 frames.
  std::vector<Vector> Walk(bool parented, bool obstacle) {
    TearDown();
    SetUp();
    RunLines({"fps 25"});
    if (parented) {
      RunLines({"object Character Null", "matrix Character 300,0,-200"});
      RunLines(qivtest::OwnSkeletonLines({"Character", Vector(0, 95, 0), false}));
    } else {
      RunLines(qivtest::OwnSkeletonLines({"", Vector(300, 95, -200), false}));
    }
    RunLines({"object Rig QIV_Rig", "set Rig HIPHANDLE_CHARACTER_TYPE 8", "set Rig HIPHANDLE_CHARACTER @Hips",
         "press Rig HIPHANDLE_SETUP", "press Rig HIPHANDLE_BIND", "set Rig HIPHANDLE_MODE 3"});
    if (obstacle) RunLines(GetParam().lines);
    RunLines({"run 0 7", "set Rig HIPHANDLE_SPEED 0.5"});
    std::vector<Vector> path;
    for (Int32 f = 8; f < 250; f += 10) {
      RunLines({"run " + std::to_string(f) + " " + std::to_string(f + 9)});
      path.push_back(FindObject("Hips")->GetMg().off);
    }
    return path;
  }
};

TEST_P(ObstacleTest, AParentlessCharacterIsSteeredAsAParentedOne) {
  const std::vector<Vector> straight = Walk(true, false);
  const std::vector<Vector> parented = Walk(true, true);
  const std::vector<Vector> parentless = Walk(false, true);
  for (size_t i = 0; i < parented.size(); ++i) EXPECT_LE(Len(parentless[i] - parented[i]), 1e-6) << i;
  EXPECT_GT(Len(parented.back() - straight.back()), 100.0);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleTest, ::testing::ValuesIn(kObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
