// Small object hierarchies written as text for the mapping tests: one line per object,
// leading dots give its depth below the previous shallower line, a leading '*' makes it a
// null instead of a joint. Objects are inserted in line order, each as the last child of
// its parent; top-level lines go under `parent` (the document's top level when null).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostlayer/host.h"

namespace rigtest {

class JointTree {
 public:
  JointTree(BaseDocument* doc, const std::vector<const char*>& lines, BaseObject* parent = nullptr) {
    std::vector<BaseObject*> chain;  // the last object made at each depth
    for (const char* line : lines) {
      std::string text(line);
      size_t depth = 0;
      while (depth < text.size() && text[depth] == '.') ++depth;
      text.erase(0, depth);
      const bool isNull = !text.empty() && text[0] == '*';
      if (isNull) text.erase(0, 1);
      EXPECT_LE(depth, chain.size()) << line;
      chain.resize(depth);
      BaseObject* op = hostlayer::AllocBareObject(isNull ? Onull : Ojoint);
      op->SetName(String(text));
      BaseObject* under = depth ? chain[depth - 1] : parent;
      doc->InsertObject(op, under, LastChild(doc, under));
      chain.push_back(op);
      objects_.push_back(op);
    }
  }

  // The first object made with `name`; fails the test when there is none.
  BaseObject* operator[](const std::string& name) const {
    for (BaseObject* op : objects_)
      if (op->GetName().GetStd() == name) return op;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  BaseObject* First() const { return objects_.front(); }

  static BaseObject* LastChild(BaseDocument* doc, BaseObject* parent) {
    BaseObject* last = parent ? parent->GetDown() : doc->GetFirstObject();
    while (last && last->GetNext()) last = last->GetNext();
    return last;
  }

 private:
  std::vector<BaseObject*> objects_;
};

}  // namespace rigtest
