// Parameter defaults that a controller's Init writes, as a table in writing order.
#pragma once

#include <span>

#include "plugin_api.h"

namespace qivik {

struct ParamDefault {
  enum Kind { kFloat, kBool, kInt32, kVector, kEmptyLink };
  Kind kind;
  Int32 id;
  Float number;   // the Float, Bool (0 or 1) or Int32 value
  Vector vector;  // the Vector value
};

constexpr ParamDefault FloatParam(Int32 id, Float v) { return {ParamDefault::kFloat, id, v, Vector()}; }
constexpr ParamDefault BoolParam(Int32 id, Bool v) { return {ParamDefault::kBool, id, v ? 1.0 : 0.0, Vector()}; }
constexpr ParamDefault Int32Param(Int32 id, Int32 v) { return {ParamDefault::kInt32, id, Float(v), Vector()}; }
constexpr ParamDefault VectorParam(Int32 id, Vector v) { return {ParamDefault::kVector, id, 0.0, v}; }
constexpr ParamDefault EmptyLinkParam(Int32 id) { return {ParamDefault::kEmptyLink, id, 0.0, Vector()}; }

// Writes the table into the node's container in order; false when the node has none.
Bool WriteDefaults(GeListNode* node, std::span<const ParamDefault> table);

}  // namespace qivik
