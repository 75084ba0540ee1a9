// The walk cycle's legs with the built foot and knee controllers: the foot follows the
// posed points of the foot controller's own roll solver, the knee turns toward its
// controller.
#include <gtest/gtest.h>

#include <utility>

#include "ikcommon.h"
#include "ohiphandle.h"
#include "oqivikfoot.h"
#include "rig_plugin_support.h"

namespace rigtest {
namespace {

constexpr Int32 kPoseTagType = 1036700;
constexpr Int32 kFootType = 1037114;
constexpr Int32 kKneeType = 1037150;

void ExpectNear(const Vector& a, const Vector& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class RigLegControllersTest : public RigTest {
 protected:
  static void SetUpTestSuite() {
    RigTest::SetUpTestSuite();
    for (const auto& [type, lib] : {std::pair{kFootType, "QIV_IK_Foot"}, std::pair{kKneeType, "QIV_IK_Knee"}}) {
      if (hostlayer::FindRegistration(type)) continue;
      const auto status = hostlayer::LoadPluginLibrary(qivtest::PluginPath(lib));
      ASSERT_TRUE(status.started) << status.error;
    }
  }
  void SetUp() override {
    RigTest::SetUp();
    // A bound, standing rig with the default figure's leg lengths.
    bc->SetBool(HIPHANDLE_BOUND, true);
    bc->SetInt32(HIPHANDLE_MODE, 3);
    bc->SetFloat(HIPHANDLE_SPEED, 0.0);
    bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 1.0);
    for (Int32 id = HIPHANDLE_LEFT_THIGH_LENGTH; id <= HIPHANDLE_RIGHT_SHIN_LENGTH; ++id) bc->SetFloat(id, 45);
    bc->SetFloat(HIPHANDLE_LEFT_FOOT_LENGTH, 13);
    rig->InsertTag(hostlayer::AllocBareTag(kPoseTagType));
  }
  void Evaluate(Int32 frame) {
    doc->SetTime(BaseTime(frame, doc->GetFps()));
    hostlayer::EvaluateDocument(doc);
  }
  // A controller of `type` linked at `link`, at weight 1, placed at `mg`.
  BaseObject* Controller(Int32 type, Int32 link, const Matrix& mg) {
    BaseObject* op = Add(type);
    op->SetMg(mg);
    op->GetDataInstance()->SetFloat(IKCTRL_WEIGHT, 1.0);
    bc->SetLink(link, op);
    return op;
  }
};

TEST_F(RigLegControllersTest, FootFollowsTheRolledFootController) {
  // On the left foot, turned a little outward and forward of the marker.
  const Matrix mg(Vector(12, 0, -15), Normalize(Vector(1, 0, 0.2)), Vector(0, 1, 0), Normalize(Vector(-0.2, 0, 1)));
  BaseObject* foot = Controller(kFootType, HIPHANDLE_IK_LEFT_FOOT, mg);
  ASSERT_EQ(hostlayer::PanelSetParameter(foot, IKFOOT_ROLL, GeData(0.5)), hostlayer::PanelResult::Done);
  const BaseContainer& posed = *foot->GetDataInstance();
  ASSERT_NE(posed.GetVector(IKFOOT_ANKLE), posed.GetVector(IKFOOT_ANKLE_REST));  // the roll solver ran
  Evaluate(0);
  Evaluate(1);
  const Matrix footFrame = bc->GetMatrix(HIPHANDLE_POSE_LEFT_FOOT);
  // Within reach the ankle lands on the posed ankle, and the foot points at the posed ball.
  ExpectNear(footFrame.off, mg * posed.GetVector(IKFOOT_ANKLE));
  ExpectNear(footFrame.v3, Normalize(mg * posed.GetVector(IKFOOT_BALL) - footFrame.off));
  const Matrix toes = bc->GetMatrix(HIPHANDLE_POSE_LEFT_TOES);
  ExpectNear(toes.v3, Normalize(mg * posed.GetVector(IKFOOT_TOE) - toes.off));
}

TEST_F(RigLegControllersTest, KneeTurnsTowardTheKneeController) {
  Evaluate(0);
  Evaluate(1);
  const Vector freeKnee = bc->GetMatrix(HIPHANDLE_POSE_RIGHT_KNEE).off;
  const Vector thigh = bc->GetMatrix(HIPHANDLE_POSE_RIGHT_THIGH).off;
  const Vector ankle = bc->GetMatrix(HIPHANDLE_POSE_RIGHT_FOOT).off;
  // The same frame again: the new link is a change of the rig's data.
  Controller(kKneeType, HIPHANDLE_IK_RIGHT_KNEE, Matrix(Vector(-60, 55, -20), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  Evaluate(1);
  ASSERT_EQ(bc->GetMatrix(HIPHANDLE_POSE_RIGHT_THIGH).off, thigh);
  const Vector knee = bc->GetMatrix(HIPHANDLE_POSE_RIGHT_KNEE).off;
  EXPECT_NEAR(Len(knee - thigh), 45, 1e-9);
  EXPECT_LT(knee.x, freeKnee.x - 5);  // out toward the controller on the right (-x)
  // The knee turns the leg's plane only: the ankle stays where the walk cycle put it.
  ExpectNear(bc->GetMatrix(HIPHANDLE_POSE_RIGHT_FOOT).off, ankle);
}

}  // namespace
}  // namespace rigtest
