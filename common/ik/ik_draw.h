// The viewport frame and the drawing pieces of the IK controller gizmos. Every gizmo is
// drawn in the handles pass, in the controller's own space, so it follows the object's
// position, rotation and scale.
#pragma once

#include "plugin_api.h"

namespace qivik {

inline constexpr Vector kWhite{1.0, 1.0, 1.0};
inline constexpr Vector kOrange{1.0, 0.66, 0.09};  // the foot's posed chain

// Draws one gizmo from the controller's container, in its local space.
using Gizmo = void (*)(BaseDraw* bd, const BaseContainer& bc);

// The controllers' Draw: OK for a null object, ERROR without container, OK without drawing
// outside the handles pass or without a gizmo; otherwise sets the drawing matrix to the
// object's global matrix, draws the gizmo and returns OK.
DRAWRESULT DrawController(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh, Gizmo gizmo);

void Pen(BaseDraw* bd, const Vector& color);
void Line(BaseDraw* bd, const Vector& a, const Vector& b);
// A handle dot; a marker only, the controllers have no draggable handles.
void Dot(BaseDraw* bd, const Vector& p);
// The circle centre + cos(t)*axis1 + sin(t)*axis2.
void Circle(BaseDraw* bd, const Vector& center, const Vector& axis1, const Vector& axis2);
// Three circles of radius r about the origin: XY, ZY, ZX planes, in that order.
void WireSphere(BaseDraw* bd, Float r);

// A shaft from the origin to the tip and two barbs, drawn from the tip outward or, with
// barbsToTip, from each barb end to the tip.
struct Arrow {
  Vector tip, barbA, barbB;
  bool barbsToTip;
};
void DrawArrow(BaseDraw* bd, const Arrow& arrow);

}  // namespace qivik
