// What a test expects of each of the seven controller types: identity, registration and
// the exact parameters and values that a new controller holds.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "plugin_api.h"

namespace iktest {

// One parameter a freshly made controller is expected to hold: its id, the parameter's symbol as
// text, the data type it must have, and its value.
struct InitValue {
  Int32 id;
  const char* name;
  GeDataType type;
  Float number;  // Float, Bool (0 or 1), Int32
  // Only vector entries fill this. The helpers below leave it zero for the other types, and leave
  // number at 0.0 for vectors.
  Vector vector;
};
// Each helper fixes the type, so Bool and Int32 values are carried as Float: Switch(5002,
// "IKCTRL_BASE_RELATIVE", true) stores 1.0, and Long(5007, "IKHAND_SIDE", 0) stores 0.0.
inline InitValue Real(Int32 id, const char* name, Float v) { return {id, name, DA_REAL, v, {}}; }
inline InitValue Switch(Int32 id, const char* name, bool v) { return {id, name, DA_BOOL, v ? 1.0 : 0.0, {}}; }
inline InitValue Long(Int32 id, const char* name, Int32 v) { return {id, name, DA_LONG, Float(v), {}}; }
inline InitValue Vec(Int32 id, const char* name, Vector v) { return {id, name, DA_VECTOR, 0.0, v}; }

// One controller library and what a test expects it to register: the plugin id, the info value,
// the description resource name, the display name, and the values a new instance holds.
struct ControllerType {
  std::string library;
  Int32 id;
  Int32 info;
  std::string description;
  std::string name;  // string 10000 of the library
  std::vector<InitValue> init;
};

// googletest calls PrintTo when it prints a ControllerType, so a failing case shows only its
// library name instead of every field.
inline void PrintTo(const ControllerType& c, std::ostream* os) { *os << c.library; }

// Built once, on the first call, as a function-local static; every call returns the same list of
// seven types.
inline const std::vector<ControllerType>& Controllers() {
  // Ids repeat across types with different meanings: 5000 and 5002 are the weight and the
  // base-relative switch in all seven, but 5010 is IKHAND_DRIVE_ELBOW, IKELBOW_FOLLOW,
  // IKFOOT_RIGHT_PIVOT_NEG and IKCHEST_LEFT_COLLAR_JOINT. Only the chest has a nonzero info,
  // 0x8000. The foot's rest points equal its current points, and its right-side values mirror the
  // left in X. The chest's collar length of 14.807 is the length of its collar bone,
  // sqrt(14.5*14.5 + 3*3) = sqrt(219.25). Its spine length of 15 is the distance of
  // IKCHEST_HIP_REST from the origin.
  static const std::vector<ControllerType> all = {
      {"QIV_IK_Hand", 1037199, 0, "Oqivikhand", "IK Hand",
       {Real(5000, "IKCTRL_WEIGHT", 0.0), Switch(5002, "IKCTRL_BASE_RELATIVE", true),
        Switch(5020, "IKHAND_FOLLOW", true), Switch(5003, "IKCTRL_USE_POSITION", true),
        Switch(5004, "IKHAND_USE_DIRECTION", true), Switch(5010, "IKHAND_DRIVE_ELBOW", true),
        Real(5006, "IKHAND_ANGLE", 0.0), Long(5007, "IKHAND_SIDE", 0), Real(1500, "IKHAND_FINGER_WEIGHT", 0.0),
        Real(1501, "IKHAND_INDEX_CURL_1", 0.0), Real(1502, "IKHAND_INDEX_CURL_2", 0.0),
        Real(1503, "IKHAND_MIDDLE_CURL_1", 0.0), Real(1504, "IKHAND_MIDDLE_CURL_2", 0.0),
        Real(1505, "IKHAND_RING_CURL_1", 0.0), Real(1506, "IKHAND_RING_CURL_2", 0.0),
        Real(1507, "IKHAND_PINKY_CURL_1", 0.0), Real(1508, "IKHAND_PINKY_CURL_2", 0.0),
        Real(1509, "IKHAND_THUMB_CURL_1", 0.0), Real(1510, "IKHAND_THUMB_CURL_2", 0.0),
        Vec(5008, "IKHAND_THUMB_OFFSET_1", {}), Vec(5009, "IKHAND_THUMB_OFFSET_2", {})}},
      {"QIV_IK_Elbow", 1037191, 0, "Oqivikelbow", "IK Elbow",
       {Real(5000, "IKCTRL_WEIGHT", 0.0), Switch(5002, "IKCTRL_BASE_RELATIVE", true),
        Switch(5010, "IKELBOW_FOLLOW", true), Switch(5003, "IKCTRL_USE_POSITION", true),
        Switch(5004, "IKELBOW_USE_DIRECTION", true)}},
      {"QIV_IK_Foot", 1037114, 0, "Oqivikfoot", "IK Foot",
       {Switch(5001, "IKCTRL_USE_ROTATION", true), Switch(5003, "IKCTRL_USE_POSITION", true),
        Real(5000, "IKCTRL_WEIGHT", 0.0), Switch(5002, "IKCTRL_BASE_RELATIVE", true),
        Switch(5030, "IKFOOT_FOLLOW", true), Long(5004, "IKFOOT_SIDE", 0), Real(5020, "IKFOOT_ROLL", 0.0),
        Real(5021, "IKFOOT_TOE_BEND", 0.0), Real(5022, "IKFOOT_BANK", 0.0),
        Vec(5005, "IKFOOT_ANKLE_REST", {0, 10, 1.8}), Vec(5006, "IKFOOT_BALL_REST", {0, 2.5, -13}),
        Vec(5007, "IKFOOT_TOE_REST", {0, 2.5, -20}), Vec(5012, "IKFOOT_ANKLE", {0, 10, 1.8}),
        Vec(5013, "IKFOOT_BALL", {0, 2.5, -13}), Vec(5014, "IKFOOT_TOE", {0, 2.5, -20}),
        Vec(5008, "IKFOOT_LEFT_PIVOT_NEG", {-6, 0, 0}), Vec(5009, "IKFOOT_LEFT_PIVOT_POS", {6.5, 0, 0}),
        Vec(5010, "IKFOOT_RIGHT_PIVOT_NEG", {6, 0, 0}), Vec(5011, "IKFOOT_RIGHT_PIVOT_POS", {-6.5, 0, 0})}},
      {"QIV_IK_Knee", 1037150, 0, "Oqivikknee", "IK Knee",
       {Real(5000, "IKCTRL_WEIGHT", 0.0), Switch(5002, "IKCTRL_BASE_RELATIVE", true),
        Switch(5010, "IKKNEE_FOLLOW", true)}},
      {"QIV_IK_Head", 1037152, 0, "Oqivikhead", "IK Head",
       {Real(5000, "IKCTRL_WEIGHT", 0.0), Switch(5002, "IKCTRL_BASE_RELATIVE", true),
        Switch(5010, "IKHEAD_FOLLOW", true)}},
      {"QIV_IK_Chest", 1037038, 0x8000, "Oqivikchest", "IK Chest",
       {Switch(5001, "IKCTRL_USE_ROTATION", true), Switch(5003, "IKCTRL_USE_POSITION", true),
        Real(5000, "IKCTRL_WEIGHT", 0.0), Switch(5002, "IKCTRL_BASE_RELATIVE", true),
        Switch(5004, "IKCHEST_FOLLOW", true), Real(5008, "IKCHEST_LEFT_COLLAR_RAISE", 0.0),
        Real(5009, "IKCHEST_RIGHT_COLLAR_RAISE", 0.0), Real(5026, "IKCHEST_LEFT_COLLAR_SWING", 0.0),
        Real(5027, "IKCHEST_RIGHT_COLLAR_SWING", 0.0), Real(5028, "IKCHEST_SPINE_SIDE", 0.0),
        Real(5029, "IKCHEST_SPINE_BEND", 0.0), Real(5025, "IKCHEST_HIP_TWIST", 0.0),
        Vec(5022, "IKCHEST_HIP_REST", {0, -15, 0}), Vec(5010, "IKCHEST_LEFT_COLLAR_JOINT", {3.5, 24, -4}),
        Vec(5011, "IKCHEST_RIGHT_COLLAR_JOINT", {-3.5, 24, -4}),
        Vec(5012, "IKCHEST_LEFT_COLLAR_BONE", {14.5, -3, 0}), Vec(5013, "IKCHEST_RIGHT_COLLAR_BONE", {-14.5, -3, 0}),
        Vec(5018, "IKCHEST_LEFT_COLLAR_TIP", {17.5, 21, -4}), Vec(5030, "IKCHEST_LEFT_COLLAR_TIP_OFFSET", {}),
        Vec(5019, "IKCHEST_RIGHT_COLLAR_TIP", {-17.5, 21, -4}), Vec(5031, "IKCHEST_RIGHT_COLLAR_TIP_OFFSET", {}),
        Vec(5021, "IKCHEST_HIP", {0, -15, 0}), Vec(5032, "IKCHEST_HIP_OFFSET", {}),
        Vec(5024, "IKCHEST_HIP_DIRECTION", {0, -15, -25}), Real(5016, "IKCHEST_LEFT_COLLAR_LENGTH", 14.807),
        Real(5017, "IKCHEST_RIGHT_COLLAR_LENGTH", 14.807), Real(5023, "IKCHEST_SPINE_LENGTH", 15.0)}},
      {"QIV_IK_Hip", 1037033, 0, "Oqivikhip", "IK Hip",
       {Switch(5001, "IKCTRL_USE_ROTATION", true), Switch(5003, "IKCTRL_USE_POSITION", true),
        Real(5000, "IKCTRL_WEIGHT", 0.0), Switch(5002, "IKCTRL_BASE_RELATIVE", true),
        Switch(5010, "IKHIP_FOLLOW", true)}},
  };
  // The reference stays valid until the program ends, so tests may hold it across cases.
  return all;
}

}  // namespace iktest
