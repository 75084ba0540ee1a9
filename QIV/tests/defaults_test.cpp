// Tests of the rig's default tables, of its description resource and of WriteDefaults.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "object/hiphandle/hiphandle_defaults.h"
#include "ohiphandle.h"

using hiphandle::CurveDefault;
using hiphandle::CurveKnot;
using hiphandle::DefaultKind;
using hiphandle::kCurveDefaultCount;
using hiphandle::kCurveDefaults;
using hiphandle::kCurveKnotCount;
using hiphandle::kCurveKnots;
using hiphandle::kParamDefaultCount;
using hiphandle::kParamDefaults;
using hiphandle::ParamDefault;

namespace {

// Scans the whole parameter table and returns the first entry whose id matches, or nullptr when
// none does. NoIdWrittenTwice checks that each id occurs once, so the first match is the only one;
// callers ASSERT on nullptr before dereferencing.
const ParamDefault* FindParam(Int32 id) {
  for (int i = 0; i < kParamDefaultCount; ++i)
    if (kParamDefaults[i].id == id) return &kParamDefaults[i];
  return nullptr;
}

// Same linear scan as FindParam, over the curve table. It returns nullptr for an id that has no
// curve default, which KnotsOf passes on and the spot checks ASSERT against.
const CurveDefault* FindCurve(Int32 id) {
  for (int i = 0; i < kCurveDefaultCount; ++i)
    if (kCurveDefaults[i].id == id) return &kCurveDefaults[i];
  return nullptr;
}

// Reads three consecutive table values starting at index at. Vector defaults use at = 0; MatrixOf
// uses 0, 3, 6 and 9, so a matrix entry must hold twelve values.
Vector VectorOf(const ParamDefault& p, int at = 0) {
  return Vector(p.v[at], p.v[at + 1], p.v[at + 2]);
}
// The twelve values are laid out as offset, then v1, v2, v3. For example, kIdentity {0,0,0, 1,0,0,
// 0,1,0, 0,0,1} gives a zero offset and unit axes, which is the default Matrix().
Matrix MatrixOf(const ParamDefault& p) {
  return Matrix(VectorOf(p, 0), VectorOf(p, 3), VectorOf(p, 6), VectorOf(p, 9));
}

// Every id that Init writes, curves included.
std::set<Int32> WrittenIds() {
  // A set merges duplicates silently, so this union cannot detect an id present in both tables;
  // NoIdWrittenTwice checks that separately.
  std::set<Int32> ids;
  for (int i = 0; i < kParamDefaultCount; ++i) ids.insert(kParamDefaults[i].id);
  for (int i = 0; i < kCurveDefaultCount; ++i) ids.insert(kCurveDefaults[i].id);
  return ids;
}

// Declared parameters in file order.
struct Declared {
  // Parsed from the first field of a resource line; only lines that begin with an integer become
  // entries.
  Int32 id;
  // Second field, checked later to start with HIPHANDLE_ and to be unique.
  std::string name;
  // Third field: one of the resource's type words, compared with TypeWord.
  std::string type;
};

// Returns the declared parameters in the order they appear in the file. A missing file only
// records an EXPECT failure and yields an empty vector, so every caller still runs and then fails
// on its own counts.
std::vector<Declared> ReadDescription() {
  // QIV_SOURCE_DIR is a string macro pasted onto the literal at compile time, so the path is fixed
  // when the test is built.
  std::ifstream in(QIV_SOURCE_DIR "/res/description/Ohiphandle.res");
  EXPECT_TRUE(in.good()) << "description resource not found";
  std::vector<Declared> out;
  std::string line;
  while (std::getline(in, line)) {
    // Everything from '#' onward is a comment. When find returns npos, substr keeps the whole
    // line.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    Declared d{};
    // Lines with no leading integer (blank lines, braces, group headers) are skipped without
    // failing. For example, "10000 HIPHANDLE_MARKER_HIP VECTOR" yields id 10000.
    if (!(fields >> d.id)) continue;
    std::string extra;
    // A numbered line must carry exactly a name and a type. A missing field fails here, and a
    // fourth word fails on the next check.
    EXPECT_TRUE(fields >> d.name >> d.type) << line;
    EXPECT_FALSE(fields >> extra) << line;
    // The entry is pushed even when a field failed, so the count checks in later tests still see
    // the line.
    out.push_back(d);
  }
  return out;
}

// Maps a table kind to the word the resource uses for it. Both matrix kinds map to MATRIX because
// the resource does not separate the base matrix from the others.
const char* TypeWord(DefaultKind kind) {
  switch (kind) {
    case DefaultKind::Int32: return "LONG";
    case DefaultKind::Bool: return "BOOL";
    case DefaultKind::Float: return "REAL";
    case DefaultKind::Vector: return "VECTOR";
    // Matrix falls through to BaseMatrix, so both return the same word.
    case DefaultKind::Matrix:
    case DefaultKind::BaseMatrix: return "MATRIX";
    case DefaultKind::Link: return "LINK";
    case DefaultKind::Spline: return "SPLINE";
  }
  // Reached only for a value outside the enumerators. It returns an empty word that matches no
  // declared type, so the comparison fails instead of the function running off its end.
  return "";
}

// Ids declared without a default, as ranges of consecutive ids.
struct IdRange {
  // Both ends are inclusive; a single id is written as first == last.
  Int32 first, last;
};
// Each range relies on the ids between its ends being consecutive in the header. Every integer in
// between is added, and the declared-id test catches any one that the resource does not declare.
const IdRange kWithoutDefault[] = {
    {HIPHANDLE_BIND, HIPHANDLE_UNBIND},
    {HIPHANDLE_LAST_BASE_MATRIX, HIPHANDLE_LAST_BASE_MATRIX},
    {HIPHANDLE_CREATE_CONTROLLERS, HIPHANDLE_CREATE_CONTROLLERS},
    {HIPHANDLE_SETUP, HIPHANDLE_SETUP},
    {HIPHANDLE_SAVE_PREF, HIPHANDLE_LOAD_WALK},
    {HIPHANDLE_BONE_LEFT_HAND, HIPHANDLE_BONE_RIGHT_HAND},
    {HIPHANDLE_BONE_LEFT_HAND_TIP, HIPHANDLE_BONE_RIGHT_HAND_TIP},
    {HIPHANDLE_BIND_OFFSET_LEFT_FOOT, HIPHANDLE_BIND_OFFSET_10356},
    {HIPHANDLE_LEFT_SHIN_LENGTH, HIPHANDLE_LEFT_SHIN_LENGTH},
    {HIPHANDLE_RIGHT_SHIN_LENGTH, HIPHANDLE_RIGHT_SHIN_LENGTH},
    {HIPHANDLE_LEFT_PINKY_POINT_1, HIPHANDLE_LEFT_PINKY_POINT_4},
    {HIPHANDLE_LEFT_RING_POINT_1, HIPHANDLE_LEFT_RING_POINT_4},
    {HIPHANDLE_LEFT_MIDDLE_POINT_1, HIPHANDLE_LEFT_MIDDLE_POINT_4},
    {HIPHANDLE_LEFT_INDEX_POINT_1, HIPHANDLE_LEFT_INDEX_POINT_4},
    {HIPHANDLE_LEFT_THUMB_POINT_1, HIPHANDLE_LEFT_THUMB_POINT_4},
    {HIPHANDLE_RIGHT_PINKY_POINT_1, HIPHANDLE_RIGHT_PINKY_POINT_4},
    {HIPHANDLE_RIGHT_RING_POINT_1, HIPHANDLE_RIGHT_RING_POINT_4},
    {HIPHANDLE_RIGHT_MIDDLE_POINT_1, HIPHANDLE_RIGHT_MIDDLE_POINT_4},
    {HIPHANDLE_RIGHT_INDEX_POINT_1, HIPHANDLE_RIGHT_INDEX_POINT_4},
    {HIPHANDLE_RIGHT_THUMB_POINT_1, HIPHANDLE_RIGHT_THUMB_POINT_4},
    {HIPHANDLE_ARM_13065, HIPHANDLE_ARM_13066},
    {HIPHANDLE_BIND_ML_HIP, HIPHANDLE_BIND_ML_ROOT_REFERENCE},
};

// Expands each inclusive range into its ids. A range with first > last would add nothing.
std::set<Int32> IdsWithoutDefault() {
  std::set<Int32> ids;
  for (const IdRange& r : kWithoutDefault)
    for (Int32 id = r.first; id <= r.last; ++id) ids.insert(id);
  return ids;
}

}  // namespace

// Counts the parameter entries per kind. std::map value-initialises a missing key to 0, so the
// Spline count reads 0 without any entry ever being inserted. Sum: 199+86+1+78+48+13+2 = 427
// parameter entries, plus 76 curves = 503.
TEST(DefaultTables, CountsByKind) {
  std::map<DefaultKind, int> count;
  for (int i = 0; i < kParamDefaultCount; ++i) ++count[kParamDefaults[i].kind];
  EXPECT_EQ(count[DefaultKind::Vector], 199);
  EXPECT_EQ(count[DefaultKind::Matrix], 86);
  EXPECT_EQ(count[DefaultKind::BaseMatrix], 1);
  EXPECT_EQ(count[DefaultKind::Float], 78);
  EXPECT_EQ(count[DefaultKind::Link], 48);
  EXPECT_EQ(count[DefaultKind::Bool], 13);
  EXPECT_EQ(count[DefaultKind::Int32], 2);
  EXPECT_EQ(count[DefaultKind::Spline], 0);  // curves have a table of their own
  EXPECT_EQ(kCurveDefaultCount, 76);
  EXPECT_EQ(kCurveKnotCount, 331);
  // 503 is also the container size WriteDefaults is expected to produce, tying these counts to the
  // write test below.
  EXPECT_EQ(kParamDefaultCount + kCurveDefaultCount, 503);
}

// One set spans both tables, so an id that appears once in each table fails as well as an id
// repeated within one table. insert returns .second false on the second sighting.
TEST(DefaultTables, NoIdWrittenTwice) {
  std::set<Int32> seen;
  for (int i = 0; i < kParamDefaultCount; ++i)
    EXPECT_TRUE(seen.insert(kParamDefaults[i].id).second) << kParamDefaults[i].id;
  for (int i = 0; i < kCurveDefaultCount; ++i)
    EXPECT_TRUE(seen.insert(kCurveDefaults[i].id).second) << kCurveDefaults[i].id;
}

// Strictly rising ids imply unique ids, so only names need a set. rfind(prefix, 0) == 0 is a
// starts-with test, and every id must lie in [10000, 18003].
TEST(RigDescription, SortedWithUniqueIdsAndNames) {
  const std::vector<Declared> decl = ReadDescription();
  const std::set<std::string> types = {"LONG",   "REAL", "BOOL",   "VECTOR",
                                       "MATRIX", "LINK", "SPLINE", "BUTTON"};
  std::set<std::string> names;
  for (size_t i = 0; i < decl.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(decl[i - 1].id, decl[i].id) << decl[i].name;
    }
    EXPECT_TRUE(names.insert(decl[i].name).second) << decl[i].name;
    EXPECT_EQ(decl[i].name.rfind("HIPHANDLE_", 0), 0u) << decl[i].name;
    EXPECT_TRUE(types.count(decl[i].type)) << decl[i].name << " " << decl[i].type;
    EXPECT_GE(decl[i].id, 10000);
    EXPECT_LE(decl[i].id, 18003);
  }
  // 626 declared entries, against 503 defaults plus 123 ids without a default.
  EXPECT_EQ(decl.size(), 626u);
}

// The lookup through operator[] comes after count() has passed, so it never inserts an empty type.
// The ASSERT stops this test at the first undeclared id.
TEST(RigDescription, EveryWrittenIdDeclaredWithItsType) {
  std::map<Int32, std::string> type;
  for (const Declared& d : ReadDescription()) type[d.id] = d.type;
  for (int i = 0; i < kParamDefaultCount; ++i) {
    const ParamDefault& p = kParamDefaults[i];
    ASSERT_TRUE(type.count(p.id)) << p.id;
    // Parameters must carry the type word of their kind, so a Float default declared as LONG fails
    // here.
    EXPECT_EQ(type[p.id], TypeWord(p.kind)) << p.id;
  }
  for (int i = 0; i < kCurveDefaultCount; ++i) {
    ASSERT_TRUE(type.count(kCurveDefaults[i].id)) << kCurveDefaults[i].id;
    // Every curve default must be declared SPLINE.
    EXPECT_EQ(type[kCurveDefaults[i].id], "SPLINE") << kCurveDefaults[i].id;
  }
}

// Every declared id either has a default or is one of those that Init leaves alone.
TEST(RigDescription, IdsWithoutDefaultAreDeclaredAndNotWritten) {
  // Together the two loops below make written and without disjoint and make every declared id
  // belong to one of them.
  const std::set<Int32> written = WrittenIds();
  const std::set<Int32> without = IdsWithoutDefault();
  // 123 is the expanded size of kWithoutDefault, so a changed range length shows here first.
  EXPECT_EQ(without.size(), 123u);
  std::set<Int32> declared;
  for (const Declared& d : ReadDescription()) declared.insert(d.id);
  for (Int32 id : without) {
    EXPECT_TRUE(declared.count(id)) << id;
    EXPECT_FALSE(written.count(id)) << id;
  }
  // The reverse direction: no declared id may be left without either a default or a place in
  // kWithoutDefault.
  for (Int32 id : declared) EXPECT_TRUE(written.count(id) || without.count(id)) << id;
}

// An exact set comparison, so both an extra BUTTON and a missing one fail.
TEST(RigDescription, ButtonsAreTheEightCommands) {
  std::set<Int32> buttons;
  for (const Declared& d : ReadDescription())
    if (d.type == "BUTTON") buttons.insert(d.id);
  EXPECT_EQ(buttons, (std::set<Int32>{10010, 10011, 10060, 14024, 18000, 18001, 18002, 18003}));
}

namespace {

// Twelve values in MatrixOf order: a zero offset, then the unit axes.
const std::vector<double> kIdentity = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};

// One expected table entry. v must hold exactly ValueCount(kind) values.
struct Sample {
  Int32 id;
  // Written as a literal next to the named constant, so a renumbered constant fails the first
  // check in SampleValues.
  Int32 number;  // the id as a number, to check the generated constant
  DefaultKind kind;
  std::vector<double> v;
};

// A few values of every group, negative signs included.
const Sample kSamples[] = {
    {HIPHANDLE_MODE, 10014, DefaultKind::Int32, {1}},
    {HIPHANDLE_CHARACTER_TYPE, 14023, DefaultKind::Int32, {9}},
    {HIPHANDLE_POSE_BONES, 14040, DefaultKind::Bool, {0}},
    {HIPHANDLE_BOUND, 10009, DefaultKind::Bool, {0}},
    {HIPHANDLE_PREF_10557, 10557, DefaultKind::Bool, {1}},
    {HIPHANDLE_ARM_13008, 13008, DefaultKind::Bool, {0}},
    {HIPHANDLE_SETUP_OFFSET, 14025, DefaultKind::Vector, {0, 0, 0}},
    {HIPHANDLE_CONTROLLER_INFLUENCE, 10229, DefaultKind::Float, {1}},
    {HIPHANDLE_CYCLE_RATE, 10498, DefaultKind::Float, {1}},
    {HIPHANDLE_SPEED, 10497, DefaultKind::Float, {0}},
    {HIPHANDLE_SIT_CAPTURED, 16002, DefaultKind::Float, {0}},
    {HIPHANDLE_BASE_MATRIX, 10012, DefaultKind::BaseMatrix, {}},
    {HIPHANDLE_HEAD_TARGET, 12022, DefaultKind::Vector, {0, 42.445, -20.496}},
    {HIPHANDLE_STEP_TARGET, 12026, DefaultKind::Vector, {4, 18, 80}},
    {HIPHANDLE_STAIR_STEP, 10535, DefaultKind::Vector, {0, 19, 37}},
    {HIPHANDLE_SIT_OFFSET, 10081, DefaultKind::Vector, {5, -40, 45}},
    {HIPHANDLE_MARKER_HIP, 10000, DefaultKind::Vector, {0, 100, 2.5}},
    {HIPHANDLE_MARKER_HIP_FRONT, 10024, DefaultKind::Vector, {0, 100, -42.5}},
    {HIPHANDLE_MARKER_RIGHT_HAND_TIP, 10126, DefaultKind::Vector, {-84, 150, -2.5}},
    {HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, 10035, DefaultKind::Vector, {8, 0, 25}},
    {HIPHANDLE_FOOT_RIGHT_BANK_NEG, 10032, DefaultKind::Vector, {6, 0, 0}},
    {HIPHANDLE_FOOT_LEFT_BALL, 10018, DefaultKind::Vector, {0, 2.5, -13}},
    {HIPHANDLE_HIPLOCAL_LOWER_SPINE, 10034, DefaultKind::Vector, {0, 4.35, 0}},
    {HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER, 10630, DefaultKind::Vector, {17.735, 21.925, -4.302}},
    {HIPHANDLE_CHESTLOCAL_HEAD_TOP, 10704, DefaultKind::Vector, {0, 56.268, -10.496}},
    {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP, 10211, DefaultKind::Vector, {14.5, -3, 0}},
    {HIPHANDLE_CHARACTER, 10007, DefaultKind::Link, {}},
    {HIPHANDLE_BONE_RIGHT_FOREARM, 10128, DefaultKind::Link, {}},
    {HIPHANDLE_BONE_RIGHT_THUMB, 10909, DefaultKind::Link, {}},
    {HIPHANDLE_IK_RIGHT_HAND, 10240, DefaultKind::Link, {}},
    {HIPHANDLE_ALT_ROOT, 14029, DefaultKind::Link, {}},
    {HIPHANDLE_ALT_ROOT_OFFSET, 14030, DefaultKind::Matrix, kIdentity},
    {HIPHANDLE_REST_OFFSET_UPPER_SPINE, 10323, DefaultKind::Matrix, kIdentity},
    {HIPHANDLE_BIND_OFFSET_HIP, 10350, DefaultKind::Matrix, kIdentity},
    {HIPHANDLE_BIND_OFFSET_LEFT_KNEE, 10357, DefaultKind::Matrix, kIdentity},
    {HIPHANDLE_RIGHT_THUMB_REST_3, 10856, DefaultKind::Matrix, kIdentity},
    {HIPHANDLE_POSE_HIP, 11999, DefaultKind::Matrix, kIdentity},
    {HIPHANDLE_POSE_RIGHT_HAND_FRAME, 10913, DefaultKind::Matrix, kIdentity},
    {HIPHANDLE_LEFT_THUMB_CURL_1, 11000, DefaultKind::Float, {0.57}},
    {HIPHANDLE_RIGHT_PINKY_CURL_2, 11019, DefaultKind::Float, {0.22}},
    {HIPHANDLE_LEFT_TWIST_LENGTH, 10410, DefaultKind::Float, {0}},
    {HIPHANDLE_PRESET_12999, 12999, DefaultKind::Vector, {-11, 11, 31}},
    {HIPHANDLE_PRESET_13053, 13053, DefaultKind::Vector, {-69.3, 97, -107.75}},
    {HIPHANDLE_PRESET_15062, 15062, DefaultKind::Vector, {124, -18, 27}},
    {HIPHANDLE_PRESET_13011, 13011, DefaultKind::Vector, {-16.5, 20, -7}},
    {HIPHANDLE_PRESET_15026, 15026, DefaultKind::Vector, {-1, -6, 40.7}},
    {HIPHANDLE_ARM_13016, 13016, DefaultKind::Float, {0}},
    {HIPHANDLE_ARM_13018, 13018, DefaultKind::Vector, {0, 0, 0}},
    {HIPHANDLE_STRIDE, 10529, DefaultKind::Vector, {4, 18, 80}},
    {HIPHANDLE_STRIDE_Z, 14004, DefaultKind::Float, {80}},
    {HIPHANDLE_WALK_10569, 10569, DefaultKind::Vector, {0.5, 1, 1}},
    {HIPHANDLE_WALK_10569_X, 14017, DefaultKind::Float, {0.5}},
    {HIPHANDLE_WALK_10530, 10530, DefaultKind::Vector, {15, 30, 0}},
    {HIPHANDLE_ARM_PHASE_OFFSET, 14013, DefaultKind::Float, {0.15}},
    {HIPHANDLE_WALK_10576, 10576, DefaultKind::Float, {4}},
    {HIPHANDLE_PREF_10600, 10600, DefaultKind::Vector, {23.7, 121, 0.25}},
    {HIPHANDLE_PREF_10632, 10632, DefaultKind::Vector, {16.5, 19, -7}},
    {HIPHANDLE_PREF_14034, 14034, DefaultKind::Float, {-10}},
    {HIPHANDLE_PREF_14033, 14033, DefaultKind::Float, {7}},
    {HIPHANDLE_POSE_POINT_10585, 10585, DefaultKind::Vector, {0, 0, 25}},
    {HIPHANDLE_POSE_HEAD_TOP, 10702, DefaultKind::Vector, {0, 0, 0}},
    {HIPHANDLE_POSE_RIGHT_TOE_LIFT, 10551, DefaultKind::Float, {0}},
    {HIPHANDLE_LEFT_FOOT_TARGET_WEIGHT, 12046, DefaultKind::Float, {0}},
    {HIPHANDLE_FOOT_TARGET_12043, 12043, DefaultKind::Vector, {0, 0, 0}},
};

// The number of table values a kind carries. BaseMatrix takes the caller's matrix and Link checks
// only for an empty link, so both expect no values, like Spline.
size_t ValueCount(DefaultKind kind) {
  switch (kind) {
    case DefaultKind::Int32:
    case DefaultKind::Bool:
    case DefaultKind::Float: return 1;
    case DefaultKind::Vector: return 3;
    case DefaultKind::Matrix: return 12;
    default: return 0;
  }
}

}  // namespace

// SCOPED_TRACE labels every failure with the numeric id. The ASSERT on the size guards the
// indexing of s.v and stops the test if a sample was typed with the wrong number of values. Values
// are compared with exact double equality, so table literals must match digit for digit.
TEST(DefaultTables, SampleValues) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.number);
    EXPECT_EQ(s.id, s.number);
    const ParamDefault* p = FindParam(s.id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, s.kind);
    ASSERT_EQ(s.v.size(), ValueCount(s.kind));
    for (size_t k = 0; k < s.v.size(); ++k) EXPECT_EQ(p->v[k], s.v[k]) << "value " << k;
  }
}

namespace {

// A curve id and the number of knots its default has.
struct KnotCount {
  Int32 id;
  Int32 count;
};

// Every curve with its knot count, in the order Init writes them.
const KnotCount kKnotCounts[] = {
    {HIPHANDLE_SIT_CURVE_10077, 3}, {HIPHANDLE_SIT_CURVE_10078, 4}, {HIPHANDLE_SIT_CURVE_10079, 3},
    {HIPHANDLE_SIT_CURVE_10080, 5}, {HIPHANDLE_SIT_CURVE_10082, 3}, {HIPHANDLE_SIT_CURVE_10083, 3},
    {HIPHANDLE_SIT_CURVE_10084, 2}, {HIPHANDLE_SIT_CURVE_10085, 3}, {HIPHANDLE_SIT_CURVE_10086, 3},
    {HIPHANDLE_SIT_CURVE_10087, 2}, {HIPHANDLE_SIT_CURVE_10088, 5}, {HIPHANDLE_SIT_CURVE_10090, 3},
    {HIPHANDLE_SIT_CURVE_10091, 4}, {HIPHANDLE_SIT_CURVE_10092, 3}, {HIPHANDLE_IDLE_CURVE_10633, 8},
    {HIPHANDLE_IDLE_CURVE_10634, 8}, {HIPHANDLE_IDLE_CURVE_10635, 10},
    {HIPHANDLE_GAIT_CURVE_10501, 5}, {HIPHANDLE_GAIT_CURVE_10502, 3},
    {HIPHANDLE_GAIT_CURVE_10503, 6}, {HIPHANDLE_GAIT_CURVE_10504, 5},
    {HIPHANDLE_GAIT_CURVE_10505, 3}, {HIPHANDLE_GAIT_CURVE_10506, 5},
    {HIPHANDLE_GAIT_CURVE_10510, 3}, {HIPHANDLE_GAIT_CURVE_10511, 6},
    {HIPHANDLE_GAIT_CURVE_10512, 6}, {HIPHANDLE_GAIT_CURVE_10513, 3},
    {HIPHANDLE_GAIT_CURVE_10514, 6}, {HIPHANDLE_GAIT_CURVE_10515, 6},
    {HIPHANDLE_GAIT_CURVE_10516, 5}, {HIPHANDLE_GAIT_CURVE_10517, 5},
    {HIPHANDLE_GAIT_CURVE_10518, 4}, {HIPHANDLE_GAIT_CURVE_10519, 5},
    {HIPHANDLE_GAIT_CURVE_10520, 6}, {HIPHANDLE_GAIT_CURVE_10521, 5},
    {HIPHANDLE_GAIT_CURVE_10522, 4}, {HIPHANDLE_GAIT_CURVE_10523, 4},
    {HIPHANDLE_GAIT_CURVE_10524, 5}, {HIPHANDLE_GAIT_CURVE_10525, 5},
    {HIPHANDLE_GAIT_CURVE_10533, 5}, {HIPHANDLE_GAIT_CURVE_10534, 4},
    {HIPHANDLE_GAIT_CURVE_10537, 6}, {HIPHANDLE_GAIT_CURVE_10540, 3},
    {HIPHANDLE_GAIT_CURVE_10542, 5}, {HIPHANDLE_GAIT_CURVE_10543, 4},
    {HIPHANDLE_GAIT_CURVE_10544, 5}, {HIPHANDLE_GAIT_CURVE_10546, 3},
    {HIPHANDLE_GAIT_CURVE_10547, 4}, {HIPHANDLE_GAIT_CURVE_10548, 3},
    {HIPHANDLE_GAIT_CURVE_10549, 3}, {HIPHANDLE_GAIT_CURVE_10552, 3},
    {HIPHANDLE_GAIT_CURVE_10554, 3}, {HIPHANDLE_GAIT_CURVE_10556, 5},
    {HIPHANDLE_GAIT_CURVE_10560, 5}, {HIPHANDLE_GAIT_CURVE_10561, 4},
    {HIPHANDLE_GAIT_CURVE_10562, 5}, {HIPHANDLE_GAIT_CURVE_10563, 4},
    {HIPHANDLE_GAIT_CURVE_10564, 5}, {HIPHANDLE_GAIT_CURVE_10565, 4},
    {HIPHANDLE_GAIT_CURVE_10566, 5}, {HIPHANDLE_GAIT_CURVE_10567, 4},
    {HIPHANDLE_GAIT_CURVE_10572, 5}, {HIPHANDLE_GAIT_CURVE_10577, 4},
    {HIPHANDLE_GAIT_CURVE_10578, 4}, {HIPHANDLE_GAIT_CURVE_10579, 4},
    {HIPHANDLE_GAIT_CURVE_10580, 4}, {HIPHANDLE_GAIT_CURVE_10609, 4},
    {HIPHANDLE_GAIT_CURVE_10610, 3}, {HIPHANDLE_GAIT_CURVE_10611, 4},
    {HIPHANDLE_GAIT_CURVE_10613, 5}, {HIPHANDLE_GAIT_CURVE_10614, 4},
    {HIPHANDLE_GAIT_CURVE_10627, 4}, {HIPHANDLE_GAIT_CURVE_10628, 4},
    {HIPHANDLE_IDLE_HAND_BEND_CURVE, 3}, {HIPHANDLE_HAND_BEND_CURVE, 3}, {HIPHANDLE_STEP_CURVE, 7},
};

// Left/right pairs of defaults (left first): a right point is its left point with x negated.
struct Pair {
  // The left id comes first. The last few rows pair ids whose numbers do not run in parallel, so
  // order is taken from this table, not from the ids.
  Int32 left, right;
};
// Vector pairs compare by MirrorX of the vector and matrix pairs by MirrorX of the matrix. Every
// other kind must hold the same first value on both sides.
const Pair kMirrorPairs[] = {
    {HIPHANDLE_LEFT_FOOT_TARGET_ON, HIPHANDLE_RIGHT_FOOT_TARGET_ON},
    {HIPHANDLE_LEFT_FOOT_TARGET, HIPHANDLE_RIGHT_FOOT_TARGET},
    {HIPHANDLE_LEFT_FOOT_TARGET_WEIGHT, HIPHANDLE_RIGHT_FOOT_TARGET_WEIGHT},
    {HIPHANDLE_POSE_LEFT_THIGH, HIPHANDLE_POSE_RIGHT_THIGH},
    {HIPHANDLE_POSE_LEFT_KNEE, HIPHANDLE_POSE_RIGHT_KNEE},
    {HIPHANDLE_POSE_LEFT_FOOT, HIPHANDLE_POSE_RIGHT_FOOT},
    {HIPHANDLE_POSE_LEFT_TOES, HIPHANDLE_POSE_RIGHT_TOES},
    {HIPHANDLE_MARKER_LEFT_COLLAR, HIPHANDLE_MARKER_RIGHT_COLLAR},
    {HIPHANDLE_MARKER_LEFT_SHOULDER, HIPHANDLE_MARKER_RIGHT_SHOULDER},
    {HIPHANDLE_MARKER_LEFT_ELBOW, HIPHANDLE_MARKER_RIGHT_ELBOW},
    {HIPHANDLE_MARKER_LEFT_ELBOW_POLE, HIPHANDLE_MARKER_RIGHT_ELBOW_POLE},
    {HIPHANDLE_MARKER_LEFT_WRIST, HIPHANDLE_MARKER_RIGHT_WRIST},
    {HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION},
    {HIPHANDLE_MARKER_LEFT_HAND_TIP, HIPHANDLE_MARKER_RIGHT_HAND_TIP},
    {HIPHANDLE_MARKER_LEFT_THIGH, HIPHANDLE_MARKER_RIGHT_THIGH},
    {HIPHANDLE_MARKER_LEFT_KNEE, HIPHANDLE_MARKER_RIGHT_KNEE},
    {HIPHANDLE_MARKER_LEFT_KNEE_POLE, HIPHANDLE_MARKER_RIGHT_KNEE_POLE},
    {HIPHANDLE_MARKER_LEFT_FOOT, HIPHANDLE_MARKER_RIGHT_FOOT},
    {HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION},
    {HIPHANDLE_MARKER_LEFT_ANKLE, HIPHANDLE_MARKER_RIGHT_ANKLE},
    {HIPHANDLE_MARKER_LEFT_BALL, HIPHANDLE_MARKER_RIGHT_BALL},
    {HIPHANDLE_MARKER_LEFT_TOE, HIPHANDLE_MARKER_RIGHT_TOE},
    {HIPHANDLE_FOOT_LEFT_ANKLE, HIPHANDLE_FOOT_RIGHT_ANKLE},
    {HIPHANDLE_FOOT_LEFT_TOE_DIRECTION, HIPHANDLE_FOOT_RIGHT_TOE_DIRECTION},
    {HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_RIGHT_BALL},
    {HIPHANDLE_FOOT_LEFT_TOE, HIPHANDLE_FOOT_RIGHT_TOE},
    {HIPHANDLE_FOOT_LEFT_BANK_POS, HIPHANDLE_FOOT_RIGHT_BANK_POS},
    {HIPHANDLE_FOOT_LEFT_BANK_NEG, HIPHANDLE_FOOT_RIGHT_BANK_NEG},
    {HIPHANDLE_FOOT_LEFT_SIDE, HIPHANDLE_FOOT_RIGHT_SIDE},
    {HIPHANDLE_HIPLOCAL_LEFT_THIGH, HIPHANDLE_HIPLOCAL_RIGHT_THIGH},
    {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR},
    {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE},
    {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP},
    {HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER, HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER},
    {HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_RIGHT_THIGH},
    {HIPHANDLE_BONE_LEFT_KNEE, HIPHANDLE_BONE_RIGHT_KNEE},
    {HIPHANDLE_BONE_LEFT_FOOT, HIPHANDLE_BONE_RIGHT_FOOT},
    {HIPHANDLE_BONE_LEFT_TOES, HIPHANDLE_BONE_RIGHT_TOES},
    {HIPHANDLE_BONE_LEFT_TOES_END, HIPHANDLE_BONE_RIGHT_TOES_END},
    {HIPHANDLE_BONE_LEFT_COLLAR, HIPHANDLE_BONE_RIGHT_COLLAR},
    {HIPHANDLE_BONE_LEFT_SHOULDER, HIPHANDLE_BONE_RIGHT_SHOULDER},
    {HIPHANDLE_BONE_LEFT_ELBOW, HIPHANDLE_BONE_RIGHT_ELBOW},
    {HIPHANDLE_BONE_LEFT_FOREARM, HIPHANDLE_BONE_RIGHT_FOREARM},
    {HIPHANDLE_BONE_LEFT_PINKY, HIPHANDLE_BONE_RIGHT_PINKY},
    {HIPHANDLE_BONE_LEFT_RING, HIPHANDLE_BONE_RIGHT_RING},
    {HIPHANDLE_BONE_LEFT_MIDDLE, HIPHANDLE_BONE_RIGHT_MIDDLE},
    {HIPHANDLE_BONE_LEFT_INDEX, HIPHANDLE_BONE_RIGHT_INDEX},
    {HIPHANDLE_BONE_LEFT_THUMB, HIPHANDLE_BONE_RIGHT_THUMB},
    {HIPHANDLE_IK_LEFT_KNEE, HIPHANDLE_IK_RIGHT_KNEE},
    {HIPHANDLE_IK_LEFT_FOOT, HIPHANDLE_IK_RIGHT_FOOT},
    {HIPHANDLE_IK_LEFT_ELBOW, HIPHANDLE_IK_RIGHT_ELBOW},
    {HIPHANDLE_IK_LEFT_HAND, HIPHANDLE_IK_RIGHT_HAND},
    {HIPHANDLE_REST_OFFSET_LEFT_THIGH, HIPHANDLE_REST_OFFSET_RIGHT_THIGH},
    {HIPHANDLE_REST_OFFSET_LEFT_FOOT, HIPHANDLE_REST_OFFSET_RIGHT_FOOT},
    {HIPHANDLE_REST_OFFSET_LEFT_TOES, HIPHANDLE_REST_OFFSET_RIGHT_TOES},
    {HIPHANDLE_REST_OFFSET_LEFT_KNEE, HIPHANDLE_REST_OFFSET_RIGHT_KNEE},
    {HIPHANDLE_REST_OFFSET_LEFT_SHOULDER, HIPHANDLE_REST_OFFSET_RIGHT_SHOULDER},
    {HIPHANDLE_REST_OFFSET_LEFT_ELBOW, HIPHANDLE_REST_OFFSET_RIGHT_ELBOW},
    {HIPHANDLE_REST_OFFSET_LEFT_HAND, HIPHANDLE_REST_OFFSET_RIGHT_HAND},
    {HIPHANDLE_REST_OFFSET_LEFT_COLLAR, HIPHANDLE_REST_OFFSET_RIGHT_COLLAR},
    {HIPHANDLE_REST_OFFSET_LEFT_FOREARM, HIPHANDLE_REST_OFFSET_RIGHT_FOREARM},
    {HIPHANDLE_POSE_LEFT_HAND_FRAME, HIPHANDLE_POSE_RIGHT_HAND_FRAME},
    {HIPHANDLE_LEFT_PINKY_REST_1, HIPHANDLE_RIGHT_PINKY_REST_1},
    {HIPHANDLE_LEFT_PINKY_REST_2, HIPHANDLE_RIGHT_PINKY_REST_2},
    {HIPHANDLE_LEFT_PINKY_REST_3, HIPHANDLE_RIGHT_PINKY_REST_3},
    {HIPHANDLE_LEFT_RING_REST_1, HIPHANDLE_RIGHT_RING_REST_1},
    {HIPHANDLE_LEFT_RING_REST_2, HIPHANDLE_RIGHT_RING_REST_2},
    {HIPHANDLE_LEFT_RING_REST_3, HIPHANDLE_RIGHT_RING_REST_3},
    {HIPHANDLE_LEFT_MIDDLE_REST_1, HIPHANDLE_RIGHT_MIDDLE_REST_1},
    {HIPHANDLE_LEFT_MIDDLE_REST_2, HIPHANDLE_RIGHT_MIDDLE_REST_2},
    {HIPHANDLE_LEFT_MIDDLE_REST_3, HIPHANDLE_RIGHT_MIDDLE_REST_3},
    {HIPHANDLE_LEFT_INDEX_REST_1, HIPHANDLE_RIGHT_INDEX_REST_1},
    {HIPHANDLE_LEFT_INDEX_REST_2, HIPHANDLE_RIGHT_INDEX_REST_2},
    {HIPHANDLE_LEFT_INDEX_REST_3, HIPHANDLE_RIGHT_INDEX_REST_3},
    {HIPHANDLE_LEFT_THUMB_REST_1, HIPHANDLE_RIGHT_THUMB_REST_1},
    {HIPHANDLE_LEFT_THUMB_REST_2, HIPHANDLE_RIGHT_THUMB_REST_2},
    {HIPHANDLE_LEFT_THUMB_REST_3, HIPHANDLE_RIGHT_THUMB_REST_3},
    {HIPHANDLE_LEFT_THUMB_CURL_1, HIPHANDLE_RIGHT_THUMB_CURL_1},
    {HIPHANDLE_LEFT_THUMB_CURL_2, HIPHANDLE_RIGHT_THUMB_CURL_2},
    {HIPHANDLE_LEFT_INDEX_CURL_1, HIPHANDLE_RIGHT_INDEX_CURL_1},
    {HIPHANDLE_LEFT_INDEX_CURL_2, HIPHANDLE_RIGHT_INDEX_CURL_2},
    {HIPHANDLE_LEFT_MIDDLE_CURL_1, HIPHANDLE_RIGHT_MIDDLE_CURL_1},
    {HIPHANDLE_LEFT_MIDDLE_CURL_2, HIPHANDLE_RIGHT_MIDDLE_CURL_2},
    {HIPHANDLE_LEFT_RING_CURL_1, HIPHANDLE_RIGHT_RING_CURL_1},
    {HIPHANDLE_LEFT_RING_CURL_2, HIPHANDLE_RIGHT_RING_CURL_2},
    {HIPHANDLE_LEFT_PINKY_CURL_1, HIPHANDLE_RIGHT_PINKY_CURL_1},
    {HIPHANDLE_LEFT_PINKY_CURL_2, HIPHANDLE_RIGHT_PINKY_CURL_2},
    {HIPHANDLE_BIND_OFFSET_LEFT_THIGH, HIPHANDLE_BIND_OFFSET_RIGHT_THIGH},
    {HIPHANDLE_BIND_OFFSET_LEFT_KNEE, HIPHANDLE_BIND_OFFSET_RIGHT_KNEE},
    {HIPHANDLE_BIND_OFFSET_LEFT_SHOULDER, HIPHANDLE_BIND_OFFSET_RIGHT_SHOULDER},
    {HIPHANDLE_BIND_OFFSET_LEFT_ELBOW, HIPHANDLE_BIND_OFFSET_RIGHT_ELBOW},
    {HIPHANDLE_BIND_OFFSET_LEFT_HAND, HIPHANDLE_BIND_OFFSET_RIGHT_HAND},
    {HIPHANDLE_BIND_OFFSET_LEFT_COLLAR, HIPHANDLE_BIND_OFFSET_RIGHT_COLLAR},
    {HIPHANDLE_BIND_OFFSET_LEFT_FOREARM, HIPHANDLE_BIND_OFFSET_RIGHT_FOREARM},
    {HIPHANDLE_LEFT_THIGH_LENGTH, HIPHANDLE_RIGHT_THIGH_LENGTH},
    {HIPHANDLE_LEFT_UPPER_ARM_LENGTH, HIPHANDLE_RIGHT_UPPER_ARM_LENGTH},
    {HIPHANDLE_LEFT_FOREARM_LENGTH, HIPHANDLE_RIGHT_FOREARM_LENGTH},
    {HIPHANDLE_LEFT_FOOT_LENGTH, HIPHANDLE_RIGHT_FOOT_LENGTH},
    {HIPHANDLE_LEFT_TWIST_LENGTH, HIPHANDLE_RIGHT_TWIST_LENGTH},
    {HIPHANDLE_POSE_LEFT_SHOULDER, HIPHANDLE_POSE_RIGHT_SHOULDER},
    {HIPHANDLE_POSE_LEFT_ELBOW, HIPHANDLE_POSE_RIGHT_ELBOW},
    {HIPHANDLE_POSE_LEFT_ARM_POLE, HIPHANDLE_POSE_RIGHT_ARM_POLE},
    {HIPHANDLE_POSE_LEFT_WRIST, HIPHANDLE_POSE_RIGHT_WRIST},
    {HIPHANDLE_POSE_LEFT_FOREARM_TWIST, HIPHANDLE_POSE_RIGHT_FOREARM_TWIST},
    {HIPHANDLE_POSE_LEFT_HAND, HIPHANDLE_POSE_RIGHT_HAND},
    {HIPHANDLE_POSE_LEFT_FOOT_POINT, HIPHANDLE_POSE_RIGHT_FOOT_POINT},
    {HIPHANDLE_POSE_LEFT_FOOT_DIRECTION, HIPHANDLE_POSE_RIGHT_FOOT_DIRECTION},
    {HIPHANDLE_POSE_LEFT_TOE_LIFT, HIPHANDLE_POSE_RIGHT_TOE_LIFT},
    {HIPHANDLE_PRESET_13019, HIPHANDLE_PRESET_13011}, {HIPHANDLE_ARM_13012, HIPHANDLE_ARM_13008},
    {HIPHANDLE_ARM_13013, HIPHANDLE_ARM_13006}, {HIPHANDLE_ARM_13014, HIPHANDLE_ARM_13007},
    {HIPHANDLE_ARM_13015, HIPHANDLE_ARM_13009}, {HIPHANDLE_ARM_13016, HIPHANDLE_ARM_13010},
    {HIPHANDLE_PREF_13017, HIPHANDLE_PREF_13004}, {HIPHANDLE_ARM_13018, HIPHANDLE_ARM_13005},
};

// Reflection through the x = 0 plane: (3, 5, -2) becomes (-3, 5, -2).
Vector MirrorX(const Vector& v) { return Vector(-v.x, v.y, v.z); }
// The mirror image S * m * S of a frame, S negating x.
Matrix MirrorX(const Matrix& m) {
  // S applied on both sides mirrors the offset and each axis, and flips the sign of v1 once more.
  // So v1 keeps its x and negates y and z, while v2 and v3 negate only x. For identity, v1 (1,0,0)
  // maps to -(-1,0,0) = (1,0,0), so identity mirrors to itself and identity pairs pass.
  return Matrix(MirrorX(m.off), -MirrorX(m.v1), MirrorX(m.v2), MirrorX(m.v3));
}

// Points to the curve's first knot in the shared knot array, or returns nullptr when the id has no
// curve default.
const CurveKnot* KnotsOf(Int32 id) {
  const CurveDefault* c = FindCurve(id);
  return c ? &kCurveKnots[c->firstKnot] : nullptr;
}

}  // namespace

// SCOPED_TRACE names both ids in each failure. Kinds must match before values are compared, so a
// pair whose kinds differ stops at the ASSERT.
TEST(DefaultTables, LeftRightPairsAreMirrored) {
  for (const Pair& pair : kMirrorPairs) {
    SCOPED_TRACE(testing::Message() << pair.left << " / " << pair.right);
    const ParamDefault* l = FindParam(pair.left);
    const ParamDefault* r = FindParam(pair.right);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(l->kind, r->kind);
    switch (l->kind) {
      case DefaultKind::Vector: EXPECT_EQ(VectorOf(*r), MirrorX(VectorOf(*l))); break;
      case DefaultKind::Matrix: EXPECT_EQ(MatrixOf(*r), MirrorX(MatrixOf(*l))); break;
      // Booleans, floats and the rest must be equal on both sides, with no negation.
      default: EXPECT_EQ(r->v[0], l->v[0]); break;  // scalars and links
    }
  }
}

// The table length must equal kCurveDefaultCount before kKnotCounts[i] is indexed. Checking
// firstKnot against a running sum proves the curves' knots lie back to back in kCurveKnots, with
// no gaps or overlaps, in the listed order.
TEST(DefaultCurves, KnotCountsInInitOrder) {
  ASSERT_EQ(sizeof(kKnotCounts) / sizeof(kKnotCounts[0]), static_cast<size_t>(kCurveDefaultCount));
  int next = 0;
  for (int i = 0; i < kCurveDefaultCount; ++i) {
    SCOPED_TRACE(kKnotCounts[i].id);
    EXPECT_EQ(kCurveDefaults[i].id, kKnotCounts[i].id);
    EXPECT_EQ(kCurveDefaults[i].knotCount, kKnotCounts[i].count);
    EXPECT_EQ(kCurveDefaults[i].firstKnot, next);
    next += kCurveDefaults[i].knotCount;
  }
  // The sum of all knot counts: 331, the full length of the knot array.
  EXPECT_EQ(next, 331);
  EXPECT_EQ(next, kCurveKnotCount);
}

// Each curve spans x from exactly 0 to exactly 1 and rises strictly. Every count in kKnotCounts is
// at least 2, so the first and last knots are different entries.
TEST(DefaultCurves, KnotsRiseFromZeroToOne) {
  for (int i = 0; i < kCurveDefaultCount; ++i) {
    const CurveDefault& c = kCurveDefaults[i];
    SCOPED_TRACE(c.id);
    const CurveKnot* k = &kCurveKnots[c.firstKnot];
    EXPECT_EQ(k[0].x, 0.0);
    // The index knotCount - 1 relies on each curve having at least one knot.
    EXPECT_EQ(k[c.knotCount - 1].x, 1.0);
    for (int j = 1; j < c.knotCount; ++j) EXPECT_LT(k[j - 1].x, k[j].x) << "knot " << j;
    // The tangents that are never written stand as zero.
    EXPECT_EQ(k[0].lx, 0.0);
    EXPECT_EQ(k[0].ly, 0.0);
    EXPECT_EQ(k[c.knotCount - 1].rx, 0.0);
    EXPECT_EQ(k[c.knotCount - 1].ry, 0.0);
  }
}

// Exact literal comparisons against single knots of a few curves, picked so that a shifted
// firstKnot or a swapped field would show.
TEST(DefaultCurves, SpotChecks) {
  const CurveKnot* gait = KnotsOf(HIPHANDLE_GAIT_CURVE_10580);
  ASSERT_NE(gait, nullptr);
  const double positions[4][2] = {{0, 0}, {0.201, 2.84}, {0.5, 0}, {1, 0}};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(gait[j].x, positions[j][0]);
    EXPECT_EQ(gait[j].y, positions[j][1]);
  }

  const CurveDefault* c515 = FindCurve(HIPHANDLE_GAIT_CURVE_10515);
  ASSERT_NE(c515, nullptr);
  // The last knot sits at firstKnot + knotCount - 1. Its left tangent is checked because only the
  // right tangent of the end knot is required to be zero.
  const CurveKnot& last = kCurveKnots[c515->firstKnot + c515->knotCount - 1];
  EXPECT_EQ(last.lx, -0.042);
  EXPECT_EQ(last.ly, -0.042);

  const CurveKnot* sit = KnotsOf(HIPHANDLE_SIT_CURVE_10088);
  ASSERT_NE(sit, nullptr);
  EXPECT_EQ(sit[3].x, 0.5);
  EXPECT_EQ(sit[3].y, 50.0);
  // An inner knot keeps both tangents, here symmetric: left (-0.06, -5.799) and right (0.06,
  // 5.799).
  EXPECT_EQ(sit[3].lx, -0.06);
  EXPECT_EQ(sit[3].ly, -5.799);
  EXPECT_EQ(sit[3].rx, 0.06);
  EXPECT_EQ(sit[3].ry, 5.799);

  const CurveKnot* idle = KnotsOf(HIPHANDLE_IDLE_CURVE_10634);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle[0].y, 6.314);
  EXPECT_EQ(idle[0].rx, 0.054);

  // The step curve rises from 0 through 1.35 at x = 0.5 to 3.5 at x = 1.
  const CurveDefault* step = FindCurve(HIPHANDLE_STEP_CURVE);
  ASSERT_NE(step, nullptr);
  const CurveKnot* s = &kCurveKnots[step->firstKnot];
  ASSERT_EQ(step->knotCount, 7);
  EXPECT_EQ(s[0].y, 0.0);
  // The knots must rise in y as well as in x; x rising is already covered by
  // KnotsRiseFromZeroToOne.
  for (int j = 1; j < step->knotCount; ++j) EXPECT_LT(s[j - 1].y, s[j].y) << "knot " << j;
  EXPECT_EQ(s[5].x, 0.5);
  EXPECT_EQ(s[5].y, 1.35);
  EXPECT_EQ(s[6].y, 3.5);
}

namespace {

// An offset, rotated base, not identity, so a base matrix written from anything other than the
// argument fails the compare.
const Matrix kBase(Vector(10, 0, -5), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));

// ASSERT inside a void helper returns from the helper only, so a wrong type skips that one value
// and the loop goes on with the next parameter. Int32 and Bool values come from the double table:
// Int32 by cast, Bool as non-zero.
void ExpectParamWritten(const BaseContainer& bc, const ParamDefault& p, const Matrix& base) {
  SCOPED_TRACE(p.id);
  const GeData& d = bc.GetData(p.id);
  switch (p.kind) {
    case DefaultKind::Int32:
      ASSERT_EQ(d.GetType(), DA_LONG);
      EXPECT_EQ(d.GetInt32(), static_cast<Int32>(p.v[0]));
      break;
    case DefaultKind::Bool:
      ASSERT_EQ(d.GetType(), DA_BOOL);
      EXPECT_EQ(d.GetBool(), p.v[0] != 0.0);
      break;
    case DefaultKind::Float:
      ASSERT_EQ(d.GetType(), DA_REAL);
      EXPECT_EQ(d.GetFloat(), p.v[0]);
      break;
    case DefaultKind::Vector:
      ASSERT_EQ(d.GetType(), DA_VECTOR);
      EXPECT_EQ(d.GetVector(), VectorOf(p));
      break;
    case DefaultKind::Matrix:
      ASSERT_EQ(d.GetType(), DA_MATRIX);
      EXPECT_EQ(d.GetMatrix(), MatrixOf(p));
      break;
    case DefaultKind::BaseMatrix:
      ASSERT_EQ(d.GetType(), DA_MATRIX);
      // The base-matrix default holds the caller's matrix, not a table value.
      EXPECT_EQ(d.GetMatrix(), base);
      break;
    case DefaultKind::Link:
      ASSERT_EQ(d.GetType(), DA_ALIASLINK);
      // A link default must be an alias link with a zero reference, that is, empty.
      EXPECT_EQ(d.GetLinkRef(), 0u);
      break;
    // Curves have their own table, so a Spline kind in the parameter table counts as an error.
    case DefaultKind::Spline: FAIL() << "curve in the parameter table"; break;
  }
}

// The stored value must be a spline custom type with the table's knot count. Each knot's x and y
// go into pos with z = 0.
void ExpectCurveWritten(const BaseContainer& bc, const CurveDefault& c) {
  SCOPED_TRACE(c.id);
  const GeData& d = bc.GetData(c.id);
  ASSERT_EQ(d.GetType(), DA_CUSTOMDATATYPE);
  ASSERT_EQ(d.GetCustomTypeId(), CUSTOMDATATYPE_SPLINE);
  const auto* s = static_cast<const SplineData*>(d.GetCustomDataType(CUSTOMDATATYPE_SPLINE));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->GetKnotCount(), c.knotCount);
  const Int32 n = c.knotCount;
  for (Int32 i = 0; i < n; ++i) {
    const CurveKnot& k = kCurveKnots[c.firstKnot + i];
    const CustomSplineKnot* knot = s->GetKnot(i);
    ASSERT_NE(knot, nullptr);
    EXPECT_EQ(knot->pos, Vector(k.x, k.y, 0)) << "knot " << i;
    // The first knot's left tangent and the last knot's right tangent are expected to be zero,
    // whatever the table holds there.
    EXPECT_EQ(knot->leftTangent, i > 0 ? Vector(k.lx, k.ly, 0) : Vector()) << "knot " << i;
    EXPECT_EQ(knot->rightTangent, i < n - 1 ? Vector(k.rx, k.ry, 0) : Vector()) << "knot " << i;
  }
}

// Checks every parameter default and then every curve default against the container.
void ExpectAllDefaults(const BaseContainer& bc, const Matrix& base) {
  for (int i = 0; i < kParamDefaultCount; ++i) ExpectParamWritten(bc, kParamDefaults[i], base);
  for (int i = 0; i < kCurveDefaultCount; ++i) ExpectCurveWritten(bc, kCurveDefaults[i]);
}

}  // namespace

// 503 = 427 parameters + 76 curves, so the container holds the defaults and nothing else.
TEST(WriteDefaults, WritesEveryDefaultWithItsType) {
  BaseContainer bc;
  hiphandle::WriteDefaults(bc, kBase);
  EXPECT_EQ(bc.GetCount(), 503);
  ExpectAllDefaults(bc, kBase);
  EXPECT_EQ(bc.GetMatrix(HIPHANDLE_BASE_MATRIX), kBase);
}

// Writing again resets what has a default and leaves everything else as it was.
TEST(WriteDefaults, SecondWriteKeepsIdsWithoutDefault) {
  // The ids without a default are filled first, so the test can show that WriteDefaults neither
  // removes them nor overwrites them.
  BaseContainer bc;
  const std::set<Int32> without = IdsWithoutDefault();
  // 0.5 + id differs for each id, so two ids whose values were swapped would also fail.
  for (Int32 id : without) bc.SetFloat(id, 0.5 + id);
  hiphandle::WriteDefaults(bc, kBase);
  // Four defaulted ids are changed, one of each sort: an Int32, a Vector, a Bool and a curve.
  bc.SetInt32(HIPHANDLE_MODE, 3);
  bc.SetVector(HIPHANDLE_MARKER_HIP, Vector(1, 2, 3));
  bc.SetBool(HIPHANDLE_BOUND, true);
  // A float stored under a curve id changes its type, so the second write must put back a spline,
  // not only a value.
  bc.SetFloat(HIPHANDLE_STEP_CURVE, 7.0);

  // The identity base replaces kBase, which ExpectAllDefaults then checks for the base-matrix
  // entry.
  hiphandle::WriteDefaults(bc, Matrix());
  // The count grows by exactly the ids without a default: no entry is dropped and no new one is
  // added.
  EXPECT_EQ(bc.GetCount(), 503 + static_cast<Int32>(without.size()));
  for (Int32 id : without) {
    ASSERT_EQ(bc.GetData(id).GetType(), DA_REAL) << id;
    EXPECT_EQ(bc.GetFloat(id), 0.5 + id) << id;
  }
  ExpectAllDefaults(bc, Matrix());
}

// Rigs share their default curves until one of them changes a curve: a crowd of rigs holds
// one set of curves, and a change to one rig's curve leaves the others as they were.
TEST(WriteDefaults, RigsShareTheirDefaultCurvesUntilOneChanges) {
  // Two separate containers written from the same tables.
  BaseContainer a, b;
  hiphandle::WriteDefaults(a, kBase);
  hiphandle::WriteDefaults(b, kBase);
  for (int i = 0; i < kCurveDefaultCount; ++i) {
    const Int32 id = kCurveDefaults[i].id;
    ASSERT_NE(a.GetCustomDataType(id, CUSTOMDATATYPE_SPLINE), nullptr) << id;
    // The curve data is compared by pointer, so the two containers must hold the same stored
    // object, not merely equal knots.
    EXPECT_EQ(a.GetCustomDataType(id, CUSTOMDATATYPE_SPLINE), b.GetCustomDataType(id, CUSTOMDATATYPE_SPLINE)) << id;
  }
  // The first curve in the table is the one changed.
  const Int32 id = kCurveDefaults[0].id;
  auto* curve = static_cast<SplineData*>(a.GetCustomDataTypeWritable(id, CUSTOMDATATYPE_SPLINE));
  ASSERT_NE(curve, nullptr);
  CustomSplineKnot k = *curve->GetKnot(0);
  k.pos.y += 1.0;
  // SetKnot must report success before the stored value is read back.
  ASSERT_TRUE(curve->SetKnot(0, k));
  // A fresh read-only fetch from a shows that the change reached a's stored curve, not only the
  // writable pointer.
  const auto* changed = static_cast<const SplineData*>(a.GetCustomDataType(id, CUSTOMDATATYPE_SPLINE));
  EXPECT_EQ(changed->GetKnot(0)->pos.y, k.pos.y);
  // b must still pass every default check, so the change to a's curve did not reach b's.
  ExpectAllDefaults(b, kBase);
}
