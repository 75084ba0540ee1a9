// Fuzz target of the rig's settings-file loader: the input bytes are a file that goes
// through ReadLine, the line parsers and the entry application, once as a "pref" file and
// once as a "walk" file. Beyond crashes and sanitizer reports it checks that whatever was
// loaded is saved and loaded back to exactly the same values, every saved line loading.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hiphandle.h"
#include "hiphandle_settings.h"

namespace {

using hiphandle::EntryKind;
using hiphandle::SettingsEntry;
using hiphandle::SettingsFile;

std::string TempPath(const char* what) {
  return std::string(P_tmpdir) + "/qiv_settings_fuzz_" + std::to_string(getpid()) + "_" + what;
}

const std::string kInput = TempPath("input");
const std::string kSaved = TempPath("saved");

void RemoveTempFiles() {
  std::remove(kInput.c_str());
  std::remove(kSaved.c_str());
}

void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) __builtin_trap();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) __builtin_trap();
  std::fclose(f);
}

hiphandle::LoadReport Load(HipHandle& rig, const std::string& path, const SettingsFile& kind, BaseContainer& bc) {
  BaseFile* file = BaseFile::Alloc();
  if (!file || !file->Open(Filename(path.c_str()), FILEOPEN_READ)) __builtin_trap();
  const hiphandle::LoadReport report = hiphandle::ReadEntries(rig, file, kind, bc);
  BaseFile::Free(file);
  return report;
}

void Save(HipHandle& rig, const std::string& path, const SettingsFile& kind, const BaseContainer& bc) {
  BaseFile* file = BaseFile::Alloc();
  if (!file || !file->Open(Filename(path.c_str()), FILEOPEN_WRITE)) __builtin_trap();
  if (!(rig.*kind.save)(file, bc)) __builtin_trap();
  BaseFile::Free(file);
}

// Equal, a NaN matching a NaN.
bool Same(Float a, Float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameEntry(const BaseContainer& a, const BaseContainer& b, const SettingsEntry& e) {
  switch (e.kind) {
    case EntryKind::Vector: {
      const Vector u = a.GetVector(e.id), v = b.GetVector(e.id);
      return Same(u.x, v.x) && Same(u.y, v.y) && Same(u.z, v.z);
    }
    case EntryKind::Float: return Same(a.GetFloat(e.id), b.GetFloat(e.id));
    case EntryKind::Bool: return a.GetBool(e.id) == b.GetBool(e.id);
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool cleanupRegistered = std::atexit(RemoveTempFiles) == 0;
  (void)cleanupRegistered;
  WriteAll(kInput, data, size);
  HipHandle rig;
  for (const SettingsFile* kind : {&hiphandle::kPrefFile, &hiphandle::kWalkFile}) {
    BaseContainer loaded;
    Load(rig, kInput, *kind, loaded);
    Save(rig, kSaved, *kind, loaded);
    BaseContainer reloaded;
    const hiphandle::LoadReport report = Load(rig, kSaved, *kind, reloaded);
    if (report.linesRead != static_cast<Int32>(kind->entries.size()) || report.skipped != 0 || report.tooLong)
      __builtin_trap();
    for (const SettingsEntry& e : kind->entries)
      if (!SameEntry(loaded, reloaded, e)) __builtin_trap();
  }
  return 0;
}
