// Saving and loading the settings files: the four button commands around the file
// selector and the byte file, and the rig's line routines.
//
// A save writes a temporary file beside the chosen one and replaces the chosen file only
// when every write succeeded, so a failed save never destroys an earlier file. A load
// applies a line only when all of it parses; anything else leaves the parameter as it was.
#include "hiphandle_settings.h"

#include <vector>

#include "hiphandle_message.h"

namespace hiphandle {
namespace {

// Mac file type 'C4DC' and creator 'ttxt' of the byte file.
constexpr Int32 kMacType = 1127498819;
constexpr Int32 kMacCreator = 1953790068;

// ReadLine keeps at most this many characters of a line.
constexpr Int32 kMaxLineLength = 100;

constexpr UChar kCR = 13;
constexpr UChar kLF = 10;

// Shortest text that reads back to exactly `v`, with at least one fraction digit.
String NumberText(Float v) { return String::FloatToString(v, -1, 1, false, '0'); }

String EntryText(const BaseContainer& bc, const SettingsEntry& e) {
  switch (e.kind) {
    case EntryKind::Vector: {
      const Vector v = bc.GetVector(e.id, Vector());
      return NumberText(v.x) + " " + NumberText(v.y) + " " + NumberText(v.z) + " \r\n";
    }
    case EntryKind::Float:
      return NumberText(bc.GetFloat(e.id, 0.0)) + " \r\n";
    case EntryKind::Bool:
      return bc.GetBool(e.id, false) ? "1 \r\n" : "0 \r\n";
  }
  return String();
}

// Sets the entry from its line; false (nothing set) when the line does not parse whole.
Bool ApplyLine(HipHandle& rig, const String& line, const SettingsEntry& e, BaseContainer& bc) {
  Float x = 0.0, y = 0.0, z = 0.0;
  switch (e.kind) {
    case EntryKind::Vector:
      if (!rig.ParseVectorLine(line, x, y, z)) return false;
      bc.SetVector(e.id, Vector(x, y, z));
      return true;
    case EntryKind::Float:
      if (!rig.ParseFloatLine(line, x)) return false;
      bc.SetFloat(e.id, x);
      return true;
    case EntryKind::Bool:
      if (!rig.ParseFloatLine(line, x)) return false;
      bc.SetBool(e.id, x == 1.0);
      return true;
  }
  return false;
}

// The number that ends at the next space at or after `pos`; moves `pos` behind that space.
// False when there is no space or the text before it is not a number.
Bool NextNumber(const String& line, Int32& pos, Float& v) {
  Int32 space = -1;
  if (!line.FindFirst(" ", &space, pos)) return false;
  Bool error = false;
  v = line.SubStr(pos, space - pos).ToFloat(&error, 0, 0, 10);
  pos = space + 1;
  return !error;
}

Bool ReadByte(BaseFile* file, UChar& c) { return file->ReadBytes(&c, 1, true) == 1; }

// A name beside `target` that no file has yet, so the save never touches another file.
Filename FreeTemporaryName(const Filename& target) {
  Filename temp = target + ".tmp";
  for (Int32 n = 1; GeFExist(temp); ++n) temp = target + (String(".tmp") + String::IntToString(n));
  return temp;
}

void SaveSettings(const MessageContext& m, const SettingsFile& kind) {
  BaseFile* file = BaseFile::Alloc();
  if (!file) return;
  Filename name;
  if (name.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_SAVE, m.Title(kind.saveTitle), kind.suffix)) {
    const Filename temp = FreeTemporaryName(name);
    if (file->Open(temp, FILEOPEN_WRITE, FILEDIALOG_NONE, BYTEORDER_INTEL, kMacType, kMacCreator)) {
      Bool ok = (m.rig->*kind.save)(file, *m.bc);
      ok = file->Close() && ok;
      if (!ok || !GeFRename(temp, name)) GeFKill(temp);
    }
  }
  BaseFile::Free(file);
}

void LoadSettings(const MessageContext& m, const SettingsFile& kind) {
  BaseFile* file = BaseFile::Alloc();
  if (!file) return;
  Filename name;
  if (name.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_LOAD, m.Title(kind.loadTitle), String()) &&
      file->Open(name, FILEOPEN_READ, FILEDIALOG_NONE, BYTEORDER_INTEL, kMacType, kMacCreator)) {
    ReadEntries(*m.rig, file, kind, *m.bc);
  }
  BaseFile::Free(file);
}

}  // namespace

Bool WriteEntries(HipHandle& rig, BaseFile* file, std::span<const SettingsEntry> entries,
                  const BaseContainer& bc) {
  for (const SettingsEntry& e : entries) {
    if (!rig.WriteText(file, EntryText(bc, e))) return false;
  }
  return true;
}

void ReadEntries(HipHandle& rig, BaseFile* file, const SettingsFile& kind, BaseContainer& bc) {
  for (const SettingsEntry& e : kind.entries) {
    String line;
    if (!rig.ReadLine(file, line) || line.IsEmpty()) continue;
    if (ApplyLine(rig, line, e, bc) && kind.afterLoad) kind.afterLoad(bc, e.id);
  }
}

void SavePrefCommand(const MessageContext& m) { SaveSettings(m, kPrefFile); }
void SaveWalkCommand(const MessageContext& m) { SaveSettings(m, kWalkFile); }
void LoadPrefCommand(const MessageContext& m) { LoadSettings(m, kPrefFile); }
void LoadWalkCommand(const MessageContext& m) { LoadSettings(m, kWalkFile); }

}  // namespace hiphandle

// The text as 7-bit bytes, without a terminator; false when the file took fewer bytes.
Bool HipHandle::WriteText(BaseFile* file, String text) {
  const Int32 n = text.GetCStringLen(STRINGENCODING_7BIT);
  std::vector<Char> bytes(static_cast<size_t>(n) + 1, 0);
  text.GetCString(bytes.data(), n + 1, STRINGENCODING_7BIT);
  return file->WriteBytes(bytes.data(), n);
}

// One line: its bytes up to a CR (at most 100 kept, the rest of an over-long line is
// skipped), then the CR and an LF right behind it. A lone LF is an ordinary character.
// False, with `line` untouched, when the file has no byte left.
Bool HipHandle::ReadLine(BaseFile* file, String& line) {
  using namespace hiphandle;
  UChar c = 0;
  if (!ReadByte(file, c)) return false;
  Char kept[kMaxLineLength];
  Int32 count = 0;
  Bool more = true;
  while (more && c != kCR) {
    if (count < kMaxLineLength) kept[count++] = static_cast<Char>(c);
    more = ReadByte(file, c);
  }
  if (more && ReadByte(file, c) && c != kLF) file->Seek(-1, FILESEEK_RELATIVE);
  line.SetCString(kept, count, STRINGENCODING_XBIT);
  return true;
}

// Three numbers, each ended by a space; what follows the third space is ignored.
Bool HipHandle::ParseVectorLine(String line, Float& x, Float& y, Float& z) {
  Int32 pos = 0;
  Float a = 0.0, b = 0.0, c = 0.0;
  if (!hiphandle::NextNumber(line, pos, a) || !hiphandle::NextNumber(line, pos, b) ||
      !hiphandle::NextNumber(line, pos, c))
    return false;
  x = a;
  y = b;
  z = c;
  return true;
}

// The first number of the line, ended by a space.
Bool HipHandle::ParseFloatLine(String line, Float& v) {
  Int32 pos = 0;
  Float a = 0.0;
  if (!hiphandle::NextNumber(line, pos, a)) return false;
  v = a;
  return true;
}

Bool HipHandle::SavePrefFile(BaseFile* file, const BaseContainer& bc) {
  return hiphandle::WriteEntries(*this, file, hiphandle::kPrefFile.entries, bc);
}

Bool HipHandle::SaveWalkFile(BaseFile* file, const BaseContainer& bc) {
  return hiphandle::WriteEntries(*this, file, hiphandle::kWalkFile.entries, bc);
}
