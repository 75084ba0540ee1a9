// A bare rig node in mode 3 carrying a bare pose tag that is switched on, driven through the
// tag class directly; joints and controllers are made and linked into the rig on demand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "plugin_env.h"
#include "reference_pose.h"
#include "tag/tqiv/tqiv.h"
#include "tag/tqiv/tqiv_tables.h"

namespace tagtest {

constexpr Int32 kTagType = 1036700;
constexpr Int32 kIKElbowType = 1037191;
constexpr Int32 kIKKneeType = 1037150;

// Near-equality of matrices and vectors, component by component.
inline ::testing::AssertionResult Near(const Vector& a, const Vector& b, Float tol = 1e-9) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}
inline ::testing::AssertionResult Near(const Matrix& a, const Matrix& b, Float tol = 1e-9) {
  const Vector* pa[] = {&a.off, &a.v1, &a.v2, &a.v3};
  const Vector* pb[] = {&b.off, &b.v1, &b.v2, &b.v3};
  static const char* names[] = {"off", "v1", "v2", "v3"};
  for (int i = 0; i < 4; ++i) {
    auto r = Near(*pa[i], *pb[i], tol);
    if (!r) return r << " in " << names[i];
  }
  return ::testing::AssertionSuccess();
}

// A place no evaluation would put anything: tells whether a node was moved.
inline const Matrix kUntouched(Vector(-7, -7, -7), Vector(0, 0, 3), Vector(0, 3, 0), Vector(3, 0, 0));

class TagTest : public qivtest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    rig = hostlayer::AllocBareObject(qivtag::kRigType);
    doc->InsertObject(rig, nullptr, nullptr);
    node = hostlayer::AllocBareTag(kTagType);
    rig->InsertTag(node);
    bc = rig->GetDataInstance();
    tbc = node->GetDataInstance();
    tbc->SetBool(IKTAG_ENABLED, true);
    bc->SetInt32(HIPHANDLE_MODE, 3);
  }

  // A joint linked at `link`, under `parent` (top level when null), at the untouched place.
  BaseObject* Joint(Int32 link, BaseObject* parent = nullptr) {
    BaseObject* j = Add(Ojoint, parent);
    j->SetMg(kUntouched);
    if (link) bc->SetLink(link, j);
    return j;
  }
  // A bare controller of `type` linked at `link` with the switches that make it follow.
  BaseObject* Controller(Int32 link, Int32 type, Int32 followSwitch) {
    BaseObject* c = hostlayer::AllocBareObject(type);
    doc->InsertObject(c, nullptr, nullptr);
    c->SetMg(kUntouched);
    BaseContainer* cc = c->GetDataInstance();
    cc->SetFloat(IKCTRL_WEIGHT, 0.0);
    cc->SetBool(IKCTRL_BASE_RELATIVE, true);
    cc->SetBool(followSwitch, true);
    bc->SetLink(link, c);
    return c;
  }
  // Hip, thighs, knees and feet of both legs.
  void LinkLegs() {
    Joint(HIPHANDLE_CHARACTER);
    for (Int32 id : {HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_LEFT_KNEE, HIPHANDLE_BONE_LEFT_FOOT,
                     HIPHANDLE_BONE_RIGHT_THIGH, HIPHANDLE_BONE_RIGHT_KNEE, HIPHANDLE_BONE_RIGHT_FOOT})
      Joint(id);
  }
  BaseObject* Linked(Int32 link) const { return bc->GetObjectLink(link, doc); }
  Bool Moved(const BaseObject* op) const { return op->GetMg() != kUntouched; }

  void Evaluate() { tag.Execute(node, doc, rig, nullptr, 0, EXECUTIONFLAGS_EXPRESSION); }
  // Switching recording on as the panel does: the value, then message 17 for it.
  void SwitchRecordingOn() {
    tbc->SetBool(IKTAG_RECORD_KEYS, true);
    const DescID id(DescLevel(IKTAG_RECORD_KEYS, DTYPE_BOOL, 0));
    DescriptionPostSetValue set;
    set.descid = &id;
    tag.Message(node, MSG_DESCRIPTION_POSTSETPARAMETER, &set);
  }

  QivIK tag;
  BaseObject* rig = nullptr;
  BaseTag* node = nullptr;
  BaseContainer* bc = nullptr;
  BaseContainer* tbc = nullptr;
};

// Keys of the joint's track for (param, component); null when there is no such track.
inline const CCurve* KeysOf(const BaseObject* joint, Int32 param, Int32 component) {
  CTrack* track = joint->FindCTrack(DescID(DescLevel(param, DTYPE_VECTOR, 0), DescLevel(component, DTYPE_REAL, 0)));
  return track ? track->GetCurve(CCURVE_CURVE, false) : nullptr;
}

}  // namespace tagtest
