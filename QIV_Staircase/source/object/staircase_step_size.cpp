/*
 * Derives step depth and height from the staircase's length, height, step count and landings.
 */
#include "staircase_step_size.h"

#include <cmath>
#include <limits>

#include "oqivstaircase.h"
#include "staircase_mode.h"

namespace staircase {

StepSize StepSizeOf(const BaseContainer& bc) {
  const Float stored = bc.GetFloat(STAIRCASE_STEP_COUNT);
  const Float count = std::isnan(stored) ? std::numeric_limits<Float>::infinity() : stored;
  const Float length = bc.GetFloat(STAIRCASE_LENGTH);
  const Float run = bc.GetInt32(STAIRCASE_MODE) == kMoving
                        ? ClampValue(length - 2.0 * bc.GetFloat(STAIRCASE_LANDING), 0.0, 999999.0)
                        : length;
  // With length 600, height 300 and 10 steps: depth 60 and height 300/11; a count of 0 clamps to
  // 1, giving 600 and 150.
  return {run / ClampValue(count, 1.0, 100.0), bc.GetFloat(STAIRCASE_HEIGHT) / ClampValue(count + 1.0, 2.0, 101.0)};
}

}  // namespace staircase
