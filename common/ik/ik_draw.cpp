/*
 * Draws the IK controller gizmos. DrawController only draws in the handles pass when a gizmo is
 * given, sets the drawing matrix to the object's global matrix and hands the container to the
 * gizmo, which builds its shape from the pen, line, dot, circle, sphere and arrow helpers here.
 */
#include "ik_draw.h"

namespace qivik {

DRAWRESULT DrawController(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh, Gizmo gizmo) {
  if (!op) return DRAWRESULT_OK;
  const BaseContainer* bc = op->GetDataInstance();
  // A null object counts as nothing to draw, but an object without a container is reported as an
  // error.
  if (!bc) return DRAWRESULT_ERROR;
  if (pass != DRAWPASS_HANDLES || !gizmo) return DRAWRESULT_OK;
  bd->SetMatrix_Matrix(op, bh->GetMg());
  gizmo(bd, *bc);
  return DRAWRESULT_OK;
}

void Pen(BaseDraw* bd, const Vector& color) { bd->SetPen(color, 0); }

void Line(BaseDraw* bd, const Vector& a, const Vector& b) { bd->DrawLine(a, b, NOCLIP_D); }

void Dot(BaseDraw* bd, const Vector& p) { bd->DrawHandle(p, DRAWHANDLE_BIG, NOCLIP_D); }

void Circle(BaseDraw* bd, const Vector& center, const Vector& axis1, const Vector& axis2) {
  bd->DrawCircle(Matrix(center, axis1, axis2, Vector(0.0, 0.0, 1.0)));
}

void WireSphere(BaseDraw* bd, Float r) {
  const Vector x(r, 0.0, 0.0), y(0.0, r, 0.0), z(0.0, 0.0, r);
  Circle(bd, Vector(), x, y);
  Circle(bd, Vector(), z, y);
  Circle(bd, Vector(), z, x);
}

void DrawArrow(BaseDraw* bd, const Arrow& arrow) {
  Line(bd, Vector(), arrow.tip);
  for (const Vector& barb : {arrow.barbA, arrow.barbB}) {
    if (arrow.barbsToTip)
      Line(bd, barb, arrow.tip);
    else
      Line(bd, arrow.tip, barb);
  }
}

}  // namespace qivik
