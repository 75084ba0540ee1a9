// What the rig's message handlers work with, and the handlers themselves. Message
// (hiphandle_message.cpp) takes the entry snapshot once and hands it to one handler;
// every handler sees the links, titles and setup offset as they were when the message
// arrived, even after a command has rewritten the container.
#pragma once

#include "hiphandle.h"

namespace hiphandle {

// String resource ids of the four file-selector titles.
enum : Int32 {
  TITLE_SAVE_PREF = 10001,
  TITLE_LOAD_PREF = 10002,
  TITLE_SAVE_WALK = 10003,
  TITLE_LOAD_WALK = 10004,
};

// Bone links read into the snapshot, in reading order.
inline constexpr Int32 kSnapshotLinkCount = 28;
extern const Int32 kSnapshotLinks[kSnapshotLinkCount];

struct MessageContext {
  HipHandle* rig = nullptr;        // the plug-in instance (its own methods)
  BaseObject* op = nullptr;        // the rig object
  BaseContainer* bc = nullptr;     // its parameter container
  BaseDocument* doc = nullptr;     // the active document
  Vector setupOffset;              // HIPHANDLE_SETUP_OFFSET
  String titles[4];                // TITLE_SAVE_PREF .. TITLE_LOAD_WALK
  BaseObject* links[kSnapshotLinkCount] = {};  // by kSnapshotLinks, null for an empty link

  // The snapshot's object of link `id`; null when the link was empty or is no snapshot link.
  BaseObject* Link(Int32 id) const;
  // The title string `titleId` (TITLE_...).
  const String& Title(Int32 titleId) const;
};

MessageContext TakeSnapshot(HipHandle* rig, BaseObject* op, BaseContainer* bc);

// Message 17, a parameter was set: handlers get the id that was set.
void MirrorWalkSetting(const MessageContext& m, Int32 id);   // hiphandle_walk_mirrors.cpp
void KeepHeadSymmetric(const MessageContext& m, Int32 id);   // markers/marker_sync.cpp
void SyncHipMarkers(const MessageContext& m, Int32 id);      // markers/marker_sync.cpp
void SyncHipFront(const MessageContext& m, Int32 id);        // markers/marker_sync.cpp
void SwitchMode(const MessageContext& m, Int32 id);          // setup/switch_mode.cpp
void RefitHead(const MessageContext& m, Int32 id);           // setup/refit_markers.cpp
void RefitLeftArm(const MessageContext& m, Int32 id);        // setup/refit_markers.cpp
void RefitRightArm(const MessageContext& m, Int32 id);       // setup/refit_markers.cpp
void RefitHip(const MessageContext& m, Int32 id);            // setup/refit_markers.cpp
void RefitSpine(const MessageContext& m, Int32 id);          // setup/refit_markers.cpp
void RefitChest(const MessageContext& m, Int32 id);          // setup/refit_markers.cpp
void RefitThighs(const MessageContext& m, Int32 id);         // setup/refit_markers.cpp
void RefitLeftKnee(const MessageContext& m, Int32 id);       // setup/refit_markers.cpp
void RefitRightKnee(const MessageContext& m, Int32 id);      // setup/refit_markers.cpp
void RefitLeftFoot(const MessageContext& m, Int32 id);       // setup/refit_markers.cpp
void RefitRightFoot(const MessageContext& m, Int32 id);      // setup/refit_markers.cpp

// Message 18, a button was pressed.
void SavePrefCommand(const MessageContext& m);               // hiphandle_settings.cpp
void SaveWalkCommand(const MessageContext& m);               // hiphandle_settings.cpp
void LoadPrefCommand(const MessageContext& m);               // hiphandle_settings.cpp
void LoadWalkCommand(const MessageContext& m);               // hiphandle_settings.cpp
void CreateJointRig(const MessageContext& m);                // setup/create_joint_rig.cpp
// Maps the linked character's joints by the character type, then fits the markers.
void MapCharacter(const MessageContext& m);                  // setup/map_character.cpp
void CreateControllers(const MessageContext& m);             // setup/create_controllers.cpp
void Bind(const MessageContext& m);                          // setup/bind.cpp
void Unbind(const MessageContext& m);                        // setup/unbind.cpp

}  // namespace hiphandle
