#include "setup/skeleton_root.h"

namespace hiphandle {

BaseObject* SkeletonRoot(BaseObject* hip, Int32 characterType) {
  if (!hip) return nullptr;
  const Int32 levels = characterType == 1 ? 2 : characterType == 4 ? 3 : 1;
  BaseObject* root = hip;
  for (Int32 i = 0; i < levels && root; ++i) root = root->GetUp();
  return root;
}

Matrix SkeletonFrame(BaseObject* hip, Int32 characterType, const Vector& setupOffset) {
  BaseObject* root = SkeletonRoot(hip, characterType);
  if (!root) return Matrix();
  Matrix r = root->GetMg();
  r.off = r * setupOffset;
  return r;
}

}  // namespace hiphandle
