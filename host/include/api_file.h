// File names, the file selector, byte files, and the noise function.
#pragma once

#include <cstdio>

#include "api_math.h"
#include "api_string.h"

// Host types keep default visibility inside plug-ins built with hidden visibility.
#pragma GCC visibility push(default)

enum FILESELECTTYPE : Int32 { FILESELECTTYPE_ANYTHING = 0 };
enum FILESELECT : Int32 { FILESELECT_LOAD = 0, FILESELECT_SAVE = 1 };
enum FILEOPEN : Int32 { FILEOPEN_READ = 1, FILEOPEN_WRITE = 2 };
enum FILEDIALOG : Int32 { FILEDIALOG_NONE = 0 };
enum BYTEORDER : Int32 { BYTEORDER_MOTOROLA = 1, BYTEORDER_INTEL = 2 };
enum FILESEEK : Int32 { FILESEEK_START = 0, FILESEEK_RELATIVE = 2 };

class Filename {
 public:
  Filename() = default;
  Filename(const String& path) : path_(path) {}
  Filename(const char* path) : path_(path) {}

  const String& GetString() const { return path_; }
  void SetString(const String& path) { path_ = path; }
  bool Content() const { return path_.Content(); }
  // Name with an extra suffix, e.g. "a.pref" + ".tmp".
  Filename operator+(const String& tail) const { return Filename(path_ + tail); }
  // The folder part ("/a/b" of "/a/b/c.pref"); empty for a bare name.
  Filename GetDirectory() const;

  // Asks the user for a file (the host program answers from its queue of scripted
  // answers). On save, `forceSuffix` is appended when the answer lacks it. False when
  // the user cancelled; the name is then left as it was.
  Bool FileSelect(FILESELECTTYPE type, FILESELECT mode, const String& title,
                  const String& forceSuffix = String());

 private:
  String path_;
};

// Replaces `to` by `from` (both closed files). False when it fails; nothing changes then.
Bool GeFRename(const Filename& from, const Filename& to);
// Deletes a file; false when it does not exist or cannot be deleted.
Bool GeFKill(const Filename& name);
// A file, or with `isFolder` a folder, of that name is there.
Bool GeFExist(const Filename& name, Bool isFolder = false);

// A file of bytes. Free closes it.
class BaseFile {
 public:
  // Null when the host refuses the allocation.
  static BaseFile* Alloc();
  static void Free(BaseFile*& file);
  BaseFile(const BaseFile&) = delete;
  BaseFile& operator=(const BaseFile&) = delete;

  // Read (1) or write (2: create or truncate). The byte order and the Mac file type and
  // creator are accepted and ignored. Opening a pipe to read does not wait for a writer.
  Bool Open(const Filename& name, FILEOPEN mode = FILEOPEN_READ, FILEDIALOG dialog = FILEDIALOG_NONE,
            BYTEORDER order = BYTEORDER_INTEL, Int32 macType = 0, Int32 macCreator = 0);
  Bool Close();
  // Bytes read (0 at the end or on error). `justTry` reads what is there without failing.
  Int64 ReadBytes(void* data, Int64 len, Bool justTry = false);
  // False when not all bytes were written.
  Bool WriteBytes(const void* data, Int64 len);
  Bool Seek(Int64 pos, FILESEEK mode = FILESEEK_RELATIVE);
  Int64 GetPosition() const;
  Int64 GetLength() const;

 private:
  BaseFile() = default;
  ~BaseFile();
  std::FILE* file_ = nullptr;
  FILEOPEN mode_ = FILEOPEN_READ;
};

// Smooth deterministic noise at a point and time: in [-1, 1], or its absolute value in
// [0, 1] when `absolute`. Never 0 at integer lattice points. Allocation-free.
Float Turbulence(const Vector& p, Float t, Float octaves, Bool absolute);

#pragma GCC visibility pop
