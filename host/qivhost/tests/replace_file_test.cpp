// Writing through a temporary file: a failed write keeps the old file and leaves nothing.
#include "replace_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_folder.h"

namespace {
namespace fs = std::filesystem;

// Each test starts with a fresh folder that holds file.txt with the text "old".
class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshTestFolder("qivhost_replace");
    target = (dir / "file.txt").string();
    std::ofstream(target) << "old";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Content() const {
    std::ifstream in(target);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts the folder's entries; a count of 1 shows that no temporary file was left beside the
  // target.
  size_t Files() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
  fs::path dir;
  std::string target;
  std::string error;
};

TEST_F(ReplaceFileTest, ReplacesTheWholeFile) {
  ASSERT_TRUE(qivhost::ReplaceFileText(target, "new text", &error)) << error;
  EXPECT_EQ(Content(), "new text");
  EXPECT_EQ(Files(), 1u);
  // The replaced file must stay readable by its owner.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_read, fs::perms::owner_read);
}

TEST_F(ReplaceFileTest, AFailingWriterKeepsTheOldFile) {
  std::string seen;
  EXPECT_FALSE(qivhost::ReplaceFile(
      target,
      [&](const std::string& temp) {
        // The writer gets the temporary path and writes part of the file before reporting failure;
        // the target must still read "old".
        seen = temp;
        std::ofstream(temp) << "half";
        return false;
      },
      &error));
  // The temporary file lies in the target's own folder.
  EXPECT_EQ(fs::path(seen).parent_path(), dir);
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Files(), 1u);
  // rfind at position 0 checks that the message begins with "cannot write " and the target path.
  EXPECT_EQ(error.rfind("cannot write " + target, 0), 0u);
}

TEST_F(ReplaceFileTest, AWriteThatRunsOutOfRoomKeepsTheOldFile) {
  // A file-size limit makes the write itself fail, as a full disk would (root included).
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit drops, to 16 bytes, far below the 100000 bytes written below; the hard
  // limit stays, so the saved limit can be set back.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = qivhost::ReplaceFileText(target, std::string(100000, 'x'), &error);
  // The limit and the signal handler are put back right after the call, so later writes in this
  // test program are not capped.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  // The message ends with the system's text for a file over the size limit.
  EXPECT_EQ(error, "cannot write " + target + ": File too large");
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Files(), 1u);
}

TEST_F(ReplaceFileTest, AMissingFolderIsAnError) {
  const std::string path = (dir / "missing" / "file.txt").string();
  EXPECT_FALSE(qivhost::ReplaceFileText(path, "x", &error));
  // The message ends with the system's text for a missing folder.
  EXPECT_EQ(error, "cannot write " + path + ": No such file or directory");
}

}  // namespace
