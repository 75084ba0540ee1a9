// Reading script values.
#include "values.h"

#include <vector>

#include "hostlayer/host.h"
#include "script_error.h"

namespace qivhost {

namespace {
// Splits at every comma and keeps empty pieces: "1,,2" gives "1", "", "2", and "" gives one empty
// piece. On the last piece comma is npos, so comma - start runs substr to the end of the text.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Each comma piece goes through ParseFloat, so a bad piece, such as the empty one after a trailing
// comma in "1,2,", makes the whole word throw.
std::vector<Float> Numbers(const std::string& word) {
  std::vector<Float> numbers;
  for (const auto& part : SplitCommas(word)) numbers.push_back(ParseFloat(part));
  return numbers;
}

// The scalar kinds ignore the link target. It is in the signature only so that every parser fits
// ValueKind::parse.
GeData IntValue(const std::string& w, const LinkTarget&) { return GeData(ParseInt(w)); }
GeData FloatValue(const std::string& w, const LinkTarget&) { return GeData(ParseFloat(w)); }
GeData VectorValue(const std::string& w, const LinkTarget&) { return GeData(ParseVector(w)); }
GeData MatrixValue(const std::string& w, const LinkTarget&) { return GeData(ParseMatrix(w)); }
GeData StringValue(const std::string& w, const LinkTarget&) { return GeData(String(w)); }

// Only these four exact spellings are accepted; "True" or "yes" throw.
GeData BoolValue(const std::string& w, const LinkTarget&) {
  if (w == "true" || w == "1") return GeData(true);
  if (w == "false" || w == "0") return GeData(false);
  throw ScriptError("expected true, false, 1 or 0, not \"" + w + "\"");
}

// Needs "@" followed by at least one character. The text after "@" goes to the target, whose node
// becomes the result.
BaseList2D* LinkedNode(const std::string& w, const LinkTarget& target) {
  if (w.size() < 2 || w[0] != '@') throw ScriptError("expected @NAME, not \"" + w + "\"");
  return target(w.substr(1));
}

// "none" makes an empty link, which MakeLink stores as id 0. Any other word must be @NAME.
GeData LinkValue(const std::string& w, const LinkTarget& target) {
  return GeData::MakeLink(w == "none" ? nullptr : LinkedNode(w, target));
}

// "[]" gives an empty list. Otherwise each comma piece must be @NAME, so "[@A,]" throws on its
// empty last item. A null node from the target is dropped by InsertObject.
GeData InExcludeValue(const std::string& w, const LinkTarget& target) {
  if (w.size() < 2 || w.front() != '[' || w.back() != ']')
    throw ScriptError("expected a list [@A,@B], not \"" + w + "\"");
  InExcludeData list;
  const std::string inner = w.substr(1, w.size() - 2);
  if (!inner.empty()) {
    for (const auto& item : SplitCommas(inner)) list.InsertObject(LinkedNode(item, target));
  }
  // The custom type matches the list's, so the constructor clones it into the result.
  return GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, list);
}

// One row per script type: the prefix a value may carry, the dtype a declared parameter maps to,
// and the parser for both.
struct ValueKind {
  const char* prefix;
  Int32 dtype;
  GeData (*parse)(const std::string&, const LinkTarget&);
};
constexpr ValueKind kKinds[] = {
    {"int", DTYPE_LONG, IntValue},
    {"float", DTYPE_REAL, FloatValue},
    {"bool", DTYPE_BOOL, BoolValue},
    {"vector", DTYPE_VECTOR, VectorValue},
    {"matrix", DTYPE_MATRIX, MatrixValue},
    {"string", DTYPE_STRING, StringValue},
    {"link", DTYPE_BASELISTLINK, LinkValue},
    {"inexclude", CUSTOMDATATYPE_INEXCLUDE_LIST, InExcludeValue},
};

// Returns nullptr for an unknown prefix, and ParseValue then keeps the colon as part of the value.
const ValueKind* KindOfPrefix(const std::string& prefix) {
  for (const auto& k : kKinds)
    if (prefix == k.prefix) return &k;
  return nullptr;
}

const ValueKind* KindOfDtype(Int32 dtype) {
  for (const auto& k : kKinds)
    if (dtype == k.dtype) return &k;
  return nullptr;
}
}  // namespace

// bad starts true, so the word counts as invalid unless ToInt32 clears it.
Int32 ParseInt(const std::string& word) {
  Bool bad = true;
  const Int32 v = String(word).ToInt32(&bad);
  if (bad) throw ScriptError("expected an integer, not \"" + word + "\"");
  return v;
}

Float ParseFloat(const std::string& word) {
  Bool bad = true;
  const Float v = String(word).ToFloat(&bad);
  if (bad) throw ScriptError("expected a number, not \"" + word + "\"");
  return v;
}

// Needs exactly three comma numbers; "1,2" and "1,2,3,4" both throw.
Vector ParseVector(const std::string& word) {
  const auto n = Numbers(word);
  if (n.size() != 3) throw ScriptError("expected a vector x,y,z, not \"" + word + "\"");
  return Vector(n[0], n[1], n[2]);
}

// Three numbers become the offset with identity axes: "5,0,2" gives offset (5,0,2), v1 (1,0,0), v2
// (0,1,0) and v3 (0,0,1). Twelve numbers fill the offset, v1, v2 and v3, three at a time.
Matrix ParseMatrix(const std::string& word) {
  const auto n = Numbers(word);
  if (n.size() == 3) return Matrix(Vector(n[0], n[1], n[2]), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
  if (n.size() != 12) throw ScriptError("expected a matrix of 12 numbers or a translation x,y,z, not \"" + word + "\"");
  return Matrix(Vector(n[0], n[1], n[2]), Vector(n[3], n[4], n[5]), Vector(n[6], n[7], n[8]),
                Vector(n[9], n[10], n[11]));
}

// A known prefix overrides the declared dtype. Only the first colon counts, so "string:a:b" yields
// "a:b". An unknown prefix is kept, so "foo:bar" on a string parameter stays "foo:bar".
GeData ParseValue(const std::string& word, Int32 dtype, const LinkTarget& target) {
  const ValueKind* kind = nullptr;
  std::string text = word;
  if (size_t colon = word.find(':'); colon != std::string::npos) {
    if ((kind = KindOfPrefix(word.substr(0, colon)))) text = word.substr(colon + 1);
  }
  if (!kind && dtype == DTYPE_NONE)
    throw ScriptError("the parameter is not declared: give the value a type (int:, float:, bool:, vector:, "
                      "matrix:, string:, link: or inexclude:)");
  // Reached with a declared dtype but no prefix. A dtype with no row in kKinds cannot be set from
  // a script.
  if (!kind && !(kind = KindOfDtype(dtype)))
    throw ScriptError(std::string("a ") + hostlayer::DtypeWord(dtype) + " parameter takes no script value");
  return kind->parse(text, target);
}

}  // namespace qivhost
