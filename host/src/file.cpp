// The scripted file selector, file-system calls and byte files.
#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "api_file.h"
#include "api_plugin.h"
#include "hostlayer/host.h"
#include "leaf_hooks.h"

namespace fs = std::filesystem;

namespace {

// Queued answers of the file selector; an empty optional is a cancel.
std::deque<std::optional<std::string>> g_answers;
std::vector<hostlayer::FileRequest> g_requests;

// Test hook: byte-file writes fail once their total since the hook was set would pass
// the limit (-1: no limit).
Int64 g_writeLimit = -1;
Int64 g_bytesWritten = 0;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A pipe opened the plain way waits for a writer. Opened without waiting and then made
// blocking again, it gives what writers send and ends when none is left.
std::FILE* OpenToRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  std::FILE* file = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "rb") : nullptr;
  if (!file) ::close(fd);
  return file;
}

}  // namespace

namespace hostlayer {

void QueueFileAnswer(const std::string& path) { g_answers.emplace_back(path); }
void QueueFileCancel() { g_answers.emplace_back(std::nullopt); }
const std::vector<FileRequest>& FileRequests() { return g_requests; }
void ClearFileRequests() { g_requests.clear(); }

void ResetFileHooks() {
  g_answers.clear();
  g_requests.clear();
  hooks::FailWritesAfter(-1);
}

namespace hooks {
void FailWritesAfter(Int64 bytes) {
  g_writeLimit = bytes < 0 ? -1 : bytes;
  g_bytesWritten = 0;
}
}  // namespace hooks

}  // namespace hostlayer

Bool Filename::FileSelect(FILESELECTTYPE type, FILESELECT mode, const String& title,
                          const String& forceSuffix) {
  hostlayer::FileRequest request;
  request.type = type;
  request.mode = mode;
  request.title = title.GetStd();
  request.suffix = forceSuffix.GetStd();
  std::optional<std::string> answer;
  if (!g_answers.empty()) {
    answer = std::move(g_answers.front());
    g_answers.pop_front();
  }
  if (answer) {
    const std::string tail = "." + request.suffix;
    if (mode == FILESELECT_SAVE && !request.suffix.empty() && !EndsWith(*answer, tail)) *answer += tail;
    request.cancelled = false;
    request.answer = *answer;
    path_ = String(*answer);
  }
  g_requests.push_back(std::move(request));
  return answer.has_value();
}

Filename Filename::GetDirectory() const {
  return Filename(String(fs::path(path_.GetStd()).parent_path().string()));
}

Bool GeFRename(const Filename& from, const Filename& to) {
  return std::rename(from.GetString().c_str(), to.GetString().c_str()) == 0;
}

// Files only: a folder is neither deleted nor reported as existing.
Bool GeFKill(const Filename& name) {
  const std::string path = name.GetString().GetStd();
  std::error_code ec;
  if (IsFolder(path)) return false;
  return fs::remove(path, ec);
}

Bool GeFExist(const Filename& name, Bool isFolder) {
  const std::string path = name.GetString().GetStd();
  std::error_code ec;
  return fs::exists(path, ec) && IsFolder(path) == isFolder;
}

BaseFile* BaseFile::Alloc() {
  if (!HostAllocationAllowed()) return nullptr;
  return new (std::nothrow) BaseFile();
}

void BaseFile::Free(BaseFile*& file) {
  delete file;
  file = nullptr;
}

BaseFile::~BaseFile() { Close(); }

Bool BaseFile::Open(const Filename& name, FILEOPEN mode, FILEDIALOG /*dialog*/, BYTEORDER /*order*/,
                    Int32 /*macType*/, Int32 /*macCreator*/) {
  Close();
  const std::string path = name.GetString().GetStd();
  // fopen reads a folder on some systems; it is never a byte file.
  if ((mode != FILEOPEN_READ && mode != FILEOPEN_WRITE) || IsFolder(path)) return false;
  file_ = mode == FILEOPEN_READ ? OpenToRead(path) : std::fopen(path.c_str(), "wb");
  mode_ = mode;
  return file_ != nullptr;
}

// False when no file was open or closing it failed.
Bool BaseFile::Close() {
  if (!file_) return false;
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok;
}

// Short reads are never an error here, so `justTry` changes nothing.
Int64 BaseFile::ReadBytes(void* data, Int64 len, Bool /*justTry*/) {
  if (!file_ || mode_ != FILEOPEN_READ || !data || len <= 0) return 0;
  return static_cast<Int64>(std::fread(data, 1, static_cast<size_t>(len), file_));
}

Bool BaseFile::WriteBytes(const void* data, Int64 len) {
  if (!file_ || mode_ != FILEOPEN_WRITE || len < 0 || (!data && len > 0)) return false;
  if (g_writeLimit >= 0 && g_bytesWritten + len > g_writeLimit) return false;
  const size_t written = len == 0 ? 0 : std::fwrite(data, 1, static_cast<size_t>(len), file_);
  g_bytesWritten += static_cast<Int64>(written);
  return static_cast<Int64>(written) == len;
}

Bool BaseFile::Seek(Int64 pos, FILESEEK mode) {
  if (!file_) return false;
  const int whence = mode == FILESEEK_START ? SEEK_SET : mode == FILESEEK_RELATIVE ? SEEK_CUR : -1;
  if (whence < 0) return false;
  return std::fseek(file_, static_cast<long>(pos), whence) == 0;
}

// 0 when no file is open.
Int64 BaseFile::GetPosition() const {
  if (!file_) return 0;
  return static_cast<Int64>(std::ftell(file_));
}

// 0 when no file is open. Counts bytes still buffered for writing.
Int64 BaseFile::GetLength() const {
  if (!file_) return 0;
  const long pos = std::ftell(file_);
  if (pos < 0 || std::fseek(file_, 0, SEEK_END) != 0) return 0;
  const long len = std::ftell(file_);
  std::fseek(file_, pos, SEEK_SET);
  return len < 0 ? 0 : static_cast<Int64>(len);
}
