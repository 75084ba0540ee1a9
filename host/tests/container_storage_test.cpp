// How containers hold their values: overwrites that keep an entry's kind allocate nothing,
// kinds change in place, copies own their out-of-line values (matrix, text, custom data),
// and the lookup index follows inserts and removals at its block edges and at extreme ids.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>

#include "alloc_count.h"
#include "hostlayer/host.h"

namespace {

const Matrix kM(Vector(1, 2, 3), Vector(0, 2, 0), Vector(-2, 0, 0), Vector(0, 0, 2));

// One value of every kind, `n` making values of the same kind differ.
GeData MakeValue(Int32 kind, Int32 n) {
  switch (kind) {
    case 0: return GeData(n);
    case 1: return GeData(n + 0.5);
    case 2: return GeData(n % 2 == 0);
    case 3: return GeData(Vector(n, -n, 0.25));
    case 4: return GeData(Matrix(Vector(n, 0, 0), Vector(1, n, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
    case 5: return GeData(String::IntToString(n));
    case 6: return GeData(BaseTime(n, 25));
    case 7: {
      GeData d(CUSTOMDATATYPE_SPLINE, DEFAULTVALUE);
      static_cast<SplineData*>(d.GetCustomDataType(CUSTOMDATATYPE_SPLINE))->MakeKnots(2 + n % 5);
      return d;
    }
    default: return GeData();
  }
}
constexpr Int32 kKinds = 9;  // the last one nil

// Same kind and same value.
void ExpectSame(const GeData& a, const GeData& b, const char* what) {
  ASSERT_EQ(a.GetType(), b.GetType()) << what;
  EXPECT_EQ(a.GetCustomTypeId(), b.GetCustomTypeId()) << what;
  EXPECT_EQ(a.GetInt32(-7), b.GetInt32(-7)) << what;
  EXPECT_EQ(a.GetFloat(-7.0), b.GetFloat(-7.0)) << what;
  EXPECT_EQ(a.GetVector(Vector(-7)), b.GetVector(Vector(-7))) << what;
  EXPECT_EQ(a.GetMatrix(kM), b.GetMatrix(kM)) << what;
  EXPECT_EQ(a.GetString("-"), b.GetString("-")) << what;
  EXPECT_EQ(a.GetTime(BaseTime(-7.0)).GetNumerator(), b.GetTime(BaseTime(-7.0)).GetNumerator()) << what;
  EXPECT_EQ(a.GetLinkRef(), b.GetLinkRef()) << what;
  const auto* sa = static_cast<const SplineData*>(a.GetCustomDataType(CUSTOMDATATYPE_SPLINE));
  const auto* sb = static_cast<const SplineData*>(b.GetCustomDataType(CUSTOMDATATYPE_SPLINE));
  ASSERT_EQ(sa == nullptr, sb == nullptr) << what;
  if (sa) {
    EXPECT_NE(sa, sb) << what;  // never shared
    EXPECT_EQ(sa->GetKnotCount(), sb->GetKnotCount()) << what;
  }
}

TEST(ContainerStorageTest, OverwritesThatKeepTheKindAllocateNothing) {
  BaseContainer bc;
  bc.SetInt32(1, 1);
  bc.SetFloat(2, 1.0);
  bc.SetBool(3, true);
  bc.SetVector(4, Vector(1, 1, 1));
  bc.SetMatrix(5, Matrix());
  bc.SetLink(6, nullptr);
  bc.SetData(7, GeData(BaseTime(1, 25)));
  const GeData matrix(kM), vector(Vector(4, 5, 6)), time(BaseTime(3, 25));
  EXPECT_EQ(bc.GetInt32(1), 1);  // the first read builds the lookup index

  const long before = qivtest::AllocationCount();
  bc.SetInt32(1, 2);
  bc.SetFloat(2, 2.5);
  bc.SetBool(3, false);
  bc.SetVector(4, Vector(7, 8, 9));
  bc.SetMatrix(5, kM);
  bc.SetLink(6, nullptr);
  bc.SetData(7, time);
  const Matrix readM = bc.GetMatrix(5);
  bc.SetMatrix(5, Matrix());
  bc.SetData(5, matrix);  // a copy onto a matrix reuses its storage
  bc.SetData(4, vector);
  bc.GetDataPointer(5)->SetMatrix(Matrix());
  EXPECT_EQ(qivtest::AllocationCount() - before, 0);

  EXPECT_EQ(readM, kM);
  EXPECT_EQ(bc.GetInt32(1), 2);
  EXPECT_EQ(bc.GetFloat(2), 2.5);
  EXPECT_FALSE(bc.GetBool(3, true));
  EXPECT_EQ(bc.GetVector(4), Vector(4, 5, 6));
  EXPECT_EQ(bc.GetMatrix(5, kM), Matrix());
  EXPECT_EQ(bc.GetData(7).GetTime().GetNumerator(), 3.0);
  EXPECT_EQ(bc.GetCount(), 7);
}

// Every kind replaced by every kind, through the container and on a lone value.
TEST(ContainerStorageTest, KindsChangeInPlace) {
  for (Int32 from = 0; from < kKinds; ++from) {
    for (Int32 to = 0; to < kKinds; ++to) {
      const std::string what = std::to_string(from) + " -> " + std::to_string(to);
      BaseContainer bc;
      bc.SetData(10, MakeValue(from, 1));
      bc.SetData(10, MakeValue(to, 2));
      EXPECT_EQ(bc.GetCount(), 1) << what;
      ExpectSame(bc.GetData(10), MakeValue(to, 2), what.c_str());

      GeData lone = MakeValue(from, 1);
      const GeData target = MakeValue(to, 2);
      lone = target;
      ExpectSame(lone, target, what.c_str());
    }
  }
  struct Setter {
    const char* what;
    void (*set)(GeData&);
    GeData expected;
  } setters[] = {
      {"int", [](GeData& d) { d.SetInt32(4); }, GeData(Int32(4))},
      {"float", [](GeData& d) { d.SetFloat(4.5); }, GeData(4.5)},
      {"bool", [](GeData& d) { d.SetBool(true); }, GeData(true)},
      {"vector", [](GeData& d) { d.SetVector(Vector(4, 5, 6)); }, GeData(Vector(4, 5, 6))},
      {"matrix", [](GeData& d) { d.SetMatrix(kM); }, GeData(kM)},
  };
  for (const Setter& s : setters) {
    for (Int32 from = 0; from < kKinds; ++from) {
      GeData d = MakeValue(from, 3);
      s.set(d);
      ExpectSame(d, s.expected, s.what);
    }
  }
}

TEST(ContainerStorageTest, CopiesOwnTheirOutOfLineValues) {
  BaseContainer a;
  a.SetMatrix(1, kM);
  a.SetString(2, "text");
  a.SetData(3, MakeValue(7, 1));
  a.SetVector(4, Vector(1, 2, 3));

  BaseContainer copied(a);
  BaseContainer assigned;
  for (Int32 id = 1; id <= 5; ++id) assigned.SetData(id, MakeValue(id % kKinds, 9));  // other kinds at the same ids
  assigned = a;

  a.SetMatrix(1, Matrix());
  a.SetString(2, "changed");
  static_cast<SplineData*>(a.GetCustomDataTypeWritable(3, CUSTOMDATATYPE_SPLINE))->DeleteAllKnots();
  a.RemoveData(4);
  for (const BaseContainer* c : {&copied, &assigned}) {
    ASSERT_EQ(c->GetCount(), 4);
    EXPECT_EQ(c->GetMatrix(1), kM);
    EXPECT_EQ(c->GetString(2), String("text"));
    ExpectSame(c->GetData(3), MakeValue(7, 1), "spline");
    EXPECT_EQ(c->GetVector(4), Vector(1, 2, 3));
  }
  EXPECT_EQ(a.GetCount(), 3);
}

TEST(ContainerStorageTest, MovedFromValueIsNilAndSelfCopyKeepsTheValue) {
  GeData m(kM);
  GeData moved(std::move(m));
  EXPECT_TRUE(m.IsNil());
  EXPECT_EQ(moved.GetMatrix(), kM);
  const GeData& self = moved;
  moved = self;
  EXPECT_EQ(moved.GetMatrix(), kM);
  GeData spline = MakeValue(7, 1);
  spline = std::move(moved);
  EXPECT_EQ(spline.GetMatrix(), kM);
  EXPECT_TRUE(moved.IsNil());

  BaseContainer bc;
  bc.SetString(1, "keep");
  bc.SetData(1, bc.GetData(1));
  EXPECT_EQ(bc.GetString(1), String("keep"));
}

// Sets of ids at the index's block edges and at the ends of the Int32 range: every id reads
// back, its neighbours read as absent, and each removal leaves the others readable.
TEST(ContainerStorageTest, IndexFollowsBlockEdgesAndExtremeIds) {
  const std::vector<std::vector<Int32>> cases = {
      {0, 63, 64, 127, 128, 191, 1000},
      {-65, -64, -1, 0, 1},
      {INT_MAX - 130, INT_MAX - 64, INT_MAX - 1, INT_MAX},
      {INT_MIN, INT_MIN + 1, INT_MIN + 64},
      {INT_MIN, 0, INT_MAX},  // too wide for the index: binary search
  };
  for (const auto& ids : cases) {
    BaseContainer bc;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {  // from the top: each id extends the range downward
      bc.SetInt32(*it, *it / 2);
      EXPECT_EQ(bc.GetInt32(*it, 7), *it / 2);
    }
    std::map<Int32, Int32> left;
    for (Int32 id : ids) left[id] = id / 2;
    for (Int32 id : ids) {
      for (const auto& [k, v] : left) {
        EXPECT_EQ(bc.GetInt32(k, 7), v) << k;
        if (k > INT_MIN && !left.count(k - 1)) {
          EXPECT_EQ(bc.GetDataPointer(k - 1), nullptr) << k - 1;
        }
        if (k < INT_MAX && !left.count(k + 1)) {
          EXPECT_EQ(bc.GetDataPointer(k + 1), nullptr) << k + 1;
        }
      }
      EXPECT_TRUE(bc.RemoveData(id));
      left.erase(id);
      EXPECT_EQ(bc.GetDataPointer(id), nullptr);
      EXPECT_EQ(bc.GetCount(), static_cast<Int32>(left.size()));
    }
  }
}

// Random writes of every kind, removals, reads and copies against a map, so that values
// held out of line move with the entries around them.
TEST(ContainerStorageTest, MixedKindsFollowEveryChange) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<Int32> pickId(0, 300), op(0, 9), pickKind(0, kKinds - 1);
  BaseContainer bc;
  std::map<Int32, std::pair<Int32, Int32>> ref;  // id -> kind, n
  for (Int32 step = 0; step < 4000; ++step) {
    const Int32 id = pickId(rng);
    switch (op(rng)) {
      case 0: case 1: case 2: {
        const Int32 kind = pickKind(rng);
        bc.SetData(id, MakeValue(kind, step));
        ref[id] = {kind, step};
        break;
      }
      case 3:
        EXPECT_EQ(bc.RemoveData(id), ref.erase(id) == 1);
        break;
      case 4:
        if (step % 50 == 0) bc = BaseContainer(bc);
        break;
      default: {
        const auto it = ref.find(id);
        ASSERT_EQ(bc.GetDataPointer(id) != nullptr, it != ref.end()) << step;
        if (it != ref.end()) ExpectSame(bc.GetData(id), MakeValue(it->second.first, it->second.second), "read");
      }
    }
  }
  ASSERT_EQ(bc.GetCount(), static_cast<Int32>(ref.size()));
  Int32 i = 0;
  for (const auto& [id, value] : ref) {
    EXPECT_EQ(bc.GetIndexId(i), id);
    ExpectSame(bc.GetIndexData(i++), MakeValue(value.first, value.second), "in order");
  }
}

}  // namespace
