// Defaults of a new rig: every parameter that Init writes, as data tables, and the
// function that writes them into the rig's container.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

enum class DefaultKind : unsigned char {
  Int32, Bool, Float, Vector, Matrix, Link, BaseMatrix, Spline
};

// Float, Int32, Bool: v[0]; Vector: v[0..2]; Matrix: offset, axis1, axis2, axis3.
// Link and BaseMatrix carry no values (an empty link; the matrix given to WriteDefaults).
struct ParamDefault {
  Int32 id;
  DefaultKind kind;
  double v[12];
};

// A motion-curve knot: position and left/right tangents (offsets from the position), z = 0.
struct CurveKnot {
  double x, y, lx, ly, rx, ry;
};

// A motion curve: knots firstKnot .. firstKnot + knotCount - 1 of kCurveKnots.
struct CurveDefault {
  Int32 id;
  Int32 firstKnot;
  Int32 knotCount;
};

extern const ParamDefault kParamDefaults[];  // every non-curve default, in Init's order of writes
extern const int kParamDefaultCount;
extern const CurveDefault kCurveDefaults[];  // the 76 motion curves, in Init's order
extern const int kCurveDefaultCount;
extern const CurveKnot kCurveKnots[];        // their 331 knots
extern const int kCurveKnotCount;

// Writes every default, unconditionally, in the order above; the base matrix (10012) is
// `baseMatrix` (the object's global matrix when Init runs). Ids without a default are not
// touched.
void WriteDefaults(BaseContainer& bc, const Matrix& baseMatrix);

}  // namespace hiphandle
