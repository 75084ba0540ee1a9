// The skeleton of the own-character scene as scene-script lines, for tests that bring it in
// other ways: under a parent or without one, with its hips anywhere, and with its end joints
// (finger tips, toe ends, head top) on their parents, as exporters often write them.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "plugin_api.h"

namespace qivtest {

// The skeleton's thirteen end joints.
inline const std::vector<std::string> kOwnSkeletonEnds = {
    "HeadTop_End",     "LeftHandThumb4",  "LeftHandIndex4",  "LeftHandMiddle4", "LeftHandRing4",
    "LeftHandPinky4",  "RightHandThumb4", "RightHandIndex4", "RightHandMiddle4", "RightHandRing4",
    "RightHandPinky4", "LeftToe_End",     "RightToe_End"};

struct OwnSkeleton {
  std::string parent;            // the hips' parent, none when empty
  Vector hips{0, 100, 0};        // the hips' offset from it (or place in the world)
  bool endsOnParents = false;    // every end joint with no offset
};

inline std::string ScriptVector(const Vector& v) {
  return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

// The lines that build the skeleton, joint by joint, in the scene's long naming.
inline std::vector<std::string> OwnSkeletonLines(const OwnSkeleton& s) {
  std::ifstream file(std::string(QIV_SCENES_DIR) + "/own_character.scene");
  std::vector<std::string> lines;
  bool inSkeleton = false;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("object Hips Joint", 0) == 0) {
      inSkeleton = true;
      line = "object Hips Joint" + (s.parent.empty() ? "" : " " + s.parent);
    }
    if (line.rfind("object Rig ", 0) == 0) break;
    if (!inSkeleton || line.empty() || line[0] == '#') continue;
    if (line.rfind("local Hips ", 0) == 0) line = "local Hips " + ScriptVector(s.hips);
    for (const std::string& end : kOwnSkeletonEnds)
      if (s.endsOnParents && line.rfind("local " + end + " ", 0) == 0) line = "local " + end + " 0,0,0";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qivtest
