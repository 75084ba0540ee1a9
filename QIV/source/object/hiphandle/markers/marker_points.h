// Points of the rig's drawing and handle tables: a marker as stored, or a point kept in a
// foot frame or in the chest frame, placed in rig space with the bone table's frames.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

enum class PointSpace : unsigned char { Rig, LeftFoot, RightFoot, Chest };

// The stored vector `id`, plus the stored vector `plus` when that is not 0, taken in
// `space`. A frame applied to a sum equals the first point moved by the second along the
// frame's axes: the bank pivots and foot side points hang off the ball point this way.
struct MarkerPoint {
  PointSpace space = PointSpace::Rig;
  Int32 id = 0;
  Int32 plus = 0;

  constexpr MarkerPoint() = default;
  // A bare id is the rig-local marker itself, so the tables read like the figure.
  constexpr MarkerPoint(Int32 marker) : id(marker) {}
  constexpr MarkerPoint(PointSpace s, Int32 a, Int32 b) : space(s), id(a), plus(b) {}
};

// LF·p, RF·p and CF·p: points stored in the left foot, right foot and chest frames.
constexpr MarkerPoint LF(Int32 id, Int32 plus = 0) { return {PointSpace::LeftFoot, id, plus}; }
constexpr MarkerPoint RF(Int32 id, Int32 plus = 0) { return {PointSpace::RightFoot, id, plus}; }
constexpr MarkerPoint CF(Int32 id, Int32 plus = 0) { return {PointSpace::Chest, id, plus}; }

// The parameter that a drag of handle `index` moves (markers/handles.cpp); 0 for an index
// that is no handle.
Int32 HandleParameter(Int32 index);

// Places marker points from the markers as they stand when it is made.
class MarkerPlacer {
 public:
  explicit MarkerPlacer(const BaseContainer& bc);
  Vector operator()(const MarkerPoint& point) const;

 private:
  const BaseContainer& bc_;
  Matrix leftFoot_, rightFoot_, chest_;
};

}  // namespace hiphandle
