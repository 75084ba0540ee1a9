// The rig's settings-file line routines: parsing vector and float lines, reading lines
// from a byte file, writing text, and whole entry lists written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "hostlayer/host.h"
#include "object/hiphandle/hiphandle.h"
#include "object/hiphandle/hiphandle_settings.h"
#include "ohiphandle.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;

// The running test's own folder, made by the fixture.
fs::path testFolder;

std::string TempPath(const std::string& name) { return (testFolder / name).string(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A byte file opened on `path`, closed and freed with the holder.
struct OpenFile {
  OpenFile(const std::string& path, FILEOPEN mode) : file(BaseFile::Alloc()) {
    EXPECT_TRUE(file->Open(Filename(path.c_str()), mode));
  }
  ~OpenFile() { BaseFile::Free(file); }
  BaseFile* file;
};

// Every line ReadLine gives for a file holding `bytes`, reading at most `limit` bytes.
std::vector<std::string> ReadAllLines(HipHandle& rig, const std::string& bytes, hiphandle::ReadBudget& budget) {
  const std::string path = TempPath("read");
  std::ofstream(path, std::ios::binary) << bytes;
  OpenFile f(path, FILEOPEN_READ);
  std::vector<std::string> lines;
  String line("untouched");
  while (rig.ReadLine(f.file, line, budget)) {
    lines.push_back(line.GetStd());
    line = String("untouched");
  }
  EXPECT_EQ(line.GetStd(), "untouched");
  return lines;
}

std::vector<std::string> ReadAllLines(HipHandle& rig, const std::string& bytes) {
  hiphandle::ReadBudget budget{1 << 20};
  return ReadAllLines(rig, bytes, budget);
}

class SettingsLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostlayer::hooks::Reset();
    testFolder = FreshTestFolder("qiv_lines");
  }
  void TearDown() override {
    hostlayer::hooks::Reset();
    fs::remove_all(testFolder);
  }
  HipHandle rig;
};

using hiphandle::LineProblem;

// A line parses when ParseNumbers finds no problem in it; the problem is what a load's
// console line names, with the value it lies in.
struct VectorLineCase {
  const char* line;
  LineProblem problem;
  Int32 value;  // where the problem lies
  Vector v;     // when it parses
};

const VectorLineCase kVectorLines[] = {
    {"1 2 3 ", LineProblem::None, 0, {1, 2, 3}},
    {"1 2 3 4 ", LineProblem::None, 0, {1, 2, 3}},
    {"1 2 3 junk", LineProblem::None, 0, {1, 2, 3}},
    {"0.15 -16.5 19.0 ", LineProblem::None, 0, {0.15, -16.5, 19.0}},
    {"1.0e-07 +2 -3e2 ", LineProblem::None, 0, {1e-7, 2, -300}},
    {"1 2 3", LineProblem::NoSpace, 3, {}},
    {"1 2", LineProblem::NoSpace, 2, {}},
    {"1 2 ", LineProblem::TooFewValues, 3, {}},
    {"1 ", LineProblem::TooFewValues, 2, {}},
    {"1  2 3 ", LineProblem::EmptyValue, 2, {}},  // two spaces: an empty token
    {" 1 2 3 ", LineProblem::EmptyValue, 1, {}},  // leading space: an empty token
    {"1 two 3 ", LineProblem::NotANumber, 2, {}},
    {"1 2 3x ", LineProblem::NotANumber, 3, {}},  // a number with a tail
    {"1\n 2 3 ", LineProblem::NotANumber, 1, {}},  // an LF is part of the token
    {"", LineProblem::TooFewValues, 1, {}},
    // Numbers that are not finite: the whole line is left, as for any token that is no number.
    {"nan 2 3 ", LineProblem::NotFinite, 1, {}},
    {"1 inf 3 ", LineProblem::NotFinite, 2, {}},
    {"1 2 -inf ", LineProblem::NotFinite, 3, {}},
    {"1 2 1e400 ", LineProblem::NotANumber, 3, {}},  // out of the double range: no number to the host
    {"1 2 3 nan ", LineProblem::None, 0, {1, 2, 3}},  // behind the third number: ignored
};

TEST_F(SettingsLinesTest, VectorLines) {
  for (const VectorLineCase& c : kVectorLines) {
    SCOPED_TRACE(c.line);
    const bool ok = c.problem == LineProblem::None;
    Float x = -7.0, y = -7.0, z = -7.0;
    EXPECT_EQ(rig.ParseVectorLine(String(c.line), x, y, z), ok);
    // A failed parse writes none of the numbers.
    EXPECT_EQ(Vector(x, y, z), ok ? c.v : Vector(-7.0, -7.0, -7.0));
    Float values[3];
    const hiphandle::LineCheck check = hiphandle::ParseNumbers(String(c.line), values);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.value, c.value);
  }
}

struct FloatLineCase {
  const char* line;
  LineProblem problem;
  Float v;
};

const FloatLineCase kFloatLines[] = {
    {"7 ", LineProblem::None, 7},
    {"-0.5 ", LineProblem::None, -0.5},
    {"1 2 3 ", LineProblem::None, 1},
    {"19.0 junk", LineProblem::None, 19},
    {"7", LineProblem::NoSpace, 0},
    {" 7 ", LineProblem::EmptyValue, 0},
    {"abc ", LineProblem::NotANumber, 0},
    {"1e400 ", LineProblem::NotANumber, 0},
    {"", LineProblem::TooFewValues, 0},
    {"nan ", LineProblem::NotFinite, 0},
    {"inf ", LineProblem::NotFinite, 0},
    {"-inf ", LineProblem::NotFinite, 0},
    {"2 nan ", LineProblem::None, 2},
};

TEST_F(SettingsLinesTest, FloatLines) {
  for (const FloatLineCase& c : kFloatLines) {
    SCOPED_TRACE(c.line);
    const bool ok = c.problem == LineProblem::None;
    Float v = -7.0;
    EXPECT_EQ(rig.ParseFloatLine(String(c.line), v), ok);
    EXPECT_EQ(v, ok ? c.v : -7.0);
    Float value[1];
    const hiphandle::LineCheck check = hiphandle::ParseNumbers(String(c.line), value);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.value, ok ? 0 : 1);
  }
}

struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(SettingsLinesTest, ReadLineSplitsAtCrAndSkipsOneLf) {
  const std::string hundred(100, 'a');
  const std::string tooLong = std::string(100, 'b') + std::string(150, 'c');
  const ReadCase cases[] = {
      {"CR LF", "1 \r\n2 \r\n", {"1 ", "2 "}},
      {"CR only", "1 \r2 \r", {"1 ", "2 "}},
      {"LF only: one line", "1 \n2 \n", {"1 \n2 \n"}},
      {"LF then CR", "1 \n\r2 ", {"1 \n", "2 "}},
      {"no last line end", "1 \r\n2 ", {"1 ", "2 "}},
      {"empty lines", "1 \r\n\r\n\r2 \r\n", {"1 ", "", "", "2 "}},
      {"CR CR LF", "\r\r\n", {"", ""}},
      {"exactly 100 characters", hundred + "\r\nx\r\n", {hundred, "x"}},
      {"100 characters at the end", hundred, {hundred}},
      {"over-long line", tooLong + "\r\nx\r\n", {std::string(100, 'b'), "x"}},
      {"over-long line with CR only", tooLong + "\rx", {std::string(100, 'b'), "x"}},
      {"empty file", "", {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAllLines(rig, c.bytes), c.lines);
  }
}

// ReadLine reads no byte beyond its allowance: a line that needs more ends where the
// allowance did and says so. The LF of a line end is not looked for once the allowance is
// gone, and a byte looked at and given back is not spent.
TEST_F(SettingsLinesTest, ReadLineKeepsToItsAllowance) {
  const struct {
    const char* what;
    std::string bytes;
    Int64 allowance;
    std::vector<std::string> lines;
    bool ranOut;
    Int64 left;
  } cases[] = {
      {"enough", "1 \r\n2 \r\n", 100, {"1 ", "2 "}, false, 92},
      {"exactly the first line", "1 \r\n2 \r\n", 4, {"1 "}, true, 0},
      {"up to the CR", "1 \r\n2 \r\n", 3, {"1 "}, true, 0},
      {"inside the first line", "1 \r\n2 \r\n", 2, {"1 "}, true, 0},
      {"CR only, the next byte given back", "1 \r2 \r", 4, {"1 ", "2"}, true, 0},
      {"a long line without line end", std::string(5000, 'z'), 300, {std::string(100, 'z')}, true, 0},
      {"nothing allowed", "1 \r\n", 0, {}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hiphandle::ReadBudget budget{c.allowance};
    EXPECT_EQ(ReadAllLines(rig, c.bytes, budget), c.lines);
    EXPECT_EQ(budget.ranOut, c.ranOut);
    EXPECT_EQ(budget.left, c.left);
  }
}

TEST_F(SettingsLinesTest, WriteTextWritesSevenBitBytesWithoutTerminator) {
  const std::string longText(3000, 'z');  // far beyond any settings line
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"1 \r\n", "1 \r\n"},
      {"0 \r\n", std::string("\x30\x20\x0d\x0a")},
      {"", ""},
      {"a\xe9z", "a?z"},
      {longText, longText},
  };
  const std::string path = TempPath("write");
  for (const auto& c : cases) {
    {
      OpenFile f(path, FILEOPEN_WRITE);
      EXPECT_TRUE(rig.WriteText(f.file, String(c.text)));
    }
    EXPECT_EQ(ReadFile(path), c.bytes);
  }
}

TEST_F(SettingsLinesTest, WriteTextReportsAFailedWrite) {
  OpenFile f(TempPath("fail"), FILEOPEN_WRITE);
  hostlayer::hooks::FailWritesAfter(6);
  EXPECT_TRUE(rig.WriteText(f.file, String("1.0 \r\n")));
  EXPECT_FALSE(rig.WriteText(f.file, String("2.0 \r\n")));
}

// Values whose decimal forms are long or unusual all come back exactly through a file.
TEST_F(SettingsLinesTest, EntryListsReadBackExactly) {
  const Float values[] = {0.15, 1.0 / 3.0, -16.5, 1e-7, 1e300, -0.0, 5e-324,
                          std::numeric_limits<Float>::max(), 123456789.125, -2.0 / 7.0};
  const int count = static_cast<int>(std::size(values));
  for (const hiphandle::SettingsFile* kind : {&hiphandle::kPrefFile, &hiphandle::kWalkFile}) {
    BaseContainer written;
    int k = 0;
    auto next = [&] { return values[k++ % count]; };
    for (const hiphandle::SettingsEntry& e : kind->entries) {
      switch (e.kind) {
        case hiphandle::EntryKind::Vector: written.SetVector(e.id, Vector(next(), next(), next())); break;
        case hiphandle::EntryKind::Float: written.SetFloat(e.id, next()); break;
        case hiphandle::EntryKind::Bool: written.SetBool(e.id, true); break;
      }
    }
    const std::string path = TempPath("entries");
    {
      OpenFile f(path, FILEOPEN_WRITE);
      EXPECT_TRUE((rig.*kind->save)(f.file, written));
    }
    BaseContainer read;
    {
      OpenFile f(path, FILEOPEN_READ);
      const hiphandle::LoadReport report = hiphandle::ReadEntries(rig, f.file, *kind, read);
      EXPECT_EQ(report.linesRead, static_cast<Int32>(kind->entries.size()));
      EXPECT_EQ(report.skipped, 0);
      EXPECT_FALSE(report.tooLong);
    }
    for (const hiphandle::SettingsEntry& e : kind->entries) {
      SCOPED_TRACE(e.id);
      switch (e.kind) {
        case hiphandle::EntryKind::Vector: EXPECT_EQ(read.GetVector(e.id), written.GetVector(e.id)); break;
        case hiphandle::EntryKind::Float: EXPECT_EQ(read.GetFloat(e.id), written.GetFloat(e.id)); break;
        case hiphandle::EntryKind::Bool: EXPECT_EQ(read.GetBool(e.id), true); break;
      }
    }
  }
}

// A load reads at most a few kilobytes more than the longest file a save writes: every
// number at its longest text (a sign, 17 digits, the point and a three-digit exponent).
TEST_F(SettingsLinesTest, ReadLimitHoldsTheLongestFileWithKilobytesToSpare) {
  const Float longest = -std::numeric_limits<Float>::min();
  ASSERT_EQ(String::FloatToString(longest, -1, 1, false, '0').GetStd(), "-2.2250738585072014e-308");
  for (const hiphandle::SettingsFile* kind : {&hiphandle::kPrefFile, &hiphandle::kWalkFile}) {
    SCOPED_TRACE(kind->suffix);
    BaseContainer written;
    for (const hiphandle::SettingsEntry& e : kind->entries) {
      if (e.kind == hiphandle::EntryKind::Vector) written.SetVector(e.id, Vector(longest));
      if (e.kind == hiphandle::EntryKind::Float) written.SetFloat(e.id, longest);
    }
    const std::string path = TempPath("longest");
    {
      OpenFile f(path, FILEOPEN_WRITE);
      EXPECT_TRUE((rig.*kind->save)(f.file, written));
    }
    const Int64 size = static_cast<Int64>(ReadFile(path).size());
    EXPECT_GE(hiphandle::ReadLimit(*kind) - size, 1024);
    EXPECT_LE(hiphandle::ReadLimit(*kind) - size, 4096);
  }
}

TEST_F(SettingsLinesTest, SaveStopsAtTheFirstFailedWrite) {
  const std::string path = TempPath("stop");
  BaseContainer bc;
  {
    OpenFile f(path, FILEOPEN_WRITE);
    hostlayer::hooks::FailWritesAfter(12);
    EXPECT_FALSE(rig.SaveWalkFile(f.file, bc));
  }
  EXPECT_EQ(ReadFile(path), "0.0 \r\n0.0 \r\n");
}

}  // namespace
