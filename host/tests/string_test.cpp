// String: characters, search, byte conversions, number text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "api_string.h"

namespace {

constexpr Float kInf = std::numeric_limits<Float>::infinity();
constexpr Float kNaN = std::numeric_limits<Float>::quiet_NaN();

// Compares bytes, so 0.0 and -0.0 differ where == calls them equal; any NaN matches any NaN.
bool SameDouble(Float a, Float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(FloatText, WritesShortestTextWithOneDecimal) {
  struct Case {
    Float v;
    const char* text;
  };
  // Shortest digits that read back to the same double, with at least one decimal; 1e16 and 1e-6
  // switch to exponent form with a signed exponent of at least two digits, while 9999999999999998
  // and 1e-5 stay plain.
  const Case cases[] = {
      {0.0, "0.0"},          {-0.0, "-0.0"},        {0.15, "0.15"},
      {1.0 / 3.0, "0.3333333333333333"},            {19.0, "19.0"},
      {-16.5, "-16.5"},      {1e300, "1.0e+300"},   {5e-324, "5.0e-324"},
      {1e16, "1.0e+16"},     {9999999999999998.0, "9999999999999998.0"},
      {1e-5, "0.00001"},     {1e-6, "1.0e-06"},     {123456789.125, "123456789.125"},
      {kNaN, "nan"},         {kInf, "inf"},         {-kInf, "-inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(String::FloatToString(c.v, -1, 1, false, '0').GetStd(), c.text);
  }
}

// The third argument is the minimum number of decimals: zeros pad up to it but digits are never
// cut (0.125 with 2 keeps three), also in exponent form.
TEST(FloatText, MinimumDecimals) {
  EXPECT_EQ(String::FloatToString(19.0).GetStd(), "19");
  EXPECT_EQ(String::FloatToString(19.0, -1, 3).GetStd(), "19.000");
  EXPECT_EQ(String::FloatToString(0.15, -1, 3).GetStd(), "0.150");
  EXPECT_EQ(String::FloatToString(0.125, -1, 2).GetStd(), "0.125");
  EXPECT_EQ(String::FloatToString(1e300, -1, 3).GetStd(), "1.000e+300");
}

TEST(FloatText, EveryDoubleRoundTrips) {
  const Float named[] = {0.0, -0.0, 0.15, 1.0 / 3.0, 1e300, 5e-324, 19.0, -16.5, kNaN, kInf, -kInf,
                         1e16, 1e-5, 123456789.125, std::numeric_limits<Float>::max(),
                         std::numeric_limits<Float>::min(), -std::numeric_limits<Float>::denorm_min()};
  for (Float v : named) {
    // Starts true so the test sees ToFloat clear it on success.
    Bool error = true;
    const String text = String::FloatToString(v, -1, 1, false, '0');
    EXPECT_TRUE(SameDouble(text.ToFloat(&error, 0, 0, 10), v)) << text.GetStd();
    EXPECT_FALSE(error) << text.GetStd();
  }
  // Bit patterns spread over the whole range.
  uint64_t bits = 0x0123456789abcdefULL;
  for (int i = 0; i < 20000; ++i) {
    // A linear congruential step walks bit patterns over the 64-bit space; memcpy reads each as a
    // double, so signs, exponents and NaN bit patterns vary.
    bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
    Float v;
    std::memcpy(&v, &bits, sizeof v);
    Bool error = true;
    const String text = String::FloatToString(v, -1, 1);
    ASSERT_TRUE(SameDouble(text.ToFloat(&error), v)) << text.GetStd();
    ASSERT_FALSE(error);
  }
}

TEST(FloatText, ReadsNumberForms) {
  struct Case {
    const char* text;
    Float v;
  };
  // Signs, a missing integer or fraction part, either exponent letter with a sign, and leading
  // zeros are accepted; "-0" keeps its sign, which SameDouble checks.
  const Case cases[] = {
      {"7", 7.0},     {"-2.5", -2.5},  {"+3", 3.0},      {".5", 0.5},    {"5.", 5.0},
      {"1e3", 1e3},   {"1E-3", 1e-3},  {"2.5e+2", 250.0}, {"007", 7.0},  {"-0", -0.0},
  };
  for (const Case& c : cases) {
    Bool error = true;
    EXPECT_TRUE(SameDouble(String(c.text).ToFloat(&error), c.v)) << c.text;
    EXPECT_FALSE(error) << c.text;
  }
}

TEST(FloatText, RejectsAnythingElse) {
  // Whitespace, hex, commas, other spellings of inf and nan, a lone sign or exponent, and 1e400,
  // which is out of range, all give 0 with the error set.
  const char* bad[] = {"",    " 1",   "1 ",   "1.2.3", "0x10", "1e",   "abc",  "1,5",      ".",    "-",
                       "+",   "e5",   "--1",  "1e+",   "+inf", "-nan", "Inf",  "infinity", "NaN",  "1e400",
                       "1-2", "1e5.0"};
  for (const char* text : bad) {
    Bool error = false;
    EXPECT_EQ(String(text).ToFloat(&error), 0.0) << text;
    EXPECT_TRUE(error) << text;
  }
  EXPECT_EQ(String("x").ToFloat(), 0.0);  // no error pointer
}

TEST(IntText, WritesAndReads) {
  EXPECT_EQ(String::IntToString(-9223372036854775807LL - 1).GetStd(), "-9223372036854775808");
  EXPECT_EQ(String::IntToString(42).GetStd(), "42");
  struct Case {
    const char* text;
    Int32 v;
    bool error;
  };
  const Case cases[] = {{"42", 42, false},          {"-17", -17, false},         {"+5", 5, false},
                        {"2147483647", 2147483647, false}, {"2147483648", 0, true}, {"", 0, true},
                        {"1.5", 0, true},           {" 1", 0, true},             {"+-1", 0, true},
                        {"-", 0, true}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so each case proves ToInt32 writes it;
    // 2147483648 is one above the Int32 range and fails.
    Bool error = !c.error;
    EXPECT_EQ(String(c.text).ToInt32(&error), c.v) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(StringText, CharactersAndSubstrings) {
  String s("hello world");
  EXPECT_EQ(s[4], 'o');
  // Indices outside the string read 0, and SetChr past the end changes nothing.
  EXPECT_EQ(s[-1], 0);
  EXPECT_EQ(s[11], 0);
  s.SetChr(0, 'H');
  s.SetChr(99, 'X');
  EXPECT_EQ(s.GetStd(), "Hello world");
  EXPECT_EQ(s.SubStr(6, 5).GetStd(), "world");
  EXPECT_EQ(s.SubStr(6, 100).GetStd(), "world");
  // A negative start counts against the length: -2 with length 4 keeps positions 0 and 1; a start
  // past the end or a negative length gives an empty string.
  EXPECT_EQ(s.SubStr(-2, 4).GetStd(), "He");
  EXPECT_EQ(s.SubStr(20, 3).GetStd(), "");
  EXPECT_EQ(s.SubStr(3, -1).GetStd(), "");
}

TEST(StringText, FindFirstIsExactAndStartsWhereAsked) {
  const String s("1 2  3 ");
  struct Case {
    const char* what;
    Int32 start;
    bool found;
    Int32 pos;
  };
  // Spaces sit at 1, 3, 4 and 6, so a search from 4 finds 4 itself; start 7 is the length and
  // finds nothing; an empty pattern is never found.
  const Case cases[] = {{" ", 0, true, 1}, {" ", 2, true, 3}, {" ", 4, true, 4}, {" ", 7, false, -1},
                        {"3 ", 0, true, 5}, {"4", 0, false, -1}, {"", 0, false, -1}};
  for (const Case& c : cases) {
    // 99 first, to show a failed search writes -1.
    Int32 pos = 99;
    EXPECT_EQ(s.FindFirst(c.what, &pos, c.start), c.found) << c.what << " from " << c.start;
    EXPECT_EQ(pos, c.pos) << c.what << " from " << c.start;
  }
  Int32 pos = 0;
  EXPECT_FALSE(String("Pref").FindFirst("pref", &pos));
}

TEST(StringText, BytesInEncodings) {
  const char bytes[] = {'a', static_cast<char>(0xE9), 'b', '\0', 'c'};
  String s;
  // Without a length the bytes stop at the NUL, giving three; with length 5 the NUL and 'c' are
  // kept; the 7-bit encoding turns byte 0xE9 into '?'.
  s.SetCString(bytes);
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(s[1], 0xE9);
  s.SetCString(bytes, 5);
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s[4], 'c');
  s.SetCString(bytes, 3, STRINGENCODING_7BIT);
  EXPECT_EQ(s.GetStd(), "a?b");

  const String text(std::string("x\xE9y"));
  EXPECT_EQ(text.GetCStringLen(STRINGENCODING_7BIT), 3);
  char buf[8];
  EXPECT_EQ(text.GetCString(buf, sizeof buf, STRINGENCODING_7BIT), 3);
  EXPECT_STREQ(buf, "x?y");
  EXPECT_EQ(text.GetCString(buf, sizeof buf), 3);
  EXPECT_EQ(static_cast<unsigned char>(buf[1]), 0xE9);
}

TEST(StringText, GetCStringNeverWritesPastMax) {
  const String text("abcdef");
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  // The size counts the terminator: 4 writes "abc" and a NUL and leaves buf[4]; 0 or less writes
  // nothing; 1 writes only the NUL; the return is the characters written.
  EXPECT_EQ(text.GetCString(buf, 4), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(buf[4], '#');
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(text.GetCString(buf, 0), 0);
  EXPECT_EQ(text.GetCString(buf, -3), 0);
  EXPECT_EQ(buf[0], '#');
  EXPECT_EQ(text.GetCString(buf, 1), 0);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(buf[1], '#');
}
