// Plug-in loading and registration: each library keeps its own strings, the API-version
// check, failures to load or start, descriptions, allocation of registered types.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plugin_env.h"
#include "test_folder.h"
#include "test_plugins.h"

namespace {
using namespace testplugins;
using hostlayer::FindRegistration;

// Each of the two test libraries registers one object and one tag; the ids, names, flags,
// description files, icons and library paths must come back exactly as each library gave them, and
// every registration must carry parameters.
TEST(PluginLoadingTest, EachLibraryRegistersUnderItsOwnStrings) {
  struct Case {
    Int32 id;
    bool isTag;
    const char* name;
    Int32 info;
    const char* description;
    bool icon;
    char library;
  } cases[] = {
      {kObjectA, false, "Test Object A", OBJECT_CALL_ADDEXECUTION, "Otestplugin", true, 'a'},
      {kTagA, true, "Test Tag A", TAG_VISIBLE | TAG_EXPRESSION, "Ttestplugin", false, 'a'},
      {kObjectB, false, "Test Object B", OBJECT_CALL_ADDEXECUTION, "Otestplugin", true, 'b'},
      {kTagB, true, "Test Tag B", TAG_VISIBLE | TAG_EXPRESSION, "Ttestplugin", false, 'b'},
  };
  for (const auto& c : cases) {
    const hostlayer::Registration* reg = FindRegistration(c.id);
    ASSERT_NE(reg, nullptr) << c.id;
    EXPECT_EQ(reg->isTag, c.isTag);
    EXPECT_EQ(reg->name, c.name);
    EXPECT_EQ(reg->info, c.info);
    EXPECT_EQ(reg->description, c.description);
    EXPECT_EQ(reg->iconFound, c.icon) << c.id;
    EXPECT_EQ(reg->library, Path(c.library));
    ASSERT_NE(reg->params, nullptr) << c.id;
  }
  // Lookup by display name finds the registration of library b; an unknown name gives null.
  EXPECT_EQ(hostlayer::FindRegistrationByName("Test Object B")->id, kObjectB);
  EXPECT_EQ(hostlayer::FindRegistrationByName("nothing"), nullptr);
}

TEST(PluginLoadingTest, FailuresAreReportedAndRegisterNothing) {
  // Counted first so the final checks can show that none of the failed loads below added a
  // registration.
  size_t before = hostlayer::Registrations().size();

  auto missing = hostlayer::LoadPluginLibrary("/nonexistent/plugin.so");
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.error.find("cannot load"), std::string::npos);

  Dl_info self;
  // dladdr names the shared object that holds LoadPluginLibrary, which is the host layer's own
  // library: it loads but has no entry point.
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&hostlayer::LoadPluginLibrary), &self));
  auto noEntry = hostlayer::LoadPluginLibrary(self.dli_fname);  // the host layer itself
  EXPECT_FALSE(noEntry.started);
  EXPECT_EQ(noEntry.error, "no c4d_main entry");

  // Set for one load only: with this API version library a declines to start, and the version is
  // put back before anything else loads.
  hostlayer::hooks::SetApiVersion(17029);
  auto old = hostlayer::LoadPluginLibrary(Path('a'));
  hostlayer::hooks::SetApiVersion(17030);
  EXPECT_FALSE(old.started);
  EXPECT_NE(old.error.find("declined"), std::string::npos);

  // Starting an already loaded library again fails (its ids are taken) and keeps the first.
  auto again = hostlayer::LoadPluginLibrary(Path('a'));
  EXPECT_FALSE(again.started);
  EXPECT_EQ(again.error, "PluginStart failed");

  // The count is unchanged and kObjectA still holds the registration of the first, successful
  // start.
  EXPECT_EQ(hostlayer::Registrations().size(), before);
  ASSERT_NE(FindRegistration(kObjectA), nullptr);
  EXPECT_EQ(FindRegistration(kObjectA)->name, "Test Object A");
}

TEST(PluginLoadingTest, DirectoryLoadReportsFilesThatAreNoLibraries) {
  namespace fs = std::filesystem;
  fs::path dir = FreshTestFolder("qiv_plugin_dir");
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "sub" / "broken.so") << "not a library";
  std::ofstream(dir / "readme.txt") << "ignored";
  // Only the subfolder's broken.so yields a status: readme.txt is not reported, and the scan
  // reaches into sub, giving the full path of the file.
  auto statuses = hostlayer::LoadPluginDirectory(dir.string());
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_FALSE(statuses[0].started);
  EXPECT_EQ(statuses[0].path, (dir / "sub" / "broken.so").string());
  fs::remove_all(dir);
}

// Lines are "ID NAME TYPE", with # starting a comment to the line end and blank lines skipped;
// All() is ordered by id, so 10 comes first though declared second.
TEST(DescriptionTest, ParsesDeclarationsAndNamesBadLines) {
  hostlayer::DescriptionTable table;
  std::string error;
  ASSERT_TRUE(table.Parse("# c\n20 B_VECTOR VECTOR\n10 A_LONG LONG  # tail\n\n30 C_SPLINE SPLINE\n", "t.res", &error))
      << error;
  ASSERT_EQ(table.All().size(), 3u);
  EXPECT_EQ(table.All()[0].id, 10);
  EXPECT_EQ(table.Find(20)->name, "B_VECTOR");
  EXPECT_EQ(table.Find("C_SPLINE")->dtype, CUSTOMDATATYPE_SPLINE);
  EXPECT_EQ(table.Find(11), nullptr);

  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"10 A LONG\nx B LONG\n", "t.res:2: bad id \"x\""},
      {"10 A WIDGET\n", "t.res:1: unknown type \"WIDGET\""},
      {"10 A\n", "t.res:1: expected \"ID NAME TYPE\""},
      {"10 A LONG extra\n", "t.res:1: expected \"ID NAME TYPE\""},
      {"10 A LONG\n10 B REAL\n", "t.res:0: id 10 declared twice"},
  };
  for (const auto& b : bad) {
    hostlayer::DescriptionTable t;
    std::string e;
    EXPECT_FALSE(t.Parse(b.text, "t.res", &e)) << b.text;
    EXPECT_EQ(e, b.message);
  }
}

// "include common" reads common.res from the folder of the including file; an include that cannot
// be found fails with an error naming nowhere.res.
TEST(DescriptionTest, IncludesAnotherDescriptionOfTheSameFolder) {
  namespace fs = std::filesystem;
  fs::path dir = FreshTestFolder("qiv_description");
  std::ofstream(dir / "common.res") << "5000 COMMON_WEIGHT REAL\n";
  std::ofstream(dir / "own.res") << "include common\n5010 OWN_FLAG BOOL\n";
  std::ofstream(dir / "broken.res") << "include nowhere\n";
  hostlayer::DescriptionTable table;
  std::string error;
  ASSERT_TRUE(table.Load((dir / "own.res").string(), &error)) << error;
  EXPECT_EQ(table.Find("COMMON_WEIGHT")->id, 5000);
  EXPECT_EQ(table.Find(5010)->dtype, DTYPE_BOOL);
  hostlayer::DescriptionTable broken;
  EXPECT_FALSE(broken.Load((dir / "broken.res").string(), &error));
  EXPECT_NE(error.find("nowhere.res"), std::string::npos);
  fs::remove_all(dir);
}

class AllocationTest : public qivtest::DocTest {};

// A registered object type gets its node data and an initialised container (TEST_PRIORITY 3000); a
// tag id passed to BaseObject::Alloc gives null, and the built-in Ojoint has no node data and an
// empty container.
TEST_F(AllocationTest, RegisteredTypesGetTheirInstanceAndInit) {
  BaseObject* op = BaseObject::Alloc(kObjectA);
  ASSERT_NE(op, nullptr);
  EXPECT_NE(op->GetNodeData(), nullptr);
  EXPECT_EQ(op->GetDataInstance()->GetInt32(TEST_PRIORITY), 3000);
  EXPECT_EQ(BaseObject::Alloc(kTagA), nullptr);  // a tag type is no object
  BaseObject* plain = BaseObject::Alloc(Ojoint);
  EXPECT_EQ(plain->GetNodeData(), nullptr);
  EXPECT_EQ(plain->GetDataInstance()->GetCount(), 0);
  BaseObject::Free(op);
  BaseObject::Free(plain);
  // Free takes the pointer by reference and nulls it.
  EXPECT_EQ(op, nullptr);
}

TEST_F(AllocationTest, RefusedAllocationsGiveNull) {
  // Only allocations of kObjectA are refused; kObjectB still succeeds, and Reset lifts the
  // refusal.
  hostlayer::hooks::RefuseAllocationsOfType(kObjectA);
  EXPECT_EQ(BaseObject::Alloc(kObjectA), nullptr);
  BaseObject* other = BaseObject::Alloc(kObjectB);
  EXPECT_NE(other, nullptr);
  BaseObject::Free(other);
  hostlayer::hooks::Reset();

  // One refusal: the first tag allocation fails, the next succeeds.
  hostlayer::hooks::RefuseNextAllocations(1);
  EXPECT_EQ(BaseTag::Alloc(kTagA), nullptr);
  BaseTag* tag = BaseTag::Alloc(kTagA);
  EXPECT_NE(tag, nullptr);
  BaseTag::Free(tag);
}

// A refusal can wait for a number of allocations to succeed first (the third of a series).
TEST_F(AllocationTest, RefusalAfterSomeAllocationsSucceed) {
  // One refusal after two successes: of four allocations only the third is null; Free is then
  // called on the null entry too.
  hostlayer::hooks::RefuseNextAllocations(1, 2);
  BaseObject* made[4] = {};
  for (BaseObject*& op : made) op = BaseObject::Alloc(Onull);
  EXPECT_NE(made[0], nullptr);
  EXPECT_NE(made[1], nullptr);
  EXPECT_EQ(made[2], nullptr);
  EXPECT_NE(made[3], nullptr);
  for (BaseObject*& op : made) BaseObject::Free(op);
}

TEST_F(AllocationTest, NodeWithoutContainerFailsItsInit) {
  // Only the next node is built without a container, so reading its parameter fails, while the
  // following allocation gets one again.
  hostlayer::hooks::NextNodesWithoutContainer(1);
  BaseObject* op = BaseObject::Alloc(kObjectA);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->GetDataInstance(), nullptr);
  GeData d;
  EXPECT_FALSE(op->GetParameter(DescID(TEST_PRIORITY), d));
  BaseObject::Free(op);
  BaseObject* next = BaseObject::Alloc(kObjectA);
  EXPECT_NE(next->GetDataInstance(), nullptr);
  BaseObject::Free(next);
}

// Bare nodes take any type id and get no node data even for a registered tag type, yet
// IsInstanceOf still tells the tag and object bases apart.
TEST_F(AllocationTest, BareNodesAreContainersOfAnyType) {
  BaseObject* hand = hostlayer::AllocBareObject(1037199);
  BaseTag* tag = hostlayer::AllocBareTag(kTagA);  // even a registered type stays bare
  EXPECT_EQ(hand->GetType(), 1037199);
  EXPECT_EQ(hand->GetNodeData(), nullptr);
  EXPECT_EQ(tag->GetNodeData(), nullptr);
  EXPECT_TRUE(tag->IsInstanceOf(Tbase));
  EXPECT_FALSE(tag->IsInstanceOf(Obase));
  EXPECT_TRUE(hand->IsInstanceOf(Obase));
  BaseObject::Free(hand);
  BaseTag::Free(tag);
}

TEST_F(AllocationTest, ParametersByDescriptionId) {
  BaseTag* tag = BaseTag::Alloc(kTagA);
  BaseObject* op = Add(kObjectA);
  op->InsertTag(tag);
  GeData d;
  // Declared but never written: a fresh value of the declared type.
  ASSERT_TRUE(tag->GetParameter(DescID(EXPRESSION_PRIORITY), d));
  auto* prio = static_cast<PriorityData*>(d.GetCustomDataType(CUSTOMDATATYPE_PRIORITY));
  ASSERT_NE(prio, nullptr);
  EXPECT_EQ(prio->GetPipelinePriority(), 3000);
  EXPECT_FALSE(tag->GetParameter(DescID(4242), d));  // neither stored nor declared
  EXPECT_FALSE(op->GetParameter(DescID(TEST_BUTTON), d));  // a button has no value
  // A sub-level below a float value is rejected, while the plain id reads the stored 0.5.
  EXPECT_FALSE(op->GetParameter(DescID(DescLevel(TEST_VALUE), DescLevel(1000)), d));
  ASSERT_TRUE(op->GetParameter(DescID(TEST_VALUE), d));
  EXPECT_EQ(d.GetFloat(), 0.5);

  // Evaluating first clears the data dirty flag, so the set below can be seen to mark it; setting
  // the undeclared id 4242 succeeds and stores it in the container.
  hostlayer::EvaluateDocument(doc);
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_TRUE(op->SetParameter(DescID(4242), GeData(Int32(9))));
  EXPECT_EQ(op->GetDataInstance()->GetInt32(4242), 9);
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_EQ(op->GetDataInstance()->GetDataPointer(TEST_MESSAGES), nullptr);  // no message
}

}  // namespace
