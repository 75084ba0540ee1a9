// The rig's drawing: in the handles pass, a white stick figure of its markers with orange
// dots where the handles can be grabbed, all in rig-local coordinates. Drawing only reads.
#include <array>

#include "hiphandle.h"
#include "markers/marker_points.h"
#include "ohiphandle.h"

using namespace hiphandle;

namespace {

// Pen colours as RGB components, handed to SetPen: white for the figure's lines and circles,
// orange for the handle dots.
constexpr Vector kWhite{1.0, 1.0, 1.0};
constexpr Vector kOrange{1.0, 0.66, 0.09};
// Used as the length of both axes of each circle's matrix in DrawCircle, so every circle has the
// same size in rig-local units.
constexpr Float kCircleRadius = 3.0;

// Line joins points[0] and points[1]; CircleXY and CircleXZ ring points[0] in the rig's x-y or x-z
// plane; Dots draws a big handle at each point up to the first with id 0.
enum class Element : unsigned char { Line, CircleXY, CircleXZ, Dots };

// Rows marked kRightDots are the right-side dots, left out in mode 1 where the right side
// only mirrors the left.
constexpr bool kRightDots = true;

// One drawing step and its pen. Points left out of a row's initialiser are default MarkerPoints
// with id 0, and rows that omit rightDots get false.
struct DrawRow {
  Vector pen;
  Element element;
  std::array<MarkerPoint, 12> points;  // a line uses two, a circle one; the rest have id 0
  bool rightDots = false;
};

// Short names so that each table row fits on one line.
constexpr Element Line = Element::Line;
constexpr Element XY = Element::CircleXY;
constexpr Element XZ = Element::CircleXZ;
constexpr Element Dots = Element::Dots;

// Rows are drawn in this order, and a pen call is made only where the colour changes, so keeping
// same-coloured rows together keeps pen calls few. In mode 0 this order gives four runs: white,
// orange for both feet, white, then orange. Markers without a handle, such as the right thigh,
// right shoulder and right collar, get lines but no dot. The two kRightDots rows hold exactly the
// markers that handles.cpp marks RightSide.
const DrawRow kDrawRows[] = {
    // Hip: front, side, thighs, down point.
    {kWhite, Line, {HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_HIP_FRONT}},
    {kWhite, Line, {HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_HIP_SIDE}},
    {kWhite, Line, {HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_LEFT_THIGH}},
    {kWhite, Line, {HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_RIGHT_THIGH}},
    {kWhite, Line, {HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_HIP_DOWN}},
    {kWhite, Line, {HIPHANDLE_MARKER_HIP_DOWN, HIPHANDLE_MARKER_LEFT_THIGH}},
    {kWhite, Line, {HIPHANDLE_MARKER_HIP_DOWN, HIPHANDLE_MARKER_RIGHT_THIGH}},
    // Hands.
    {kWhite, Line, {HIPHANDLE_MARKER_LEFT_WRIST, HIPHANDLE_MARKER_LEFT_HAND_DIRECTION}},
    {kWhite, Line, {HIPHANDLE_MARKER_LEFT_WRIST, HIPHANDLE_MARKER_LEFT_HAND_TIP}},
    {kWhite, Line, {HIPHANDLE_MARKER_RIGHT_WRIST, HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION}},
    {kWhite, Line, {HIPHANDLE_MARKER_RIGHT_WRIST, HIPHANDLE_MARKER_RIGHT_HAND_TIP}},
    // Collars and shoulders, neck and head.
    {kWhite, Line, {HIPHANDLE_MARKER_LEFT_COLLAR, HIPHANDLE_MARKER_LEFT_SHOULDER}},
    {kWhite, Line, {HIPHANDLE_MARKER_NECK, HIPHANDLE_MARKER_LEFT_SHOULDER}},
    {kWhite, XY, {HIPHANDLE_MARKER_LEFT_SHOULDER}},
    {kWhite, Line, {HIPHANDLE_MARKER_RIGHT_COLLAR, HIPHANDLE_MARKER_RIGHT_SHOULDER}},
    {kWhite, Line, {HIPHANDLE_MARKER_NECK, HIPHANDLE_MARKER_RIGHT_SHOULDER}},
    {kWhite, XY, {HIPHANDLE_MARKER_RIGHT_SHOULDER}},
    {kWhite, Line, {HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_NECK}},
    {kWhite, Line, {HIPHANDLE_MARKER_NECK, HIPHANDLE_MARKER_HEAD}},
    {kWhite, Line, {HIPHANDLE_MARKER_HEAD, HIPHANDLE_MARKER_HEAD_DIRECTION}},
    {kWhite, Line, {HIPHANDLE_MARKER_HEAD, HIPHANDLE_MARKER_HEAD_TOP}},
    // Chest.
    {kWhite, Line, {HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_LEFT_SHOULDER}},
    {kWhite, Line, {HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_RIGHT_SHOULDER}},
    {kWhite, Line, {HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_CHEST_FRONT}},
    {kWhite, Line, {HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_CHEST_SIDE}},
    // Feet: ankle, ball and toe in the foot frames, then their dots with the bank pivots.
    {kWhite, Line, {LF(HIPHANDLE_FOOT_LEFT_ANKLE), LF(HIPHANDLE_FOOT_LEFT_BALL)}},
    {kWhite, Line, {LF(HIPHANDLE_FOOT_LEFT_BALL), LF(HIPHANDLE_FOOT_LEFT_TOE)}},
    {kWhite, Line, {RF(HIPHANDLE_FOOT_RIGHT_ANKLE), RF(HIPHANDLE_FOOT_RIGHT_BALL)}},
    {kWhite, Line, {RF(HIPHANDLE_FOOT_RIGHT_BALL), RF(HIPHANDLE_FOOT_RIGHT_TOE)}},
    {kOrange, Dots,
     {LF(HIPHANDLE_FOOT_LEFT_ANKLE), LF(HIPHANDLE_FOOT_LEFT_BALL), LF(HIPHANDLE_FOOT_LEFT_TOE),
      LF(HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_BANK_POS),
      LF(HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_BANK_NEG)}},
    {kOrange, Dots,
     {RF(HIPHANDLE_FOOT_RIGHT_ANKLE), RF(HIPHANDLE_FOOT_RIGHT_BALL), RF(HIPHANDLE_FOOT_RIGHT_TOE),
      RF(HIPHANDLE_FOOT_RIGHT_BALL, HIPHANDLE_FOOT_RIGHT_BANK_POS),
      RF(HIPHANDLE_FOOT_RIGHT_BALL, HIPHANDLE_FOOT_RIGHT_BANK_NEG)},
     kRightDots},
    // Spine.
    {kWhite, Line, {HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_UPPER_SPINE}},
    {kWhite, Line, {HIPHANDLE_MARKER_LOWER_SPINE, HIPHANDLE_MARKER_UPPER_SPINE}},
    {kWhite, Line, {HIPHANDLE_MARKER_LOWER_SPINE, HIPHANDLE_MARKER_HIP}},
    // Knees and elbows with their poles, wrists, foot ground points with their directions.
    {kWhite, XY, {HIPHANDLE_MARKER_LEFT_KNEE}},
    {kWhite, Line, {HIPHANDLE_MARKER_LEFT_KNEE, HIPHANDLE_MARKER_LEFT_KNEE_POLE}},
    {kWhite, XY, {HIPHANDLE_MARKER_RIGHT_KNEE}},
    {kWhite, Line, {HIPHANDLE_MARKER_RIGHT_KNEE, HIPHANDLE_MARKER_RIGHT_KNEE_POLE}},
    {kWhite, XY, {HIPHANDLE_MARKER_LEFT_ELBOW}},
    {kWhite, Line, {HIPHANDLE_MARKER_LEFT_ELBOW, HIPHANDLE_MARKER_LEFT_ELBOW_POLE}},
    {kWhite, XY, {HIPHANDLE_MARKER_RIGHT_ELBOW}},
    {kWhite, Line, {HIPHANDLE_MARKER_RIGHT_ELBOW, HIPHANDLE_MARKER_RIGHT_ELBOW_POLE}},
    {kWhite, XY, {HIPHANDLE_MARKER_LEFT_WRIST}},
    {kWhite, XY, {HIPHANDLE_MARKER_RIGHT_WRIST}},
    {kWhite, XZ, {HIPHANDLE_MARKER_LEFT_FOOT}},
    {kWhite, Line, {HIPHANDLE_MARKER_LEFT_FOOT, HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION}},
    {kWhite, XZ, {HIPHANDLE_MARKER_RIGHT_FOOT}},
    {kWhite, Line, {HIPHANDLE_MARKER_RIGHT_FOOT, HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION}},
    // The remaining dots: trunk, head and left arm; right arm and leg; hip, chest, left leg.
    {kOrange, Dots,
     {HIPHANDLE_MARKER_CHEST, HIPHANDLE_MARKER_LOWER_SPINE, HIPHANDLE_MARKER_UPPER_SPINE, HIPHANDLE_MARKER_NECK,
      HIPHANDLE_MARKER_HEAD, HIPHANDLE_MARKER_HEAD_TOP, HIPHANDLE_MARKER_HEAD_DIRECTION, HIPHANDLE_MARKER_LEFT_ELBOW,
      HIPHANDLE_MARKER_LEFT_ELBOW_POLE, HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, HIPHANDLE_MARKER_LEFT_WRIST,
      HIPHANDLE_MARKER_LEFT_HAND_TIP}},
    {kOrange, Dots,
     {HIPHANDLE_MARKER_RIGHT_ELBOW, HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION,
      HIPHANDLE_MARKER_RIGHT_WRIST, HIPHANDLE_MARKER_RIGHT_HAND_TIP, HIPHANDLE_MARKER_RIGHT_KNEE,
      HIPHANDLE_MARKER_RIGHT_KNEE_POLE, HIPHANDLE_MARKER_RIGHT_FOOT, HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION},
     kRightDots},
    {kOrange, Dots,
     {HIPHANDLE_MARKER_HIP_FRONT, HIPHANDLE_MARKER_HIP_SIDE, HIPHANDLE_MARKER_CHEST_FRONT, HIPHANDLE_MARKER_CHEST_SIDE,
      HIPHANDLE_MARKER_LEFT_SHOULDER, HIPHANDLE_MARKER_LEFT_COLLAR, HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_LEFT_THIGH,
      HIPHANDLE_MARKER_LEFT_KNEE, HIPHANDLE_MARKER_LEFT_KNEE_POLE, HIPHANDLE_MARKER_LEFT_FOOT,
      HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION}},
};

// The circle's matrix is centred on the marker, and its first two axes, each kCircleRadius long,
// span the plane: x with y for CircleXY, x with z for CircleXZ.
void DrawCircle(BaseDraw* bd, const Vector& centre, Element plane) {
  const Vector across(kCircleRadius, 0.0, 0.0);
  const Vector second = plane == Element::CircleXY ? Vector(0.0, kCircleRadius, 0.0) : Vector(0.0, 0.0, kCircleRadius);
  bd->DrawCircle(Matrix(centre, across, second, Vector(0.0, 0.0, 1.0)));
}

// A Dots row stops at the first point with id 0. A left-foot row with five points therefore makes
// five DrawHandle calls and never places the seven empty entries.
void DrawRowElement(BaseDraw* bd, const DrawRow& row, const MarkerPlacer& place) {
  switch (row.element) {
    case Element::Line: bd->DrawLine(place(row.points[0]), place(row.points[1]), NOCLIP_D); break;
    case Element::CircleXY:
    case Element::CircleXZ: DrawCircle(bd, place(row.points[0]), row.element); break;
    case Element::Dots:
      for (const MarkerPoint& point : row.points) {
        if (point.id == 0) break;
        bd->DrawHandle(place(point), DRAWHANDLE_BIG, NOCLIP_D);
      }
      break;
  }
}

}  // namespace

// Returns an error when the object has no data, and draws only in the handles pass. Every row is
// drawn through one placer, so all points come from the same reading of the markers and frames.
DRAWRESULT HipHandle::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  const BaseContainer* bc = op->GetDataInstance();
  if (!bc) return DRAWRESULT_ERROR;
  if (pass != DRAWPASS_HANDLES) return DRAWRESULT_SKIP;
  // Sets the object's global matrix before any draw call, so the rig-local points that
  // MarkerPlacer returns appear where the rig stands.
  bd->SetMatrix_Matrix(op, bh->GetMg());

  const Int32 mode = bc->GetInt32(HIPHANDLE_MODE, 0);
  // Any mode other than 0, 1 and 4 draws nothing but still reports success.
  if (mode != 0 && mode != 1 && mode != 4) return DRAWRESULT_OK;

  // The foot and chest frames are computed once here, not once per row.
  const MarkerPlacer place(*bc);
  // Holds the colour of the last pen call; it is null until the first row.
  const Vector* pen = nullptr;  // one pen call per run of one colour
  for (const DrawRow& row : kDrawRows) {
    // Checked before the pen, so a skipped row never triggers a pen call. In mode 1 the right side
    // only mirrors the left, so its dots would be handles that cannot be picked.
    if (row.rightDots && mode == 1) continue;
    if (!pen || *pen != row.pen) {
      pen = &row.pen;
      bd->SetPen(row.pen, 0);
    }
    DrawRowElement(bd, row, place);
  }
  return DRAWRESULT_OK;
}
