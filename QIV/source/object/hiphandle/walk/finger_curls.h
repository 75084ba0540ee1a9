// Finger curls: every finger joint of a hand curls between an open and a closed value by
// one grip value per hand. The hands close as the figure runs and open or close with the
// arm actions.
#pragma once

#include "plugin_api.h"

namespace hiphandle::walk {

// One joint of the left hand (the right hand's id is 10 higher). The rig's curls run
// thumb first: thumb, index, middle, ring, pinky, the first joint then joints two and
// three of each (the hand controllers' finger values run index first, the finger chain
// links pinky first).
struct FingerCurl {
  Int32 leftId;
  Float open, closed;
};

inline constexpr Int32 kRightCurlOffset = 10;
extern const FingerCurl kFingerCurls[10];

// The grip of a hand from the run weight and its arm's selected action (amount, timing):
// in the first quarter of the action the hand opens from closed toward the run grip;
// later the amount opens the running hand. Not clamped: beyond 0..1 it extrapolates.
Float HandGrip(Float runWeight, Float amount, Float timing);

}  // namespace hiphandle::walk
