#include "walk/walk_math.h"

namespace hiphandle::walk {

Float CurveValue(const BaseContainer& bc, Int32 id, Float x) {
  const auto* curve = static_cast<const SplineData*>(bc.GetCustomDataType(id, CUSTOMDATATYPE_SPLINE));
  return curve ? curve->GetPoint(x).y : 0.0;
}

Matrix ChestFrame(const Vector& chest, const Vector& chest_front, const Vector& chest_side) {
  const Vector z = Normalize(chest - chest_front);
  const Vector y = Normalize(Cross(z, chest_side - chest));
  const Vector x = Normalize(Cross(y, z));
  return Matrix(chest, x, y, z);
}

}  // namespace hiphandle::walk
