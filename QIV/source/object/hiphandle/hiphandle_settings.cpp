// Saving and loading the settings files: the four button commands around the file
// selector and the byte file, and the rig's line routines.
//
// A save writes a temporary file beside the chosen one and replaces the chosen file only
// when every write succeeded, so a failed save never destroys an earlier file. A load
// applies a line only when all of it parses into finite numbers; anything else leaves the
// parameter as it was. A load reads no more than a settings file can hold, so an endless
// device or a file without line ends cannot hold it up. What a save or load could not do
// is printed on the host's console, naming the file; one that went well says nothing.
#include "hiphandle_settings.h"

#include <vector>

#include "finite_values.h"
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
// A problem when there is no space or the text before it is not a finite number: a NaN or
// an infinity in a rig's settings would spread through every later frame of its walk.
LineProblem NextNumber(const String& line, Int32& pos, Float& v) {
  Int32 space = -1;
  if (!line.FindFirst(" ", &space, pos))
    return pos < line.GetLength() ? LineProblem::NoSpace : LineProblem::TooFewValues;
  if (space == pos) return LineProblem::EmptyValue;
  Bool error = false;
  v = line.SubStr(pos, space - pos).ToFloat(&error, 0, 0, 10);
  pos = space + 1;
  return error ? LineProblem::NotANumber : !IsFinite(v) ? LineProblem::NotFinite : LineProblem::None;
}

Int32 ValueCount(EntryKind kind) { return kind == EntryKind::Vector ? 3 : 1; }

// Why `line` did not load into an entry of `kind`; `cut` when ReadLine kept only its start.
LineCheck SkippedLineProblem(const String& line, EntryKind kind, Bool cut) {
  if (line.IsEmpty()) return {LineProblem::Empty, 0};
  Float values[3];
  LineCheck c = ParseNumbers(line, std::span<Float>(values, ValueCount(kind)));
  // The kept start ended before the values did: they were in the part dropped.
  if (cut && (c.problem == LineProblem::NoSpace || c.problem == LineProblem::TooFewValues))
    c.problem = LineProblem::TooLong;
  return c;
}

// One byte of the load's allowance; false at the end of the file or of the allowance.
Bool ReadByte(BaseFile* file, UChar& c, ReadBudget& budget) {
  if (budget.left <= 0) {
    budget.ranOut = true;
    return false;
  }
  if (file->ReadBytes(&c, 1, true) != 1) return false;
  --budget.left;
  return true;
}

// ---------------------------------------------------------------------------------------
// Console messages. Each names the kind of settings and the file, and says what went wrong.

String Counted(Int64 n, const char* one, const char* many) {
  return String::IntToString(n) + " " + (n == 1 ? one : many);
}

void Report(const char* what, const SettingsFile& kind, const char* preposition, const Filename& name,
            const String& problem) {
  ConsolePrint(String(what) + " " + kind.suffix + " settings " + preposition + " " + name.GetString() + ": " + problem);
}

// Why `name` could not be opened to read.
const char* ReadProblem(const Filename& name) {
  const Filename folder = name.GetDirectory();
  if (GeFExist(name, true)) return "it is a folder";
  if (folder.Content() && !GeFExist(folder, true)) return "no such folder";
  if (!GeFExist(name)) return "no such file";
  return "it cannot be opened";
}

// Why no file could be made beside `name`.
const char* CreateProblem(const Filename& name) {
  const Filename folder = name.GetDirectory();
  if (folder.Content() && !GeFExist(folder, true)) return "no such folder";
  return "the folder cannot be written";
}

// What was wrong with a skipped line of an entry of `kind`.
String LineProblemText(const LineCheck& c, EntryKind kind) {
  const Int32 count = ValueCount(kind);
  const String value = count == 1 ? String("its value") : String("value ") + String::IntToString(c.value);
  switch (c.problem) {
    case LineProblem::None: break;
    case LineProblem::Empty: return "it is empty";
    case LineProblem::TooLong: return String("it is longer than ") + String::IntToString(kMaxLineLength) + " characters";
    case LineProblem::NoSpace: return String("no space after ") + value;
    case LineProblem::TooFewValues:
      return String("it holds only ") + String::IntToString(c.value - 1) + " of " + String::IntToString(count) + " values";
    case LineProblem::EmptyValue: return String("an extra space where ") + value + " should be";
    case LineProblem::NotANumber: return value + " is not a number";
    case LineProblem::NotFinite: return value + " is not a finite number";
  }
  return String();
}

// Nothing when every entry had a whole line that loaded. A file whose lines end with LF
// alone reads as one line, so a load that read bytes but no CR says how lines must end; a
// skipped line says what was wrong with it, the first of several.
void ReportLoad(const Filename& name, const SettingsFile& kind, const LoadReport& r) {
  const Int64 lines = static_cast<Int64>(kind.entries.size());
  String problem;
  if (r.tooLong) {
    problem = String("too long for a ") + kind.suffix + " file, stopped after " +
              Counted(r.bytesRead, "byte", "bytes") + " in line " + String::IntToString(r.linesRead + 1) + " of " +
              String::IntToString(lines);
  } else if (r.linesRead < lines) {
    problem = String("ended after ") + String::IntToString(r.linesRead) + " of " + Counted(lines, "line", "lines");
  }
  if (problem.Content() && !r.sawCR && r.bytesRead > 0) problem += ", with no CR: lines must end with CR LF";
  if (r.skipped > 0) {
    if (problem.Content()) problem += "; ";
    problem += r.skipped == 1 ? String("line ") + String::IntToString(r.firstSkipped) + " skipped"
                              : Counted(r.skipped, "line", "lines") + " skipped, the first is line " +
                                    String::IntToString(r.firstSkipped);
    problem += String(": ") + LineProblemText(r.firstProblem, kind.entries[r.firstSkipped - 1].kind);
  }
  if (problem.Content()) Report("Could not fully load", kind, "from", name, problem);
}

// ---------------------------------------------------------------------------------------

// A name beside `target` that nothing has yet, so the save never touches another file.
Filename FreeTemporaryName(const Filename& target) {
  Filename temp = target + ".tmp";
  for (Int32 n = 1; GeFExist(temp) || GeFExist(temp, true); ++n)
    temp = target + (String(".tmp") + String::IntToString(n));
  return temp;
}

// Writes the file as a temporary one beside `name` that then replaces it. What went wrong,
// or null when saved; a failed save leaves no temporary file.
const char* WriteThroughTemporary(const MessageContext& m, const SettingsFile& kind, BaseFile* file,
                                  const Filename& name) {
  if (GeFExist(name, true)) return "it is a folder";
  const Filename temp = FreeTemporaryName(name);
  if (!file->Open(temp, FILEOPEN_WRITE, FILEDIALOG_NONE, BYTEORDER_INTEL, kMacType, kMacCreator))
    return CreateProblem(name);
  Bool ok = (m.rig->*kind.save)(file, *m.bc);
  ok = file->Close() && ok;
  const char* problem = !ok ? "writing failed" : !GeFRename(temp, name) ? "the file could not be replaced" : nullptr;
  if (problem) GeFKill(temp);
  return problem;
}

void SaveSettings(const MessageContext& m, const SettingsFile& kind) {
  BaseFile* file = BaseFile::Alloc();
  if (!file) {
    ConsolePrint(String("Could not save ") + kind.suffix + " settings: out of memory");
    return;
  }
  Filename name;
  if (name.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_SAVE, m.Title(kind.saveTitle), kind.suffix)) {
    const char* problem = WriteThroughTemporary(m, kind, file, name);
    if (problem) Report("Could not save", kind, "to", name, problem);
  }
  BaseFile::Free(file);
}

void LoadSettings(const MessageContext& m, const SettingsFile& kind) {
  BaseFile* file = BaseFile::Alloc();
  if (!file) {
    ConsolePrint(String("Could not load ") + kind.suffix + " settings: out of memory");
    return;
  }
  Filename name;
  if (name.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_LOAD, m.Title(kind.loadTitle), String())) {
    if (file->Open(name, FILEOPEN_READ, FILEDIALOG_NONE, BYTEORDER_INTEL, kMacType, kMacCreator)) {
      ReportLoad(name, kind, ReadEntries(*m.rig, file, kind, *m.bc));
    } else {
      Report("Could not load", kind, "from", name, ReadProblem(name));
    }
  }
  BaseFile::Free(file);
}

}  // namespace

Int64 ReadLimit(const SettingsFile& kind) {
  return static_cast<Int64>(kind.entries.size()) * (kMaxLineLength + 2);
}

Bool WriteEntries(HipHandle& rig, BaseFile* file, std::span<const SettingsEntry> entries,
                  const BaseContainer& bc) {
  for (const SettingsEntry& e : entries) {
    if (!rig.WriteText(file, EntryText(bc, e))) return false;
  }
  return true;
}

// Past the end of the file or of the allowance no later entry finds its line either. A line
// cut off by the allowance is not applied.
LoadReport ReadEntries(HipHandle& rig, BaseFile* file, const SettingsFile& kind, BaseContainer& bc) {
  LoadReport report;
  ReadBudget budget{ReadLimit(kind)};
  for (const SettingsEntry& e : kind.entries) {
    String line;
    if (!rig.ReadLine(file, line, budget) || budget.ranOut) break;
    ++report.linesRead;
    if (!line.IsEmpty() && ApplyLine(rig, line, e, bc)) {
      if (kind.afterLoad) kind.afterLoad(bc, e.id);
    } else {
      if (report.skipped == 0) {
        report.firstSkipped = report.linesRead;
        report.firstProblem = SkippedLineProblem(line, e.kind, budget.lineCut);
      }
      ++report.skipped;
    }
  }
  report.bytesRead = ReadLimit(kind) - budget.left;
  report.tooLong = budget.ranOut;
  report.sawCR = budget.sawCR;
  return report;
}

LineCheck ParseNumbers(const String& line, std::span<Float> values) {
  Int32 pos = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const LineProblem problem = NextNumber(line, pos, values[i]);
    if (problem != LineProblem::None) return {problem, static_cast<Int32>(i) + 1};
  }
  return {};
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
// skipped, with budget.lineCut set), then the CR and an LF right behind it. A lone LF is an
// ordinary character. Reads no more than `budget` allows: a line that needs more ends
// there, with budget.ranOut set. False, with `line` untouched, when no byte is left at its
// start.
Bool HipHandle::ReadLine(BaseFile* file, String& line, hiphandle::ReadBudget& budget) {
  using namespace hiphandle;
  UChar c = 0;
  if (!ReadByte(file, c, budget)) return false;
  Char kept[kMaxLineLength];
  Int32 count = 0;
  Bool more = true;
  budget.lineCut = false;
  while (more && c != kCR) {
    if (count < kMaxLineLength)
      kept[count++] = static_cast<Char>(c);
    else
      budget.lineCut = true;
    more = ReadByte(file, c, budget);
  }
  if (more) budget.sawCR = true;  // the loop stopped at a CR
  // A byte after the CR that is no LF begins the next line: back to it, and its byte is
  // not spent. The look at it spends nothing when the allowance is gone.
  if (more && budget.left > 0 && ReadByte(file, c, budget) && c != kLF && file->Seek(-1, FILESEEK_RELATIVE))
    ++budget.left;
  line.SetCString(kept, count, STRINGENCODING_XBIT);
  return true;
}

// Three numbers, each ended by a space; what follows the third space is ignored.
Bool HipHandle::ParseVectorLine(String line, Float& x, Float& y, Float& z) {
  Float v[3];
  if (hiphandle::ParseNumbers(line, v).problem != hiphandle::LineProblem::None) return false;
  x = v[0];
  y = v[1];
  z = v[2];
  return true;
}

// The first number of the line, ended by a space.
Bool HipHandle::ParseFloatLine(String line, Float& v) {
  Float a[1];
  if (hiphandle::ParseNumbers(line, a).problem != hiphandle::LineProblem::None) return false;
  v = a[0];
  return true;
}

Bool HipHandle::SavePrefFile(BaseFile* file, const BaseContainer& bc) {
  return hiphandle::WriteEntries(*this, file, hiphandle::kPrefFile.entries, bc);
}

Bool HipHandle::SaveWalkFile(BaseFile* file, const BaseContainer& bc) {
  return hiphandle::WriteEntries(*this, file, hiphandle::kWalkFile.entries, bc);
}
