// Reading and writing the settings text files in the rig's plug-in tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rigtest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Lines of a file whose every line ends with CR LF; "!" marks a missing last line end.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      // Appended rather than "!" + the rest: that form, inlined, sets off a false -Wrestrict
      // warning in GCC 12.
      std::string last = "!";
      last.append(bytes, start, std::string::npos);
      lines.push_back(last);
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace rigtest
