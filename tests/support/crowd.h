// A crowd of characters in one document, each built as an artist builds one: a rig whose
// set-up button makes the joint rig, ten three-joint finger chains linked by hand, the
// controller button, the bind button and mode 3 (which gives the rig its pose tag). A
// frame runs the document's execution list, built once, the way the host's pipeline runs
// it (without making the list anew each frame); the suite's libraries are loaded from the
// build's plug-in folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hostlayer/host.h"

namespace crowd {

constexpr Int32 kRigType = 1036581;
constexpr Int32 kPoseTagType = 1036700;

// Loads every plug-in library of the build once per program; false with `error` set when
// one did not start.
bool LoadSuite(std::string* error);

struct Character {
  BaseObject* rig = nullptr;
  BaseTag* poseTag = nullptr;
};

// Presses the rig's buttons in an artist's order; `prepare` runs on the new rig before the
// first press (to move its markers before the joints are made from them).
Character BuildCharacter(BaseDocument* doc, const Vector& at, Float speed,
                         const std::function<void(BaseObject* rig)>& prepare = {});

class Crowd {
 public:
  Crowd();
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // `count` characters on a grid, 200 units apart, all walking at `speed`.
  void Populate(Int32 count, Float speed);
  // Takes the document's execution list; call after the last object was added.
  void Schedule();
  // What a frame runs of the list: all of it, only the objects (the rigs' walk cycle and
  // whatever else executes as an object) or only the tags (the pose tags).
  enum class Part { Everything, Objects, Tags };
  // Sets the document's time to `frame`, runs the list once and takes the change
  // checkpoint, as the host's pipeline does.
  void Frame(Int32 frame, Part part = Part::Everything);

  BaseDocument* doc = nullptr;
  std::vector<Character> characters;

 private:
  std::vector<hostlayer::ScheduledNode> schedule_;
};

}  // namespace crowd
