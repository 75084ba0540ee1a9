// The curve's steering: rigs inside its band have their heading turned along the arc,
// and the coupling that keeps the radius at least half the band width.
#pragma once

#include "plugin_api.h"

namespace curve {

// The unsigned angle between a and b, 0..pi: the arc cosine of their normalised dot
// product, pi/2 when either is the zero vector.
Float AngleBetween(const Vector& a, const Vector& b);

// The band is defined while its sweep, radius, width and height are finite. While one of
// them is not, the band has no inside and no edges: the curve steers no rig and draws no
// outline, and once the value is finite again it works as if it had never been otherwise.
bool BandDefined(const BaseContainer& bc);

// After the radius or the width was set through the panel (`id`): a band wider than twice
// the radius is narrowed to half the radius, or the radius widened to half the band. A
// radius or width that is not finite couples nothing: it stays as set and the other keeps
// its value, so no infinity or NaN passes from one to the other.
void KeepRadiusAtLeastHalfWidth(BaseContainer& bc, const DescID& id);

// One evaluation of the curve with the global matrix `g` over its rig lists.
void Evaluate(const BaseContainer& bc, const Matrix& g, const BaseDocument* doc);

}  // namespace curve
