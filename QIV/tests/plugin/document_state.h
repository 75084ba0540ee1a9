// Test support: two documents compared object by object, their places and their own and
// their tags' plain values, as a script that was spoilt and mended is compared with one
// that never was.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "container_diff.h"
#include "hostlayer/host.h"

namespace rigtest {

// One object of a document as the comparison sees it: its name and type, its place, and its
// container's and its tags' values.
struct ObjectState {
  std::string name;
  Int32 type;
  Matrix mg, ml;
  std::vector<BaseContainer> containers;
};

inline std::vector<ObjectState> StateOf(BaseDocument* doc) {
  std::vector<ObjectState> out;
  auto container = [](BaseList2D* node) { return node->GetDataInstance() ? *node->GetDataInstance() : BaseContainer(); };
  hostlayer::ForEachObject(doc, [&](BaseObject* op) {
    ObjectState s{op->GetName().GetStd(), op->GetType(), op->GetMg(), op->GetMl(), {container(op)}};
    for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) s.containers.push_back(container(t));
    out.push_back(std::move(s));
  });
  return out;
}

// What differs between two documents' states, object by object; "" when nothing does.
inline std::string Differences(const std::vector<ObjectState>& a, const std::vector<ObjectState>& b) {
  if (a.size() != b.size()) return "object count " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  std::string found;
  for (size_t i = 0; i < a.size(); ++i) {
    std::string here;
    if (a[i].name != b[i].name || a[i].type != b[i].type) here += "another object " + b[i].name + " ";
    if (!(a[i].mg == b[i].mg) || !(a[i].ml == b[i].ml)) here += "matrix ";
    if (a[i].containers.size() != b[i].containers.size()) here += "tags ";
    for (size_t k = 0; k < a[i].containers.size() && k < b[i].containers.size(); ++k)
      for (Int32 id : ChangedIds(a[i].containers[k], b[i].containers[k])) here += std::to_string(id) + " ";
    if (!here.empty()) found += a[i].name + ": " + here + "\n";
  }
  return found;
}

}  // namespace rigtest
