// The mapping tables as data: their sizes, that every row names parameters of the rig's
// description with the right type, and that layout rows only start from roles found
// before them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "hostlayer/host.h"
#include "ohiphandle.h"
#include "setup/character_tables.h"

namespace {

using namespace hiphandle;

// Loads the rig's resource description once and checks the setup mapping tables against it and
// against fixed numbers. RigDescription reads the description file on first use and keeps it in a
// static, and DeclaredType looks up the parameter type of an id in it. The layout tests check row
// counts for types 0 to 7, that each row names a link parameter once and starts from a role found
// earlier, and that only type 4 lists the character and alt root links. The name-pattern and
// posture-preset tests check sizes, declared types and the final values left once all writes of a
// type are applied.
const hostlayer::DescriptionTable& RigDescription() {
  static const hostlayer::DescriptionTable table = [] {
    hostlayer::DescriptionTable t;
    std::string error;
    EXPECT_TRUE(t.Load(QIV_SOURCE_DIR "/res/description/Ohiphandle.res", &error)) << error;
    return t;
  }();
  return table;
}

Int32 DeclaredType(Int32 id) {
  const hostlayer::ParamDecl* decl = RigDescription().Find(id);
  // An id missing from the description yields DTYPE_NONE, so a row naming an undeclared parameter
  // fails its type check instead of dereferencing null.
  return decl ? decl->dtype : DTYPE_NONE;
}

TEST(LayoutTables, RowCountsByType) {
  const size_t counts[] = {24, 34, 36, 38, 38, 36, 34, 36};
  for (Int32 type = 0; type < 8; ++type) EXPECT_EQ(LayoutRows(type).size(), counts[type]) << type;
  // Types -1 and 8 sit just outside the layout range and must give empty row lists.
  EXPECT_TRUE(LayoutRows(-1).empty());
  EXPECT_TRUE(LayoutRows(8).empty());
}

TEST(LayoutTables, RowsNameLinksOnceAndStartFromRolesFoundBefore) {
  for (Int32 type = 0; type < 8; ++type) {
    std::set<Int32> seen;
    for (const LayoutRow& row : LayoutRows(type)) {
      SCOPED_TRACE(testing::Message() << "type " << type << " link " << row.link);
      EXPECT_EQ(DeclaredType(row.link), DTYPE_BASELISTLINK);
      // seen holds only the links of earlier rows, so a row starting from a role laid out later
      // fails here.
      EXPECT_TRUE(row.from == kFromHip || seen.count(row.from));
      // Each step letter must be c, s or p; an empty steps string also passes, since the search
      // then returns npos.
      EXPECT_EQ(std::string(row.steps).find_first_not_of("csp"), std::string::npos);
      // insert reports false on a repeat, which catches a link named twice within one type.
      EXPECT_TRUE(seen.insert(row.link).second);
    }
  }
}

TEST(LayoutTables, OnlyTypeFourMovesTheHip) {
  for (Int32 type = 0; type < 8; ++type) {
    std::set<Int32> links;
    for (const LayoutRow& row : LayoutRows(type)) links.insert(row.link);
    EXPECT_EQ(links.count(HIPHANDLE_CHARACTER), type == 4 ? 1u : 0u) << type;
    EXPECT_EQ(links.count(HIPHANDLE_ALT_ROOT), type == 4 ? 1u : 0u) << type;
  }
}

TEST(NameTables, PatternsWriteDeclaredLinks) {
  EXPECT_EQ(LongNamePatterns().size(), 31u);
  EXPECT_EQ(ShortNamePatterns().size(), 30u);
  for (auto table : {LongNamePatterns(), ShortNamePatterns()}) {
    for (const NamePattern& p : table) {
      SCOPED_TRACE(p.pattern);
      EXPECT_EQ(DeclaredType(p.link), DTYPE_BASELISTLINK);
      // alsoLink is only checked when the pattern sets an extra link.
      if (p.also != AlsoLink::None) {
        EXPECT_EQ(DeclaredType(p.alsoLink), DTYPE_BASELISTLINK);
      }
      EXPECT_NE(p.link, HIPHANDLE_CHARACTER);
      EXPECT_NE(p.link, HIPHANDLE_ALT_ROOT);
    }
  }
}

TEST(PosturePresets, CountsByType) {
  // Type 9 has no presets at all; -1 and 12 probe past the ends.
  const size_t counts[] = {15, 22, 32, 32, 24, 23, 23, 23, 23, 0, 37, 39};
  for (Int32 type = 0; type < 12; ++type) EXPECT_EQ(PosturePresets(type).size(), counts[type]) << type;
  EXPECT_TRUE(PosturePresets(-1).empty());
  EXPECT_TRUE(PosturePresets(12).empty());
}

TEST(PosturePresets, KindsMatchTheDescription) {
  for (Int32 type = 0; type < 12; ++type) {
    for (const PresetWrite& w : PosturePresets(type)) {
      SCOPED_TRACE(testing::Message() << "type " << type << " id " << w.id);
      EXPECT_EQ(DeclaredType(w.id), w.kind == EntryKind::Float ? DTYPE_REAL : DTYPE_VECTOR);
      if (w.kind == EntryKind::Float) {
        // Float entries travel in a Vector and must leave y at zero.
        EXPECT_EQ(w.value.y, 0.0);
      }
    }
  }
}

// The value each id holds after the set of `type` is written (the last write wins).
std::map<Int32, Vector> Result(Int32 type) {
  std::map<Int32, Vector> values;
  // A later write to the same id overwrites the earlier one in the map.
  for (const PresetWrite& w : PosturePresets(type)) values[w.id] = w.value;
  return values;
}

TEST(PosturePresets, SiblingTypesDifferWhereExpected) {
  EXPECT_EQ(Result(5), Result(6));
  const std::map<Int32, Vector> seven = Result(7), eight = Result(8);
  std::set<Int32> differ;
  for (const auto& [id, v] : seven)
    if (eight.at(id) != v) differ.insert(id);
  EXPECT_EQ(differ, (std::set<Int32>{HIPHANDLE_HIP_OFFSET, HIPHANDLE_PREF_14026, HIPHANDLE_PREF_14027,
                                     HIPHANDLE_PREF_14033, HIPHANDLE_PREF_12070, HIPHANDLE_PREF_12071}));
}

TEST(PosturePresets, SpotValues) {
  struct Case { Int32 type; Int32 id; Vector value; } cases[] = {
      {0, HIPHANDLE_PRESET_13011, {-16.5, 19, -7}},
      {0, HIPHANDLE_PRESET_15064, {46, 51, -27}},
      {1, HIPHANDLE_PREF_14033, {2, 0, 0}},
      {4, HIPHANDLE_PRESET_15052, {26, 236, -75}},
      {8, HIPHANDLE_PREF_10632, {15, 11, 1}},
      {8, HIPHANDLE_PREF_14033, {6, 0, 0}},
      {10, HIPHANDLE_GAIT_14015, {-2, 0, 0}},
      {11, HIPHANDLE_PRESET_13050, {0, -1, 17}},
      {11, HIPHANDLE_PREF_10608, {0, 0, 0}},
  };
  // at throws when the type never writes that id, which fails the test.
  for (const Case& c : cases) EXPECT_EQ(Result(c.type).at(c.id), c.value) << c.type << " " << c.id;
}

}  // namespace
