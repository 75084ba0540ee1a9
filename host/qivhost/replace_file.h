// Replacing a file as a whole: the new content goes to a new temporary file beside the
// target, which is then renamed over it, so a failed write leaves the old file as it was.
#pragma once

#include <functional>
#include <string>

namespace qivhost {

// `write` fills the (empty, freshly made) temporary file at `tempPath`; false when it
// could not.
using FileWriter = std::function<bool(const std::string& tempPath)>;

// False with *error ("cannot write PATH: reason") when writing or renaming fails; the
// temporary file is removed then.
bool ReplaceFile(const std::string& path, const FileWriter& write, std::string* error);
bool ReplaceFileText(const std::string& path, const std::string& text, std::string* error);

}  // namespace qivhost
