/*
 * Builds test characters and runs frames through the host layer. LoadSuite loads the plug-in
 * folder once and checks that the rig type is registered. BuildCharacter presses a new rig's
 * buttons in order, adding finger chains after set-up so the controller and bind steps find them.
 * Crowd owns a document that stays active for its lifetime; Schedule must follow the last
 * insertion, because Frame replays that stored list and then checkpoints.
 */
#include "crowd.h"

#include <filesystem>

#include "ohiphandle.h"

namespace crowd {
namespace {

using hostlayer::PanelPressButton;
using hostlayer::PanelResult;
using hostlayer::PanelSetParameter;

// Ten chains of three joints, the first of each below its hand and linked to its finger.
void AddFingerChains(BaseDocument* doc, BaseObject* rig) {
  BaseContainer* bc = rig->GetDataInstance();
  for (Int32 id = HIPHANDLE_BONE_LEFT_PINKY; id <= HIPHANDLE_BONE_RIGHT_THUMB; ++id) {
    const bool left = id < HIPHANDLE_BONE_RIGHT_PINKY;
    BaseObject* hand = bc->GetObjectLink(left ? HIPHANDLE_BONE_LEFT_HAND : HIPHANDLE_BONE_RIGHT_HAND, doc);
    // A missing hand ends the whole loop, so the other hand's chains are skipped too.
    if (!hand) return;
    BaseObject* parent = hand;
    for (Int32 k = 0; k < 3; ++k) {
      BaseObject* joint = BaseObject::Alloc(Ojoint);
      doc->InsertObject(joint, parent, nullptr);
      // The first joint sits 4 units past its parent along z, each later joint 2.5.
      joint->SetMl(Matrix(Vector(0, 0, k ? 2.5 : 4.0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
      if (k == 0) bc->SetLink(id, joint);
      parent = joint;
    }
  }
}

}  // namespace

bool LoadSuite(std::string* error) {
  // The static runs the loading only on the first call; later calls reuse its failure text.
  static std::string failure = [] {
    std::string why;
    for (const auto& status : hostlayer::LoadPluginDirectory(QIV_PLUGIN_DIR))
      if (!status.started) why += status.path + ": " + status.error + "\n";
    return why;
  }();
  if (error) *error = failure;
  // Even with no failed library, this is false while the rig type has no registration.
  return failure.empty() && hostlayer::FindRegistration(kRigType) != nullptr;
}

Character BuildCharacter(BaseDocument* doc, const Vector& at, Float speed,
                         const std::function<void(BaseObject* rig)>& prepare) {
  Character c;
  c.rig = BaseObject::Alloc(kRigType);
  if (!c.rig) return c;
  doc->InsertObject(c.rig, nullptr, nullptr);
  c.rig->SetMg(Matrix(at, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  if (prepare) prepare(c.rig);
  PanelPressButton(c.rig, HIPHANDLE_SETUP);  // character type 9: the joint rig
  AddFingerChains(doc, c.rig);
  PanelPressButton(c.rig, HIPHANDLE_CREATE_CONTROLLERS);
  PanelPressButton(c.rig, HIPHANDLE_BIND);
  PanelSetParameter(c.rig, HIPHANDLE_MODE, Int32(3));
  PanelSetParameter(c.rig, HIPHANDLE_SPEED, speed);
  for (BaseTag* t = c.rig->GetFirstTag(); t; t = t->GetNext())
    if (t->GetType() == kPoseTagType) c.poseTag = t;
  return c;
}

Crowd::Crowd() : doc(BaseDocument::Alloc()) { hostlayer::SetActiveDocument(doc); }

Crowd::~Crowd() {
  hostlayer::SetActiveDocument(nullptr);
  BaseDocument::Free(doc);
}

void Crowd::Populate(Int32 count, Float speed) {
  for (Int32 i = 0; i < count; ++i)
    characters.push_back(BuildCharacter(doc, Vector((i % 32) * 200.0, 0, (i / 32) * 200.0), speed));
  Schedule();
}

void Crowd::Schedule() { schedule_ = hostlayer::BuildExecutionList(doc); }

void Crowd::Frame(Int32 frame, Part part) {
  doc->SetTime(BaseTime(frame, doc->GetFps()));
  for (const hostlayer::ScheduledNode& s : schedule_) {
    // Objects runs only the non-tag nodes, Tags only the tag nodes.
    if (part == Part::Everything || s.isTag == (part == Part::Tags)) hostlayer::ExecuteScheduled(doc, s);
  }
  hostlayer::CheckpointDocument(doc);
}

}  // namespace crowd
