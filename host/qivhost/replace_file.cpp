// Writes through a temporary file beside the target and a rename.
#include "replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qivhost {

namespace {
// A new file with a unique name beside `path` (never an existing file or link), with the
// permissions any new file gets. -1 with errno set when it cannot be made.
int MakeTempFile(std::string* temp, const std::string& path) {
  *temp = path + ".XXXXXX";
  const int fd = mkstemp(temp->data());
  if (fd < 0) return -1;
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return close(fd);
}
}  // namespace

bool ReplaceFile(const std::string& path, const FileWriter& write, std::string* error) {
  std::string temp;
  errno = 0;
  bool made = MakeTempFile(&temp, path) == 0;
  bool ok = made && write(temp) && std::rename(temp.c_str(), path.c_str()) == 0;
  if (ok) return true;
  const int reason = errno;
  if (made) std::remove(temp.c_str());
  if (error) *error = "cannot write " + path + (reason ? std::string(": ") + std::strerror(reason) : "");
  return false;
}

bool ReplaceFileText(const std::string& path, const std::string& text, std::string* error) {
  return ReplaceFile(
      path,
      [&text](const std::string& temp) {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) return false;
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        return std::fclose(f) == 0 && written;
      },
      error);
}

}  // namespace qivhost
