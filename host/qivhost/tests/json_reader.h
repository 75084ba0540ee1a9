// A small JSON reader for the tests: reads a whole text into a tree, numbers exactly
// (std::from_chars). Throws std::runtime_error on malformed text.
#pragma once

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qivtest {

// One node type for every kind; only the fields belonging to its kind are filled.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> members;

  // A missing key or a non-object throws rather than giving a default, so a wrong path in a test
  // fails loudly.
  const Json& operator[](const std::string& key) const {
    auto it = members.find(key);
    if (kind != Object || it == members.end()) throw std::runtime_error("no member \"" + key + "\"");
    return it->second;
  }
  const Json& operator[](size_t i) const {
    if (kind != Array || i >= items.size()) throw std::runtime_error("no item " + std::to_string(i));
    return items[i];
  }
  // Arrays give their item count and every other kind its member count, so scalars report 0.
  size_t size() const { return kind == Array ? items.size() : members.size(); }
  bool IsNull() const { return kind == Null; }
};

class JsonReader {
 public:
  static Json Read(const std::string& text) {
    JsonReader r(text);
    Json value = r.Value();
    r.Space();
    // The text must be exactly one value plus white space; anything after it throws.
    if (r.pos_ != text.size()) r.Fail("text after the value");
    return value;
  }

 private:
  explicit JsonReader(const std::string& text) : s_(text) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("JSON at " + std::to_string(pos_) + ": " + what);
  }
  void Space() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
  }
  // Skips white space first, then consumes c only when it is next.
  bool Take(char c) {
    Space();
    if (pos_ < s_.size() && s_[pos_] == c) return ++pos_, true;
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected '") + c + "'");
  }
  // Matches the literal at the current position without skipping white space; Value has already
  // skipped it.
  bool Word(const char* w) {
    const std::string word(w);
    if (s_.compare(pos_, word.size(), word) != 0) return false;
    pos_ += word.size();
    return true;
  }

  Json Value() {
    Space();
    Json v;
    if (pos_ >= s_.size()) Fail("unexpected end");
    const char c = s_[pos_];
    if (c == '{') {
      v.kind = Json::Object;
      ++pos_;
      if (Take('}')) return v;
      do {
        Space();
        std::string key = Str();
        Expect(':');
        // A repeated key keeps the value that comes last.
        v.members[key] = Value();
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      v.kind = Json::Array;
      ++pos_;
      if (Take(']')) return v;
      do v.items.push_back(Value());
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      v.kind = Json::String;
      v.text = Str();
    } else if (Word("true") || Word("false")) {
      v.kind = Json::Bool;
      // Word has moved past the literal, and only "true" ends in "ue".
      v.boolean = s_[pos_ - 1] == 'e' && s_[pos_ - 2] == 'u';
    } else if (Word("null")) {
      v.kind = Json::Null;
    } else {
      v.kind = Json::Number;
      const char* first = s_.data() + pos_;
      const auto res = std::from_chars(first, s_.data() + s_.size(), v.number);
      if (res.ec != std::errc() || res.ptr == first) Fail("bad value");
      pos_ += static_cast<size_t>(res.ptr - first);
    }
    return v;
  }

  // A string; \uXXXX escapes below 256 become that byte (the dump's 8-bit text).
  std::string Str() {
    if (pos_ >= s_.size() || s_[pos_] != '"') Fail("expected a string");
    ++pos_;
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      // Raw control characters are rejected, so text must use escapes for them.
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) Fail("unexpected end");
      c = s_[pos_++];
      switch (c) {
        case '"': case '\\': case '/': out += c; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned code = 0;
          const auto res = std::from_chars(s_.data() + pos_, s_.data() + std::min(pos_ + 4, s_.size()), code, 16);
          if (res.ec != std::errc() || res.ptr != s_.data() + pos_ + 4 || code > 255) Fail("bad \\u escape");
          out += static_cast<char>(code);
          pos_ += 4;
          break;
        }
        default: Fail("bad escape");
      }
    }
    if (pos_ >= s_.size()) Fail("unclosed string");
    ++pos_;
    return out;
  }

  // Only a reference is kept: the text must outlive the reader, which Read guarantees by using it
  // within one call.
  const std::string& s_;
  size_t pos_ = 0;
};

}  // namespace qivtest
