// The rig's two settings text files, "pref" and "walk": one entry per line in the fixed
// order of the file's entry list, no header. Vector lines hold three numbers, Float lines
// one, Bool lines "1" or "0"; every number is followed by one space and every line ends
// with CR LF. The writer and the loader of a file share its entry list.
#pragma once

#include <span>

#include "hiphandle.h"

namespace hiphandle {

enum class EntryKind : unsigned char { Vector, Float, Bool };

struct SettingsEntry {
  Int32 id;
  EntryKind kind;
};

struct SettingsFile {
  std::span<const SettingsEntry> entries;  // in line order
  Int32 saveTitle;                         // TITLE_... of the file selector
  Int32 loadTitle;
  const char* suffix;                      // forced on saving; names the kind in messages
  Bool (HipHandle::*save)(BaseFile*, const BaseContainer&);
  // Runs after each loaded entry, as if the artist had set it in the panel; may be null.
  void (*afterLoad)(BaseContainer& bc, Int32 id);
};

extern const SettingsFile kPrefFile;  // 85 lines of pose and posture settings
extern const SettingsFile kWalkFile;  // 23 Float lines of walk settings

// Why a line does not load.
enum class LineProblem : unsigned char {
  None,
  Empty,         // the line holds nothing
  TooLong,       // longer than ReadLine keeps, and the part kept ends before its values do
  NoSpace,       // a value without the space that must follow it
  TooFewValues,  // the line ends before the entry's last value
  EmptyValue,    // an extra space where a value should be
  NotANumber,
  NotFinite,
};

// A line's problem and the value it lies in, counted from 1.
struct LineCheck {
  LineProblem problem = LineProblem::None;
  Int32 value = 0;
};

// Reads values.size() numbers from the start of `line`, each ended by a space, into `values`
// and stops at the first that is missing, lacks its space or is no finite number.
LineCheck ParseNumbers(const String& line, std::span<Float> values);

// What a load found: lines that were not there or could not be used.
struct LoadReport {
  Int32 linesRead = 0;     // whole lines read for entries
  Int32 skipped = 0;       // of them empty, or not numbers (finite ones) where the entry needs them
  Int32 firstSkipped = 0;  // line number of the first skipped line, 0 when none
  LineCheck firstProblem;  // why that line was skipped
  Int64 bytesRead = 0;
  Bool tooLong = false;    // stopped at the read limit before every entry had its line
  Bool sawCR = false;      // a line read ended at a CR
};

// The most bytes a load of `kind` reads: a line of the longest length ReadLine keeps, with
// its CR LF, for every entry. Files the writers make are kilobytes shorter; an endless
// device or a file without line ends stops here.
Int64 ReadLimit(const SettingsFile& kind);

// Writes one line per entry; false as soon as a write fails.
Bool WriteEntries(HipHandle& rig, BaseFile* file, std::span<const SettingsEntry> entries,
                  const BaseContainer& bc);
// Reads one line per entry, at most ReadLimit bytes, and sets the entries whose lines parse
// whole into finite numbers; a missing, empty or unusable line leaves its parameter as it was.
LoadReport ReadEntries(HipHandle& rig, BaseFile* file, const SettingsFile& kind, BaseContainer& bc);

}  // namespace hiphandle
