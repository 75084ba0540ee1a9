// Shared by the rig's plug-in tests: a fixture with one rig in a fresh document, and
// container comparison.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "hostlayer/host.h"
#include "plugin_env.h"

namespace rigtest {

constexpr Int32 kRigType = 1036581;

class RigTest : public qivtest::DocTest {
 protected:
  // The test program's environment normally has QIV loaded already; when it has not (a
  // program of these tests alone), the library is loaded here and stays for the program.
  static void SetUpTestSuite() {
    if (hostlayer::FindRegistration(kRigType)) return;
    const auto status = hostlayer::LoadPluginLibrary(qivtest::PluginPath("QIV"));
    ASSERT_TRUE(status.started) << status.error;
  }
  void SetUp() override {
    DocTest::SetUp();
    rig = Add(kRigType);
    ASSERT_NE(rig, nullptr);
    bc = rig->GetDataInstance();
  }
  BaseObject* rig = nullptr;
  BaseContainer* bc = nullptr;
};

// Equal values of the plain types; values of other types count as equal.
inline bool SameValue(const GeData& a, const GeData& b) {
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case DA_LONG: return a.GetInt32() == b.GetInt32();
    case DA_REAL: return a.GetFloat() == b.GetFloat();
    case DA_BOOL: return a.GetBool() == b.GetBool();
    case DA_VECTOR: return a.GetVector() == b.GetVector();
    case DA_MATRIX: return a.GetMatrix() == b.GetMatrix();
    default: return true;
  }
}

// Ids whose plain values differ between two containers (present in only one included).
inline std::set<Int32> ChangedIds(const BaseContainer& before, const BaseContainer& after) {
  std::set<Int32> ids;
  for (Int32 i = 0; i < before.GetCount(); ++i) {
    const Int32 id = before.GetIndexId(i);
    if (!SameValue(before.GetIndexData(i), after.GetData(id))) ids.insert(id);
  }
  for (Int32 i = 0; i < after.GetCount(); ++i) {
    const Int32 id = after.GetIndexId(i);
    if (!before.GetDataPointer(id)) ids.insert(id);
  }
  return ids;
}

}  // namespace rigtest
