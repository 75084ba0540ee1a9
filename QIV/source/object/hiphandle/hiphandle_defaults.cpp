// The rig's Init defaults. A new rig is an unbound T-pose figure 175 units tall, in mode 1,
// with empty links, identity offsets and the default motion curves.
#include "hiphandle_defaults.h"

#include <utility>
#include <vector>

#include "ohiphandle.h"

namespace hiphandle {
namespace {

// Builds an integer entry for the shared value array by widening the Int32 into a double in v[0].
// Every Int32 fits exactly in a double, so WriteParam's static_cast back to Int32 gives the same
// number: IntDefault(HIPHANDLE_MODE, 1) stores 1.0, and the rig later reads 1. The rest of the
// array is left for the aggregate to zero-fill, and WriteParam never reads it for this kind.
constexpr ParamDefault IntDefault(Int32 id, Int32 v) {
  // One array of doubles serves every kind, so each helper only chooses how many leading slots
  // matter. Here it is just v[0], and the DefaultKind tag decides how WriteParam reads that value
  // back.
  return {id, DefaultKind::Int32, {double(v)}};
}
// Builds a boolean entry. The flag is kept as 1.0 or 0.0 in v[0], and WriteParam turns it back
// with a test against zero. BoolDefault(HIPHANDLE_PREF_10557, true) therefore stores 1.0 and is
// read as true; every other boolean in the table stores 0.0.
constexpr ParamDefault BoolDefault(Int32 id, bool v) {
  // Only 1.0 and 0.0 are ever produced here. Since the decode is "not equal to 0.0", any nonzero
  // value put in by hand would also read as true.
  return {id, DefaultKind::Bool, {v ? 1.0 : 0.0}};
}
// Builds a float entry whose value sits unchanged in v[0]. A default such as
// FloatDefault(HIPHANDLE_CYCLE_RATE, 1) is passed through as 1.0 with no conversion.
constexpr ParamDefault FloatDefault(Int32 id, double v) { return {id, DefaultKind::Float, {v}}; }
// Builds a vector entry from its three coordinates, kept in v[0], v[1] and v[2] in x, y, z order.
// VectorAt reads exactly those three slots, so VectorDefault(HIPHANDLE_MARKER_HEAD_TOP, 0, 175, 0)
// comes back as Vector(0, 175, 0).
constexpr ParamDefault VectorDefault(Int32 id, double x, double y, double z) {
  return {id, DefaultKind::Vector, {x, y, z}};
}
// Builds a matrix entry as twelve doubles, read by MatrixAt as four triples. The first triple (0,
// 0, 0) becomes the Matrix constructor's first vector. The next three, (1, 0, 0), (0, 1, 0) and
// (0, 0, 1), become the unit x, y and z vectors. Every rest, bind, pose and finger-rest frame in
// the table starts from this one identity layout.
constexpr ParamDefault IdentityDefault(Int32 id) {
  // These twelve numbers are the most a single entry holds. The value array must have room for at
  // least twelve doubles, or the aggregate initialiser here will not compile.
  return {id, DefaultKind::Matrix, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}};
}
// Builds a link entry with an empty, zero-filled value array. WriteParam ignores the numbers and
// stores a null link under the id, so each bone, controller and reference slot starts unset until
// set-up code fills it.
constexpr ParamDefault LinkDefault(Int32 id) { return {id, DefaultKind::Link, {}}; }
// Builds an entry with no stored numbers whose matrix comes from outside the table. WriteParam
// fills it with the baseMatrix passed to WriteDefaults, so HIPHANDLE_BASE_MATRIX takes whatever
// frame the caller hands in rather than a fixed value.
constexpr ParamDefault BaseMatrixDefault(Int32 id) { return {id, DefaultKind::BaseMatrix, {}}; }

}  // namespace

// The table is written in order by WriteDefaults, one container call per entry, so if an id were
// ever listed twice the later entry's value would be the one kept. The markers describe a figure
// standing on y = 0, from foot markers at height 0 up to the head top at 175. Left-side points use
// positive x and right-side points the mirrored negative x, as with the shoulders at 18 and -18.
// Where a vector has float mirrors, as with the stride (4, 18, 80) and STRIDE_X, _Y, _Z of 4, 18,
// 80, the table gives them the same numbers, so a changed default must change all of them alike.
// Some mirrors cover fewer axes: WALK_10569 and WALK_10530 have only X and Y, and WALK_10558 has
// only X.
const ParamDefault kParamDefaults[] = {
    // Mode and setup switches.
    IntDefault(HIPHANDLE_MODE, 1),
    IntDefault(HIPHANDLE_CHARACTER_TYPE, 9),
    BoolDefault(HIPHANDLE_POSE_BONES, false),
    BoolDefault(HIPHANDLE_IN_PLACE, false),
    VectorDefault(HIPHANDLE_SETUP_OFFSET, 0, 0, 0),

    // Gait phase, sit capture, the leg solver's foot-target block, step target and lift flag.
    FloatDefault(HIPHANDLE_PHASE, 0),
    FloatDefault(HIPHANDLE_SIT_CAPTURED, 0),
    BoolDefault(HIPHANDLE_LEFT_FOOT_TARGET_ON, false),
    BoolDefault(HIPHANDLE_RIGHT_FOOT_TARGET_ON, false),
    VectorDefault(HIPHANDLE_LEFT_FOOT_TARGET, 0, 0, 0),
    VectorDefault(HIPHANDLE_RIGHT_FOOT_TARGET, 0, 0, 0),
    FloatDefault(HIPHANDLE_LEFT_FOOT_TARGET_WEIGHT, 0),
    FloatDefault(HIPHANDLE_RIGHT_FOOT_TARGET_WEIGHT, 0),
    VectorDefault(HIPHANDLE_FOOT_TARGET_12042, 0, 0, 0),
    VectorDefault(HIPHANDLE_FOOT_TARGET_12043, 0, 0, 0),
    BoolDefault(HIPHANDLE_STEP_TARGET_ON, false),
    VectorDefault(HIPHANDLE_STEP_TARGET, 4, 18, 80),
    BoolDefault(HIPHANDLE_ON_LIFT, false),

    // Base frame (the global matrix at Init), start position, root step, posed joint frames.
    BaseMatrixDefault(HIPHANDLE_BASE_MATRIX),
    VectorDefault(HIPHANDLE_START_POSITION, 0, 0, 0),
    VectorDefault(HIPHANDLE_ROOT_STEP, 0, 0, 0),
    IdentityDefault(HIPHANDLE_POSE_HIP),
    IdentityDefault(HIPHANDLE_POSE_LEFT_THIGH),
    IdentityDefault(HIPHANDLE_POSE_LEFT_KNEE),
    IdentityDefault(HIPHANDLE_POSE_LEFT_FOOT),
    IdentityDefault(HIPHANDLE_POSE_LEFT_TOES),
    IdentityDefault(HIPHANDLE_POSE_RIGHT_THIGH),
    IdentityDefault(HIPHANDLE_POSE_RIGHT_KNEE),
    IdentityDefault(HIPHANDLE_POSE_RIGHT_FOOT),
    IdentityDefault(HIPHANDLE_POSE_RIGHT_TOES),

    // Markers.
    VectorDefault(HIPHANDLE_MARKER_HIP, 0, 100, 2.5),
    VectorDefault(HIPHANDLE_MARKER_HIP_SIDE, 45, 100, 2.5),
    VectorDefault(HIPHANDLE_MARKER_HIP_FRONT, 0, 100, -42.5),
    VectorDefault(HIPHANDLE_MARKER_HIP_DOWN, 0, 85, 2.5),
    VectorDefault(HIPHANDLE_MARKER_LOWER_SPINE, 0, 104.9, 2.7),
    VectorDefault(HIPHANDLE_MARKER_UPPER_SPINE, 0, 113.5, 2.8),
    VectorDefault(HIPHANDLE_MARKER_CHEST, 0, 125, 4),
    VectorDefault(HIPHANDLE_MARKER_CHEST_SIDE, 45, 125, 4),
    VectorDefault(HIPHANDLE_MARKER_CHEST_FRONT, 0, 125, -41),
    VectorDefault(HIPHANDLE_MARKER_NECK, 0, 153, -2.5),
    VectorDefault(HIPHANDLE_MARKER_HEAD, 0, 160, 0),
    VectorDefault(HIPHANDLE_MARKER_HEAD_TOP, 0, 175, 0),
    VectorDefault(HIPHANDLE_MARKER_HEAD_DIRECTION, 0, 165, -10),
    VectorDefault(HIPHANDLE_MARKER_LEFT_COLLAR, 3.5, 149, 0),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_COLLAR, -3.5, 149, 0),
    VectorDefault(HIPHANDLE_MARKER_LEFT_SHOULDER, 18, 146, 0),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_SHOULDER, -18, 146, 0),
    VectorDefault(HIPHANDLE_MARKER_LEFT_ELBOW, 44, 148, 2.4),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_ELBOW, -44, 148, 2.4),
    VectorDefault(HIPHANDLE_MARKER_LEFT_ELBOW_POLE, 44, 148, 17.4),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, -44, 148, 17.4),
    VectorDefault(HIPHANDLE_MARKER_LEFT_WRIST, 69, 148, -0.7),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_WRIST, -69, 148, -0.7),
    VectorDefault(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, 71, 148, 14.2),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, -71, 148, 14.2),
    VectorDefault(HIPHANDLE_MARKER_LEFT_HAND_TIP, 84, 150, -2.5),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_HAND_TIP, -84, 150, -2.5),
    VectorDefault(HIPHANDLE_MARKER_LEFT_THIGH, 8.6, 95, -5),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_THIGH, -8.6, 95, -5),
    VectorDefault(HIPHANDLE_MARKER_LEFT_KNEE, 9, 53, -13),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_KNEE, -9, 53, -13),
    VectorDefault(HIPHANDLE_MARKER_LEFT_KNEE_POLE, 9, 53, -28),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_KNEE_POLE, -9, 53, -28),
    VectorDefault(HIPHANDLE_MARKER_LEFT_FOOT, 8, 0, -5),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_FOOT, -8, 0, -5),
    VectorDefault(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, 8, 0, 25),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, -8, 0, 25),
    VectorDefault(HIPHANDLE_MARKER_LEFT_ANKLE, 8, 10, -3.2),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_ANKLE, -8, 10, -3.2),
    VectorDefault(HIPHANDLE_MARKER_LEFT_BALL, 8, 2.5, -18),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_BALL, -8, 2.5, -18),
    VectorDefault(HIPHANDLE_MARKER_LEFT_TOE, 8, 2.5, -25),
    VectorDefault(HIPHANDLE_MARKER_RIGHT_TOE, -8, 2.5, -25),

    // Foot-frame points.
    VectorDefault(HIPHANDLE_FOOT_LEFT_ANKLE, 0, 10, 1.8),
    VectorDefault(HIPHANDLE_FOOT_RIGHT_ANKLE, 0, 10, 1.8),
    VectorDefault(HIPHANDLE_FOOT_LEFT_TOE_DIRECTION, 0, 0, 15),
    VectorDefault(HIPHANDLE_FOOT_RIGHT_TOE_DIRECTION, 0, 0, 15),
    VectorDefault(HIPHANDLE_FOOT_LEFT_BALL, 0, 2.5, -13),
    VectorDefault(HIPHANDLE_FOOT_RIGHT_BALL, 0, 2.5, -13),
    VectorDefault(HIPHANDLE_FOOT_LEFT_TOE, 0, 2.5, -20),
    VectorDefault(HIPHANDLE_FOOT_RIGHT_TOE, 0, 2.5, -20),
    VectorDefault(HIPHANDLE_FOOT_LEFT_BANK_POS, 6.5, 0, 0),
    VectorDefault(HIPHANDLE_FOOT_RIGHT_BANK_POS, -6.5, 0, 0),
    VectorDefault(HIPHANDLE_FOOT_LEFT_BANK_NEG, -6, 0, 0),
    VectorDefault(HIPHANDLE_FOOT_RIGHT_BANK_NEG, 6, 0, 0),
    VectorDefault(HIPHANDLE_FOOT_LEFT_SIDE, 15, 0, 0),
    VectorDefault(HIPHANDLE_FOOT_RIGHT_SIDE, -15, 0, 0),

    // Hip-frame and chest-frame points (the chest-frame head points follow later).
    VectorDefault(HIPHANDLE_HIPLOCAL_LOWER_SPINE, 0, 4.35, 0),
    VectorDefault(HIPHANDLE_HIPLOCAL_LEFT_THIGH, 8.6, -5, -7.5),
    VectorDefault(HIPHANDLE_HIPLOCAL_RIGHT_THIGH, -8.6, -5, -7.5),
    VectorDefault(HIPHANDLE_CHESTLOCAL_NECK, 0, 28, -6.5),
    VectorDefault(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, 3.5, 24, -4),
    VectorDefault(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR, -3.5, 24, -4),
    VectorDefault(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE, 14.5, -3, 0),
    VectorDefault(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE, -14.5, -3, 0),
    VectorDefault(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP, 14.5, -3, 0),
    VectorDefault(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP, -14.5, -3, 0),
    VectorDefault(HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER, 17.735, 21.925, -4.302),
    VectorDefault(HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER, -17.735, 21.925, -4.302),

    // Root and reference links.
    LinkDefault(HIPHANDLE_CHARACTER),
    LinkDefault(HIPHANDLE_ROOT_REFERENCE),
    LinkDefault(HIPHANDLE_ALT_ROOT),

    // Bone links; the hand and hand-tip links get no default.
    LinkDefault(HIPHANDLE_BONE_LOWER_SPINE),
    LinkDefault(HIPHANDLE_BONE_UPPER_SPINE),
    LinkDefault(HIPHANDLE_BONE_CHEST),
    LinkDefault(HIPHANDLE_BONE_NECK),
    LinkDefault(HIPHANDLE_BONE_HEAD),
    LinkDefault(HIPHANDLE_BONE_HEAD_TIP),
    LinkDefault(HIPHANDLE_BONE_LEFT_THIGH),
    LinkDefault(HIPHANDLE_BONE_RIGHT_THIGH),
    LinkDefault(HIPHANDLE_BONE_LEFT_KNEE),
    LinkDefault(HIPHANDLE_BONE_RIGHT_KNEE),
    LinkDefault(HIPHANDLE_BONE_LEFT_FOOT),
    LinkDefault(HIPHANDLE_BONE_RIGHT_FOOT),
    LinkDefault(HIPHANDLE_BONE_LEFT_TOES),
    LinkDefault(HIPHANDLE_BONE_RIGHT_TOES),
    LinkDefault(HIPHANDLE_BONE_LEFT_TOES_END),
    LinkDefault(HIPHANDLE_BONE_RIGHT_TOES_END),
    LinkDefault(HIPHANDLE_BONE_LEFT_COLLAR),
    LinkDefault(HIPHANDLE_BONE_RIGHT_COLLAR),
    LinkDefault(HIPHANDLE_BONE_LEFT_SHOULDER),
    LinkDefault(HIPHANDLE_BONE_RIGHT_SHOULDER),
    LinkDefault(HIPHANDLE_BONE_LEFT_ELBOW),
    LinkDefault(HIPHANDLE_BONE_RIGHT_ELBOW),
    LinkDefault(HIPHANDLE_BONE_LEFT_FOREARM),
    LinkDefault(HIPHANDLE_BONE_RIGHT_FOREARM),

    // Finger chain links.
    LinkDefault(HIPHANDLE_BONE_LEFT_PINKY),
    LinkDefault(HIPHANDLE_BONE_LEFT_RING),
    LinkDefault(HIPHANDLE_BONE_LEFT_MIDDLE),
    LinkDefault(HIPHANDLE_BONE_LEFT_INDEX),
    LinkDefault(HIPHANDLE_BONE_LEFT_THUMB),
    LinkDefault(HIPHANDLE_BONE_RIGHT_PINKY),
    LinkDefault(HIPHANDLE_BONE_RIGHT_RING),
    LinkDefault(HIPHANDLE_BONE_RIGHT_MIDDLE),
    LinkDefault(HIPHANDLE_BONE_RIGHT_INDEX),
    LinkDefault(HIPHANDLE_BONE_RIGHT_THUMB),

    // Controller strength and controller links.
    FloatDefault(HIPHANDLE_CONTROLLER_INFLUENCE, 1),
    LinkDefault(HIPHANDLE_IK_HIP),
    LinkDefault(HIPHANDLE_IK_LEFT_KNEE),
    LinkDefault(HIPHANDLE_IK_RIGHT_KNEE),
    LinkDefault(HIPHANDLE_IK_LEFT_FOOT),
    LinkDefault(HIPHANDLE_IK_RIGHT_FOOT),
    LinkDefault(HIPHANDLE_IK_CHEST),
    LinkDefault(HIPHANDLE_IK_HEAD),
    LinkDefault(HIPHANDLE_IK_LEFT_ELBOW),
    LinkDefault(HIPHANDLE_IK_RIGHT_ELBOW),
    LinkDefault(HIPHANDLE_IK_LEFT_HAND),
    LinkDefault(HIPHANDLE_IK_RIGHT_HAND),

    // Alternative root offset and rest offsets.
    IdentityDefault(HIPHANDLE_ALT_ROOT_OFFSET),
    IdentityDefault(HIPHANDLE_REST_OFFSET_HIP),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_THIGH),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_THIGH),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_FOOT),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_FOOT),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_TOES),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_TOES),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_KNEE),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_KNEE),
    IdentityDefault(HIPHANDLE_REST_OFFSET_CHEST),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_SHOULDER),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_SHOULDER),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_ELBOW),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_ELBOW),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_HAND),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_HAND),
    IdentityDefault(HIPHANDLE_REST_OFFSET_NECK),
    IdentityDefault(HIPHANDLE_REST_OFFSET_HEAD),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_COLLAR),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_COLLAR),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LEFT_FOREARM),
    IdentityDefault(HIPHANDLE_REST_OFFSET_RIGHT_FOREARM),
    IdentityDefault(HIPHANDLE_REST_OFFSET_LOWER_SPINE),
    IdentityDefault(HIPHANDLE_REST_OFFSET_UPPER_SPINE),

    // Chest-frame head points and the posed hand frames.
    VectorDefault(HIPHANDLE_CHESTLOCAL_HEAD, 0, 37.445, -10.496),
    VectorDefault(HIPHANDLE_CHESTLOCAL_HEAD_TOP, 0, 56.268, -10.496),
    VectorDefault(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION, 0, 42.445, -20.496),
    IdentityDefault(HIPHANDLE_POSE_LEFT_HAND_FRAME),
    IdentityDefault(HIPHANDLE_POSE_RIGHT_HAND_FRAME),

    // Finger rest offsets.
    IdentityDefault(HIPHANDLE_LEFT_PINKY_REST_1),
    IdentityDefault(HIPHANDLE_LEFT_PINKY_REST_2),
    IdentityDefault(HIPHANDLE_LEFT_PINKY_REST_3),
    IdentityDefault(HIPHANDLE_LEFT_RING_REST_1),
    IdentityDefault(HIPHANDLE_LEFT_RING_REST_2),
    IdentityDefault(HIPHANDLE_LEFT_RING_REST_3),
    IdentityDefault(HIPHANDLE_LEFT_MIDDLE_REST_1),
    IdentityDefault(HIPHANDLE_LEFT_MIDDLE_REST_2),
    IdentityDefault(HIPHANDLE_LEFT_MIDDLE_REST_3),
    IdentityDefault(HIPHANDLE_LEFT_INDEX_REST_1),
    IdentityDefault(HIPHANDLE_LEFT_INDEX_REST_2),
    IdentityDefault(HIPHANDLE_LEFT_INDEX_REST_3),
    IdentityDefault(HIPHANDLE_LEFT_THUMB_REST_1),
    IdentityDefault(HIPHANDLE_LEFT_THUMB_REST_2),
    IdentityDefault(HIPHANDLE_LEFT_THUMB_REST_3),
    IdentityDefault(HIPHANDLE_RIGHT_PINKY_REST_1),
    IdentityDefault(HIPHANDLE_RIGHT_PINKY_REST_2),
    IdentityDefault(HIPHANDLE_RIGHT_PINKY_REST_3),
    IdentityDefault(HIPHANDLE_RIGHT_RING_REST_1),
    IdentityDefault(HIPHANDLE_RIGHT_RING_REST_2),
    IdentityDefault(HIPHANDLE_RIGHT_RING_REST_3),
    IdentityDefault(HIPHANDLE_RIGHT_MIDDLE_REST_1),
    IdentityDefault(HIPHANDLE_RIGHT_MIDDLE_REST_2),
    IdentityDefault(HIPHANDLE_RIGHT_MIDDLE_REST_3),
    IdentityDefault(HIPHANDLE_RIGHT_INDEX_REST_1),
    IdentityDefault(HIPHANDLE_RIGHT_INDEX_REST_2),
    IdentityDefault(HIPHANDLE_RIGHT_INDEX_REST_3),
    IdentityDefault(HIPHANDLE_RIGHT_THUMB_REST_1),
    IdentityDefault(HIPHANDLE_RIGHT_THUMB_REST_2),
    IdentityDefault(HIPHANDLE_RIGHT_THUMB_REST_3),

    // Finger curls: open hands.
    FloatDefault(HIPHANDLE_LEFT_THUMB_CURL_1, 0.57),
    FloatDefault(HIPHANDLE_LEFT_THUMB_CURL_2, 0.14),
    FloatDefault(HIPHANDLE_LEFT_INDEX_CURL_1, 0.05),
    FloatDefault(HIPHANDLE_LEFT_INDEX_CURL_2, 0.26),
    FloatDefault(HIPHANDLE_LEFT_MIDDLE_CURL_1, 0.13),
    FloatDefault(HIPHANDLE_LEFT_MIDDLE_CURL_2, 0.18),
    FloatDefault(HIPHANDLE_LEFT_RING_CURL_1, 0.16),
    FloatDefault(HIPHANDLE_LEFT_RING_CURL_2, 0.12),
    FloatDefault(HIPHANDLE_LEFT_PINKY_CURL_1, 0.08),
    FloatDefault(HIPHANDLE_LEFT_PINKY_CURL_2, 0.22),
    FloatDefault(HIPHANDLE_RIGHT_THUMB_CURL_1, 0.57),
    FloatDefault(HIPHANDLE_RIGHT_THUMB_CURL_2, 0.14),
    FloatDefault(HIPHANDLE_RIGHT_INDEX_CURL_1, 0.05),
    FloatDefault(HIPHANDLE_RIGHT_INDEX_CURL_2, 0.26),
    FloatDefault(HIPHANDLE_RIGHT_MIDDLE_CURL_1, 0.13),
    FloatDefault(HIPHANDLE_RIGHT_MIDDLE_CURL_2, 0.18),
    FloatDefault(HIPHANDLE_RIGHT_RING_CURL_1, 0.16),
    FloatDefault(HIPHANDLE_RIGHT_RING_CURL_2, 0.12),
    FloatDefault(HIPHANDLE_RIGHT_PINKY_CURL_1, 0.08),
    FloatDefault(HIPHANDLE_RIGHT_PINKY_CURL_2, 0.22),

    // Bind offsets (the feet and 10355-10356 get no default) and the bound flag.
    IdentityDefault(HIPHANDLE_BIND_OFFSET_HIP),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_LEFT_THIGH),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_RIGHT_THIGH),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_LEFT_KNEE),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_RIGHT_KNEE),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_CHEST),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_LEFT_SHOULDER),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_RIGHT_SHOULDER),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_LEFT_ELBOW),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_RIGHT_ELBOW),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_LEFT_HAND),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_RIGHT_HAND),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_NECK),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_HEAD),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_LEFT_COLLAR),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_RIGHT_COLLAR),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_LEFT_FOREARM),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_RIGHT_FOREARM),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_LOWER_SPINE),
    IdentityDefault(HIPHANDLE_BIND_OFFSET_UPPER_SPINE),
    BoolDefault(HIPHANDLE_BOUND, false),

    // Pose presets.
    VectorDefault(HIPHANDLE_PRESET_12999, -11, 11, 31),
    VectorDefault(HIPHANDLE_PRESET_13000, -34, 108, -66),
    VectorDefault(HIPHANDLE_PRESET_13001, -51, -96, 29),
    VectorDefault(HIPHANDLE_PRESET_13002, -54, 74, -36),
    VectorDefault(HIPHANDLE_PRESET_13003, 64, 73, 95),
    VectorDefault(HIPHANDLE_PRESET_14999, -11, 11, 31),
    VectorDefault(HIPHANDLE_PRESET_15000, -34, 102, -66),
    VectorDefault(HIPHANDLE_PRESET_15001, -51, -96, 29),
    VectorDefault(HIPHANDLE_PRESET_15002, -54, 74, -36),
    VectorDefault(HIPHANDLE_PRESET_15003, 64, 73, 95),
    VectorDefault(HIPHANDLE_PRESET_13020, -11, -1, 20),
    VectorDefault(HIPHANDLE_PRESET_13021, -26, 28, -23.3),
    VectorDefault(HIPHANDLE_PRESET_13022, 3, 61, 33),
    VectorDefault(HIPHANDLE_PRESET_13023, -21.3, 121, -7.75),
    VectorDefault(HIPHANDLE_PRESET_13024, 16, 64, 22),
    VectorDefault(HIPHANDLE_PRESET_13060, -11, -1, 20),
    VectorDefault(HIPHANDLE_PRESET_13061, -26, 28, 24.7),
    VectorDefault(HIPHANDLE_PRESET_13062, 43, 61, -19),
    VectorDefault(HIPHANDLE_PRESET_13063, -21.3, 121, -7.75),
    VectorDefault(HIPHANDLE_PRESET_13064, 66, 64, 22),
    VectorDefault(HIPHANDLE_PRESET_15020, -11, -1, 20),
    VectorDefault(HIPHANDLE_PRESET_15021, -26, 28, -23.3),
    VectorDefault(HIPHANDLE_PRESET_15022, 3, 61, 33),
    VectorDefault(HIPHANDLE_PRESET_15023, -22.3, 121, 3.25),
    VectorDefault(HIPHANDLE_PRESET_15024, 16, 64, 22),
    VectorDefault(HIPHANDLE_PRESET_15060, -11, -1, 20),
    VectorDefault(HIPHANDLE_PRESET_15061, -22, 28, 20.7),
    VectorDefault(HIPHANDLE_PRESET_15062, 124, -18, 27),
    VectorDefault(HIPHANDLE_PRESET_15063, -21.3, 121, 11.25),
    VectorDefault(HIPHANDLE_PRESET_15064, 46, 51, -27),
    VectorDefault(HIPHANDLE_PRESET_13030, 23, 8, 20),
    VectorDefault(HIPHANDLE_PRESET_13031, -14, 118, -67.3),
    VectorDefault(HIPHANDLE_PRESET_13032, -3, -3, 72),
    VectorDefault(HIPHANDLE_PRESET_13033, -57.3, 69, -52.75),
    VectorDefault(HIPHANDLE_PRESET_13034, -51, -63, 143),
    VectorDefault(HIPHANDLE_PRESET_13040, -1, -6, 40.7),
    VectorDefault(HIPHANDLE_PRESET_13041, -17, 159, -104.3),
    VectorDefault(HIPHANDLE_PRESET_13042, -9, -58, 74),
    VectorDefault(HIPHANDLE_PRESET_13043, -69.3, 126, -95.75),
    VectorDefault(HIPHANDLE_PRESET_13044, -11, -27, 10),
    VectorDefault(HIPHANDLE_PRESET_13050, -4, -1, 16.7),
    VectorDefault(HIPHANDLE_PRESET_13051, -11, 159, -22.3),
    VectorDefault(HIPHANDLE_PRESET_13052, -9, -58, -72),
    VectorDefault(HIPHANDLE_PRESET_13053, -69.3, 97, -107.75),
    VectorDefault(HIPHANDLE_PRESET_13054, -11, -27, 10),
    VectorDefault(HIPHANDLE_PRESET_15050, -4, -1, 16.7),
    VectorDefault(HIPHANDLE_PRESET_15051, -17, 159, -10.3),
    VectorDefault(HIPHANDLE_PRESET_15052, -28, -58, -72),
    VectorDefault(HIPHANDLE_PRESET_15053, -69.3, 116, -107.75),
    VectorDefault(HIPHANDLE_PRESET_15054, -11, -27, 10),
    VectorDefault(HIPHANDLE_PRESET_13011, -16.5, 20, -7),
    VectorDefault(HIPHANDLE_PRESET_13019, 16.5, 20, -7),
    VectorDefault(HIPHANDLE_PRESET_15025, 23, 8, 20),
    VectorDefault(HIPHANDLE_PRESET_15026, -1, -6, 40.7),

    // Arm action settings; the rest-set mixes 13065 and 13066 get no default.
    BoolDefault(HIPHANDLE_ARM_13012, false),
    FloatDefault(HIPHANDLE_ARM_13013, 0),
    FloatDefault(HIPHANDLE_ARM_13014, 0),
    FloatDefault(HIPHANDLE_ARM_13015, 0),
    FloatDefault(HIPHANDLE_ARM_13016, 0),
    BoolDefault(HIPHANDLE_ARM_13008, false),
    FloatDefault(HIPHANDLE_ARM_13006, 0),
    FloatDefault(HIPHANDLE_ARM_13007, 0),
    FloatDefault(HIPHANDLE_ARM_13009, 0),
    FloatDefault(HIPHANDLE_ARM_13010, 0),
    VectorDefault(HIPHANDLE_PREF_13004, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_13017, 0, 0, 0),
    VectorDefault(HIPHANDLE_ARM_13005, 0, 0, 0),
    VectorDefault(HIPHANDLE_ARM_13018, 0, 0, 0),

    // Time state, climbing, cycle rate and speed.
    FloatDefault(HIPHANDLE_CYCLE_POSITION, 0),
    FloatDefault(HIPHANDLE_LAST_TIME, 0),
    FloatDefault(HIPHANDLE_TIME, 0),
    FloatDefault(HIPHANDLE_TIME_OFFSET, 0),
    FloatDefault(HIPHANDLE_CLIMB, 0),
    BoolDefault(HIPHANDLE_CLIMB_SLOWDOWN, false),
    FloatDefault(HIPHANDLE_CYCLE_RATE, 1),
    FloatDefault(HIPHANDLE_SPEED, 0),

    // Speed override, head target, sit blend and sit offset.
    FloatDefault(HIPHANDLE_SPEED_OVERRIDE, 0),
    BoolDefault(HIPHANDLE_SPEED_OVERRIDE_ON, false),
    BoolDefault(HIPHANDLE_HEAD_TARGET_ON, false),
    VectorDefault(HIPHANDLE_HEAD_TARGET, 0, 42.445, -20.496),
    FloatDefault(HIPHANDLE_SIT_BLEND, 0),
    VectorDefault(HIPHANDLE_SIT_OFFSET, 5, -40, 45),

    // Posture vectors.
    VectorDefault(HIPHANDLE_HIP_OFFSET, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10600, 23.7, 121, 0.25),
    VectorDefault(HIPHANDLE_PREF_10575, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10601, 26, 121, 10),
    VectorDefault(HIPHANDLE_PREF_10605, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10602, 24, 98, -6.3),
    VectorDefault(HIPHANDLE_PREF_10606, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10603, 35, 98, 30),
    VectorDefault(HIPHANDLE_PREF_10607, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10604, 23, 90, -6.3),
    VectorDefault(HIPHANDLE_PREF_10608, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10632, 16.5, 19, -7),
    VectorDefault(HIPHANDLE_PREF_10629, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_14026, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_14027, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_14032, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10096, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_14028, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10094, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10095, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10093, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_10089, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_12070, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_12071, 0, 0, 0),
    VectorDefault(HIPHANDLE_PREF_13025, 0, 0, 0),

    // Walk settings with their float mirrors.
    VectorDefault(HIPHANDLE_STRIDE, 4, 18, 80),
    FloatDefault(HIPHANDLE_STRIDE_X, 4),
    FloatDefault(HIPHANDLE_STRIDE_Y, 18),
    FloatDefault(HIPHANDLE_STRIDE_Z, 80),
    VectorDefault(HIPHANDLE_STAIR_STEP, 0, 19, 37),
    FloatDefault(HIPHANDLE_STAIR_STEP_HEIGHT, 19),
    FloatDefault(HIPHANDLE_STAIR_STEP_DEPTH, 37),
    VectorDefault(HIPHANDLE_WALK_10507, 2, 2, 1),
    FloatDefault(HIPHANDLE_WALK_10507_X, 2),
    FloatDefault(HIPHANDLE_WALK_10507_Y, 2),
    FloatDefault(HIPHANDLE_WALK_10507_Z, 1),
    VectorDefault(HIPHANDLE_WALK_10508, 2, 3, 3),
    FloatDefault(HIPHANDLE_WALK_10508_X, 2),
    FloatDefault(HIPHANDLE_WALK_10508_Y, 3),
    FloatDefault(HIPHANDLE_WALK_10508_Z, 3),
    VectorDefault(HIPHANDLE_WALK_10569, 0.5, 1, 1),
    FloatDefault(HIPHANDLE_WALK_10569_X, 0.5),
    FloatDefault(HIPHANDLE_WALK_10569_Y, 1),
    VectorDefault(HIPHANDLE_WALK_10530, 15, 30, 0),
    FloatDefault(HIPHANDLE_WALK_10530_X, 15),
    FloatDefault(HIPHANDLE_WALK_10530_Y, 30),
    VectorDefault(HIPHANDLE_WALK_10558, 3, 1, 1),
    FloatDefault(HIPHANDLE_WALK_10558_X, 3),
    FloatDefault(HIPHANDLE_WALK_10576, 4),
    FloatDefault(HIPHANDLE_ARM_PHASE_OFFSET, 0.15),
    FloatDefault(HIPHANDLE_WALK_PHASE_OFFSET, 0),
    FloatDefault(HIPHANDLE_GAIT_14015, 0),
    BoolDefault(HIPHANDLE_PREF_10557, true),

    // Posture values.
    FloatDefault(HIPHANDLE_PREF_14033, 7),
    FloatDefault(HIPHANDLE_PREF_14034, -10),
    FloatDefault(HIPHANDLE_LEG_OFFSET_X, 0),
    FloatDefault(HIPHANDLE_LEG_OFFSET_Y, 0),

    // Limb lengths; the shin lengths get no default.
    FloatDefault(HIPHANDLE_LEFT_THIGH_LENGTH, 0),
    FloatDefault(HIPHANDLE_RIGHT_THIGH_LENGTH, 0),
    FloatDefault(HIPHANDLE_LEFT_UPPER_ARM_LENGTH, 0),
    FloatDefault(HIPHANDLE_LEFT_FOREARM_LENGTH, 0),
    FloatDefault(HIPHANDLE_RIGHT_UPPER_ARM_LENGTH, 0),
    FloatDefault(HIPHANDLE_RIGHT_FOREARM_LENGTH, 0),
    FloatDefault(HIPHANDLE_LEFT_FOOT_LENGTH, 0),
    FloatDefault(HIPHANDLE_RIGHT_FOOT_LENGTH, 0),
    FloatDefault(HIPHANDLE_LEFT_TWIST_LENGTH, 0),
    FloatDefault(HIPHANDLE_RIGHT_TWIST_LENGTH, 0),

    // Solved pose points and the published toe lifts.
    VectorDefault(HIPHANDLE_POSE_HIP_POINT, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_HIP_SIDE_POINT, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_POINT_10526, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_CHEST_POINT, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_POINT_10568, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_POINT_10573, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_POINT_10574, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_POINT_10585, 0, 0, 25),
    VectorDefault(HIPHANDLE_POSE_LEFT_SHOULDER, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_RIGHT_SHOULDER, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_LEFT_ELBOW, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_RIGHT_ELBOW, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_LEFT_ARM_POLE, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_RIGHT_ARM_POLE, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_LEFT_WRIST, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_RIGHT_WRIST, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_LEFT_FOREARM_TWIST, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_RIGHT_FOREARM_TWIST, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_LEFT_HAND, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_RIGHT_HAND, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_HEAD, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_HEAD_DIRECTION, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_HEAD_TOP, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_LEFT_FOOT_POINT, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_LEFT_FOOT_DIRECTION, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_RIGHT_FOOT_POINT, 0, 0, 0),
    VectorDefault(HIPHANDLE_POSE_RIGHT_FOOT_DIRECTION, 0, 0, 0),
    FloatDefault(HIPHANDLE_POSE_LEFT_TOE_LIFT, 0),
    FloatDefault(HIPHANDLE_POSE_RIGHT_TOE_LIFT, 0),
};
// The entry count is worked out from the array's size at compile time. Adding or removing an entry
// in the table needs no change here, and WriteDefaults loops over exactly this many entries.
const int kParamDefaultCount = sizeof(kParamDefaults) / sizeof(kParamDefaults[0]);

// Each entry is {parameter id, index of its first knot in kCurveKnots, number of knots}. The
// curves' knots must lie back to back in kCurveKnots, in this same order, since each firstKnot is
// the previous firstKnot plus the previous count: 0 + 3 = 3, 3 + 4 = 7, 7 + 3 = 10, and so on.
// Inserting, removing or resizing a curve means shifting every later firstKnot. The last range,
// 324 + 7 = 331, must stay within kCurveKnotCount, because BuildCurve indexes the knot array
// directly.
const CurveDefault kCurveDefaults[] = {
    // Sit layer.
    {HIPHANDLE_SIT_CURVE_10077, 0, 3},
    {HIPHANDLE_SIT_CURVE_10078, 3, 4},
    {HIPHANDLE_SIT_CURVE_10079, 7, 3},
    {HIPHANDLE_SIT_CURVE_10080, 10, 5},
    {HIPHANDLE_SIT_CURVE_10082, 15, 3},
    {HIPHANDLE_SIT_CURVE_10083, 18, 3},
    {HIPHANDLE_SIT_CURVE_10084, 21, 2},
    {HIPHANDLE_SIT_CURVE_10085, 23, 3},
    {HIPHANDLE_SIT_CURVE_10086, 26, 3},
    {HIPHANDLE_SIT_CURVE_10087, 29, 2},
    {HIPHANDLE_SIT_CURVE_10088, 31, 5},
    {HIPHANDLE_SIT_CURVE_10090, 36, 3},
    {HIPHANDLE_SIT_CURVE_10091, 39, 4},
    {HIPHANDLE_SIT_CURVE_10092, 43, 3},

    // Idle.
    {HIPHANDLE_IDLE_CURVE_10633, 46, 8},
    {HIPHANDLE_IDLE_CURVE_10634, 54, 8},
    {HIPHANDLE_IDLE_CURVE_10635, 62, 10},

    // Gait.
    {HIPHANDLE_GAIT_CURVE_10501, 72, 5},
    {HIPHANDLE_GAIT_CURVE_10502, 77, 3},
    {HIPHANDLE_GAIT_CURVE_10503, 80, 6},
    {HIPHANDLE_GAIT_CURVE_10504, 86, 5},
    {HIPHANDLE_GAIT_CURVE_10505, 91, 3},
    {HIPHANDLE_GAIT_CURVE_10506, 94, 5},
    {HIPHANDLE_GAIT_CURVE_10510, 99, 3},
    {HIPHANDLE_GAIT_CURVE_10511, 102, 6},
    {HIPHANDLE_GAIT_CURVE_10512, 108, 6},
    {HIPHANDLE_GAIT_CURVE_10513, 114, 3},
    {HIPHANDLE_GAIT_CURVE_10514, 117, 6},
    {HIPHANDLE_GAIT_CURVE_10515, 123, 6},
    {HIPHANDLE_GAIT_CURVE_10516, 129, 5},
    {HIPHANDLE_GAIT_CURVE_10517, 134, 5},
    {HIPHANDLE_GAIT_CURVE_10518, 139, 4},
    {HIPHANDLE_GAIT_CURVE_10519, 143, 5},
    {HIPHANDLE_GAIT_CURVE_10520, 148, 6},
    {HIPHANDLE_GAIT_CURVE_10521, 154, 5},
    {HIPHANDLE_GAIT_CURVE_10522, 159, 4},
    {HIPHANDLE_GAIT_CURVE_10523, 163, 4},
    {HIPHANDLE_GAIT_CURVE_10524, 167, 5},
    {HIPHANDLE_GAIT_CURVE_10525, 172, 5},
    {HIPHANDLE_GAIT_CURVE_10533, 177, 5},
    {HIPHANDLE_GAIT_CURVE_10534, 182, 4},
    {HIPHANDLE_GAIT_CURVE_10537, 186, 6},
    {HIPHANDLE_GAIT_CURVE_10540, 192, 3},
    {HIPHANDLE_GAIT_CURVE_10542, 195, 5},
    {HIPHANDLE_GAIT_CURVE_10543, 200, 4},
    {HIPHANDLE_GAIT_CURVE_10544, 204, 5},
    {HIPHANDLE_GAIT_CURVE_10546, 209, 3},
    {HIPHANDLE_GAIT_CURVE_10547, 212, 4},
    {HIPHANDLE_GAIT_CURVE_10548, 216, 3},
    {HIPHANDLE_GAIT_CURVE_10549, 219, 3},
    {HIPHANDLE_GAIT_CURVE_10552, 222, 3},
    {HIPHANDLE_GAIT_CURVE_10554, 225, 3},
    {HIPHANDLE_GAIT_CURVE_10556, 228, 5},
    {HIPHANDLE_GAIT_CURVE_10560, 233, 5},
    {HIPHANDLE_GAIT_CURVE_10561, 238, 4},
    {HIPHANDLE_GAIT_CURVE_10562, 242, 5},
    {HIPHANDLE_GAIT_CURVE_10563, 247, 4},
    {HIPHANDLE_GAIT_CURVE_10564, 251, 5},
    {HIPHANDLE_GAIT_CURVE_10565, 256, 4},
    {HIPHANDLE_GAIT_CURVE_10566, 260, 5},
    {HIPHANDLE_GAIT_CURVE_10567, 265, 4},
    {HIPHANDLE_GAIT_CURVE_10572, 269, 5},
    {HIPHANDLE_GAIT_CURVE_10577, 274, 4},
    {HIPHANDLE_GAIT_CURVE_10578, 278, 4},
    {HIPHANDLE_GAIT_CURVE_10579, 282, 4},
    {HIPHANDLE_GAIT_CURVE_10580, 286, 4},
    {HIPHANDLE_GAIT_CURVE_10609, 290, 4},
    {HIPHANDLE_GAIT_CURVE_10610, 294, 3},
    {HIPHANDLE_GAIT_CURVE_10611, 297, 4},
    {HIPHANDLE_GAIT_CURVE_10613, 301, 5},
    {HIPHANDLE_GAIT_CURVE_10614, 306, 4},
    {HIPHANDLE_GAIT_CURVE_10627, 310, 4},
    {HIPHANDLE_GAIT_CURVE_10628, 314, 4},

    // Hand bend and step length.
    {HIPHANDLE_IDLE_HAND_BEND_CURVE, 318, 3},
    {HIPHANDLE_HAND_BEND_CURVE, 321, 3},
    {HIPHANDLE_STEP_CURVE, 324, 7},
};
// This is the number of curves, and it also sets the length of the vector that DefaultCurves
// builds. WriteDefaults pairs curves[i] with kCurveDefaults[i] purely by position, so both must
// come from this same count.
const int kCurveDefaultCount = sizeof(kCurveDefaults) / sizeof(kCurveDefaults[0]);

// {x, y, left tangent x, y, right tangent x, y}. The first knot's left tangent and the last
// knot's right tangent are never written; they stand as 0 here.
const CurveKnot kCurveKnots[] = {
    // HIPHANDLE_SIT_CURVE_10077
    {0, 0, 0, 0, 0.037, 0}, {0.804, 1, -0.05, 0, 0.05, 0}, {1, 1, -0.013, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10078
    {0, 0, 0, 0, 0.049, 0}, {0.289, 0.1, -0.05, -0.026, 0.311, 0.16},
    {0.833, 1, -0.031, 0, 0.05, 0}, {1, 1, -0.05, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10079
    {0, 0, 0, 0, 0.05, 0}, {0.397, -2.2, -0.062, 0, 0.062, 0}, {1, 1, -0.05, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10080
    {0, 0, 0, 0, 0.042, 0}, {0.25, -2.5, -0.05, 0, 0.05, 0}, {0.45, -2.33, -0.055, 0, 0.055, 0},
    {0.708, -4, -0.07, 0, 0.07, 0}, {1, 0.75, -0.035, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10082
    {0, 0, 0, 0, 0.095, 0}, {0.5, 3, -0.1, 0, 0.1, 0}, {1, 0, -0.095, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10083
    {0, 0, 0, 0, 0.016, 0}, {0.31, -15.511, -0.08, 0, 0.32, 0}, {1, 0, -0.156, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10084
    {0, 0, 0, 0, 0.05, 0}, {1, 5.278, -0.05, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10085
    {0, 0, 0, 0, 0.025, 0}, {0.5, 9.04, -0.175, 0, 0.175, 0}, {1, 0, -0.025, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10086
    {0, 0, 0, 0, 0.085, 0}, {0.5, 10, -0.05, 0, 0.05, 0}, {1, 0, -0.085, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10087
    {0, 0, 0, 0, 0.05, 0}, {1, 50, -0.05, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10088
    {0, 0, 0, 0, 0.016, 0}, {0.161, 6.24, -0.045, 0.105, 0.045, -0.105},
    {0.3, 0, -0.033, 0, 0.033, 0}, {0.5, 50, -0.06, -5.799, 0.06, 5.799}, {1, 50, -0.025, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10090
    {0, 0, 0, 0, 0.058, 0}, {0.3, 1.6, -0.076, 0, 0.076, 0}, {1, -5.393, -0.072, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10091
    {0, 0, 0, 0, 0.01, 0}, {0.17, 7.52, -0.057, -0.677, 0.057, 0.677},
    {0.5, 10, -0.04, -0.271, 0.04, 0.271}, {1, 13.48, -0.151, 0, 0, 0},
    // HIPHANDLE_SIT_CURVE_10092
    {0, 0, 0, 0, 0.05, 0}, {0.256, -11.488, -0.074, 2.88, 0.074, -2.88}, {1, -10, -0.035, 0, 0, 0},
    // HIPHANDLE_IDLE_CURVE_10633
    {0, 0, 0, 0, 0.025, 0}, {0.201, -0.055, -0.021, 0.064, 0.021, -0.064},
    {0.253, 1.909, -0.023, -0.268, 0.013, 0.157}, {0.416, 1.982, -0.018, 0, 0.018, 0},
    {0.456, 1.203, -0.013, 0.061, 0.013, -0.061}, {0.665, 1.256, -0.021, -0.04, 0.021, 0.04},
    {0.744, -0.034, -0.023, -0.055, 0.023, 0.055}, {1, 0, -0.03, 0, 0, 0},
    // HIPHANDLE_IDLE_CURVE_10634
    {0, 6.314, 0, 0, 0.054, 0}, {0.14, 6.314, -0.029, 0.129, 0.029, -0.129},
    {0.282, 0, -0.044, 0, 0.015, 0}, {0.484, -1.011, -0.081, -0.723, 0.042, 0.373},
    {0.543, 3.136, -0.047, 0.15, 0.041, -0.15}, {0.655, 2.688, -0.049, -0.06, 0.054, 0.067},
    {0.757, 6.651, -0.027, -0.194, 0.1, 0.71}, {1, 6.314, -0.054, 0, 0, 0},
    // HIPHANDLE_IDLE_CURVE_10635
    {0, 2.976, 0, 0, 0.045, 0}, {0.156, 2.738, -0.063, 0, 0.013, 0},
    {0.249, 2.941, -0.037, -0.011, 0.037, 0.011}, {0.334, 1.404, -0.041, -0.003, 0.009, 0.001},
    {0.422, 1.535, -0.038, 0.032, 0.009, -0.007}, {0.514, -1.088, -0.036, -0.026, 0.014, 0.01},
    {0.681, -1.188, -0.057, 0, 0.02, 0}, {0.783, -2.663, -0.039, -0.02, 0.025, 0.013},
    {0.887, 1.581, -0.028, -0.823, 0.041, 1.211}, {1, 2.976, -0.045, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10501
    {0, -1, 0, 0, 0.06, 0}, {0.2, -2.7, -0.047, 0, 0.047, 0}, {0.5, -1, -0.06, 0, 0.06, 0},
    {0.7, -2.7, -0.047, 0, 0.047, 0}, {1, -1, -0.06, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10502
    {0, 1, 0, 0, 0.1, 0}, {0.5, -1, -0.1, 0, 0.1, 0}, {1, 1, -0.1, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10503
    {0, 0, 0, 0, 0, 0}, {0.223, 1.2, -0.04, 0, 0.06, 0}, {0.45, -0.4, -0.04, 0, 0.04, 0},
    {0.73, 1.2, -0.06, 0, 0.06, 0}, {0.94, -0.4, -0.04, 0, 0.02, 0}, {1, 0, 0, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10504
    {0, -3, 0, 0, 0.01, 0}, {0.25, -0.5, -0.04, 0, 0.04, 0}, {0.5, -3, -0.01, 0, 0.01, 0},
    {0.75, -0.5, -0.04, 0, 0.04, 0}, {1, -3, -0.01, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10505
    {0, 0.05, 0, 0, 0.05, 0}, {0.5, -0.05, -0.1, 0, 0.1, 0}, {1, 0.05, -0.05, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10506
    {0, 0, 0, 0, 0.04, -0.311}, {0.25, -1, -0.04, 0, 0.04, 0}, {0.5, 0, -0.05, 0, 0.05, -0.333},
    {0.75, -1, -0.04, 0, 0.04, 0}, {1, 0, -0.04, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10510
    {0, 1, 0, 0, 0.292, 0}, {0.5, -1, -0.248, 0, 0.248, 0}, {1, 1, -0.292, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10511
    {0, 0, 0, 0, 0.028, 0.168}, {0.2, 1, -0.06, 0, 0.06, 0}, {0.4, -0.437, -0.045, 0, 0.045, 0},
    {0.65, 1, -0.06, 0, 0.06, 0}, {0.89, -0.43, -0.036, 0, 0.036, 0}, {1, 0, -0.028, -0.168, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10512
    {0, -0.2, 0, 0, 0.05, 0}, {0.2, 0.8, -0.05, 0, 0.05, 0}, {0.45, 0, -0.05, 0, 0, 0},
    {0.55, 0, 0, 0, 0.05, 0}, {0.8, -0.8, -0.03, 0, 0.05, 0}, {1, -0.2, -0.05, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10513
    {0, -0.5, 0, 0, 0.105, 0}, {0.5, 0.389, -0.175, 0, 0.175, 0}, {1, -0.5, -0.105, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10514
    {0, -0.5, 0, 0, 0.03, 0.17}, {0.2, 1, -0.06, 0, 0.06, 0}, {0.4, -1, -0.045, 0, 0.044, 0},
    {0.65, 1, -0.06, 0, 0.06, 0}, {0.89, -1, -0.036, 0, 0.036, 0}, {1, -0.5, -0.03, -0.17, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10515
    {0, 0.028, 0, 0, 0.02, 0}, {0.25, 0.7, -0.04, 0, 0.057, -0.47}, {0.45, 0, -0.08, 0, 0.042, 0},
    {0.55, 0, -0.042, 0, 0.01, 0}, {0.757, -0.7, -0.079, -0.014, 0.064, 0.208},
    {1, 0.028, -0.042, -0.042, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10516
    {0, -0.5, 0, 0, 0.075, 0}, {0.3, -0.5, -0.034, 0, 0.034, 0}, {0.47, 0.15, -0.05, 0, 0.05, 0},
    {0.703, -0.5, -0.053, 0, 0.033, 0}, {1, -0.5, -0.075, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10517
    {0, 0, 0, 0, 0.05, 0}, {0.14, 0, -0.024, 0, 0.024, 0}, {0.41, 0.65, -0.04, 0, 0.045, 0},
    {0.79, 0, -0.122, 0, 0.065, 0}, {1, 0, -0.05, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10518
    {0, 0.02, 0, 0, 0, 0}, {0.28, 0.38, -0.02, 0, 0.087, 0}, {0.64, -0.45, -0.087, 0, 0.02, 0},
    {1, 0.02, 0, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10519
    {0, 0, 0, 0, 0.037, 0}, {0.333, 0, -0.01, 0, 0.04, 0}, {0.465, -0.593, -0.05, 0, 0.02, 0},
    {0.681, 0, -0.075, 0, 0.1, 0}, {1, 0, -0.03, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10520
    {0, 0, 0, 0, 0.02, 0}, {0.145, 0, -0.02, 0, 0.02, 0}, {0.39, 0.6, -0.06, 0, 0.13, 0},
    {0.643, -0.3, -0.033, 0, 0.033, 0}, {0.761, 0, -0.051, 0, 0.051, 0}, {1, 0, -0.02, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10521
    {0, 0, 0, 0, 0.075, 0}, {0.3, 0, -0.034, 0, 0.034, 0}, {0.47, 0.992, -0.05, 0, 0.05, 0},
    {0.703, 0, -0.053, 0, 0.053, 0}, {1, 0, -0.075, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10522
    {0, 0, 0, 0, 0.1, 0}, {0.39, 2.652, -0.07, 0, 0.025, 0}, {0.79, 0, -0.172, 0, 0.065, 0},
    {1, 0, -0.05, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10523
    {0, 0.242, 0, 0, 0.09, 0.26}, {0.247, 0.65, 0, 0, 0.09, 0}, {0.72, -0.4, -0.05, 0, 0, 0},
    {1, 0.242, 0, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10524
    {0, 0, 0, 0, 0.037, 0}, {0.183, 0, -0.01, 0, 0.04, 0}, {0.465, -0.593, -0.05, 0, 0.02, 0},
    {0.681, 0, -0.075, 0, 0.01, 0}, {1, 0, -0.029, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10525
    {0, 0, 0, 0, 0.096, 0.442}, {0.3, 2.45, -0.03, 0, 0.13, 0},
    {0.683, -0.385, -0.093, 0, 0.034, 0}, {0.81, 0, -0.04, 0, 0.053, 0}, {1, 0, -0.058, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10533
    {0, 0, 0, 0, 0.033, -0.064}, {0.2, -0.415, -0.024, 0.074, 0.034, 0},
    {0.4, 1.43, -0.095, -0.348, 0.095, 0.348}, {0.72, 0.57, -0.05, 0.095, 0.05, -0.105},
    {1, 0, -0.033, 0.064, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10534
    {0, 0, 0, 0, 0.085, 0.163}, {0.255, 0.473, -0.025, 0, 0.128, 0},
    {0.67, -0.63, -0.03, 0, 0.02, 0}, {1, 0, -0.084, -0.157, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10537
    {0, 0, 0, 0, 0.028, 0}, {0.223, -5.7, -0.047, -0.523, 0.047, 0.523},
    {0.36, 1, -0.03, 0, 0.13, 0}, {0.68, -5.7, -0.072, 0.977, 0.034, 0},
    {0.801, 0, -0.041, 0, 0.053, 0}, {1, 0, -0.1, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10540
    {0, -2, 0, 0, 0.154, 0.773}, {0.4, 2, -0.158, -1.418, 0.298, 1.418},
    {1, -2, -0.145, -0.773, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10542
    {0, 0, 0, 0, 0.048, 0.142}, {0.181, 0.361, -0.043, -0.169, 0.043, 0.169},
    {0.38, 1.15, -0.076, 0, 0.147, 0}, {0.705, -0.577, -0.05, 0.106, 0.05, 0.074},
    {1, 0, -0.065, -0.133, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10543
    {0, 0, 0, 0, 0.085, 0.163}, {0.255, 0.473, -0.025, 0, 0.098, 0},
    {0.675, -0.625, -0.09, -0.03, 0.03, 0.03}, {1, 0, -0.085, -0.17, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10544
    {0, -0.8, 0, 0, 0.046, -0.007}, {0.203, -8.3, -0.058, 0, 0.03, 0},
    {0.53, -0.8, -0.026, 0, 0.05, 0}, {0.77, -8.3, -0.073, 0, 0.033, 0},
    {1, -0.8, -0.046, 0.007, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10546
    {0, 0, 0, 0, 0.1, 0}, {0.273, 3, -0.072, 0, 0.104, 0}, {1, 0, -0.252, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10547
    {0, 0, 0, 0, 0.05, 3.33}, {0.154, 5.853, -0.046, -0.812, 0.019, 0.338},
    {0.41, 1.784, -0.118, 0.351, 0.166, -0.492}, {1, 0, -0.18, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10548
    {0, 0, 0, 0, 0.037, 0}, {0.201, 3, -0.071, 0, 0.022, 0}, {1, 0, -0.7, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10549
    {0, 0, 0, 0, 0.072, 0.163}, {0.24, 3, -0.021, 0, 0.054, 0}, {1, 0, -0.612, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10552
    {0, -0.5, 0, 0, 0.05, 0}, {0.5, 0.5, -0.163, 0, 0.163, 0}, {1, -0.5, -0.05, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10554
    {0, 1, 0, 0, 0.1, 0}, {0.5, -1, -0.1, 0, 0.1, 0}, {1, 1, -0.1, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10556
    {0, -3, 0, 0, 0.03, 0}, {0.255, -5, -0.089, 0, 0.032, 0}, {0.5, -3, -0.093, 0, 0.055, 0},
    {0.79, -5, -0.066, 0, 0.066, 0}, {1, -3, -0.03, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10560
    {0, 0, 0, 0, 0.038, 0}, {0.24, -0.5, -0.1, 0, 0.047, 0}, {0.5, 0, -0.075, 0, 0.085, 0},
    {0.8, -0.5, -0.053, 0, 0.05, 0}, {1, 0, -0.038, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10561
    {0, 0, 0, 0, 0.05, -1.264}, {0.25, -5, -0.077, 0, 0.035, 0}, {0.7, 5, -0.025, 0, 0.095, 0},
    {1, 0, -0.05, 1.264, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10562
    {0, -20, 0, 0, 0.05, 0}, {0.25, -16, -0.05, 0, 0.05, 0}, {0.5, -20, -0.05, 0, 0.05, 0},
    {0.75, -16, -0.05, 0, 0.05, 0}, {1, -20, -0.05, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10563
    {0, 0, 0, 0, 0.042, 0}, {0.2, -3, -0.058, 0, 0.128, 0}, {0.7, 3, -0.071, 0, 0.121, 0},
    {1, 0, -0.049, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10564
    {0, 0, 0, 0, 0.025, 0}, {0.23, -1, -0.05, 0, 0.05, 0}, {0.5, 0, -0.05, 0, 0.05, 0},
    {0.77, -1, -0.05, 0, 0.05, 0}, {1, 0, -0.055, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10565
    {0, -1, 0, 0, 0.058, 0}, {0.3, -2, -0.059, 0, 0.059, 0}, {0.7, 2, -0.052, 0, 0.052, 0},
    {1, -1, -0.1, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10566
    {0, 0, 0, 0, 0.1, 0}, {0.25, 2, -0.05, 0, 0.05, 0}, {0.5, 0, -0.05, 0, 0.05, 0},
    {0.75, 2, -0.05, 0, 0.05, 0}, {1, 0, -0.1, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10567
    {0, -1, 0, 0, 0.05, 0}, {0.3, -2, -0.06, 0, 0.06, 0}, {0.7, 2, -0.05, 0, 0.05, 0},
    {1, -1, -0.05, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10572
    {0, -2, 0, 0, 0.046, 0}, {0.25, -3.5, -0.087, 0, 0.087, 0}, {0.5, -2, -0.062, 0, 0.034, 0},
    {0.796, -3.5, -0.087, 0, 0.087, 0}, {1, -2, -0.046, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10577
    {0, -0.143, 0, 0, 0.083, -1.289}, {0.27, -1.5, -0.055, 0, 0.085, 0},
    {0.73, 1.5, -0.085, 0, 0.055, 0}, {1, -0.143, -0.083, 1.289, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10578
    {0, -2.2, 0, 0, 0.058, -1.031}, {0.25, -4.3, -0.055, 0, 0.085, 0},
    {0.73, 1.5, -0.085, 0, 0.055, 0}, {1, -2.2, -0.058, 1.031, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10579
    {0, 0, 0, 0, 0.014, 0}, {0.2, 2, -0.078, 0, 0.031, 0}, {0.511, 0, -0.077, 0, 0.077, 0},
    {1, 0, -0.022, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10580
    {0, 0, 0, 0, 0.014, 0}, {0.201, 2.84, -0.059, 0, 0.023, 0}, {0.5, 0, -0.077, 0, 0.077, 0},
    {1, 0, -0.022, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10609
    {0, 0.205, 0, 0, 0.088, 0}, {0.261, -1.178, -0.055, 0, 0.085, 0},
    {0.653, 0.2, -0.11, 0, 0.11, 0}, {1, 0.205, -0.088, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10610
    {0, -1, 0, 0, 0.05, 0}, {0.27, -2.5, -0.085, 0, 0.125, 0}, {1, -1, -0.05, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10611
    {0, 0.75, 0, 0, 0.052, -1.933}, {0.3, -5.5, -0.05, 0, 0.05, 0},
    {0.7, 2.8, -0.05, -1.163, 0.05, 1.163}, {1, 0.75, -0.052, 1.933, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10613
    {0, 5, 0, 0, 0.033, 0}, {0.212, 8.434, -0.051, -0.827, 0.016, 0.256},
    {0.27, 7.7, -0.013, 0, 0.013, 0}, {0.502, 5.55, -0.094, 0, 0.094, 0}, {1, 5, -0.043, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10614
    {0, -8, 0, 0, 0.048, 0}, {0.254, -12.601, -0.053, 0, 0.053, 0},
    {0.54, -6.521, -0.078, -2.577, 0.078, 2.577}, {1, -8, -0.09, 0, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10627
    {0, 0, 0, 0, 0.05, -0.15}, {0.25, -0.5, -0.05, 0, 0.05, 0}, {0.75, 0.5, -0.05, 0, 0.05, 0},
    {1, 0, -0.05, 0.15, 0, 0},
    // HIPHANDLE_GAIT_CURVE_10628
    {0, 0, 0, 0, 0.046, -0.387}, {0.2, -1, -0.055, 0, 0.055, 0}, {0.703, 1, -0.072, 0, 0.072, 0},
    {1, 0, -0.046, 0.387, 0, 0},
    // HIPHANDLE_IDLE_HAND_BEND_CURVE
    {0, -0.295, 0, 0, 0.062, 0}, {0.495, 0.436, -0.078, 0, 0.078, 0}, {1, 0.165, -0.062, 0, 0, 0},
    // HIPHANDLE_HAND_BEND_CURVE
    {0, -0.295, 0, 0, 0.05, 0}, {0.5, -0.218, -0.05, 0, 0.05, 0}, {1, -0.262, -0.05, 0, 0, 0},
    // HIPHANDLE_STEP_CURVE
    {0, 0, 0, 0, 0.013, 0}, {0.104, 0.015, -0.026, 0, 0.008, 0},
    {0.2, 0.25, -0.027, -0.068, 0.027, 0.068}, {0.3, 0.543, -0.012, -0.049, 0.012, 0.049},
    {0.404, 0.925, -0.022, -0.082, 0.022, 0.082}, {0.5, 1.35, -0.013, -0.089, 0.013, 0.089},
    {1, 3.5, -0.141, -0.713, 0, 0},
};
// This is the length of the knot table, the bound that every firstKnot + knotCount range in
// kCurveDefaults has to respect.
const int kCurveKnotCount = sizeof(kCurveKnots) / sizeof(kCurveKnots[0]);

namespace {

// Reads three consecutive doubles as x, y, z. The pointer must have at least three readable values
// after it.
Vector VectorAt(const double* v) { return Vector(v[0], v[1], v[2]); }
// Turns twelve consecutive doubles into a Matrix, three per constructor argument, starting at v, v
// + 3, v + 6 and v + 9. Only Matrix entries reach this function, and IdentityDefault always
// supplies all twelve.
Matrix MatrixAt(const double* v) {
  return Matrix(VectorAt(v), VectorAt(v + 3), VectorAt(v + 6), VectorAt(v + 9));
}

// Stores one table entry into the container, choosing the setter from the entry's kind. The
// matching setter replaces any value already held under that id and leaves other ids alone.
// baseMatrix is used only by the BaseMatrix kind.
void WriteParam(BaseContainer& bc, const ParamDefault& p, const Matrix& baseMatrix) {
  // The switch has no default branch, so a kind not listed here would store nothing for its id.
  switch (p.kind) {
    // The cast gives back the integer that IntDefault widened, because the stored double is always
    // a whole number. A fractional value put in by hand would be truncated toward zero.
    case DefaultKind::Int32: bc.SetInt32(p.id, static_cast<Int32>(p.v[0])); break;
    // This decodes BoolDefault's 1.0 or 0.0 encoding back into a Bool.
    case DefaultKind::Bool: bc.SetBool(p.id, p.v[0] != 0.0); break;
    case DefaultKind::Float: bc.SetFloat(p.id, p.v[0]); break;
    // For vectors only v[0] to v[2] are read. Any further slots in the value array stay zero and
    // are ignored.
    case DefaultKind::Vector: bc.SetVector(p.id, VectorAt(p.v)); break;
    case DefaultKind::Matrix: bc.SetMatrix(p.id, MatrixAt(p.v)); break;
    // A null link is written explicitly rather than leaving the id absent, so every linked slot
    // exists in the container from Init onward, holding no object.
    case DefaultKind::Link: bc.SetLink(p.id, nullptr); break;
    // Every rig gets the same caller-supplied matrix here. The table's own value array is never
    // consulted for this kind.
    case DefaultKind::BaseMatrix: bc.SetMatrix(p.id, baseMatrix); break;
    // None of the helpers above builds an entry of this kind, so this branch is never reached from
    // kParamDefaults as it stands.
    case DefaultKind::Spline: break;  // curves are written from kCurveDefaults
  }
}

// Builds one spline from the knot range named by its table entry. Knots are appended in table
// order, and each table curve lists its knots from x = 0 up to x = 1. If knotCount is 0, the loop
// never runs and an empty spline results.
GeData BuildCurve(const CurveDefault& c) {
  SplineData s;
  // Fixing n up front lets the first-knot and last-knot tests below compare against one value.
  // With a single knot, both tests fail and that knot gets no tangents at all.
  const Int32 n = c.knotCount;
  for (Int32 i = 0; i < n; ++i) {
    // The index is the curve's firstKnot offset plus i, for example kCurveKnots[3] to
    // kCurveKnots[6] for HIPHANDLE_SIT_CURVE_10078. It is not bounds-checked, so the table ranges
    // must be kept correct.
    const CurveKnot& k = kCurveKnots[c.firstKnot + i];
    CustomSplineKnot knot;
    // Only x and y come from the table. The z of every knot position and tangent is set to 0, so
    // each curve lies flat in the x-y plane.
    knot.pos = Vector(k.x, k.y, 0.0);
    // For SIT_CURVE_10077, its second knot gets the left tangent (-0.05, 0) and its third the left
    // tangent (-0.013, 0), while its first knot skips this step. The 0 pair stored for that first
    // knot is therefore never used.
    if (i > 0) knot.leftTangent = Vector(k.lx, k.ly, 0.0);
    // The same curve's first and second knots get the right tangents (0.037, 0) and (0.05, 0),
    // while its last knot skips this step. Tangents that are not set keep whatever a
    // default-constructed CustomSplineKnot holds.
    if (i < n - 1) knot.rightTangent = Vector(k.rx, k.ry, 0.0);
    s.AddKnot(knot);
  }
  // The finished spline is wrapped as spline custom data in a GeData, which is the form the
  // container stores and the form WriteCurve hands to SetData.
  return GeData(CUSTOMDATATYPE_SPLINE, s);
}

// The default curves, built once: every rig stores copies, which share one curve until a
// rig changes its own, so that a crowd of rigs reads one set of curves.
const std::vector<GeData>& DefaultCurves() {
  // This is a function-local static filled by an immediately called lambda. C++ runs that
  // initialisation once, on the first call, even when several threads reach it together, and the
  // vector then lives until the program ends. Calls after the first return the same vector without
  // building anything.
  static const std::vector<GeData> curves = [] {
    std::vector<GeData> built;
    // Reserving the full count up front lets the loop below push every curve without reallocating.
    built.reserve(kCurveDefaultCount);
    // Curves are pushed in kCurveDefaults order, so curves[i] is always the curve for
    // kCurveDefaults[i].id. WriteDefaults depends on that match.
    for (int i = 0; i < kCurveDefaultCount; ++i) built.push_back(BuildCurve(kCurveDefaults[i]));
    return built;
  }();
  return curves;
}

// A curve whose spline data the host cannot create is still stored, empty.
void WriteCurve(BaseContainer& bc, Int32 id, const GeData& curve) {
  // A fresh default spline value is made on every call, purely as a probe. Whether its spline data
  // exists decides which of the two values gets stored.
  const GeData created(CUSTOMDATATYPE_SPLINE, DEFAULTVALUE);
  // If the probe holds spline data, the shared prebuilt curve is stored. Otherwise the probe
  // itself, which has no spline data, goes in under the id. Either way the id is written, so later
  // reads always find an entry.
  bc.SetData(id, created.GetCustomDataType(CUSTOMDATATYPE_SPLINE) ? curve : created);
}

}  // namespace

// Writes every default into the given container, parameters first and curves second. A curve id
// that also appeared in the parameter table would therefore end up holding the curve. Ids in the
// container that neither table lists are left as they were. baseMatrix reaches only
// HIPHANDLE_BASE_MATRIX.
void WriteDefaults(BaseContainer& bc, const Matrix& baseMatrix) {
  // Each entry goes through WriteParam in table order, so for a repeated id the later entry wins.
  for (int i = 0; i < kParamDefaultCount; ++i) WriteParam(bc, kParamDefaults[i], baseMatrix);
  // The first call anywhere builds the curves. Every later call, on this rig or any other, reuses
  // them.
  const std::vector<GeData>& curves = DefaultCurves();
  // The loop walks both tables by the same index, taking the id from kCurveDefaults[i] and the
  // value from curves[i]. This is why the two must keep the same order and length.
  for (int i = 0; i < kCurveDefaultCount; ++i) WriteCurve(bc, kCurveDefaults[i].id, curves[i]);
}

}  // namespace hiphandle
