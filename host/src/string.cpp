// String: characters, search, byte conversions and locale-independent number text.
#include "api_string.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A byte as it is stored or written in `enc`: 7-bit ASCII turns bytes above 127 into '?'.
char Encode(char c, STRINGENCODING enc) {
  if (enc == STRINGENCODING_7BIT && static_cast<unsigned char>(c) > 127) return '?';
  return c;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips digits from `i`; returns the position after them.
size_t SkipDigits(const std::string& s, size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// True when all of `s` is: [+-] (digits [. digits] | . digits) [(e|E) [+-] digits].
bool IsDecimalNumber(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t intStart = i;
  i = SkipDigits(s, i);
  size_t digits = i - intStart;
  if (i < s.size() && s[i] == '.') {
    const size_t fracStart = ++i;
    i = SkipDigits(s, i);
    digits += i - fracStart;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t expStart = i;
    i = SkipDigits(s, i);
    if (i == expStart) return false;
  }
  return i == s.size();
}

// Pads the fraction of the decimal number in [begin, end) to at least `want` digits,
// adding the point when there is none.
std::string PadFraction(const char* begin, const char* end, Int32 want) {
  std::string text(begin, end);
  if (want <= 0) return text;
  const size_t point = text.find('.');
  Int32 have = 0;
  if (point == std::string::npos) {
    text += '.';
  } else {
    have = static_cast<Int32>(text.size() - point - 1);
  }
  if (have < want) text.append(static_cast<size_t>(want - have), '0');
  return text;
}

// Fixed notation is used for 0 and magnitudes in [1e-5, 1e16).
bool UsesFixedNotation(Float v) {
  const Float a = std::fabs(v);
  return a == 0.0 || (a >= 1e-5 && a < 1e16);
}

}  // namespace

UChar String::operator[](Int32 pos) const {
  if (pos < 0 || pos >= GetLength()) return 0;
  return static_cast<UChar>(text_[static_cast<size_t>(pos)]);
}

void String::SetChr(Int32 pos, UChar c) {
  if (pos < 0 || pos >= GetLength()) return;
  text_[static_cast<size_t>(pos)] = static_cast<char>(c);
}

// An empty `what` is never found. *pos is -1 when nothing was found.
Bool String::FindFirst(const String& what, Int32* pos, Int32 start) const {
  size_t found = std::string::npos;
  if (!what.text_.empty()) found = text_.find(what.text_, static_cast<size_t>(std::max(start, 0)));
  if (pos) *pos = found == std::string::npos ? -1 : static_cast<Int32>(found);
  return found != std::string::npos;
}

// The part of [start, start + count) that lies inside the string.
String String::SubStr(Int32 start, Int32 count) const {
  const Int64 len = GetLength();
  const Int64 from = std::clamp<Int64>(start, 0, len);
  const Int64 to = std::clamp<Int64>(static_cast<Int64>(start) + count, from, len);
  return String(text_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

void String::SetCString(const Char* bytes, Int32 count, STRINGENCODING enc) {
  text_.clear();
  if (!bytes) return;
  const size_t n = count < 0 ? std::strlen(bytes) : static_cast<size_t>(count);
  text_.reserve(n);
  for (size_t i = 0; i < n; ++i) text_ += Encode(bytes[i], enc);
}

// Both encodings take one byte per character.
Int32 String::GetCStringLen(STRINGENCODING /*enc*/) const { return GetLength(); }

Int32 String::GetCString(Char* buf, Int32 max, STRINGENCODING enc) const {
  if (!buf || max <= 0) return 0;
  const Int32 n = std::min(GetLength(), max - 1);
  for (Int32 i = 0; i < n; ++i) buf[i] = Encode(text_[static_cast<size_t>(i)], enc);
  buf[n] = '\0';
  return n;
}

String String::FloatToString(Float v, Int32 /*intDigits*/, Int32 minDecimals, Bool /*exponent*/,
                             UInt32 /*fill*/) {
  if (std::isnan(v)) return String("nan");
  if (std::isinf(v)) return String(v < 0.0 ? "-inf" : "inf");
  char buf[64];
  if (UsesFixedNotation(v)) {
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return String(PadFraction(buf, res.ptr, minDecimals));
  }
  // Exponent form: the mantissa keeps at least one fraction digit ("1.0e+300").
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  char* e = std::find(buf, res.ptr, 'e');
  return String(PadFraction(buf, e, std::max(minDecimals, 1)) + std::string(e, res.ptr));
}

String String::IntToString(Int64 v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return String(std::string(buf, res.ptr));
}

// A number out of the double range ("1e400") is not a double and counts as an error.
Float String::ToFloat(Bool* error, Int32 /*unit*/, Int32 /*angleType*/, Int32 /*base*/) const {
  Float value = 0.0;
  bool ok = true;
  if (text_ == "nan") {
    value = std::numeric_limits<Float>::quiet_NaN();
  } else if (text_ == "inf" || text_ == "-inf") {
    value = text_[0] == '-' ? -std::numeric_limits<Float>::infinity() : std::numeric_limits<Float>::infinity();
  } else if (IsDecimalNumber(text_)) {
    // from_chars takes no '+'.
    const char* first = text_.data() + (text_[0] == '+' ? 1 : 0);
    const char* last = text_.data() + text_.size();
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    ok = res.ec == std::errc() && res.ptr == last;
  } else {
    ok = false;
  }
  if (!ok) value = 0.0;
  if (error) *error = !ok;
  return value;
}

// The whole text must be [+-] digits within the Int32 range.
Int32 String::ToInt32(Bool* error) const {
  Int32 value = 0;
  const char* first = text_.data() + (!text_.empty() && text_[0] == '+' ? 1 : 0);
  const char* last = text_.data() + text_.size();
  const bool signedDigits = first != last && (IsDigit(*first) || (*first == '-' && first == text_.data()));
  const auto res = std::from_chars(first, last, value);
  const bool ok = signedDigits && res.ec == std::errc() && res.ptr == last;
  if (!ok) value = 0;
  if (error) *error = !ok;
  return value;
}
