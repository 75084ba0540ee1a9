// Values in a scene script: numbers, vectors, matrices, links and in/exclude lists, read
// for the type of the parameter they go to. Every error throws ScriptError.
#pragma once

#include <functional>
#include <string>

#include "plugin_api.h"

namespace qivhost {

// The node a "@NAME" word links to; throws ScriptError when there is none.
using LinkTarget = std::function<BaseList2D*(const std::string& name)>;

Int32 ParseInt(const std::string& word);
// Locale-independent and exact; "nan", "inf" and "-inf" included.
Float ParseFloat(const std::string& word);
Vector ParseVector(const std::string& word);
// 12 numbers ox,oy,oz,v1x,...,v3z, or 3 numbers: a translation.
Matrix ParseMatrix(const std::string& word);

// VALUE for a parameter declared with `dtype` (DTYPE_NONE when undeclared). A prefix
// "int:", "float:", "bool:", "vector:", "matrix:", "string:", "link:" or "inexclude:"
// gives the type instead; an undeclared parameter needs one.
GeData ParseValue(const std::string& word, Int32 dtype, const LinkTarget& target);

}  // namespace qivhost
