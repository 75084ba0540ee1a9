// Linking an existing character's joints by the names of its joints: every joint from the
// start object on (its subtree, then each following sibling with its subtree, depth first)
// is tested against a pattern table; each match writes its links at once, so the last
// matching joint in walk order stays linked.
#include <vector>

#include "hiphandle.h"
#include "setup/character_tables.h"

namespace {

// The first pattern that the joint's name contains decides; a name without one writes nothing.
void LinkByName(BaseContainer& bc, BaseObject* joint, std::span<const hiphandle::NamePattern> patterns) {
  using hiphandle::AlsoLink;
  const String name = joint->GetName();
  Int32 pos = 0;
  for (const hiphandle::NamePattern& p : patterns) {
    if (!name.FindFirst(String(p.pattern), &pos, 0)) continue;
    bc.SetLink(p.link, joint);
    switch (p.also) {
      case AlsoLink::None: break;
      case AlsoLink::Joint: bc.SetLink(p.alsoLink, joint); break;
      case AlsoLink::Parent: bc.SetLink(p.alsoLink, joint->GetUp()); break;
      case AlsoLink::FirstChild: bc.SetLink(p.alsoLink, joint->GetDown()); break;
    }
    return;
  }
}

// Pre-order walk with an explicit stack, so that a deep hierarchy cannot exhaust the call
// stack. Objects other than joints are not tested, but their children are walked.
void LinkJointsByNames(BaseContainer* bc, BaseObject* first,
                       std::span<const hiphandle::NamePattern> patterns) {
  if (!bc) return;
  std::vector<BaseObject*> pending;
  if (first) pending.push_back(first);
  while (!pending.empty()) {
    BaseObject* op = pending.back();
    pending.pop_back();
    if (op->GetType() == Ojoint) LinkByName(*bc, op, patterns);
    if (BaseObject* next = op->GetNext()) pending.push_back(next);
    if (BaseObject* child = op->GetDown()) pending.push_back(child);  // its subtree comes first
  }
}

}  // namespace

void HipHandle::LinkJointsByLongNames(BaseContainer* bc, BaseObject* first) {
  LinkJointsByNames(bc, first, hiphandle::LongNamePatterns());
}

void HipHandle::LinkJointsByShortNames(BaseContainer* bc, BaseObject* first) {
  LinkJointsByNames(bc, first, hiphandle::ShortNamePatterns());
}
