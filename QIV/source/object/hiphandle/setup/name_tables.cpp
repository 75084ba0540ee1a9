// The joint-name patterns of character types 8 (long names) and 10 and 11 (short names),
// tried in table order: the first pattern found in a joint's name decides, so a longer
// name comes before the shorter one it contains ("HeadTop" before "Head").
#include "ohiphandle.h"
#include "setup/character_tables.h"

namespace hiphandle {
namespace {

// Each row gives a pattern, the link it sets, a second link and how that second joint is found;
// the second link is written only when the kind is not None, so the 0 in those rows is never used.
// Matching is by containment, so a prefixed name such as "Rig_LeftLeg" still links the left knee.
// The lower spine, hands and hand tips have no pattern of their own: "Spine1" links its parent as
// the lower spine, each forearm links its first child as the hand, and each first middle-finger
// joint is also linked as the hand tip.
constexpr NamePattern kLongNames[] = {
    {"LeftUpLeg", HIPHANDLE_BONE_LEFT_THIGH, 0, AlsoLink::None},
    {"LeftLeg", HIPHANDLE_BONE_LEFT_KNEE, 0, AlsoLink::None},
    {"LeftFoot", HIPHANDLE_BONE_LEFT_FOOT, 0, AlsoLink::None},
    {"LeftToeBase", HIPHANDLE_BONE_LEFT_TOES, 0, AlsoLink::None},
    {"LeftToe_End", HIPHANDLE_BONE_LEFT_TOES_END, 0, AlsoLink::None},
    {"RightUpLeg", HIPHANDLE_BONE_RIGHT_THIGH, 0, AlsoLink::None},
    {"RightLeg", HIPHANDLE_BONE_RIGHT_KNEE, 0, AlsoLink::None},
    {"RightFoot", HIPHANDLE_BONE_RIGHT_FOOT, 0, AlsoLink::None},
    {"RightToeBase", HIPHANDLE_BONE_RIGHT_TOES, 0, AlsoLink::None},
    {"RightToe_End", HIPHANDLE_BONE_RIGHT_TOES_END, 0, AlsoLink::None},
    {"Spine1", HIPHANDLE_BONE_UPPER_SPINE, HIPHANDLE_BONE_LOWER_SPINE, AlsoLink::Parent},
    {"Spine2", HIPHANDLE_BONE_CHEST, 0, AlsoLink::None},
    {"Neck", HIPHANDLE_BONE_NECK, 0, AlsoLink::None},
    {"HeadTop", HIPHANDLE_BONE_HEAD_TIP, 0, AlsoLink::None},
    {"Head", HIPHANDLE_BONE_HEAD, 0, AlsoLink::None},
    {"LeftShoulder", HIPHANDLE_BONE_LEFT_COLLAR, 0, AlsoLink::None},
    {"LeftArm", HIPHANDLE_BONE_LEFT_SHOULDER, 0, AlsoLink::None},
    {"LeftForeArm", HIPHANDLE_BONE_LEFT_ELBOW, HIPHANDLE_BONE_LEFT_HAND, AlsoLink::FirstChild},
    {"LeftHandIndex1", HIPHANDLE_BONE_LEFT_INDEX, 0, AlsoLink::None},
    {"LeftHandMiddle1", HIPHANDLE_BONE_LEFT_MIDDLE, HIPHANDLE_BONE_LEFT_HAND_TIP, AlsoLink::Joint},
    {"LeftHandRing1", HIPHANDLE_BONE_LEFT_RING, 0, AlsoLink::None},
    {"LeftHandPinky1", HIPHANDLE_BONE_LEFT_PINKY, 0, AlsoLink::None},
    {"LeftHandThumb1", HIPHANDLE_BONE_LEFT_THUMB, 0, AlsoLink::None},
    {"RightShoulder", HIPHANDLE_BONE_RIGHT_COLLAR, 0, AlsoLink::None},
    {"RightArm", HIPHANDLE_BONE_RIGHT_SHOULDER, 0, AlsoLink::None},
    {"RightForeArm", HIPHANDLE_BONE_RIGHT_ELBOW, HIPHANDLE_BONE_RIGHT_HAND, AlsoLink::FirstChild},
    {"RightHandIndex1", HIPHANDLE_BONE_RIGHT_INDEX, 0, AlsoLink::None},
    {"RightHandMiddle1", HIPHANDLE_BONE_RIGHT_MIDDLE, HIPHANDLE_BONE_RIGHT_HAND_TIP, AlsoLink::Joint},
    {"RightHandRing1", HIPHANDLE_BONE_RIGHT_RING, 0, AlsoLink::None},
    {"RightHandPinky1", HIPHANDLE_BONE_RIGHT_PINKY, 0, AlsoLink::None},
    {"RightHandThumb1", HIPHANDLE_BONE_RIGHT_THUMB, 0, AlsoLink::None},
};

// Unlike the long table, each hand has a pattern of its own, and nothing is linked through a
// parent or first child; only the first middle-finger joints write a second link, the hand tip.
// The lower spine, the toe ends and the head tip have no row, so mapping with this table leaves
// those links as they stood.
constexpr NamePattern kShortNames[] = {
    {"lThigh", HIPHANDLE_BONE_LEFT_THIGH, 0, AlsoLink::None},
    {"lShin", HIPHANDLE_BONE_LEFT_KNEE, 0, AlsoLink::None},
    {"lFoot", HIPHANDLE_BONE_LEFT_FOOT, 0, AlsoLink::None},
    {"lToe", HIPHANDLE_BONE_LEFT_TOES, 0, AlsoLink::None},
    {"rThigh", HIPHANDLE_BONE_RIGHT_THIGH, 0, AlsoLink::None},
    {"rShin", HIPHANDLE_BONE_RIGHT_KNEE, 0, AlsoLink::None},
    {"rFoot", HIPHANDLE_BONE_RIGHT_FOOT, 0, AlsoLink::None},
    {"rToe", HIPHANDLE_BONE_RIGHT_TOES, 0, AlsoLink::None},
    {"abdomen", HIPHANDLE_BONE_UPPER_SPINE, 0, AlsoLink::None},
    {"chest", HIPHANDLE_BONE_CHEST, 0, AlsoLink::None},
    {"neck", HIPHANDLE_BONE_NECK, 0, AlsoLink::None},
    {"head", HIPHANDLE_BONE_HEAD, 0, AlsoLink::None},
    {"lCollar", HIPHANDLE_BONE_LEFT_COLLAR, 0, AlsoLink::None},
    {"lShldr", HIPHANDLE_BONE_LEFT_SHOULDER, 0, AlsoLink::None},
    {"lForeArm", HIPHANDLE_BONE_LEFT_ELBOW, 0, AlsoLink::None},
    {"lHand", HIPHANDLE_BONE_LEFT_HAND, 0, AlsoLink::None},
    {"lIndex1", HIPHANDLE_BONE_LEFT_INDEX, 0, AlsoLink::None},
    {"lMid1", HIPHANDLE_BONE_LEFT_MIDDLE, HIPHANDLE_BONE_LEFT_HAND_TIP, AlsoLink::Joint},
    {"lRing1", HIPHANDLE_BONE_LEFT_RING, 0, AlsoLink::None},
    {"lPinky1", HIPHANDLE_BONE_LEFT_PINKY, 0, AlsoLink::None},
    {"lThumb1", HIPHANDLE_BONE_LEFT_THUMB, 0, AlsoLink::None},
    {"rCollar", HIPHANDLE_BONE_RIGHT_COLLAR, 0, AlsoLink::None},
    {"rShldr", HIPHANDLE_BONE_RIGHT_SHOULDER, 0, AlsoLink::None},
    {"rForeArm", HIPHANDLE_BONE_RIGHT_ELBOW, 0, AlsoLink::None},
    {"rHand", HIPHANDLE_BONE_RIGHT_HAND, 0, AlsoLink::None},
    {"rIndex1", HIPHANDLE_BONE_RIGHT_INDEX, 0, AlsoLink::None},
    {"rMid1", HIPHANDLE_BONE_RIGHT_MIDDLE, HIPHANDLE_BONE_RIGHT_HAND_TIP, AlsoLink::Joint},
    {"rRing1", HIPHANDLE_BONE_RIGHT_RING, 0, AlsoLink::None},
    {"rPinky1", HIPHANDLE_BONE_RIGHT_PINKY, 0, AlsoLink::None},
    {"rThumb1", HIPHANDLE_BONE_RIGHT_THUMB, 0, AlsoLink::None},
};
}  // namespace

// The view points at the file's static array, so it stays valid for the whole run; the walk reads
// its rows in order on every call.
std::span<const NamePattern> LongNamePatterns() { return kLongNames; }
// Types 10 and 11 both take this table, so they link the same joints; MapCharacter treats them
// alike except for the posture presets it writes.
std::span<const NamePattern> ShortNamePatterns() { return kShortNames; }

}  // namespace hiphandle
