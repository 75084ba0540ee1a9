// A joint figure of the shape the joint-rig command builds: a "Character Rig" null with
// the bone table's 29 joints under it, named and parented as the table says, each placed
// at a given global matrix and linked into a rig's container.
#pragma once

#include <gtest/gtest.h>

#include "object/hiphandle/bone_table.h"
#include "object/hiphandle/hiphandle.h"

namespace rigtest {

// Global matrices pass through the parent's inverse on the way in, so they come back
// out within rounding.
inline ::testing::AssertionResult MatrixNear(const Matrix& got, const Matrix& want, double tol = 1e-9) {
  const Vector g[4] = {got.off, got.v1, got.v2, got.v3};
  const Vector w[4] = {want.off, want.v1, want.v2, want.v3};
  for (const auto* p : {&g[0], &g[1], &g[2], &g[3]}) {
    const Vector d = *p - w[p - g];
    if (Abs(d.x) > tol || Abs(d.y) > tol || Abs(d.z) > tol)
      return ::testing::AssertionFailure()
             << "row " << (p - g) << " differs by (" << d.x << ", " << d.y << ", " << d.z << ")";
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VectorNear(const Vector& got, const Vector& want, double tol = 1e-9) {
  const Vector d = got - want;
  if (Abs(d.x) <= tol && Abs(d.y) <= tol && Abs(d.z) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

// A null at the global matrix `mg`, under `parent` or at the top.
inline BaseObject* AddNull(BaseDocument* doc, const Matrix& mg, BaseObject* parent = nullptr) {
  BaseObject* op = BaseObject::Alloc(Onull);
  doc->InsertObject(op, parent, nullptr);
  op->SetMg(mg);
  return op;
}

struct JointFigure {
  BaseObject* root = nullptr;
  BaseObject* joints[hiphandle::kBoneCount] = {};

  BaseObject* operator[](Int32 row) const { return joints[row]; }
  // Moves joint `row` (and with it its children) to the global position `p`, axes kept.
  void MoveTo(Int32 row, const Vector& p) const {
    Matrix m = joints[row]->GetMg();
    m.off = p;
    joints[row]->SetMg(m);
  }
};

// Builds the figure in `doc` under `parent` (top level when null), the joints at `frames`
// in table order (parents first), and links every joint into `bc` when it is not null.
inline JointFigure BuildJointFigure(BaseDocument* doc, BaseContainer* bc, const hiphandle::BoneFrames& frames,
                                    BaseObject* parent = nullptr) {
  using namespace hiphandle;
  JointFigure f;
  f.root = AddNull(doc, Matrix(), parent);
  f.root->SetName(String(kRigRootName));
  for (Int32 i = 0; i < kBoneCount; ++i) {
    const BoneRow& row = kBoneTable[i];
    BaseObject* j = BaseObject::Alloc(Ojoint);
    j->SetName(String(row.name));
    doc->InsertObject(j, row.parent == kRigRoot ? f.root : f.joints[row.parent], nullptr);
    j->SetMg(frames[i]);
    f.joints[i] = j;
    if (bc) bc->SetLink(row.link, j);
  }
  return f;
}

}  // namespace rigtest
