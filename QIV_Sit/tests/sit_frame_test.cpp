// The seat as a plug-in: registration, the parameters of a new seat, its drawing and what
// it does without a container, a rig or its switch.
#include <cmath>

#include "sit_support.h"

namespace {

using namespace sittest;

TEST_F(SeatTest, RegistersAndANewSeatIsFreeWithEveryCounterAtOne) {
  // Each row holds an id, its stored type, a scalar default (1 or 0 for the bools) and a vector
  // default.
  const Default defaults[] = {
      {SIT_ENABLED, DA_BOOL, 1, {}},          {SIT_STAND_ONLY, DA_BOOL, 0, {}},
      {SIT_RADIUS, DA_REAL, 300, {}},         {SIT_SEAT_HEIGHT, DA_REAL, 50, {}},
      {SIT_SEAT_WIDTH, DA_REAL, 50, {}},      {SIT_SEAT_DEPTH, DA_REAL, 50, {}},
      {SIT_DURATION, DA_REAL, 5, {}},         {SIT_FRONT_DISTANCE, DA_REAL, 20, {}},
      {SIT_PARAM_1005, DA_REAL, 0.5, {}},     {SIT_RIG, DA_ALIASLINK, 0, {}},
      {SIT_APPROACH_PLANNED, DA_BOOL, 0, {}}, {SIT_START_POSITION, DA_VECTOR, 0, {0, 0, -300}},
      {SIT_APPROACH_POINT, DA_VECTOR, 0, {0, 0, -20}}, {SIT_APPROACH_REACHED, DA_BOOL, 0, {}},
      {SIT_TURNING, DA_BOOL, 0, {}},          {SIT_WALKING_AWAY, DA_BOOL, 0, {}},
      {SIT_STATE_1014, DA_VECTOR, 0, {0, 0, -1}}, {SIT_STATE_1017, DA_VECTOR, 0, {-1, 0, 0}},
      {SIT_STATE_1016, DA_VECTOR, 0, {}},     {SIT_TURN_FRAMES, DA_REAL, 1, {}},
      {SIT_COUNTER_1024, DA_REAL, 1, {}},     {SIT_COUNTER_1025, DA_REAL, 1, {}},
      {SIT_COUNTER_1029, DA_REAL, 1, {}},     {SIT_COUNTER_1026, DA_REAL, 1, {}},
      {SIT_SEATED, DA_BOOL, 0, {}},           {SIT_SEATED_TIME, DA_REAL, 0, {}},
      {SIT_EXIT_ANGLE, DA_REAL, 0, {}},       {SIT_EXIT_TARGET, DA_VECTOR, 0, {}},
      {SIT_PARAM_1027, DA_REAL, 0.5, {}},
  };
  ExpectRegisteredWithDefaults("Seat", "Oqivsit", 30, defaults);
  // The heading step of the turn has no default, so a new container holds nothing under that id.
  // StartTurn writes it before Walk reads it.
  EXPECT_EQ(bc->GetDataPointer(SIT_STATE_1015), nullptr);
}

TEST_F(SeatTest, DrawsTheBoxTheCircleTheFrontLineAndTheExitArrow) {
  using iktest::Line;
  using iktest::Pen;
  // Height 40 and depth 60 differ from the width of 50, so every corner is distinct. The expected
  // points ignore the offset and turned matrix because the outline is drawn in the seat's own
  // space.
  bc->SetFloat(SIT_SEAT_HEIGHT, 40);
  bc->SetFloat(SIT_SEAT_DEPTH, 60);
  bc->SetFloat(SIT_EXIT_ANGLE, -0.5);
  object->SetMl(Matrix(Vector(5, 0, 7), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0)));
  hostlayer::Viewport vp;
  EXPECT_EQ(Draw(vp), DRAWRESULT_OK);
  const Vector q1(-25, 0, 0), q2(25, 0, 0), q3(-25, 0, 60), q4(25, 0, 60);
  const Vector q5(-25, 40, 0), q6(25, 40, 0), q7(-25, 40, 60), q8(25, 40, 60);
  // The tip lies 1.1 R out, which is 330 for R = 300. The wings sit on the rim at -0.5 ∓ 0.05,
  // that is at -0.55 and -0.45.
  const Vector tip(330 * std::sin(-0.5), 0, -330 * std::cos(-0.5));
  // The order is checked: the floor, the seat, the four uprights, then the circle, the front line
  // at z -20 and both wings.
  const std::vector<iktest::Expected> want = {
      Pen(kWhite),       Line(q1, q3), Line(q3, q4), Line(q4, q2), Line(q2, q1), Line(q5, q7), Line(q7, q8),
      Line(q8, q6),      Line(q6, q5), Line(q1, q5), Line(q3, q7), Line(q4, q8), Line(q2, q6), Pen(kLilac),
      iktest::Circle({}, Vector(300, 0, 0), Vector(0, 0, 300)), Line(Vector(-25, 0, -20), Vector(25, 0, -20)),
      Line(Vector(300 * std::sin(-0.55), 0, -300 * std::cos(-0.55)), tip),
      Line(Vector(300 * std::sin(-0.45), 0, -300 * std::cos(-0.45)), tip)};
  ExpectOutline(vp, want, 1e-12);
  EXPECT_LT(tip.x, 0.0);  // a negative exit angle points to the -x side
  // Switched off, the seat draws nothing.
  bc->SetBool(SIT_ENABLED, false);
  hostlayer::Viewport off;
  EXPECT_EQ(Draw(off), DRAWRESULT_OK);
  EXPECT_TRUE(off.Calls().empty());
}

TEST_F(SeatTest, WithoutRigSwitchOrRigContainerNothingIsWritten) {
  EXPECT_EQ(Run(), EXECUTIONRESULT_OK);  // no rig linked
  // Taken after a run with no rig, this count is the baseline that the later runs must leave
  // unchanged.
  const Int32 count = bc->GetCount();
  BaseContainer& rig = LinkRig(Vector(0, 0, -250), kTowardPlusZ);
  const Int32 rigCount = rig.GetCount();
  bc->SetBool(SIT_ENABLED, false);
  EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
  EXPECT_EQ(rig.GetCount(), rigCount);
  EXPECT_FALSE(bc->GetBool(SIT_APPROACH_PLANNED));
  bc->SetBool(SIT_ENABLED, true);
  BaseObject* linked = bc->GetObjectLink(SIT_RIG, doc);
  // A rig whose container lookup fails is skipped just like a missing rig.
  hostlayer::hooks::SetContainerMissing(linked, true);
  EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
  hostlayer::hooks::SetContainerMissing(linked, false);
  EXPECT_EQ(rig.GetCount(), rigCount);
  EXPECT_EQ(bc->GetCount(), count);
  EXPECT_FALSE(bc->GetBool(SIT_APPROACH_PLANNED));
}

}  // namespace
