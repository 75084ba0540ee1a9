// The reflector's steering: rigs in the box before its face are turned toward a bounce
// direction, the more strongly the nearer they are to the face.
#pragma once

#include "plugin_api.h"

namespace reflector {

// The bounce direction for `mode` (0: toward the side the rig heads to, leaning back by
// 1 - s; 1: toward +x; 2: toward -x; other: straight back), `v` the x of the rig's heading
// in the object's frame, `g` the object's matrix, `s` the softness. Normalised in the ground
// plane of the rig's up axis `up`, so that a reflector turned out of the level turns the rig
// about its up axis only.
Vector Bounce(Int32 mode, Float v, const Matrix& g, Float s, const Vector& up);

// One evaluation of the reflector with the global matrix `g` over its rig lists.
void Evaluate(const BaseContainer& bc, const Matrix& g, const BaseDocument* doc);

}  // namespace reflector
