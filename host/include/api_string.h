// Text of the host layer: an 8-bit string with byte conversions in an encoding, exact
// substring search, and locale-independent number <-> text conversions.
#pragma once

#include <string>

#include "api_math.h"

// Host types keep default visibility inside plug-ins built with hidden visibility.
#pragma GCC visibility push(default)

// 0: one byte is one character (0..255); 3: 7-bit ASCII (characters above 127 become '?').
enum STRINGENCODING : Int32 { STRINGENCODING_XBIT = 0, STRINGENCODING_7BIT = 3 };

class String {
 public:
  String() = default;
  String(const char* text) : text_(text ? text : "") {}
  explicit String(const std::string& text) : text_(text) {}

  Int32 GetLength() const { return static_cast<Int32>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  bool Content() const { return !text_.empty(); }

  // Character at `pos` (0 outside the string).
  UChar operator[](Int32 pos) const;
  void SetChr(Int32 pos, UChar c);

  String operator+(const String& b) const { return String(text_ + b.text_); }
  String& operator+=(const String& b) { text_ += b.text_; return *this; }
  bool operator==(const String& b) const { return text_ == b.text_; }
  bool operator!=(const String& b) const { return text_ != b.text_; }

  // First occurrence of `what` at or after `start`, exact letter case. False when none.
  Bool FindFirst(const String& what, Int32* pos, Int32 start = 0) const;
  // `count` characters from `start`, cut to what the string holds.
  String SubStr(Int32 start, Int32 count) const;

  // Replaces the text with `count` bytes of `bytes` (count -1: up to the first zero byte).
  void SetCString(const Char* bytes, Int32 count = -1, STRINGENCODING enc = STRINGENCODING_XBIT);
  // Bytes the text takes in `enc`, without a terminator.
  Int32 GetCStringLen(STRINGENCODING enc = STRINGENCODING_XBIT) const;
  // Writes at most max - 1 bytes and a terminating zero into buf (nothing when max <= 0).
  // Returns the number of text bytes written.
  Int32 GetCString(Char* buf, Int32 max, STRINGENCODING enc = STRINGENCODING_XBIT) const;

  // Shortest decimal text that reads back to exactly `v`, with at least `minDecimals`
  // fraction digits ("19.0", "0.15", "-16.5"); exponent form only outside 1e-5 .. 1e16;
  // NaN and infinities as "nan", "inf", "-inf". `intDigits`, `exponent` and `fill` are
  // accepted for the caller's convenience and do not change the text.
  static String FloatToString(Float v, Int32 intDigits = -1, Int32 minDecimals = -1,
                              Bool exponent = false, UInt32 fill = '0');
  static String IntToString(Int64 v);

  // The whole text must be a number: optional sign, digits, optional point and fraction,
  // optional exponent (or exactly "nan", "inf", "-inf", the forms FloatToString writes).
  // Anything else, the empty text included, sets *error and gives 0.
  Float ToFloat(Bool* error = nullptr, Int32 unit = 0, Int32 angleType = 0, Int32 base = 10) const;
  Int32 ToInt32(Bool* error = nullptr) const;

  const std::string& GetStd() const { return text_; }
  const char* c_str() const { return text_.c_str(); }

 private:
  std::string text_;
};

#pragma GCC visibility pop
