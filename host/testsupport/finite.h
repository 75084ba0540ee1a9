// Whether a vector or a matrix holds only finite numbers (no NaN, no infinity).
#pragma once

#include <cmath>

#include "plugin_api.h"

inline bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Matrix& m) { return Finite(m.off) && Finite(m.v1) && Finite(m.v2) && Finite(m.v3); }
