// The rig's drawing of its markers: passes and modes, the order of the figure's elements
// and their pens, where the lines and circles stand at the default figure, and the dots
// standing exactly where the pickable handles are.
#include <algorithm>
#include <string>
#include <vector>

#include "marker_rig_support.h"

namespace {

using hostlayer::DrawCall;
using markertest::ExpectNear;

constexpr double kTol = 1e-9;
// Lines and circles are drawn with this pen, dots with kOrange; each channel lies in 0..1.
const Vector kWhite(1, 1, 1);
const Vector kOrange(1, 0.66, 0.09);

// Records what the rig draws: every call lands in vp in drawing order and stays there until
// vp.Clear(), so a test that draws more than once clears it between passes.
class MarkerDrawTest : public markertest::MarkerRigTest {
 protected:
  // A fresh ObjectDrawHelp for op on each pass; the rig's own result is returned so tests can
  // check OK, SKIP or ERROR.
  DRAWRESULT DrawPass(DRAWPASS pass) {
    hostlayer::ObjectDrawHelp bh(op);
    return rig.Draw(op, pass, &vp, &bh);
  }
  // Keeps drawing order, so element i here is the i-th call of that kind, which the index-based
  // checks below rely on.
  std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : vp.Calls())
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  hostlayer::Viewport vp;
};

// ---------------------------------------------------------------------------------------
// Passes and modes.

struct PassCase {
  const char* name;
  DRAWPASS pass;
  Int32 mode;
  DRAWRESULT result;
  // Expected counts of each kind of call for one pass in one mode.
  size_t lines, circles, dots;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class DrawPassTest : public MarkerDrawTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(DrawPassTest, DrawsTheFigureOnlyInTheHandlesPassOfTheEditingModes) {
  const PassCase& c = GetParam();
  SetMode(c.mode);
  EXPECT_EQ(DrawPass(c.pass), c.result);
  EXPECT_EQ(CallsOf(DrawCall::Line).size(), c.lines);
  EXPECT_EQ(CallsOf(DrawCall::Circle).size(), c.circles);
  EXPECT_EQ(CallsOf(DrawCall::Handle).size(), c.dots);
  // The drawing matrix is set in the handles pass whether or not anything is drawn.
  EXPECT_EQ(CallsOf(DrawCall::SetMatrix).size(), c.pass == DRAWPASS_HANDLES ? 1u : 0u);
}

// Only the handles pass of modes 0, 1 and 4 draws anything; modes 2, 3 and -1 still answer OK.
// Mode 4 draws all 43 dots although only the hip can be picked in it, while mode 1's 29 dots match
// its pickable count.
INSTANTIATE_TEST_SUITE_P(
    Modes, DrawPassTest,
    ::testing::Values(PassCase{"object_pass", DRAWPASS_OBJECT, 0, DRAWRESULT_SKIP, 0, 0, 0},
                      PassCase{"box_pass", DRAWPASS_BOX, 0, DRAWRESULT_SKIP, 0, 0, 0},
                      PassCase{"highlight_pass", DRAWPASS_HIGHLIGHTS, 1, DRAWRESULT_SKIP, 0, 0, 0},
                      PassCase{"mode_0", DRAWPASS_HANDLES, 0, DRAWRESULT_OK, 36, 10, 43},
                      PassCase{"mode_1_leaves_out_the_right_dots", DRAWPASS_HANDLES, 1, DRAWRESULT_OK, 36, 10, 29},
                      PassCase{"mode_2", DRAWPASS_HANDLES, 2, DRAWRESULT_OK, 0, 0, 0},
                      PassCase{"mode_3", DRAWPASS_HANDLES, 3, DRAWRESULT_OK, 0, 0, 0},
                      PassCase{"mode_4", DRAWPASS_HANDLES, 4, DRAWRESULT_OK, 36, 10, 43},
                      PassCase{"negative_mode", DRAWPASS_HANDLES, -1, DRAWRESULT_OK, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarkerDrawTest, AMissingModeDrawsAsMode0) {
  // With no mode stored, the rig reads mode 0 and draws all 43 dots.
  bc->RemoveData(HIPHANDLE_MODE);
  EXPECT_EQ(DrawPass(DRAWPASS_HANDLES), DRAWRESULT_OK);
  EXPECT_EQ(CallsOf(DrawCall::Handle).size(), 43u);
}

// Plain TEST without the rig fixture: the hook makes the next allocated node lack a container, and
// the Reset at the end puts the hooks back for later tests.
TEST(MarkerDrawWithoutContainer, ReportsAnErrorInEveryPass) {
  hostlayer::hooks::NextNodesWithoutContainer(1);
  BaseObject* op = hostlayer::AllocBareObject(markertest::kRigType);
  ASSERT_EQ(op->GetDataInstance(), nullptr);
  HipHandle rig;
  hostlayer::Viewport vp;
  hostlayer::ObjectDrawHelp bh(op);
  // Without a container the rig returns ERROR in both passes and records nothing, not even the
  // SetMatrix the handles pass otherwise makes.
  EXPECT_EQ(rig.Draw(op, DRAWPASS_HANDLES, &vp, &bh), DRAWRESULT_ERROR);
  EXPECT_EQ(rig.Draw(op, DRAWPASS_OBJECT, &vp, &bh), DRAWRESULT_ERROR);
  EXPECT_TRUE(vp.Calls().empty());
  BaseObject::Free(op);
  hostlayer::hooks::Reset();
}

// ---------------------------------------------------------------------------------------
// The figure.

// Kinds in drawing order: P pen, L line, C circle, D dot. One pen call per run of a colour.
std::string Sequence(const std::vector<DrawCall>& calls) {
  std::string s;
  for (const DrawCall& c : calls) {
    switch (c.kind) {
      case DrawCall::SetPen: s += 'P'; break;
      case DrawCall::Line: s += 'L'; break;
      case DrawCall::Circle: s += 'C'; break;
      case DrawCall::Handle: s += 'D'; break;
      // Matrix calls are left out so that the string shows only pens and drawn elements.
      case DrawCall::SetMatrix: break;
    }
  }
  return s;
}

TEST_F(MarkerDrawTest, DrawsTheElementsInOrderWithOnePenPerColourRun) {
  // figure and limbs together hold 36 lines and 10 circles, the counts DrawPassTest expects; dots
  // come to 10 + 33 = 43 in modes 0 and 4 and 5 + 24 = 29 in mode 1.
  const std::string figure = "LLLLLLLLLLLLLCLLCLLLLLLLLLLLL";   // hip to the feet's lines
  const std::string limbs = "LLLCLCLCLCLCCCLCL";                // spine, knees, elbows, wrists, feet
  for (Int32 mode : {0, 1, 4}) {
    SCOPED_TRACE(mode);
    vp.Clear();
    SetMode(mode);
    DrawPass(DRAWPASS_HANDLES);
    const std::string footDots = mode == 1 ? "DDDDD" : "DDDDDDDDDD";
    const std::string lastDots = mode == 1 ? std::string(24, 'D') : std::string(33, 'D');
    EXPECT_EQ(Sequence(vp.Calls()), "P" + figure + "P" + footDots + "P" + limbs + "P" + lastDots);

    const auto pens = CallsOf(DrawCall::SetPen);
    ASSERT_EQ(pens.size(), 4u);
    // Four pen changes alternating white and orange: the figure, the foot dots, the limbs, the
    // remaining dots.
    const Vector colours[] = {kWhite, kOrange, kWhite, kOrange};
    for (size_t i = 0; i < pens.size(); ++i) {
      EXPECT_EQ(pens[i].a, colours[i]);
      EXPECT_EQ(pens[i].flags, 0);
    }
    for (const DrawCall& c : CallsOf(DrawCall::Line)) {
      EXPECT_EQ(c.pen, kWhite);
      // Lines and dots are drawn with NOCLIP_D; circles are checked for their pen only.
      EXPECT_EQ(c.flags, NOCLIP_D);
    }
    for (const DrawCall& c : CallsOf(DrawCall::Circle)) EXPECT_EQ(c.pen, kWhite);
    for (const DrawCall& c : CallsOf(DrawCall::Handle)) {
      EXPECT_EQ(c.pen, kOrange);
      EXPECT_EQ(c.handleType, DRAWHANDLE_BIG);
      EXPECT_EQ(c.flags, NOCLIP_D);
    }
  }
}

TEST_F(MarkerDrawTest, LinesJoinTheDefaultFiguresMarkersInOrder) {
  struct Segment {
    Vector a, b;
  };
  // 36 segments: hip 7, hands 4, collars to head 8, chest 4, feet 4, spine 3, poles and foot
  // directions 6. The left ankle-to-ball line is therefore index 23, which the vertical foot test
  // uses. The right side's lines are drawn even though its handles are not pickable in mode 1.
  const Segment expected[] = {
      // hip
      {{0, 100, 2.5}, {0, 100, -42.5}}, {{0, 100, 2.5}, {45, 100, 2.5}}, {{0, 100, 2.5}, {8.6, 95, -5}},
      {{0, 100, 2.5}, {-8.6, 95, -5}}, {{0, 100, 2.5}, {0, 85, 2.5}}, {{0, 85, 2.5}, {8.6, 95, -5}},
      {{0, 85, 2.5}, {-8.6, 95, -5}},
      // hands
      {{69, 148, -0.7}, {71, 148, 14.2}}, {{69, 148, -0.7}, {84, 150, -2.5}},
      {{-69, 148, -0.7}, {-71, 148, 14.2}}, {{-69, 148, -0.7}, {-84, 150, -2.5}},
      // collars, shoulders, neck, head
      {{3.5, 149, 0}, {18, 146, 0}}, {{0, 153, -2.5}, {18, 146, 0}}, {{-3.5, 149, 0}, {-18, 146, 0}},
      {{0, 153, -2.5}, {-18, 146, 0}}, {{0, 125, 4}, {0, 153, -2.5}}, {{0, 153, -2.5}, {0, 160, 0}},
      {{0, 160, 0}, {0, 165, -10}}, {{0, 160, 0}, {0, 175, 0}},
      // chest
      {{0, 125, 4}, {18, 146, 0}}, {{0, 125, 4}, {-18, 146, 0}}, {{0, 125, 4}, {0, 125, -41}},
      {{0, 125, 4}, {45, 125, 4}},
      // feet: ankle to ball to toe
      {{8, 10, -3.2}, {8, 2.5, -18}}, {{8, 2.5, -18}, {8, 2.5, -25}}, {{-8, 10, -3.2}, {-8, 2.5, -18}},
      {{-8, 2.5, -18}, {-8, 2.5, -25}},
      // spine
      {{0, 125, 4}, {0, 113.5, 2.8}}, {{0, 104.9, 2.7}, {0, 113.5, 2.8}}, {{0, 104.9, 2.7}, {0, 100, 2.5}},
      // poles and foot directions
      {{9, 53, -13}, {9, 53, -28}}, {{-9, 53, -13}, {-9, 53, -28}}, {{44, 148, 2.4}, {44, 148, 17.4}},
      {{-44, 148, 2.4}, {-44, 148, 17.4}}, {{8, 0, -5}, {8, 0, 25}}, {{-8, 0, -5}, {-8, 0, 25}},
  };
  SetMode(0);
  DrawPass(DRAWPASS_HANDLES);
  const auto lines = CallsOf(DrawCall::Line);
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(lines[i].a, expected[i].a, kTol);
    ExpectNear(lines[i].b, expected[i].b, kTol);
  }
}

TEST_F(MarkerDrawTest, CirclesOfRadius3LieInTheRigsXYPlaneExceptUnderTheFeet) {
  // Each circle has v1 = (3, 0, 0) and a second axis of length 3, either along y or, for the two
  // foot ground points, along z so those circles lie flat on the ground.
  const Vector xy(0, 3, 0), xz(0, 0, 3);
  const struct {
    Vector centre, second;
  } expected[] = {
      {{18, 146, 0}, xy},  {{-18, 146, 0}, xy},  {{9, 53, -13}, xy},   {{-9, 53, -13}, xy}, {{44, 148, 2.4}, xy},
      {{-44, 148, 2.4}, xy}, {{69, 148, -0.7}, xy}, {{-69, 148, -0.7}, xy}, {{8, 0, -5}, xz},  {{-8, 0, -5}, xz},
  };
  // Mode 1 still draws all ten circles, the right side's included.
  SetMode(1);
  DrawPass(DRAWPASS_HANDLES);
  const auto circles = CallsOf(DrawCall::Circle);
  ASSERT_EQ(circles.size(), std::size(expected));
  for (size_t i = 0; i < circles.size(); ++i) {
    SCOPED_TRACE(i);
    // Exact comparison: the default figure's values pass through unchanged.
    EXPECT_EQ(circles[i].circle.off, expected[i].centre);
    EXPECT_EQ(circles[i].circle.v1, Vector(3, 0, 0));
    EXPECT_EQ(circles[i].circle.v2, expected[i].second);
  }
}

// Points sorted so that two lists of the same points compare equal.
std::vector<Vector> Sorted(std::vector<Vector> points) {
  // Lexicographic by x, then y, then z; duplicates are kept, so equal sorted lists also agree on
  // how often each point occurs.
  std::sort(points.begin(), points.end(), [](const Vector& a, const Vector& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
  });
  return points;
}

// Mode 4 draws the dots of mode 0 although only the hip can be picked there.
TEST_F(MarkerDrawTest, DotsStandWhereTheHandlesOfTheEditingModesCanBePicked) {
  // A figure off its defaults, so that every frame point moves.
  bc->SetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, Vector(30, 5, 10));
  // Off-default foot and chest markers turn every frame, so a dot that skipped its frame would no
  // longer match its handle.
  bc->SetVector(HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, Vector(-20, -3, 20));
  bc->SetVector(HIPHANDLE_MARKER_CHEST_SIDE, Vector(40, 135, 10));
  for (Int32 mode : {0, 1, 4}) {
    SCOPED_TRACE(mode);
    vp.Clear();
    SetMode(mode);
    DrawPass(DRAWPASS_HANDLES);
    std::vector<Vector> dots;
    for (const DrawCall& c : CallsOf(DrawCall::Handle)) dots.push_back(c.a);

    // Mode 4's dots are compared with mode 0's pickable handles, since mode 4 allows only the hip
    // to be picked.
    SetMode(mode == 4 ? 0 : mode);
    std::vector<Vector> handles;
    for (Int32 i = 0; i < rig.GetHandleCount(op); ++i) {
      HandleInfo info;
      rig.GetHandle(op, i, info);
      if (info.type == HANDLECONSTRAINTTYPE_FREE) handles.push_back(info.position);
    }
    // Exact equality: dots must be computed to the same bits as GetHandle's positions.
    EXPECT_EQ(Sorted(dots), Sorted(handles));
  }
}

// A vertical foot direction leaves the foot frame only its z axis: the foot's points keep
// their z offsets along the vertical line through the ground point.
TEST_F(MarkerDrawTest, AVerticalFootDirectionDrawsTheFootOnTheVerticalLine) {
  // Direction (8, 30, -5) stands straight above the ground point (8, 0, -5), so the frame keeps
  // only its z axis, pointing up.
  bc->SetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, Vector(8, 30, -5));
  SetMode(0);
  DrawPass(DRAWPASS_HANDLES);
  const auto lines = CallsOf(DrawCall::Line);
  // Ankle offset (0, 10, 1.8) keeps only z, so it lands at ground y 0 + 1.8 = 1.8.
  ExpectNear(lines[23].a, Vector(8, 1.8, -5), kTol);  // ankle (0, 10, 1.8)
  ExpectNear(lines[23].b, Vector(8, -13, -5), kTol);  // ball (0, 2.5, -13)
  ExpectNear(lines[24].b, Vector(8, -20, -5), kTol);  // toe (0, 2.5, -20)
  const auto dots = CallsOf(DrawCall::Handle);
  // The first five dots are the left foot's; the last two sit at the ball's point because, at the
  // default figure, they differ from the ball only along x, and that offset vanishes with the x
  // axis.
  const Vector footDots[] = {{8, 1.8, -5}, {8, -13, -5}, {8, -20, -5}, {8, -13, -5}, {8, -13, -5}};
  for (size_t i = 0; i < std::size(footDots); ++i) ExpectNear(dots[i].a, footDots[i], kTol);
}

TEST_F(MarkerDrawTest, DrawsInTheRigObjectsMatrix) {
  // Turns the rig so its x axis points along -z and its z axis along +x, offset to (100, 0, -50).
  const Matrix mg(Vector(100, 0, -50), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  op->SetMg(mg);
  SetMode(0);
  DrawPass(DRAWPASS_HANDLES);
  const auto set = CallsOf(DrawCall::SetMatrix);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].matrix, mg);
  const auto dots = CallsOf(DrawCall::Handle);
  ASSERT_FALSE(dots.empty());
  // The dot stays in rig-local terms; the viewport maps it through the set matrix: (100, 0, -50) +
  // 8·(0, 0, -1) + 25·(1, 0, 0) = (125, 0, -58).
  EXPECT_EQ(dots.back().a, Vector(8, 0, 25));  // still rig-local: the left foot direction
  ExpectNear(dots.back().worldA, Vector(125, 0, -58), kTol);
}

}  // namespace
