// Whether a vector or a matrix holds only finite numbers (no NaN, no infinity): the check
// the plug-ins make before they store what carries over to the next frame, under the name
// the tests use.
#pragma once

#include "../../common/finite/finite_values.h"

inline bool Finite(const Vector& v) { return IsFinite(v); }
inline bool Finite(const Matrix& m) { return IsFinite(m); }
