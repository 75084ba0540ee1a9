// The curl of every finger joint from one grip per hand.
#include "walk/finger_curls.h"

#include "ohiphandle.h"
#include "walk/arm_action.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

const FingerCurl kFingerCurls[10] = {
    {HIPHANDLE_LEFT_THUMB_CURL_1, 0.57, 0.47},  {HIPHANDLE_LEFT_THUMB_CURL_2, 0.14, 0.29},
    {HIPHANDLE_LEFT_INDEX_CURL_1, 0.05, 0.7},   {HIPHANDLE_LEFT_INDEX_CURL_2, 0.26, 0.97},
    {HIPHANDLE_LEFT_MIDDLE_CURL_1, 0.13, 0.71}, {HIPHANDLE_LEFT_MIDDLE_CURL_2, 0.18, 0.85},
    {HIPHANDLE_LEFT_RING_CURL_1, 0.16, 0.68},   {HIPHANDLE_LEFT_RING_CURL_2, 0.12, 0.74},
    {HIPHANDLE_LEFT_PINKY_CURL_1, 0.08, 0.64},  {HIPHANDLE_LEFT_PINKY_CURL_2, 0.22, 0.61},
};

Float HandGrip(Float runWeight, Float amount, Float timing) {
  if (timing <= 0.25) return runWeight + amount * ((1.0 - 4.0 * timing) - runWeight);
  return (1.0 - amount) * runWeight;
}

void FingerCurls(WalkState& w) {
  for (Side side : {kLeft, kRight}) {
    // The grip follows the selected action whether or not its amount is above 0.
    const ArmActionChoice action = SelectArmAction(*w.bc, side);
    const Float grip = HandGrip(w.run_weight, action.amount, action.timing);
    const Int32 offset = side == kLeft ? 0 : kRightCurlOffset;
    for (const FingerCurl& c : kFingerCurls) w.bc->SetFloat(c.leftId + offset, c.open + (c.closed - c.open) * grip);
  }
}

}  // namespace hiphandle::walk
