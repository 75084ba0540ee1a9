// A pose, base frame or joint holding a NaN: the tag sets no joint or controller to a
// matrix that is not finite and keys no joint that holds one, so the figure keeps its last
// finite place and comes back as soon as the rig's values are finite again.
#include <vector>

#include "finite.h"
#include "full_figure.h"
#include "tag_fixture.h"

namespace tagtest {
namespace {

const Matrix kNaNMatrix(Vector(kNaN, kNaN, kNaN), Vector(kNaN, 0, 0), Vector(0, kNaN, 0), Vector(0, 0, kNaN));

class NonFiniteTest : public TagTest {
 protected:
  void SetUp() override {
    TagTest::SetUp();
    BuildFigure(doc, rig);
    SwitchRecordingOn();
    Evaluate();
    posed = Places();
  }
  std::vector<Matrix> Places() const {
    std::vector<Matrix> out;
    hostlayer::ForEachObject(doc, [&](BaseObject* op) { out.push_back(op->GetMg()); });
    return out;
  }
  // Every key at the document's time is finite.
  bool KeysFinite() const {
    bool finite = true;
    hostlayer::ForEachObject(doc, [&](BaseObject* op) {
      for (Int32 t = 0; t < op->GetTrackCount(); ++t) {
        const CKey* key = op->GetTrack(t)->GetCurve(CCURVE_CURVE, false)->FindKey(doc->GetTime());
        if (key && !std::isfinite(key->GetValue())) finite = false;
      }
    });
    return finite;
  }

  std::vector<Matrix> posed;  // every object as the first evaluation left it
};

// One value of the rig put to NaN: every joint and controller it reaches stays where the
// last evaluation put it, the others are posed as before; with the value back, all are.
struct Spoilt {
  const char* name;
  Int32 id;
  GeData nan;
};
const Spoilt kSpoilt[] = {
    {"base frame", HIPHANDLE_BASE_MATRIX, GeData(kNaNMatrix)},
    {"hip frame", HIPHANDLE_POSE_HIP, GeData(kNaNMatrix)},
    {"chest point", HIPHANDLE_POSE_CHEST_POINT, GeData(Vector(kNaN, 0, 0))},
    {"left wrist", HIPHANDLE_POSE_LEFT_WRIST, GeData(Vector(0, kNaN, 0))},
    {"left thumb curl", HIPHANDLE_LEFT_THUMB_CURL_1, GeData(kNaN)},
};

TEST_F(NonFiniteTest, NoJointOrControllerIsSetToANaN) {
  for (const Spoilt& s : kSpoilt) {
    SCOPED_TRACE(s.name);
    const GeData sound = bc->GetData(s.id);
    bc->SetData(s.id, s.nan);
    Evaluate();
    const std::vector<Matrix> now = Places();
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_TRUE(Finite(now[i])) << i;
      // Re-posed from the same values, or held: the same place either way.
      EXPECT_TRUE(Near(now[i], posed[i])) << i;
    }
    EXPECT_TRUE(KeysFinite());
    bc->SetData(s.id, sound);
    Evaluate();
    for (size_t i = 0; i < now.size(); ++i) EXPECT_TRUE(Near(Places()[i], posed[i])) << i;
  }
}

// The neck keeps the Y of its own matrix; with none that is finite it aims from its point
// at the posed head. Its head, which hangs below it, is keyed only once it is finite again.
TEST_F(NonFiniteTest, ANeckHoldingANaNAimsAtTheHead) {
  BaseObject* neck = Linked(HIPHANDLE_BONE_NECK);
  bc->SetMatrix(HIPHANDLE_BASE_MATRIX, Matrix());
  doc->SetTime(BaseTime(1.0));
  neck->SetMg(kNaNMatrix);
  Evaluate();
  const Vector origin(0, 153, -6.5);  // the chest frame's neck point
  const Vector y = Normalize(Vector(0, 160, 0) - origin);
  const Vector x = Normalize(Cross(y, kZ));
  EXPECT_TRUE(Near(neck->GetMg(), Matrix(origin, x, y, Normalize(Cross(x, y))) * bc->GetMatrix(HIPHANDLE_REST_OFFSET_NECK)));
  EXPECT_TRUE(KeysFinite());
}

// The same with the pose NaN as well: the neck cannot be posed and stays NaN, and neither it
// nor the head below it is keyed.
TEST_F(NonFiniteTest, AJointHoldingANaNIsNotKeyed) {
  BaseObject* neck = Linked(HIPHANDLE_BONE_NECK);
  BaseObject* head = Linked(HIPHANDLE_BONE_HEAD);
  doc->SetTime(BaseTime(1.0));
  neck->SetMg(kNaNMatrix);
  bc->SetVector(HIPHANDLE_POSE_CHEST_POINT, Vector(kNaN, 0, 0));
  Evaluate();
  EXPECT_FALSE(Finite(neck->GetMg()));
  EXPECT_TRUE(KeysFinite());
  for (const BaseObject* j : {neck, head}) {
    const CCurve* keys = KeysOf(j, ID_BASEOBJECT_REL_ROTATION, VECTOR_X);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->FindKey(doc->GetTime()), nullptr);
  }
}

}  // namespace
}  // namespace tagtest
