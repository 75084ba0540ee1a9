// The rig's 49 handles: where each stands and in which modes it can be picked. The indexes
// are shared with SetHandle; the pickable handles are the orange dots that Draw shows.
#include "hiphandle.h"
#include "markers/marker_points.h"
#include "ohiphandle.h"

using namespace hiphandle;

namespace {

// When a handle can be picked. Mode 1 drops the right side, which mirrors the left; modes
// 3 and 4 keep only the hip.
enum class Pick : unsigned char { Always, BothSides, RightSide, Never };

// The row's index is the handle index. Its position is placed exactly as a draw point is.
struct HandleRow {
  MarkerPoint position;
  Pick pick;
};

// Short names so that each table row fits on one line.
constexpr Pick Always = Pick::Always;
constexpr Pick Both = Pick::BothSides;
constexpr Pick Right = Pick::RightSide;
constexpr Pick Never = Pick::Never;

// The array index is the index that GetHandle receives and that the drag code switches on; for
// example, 4 is the left knee in kLegHandles and 0 is the hip in DragTrunk. Never rows still
// report a position but cannot be picked.
constexpr HandleRow kHandles[] = {
    /* 0 */ {HIPHANDLE_MARKER_HIP, Always},
    /* 1 */ {HIPHANDLE_MARKER_LEFT_THIGH, Both},
    /* 2 */ {HIPHANDLE_MARKER_HIP_FRONT, Both},
    /* 3 */ {HIPHANDLE_MARKER_HIP_SIDE, Both},
    /* 4 */ {HIPHANDLE_MARKER_LEFT_KNEE, Both},
    /* 5 */ {HIPHANDLE_MARKER_RIGHT_KNEE, Right},
    /* 6 */ {HIPHANDLE_MARKER_LEFT_FOOT, Both},
    /* 7 */ {HIPHANDLE_MARKER_RIGHT_FOOT, Right},
    /* 8 */ {HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, Both},
    /* 9 */ {HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, Right},
    /* 10 */ {LF(HIPHANDLE_FOOT_LEFT_ANKLE), Both},
    /* 11 */ {RF(HIPHANDLE_FOOT_RIGHT_ANKLE), Right},
    /* 12 */ {LF(HIPHANDLE_FOOT_LEFT_BALL), Both},
    /* 13 */ {RF(HIPHANDLE_FOOT_RIGHT_BALL), Right},
    /* 14 */ {LF(HIPHANDLE_FOOT_LEFT_TOE), Both},
    /* 15 */ {RF(HIPHANDLE_FOOT_RIGHT_TOE), Right},
    /* 16 */ {LF(HIPHANDLE_FOOT_LEFT_TOE_DIRECTION), Never},
    /* 17 */ {RF(HIPHANDLE_FOOT_RIGHT_TOE_DIRECTION), Never},
    /* 18 */ {LF(HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_BANK_POS), Both},
    /* 19 */ {LF(HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_BANK_NEG), Both},
    /* 20 */ {RF(HIPHANDLE_FOOT_RIGHT_BALL, HIPHANDLE_FOOT_RIGHT_BANK_POS), Right},
    /* 21 */ {RF(HIPHANDLE_FOOT_RIGHT_BALL, HIPHANDLE_FOOT_RIGHT_BANK_NEG), Right},
    /* 22 */ {LF(HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_SIDE), Never},
    /* 23 */ {RF(HIPHANDLE_FOOT_RIGHT_BALL, HIPHANDLE_FOOT_RIGHT_SIDE), Never},
    /* 24 */ {HIPHANDLE_MARKER_CHEST, Both},
    /* 25 */ {HIPHANDLE_MARKER_CHEST_SIDE, Both},
    /* 26 */ {HIPHANDLE_MARKER_CHEST_FRONT, Both},
    /* 27 */ {HIPHANDLE_MARKER_LEFT_SHOULDER, Both},
    /* 28 */ {HIPHANDLE_MARKER_NECK, Both},
    /* 29 */ {HIPHANDLE_MARKER_LEFT_COLLAR, Both},
    /* 30 */ {CF(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP), Never},
    /* 31 */ {CF(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP), Never},
    /* 32 */ {HIPHANDLE_MARKER_LEFT_ELBOW, Both},
    /* 33 */ {HIPHANDLE_MARKER_LEFT_WRIST, Both},
    /* 34 */ {HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, Both},
    /* 35 */ {HIPHANDLE_MARKER_LEFT_HAND_TIP, Both},
    /* 36 */ {HIPHANDLE_MARKER_RIGHT_ELBOW, Right},
    /* 37 */ {HIPHANDLE_MARKER_RIGHT_WRIST, Right},
    /* 38 */ {HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, Right},
    /* 39 */ {HIPHANDLE_MARKER_RIGHT_HAND_TIP, Right},
    /* 40 */ {HIPHANDLE_MARKER_LEFT_ELBOW_POLE, Both},
    /* 41 */ {HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, Right},
    /* 42 */ {HIPHANDLE_MARKER_LEFT_KNEE_POLE, Both},
    /* 43 */ {HIPHANDLE_MARKER_RIGHT_KNEE_POLE, Right},
    /* 44 */ {HIPHANDLE_MARKER_HEAD, Both},
    /* 45 */ {HIPHANDLE_MARKER_HEAD_TOP, Both},
    /* 46 */ {HIPHANDLE_MARKER_HEAD_DIRECTION, Both},
    /* 47 */ {HIPHANDLE_MARKER_LOWER_SPINE, Both},
    /* 48 */ {HIPHANDLE_MARKER_UPPER_SPINE, Both},
};

constexpr Int32 kHandleCount = static_cast<Int32>(sizeof(kHandles) / sizeof(kHandles[0]));
// Ties the table to 49 rows, so adding or dropping a row without matching the index users fails
// the build.
static_assert(kHandleCount == 49);

// Example: a RightSide handle is pickable only in mode 0, and a BothSides handle in modes 0 and 1.
// In modes 2, 3 and 4 only the Always hip handle passes. The final return covers a value outside
// the enum.
bool Pickable(Pick pick, Int32 mode) {
  switch (pick) {
    case Pick::Always: return true;
    case Pick::BothSides: return mode == 0 || mode == 1;
    case Pick::RightSide: return mode == 0;
    case Pick::Never: return false;
  }
  return false;
}

}  // namespace

// A bank pivot is stored beside the ball point it hangs off: the pivot is what moves.
Int32 hiphandle::HandleParameter(Int32 index) {
  // An index outside the table gives 0, as the header promises.
  if (index < 0 || index >= kHandleCount) return 0;
  const MarkerPoint& point = kHandles[index].position;
  // Handle 18 gives HIPHANDLE_FOOT_LEFT_BANK_POS rather than the ball it is added to; handle 10
  // gives the ankle's id.
  return point.plus != 0 ? point.plus : point.id;
}

// The count is the same in every mode. Unpickable handles are reported as invalid rather than
// dropped, so the indexes never shift.
Int32 HipHandle::GetHandleCount(BaseObject*) { return kHandleCount; }

void HipHandle::GetHandle(BaseObject* op, Int32 i, HandleInfo& info) {
  const BaseContainer* bc = op->GetDataInstance();
  // Missing data or an out-of-range index leaves info as the caller passed it.
  if (!bc || i < 0 || i >= kHandleCount) return;
  const HandleRow& row = kHandles[i];
  // Each call builds a new placer, which reads the foot and chest frames again.
  info.position = MarkerPlacer(*bc)(row.position);
  info.type = Pickable(row.pick, bc->GetInt32(HIPHANDLE_MODE, 0)) ? HANDLECONSTRAINTTYPE_FREE
                                                                   : HANDLECONSTRAINTTYPE_INVALID;
}
