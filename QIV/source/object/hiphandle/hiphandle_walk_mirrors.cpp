// Walk-setting mirrors: each Vector of the walk cycle is built from up to three Floats of
// the panel; a component that no Float feeds has a fixed value.
#include "hiphandle_walk_mirrors.h"

#include "hiphandle_message.h"
#include "ohiphandle.h"

namespace hiphandle {
namespace {

struct WalkMirror {
  Int32 vector;
  Int32 floats[3];  // 0: the component takes `fixed`
  Float fixed[3];
};

const WalkMirror kWalkMirrors[] = {
    {HIPHANDLE_STAIR_STEP, {0, HIPHANDLE_STAIR_STEP_HEIGHT, HIPHANDLE_STAIR_STEP_DEPTH}, {0.0, 0.0, 0.0}},
    {HIPHANDLE_WALK_10558, {HIPHANDLE_WALK_10558_X, 0, 0}, {0.0, 1.0, 1.0}},
    {HIPHANDLE_WALK_10569, {HIPHANDLE_WALK_10569_X, HIPHANDLE_WALK_10569_Y, 0}, {0.0, 0.0, 1.0}},
    {HIPHANDLE_STRIDE, {HIPHANDLE_STRIDE_X, HIPHANDLE_STRIDE_Y, HIPHANDLE_STRIDE_Z}, {0.0, 0.0, 0.0}},
    {HIPHANDLE_WALK_10530, {HIPHANDLE_WALK_10530_X, HIPHANDLE_WALK_10530_Y, 0}, {0.0, 0.0, 0.0}},
    {HIPHANDLE_WALK_10507, {HIPHANDLE_WALK_10507_X, HIPHANDLE_WALK_10507_Y, HIPHANDLE_WALK_10507_Z}, {0.0, 0.0, 0.0}},
    {HIPHANDLE_WALK_10508, {HIPHANDLE_WALK_10508_X, HIPHANDLE_WALK_10508_Y, HIPHANDLE_WALK_10508_Z}, {0.0, 0.0, 0.0}},
};

Float Component(const BaseContainer& bc, const WalkMirror& mirror, int i) {
  return mirror.floats[i] != 0 ? bc.GetFloat(mirror.floats[i], 0.0) : mirror.fixed[i];
}

}  // namespace

void MirrorWalkFloat(BaseContainer& bc, Int32 floatId) {
  for (const WalkMirror& mirror : kWalkMirrors) {
    for (Int32 id : mirror.floats) {
      if (id != 0 && id == floatId) {
        bc.SetVector(mirror.vector, Vector(Component(bc, mirror, 0), Component(bc, mirror, 1),
                                           Component(bc, mirror, 2)));
        return;
      }
    }
  }
}

void MirrorWalkSetting(const MessageContext& m, Int32 id) { MirrorWalkFloat(*m.bc, id); }

}  // namespace hiphandle
