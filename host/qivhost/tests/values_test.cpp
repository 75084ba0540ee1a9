// Script values: every form, read for the parameter's type or for a type prefix, and the
// errors for malformed ones.
#include "values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hostlayer/host.h"
#include "plugin_env.h"
#include "script_error.h"

namespace {
using qivhost::ParseValue;

// Fixture with a null A and a joint B in the document, the only two names links can reach.
class ValuesTest : public qivtest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    a = Add(Onull);
    b = Add(Ojoint);
  }
  // Resolves "A" and "B" only; any other name throws the same message the script's names give.
  qivhost::LinkTarget Target() {
    return [this](const std::string& name) -> BaseList2D* {
      if (name == "A") return a;
      if (name == "B") return b;
      throw qivhost::ScriptError("unknown name \"" + name + "\"");
    };
  }
  // The node id that a link to A or B must hold.
  UInt64 Id(char which) const { return which == 'A' ? a->GetNodeId() : b->GetNodeId(); }
  BaseObject* a = nullptr;
  BaseObject* b = nullptr;
};

const Float kNaN = std::numeric_limits<Float>::quiet_NaN();
const Float kInf = std::numeric_limits<Float>::infinity();
// Twelve numbers fill the offset, then the three axes, in this constructor's order.
const Matrix kMatrix(Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9), Vector(10, 11, 12));
// What the three-number matrix form gives: offset 1,−2,0.5 with unit axes.
const Matrix kTranslation(Vector(1, -2, 0.5), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));

// Equal values, NaN equal to NaN.
void ExpectSame(const GeData& got, const GeData& want) {
  ASSERT_EQ(got.GetType(), want.GetType());
  // NaN counts as equal to NaN and −0 as different from +0, so a parsed "-0" must keep its sign.
  auto same = [](Float x, Float y) { return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y)); };
  switch (want.GetType()) {
    case DA_LONG: EXPECT_EQ(got.GetInt32(), want.GetInt32()); break;
    case DA_REAL: EXPECT_TRUE(same(got.GetFloat(), want.GetFloat())) << got.GetFloat(); break;
    case DA_BOOL: EXPECT_EQ(got.GetBool(), want.GetBool()); break;
    case DA_VECTOR: EXPECT_EQ(got.GetVector(), want.GetVector()); break;
    case DA_MATRIX: EXPECT_EQ(got.GetMatrix(), want.GetMatrix()); break;
    case DA_STRING: EXPECT_EQ(got.GetString(), want.GetString()); break;
    // Links are compared by the node id they refer to.
    case DA_ALIASLINK: EXPECT_EQ(got.GetLinkRef(), want.GetLinkRef()); break;
    default: FAIL() << "unexpected type " << want.GetType();
  }
}

struct Form {
  const char* word;
  Int32 dtype;
  GeData value;
};

TEST_F(ValuesTest, EveryFormForItsType) {
  // The declared type decides the reading: "3" is an integer for LONG and 3.0 for REAL, "1" and
  // "0" are booleans for BOOL, and STRING keeps "walk:fast" whole; a known prefix overrides the
  // declared type, so "float:3" is real even for LONG, and only the first colon splits
  // "string:a:b".
  const Form forms[] = {
      {"3", DTYPE_LONG, GeData(Int32(3))},
      {"-2147483648", DTYPE_LONG, GeData(Int32(-2147483647 - 1))},
      {"+7", DTYPE_LONG, GeData(Int32(7))},
      {"-1.5", DTYPE_REAL, GeData(-1.5)},
      {"3", DTYPE_REAL, GeData(3.0)},
      {"0.1", DTYPE_REAL, GeData(0.1)},
      {"-0", DTYPE_REAL, GeData(-0.0)},
      {"2.2250738585072014e-308", DTYPE_REAL, GeData(2.2250738585072014e-308)},
      {"0.30000000000000004", DTYPE_REAL, GeData(0.30000000000000004)},
      {"nan", DTYPE_REAL, GeData(kNaN)},
      {"-inf", DTYPE_REAL, GeData(-kInf)},
      {"true", DTYPE_BOOL, GeData(true)},
      {"false", DTYPE_BOOL, GeData(false)},
      {"1", DTYPE_BOOL, GeData(true)},
      {"0", DTYPE_BOOL, GeData(false)},
      {"1,-2.5,1e3", DTYPE_VECTOR, GeData(Vector(1, -2.5, 1000))},
      {"1,-2,0.5", DTYPE_MATRIX, GeData(kTranslation)},
      {"1,2,3,4,5,6,7,8,9,10,11,12", DTYPE_MATRIX, GeData(kMatrix)},
      {"walk:fast", DTYPE_STRING, GeData(String("walk:fast"))},
      {"none", DTYPE_BASELISTLINK, GeData::MakeLink(nullptr)},
      // A prefix gives the type, for undeclared parameters or against the declared one.
      {"int:3", DTYPE_NONE, GeData(Int32(3))},
      {"float:3", DTYPE_LONG, GeData(3.0)},
      {"bool:1", DTYPE_NONE, GeData(true)},
      {"vector:0,0,-1", DTYPE_REAL, GeData(Vector(0, 0, -1))},
      {"matrix:1,-2,0.5", DTYPE_NONE, GeData(kTranslation)},
      {"string:a:b", DTYPE_NONE, GeData(String("a:b"))},
      {"link:none", DTYPE_NONE, GeData::MakeLink(nullptr)},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.word);
    // A fresh Target is built for each parse; SCOPED_TRACE names the failing word.
    ExpectSame(ParseValue(f.word, f.dtype, Target()), f.value);
  }
}

TEST_F(ValuesTest, LinksAndInExcludeLists) {
  // A link holds the node id of the named node.
  EXPECT_EQ(ParseValue("@B", DTYPE_BASELISTLINK, Target()).GetLinkRef(), Id('B'));
  EXPECT_EQ(ParseValue("link:@A", DTYPE_NONE, Target()).GetLinkRef(), Id('A'));

  struct List {
    const char* word;
    Int32 dtype;
    std::vector<UInt64> refs;
  };
  // Lists keep their order and their duplicates, and may be empty.
  const List lists[] = {
      {"[@A,@B,@A]", CUSTOMDATATYPE_INEXCLUDE_LIST, {Id('A'), Id('B'), Id('A')}},
      {"[]", CUSTOMDATATYPE_INEXCLUDE_LIST, {}},
      {"inexclude:[@B]", DTYPE_NONE, {Id('B')}},
  };
  for (const List& l : lists) {
    SCOPED_TRACE(l.word);
    const GeData d = ParseValue(l.word, l.dtype, Target());
    // The list comes back as inexclude custom data whether its prefix or the declared type chose
    // the form.
    const auto* data = static_cast<const InExcludeData*>(d.GetCustomDataType(CUSTOMDATATYPE_INEXCLUDE_LIST));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetObjectCount(), static_cast<Int32>(l.refs.size()));
    for (size_t i = 0; i < l.refs.size(); ++i) EXPECT_EQ(data->GetRef(static_cast<Int32>(i)), l.refs[i]);
  }
}

struct Malformed {
  const char* word;
  Int32 dtype;
  const char* error;
};

TEST_F(ValuesTest, MalformedValuesSayWhatIsWrong) {
  // Integers must fit Int32, so 2147483648 fails though −2147483648 passes; a real that overflows,
  // like 1e999, or is hex is rejected; an empty list element reports an empty word; a prefix's
  // reading holds even against the declared type; PRIORITY and BUTTON take no value; an unknown
  // prefix on an undeclared parameter asks for a known one.
  const Malformed cases[] = {
      {"3.5", DTYPE_LONG, "expected an integer, not \"3.5\""},
      {"2147483648", DTYPE_LONG, "expected an integer, not \"2147483648\""},
      {"1,5", DTYPE_REAL, "expected a number, not \"1,5\""},
      {"1e999", DTYPE_REAL, "expected a number, not \"1e999\""},
      {"0x10", DTYPE_REAL, "expected a number, not \"0x10\""},
      {"yes", DTYPE_BOOL, "expected true, false, 1 or 0, not \"yes\""},
      {"1,2", DTYPE_VECTOR, "expected a vector x,y,z, not \"1,2\""},
      {"1,,3", DTYPE_VECTOR, "expected a number, not \"\""},
      {"1,2,3,", DTYPE_VECTOR, "expected a number, not \"\""},
      {"1,2,3,4", DTYPE_MATRIX, "expected a matrix of 12 numbers or a translation x,y,z, not \"1,2,3,4\""},
      {"A", DTYPE_BASELISTLINK, "expected @NAME, not \"A\""},
      {"@", DTYPE_BASELISTLINK, "expected @NAME, not \"@\""},
      {"@C", DTYPE_BASELISTLINK, "unknown name \"C\""},
      {"[@A", CUSTOMDATATYPE_INEXCLUDE_LIST, "expected a list [@A,@B], not \"[@A\""},
      {"[@A,B]", CUSTOMDATATYPE_INEXCLUDE_LIST, "expected @NAME, not \"B\""},
      {"[,]", CUSTOMDATATYPE_INEXCLUDE_LIST, "expected @NAME, not \"\""},
      {"int:x", DTYPE_REAL, "expected an integer, not \"x\""},
      {"3", CUSTOMDATATYPE_PRIORITY, "a PRIORITY parameter takes no script value"},
      {"3", DTYPE_BUTTON, "a BUTTON parameter takes no script value"},
      {"x:3", DTYPE_NONE,
       "the parameter is not declared: give the value a type (int:, float:, bool:, vector:, matrix:, string:, "
       "link: or inexclude:)"},
  };
  for (const Malformed& m : cases) {
    SCOPED_TRACE(m.word);
    try {
      ParseValue(m.word, m.dtype, Target());
      // Reached only when ParseValue returns normally; other exception types end the test.
      ADD_FAILURE() << "accepted";
    } catch (const qivhost::ScriptError& e) {
      EXPECT_STREQ(e.what(), m.error);
    }
  }
}

}  // namespace
