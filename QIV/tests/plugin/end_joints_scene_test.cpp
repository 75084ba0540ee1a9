// Skeletons whose end joints (finger tips, toe ends, head top) sit on their parents with no
// offset, as exporters often write them, mapped, bound and walked: every joint keeps its
// place relative to its parent and full axes.
#include <map>
#include <string>
#include <vector>

#include "finite.h"
#include "own_skeleton.h"
#include "scene_script_fixture.h"

namespace {

class EndJointsSceneTest : public qivtest::SceneScriptTest {
 protected:
  static void SetUpTestSuite() {
    LoadCharacterLibraries();
  }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_end_joints_scene");
  }

  // Every joint below `op` (and its next siblings), by name, with its distance from its
  // parent joint.
  void Distances(BaseObject* op, std::map<std::string, Float>& out) const {
    for (; op; op = op->GetNext()) {
      if (op->GetUp() && op->GetUp()->GetType() == Ojoint)
        out[op->GetName().c_str()] = Len(op->GetMg().off - op->GetUp()->GetMg().off);
      Distances(op->GetDown(), out);
    }
  }
  // Every joint below `op` finite, each axis of it a full one.
  void ExpectFullAxes(BaseObject* op) const {
    for (; op; op = op->GetNext()) {
      const Matrix m = op->GetMg();
      EXPECT_TRUE(Finite(m)) << op->GetName().c_str();
      for (const Vector& axis : {m.v1, m.v2, m.v3}) EXPECT_GT(Len(axis), 0.5) << op->GetName().c_str();
      ExpectFullAxes(op->GetDown());
    }
  }
};

// The own-character skeleton with all thirteen end joints on their parents, under a null
// away from the origin and turned, mapped by its names, bound, then walked and run. Only
// the upper spine and the upper arms change length: the walk places them from its trunk
// points and its shoulder presets, whatever the end joints.
TEST_F(EndJointsSceneTest, AMappedSkeletonWithEndJointsOnTheirParentsWalksWhole) {
  RunLines({"fps 25", "object Character Null", "matrix Character 300,0,-200,0,0,-1,0,1,0,1,0,0"});
  RunLines(qivtest::OwnSkeletonLines({"Character", Vector(0, 100, 0), true}));
  RunLines({"object Rig QIV_Rig", "set Rig HIPHANDLE_CHARACTER_TYPE 8", "set Rig HIPHANDLE_CHARACTER @Hips",
       "press Rig HIPHANDLE_SETUP", "press Rig HIPHANDLE_CREATE_CONTROLLERS", "press Rig HIPHANDLE_BIND",
       "set Rig HIPHANDLE_MODE 3"});
  std::map<std::string, Float> bound;
  Distances(FindObject("Hips"), bound);
  ASSERT_EQ(bound["LeftHandIndex4"], 0.0);

  struct Stretch {
    const char* speed;
    const char* frames;
  };
  for (const Stretch& s : {Stretch{"0.5", "run 0 60"}, Stretch{"1", "run 61 120"}}) {
    SCOPED_TRACE(s.speed);
    RunLines({std::string("set Rig HIPHANDLE_SPEED ") + s.speed, s.frames});
    ExpectFullAxes(FindObject("Hips"));
    std::map<std::string, Float> now;
    Distances(FindObject("Hips"), now);
    for (const auto& [name, distance] : bound) {
      if (name == "Spine1" || name == "LeftArm" || name == "RightArm") continue;
      EXPECT_NEAR(now[name], distance, 1e-6) << name;
    }
  }
  EXPECT_EQ(notes.str(), "");
}

// The suite's own joint rig with a thumb and a pinky chain linked by hand, each ending in a
// joint on the one before it.
TEST_F(EndJointsSceneTest, FingerChainsEndingOnTheirLastJointStayWhole) {
  RunLines({"fps 25", "object Rig QIV_Rig", "press Rig HIPHANDLE_SETUP",
       "object T1 Joint Left_Hand", "local T1 2,-1,-2", "object T2 Joint T1", "local T2 2,-0.5,-2",
       "object T3 Joint T2", "local T3 2,0,-2", "object T4 Joint T3",
       "object P1 Joint Left_Hand", "local P1 8,0,3", "object P2 Joint P1", "local P2 3,0,0",
       "object P3 Joint P2", "local P3 2,0,0", "object P4 Joint P3",
       "set Rig HIPHANDLE_BONE_LEFT_THUMB @T1", "set Rig HIPHANDLE_BONE_LEFT_PINKY @P1",
       "press Rig HIPHANDLE_BIND"});
  std::map<std::string, Float> bound;
  Distances(FindObject("T1"), bound);
  Distances(FindObject("P1"), bound);
  RunLines({"set Rig HIPHANDLE_MODE 3", "run 0 10"});
  std::map<std::string, Float> now;
  Distances(FindObject("T1"), now);
  Distances(FindObject("P1"), now);
  for (const auto& [name, distance] : bound) EXPECT_NEAR(now[name], distance, 1e-9) << name;
  ExpectFullAxes(FindObject("T1"));
  ExpectFullAxes(FindObject("P1"));
}

}  // namespace
