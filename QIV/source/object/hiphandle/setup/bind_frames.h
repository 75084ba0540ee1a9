// Frames that bind and the mode switch build from markers and joint positions. A bone
// frame stands at an origin o and is aimed along d; the rule decides how its axes are
// completed. Axes are used as built (not made orthogonal); normalising a zero vector
// gives the zero vector. An axis whose cross product would be exactly zero takes the next
// sound direction (frame_axes.h), named in brackets below.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// z = n(d), x = n(p x z) [up x z, back x z], y = n(z x x).
Matrix PoleFrame(const Vector& o, const Vector& d, const Vector& p);
// z = n(d), y = n(z x s) [z x left, z x back], x = n(y x z).
Matrix SideFrame(const Vector& o, const Vector& d, const Vector& s);
// x = n(d x r) [d x back], y = n(r x x) [the part of d across x], z = n(x x y): the spine,
// leaning toward the reference r.
Matrix SpineFrame(const Vector& o, const Vector& d, const Vector& r);
// y = n(d), x = n(y x f) [y x back, y x up], z = n(x x y): the neck and head, facing along f.
Matrix UprightFrame(const Vector& o, const Vector& d, const Vector& f);

// The hip frame with y from the front and side markers: origin hip, x = n(side - hip),
// z = n(hip - front), y = n(z x x) [up]. Bind and the mode switch (both ways) use it, so
// the hip-local markers go back to where they came from.
Matrix HipFrameFromFront(const BaseContainer& bc);

// A collar frame: the axes of the chest frame `chest`, standing at the collar marker.
inline Matrix CollarFrame(const Matrix& chest, const Vector& collar) {
  return Matrix(collar, chest.v1, chest.v2, chest.v3);
}

}  // namespace hiphandle
