// The viewport: recording of drawing calls, the draw passes, default handle picking and
// dragging.
#include "internal.h"

using namespace hostlayer;

Viewport::Viewport() = default;

// Drops the recorded calls and the per-pass results only; the current matrix, pen and node stay as
// they were.
void Viewport::Clear() {
  calls_.clear();
  results_.clear();
}

// Each later call copies matrix_, so every recorded call carries the transform that was current
// when it was made; the object argument is not used.
void Viewport::SetMatrix_Matrix(BaseObject*, const Matrix& m) {
  matrix_ = m;
  DrawCall c;
  c.kind = DrawCall::SetMatrix;
  c.node = node_;
  c.pass = pass_;
  c.matrix = m;
  c.pen = pen_;
  calls_.push_back(c);
}

// The pen is stored before the call is built, so the call records the new colour both as its
// argument and as its pen.
void Viewport::SetPen(const Vector& color, Int32 flags) {
  pen_ = color;
  DrawCall c;
  c.kind = DrawCall::SetPen;
  c.node = node_;
  c.pass = pass_;
  c.matrix = matrix_;
  c.a = color;
  c.pen = pen_;
  c.flags = flags;
  calls_.push_back(c);
}

// worldA and worldB are the endpoints taken through the current matrix, so checks can work in
// world space whatever matrix the plug-in set.
void Viewport::DrawLine(const Vector& p1, const Vector& p2, Int32 flags) {
  DrawCall c;
  c.kind = DrawCall::Line;
  c.node = node_;
  c.pass = pass_;
  c.matrix = matrix_;
  c.a = p1;
  c.b = p2;
  c.worldA = matrix_ * p1;
  c.worldB = matrix_ * p2;
  c.pen = pen_;
  c.flags = flags;
  calls_.push_back(c);
}

// Only the centre (m.off) is taken into world space; the circle matrix itself is kept as given, in
// the space of the current matrix.
void Viewport::DrawCircle(const Matrix& m) {
  DrawCall c;
  c.kind = DrawCall::Circle;
  c.node = node_;
  c.pass = pass_;
  c.matrix = matrix_;
  c.circle = m;
  c.a = m.off;
  c.worldA = matrix_ * m.off;
  c.pen = pen_;
  calls_.push_back(c);
}

void Viewport::DrawHandle(const Vector& p, Int32 type, Int32 flags) {
  DrawCall c;
  c.kind = DrawCall::Handle;
  c.node = node_;
  c.pass = pass_;
  c.matrix = matrix_;
  c.a = p;
  c.worldA = matrix_ * p;
  c.pen = pen_;
  c.flags = flags;
  c.handleType = type;
  calls_.push_back(c);
}

// The view centre maps to the middle of the viewport and y is flipped, since screen y grows
// downward; z passes through. Example: width 200, height 100, center (0,0), zoom 2: world (10,5)
// gives screen (120,40).
Vector Viewport::WS(const Vector& world) const {
  return {width * 0.5 + (world.x - center.x) * zoom, height * 0.5 - (world.y - center.y) * zoom, world.z};
}

// Inverse of WS: with the same view, screen (120,40) gives (0 + 20/2, 0 - (-10)/2) = world (10,5).
Vector Viewport::SW(const Vector& screen) const {
  return {center.x + (screen.x - width * 0.5) / zoom, center.y - (screen.y - height * 0.5) / zoom, screen.z};
}

Matrix ObjectDrawHelp::GetMg() const { return op_->GetMg(); }

// Objects without node data record nothing; the others are drawn twice, the object pass and then
// the handles pass. Before each pass node_, pass_ and matrix_ are reset, so the pass's calls are
// tagged with it and start from the identity; results_ gets one entry per pass.
void Viewport::DrawObject(BaseObject* op) {
  auto* od = static_cast<ObjectData*>(op->GetNodeData());
  if (!od) return;
  ObjectDrawHelp bh(op);
  for (DRAWPASS pass : {DRAWPASS_OBJECT, DRAWPASS_HANDLES}) {
    node_ = op->GetNodeId();
    pass_ = pass;
    matrix_ = Matrix();
    DRAWRESULT r = od->Draw(op, pass, this, &bh);
    results_.push_back({node_, pass, r});
  }
  // Cleared so that calls made outside DrawObject are not put down to the last object drawn.
  node_ = 0;
}

void Viewport::DrawDocument(BaseDocument* doc) {
  ForEachObject(doc, [this](BaseObject* op) { DrawObject(op); });
}

// ---------------------------------------------------------------------------------------
Vector HandleInfo::CalculateNewPosition(BaseDraw* bd, const Matrix& mg, const Vector& mouse) const {
  // The handle's screen depth comes from projecting its world position. The mouse x and y are
  // unprojected at that depth and brought back into object space with the inverse of mg, so the
  // handle moves in a plane parallel to the screen.
  Vector screen = bd->WS(mg * position);
  Vector world = bd->SW(Vector(mouse.x, mouse.y, screen.z));
  return ~mg * world;
}

// The first handle whose screen position lies within the pick range, inclusive, wins; squares are
// compared, so no root is needed. Invalid handles are skipped, and -1 means none. Example: range
// 10, handle at (103,104), mouse (100,100): 9 + 16 = 25 <= 100, a hit.
Int32 ObjectData::DetectHandle(BaseObject* op, BaseDraw* bd, Int32 x, Int32 y, QUALIFIER) {
  Matrix mg = op->GetMg();
  Int32 count = GetHandleCount(op);
  for (Int32 i = 0; i < count; ++i) {
    HandleInfo info;
    GetHandle(op, i, info);
    if (info.type == HANDLECONSTRAINTTYPE_INVALID) continue;
    Vector s = bd->WS(mg * info.position);
    Float dx = s.x - x, dy = s.y - y;
    if (dx * dx + dy * dy <= bd->GetPickRange() * bd->GetPickRange()) return i;
  }
  return -1;
}

// Only free handles move; any other type returns false without touching the object. The data is
// marked dirty only after SetHandle.
Bool ObjectData::MoveHandle(BaseObject* op, BaseObject*, const Vector& mouse, Int32 hitId, QUALIFIER, BaseDraw* bd) {
  HandleInfo info;
  GetHandle(op, hitId, info);
  if (info.type != HANDLECONSTRAINTTYPE_FREE) return false;
  SetHandle(op, hitId, info.CalculateNewPosition(bd, op->GetMg(), mouse), info);
  op->SetDirty(DIRTYFLAGS_DATA);
  return true;
}

Int32 hostlayer::PickHandle(BaseObject* op, Viewport& vp, Int32 x, Int32 y) {
  auto* od = static_cast<ObjectData*>(op->GetNodeData());
  // The viewport is passed as the BaseDraw, with no qualifier; a node without node data gives -1.
  return od ? od->DetectHandle(op, &vp, x, y, QUALIFIER_0) : -1;
}

// Like MoveHandle but without screen projection: the world point is brought into object space with
// the inverse of the global matrix.
bool hostlayer::DragHandleTo(BaseObject* op, Int32 index, const Vector& worldPoint) {
  auto* od = static_cast<ObjectData*>(op->GetNodeData());
  if (!od) return false;
  HandleInfo info;
  od->GetHandle(op, index, info);
  if (info.type != HANDLECONSTRAINTTYPE_FREE) return false;
  od->SetHandle(op, index, ~op->GetMg() * worldPoint, info);
  op->SetDirty(DIRTYFLAGS_DATA);
  return true;
}
