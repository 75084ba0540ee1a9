// The two small test plug-in libraries that the host layer's tests load.
#pragma once

#include <string>

#include "plugin_api.h"

namespace testplugins {

inline std::string Path(char which) {
  std::string name = std::string("testplugin_") + which;
  return std::string(QIV_TESTPLUGIN_DIR) + "/" + name + "/" + name + ".so";
}

constexpr Int32 kObjectA = 1999001;
constexpr Int32 kTagA = 1999101;
constexpr Int32 kObjectB = 1999002;
constexpr Int32 kTagB = 1999102;

// Parameter ids of the test object and tag.
enum : Int32 {
  TEST_PRIORITY = 1000,
  TEST_VALUE = 1001,
  TEST_UNLOCKED = 1002,
  TEST_BUTTON = 1003,
  TEST_POINT = 1004,
  TEST_RUNS = 1010,
  TEST_ORDER = 1011,
  TEST_LAST_MESSAGE = 1020,
  TEST_LAST_PARAM = 1021,
  TEST_LAST_DTYPE = 1022,
  TEST_MESSAGES = 1023,
  TEST_DIRTY_DATA = 1030,
  TEST_CURVE = 1040,
  EXPRESSION_PRIORITY = 1000998,
};

}  // namespace testplugins
