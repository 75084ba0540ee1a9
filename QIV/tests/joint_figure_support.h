// A joint figure of the shape the joint-rig command builds: a "Character Rig" null with
// the bone table's 29 joints under it, named and parented as the table says, each placed
// at a given global matrix and linked into a rig's container.
#pragma once

#include <gtest/gtest.h>

#include "bare_rig_fixture.h"
#include "object/hiphandle/bone_table.h"
#include "object/hiphandle/hiphandle.h"
#include "ohiphandle.h"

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

// The markers that stand on a joint's origin once markers are taken from the joints
// (read with bind offsets of the identity, or fitted), by bone-table row.
struct JointMarker {
  Int32 marker, row;
};
inline constexpr JointMarker kJointMarkers[] = {
    {HIPHANDLE_MARKER_HIP, hiphandle::kBoneHip},
    {HIPHANDLE_MARKER_LEFT_THIGH, hiphandle::kBoneLeftThigh},
    {HIPHANDLE_MARKER_RIGHT_THIGH, hiphandle::kBoneRightThigh},
    {HIPHANDLE_MARKER_LEFT_KNEE, hiphandle::kBoneLeftKnee},
    {HIPHANDLE_MARKER_RIGHT_KNEE, hiphandle::kBoneRightKnee},
    {HIPHANDLE_MARKER_LEFT_ANKLE, hiphandle::kBoneLeftFoot},
    {HIPHANDLE_MARKER_RIGHT_ANKLE, hiphandle::kBoneRightFoot},
    {HIPHANDLE_MARKER_LEFT_BALL, hiphandle::kBoneLeftToes},
    {HIPHANDLE_MARKER_RIGHT_BALL, hiphandle::kBoneRightToes},
    {HIPHANDLE_MARKER_LEFT_TOE, hiphandle::kBoneLeftToesEnd},
    {HIPHANDLE_MARKER_RIGHT_TOE, hiphandle::kBoneRightToesEnd},
    {HIPHANDLE_MARKER_LOWER_SPINE, hiphandle::kBoneLowerSpine},
    {HIPHANDLE_MARKER_UPPER_SPINE, hiphandle::kBoneUpperSpine},
    {HIPHANDLE_MARKER_CHEST, hiphandle::kBoneChest},
    {HIPHANDLE_MARKER_NECK, hiphandle::kBoneNeck},
    {HIPHANDLE_MARKER_HEAD, hiphandle::kBoneHead},
    {HIPHANDLE_MARKER_LEFT_COLLAR, hiphandle::kBoneLeftCollar},
    {HIPHANDLE_MARKER_RIGHT_COLLAR, hiphandle::kBoneRightCollar},
    {HIPHANDLE_MARKER_LEFT_SHOULDER, hiphandle::kBoneLeftShoulder},
    {HIPHANDLE_MARKER_RIGHT_SHOULDER, hiphandle::kBoneRightShoulder},
    {HIPHANDLE_MARKER_LEFT_ELBOW, hiphandle::kBoneLeftElbow},
    {HIPHANDLE_MARKER_RIGHT_ELBOW, hiphandle::kBoneRightElbow},
    {HIPHANDLE_MARKER_LEFT_WRIST, hiphandle::kBoneLeftHand},
    {HIPHANDLE_MARKER_RIGHT_WRIST, hiphandle::kBoneRightHand},
};

// How many update messages (id 5) `op` was sent in `doc`.
inline Int32 UpdateMessagesTo(const BaseDocument* doc, const BaseObject* op) {
  Int32 n = 0;
  for (const MessageRecord& r : doc->GetMessageLog()) n += r.node == op->GetNodeId() && r.type == MSG_UPDATE;
  return n;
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

// A bare rig holding its defaults, linked to a figure built at the bone-table frames of
// those defaults (bound where it stands: the bind offsets are the identity); the hip
// joint is then moved by `hipShift`, carrying every joint with it.
class FigureRigTest : public BareRigTest<> {
 protected:
  void SetUpFigure(const Vector& hipShift) {
    ASSERT_TRUE(plugin.Init(rig));
    frames = hiphandle::ComputeBoneFrames(*bc);
    figure = BuildJointFigure(doc, bc, frames);
    figure.MoveTo(hiphandle::kBoneHip, frames[hiphandle::kBoneHip].off + hipShift);
  }

  hiphandle::BoneFrames frames;
  JointFigure figure;
};

}  // namespace rigtest
