/*
 * Climbs from the hip to its type's root and turns that root's global matrix into the frame the
 * joints are measured in.
 */
#include "setup/skeleton_root.h"

namespace hiphandle {

BaseObject* SkeletonRoot(BaseObject* hip, Int32 characterType) {
  if (!hip) return nullptr;
  const Int32 levels = characterType == 1 ? 2 : characterType == 4 ? 3 : 1;
  BaseObject* root = hip;
  for (Int32 i = 0; i < levels && root; ++i) root = root->GetUp();
  return root;
}

Matrix SkeletonFrame(const BaseObject* rig, BaseObject* hip, Int32 characterType, const Vector& setupOffset) {
  if (hip && !hip->GetUp()) return rig->GetMg();
  BaseObject* root = SkeletonRoot(hip, characterType);
  if (!root) return Matrix();
  Matrix r = root->GetMg();
  // An offset of (0, 10, 0) with a root y axis of length 2 moves the origin 20 units along it.
  r.off = r * setupOffset;
  return r;
}

Matrix GroundBelow(const BaseObject* hip) {
  const Vector at = hip->GetMg().off;
  return Matrix(Vector(at.x, 0.0, at.z), Vector(1.0, 0.0, 0.0), Vector(0.0, 1.0, 0.0), Vector(0.0, 0.0, 1.0));
}

}  // namespace hiphandle
