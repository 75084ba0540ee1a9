// The pose tag's registration, defaults and priority, and the key-recording trigger.
#include "tqiv.h"

#include "tqiv_tables.h"

namespace {

constexpr Int32 ID_QIVIK = 1036700;
constexpr Int32 kPriorityParam = IKTAG_PRIORITY;
constexpr Int32 kPriorityMode = 10;
constexpr Int32 kPriorityOffset = 0;

// Parameter 1006 was just set through the panel and now reads true.
Bool RecordingSwitchedOn(GeListNode* node, const void* data) {
  const auto* set = static_cast<const DescriptionPostSetValue*>(data);
  if (!set || !set->descid || *set->descid != DescID(IKTAG_RECORD_KEYS)) return false;
  const BaseContainer* tbc = static_cast<BaseList2D*>(node)->GetDataInstance();
  return tbc && tbc->GetBool(IKTAG_RECORD_KEYS);
}

}  // namespace

NodeData* QivIK::Alloc() { return NewObjClear<QivIK>(); }

// The skip switches get no default: absent, they read as off.
Bool QivIK::Init(GeListNode* node) {
  BaseContainer* bc = static_cast<BaseList2D*>(node)->GetDataInstance();
  if (bc) {
    bc->SetBool(IKTAG_ENABLED, true);
    bc->SetBool(IKTAG_RECORD_KEYS, false);
  }
  GeData priority;
  if (!node->GetParameter(DescID(kPriorityParam), priority, DESCFLAGS_GET_0)) return true;
  if (auto* pd = static_cast<PriorityData*>(priority.GetCustomDataType(CUSTOMDATATYPE_PRIORITY))) {
    SetPriorityValue(pd, PriorityData::PRIORITYVALUE_PRIORITY, GeData(kPriorityOffset));
    SetPriorityValue(pd, PriorityData::PRIORITYVALUE_MODE, GeData(kPriorityMode));
  }
  node->SetParameter(DescID(kPriorityParam), priority, DESCFLAGS_SET_0);
  return true;
}

// Switching recording on keys, at the current time, position and rotation of every joint
// linked in the rig as the joints stand: whether the tag is on, the skip switches and the
// rig's mode do not matter.
Bool QivIK::Message(GeListNode* node, Int32 type, void* data) {
  if (type != MSG_DESCRIPTION_POSTSETPARAMETER || !RecordingSwitchedOn(node, data)) return true;
  BaseDocument* doc = GetActiveDocument();
  const BaseObject* op = static_cast<BaseTag*>(node)->GetObject();
  const BaseContainer* rig = op ? op->GetDataInstance() : nullptr;
  if (!doc || !rig) return true;
  for (const qivtag::RecordEntry& entry : qivtag::kRecordEntries) {
    BaseObject* joint = rig->GetObjectLink(entry.link, doc);
    if (!entry.chain) {
      if (joint) RecordKeys(doc, joint, true);
      continue;
    }
    for (; joint; joint = joint->GetDown()) RecordKeys(doc, joint, true);
  }
  return true;
}

Bool QivIK::GetDDescription(GeListNode*, Description*, DESCFLAGS_DESC&) { return true; }

Bool RegisterQivIK() {
  return RegisterTagPlugin(ID_QIVIK, GeLoadString(0), TAG_VISIBLE | TAG_EXPRESSION, QivIK::Alloc, "Tqivtag",
                           AutoBitmap("icon.tif", 1.0), 0);
}
