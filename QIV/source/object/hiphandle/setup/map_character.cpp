// Mapping an existing character onto the rig (the set-up button with a character type
// other than 9 and a hip linked): the type's posture presets, then its joints by hierarchy
// layout (types 0-7) or by joint names (8, 10, 11), then the markers fitted to the bones.
// Types without a table only fit. The fit keeps directions of some old markers (the hip's
// facing, the poles, the head and hand offsets) and measures in a frame the set-up offset
// moves: when one of those is not finite the press changes nothing (usable_fields.h).
#include <utility>
#include <vector>

#include "hiphandle_message.h"
#include "ohiphandle.h"
#include "setup/character_tables.h"
#include "setup/usable_fields.h"

namespace hiphandle {
namespace {

// What the fit reads besides the joints: the set-up offset and the markers it keeps
// directions or frame points from, besides the upper body's (kUpperBodyMarkers).
constexpr Int32 kFitReads[] = {
    HIPHANDLE_SETUP_OFFSET,
    HIPHANDLE_MARKER_HIP,
    HIPHANDLE_MARKER_HIP_FRONT,
    HIPHANDLE_MARKER_LEFT_KNEE,
    HIPHANDLE_MARKER_RIGHT_KNEE,
    HIPHANDLE_MARKER_LEFT_KNEE_POLE,
    HIPHANDLE_MARKER_RIGHT_KNEE_POLE,
    HIPHANDLE_MARKER_LOWER_SPINE,
};

void WritePosturePresets(BaseContainer& bc, Int32 type) {
  for (const PresetWrite& w : PosturePresets(type)) {
    if (w.kind == EntryKind::Float) {
      bc.SetFloat(w.id, w.value.x);
    } else {
      bc.SetVector(w.id, w.value);
    }
  }
}

// Types 5, 6, 10 and 11 set the host joint setting 2008 of the hip's parent joint to 3.
void MarkHipParent(BaseObject* hip) {
  BaseObject* parent = hip->GetUp();
  if (!parent || parent->GetType() != Ojoint) return;
  if (BaseContainer* data = parent->GetDataInstance()) data->SetInt32(HOSTJOINT_2008, 3);
}

// The joint `steps` lead to from `joint`; null as soon as a step finds none.
BaseObject* FollowSteps(BaseObject* joint, const char* steps) {
  for (const char* s = steps; *s && joint; ++s) {
    switch (*s) {
      case 'c': joint = joint->GetDown(); break;
      case 's': joint = joint->GetNext(); break;
      default: joint = joint->GetUp(); break;
    }
  }
  return joint;
}

// Runs a layout's rows in order. A row whose start role has a joint follows its steps and
// links the joint reached, or gets none when a step finds nothing. A row whose start role
// has none links nothing and continues from its own role's link as it was when the button
// was pressed (none for the hand tips and fingers), so later rows can go on from there.
void RunLayout(const MessageContext& m, BaseObject* hip, std::span<const LayoutRow> rows) {
  std::vector<std::pair<Int32, BaseObject*>> found;  // working joint by role, in row order
  auto joint = [&](Int32 role) -> BaseObject* {
    if (role == kFromHip) return hip;
    for (const auto& [r, op] : found)
      if (r == role) return op;
    return nullptr;
  };
  for (const LayoutRow& row : rows) {
    BaseObject* start = joint(row.from);
    BaseObject* reached = start ? FollowSteps(start, row.steps) : m.Link(row.link);
    if (start && reached) m.bc->SetLink(row.link, reached);
    found.emplace_back(row.link, reached);
  }
}

}  // namespace

void MapCharacter(const MessageContext& m) {
  BaseObject* hip = m.Link(HIPHANDLE_CHARACTER);
  if (!hip) return;
  if (!FieldsUsable(m, RigAction(m, "map the character onto"), {kFitReads, kUpperBodyMarkers})) return;
  const Int32 type = m.bc->GetInt32(HIPHANDLE_CHARACTER_TYPE);
  WritePosturePresets(*m.bc, type);
  if (type == 5 || type == 6 || type == 10 || type == 11) MarkHipParent(hip);
  if (type >= 0 && type <= 7) {
    RunLayout(m, hip, LayoutRows(type));
  } else if (type == 8) {
    m.rig->LinkJointsByLongNames(m.bc, hip);
  } else if (type == 10 || type == 11) {
    m.rig->LinkJointsByShortNames(m.bc, hip);
  }
  m.rig->FitMarkersToBones(m.op, m.bc, m.doc);
}

}  // namespace hiphandle
