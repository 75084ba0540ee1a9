// Resources of this plug-in library: its res/ folder beside the library file, its string
// resource res/strings.str ("ID \"text\"" per line, '#' comments) and its bitmaps.
#include <dlfcn.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "plugin_api.h"

GeResource g_resource;

namespace {
// A function-local static is built on first use, so it exists whenever Init or GeLoadString runs.
std::map<Int32, String>& Strings() {
  static std::map<Int32, String> strings;
  return strings;
}

// Parses `"text"` with \" and \\ escapes; false when the quotes are not closed.
bool ParseQuoted(std::istringstream& in, std::string* out) {
  char c;
  // >> skips leading whitespace, so only the first character after it has to be the opening quote.
  if (!(in >> c) || c != '"') return false;
  out->clear();
  while (in.get(c)) {
    if (c == '"') return true;
    // A backslash takes the next character literally, so \" gives " and \n gives n. A backslash as
    // the last character fails.
    if (c == '\\' && !in.get(c)) return false;
    out->push_back(c);
  }
  return false;
}
}  // namespace

String GetPluginResourcePath() {
  Dl_info info;
  // Asking dladdr about a function of this library gives the path of the library file. If it
  // cannot, the result is an empty String.
  if (!dladdr(reinterpret_cast<void*>(&GetPluginResourcePath), &info) || !info.dli_fname) return String();
  std::string path = info.dli_fname;
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  return String(dir + "/res");
}

Bool GeResource::Init() {
  std::ifstream in(GetPluginResourcePath().GetStd() + "/strings.str", std::ios::binary);
  if (!in) return false;
  std::map<Int32, String> strings;
  std::string line;
  while (std::getline(in, line)) {
    // Strips the \r of files with CRLF line endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string first;
    // Skips blank lines and lines whose first word starts with '#'.
    if (!(words >> first) || first[0] == '#') continue;
    std::string text;
    try {
      size_t used = 0;
      Int32 id = std::stoi(first, &used);
      // A first word with trailing characters, such as 12x, fails the whole load. So does a
      // non-number or an out-of-range number, because stoi throws and the catch below returns
      // false. Text after the closing quote is not checked. A repeated id keeps its last text.
      if (used != first.size() || !ParseQuoted(words, &text)) return false;
      strings[id] = String(text);
    } catch (...) {
      return false;
    }
  }
  // The new strings replace the old ones only after every line has parsed, so a failed load keeps
  // the strings loaded before.
  Strings() = std::move(strings);
  loaded_ = true;
  return true;
}

String GeLoadString(Int32 id) {
  auto it = Strings().find(id);
  // An id the file does not define gives an empty String.
  return it == Strings().end() ? String() : it->second;
}

AutoBitmap::AutoBitmap(const String& name, Float scale) {
  bitmap_ = HostLoadBitmap((GetPluginResourcePath().GetStd() + "/" + name.GetStd()).c_str(), scale);
}

AutoBitmap::~AutoBitmap() { HostFreeBitmap(bitmap_); }
