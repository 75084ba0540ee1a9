// File selector, file-system calls and byte files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plugin_api.h"
#include "hostlayer/host.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder (tests may run in parallel processes).
class FileTest : public ::testing::Test {
 protected:
  // Each test starts from the default hook state, so answers still queued, write limits and
  // refused allocations left by an earlier test cannot affect it.
  void SetUp() override {
    hostlayer::hooks::Reset();
    dir = FreshTestFolder("hostfile");
  }
  // Resetting the hooks again keeps this test's hook settings from reaching the next test.
  // remove_all deletes the folder along with everything the test wrote in it.
  void TearDown() override {
    hostlayer::hooks::Reset();
    fs::remove_all(dir);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement and
    // the bytes are on disk before the next line runs.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes. A missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

}  // namespace

// The four queued entries are used one per FileSelect call, in queue order. The fifth call finds
// the queue empty.
TEST_F(FileTest, SelectorAnswersInOrderAndRecordsRequests) {
  hostlayer::QueueFileAnswer("/a/rig");
  hostlayer::QueueFileAnswer("/a/rig.pref");
  hostlayer::QueueFileCancel();
  hostlayer::QueueFileAnswer("/a/walk");
  struct Case {
    FILESELECT mode;
    const char* suffix;
    bool ok;
    const char* name;
  };
  // Trace: the saved answer /a/rig gains .pref. /a/rig.pref already ends in it and stays as it is.
  // The cancel returns false and keeps /old. A load keeps /a/walk unchanged. The empty queue also
  // returns false.
  const Case cases[] = {
      {FILESELECT_SAVE, "pref", true, "/a/rig.pref"},   // suffix added
      {FILESELECT_SAVE, "pref", true, "/a/rig.pref"},   // already there
      {FILESELECT_SAVE, "walk", false, "/old"},         // cancelled: name kept
      {FILESELECT_LOAD, "walk", true, "/a/walk"},       // never added on load
      {FILESELECT_LOAD, "", false, "/old"},             // empty queue cancels
  };
  for (const Case& c : cases) {
    // Starting every case from /old shows that a cancel leaves the name as it was.
    Filename name("/old");
    EXPECT_EQ(name.FileSelect(FILESELECTTYPE_ANYTHING, c.mode, "Title", c.suffix), c.ok);
    EXPECT_EQ(name.GetString().GetStd(), c.name);
  }
  // Every call is logged, including the cancelled ones. The logged answer is the final name, so
  // the first entry holds /a/rig.pref rather than /a/rig. A cancelled entry holds an empty answer.
  const auto& log = hostlayer::FileRequests();
  ASSERT_EQ(log.size(), 5u);
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].type, FILESELECTTYPE_ANYTHING);
    EXPECT_EQ(log[i].mode, cases[i].mode);
    EXPECT_EQ(log[i].title, "Title");
    EXPECT_EQ(log[i].suffix, cases[i].suffix);
    EXPECT_EQ(log[i].cancelled, !cases[i].ok);
    EXPECT_EQ(log[i].answer, cases[i].ok ? cases[i].name : "");
  }
  hostlayer::ClearFileRequests();
  EXPECT_TRUE(hostlayer::FileRequests().empty());
}

// Reset drops the queued /x, so the select finds nothing and reports a cancel.
TEST_F(FileTest, ResetEmptiesTheQueue) {
  hostlayer::QueueFileAnswer("/x");
  hostlayer::hooks::Reset();
  Filename name;
  EXPECT_FALSE(name.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_LOAD, "t"));
}

TEST_F(FileTest, RenameReplacesKillDeletesExistChecks) {
  WriteFile(Path("a"), "new");
  WriteFile(Path("b"), "old");
  EXPECT_TRUE(GeFExist(Filename(Path("a").c_str())));
  // Renaming onto an existing file replaces it. The failed rename two lines below leaves b's
  // contents untouched.
  EXPECT_TRUE(GeFRename(Filename(Path("a").c_str()), Filename(Path("b").c_str())));
  EXPECT_FALSE(GeFExist(Filename(Path("a").c_str())));
  EXPECT_EQ(ReadFile(Path("b")), "new");
  EXPECT_FALSE(GeFRename(Filename(Path("missing").c_str()), Filename(Path("b").c_str())));
  EXPECT_EQ(ReadFile(Path("b")), "new");

  EXPECT_TRUE(GeFKill(Filename(Path("b").c_str())));
  EXPECT_FALSE(GeFExist(Filename(Path("b").c_str())));
  EXPECT_FALSE(GeFKill(Filename(Path("b").c_str())));
  EXPECT_FALSE(GeFKill(Filename(dir.string().c_str())));  // a folder is not a file
  EXPECT_TRUE(fs::is_directory(dir));
  // Without the second argument, GeFExist answers only for files, so an existing folder gives
  // false.
  EXPECT_FALSE(GeFExist(Filename(dir.string().c_str())));
}

TEST_F(FileTest, ExistTellsFilesFromFolders) {
  WriteFile(Path("f"), "x");
  const struct {
    std::string path;
    bool file, folder;
  } cases[] = {{Path("f"), true, false}, {dir.string(), false, true}, {Path("missing"), false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(GeFExist(Filename(c.path.c_str())), c.file) << c.path;
    // Passing true asks whether a folder exists, so the folder and file results are swapped for
    // the first two cases.
    EXPECT_EQ(GeFExist(Filename(c.path.c_str()), true), c.folder) << c.path;
  }
}

TEST_F(FileTest, DirectoryIsTheFolderPart) {
  EXPECT_EQ(Filename("/a/b/c.pref").GetDirectory().GetString().GetStd(), "/a/b");
  // The root keeps its slash, while a bare name with no slash has an empty folder part.
  EXPECT_EQ(Filename("/c.pref").GetDirectory().GetString().GetStd(), "/");
  EXPECT_EQ(Filename("c.pref").GetDirectory().GetString().GetStd(), "");
}

// A pipe that no one writes to reads as an empty file instead of waiting for a writer.
TEST_F(FileTest, PipeWithoutWriterReadsAsEmpty) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  BaseFile* file = BaseFile::Alloc();
  ASSERT_TRUE(file->Open(Filename(Path("pipe").c_str()), FILEOPEN_READ));
  char c = 0;
  // With the third argument true, ReadBytes returns the count it actually read, which is 0 here.
  EXPECT_EQ(file->ReadBytes(&c, 1, true), 0);
  BaseFile::Free(file);
}

TEST_F(FileTest, WritesThenReadsByteByByteWithSeeks) {
  BaseFile* file = BaseFile::Alloc();
  ASSERT_NE(file, nullptr);
  const Filename name(Path("data.bin").c_str());
  // The extra arguments leave the written bytes unchanged: the file holds exactly the five bytes
  // checked further down.
  ASSERT_TRUE(file->Open(name, FILEOPEN_WRITE, FILEDIALOG_NONE, BYTEORDER_INTEL, 1127498819, 1953790068));
  // The \r\n pair is stored as is, with no line-ending translation.
  EXPECT_TRUE(file->WriteBytes("ab\r\n", 4));
  EXPECT_TRUE(file->WriteBytes("c", 1));
  EXPECT_EQ(file->GetPosition(), 5);
  EXPECT_EQ(file->GetLength(), 5);
  EXPECT_EQ(file->ReadBytes(nullptr, 0), 0);
  BaseFile::Free(file);
  // Free takes the pointer by reference and sets it to null.
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(ReadFile(Path("data.bin")), "ab\r\nc");

  file = BaseFile::Alloc();
  ASSERT_TRUE(file->Open(name, FILEOPEN_READ));
  EXPECT_EQ(file->GetLength(), 5);
  EXPECT_FALSE(file->WriteBytes("x", 1));  // opened for reading
  std::string got;
  char c = 0;
  while (file->ReadBytes(&c, 1, true) == 1) got += c;
  EXPECT_EQ(got, "ab\r\nc");
  EXPECT_EQ(file->ReadBytes(&c, 1, true), 0);  // still at the end

  // After the loop the position is 5, the end of the file, so a relative step of -1 lands on 4.
  EXPECT_TRUE(file->Seek(-1, FILESEEK_RELATIVE));
  EXPECT_EQ(file->GetPosition(), 4);
  EXPECT_EQ(file->ReadBytes(&c, 1, true), 1);
  EXPECT_EQ(c, 'c');
  EXPECT_TRUE(file->Seek(1, FILESEEK_START));
  char two[2];
  // This reads from position 1 and leaves the position at 3.
  EXPECT_EQ(file->ReadBytes(two, 2), 2);
  EXPECT_EQ(std::string(two, 2), "b\r");
  EXPECT_FALSE(file->Seek(-10, FILESEEK_RELATIVE));  // before the start
  char many[16];
  // The failed seek left the position at 3, so only \n and c remain. A short read with true
  // returns 2 instead of failing.
  EXPECT_EQ(file->ReadBytes(many, sizeof many, true), 2);  // what is left
  BaseFile::Free(file);
}

TEST_F(FileTest, OpenForWritingTruncates) {
  WriteFile(Path("t"), "long old text");
  BaseFile* file = BaseFile::Alloc();
  ASSERT_TRUE(file->Open(Filename(Path("t").c_str()), FILEOPEN_WRITE));
  EXPECT_TRUE(file->WriteBytes("new", 3));
  BaseFile::Free(file);
  EXPECT_EQ(ReadFile(Path("t")), "new");
}

TEST_F(FileTest, OpenFailsForMissingFileOrFolder) {
  BaseFile* file = BaseFile::Alloc();
  ASSERT_NE(file, nullptr);
  const struct {
    std::string path;
    FILEOPEN mode;
  } cases[] = {{Path("missing"), FILEOPEN_READ},
               {dir.string(), FILEOPEN_READ},
               {dir.string(), FILEOPEN_WRITE},
               {Path("no/such/folder/f"), FILEOPEN_WRITE}};
  for (const auto& c : cases) {
    // One BaseFile is reused for every case. After each failed Open, reads return 0 and writes
    // fail.
    EXPECT_FALSE(file->Open(Filename(c.path.c_str()), c.mode)) << c.path;
    char b;
    EXPECT_EQ(file->ReadBytes(&b, 1), 0);
    EXPECT_FALSE(file->WriteBytes("x", 1));
  }
  BaseFile::Free(file);
}

TEST_F(FileTest, WritesFailPastTheHookLimit) {
  // The limit counts bytes written since it was set. A write that would go past it fails as a
  // whole and is not counted: 4, then 4+3=7 fails, 4+2=6 fits, 6+1 fails. Setting -1 lifts the
  // limit.
  hostlayer::hooks::FailWritesAfter(6);
  BaseFile* file = BaseFile::Alloc();
  ASSERT_TRUE(file->Open(Filename(Path("w").c_str()), FILEOPEN_WRITE));
  EXPECT_TRUE(file->WriteBytes("abcd", 4));
  EXPECT_FALSE(file->WriteBytes("efg", 3));  // 7 > 6: nothing written
  EXPECT_TRUE(file->WriteBytes("ef", 2));    // exactly 6 fits
  EXPECT_FALSE(file->WriteBytes("g", 1));
  hostlayer::hooks::FailWritesAfter(-1);
  EXPECT_TRUE(file->WriteBytes("h", 1));
  BaseFile::Free(file);
  EXPECT_EQ(ReadFile(Path("w")), "abcdefh");
}

TEST_F(FileTest, HookLimitCountsAllFilesSinceSet) {
  BaseFile* a = BaseFile::Alloc();
  BaseFile* b = BaseFile::Alloc();
  ASSERT_TRUE(a->Open(Filename(Path("a").c_str()), FILEOPEN_WRITE));
  ASSERT_TRUE(b->Open(Filename(Path("b").c_str()), FILEOPEN_WRITE));
  EXPECT_TRUE(a->WriteBytes("before", 6));  // not counted: the hook is set afterwards
  hostlayer::hooks::FailWritesAfter(3);
  EXPECT_TRUE(a->WriteBytes("12", 2));
  // The count is shared by both files: a's 2 bytes plus b's 2 makes 4, which is over 3, while b's
  // single byte makes exactly 3.
  EXPECT_FALSE(b->WriteBytes("34", 2));
  EXPECT_TRUE(b->WriteBytes("3", 1));
  BaseFile::Free(a);
  BaseFile::Free(b);
}

TEST_F(FileTest, AllocRefusedByHost) {
  // Only the next allocation is refused, so the following Alloc succeeds.
  hostlayer::hooks::RefuseNextAllocations(1);
  EXPECT_EQ(BaseFile::Alloc(), nullptr);
  BaseFile* file = BaseFile::Alloc();
  EXPECT_NE(file, nullptr);
  BaseFile::Free(file);
  // The first Free set file to null, so this call exercises the null case.
  BaseFile::Free(file);  // null is fine
}
