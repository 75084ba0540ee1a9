/*
 * Copies a table of parameter defaults into a node's container, in table order, using the typed
 * setter that matches each entry's kind.
 */
#include "ik_defaults.h"

namespace qivik {

Bool WriteDefaults(GeListNode* node, std::span<const ParamDefault> table) {
  // A null node leaves bc null, so a missing node and a node without a container both return false
  // before anything is written.
  BaseContainer* bc = node ? static_cast<BaseList2D*>(node)->GetDataInstance() : nullptr;
  if (!bc) return false;
  for (const ParamDefault& p : table) {
    switch (p.kind) {
      case ParamDefault::kFloat: bc->SetFloat(p.id, p.number); break;
      case ParamDefault::kBool: bc->SetBool(p.id, p.number != 0.0); break;
      case ParamDefault::kInt32: bc->SetInt32(p.id, static_cast<Int32>(p.number)); break;
      case ParamDefault::kVector: bc->SetVector(p.id, p.vector); break;
      case ParamDefault::kEmptyLink: bc->SetLink(p.id, nullptr); break;
    }
  }
  return true;
}

}  // namespace qivik
