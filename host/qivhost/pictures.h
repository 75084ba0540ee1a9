// Pictures of a character over time: a filmstrip of its joints at chosen frames (front
// and side view, one cell per frame) and the paths of its skeleton roots seen from above,
// over what the objects draw.
#pragma once

#include <string>
#include <vector>

#include "hostlayer/host.h"

namespace qivhost {

// The joints of the document at one frame: a line from each joint to its parent joint.
struct JointFigure {
  Int32 frame = 0;
  std::vector<Vector> from, to;  // bone ends, world space
  std::vector<Vector> joints;
};
JointFigure CaptureJoints(BaseDocument* doc, Int32 frame);

// Writes the figures side by side: a row seen from the front (x right, y up) above a row
// seen from the side (-z right, y up); each cell is centred on its own figure, all share
// one scale.
bool WriteFilmstripSvg(const std::vector<JointFigure>& figures, const std::string& path);

// The world positions of each skeleton root (a joint whose parent is no joint), one point
// per evaluation, by the joint's node id.
struct Trail {
  UInt64 node = 0;
  std::vector<Vector> points;
};
void ExtendTrails(BaseDocument* doc, std::vector<Trail>& trails);

// Writes a view from above (x right, z down): the lines and circles of the viewport's
// calls and each trail as a polyline, its start marked.
bool WritePathSvg(const hostlayer::Viewport& vp, const std::vector<Trail>& trails, const std::string& path);

}  // namespace qivhost
