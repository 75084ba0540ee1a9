// Values and containers: defaults, the cross-type reading table, absence, custom data,
// links, description ids.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "hostlayer/host.h"
#include "plugin_env.h"

namespace {

// Two-argument getters give back the caller's default. GetMatrix without one gives Matrix(), and
// absence also shows as a null data pointer and a nil GeData.
TEST(ContainerTest, AbsentIdsReturnTheCallersDefault) {
  BaseContainer bc;
  EXPECT_EQ(bc.GetInt32(1, 7), 7);
  EXPECT_EQ(bc.GetFloat(1, 2.5), 2.5);
  EXPECT_TRUE(bc.GetBool(1, true));
  EXPECT_EQ(bc.GetVector(1, Vector(1, 2, 3)), Vector(1, 2, 3));
  EXPECT_EQ(bc.GetMatrix(1), Matrix());
  EXPECT_EQ(bc.GetDataPointer(1), nullptr);
  EXPECT_TRUE(bc.GetData(1).IsNil());
}

TEST(ContainerTest, AbsenceDiffersFromAStoredDefault) {
  BaseContainer bc;
  // Storing 0.0 creates an entry, so presence has to be tested through GetDataPointer, not by
  // comparing values.
  bc.SetFloat(5, 0.0);
  EXPECT_NE(bc.GetDataPointer(5), nullptr);
  EXPECT_EQ(bc.GetDataPointer(6), nullptr);
  EXPECT_EQ(bc.GetCount(), 1);
  // RemoveData returns true only when an entry was there, so the second call returns false and the
  // count drops just once.
  EXPECT_TRUE(bc.RemoveData(5));
  EXPECT_FALSE(bc.RemoveData(5));
  EXPECT_EQ(bc.GetCount(), 0);
}

// How each stored type reads through each getter: Int32, Float and Bool read as each
// other; every other mismatch gives the caller's default.
TEST(ContainerTest, CrossTypeReads) {
  // Both defaults differ from every stored value below, so a read equal to them means the getter
  // fell back.
  const Vector defV(9, 9, 9);
  const Matrix defM(Vector(1, 1, 1), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2));
  // asInt shows truncation toward zero (-2.75 reads as -2). asBool is true for any nonzero number,
  // and kinds that are not numeric read as the defaults -1, -1.0 and false.
  struct Case {
    const char* what;
    GeData value;
    Int32 asInt;
    Float asFloat;
    Bool asBool;
    bool vectorIsDefault;
    bool matrixIsDefault;
  } cases[] = {
      {"int", GeData(Int32(3)), 3, 3.0, true, true, true},
      {"float", GeData(-2.75), -2, -2.75, true, true, true},
      {"bool", GeData(true), 1, 1.0, true, true, true},
      {"zero float", GeData(0.0), 0, 0.0, false, true, true},
      {"vector", GeData(Vector(1, 2, 3)), -1, -1.0, false, false, true},
      {"matrix", GeData(Matrix()), -1, -1.0, false, true, false},
      {"string", GeData("x"), -1, -1.0, false, true, true},
      {"link", GeData::MakeLink(nullptr), -1, -1.0, false, true, true},
      {"spline", GeData(CUSTOMDATATYPE_SPLINE, DEFAULTVALUE), -1, -1.0, false, true, true},
  };
  for (const auto& c : cases) {
    BaseContainer bc;
    bc.SetData(1, c.value);
    EXPECT_EQ(bc.GetInt32(1, -1), c.asInt) << c.what;
    EXPECT_EQ(bc.GetFloat(1, -1.0), c.asFloat) << c.what;
    EXPECT_EQ(bc.GetBool(1, false), c.asBool) << c.what;
    EXPECT_EQ(bc.GetVector(1, defV) == defV, c.vectorIsDefault) << c.what;
    EXPECT_EQ(bc.GetMatrix(1, defM) == defM, c.matrixIsDefault) << c.what;
  }
}

// NaN reads as 0, and floats beyond the Int32 range clamp to its limits.
TEST(ContainerTest, NanAndHugeFloatsReadAsIntWithoutOverflow) {
  BaseContainer bc;
  bc.SetFloat(1, std::nan(""));
  bc.SetFloat(2, 1e300);
  bc.SetFloat(3, -1e300);
  EXPECT_EQ(bc.GetInt32(1), 0);
  EXPECT_EQ(bc.GetInt32(2), 2147483647);
  EXPECT_EQ(bc.GetInt32(3), -2147483647 - 1);
}

TEST(ContainerTest, SettersReplaceWhateverTypeWasStored) {
  BaseContainer bc;
  bc.SetVector(1, Vector(1, 2, 3));
  // The float replaces the vector in the same entry, so GetVector now falls back to its default
  // and the count stays 1.
  bc.SetFloat(1, 4.0);
  EXPECT_EQ(bc.GetData(1).GetType(), DA_REAL);
  EXPECT_EQ(bc.GetVector(1), Vector());
  EXPECT_EQ(bc.GetCount(), 1);
}

TEST(ContainerTest, KeepsEntriesSortedById) {
  BaseContainer bc;
  // Inserted out of order; index positions follow ascending id, so index 0 holds 5 and index 3
  // holds 30.
  for (Int32 id : {30, 10, 20, 5}) bc.SetInt32(id, id);
  ASSERT_EQ(bc.GetCount(), 4);
  EXPECT_EQ(bc.GetIndexId(0), 5);
  EXPECT_EQ(bc.GetIndexId(3), 30);
  EXPECT_EQ(bc.GetInt32(20), 20);
}

TEST(GeDataTest, CustomDataIsDeepCopied) {
  GeData a(CUSTOMDATATYPE_SPLINE, DEFAULTVALUE);
  auto* spline = static_cast<SplineData*>(a.GetCustomDataType(CUSTOMDATATYPE_SPLINE));
  ASSERT_NE(spline, nullptr);
  spline->MakeKnots(3);
  // b is copied after the writable pointer was taken, so the write through that pointer below must
  // not reach b.
  GeData b = a;
  CustomSplineKnot knot = *spline->GetKnot(1);
  knot.pos.y = 5.0;
  ASSERT_TRUE(spline->SetKnot(1, knot));
  auto* copy = static_cast<SplineData*>(b.GetCustomDataType(CUSTOMDATATYPE_SPLINE));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, spline);
  EXPECT_EQ(copy->GetKnot(1)->pos.y, 0.0);
  // Asking for a custom type id other than the stored one gives null.
  EXPECT_EQ(b.GetCustomDataType(CUSTOMDATATYPE_PRIORITY), nullptr);
}

// Copies of a value share its custom data until one asks for it writable: that one gets
// data of its own, and every other copy keeps what it had.
TEST(GeDataTest, CopiesShareCustomDataUntilOneIsWritten) {
  SplineData three;
  three.MakeKnots(3);
  const GeData original(CUSTOMDATATYPE_SPLINE, three);
  // Reads go through a const GeData, the path that shares, so looking does not detach the data.
  auto curve = [](const GeData& d) { return static_cast<const SplineData*>(d.GetCustomDataType(CUSTOMDATATYPE_SPLINE)); };
  struct Case {
    const char* what;
    std::function<void(GeData&)> change;
  } cases[] = {
      {"written through the value",
       [](GeData& d) {
         // The non-const getter hands out writable data, which gives this copy a spline of its
         // own.
         auto* s = static_cast<SplineData*>(d.GetCustomDataType(CUSTOMDATATYPE_SPLINE));
         ASSERT_TRUE(s->SetKnot(1, {{0.5, 7.0, 0.0}, {}, {}}));
       }},
      {"written through a container",
       [](GeData& d) {
         BaseContainer bc;
         bc.SetData(1, d);
         // The writable getter on the container entry detaches it; assigning the entry back to d
         // carries the changed spline out.
         auto* s = static_cast<SplineData*>(bc.GetCustomDataTypeWritable(1, CUSTOMDATATYPE_SPLINE));
         ASSERT_TRUE(s->SetKnot(1, {{0.5, 7.0, 0.0}, {}, {}}));
         d = bc.GetData(1);
       }},
      {"overwritten", [](GeData& d) { d = GeData(Vector(1, 2, 3)); }},
      {"moved away", [](GeData& d) { GeData taken(std::move(d)); }},
  };
  for (const Case& c : cases) {
    GeData copy = original;
    BaseContainer held;
    held.SetData(5, original);
    // Before the change, both the copy and the container entry share the original's data, so the
    // pointers are equal.
    EXPECT_EQ(curve(copy), curve(original)) << c.what;
    EXPECT_EQ(held.GetCustomDataType(5, CUSTOMDATATYPE_SPLINE), curve(original)) << c.what;
    c.change(copy);
    // After the overwritten and moved cases no spline is left, so the written value is checked
    // only where one remains.
    if (const SplineData* changed = curve(copy)) {
      EXPECT_NE(changed, curve(original)) << c.what;
      EXPECT_EQ(changed->GetKnot(1)->pos.y, 7.0) << c.what;
    }
    ASSERT_NE(curve(original), nullptr) << c.what;
    // The original still has knot 1 where MakeKnots(3) put it, and the container entry still
    // shares it.
    EXPECT_EQ(curve(original)->GetKnot(1)->pos, Vector(0.5, 0.0, 0.0)) << c.what;
    EXPECT_EQ(held.GetCustomDataType(5, CUSTOMDATATYPE_SPLINE), curve(original)) << c.what;
  }
}

// Data handed out writable is never shared again: a pointer kept from before a copy
// writes only into its own value.
TEST(GeDataTest, DataHandedOutWritableIsCopiedDeeply) {
  GeData a(CUSTOMDATATYPE_SPLINE, DEFAULTVALUE);
  auto* spline = static_cast<SplineData*>(a.GetCustomDataType(CUSTOMDATATYPE_SPLINE));
  ASSERT_NE(spline, nullptr);
  spline->MakeKnots(2);
  BaseContainer bc;
  bc.SetData(1, a);
  const GeData b = a;
  // Written through the pointer taken before the copies; neither the container entry nor b may see
  // it.
  ASSERT_TRUE(spline->SetKnot(0, {{0.0, 4.0, 0.0}, {}, {}}));
  for (const CustomDataType* other : {bc.GetCustomDataType(1, CUSTOMDATATYPE_SPLINE), b.GetCustomDataType(CUSTOMDATATYPE_SPLINE)}) {
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, spline);
    EXPECT_EQ(static_cast<const SplineData*>(other)->GetKnot(0)->pos.y, 0.0);
  }
}

TEST(GeDataTest, RefusedCustomDataIsStoredEmpty) {
  // Only the next custom data allocation fails. The refused value keeps its type and custom id but
  // holds no data, and the next one is built normally.
  hostlayer::hooks::FailNextCustomData(1);
  GeData failed(CUSTOMDATATYPE_SPLINE, DEFAULTVALUE);
  GeData fine(CUSTOMDATATYPE_SPLINE, DEFAULTVALUE);
  EXPECT_EQ(failed.GetType(), DA_CUSTOMDATATYPE);
  EXPECT_EQ(failed.GetCustomTypeId(), CUSTOMDATATYPE_SPLINE);
  EXPECT_EQ(failed.GetCustomDataType(CUSTOMDATATYPE_SPLINE), nullptr);
  EXPECT_NE(fine.GetCustomDataType(CUSTOMDATATYPE_SPLINE), nullptr);
  // Reset here because this plain test has no fixture to undo the hook.
  hostlayer::hooks::Reset();
}

TEST(PriorityDataTest, ModeAndOffsetGiveThePipelinePriority) {
  struct Case {
    Int32 mode, offset, priority;
  } cases[] = {{0, 0, 1000}, {1, 0, 2000}, {2, 0, 3000}, {3, 0, 4000}, {4, 0, 5000}, {10, 0, 3000}, {-1, 0, 3000}, {2, 7, 3007}};
  for (const auto& c : cases) {
    PriorityData p;
    EXPECT_TRUE(SetPriorityValue(&p, PriorityData::PRIORITYVALUE_MODE, GeData(c.mode)));
    EXPECT_TRUE(SetPriorityValue(&p, PriorityData::PRIORITYVALUE_PRIORITY, GeData(c.offset)));
    EXPECT_EQ(p.GetPipelinePriority(), c.priority) << c.mode << " " << c.offset;
  }
  PriorityData p;
  // An unknown value id (3) and null data are both refused.
  EXPECT_FALSE(SetPriorityValue(&p, 3, GeData(Int32(1))));
  EXPECT_FALSE(SetPriorityValue(nullptr, 1, GeData(Int32(1))));
}

TEST(DescIdTest, EqualityComparesTypesOnlyWhereBothAreSet) {
  // A zero type or third field acts as unset and matches anything; when both sides set one, they
  // must agree. Ids of different depth differ.
  EXPECT_EQ(DescID(10014), DescID(DescLevel(10014, DTYPE_LONG, 0)));
  EXPECT_NE(DescID(DescLevel(10014, DTYPE_LONG, 0)), DescID(DescLevel(10014, DTYPE_REAL, 0)));
  EXPECT_EQ(DescID(DescLevel(1, 0, 5)), DescID(DescLevel(1, DTYPE_REAL, 0)));
  EXPECT_NE(DescID(DescLevel(1, 0, 5)), DescID(DescLevel(1, 0, 6)));
  EXPECT_NE(DescID(10014), DescID(10015));
  EXPECT_NE(DescID(903), DescID(DescLevel(903), DescLevel(1000)));
  // Reading a level past the depth gives id 0.
  EXPECT_EQ(DescID(903)[1].id, 0);
  EXPECT_EQ(DescID(DescLevel(903), DescLevel(1000))[1].id, 1000);
}

TEST(BaseTimeTest, SecondsAndZeroDenominator) {
  // Seconds are numerator over denominator, 3/25 = 0.12; a zero denominator gives 0 instead of
  // dividing.
  EXPECT_EQ(BaseTime(3, 25).Get(), 0.12);
  EXPECT_EQ(BaseTime(3, 0).Get(), 0.0);
  EXPECT_EQ(BaseTime(0, 25).Get(), 0.0);
  EXPECT_EQ(BaseTime(1.5).Get(), 1.5);
  EXPECT_EQ(BaseTime(3, 25).GetFrame(25), 3);
}

// Links hold weak references and resolve only to live nodes inserted in the given document.
class LinkTest : public qivtest::DocTest {};

TEST_F(LinkTest, ResolvesOnlyLiveInsertedNodesOfTheRightKind) {
  BaseObject* target = Add(Onull);
  BaseObject* holder = Add(Onull);
  BaseTag* tag = hostlayer::AllocBareTag(1036700);
  target->InsertTag(tag);
  BaseContainer* bc = holder->GetDataInstance();
  bc->SetLink(1, target);
  bc->SetLink(2, tag);
  bc->SetLink(3, nullptr);

  EXPECT_EQ(bc->GetObjectLink(1, doc), target);
  EXPECT_EQ(bc->GetLink(1, doc, Onull), target);
  EXPECT_EQ(bc->GetLink(1, doc, Ojoint), nullptr);  // wrong type
  EXPECT_EQ(bc->GetObjectLink(2, doc), nullptr);    // a tag is not an object
  EXPECT_EQ(bc->GetLink(2, doc, Tbase), tag);
  EXPECT_EQ(bc->GetLink(2, doc), tag);
  EXPECT_EQ(bc->GetObjectLink(3, doc), nullptr);    // empty
  EXPECT_EQ(bc->GetObjectLink(4, doc), nullptr);    // absent

  BaseDocument* other = BaseDocument::Alloc();
  EXPECT_EQ(bc->GetObjectLink(1, other), nullptr);  // another document
  EXPECT_EQ(bc->GetObjectLink(1, nullptr), nullptr);
  BaseDocument::Free(other);

  // Removing the object takes its tag out of the document with it, so neither link resolves until
  // the object is inserted again.
  target->Remove();  // not inserted
  EXPECT_EQ(bc->GetObjectLink(1, doc), nullptr);
  EXPECT_EQ(bc->GetLink(2, doc, Tbase), nullptr);   // its tag left with it
  doc->InsertObject(target, nullptr, nullptr);
  EXPECT_EQ(bc->GetObjectLink(1, doc), target);

  // The freed node's id is kept so the fresh node can be shown to get another one; the stale link
  // therefore can never resolve to it.
  UInt64 id = target->GetNodeId();
  BaseObject::Free(target);  // deleted
  EXPECT_EQ(bc->GetObjectLink(1, doc), nullptr);
  BaseObject* fresh = Add(Onull);
  EXPECT_NE(fresh->GetNodeId(), id);  // ids are never reused
  EXPECT_EQ(bc->GetObjectLink(1, doc), nullptr);
}

TEST_F(LinkTest, InExcludeListCountsDanglingEntries) {
  BaseObject* a = Add(Onull);
  BaseObject* b = Add(Onull);
  InExcludeData list;
  EXPECT_TRUE(list.InsertObject(a));
  EXPECT_TRUE(list.InsertObject(b));
  EXPECT_FALSE(list.InsertObject(nullptr));
  // Freeing a leaves its entry in place: the count stays 2 and index 0 resolves to null, as do
  // out-of-range indices.
  BaseObject::Free(a);
  EXPECT_EQ(list.GetObjectCount(), 2);
  EXPECT_EQ(list.ObjectFromIndex(doc, 0), nullptr);
  EXPECT_EQ(list.ObjectFromIndex(doc, 1), b);
  EXPECT_EQ(list.ObjectFromIndex(doc, 2), nullptr);
  EXPECT_EQ(list.ObjectFromIndex(doc, -1), nullptr);
  // Deleting the dangling entry shifts b down to index 0; an index past the end is refused.
  EXPECT_TRUE(list.DeleteObject(0));
  EXPECT_FALSE(list.DeleteObject(5));
  EXPECT_EQ(list.ObjectFromIndex(doc, 0), b);
}

}  // namespace

// Random writes, removals, reads and copies against a map: the container's lookup index
// follows every change, for ids in a narrow range and for ids spread far apart.
TEST(BaseContainerIndex, FollowsEveryChange) {
  // Ids from a narrow range, a wider one, and ±2^20 spread far apart; each run is seeded by its
  // spread, so it repeats.
  for (const Int32 spread : {50, 20000, 1 << 20}) {
    std::mt19937 rng(spread);
    std::uniform_int_distribution<Int32> pickId(-spread, spread), op(0, 9);
    BaseContainer bc;
    std::map<Int32, Int32> ref;
    for (int step = 0; step < 5000; ++step) {
      const Int32 id = pickId(rng);
      // Values 0-2 write (30%), 3 removes, 4 copies only on steps that are multiples of 100, and
      // 5-9 read.
      switch (op(rng)) {
        case 0: case 1: case 2:
          bc.SetInt32(id, step);
          ref[id] = step;
          break;
        case 3:
          EXPECT_EQ(bc.RemoveData(id), ref.erase(id) == 1);
          break;
        case 4:
          // Rebuilding through a copy checks that the copied index matches the entries too.
          if (step % 100 == 0) bc = BaseContainer(bc);
          break;
        default: {
          const auto it = ref.find(id);
          ASSERT_EQ(bc.GetDataPointer(id) != nullptr, it != ref.end()) << spread << " " << step;
          if (it != ref.end()) {
            ASSERT_EQ(bc.GetInt32(id), it->second);
          }
        }
      }
    }
    // At the end the count matches, and index order is ascending id, the same order std::map
    // iterates.
    ASSERT_EQ(bc.GetCount(), static_cast<Int32>(ref.size()));
    Int32 i = 0;
    for (const auto& [id, value] : ref) {
      EXPECT_EQ(bc.GetIndexId(i), id);
      EXPECT_EQ(bc.GetIndexData(i++).GetInt32(), value);
    }
  }
}
