// The IK foot controller: its gizmo, and the roll solver that runs when one of its three
// pose values is set.
#include <utility>

#include "finite.h"
#include "ik_test_support.h"
#include "oqivikfoot.h"
#include "plugin_env.h"

namespace {

using namespace iktest;

// The QIV_IK_Foot plugin is loaded once for every test in this file.
auto* const g_env = ::testing::AddGlobalTestEnvironment(new qivtest::PluginEnv({"QIV_IK_Foot"}));

// Must equal ID_QIVIKFOOT in the foot source, or Add creates no foot.
constexpr Int32 kFoot = 1037114;
constexpr double kTol = 1e-9;

// The same rest points as the controller's kDefaults, which the posed points start from.
const Vector kAnkleRest(0, 10, 1.8), kBallRest(0, 2.5, -13), kToeRest(0, 2.5, -20);

class FootTest : public qivtest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    foot = Add(kFoot);
    ASSERT_NE(foot, nullptr);
    bc = foot->GetDataInstance();
  }
  // Goes through the panel so that the post-set message reaches Message and can run the solver;
  // writing the container directly, as MarkPosed does, never solves.
  void Set(Int32 id, const GeData& value) {
    ASSERT_EQ(hostlayer::PanelSetParameter(foot, id, value), hostlayer::PanelResult::Done);
  }
  // A tolerance of 0 demands the exact values, as for unchanged rest points or marks.
  void ExpectPosed(const Vector& ankle, const Vector& ball, const Vector& toe, double tol = kTol) {
    {
      SCOPED_TRACE("ankle");
      ExpectVectorNear(bc->GetVector(IKFOOT_ANKLE), ankle, tol);
    }
    {
      SCOPED_TRACE("ball");
      ExpectVectorNear(bc->GetVector(IKFOOT_BALL), ball, tol);
    }
    {
      SCOPED_TRACE("toe");
      ExpectVectorNear(bc->GetVector(IKFOOT_TOE), toe, tol);
    }
  }
  // Marks the posed points so that a later write shows.
  void MarkPosed() {
    // Values no solve with these inputs would produce, so any write by the solver shows.
    bc->SetVector(IKFOOT_ANKLE, Vector(101, 102, 103));
    bc->SetVector(IKFOOT_BALL, Vector(104, 105, 106));
    bc->SetVector(IKFOOT_TOE, Vector(107, 108, 109));
  }
  void ExpectMarked() { ExpectPosed(Vector(101, 102, 103), Vector(104, 105, 106), Vector(107, 108, 109), 0.0); }

  BaseObject* foot = nullptr;
  BaseContainer* bc = nullptr;
};

// ---------------------------------------------------------------------------------------
// Gizmo.

struct GizmoCase {
  const char* name;
  Int32 side;
  Float edgeX1, edgeX2;  // x of the side's pivots, negative-bank pivot first
};

void PrintTo(const GizmoCase& c, std::ostream* os) { *os << c.name; }

class FootGizmoTest : public FootTest, public ::testing::WithParamInterface<GizmoCase> {};

TEST_P(FootGizmoTest, DrawsPosedChainRestChainEdgesAndPosedPoints) {
  const GizmoCase& c = GetParam();
  // A turned and moved matrix, with the expected points still given in the foot's local frame.
  foot->SetMl(Matrix(Vector(5, 0, 8), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)));
  bc->SetInt32(IKFOOT_SIDE, c.side);
  // Distinct posed points, and pivots off the ground: only their x is drawn.
  const Vector ankle(1, 9, 2), ball(1, 3, -12), toe(2, 4, -19);
  bc->SetVector(IKFOOT_ANKLE, ankle);
  bc->SetVector(IKFOOT_BALL, ball);
  bc->SetVector(IKFOOT_TOE, toe);
  // Each pivot is lifted by (0, 3, 4); the edges must still lie on y = 0 from z = 0 to the ball
  // rest's z = -13, taking only the pivots' x.
  for (Int32 id : {IKFOOT_LEFT_PIVOT_NEG, IKFOOT_LEFT_PIVOT_POS, IKFOOT_RIGHT_PIVOT_NEG, IKFOOT_RIGHT_PIVOT_POS})
    bc->SetVector(id, bc->GetVector(id) + Vector(0, 3, 4));
  hostlayer::Viewport vp;
  vp.DrawObject(foot);
  ExpectGizmo(vp, foot,
              {Pen(kOrange), Line(ankle, ball), Line(ball, toe), Pen(kWhite), Line(kAnkleRest, kBallRest),
               Line(kBallRest, kToeRest), Line({c.edgeX1, 0, 0}, {c.edgeX1, 0, -13}),
               Line({c.edgeX2, 0, 0}, {c.edgeX2, 0, -13}), Dot(ankle), Dot(ball), Dot(toe)});
}

// The gizmo treats side 0 as left and any other side as right, so -2 draws the right pair. Left
// edges are at x = -6 and 6.5, right edges at x = 6 and -6.5, in that order.
INSTANTIATE_TEST_SUITE_P(Sides, FootGizmoTest,
                         ::testing::Values(GizmoCase{"Left", 0, -6, 6.5}, GizmoCase{"Right", 1, 6, -6.5},
                                           GizmoCase{"AnyOtherSideIsRight", -2, 6, -6.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Roll solver: worked values with the default points and the identity matrix.

struct RollCase {
  const char* name;
  std::vector<std::pair<Int32, GeData>> sets;  // panel sets, in order
  Vector ankle, ball, toe;
};

void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class FootRollTest : public FootTest, public ::testing::WithParamInterface<RollCase> {};

// Each pose set solves again from the rest points, so the final posed points depend only on the
// last values of all three fields.
TEST_P(FootRollTest, PosesTheFootPoints) {
  for (const auto& [id, value] : GetParam().sets) Set(id, value);
  ExpectPosed(GetParam().ankle, GetParam().ball, GetParam().toe);
}

const Vector kCombinedAnkle(14.136753236815, 16.82914139224, -20.5);
const Vector kCombinedBall(3.671572875254, 6.363961030679, -13);
const Vector kCombinedToe(8.62132034356, 11.313708498985, -13);

// Roll1 trace: the ankle's offset from the ball is (0, 7.5, 14.8). Roll 1 gives a3 = y and a2 =
// -z, so the ankle lands at (0, 2.5 + 14.8, -13 - 7.5). Roll 0.5 turns 45 degrees, because a3 is
// the normalized midpoint of z and y. BankPositiveLeft trace: it picks the pivot (6.5, 0, 0) with
// a1 = -y and a2 = x. The ball's offset (-6.5, 2.5, -13) then maps to (6.5 + 2.5, 6.5, -13).
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, FootRollTest,
    ::testing::Values(
        RollCase{"Roll1", {{IKFOOT_ROLL, 1.0}}, {0, 17.3, -20.5}, kBallRest, kToeRest},
        RollCase{"RollHalf", {{IKFOOT_ROLL, 0.5}}, {0, 18.26848122046, -7.838120497338}, kBallRest, kToeRest},
        RollCase{"ToeBend1", {{IKFOOT_TOE_BEND, 1.0}}, kAnkleRest, kBallRest, {0, 9.5, -13}},
        RollCase{"BankPositiveLeft", {{IKFOOT_BANK, 1.0}}, {16.5, 6.5, 1.8}, {9, 6.5, -13}, {9, 6.5, -20}},
        RollCase{"BankNegativeLeft", {{IKFOOT_BANK, -1.0}}, {-16, 6, 1.8}, {-8.5, 6, -13}, {-8.5, 6, -20}},
        RollCase{"BankPositiveRight",
                 {{IKFOOT_SIDE, Int32(1)}, {IKFOOT_BANK, 1.0}},
                 {-16.5, 6.5, 1.8}, {-9, 6.5, -13}, {-9, 6.5, -20}},
        RollCase{"BankNegativeRight",
                 {{IKFOOT_SIDE, Int32(1)}, {IKFOOT_BANK, -1.0}},
                 {16, 6, 1.8}, {8.5, 6, -13}, {8.5, 6, -20}},
        // The pivot pair of the other side is never used.
        RollCase{"LeftIgnoresRightPivots",
                 {{IKFOOT_RIGHT_PIVOT_NEG, Vector(40, 1, 2)}, {IKFOOT_RIGHT_PIVOT_POS, Vector(-40, 3, 4)},
                  {IKFOOT_BANK, 1.0}},
                 {16.5, 6.5, 1.8}, {9, 6.5, -13}, {9, 6.5, -20}},
        RollCase{"RightIgnoresLeftPivots",
                 {{IKFOOT_SIDE, Int32(1)}, {IKFOOT_LEFT_PIVOT_NEG, Vector(40, 1, 2)},
                  {IKFOOT_LEFT_PIVOT_POS, Vector(-40, 3, 4)}, {IKFOOT_BANK, -1.0}},
                 {16, 6, 1.8}, {8.5, 6, -13}, {8.5, 6, -20}},
        RollCase{"Combined",
                 {{IKFOOT_ROLL, 1.0}, {IKFOOT_TOE_BEND, 1.0}, {IKFOOT_BANK, 0.5}},
                 kCombinedAnkle, kCombinedBall, kCombinedToe},
        // Every set recomputes all three stages: a roll set while a bank is active keeps it.
        RollCase{"CombinedBankFirst",
                 {{IKFOOT_BANK, 0.5}, {IKFOOT_TOE_BEND, 1.0}, {IKFOOT_ROLL, 1.0}},
                 kCombinedAnkle, kCombinedBall, kCombinedToe},
        RollCase{"BackToZero",
                 {{IKFOOT_ROLL, 1.0}, {IKFOOT_BANK, 1.0}, {IKFOOT_ROLL, 0.0}, {IKFOOT_BANK, 0.0}},
                 kAnkleRest, kBallRest, kToeRest}),
    [](const auto& info) { return std::string(info.param.name); });

// Even a zero value runs the solver, so the marks give way to the rest points exactly.
TEST_F(FootTest, AllValuesZeroWriteTheRestPointsUnchanged) {
  MarkPosed();
  Set(IKFOOT_TOE_BEND, 0.0);
  ExpectPosed(kAnkleRest, kBallRest, kToeRest, 0.0);
}

// Editing the rests through the panel poses nothing, but the later roll set reads the edited
// rests.
TEST_F(FootTest, UsesTheEditedRestPointsWhenAPoseValueIsSet) {
  Set(IKFOOT_ANKLE_REST, Vector(0, 12, 0));
  Set(IKFOOT_BALL_REST, Vector(0, 2, -10));
  Set(IKFOOT_ROLL, 1.0);
  // Offset (0, 10, 10) about the ball, turned a quarter: (0, 2 + 10, -10 - 10).
  ExpectPosed(Vector(0, 12, -20), Vector(0, 2, -10), kToeRest);
}

// PivotOffset and Turn undo g, so a rigid matrix leaves the local results of the identity case
// unchanged.
TEST_F(FootTest, RigidMatrixGivesTheSameLocalPoints) {
  // Turned about an oblique axis and moved.
  Matrix g = RotAxisToMatrix(Vector(1, 2, 3), 0.7);
  g.off = Vector(30, -4, 12);
  foot->SetMl(g);
  Set(IKFOOT_ROLL, 1.0);
  Set(IKFOOT_TOE_BEND, 1.0);
  Set(IKFOOT_BANK, 0.5);
  ExpectPosed(kCombinedAnkle, kCombinedBall, kCombinedToe);
}

// Scale 2: the axes a2 and a3 are normalized, so their components come back halved. The offset (0,
// 7.5, 14.8) lands at (0, 2.5 + 7.4, -13 - 3.75).
TEST_F(FootTest, ScaledMatrixDividesTheTurnedComponents) {
  foot->SetMl(Matrix(Vector(5, -3, 7), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2)));
  Set(IKFOOT_ROLL, 1.0);
  ExpectPosed(Vector(0, 9.9, -16.75), kBallRest, kToeRest);
}

// The solver reads the global matrix, so a parent's scale halves the turned components just as the
// foot's own scale does.
TEST_F(FootTest, ScaleOfTheParentCountsToo) {
  BaseObject* parent = Add(Onull);
  ASSERT_NE(parent, nullptr);
  parent->SetMl(Matrix(Vector(-8, 1, 0), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2)));
  foot->Remove();
  doc->InsertObject(foot, parent, nullptr);
  Set(IKFOOT_ROLL, 1.0);
  ExpectPosed(Vector(0, 9.9, -16.75), kBallRest, kToeRest);
}

// Only the roll, toe bend and bank trigger a solve; none of these fields does.
TEST_F(FootTest, OtherParametersChangeNothing) {
  MarkPosed();
  Set(IKCTRL_WEIGHT, 0.5);
  Set(IKFOOT_SIDE, Int32(1));
  Set(IKFOOT_ANKLE_REST, Vector(1, 2, 3));
  Set(IKFOOT_BALL_REST, Vector(1, 2, 3));
  Set(IKFOOT_TOE_REST, Vector(1, 2, 3));
  for (Int32 id : {IKFOOT_LEFT_PIVOT_NEG, IKFOOT_LEFT_PIVOT_POS, IKFOOT_RIGHT_PIVOT_NEG, IKFOOT_RIGHT_PIVOT_POS})
    Set(id, Vector(9, 9, 9));
  ExpectMarked();
}

// The roll is already 1, so any solve would move the ankle away from its mark.
TEST_F(FootTest, OtherMessagesChangeNothing) {
  bc->SetFloat(IKFOOT_ROLL, 1.0);
  MarkPosed();
  DescID roll(IKFOOT_ROLL);
  DescriptionCommand press;
  press.id = roll;
  // A description command, an update, a post-set with null data and a post-set without a descid
  // each return true without solving.
  EXPECT_TRUE(foot->Message(MSG_DESCRIPTION_COMMAND, &press));
  EXPECT_TRUE(foot->Message(MSG_UPDATE));
  EXPECT_TRUE(foot->Message(MSG_DESCRIPTION_POSTSETPARAMETER, nullptr));
  DescriptionPostSetValue noId;
  EXPECT_TRUE(foot->Message(MSG_DESCRIPTION_POSTSETPARAMETER, &noId));
  ExpectMarked();

  // The same record naming the roll does run the solver.
  DescriptionPostSetValue rollSet;
  rollSet.descid = &roll;
  EXPECT_TRUE(foot->Message(MSG_DESCRIPTION_POSTSETPARAMETER, &rollSet));
  ExpectPosed(Vector(0, 17.3, -20.5), kBallRest, kToeRest);
}

// The posed points are local and are written only on a pose set, so moving the foot and evaluating
// leaves them as they were.
TEST_F(FootTest, MovingTheControllerKeepsThePosedPoints) {
  Set(IKFOOT_ROLL, 1.0);
  foot->SetMl(Matrix(Vector(50, 0, 0), Vector(0, 3, 0), Vector(-3, 0, 0), Vector(0, 0, 3)));
  hostlayer::EvaluateDocument(doc);
  ExpectPosed(Vector(0, 17.3, -20.5), kBallRest, kToeRest);
}

// A pose value, rest point or pivot that is not finite, set through the panel while the foot
// is posed: no posed point takes a value from it (a pose value set after it keeps them as
// they were), and once the field is set back the posed points are those of a foot that was
// only ever given the value set back.
TEST_F(FootTest, ANonFiniteValueSetAndSetBackLeavesNoTrace) {
  const struct {
    const char* what;
    Int32 id;
    GeData hostile, back;
  } cases[] = {
      {"roll NaN, then 0.5", IKFOOT_ROLL, kNaN, 0.5},
      {"roll inf, then 0.25", IKFOOT_ROLL, kInfinity, 0.25},
      {"toe bend -inf, then 0.2", IKFOOT_TOE_BEND, -kInfinity, 0.2},
      {"bank NaN, then 0.3", IKFOOT_BANK, kNaN, 0.3},
      {"bank inf, then -0.3", IKFOOT_BANK, kInfinity, -0.3},
      {"ankle rest inf, then as it was", IKFOOT_ANKLE_REST, Vector(kInfinity, 10, 1.8), kAnkleRest},
      {"ball rest NaN, then moved", IKFOOT_BALL_REST, Vector(0, kNaN, -13), Vector(0, 3, -12)},
      {"bank pivot -inf, then as it was", IKFOOT_LEFT_PIVOT_POS, Vector(-kInfinity, 0, 0), Vector(6.5, 0, 0)},
  };
  // Sets the pose values other than `field` to 0.4 through the panel, each set posing the foot.
  const auto pose = [](BaseObject* op, Int32 field) {
    for (Int32 id : {IKFOOT_ROLL, IKFOOT_TOE_BEND, IKFOOT_BANK})
      if (id != field) {
        ASSERT_EQ(hostlayer::PanelSetParameter(op, id, GeData(0.4)), hostlayer::PanelResult::Done);
      }
  };
  const auto posed = [](BaseObject* op) {
    const BaseContainer* c = op->GetDataInstance();
    return std::vector<Vector>{c->GetVector(IKFOOT_ANKLE), c->GetVector(IKFOOT_BALL), c->GetVector(IKFOOT_TOE)};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The twin only ever gets the value set back, giving the points the recovered foot must match.
    BaseObject* twin = Add(kFoot);
    ASSERT_EQ(hostlayer::PanelSetParameter(twin, c.id, c.back), hostlayer::PanelResult::Done);
    pose(twin, c.id);

    BaseObject* op = Add(kFoot);
    pose(op, c.id);
    const std::vector<Vector> before = posed(op);
    ASSERT_EQ(hostlayer::PanelSetParameter(op, c.id, c.hostile), hostlayer::PanelResult::Done);
    // The finite check in the solver keeps the earlier points, so posing again after the
    // non-finite set changes nothing.
    pose(op, c.id);
    EXPECT_EQ(posed(op), before);
    EXPECT_EQ(NonFiniteEntries(*op->GetDataInstance(), c.id), "");

    // Setting the field back and posing again recomputes everything from finite inputs, with no
    // trace of the non-finite value.
    ASSERT_EQ(hostlayer::PanelSetParameter(op, c.id, c.back), hostlayer::PanelResult::Done);
    pose(op, c.id);
    EXPECT_EQ(posed(op), posed(twin));
  }
}

TEST_F(FootTest, WithoutContainerTheSolverDoesNothing) {
  // Message still returns true, because the solver only runs when a container is present.
  hostlayer::hooks::SetContainerMissing(foot, true);
  DescID roll(IKFOOT_ROLL);
  DescriptionPostSetValue rollSet;
  rollSet.descid = &roll;
  EXPECT_TRUE(foot->Message(MSG_DESCRIPTION_POSTSETPARAMETER, &rollSet));
}

}  // namespace
