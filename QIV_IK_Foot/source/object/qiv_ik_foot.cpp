#include "qiv_ik_foot.h"

#include "finite_values.h"
#include "ik_defaults.h"
#include "ik_draw.h"
#include "ik_plugin.h"
#include "oqivikfoot.h"

namespace {

constexpr Int32 ID_QIVIKFOOT = 1037114;

using namespace qivik;

constexpr ParamDefault kDefaults[] = {
    BoolParam(IKCTRL_USE_ROTATION, true),
    BoolParam(IKCTRL_USE_POSITION, true),
    FloatParam(IKCTRL_WEIGHT, 0.0),
    BoolParam(IKCTRL_BASE_RELATIVE, true),
    BoolParam(IKFOOT_FOLLOW, true),
    Int32Param(IKFOOT_SIDE, 0),
    FloatParam(IKFOOT_ROLL, 0.0),
    FloatParam(IKFOOT_TOE_BEND, 0.0),
    FloatParam(IKFOOT_BANK, 0.0),
    VectorParam(IKFOOT_ANKLE_REST, Vector(0.0, 10.0, 1.8)),
    VectorParam(IKFOOT_BALL_REST, Vector(0.0, 2.5, -13.0)),
    VectorParam(IKFOOT_TOE_REST, Vector(0.0, 2.5, -20.0)),
    VectorParam(IKFOOT_ANKLE, Vector(0.0, 10.0, 1.8)),
    VectorParam(IKFOOT_BALL, Vector(0.0, 2.5, -13.0)),
    VectorParam(IKFOOT_TOE, Vector(0.0, 2.5, -20.0)),
    VectorParam(IKFOOT_LEFT_PIVOT_NEG, Vector(-6.0, 0.0, 0.0)),
    VectorParam(IKFOOT_LEFT_PIVOT_POS, Vector(6.5, 0.0, 0.0)),
    VectorParam(IKFOOT_RIGHT_PIVOT_NEG, Vector(6.0, 0.0, 0.0)),
    VectorParam(IKFOOT_RIGHT_PIVOT_POS, Vector(-6.5, 0.0, 0.0)),
};

// The bank pivot of each side and sign of the bank, and the sign of the controller's y
// axis that the foot's x axis turns toward: the foot tips onto the edge through the pivot.
struct BankPivot {
  Int32 pivot;
  Float towardY;
};
constexpr BankPivot kBankPivots[2][2] = {
    // bank < 0, bank > 0
    {{IKFOOT_LEFT_PIVOT_NEG, 1.0}, {IKFOOT_LEFT_PIVOT_POS, -1.0}},    // side 0: left foot
    {{IKFOOT_RIGHT_PIVOT_NEG, -1.0}, {IKFOOT_RIGHT_PIVOT_POS, 1.0}},  // any other side: right foot
};

// Offset of the local point p from the local pivot, measured in g's axes placed at the pivot
// (p - pivot for an invertible g).
Vector PivotOffset(const Matrix& g, const Vector& p, const Vector& pivot) {
  Matrix atPivot = g;
  atPivot.off = g * pivot;
  return ~atPivot * (g * p);
}

// The local point at offset q from the pivot in the turned global axes a1, a2, a3.
Vector Turn(const Matrix& g, const Vector& q, const Vector& pivot, const Vector& a1, const Vector& a2,
            const Vector& a3) {
  const Matrix turned(g * pivot, a1, a2, a3);
  return ~g * (turned * q);
}

// Recomputes the posed ankle, ball and toe from the rest points and all three pose values,
// turning in the controller's global axes: the heel roll turns z toward +y about the ball,
// the toe bend turns z toward -y about the ball, the bank turns x toward the side's y
// direction about the side's pivot. A value of 1 turns by 90 degrees. Posed points that
// would not be finite (a pose value, rest point, pivot or matrix that is not) are not
// stored: the points keep their values until a pose value is set again with finite inputs.
void SolveFootRoll(BaseObject* op, BaseContainer& bc) {
  const Matrix g = op->GetMg();
  const Vector x = g.v1, y = g.v2, z = g.v3;

  Vector ankle = bc.GetVector(IKFOOT_ANKLE_REST, Vector());
  const Float roll = bc.GetFloat(IKFOOT_ROLL, 0.0);
  if (roll != 0.0) {
    const Vector pivot = bc.GetVector(IKFOOT_BALL_REST, Vector());
    const Vector a3 = Normalize(z + roll * (y - z));
    const Vector a2 = Normalize(Cross(a3, x));
    ankle = Turn(g, PivotOffset(g, ankle, pivot), pivot, x, a2, a3);
  }

  Vector toe = bc.GetVector(IKFOOT_TOE_REST, Vector());
  const Float bend = bc.GetFloat(IKFOOT_TOE_BEND, 0.0);
  if (bend != 0.0) {
    const Vector pivot = bc.GetVector(IKFOOT_BALL_REST, Vector());
    const Vector a3 = Normalize(z + bend * (-y - z));
    const Vector a2 = Normalize(Cross(a3, x));
    toe = Turn(g, PivotOffset(g, toe, pivot), pivot, x, a2, a3);
  }

  Vector ball = bc.GetVector(IKFOOT_BALL_REST, Vector());
  const Float bank = bc.GetFloat(IKFOOT_BANK, 0.0);
  if (bank != 0.0) {
    const BankPivot& choice = kBankPivots[bc.GetInt32(IKFOOT_SIDE, 0) != 0][bank > 0.0];
    const Vector pivot = bc.GetVector(choice.pivot, Vector());
    const Vector toward = y * choice.towardY;
    const Vector a1 = Normalize(x + Abs(bank) * (toward - x));
    const Vector a2 = Normalize(Cross(z, a1));
    const Vector ankleOffset = PivotOffset(g, ankle, pivot);
    const Vector ballOffset = PivotOffset(g, ball, pivot);
    const Vector toeOffset = PivotOffset(g, toe, pivot);
    ankle = Turn(g, ankleOffset, pivot, a1, a2, z);
    ball = Turn(g, ballOffset, pivot, a1, a2, z);
    toe = Turn(g, toeOffset, pivot, a1, a2, z);
  }

  if (!IsFinite(ankle) || !IsFinite(ball) || !IsFinite(toe)) return;
  bc.SetVector(IKFOOT_ANKLE, ankle);
  bc.SetVector(IKFOOT_BALL, ball);
  bc.SetVector(IKFOOT_TOE, toe);
}

bool IsPoseValue(const DescID& id) {
  for (Int32 pose : {IKFOOT_ROLL, IKFOOT_TOE_BEND, IKFOOT_BANK})
    if (id == DescID(pose)) return true;
  return false;
}

// The posed chain in orange, the rest chain in white, the two ground edges of the foot's
// side through its pivots (only their x counts) up to the ball, and the posed points.
void DrawFootGizmo(BaseDraw* bd, const BaseContainer& bc) {
  const Vector ankle = bc.GetVector(IKFOOT_ANKLE, Vector());
  const Vector ball = bc.GetVector(IKFOOT_BALL, Vector());
  const Vector toe = bc.GetVector(IKFOOT_TOE, Vector());
  Pen(bd, kOrange);
  Line(bd, ankle, ball);
  Line(bd, ball, toe);

  const Vector ballRest = bc.GetVector(IKFOOT_BALL_REST, Vector());
  Pen(bd, kWhite);
  Line(bd, bc.GetVector(IKFOOT_ANKLE_REST, Vector()), ballRest);
  Line(bd, ballRest, bc.GetVector(IKFOOT_TOE_REST, Vector()));

  const bool left = bc.GetInt32(IKFOOT_SIDE, 0) == 0;
  for (Int32 id : {left ? IKFOOT_LEFT_PIVOT_NEG : IKFOOT_RIGHT_PIVOT_NEG,
                   left ? IKFOOT_LEFT_PIVOT_POS : IKFOOT_RIGHT_PIVOT_POS}) {
    const Float edgeX = bc.GetVector(id, Vector()).x;
    Line(bd, Vector(edgeX, 0.0, 0.0), Vector(edgeX, 0.0, ballRest.z));
  }

  Dot(bd, ankle);
  Dot(bd, ball);
  Dot(bd, toe);
}

}  // namespace

NodeData* QIVIKFootObject::Alloc() { return NewObjClear<QIVIKFootObject>(); }

Bool QIVIKFootObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

// Setting one of the three pose values recomputes the posed points; nothing else does.
Bool QIVIKFootObject::Message(GeListNode* node, Int32 type, void* data) {
  if (type != MSG_DESCRIPTION_POSTSETPARAMETER || !node || !data) return true;
  const DescID* id = static_cast<DescriptionPostSetValue*>(data)->descid;
  if (!id || !IsPoseValue(*id)) return true;
  BaseObject* op = static_cast<BaseObject*>(node);
  if (BaseContainer* bc = op->GetDataInstance()) SolveFootRoll(op, *bc);
  return true;
}

DRAWRESULT QIVIKFootObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return DrawController(op, pass, bd, bh, DrawFootGizmo);
}

EXECUTIONRESULT QIVIKFootObject::Execute(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) {
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVIKFoot() {
  return RegisterController(ID_QIVIKFOOT, 0, QIVIKFootObject::Alloc, "Oqivikfoot");
}
