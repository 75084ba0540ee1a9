// The unbind command (button 10011): the rig lets go of its character. The bound flag goes
// false and the rest offsets, bind offsets and local bind matrices go back to the identity;
// no joint and no rig object moves, and the mode stays. The limb lengths, the finger data,
// the markers and the spine offsets (outside the reset blocks) keep their last bind.
#include "hiphandle_message.h"
#include "ohiphandle.h"
#include "setup/bind_data.h"

namespace hiphandle {

void Unbind(const MessageContext& m) {
  m.bc->SetBool(HIPHANDLE_BOUND, false);
  for (const IdRange& block : kUnbindResetRanges)
    for (Int32 id = block.first; id <= block.last; ++id) m.bc->SetMatrix(id, Matrix());
}

}  // namespace hiphandle
