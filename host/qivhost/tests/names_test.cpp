// Name resolution: the script's names first, then the nodes' own names in document
// pre-order (each object, then its tags, then its children); type words.
#include "names.h"

#include <gtest/gtest.h>

#include "hostlayer/host.h"
#include "plugin_env.h"
#include "script_error.h"

namespace {
using qivhost::ScriptError;

// Fixture on a fresh document; its helpers build nodes with their own names and turn a ScriptError
// into its message so a test can compare it as text.
class NamesTest : public qivtest::DocTest {
 protected:
  // Adds a null object, under parent when one is given, and gives it its own name, not a script
  // name.
  BaseObject* Named(const char* name, BaseObject* parent = nullptr) {
    BaseObject* op = Add(Onull, parent);
    op->SetName(name);
    return op;
  }
  // Puts a bare tag of type 5555 on op under the given name.
  BaseTag* TagNamed(const char* name, BaseObject* op) {
    BaseTag* tag = hostlayer::AllocBareTag(5555);
    tag->SetName(name);
    op->InsertTag(tag, nullptr);
    return tag;
  }
  // Runs fn and returns the ScriptError's message, or "no error" when fn returns normally; other
  // exception types pass through.
  std::string ErrorOf(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const ScriptError& e) {
      return e.what();
    }
    return "no error";
  }
};

// Pre-order here is Hips, its tag Spine, its child Spine, that child's Toe, the Toe's Left Foot,
// then the top-level Toe, and the first match wins each name.
TEST_F(NamesTest, NodeNamesInPreOrderWithTagsBeforeChildren) {
  BaseObject* first = Named("Hips");
  BaseTag* tag = TagNamed("Spine", first);
  BaseObject* child = Named("Spine", first);
  BaseObject* deep = Named("Toe", child);
  // This Toe comes after the whole Hips subtree in pre-order, so the deeper Toe is found first.
  Named("Toe");  // later at the top level
  BaseObject* spaced = Named("Left Foot", deep);
  qivhost::SceneNames names(doc);
  EXPECT_EQ(names.Find("Hips"), first);
  EXPECT_EQ(names.Find("Spine"), tag);
  EXPECT_EQ(names.Find("Toe"), deep);
  // An underscore in the query matches a space in the node's name, and the name as written matches
  // too; a hyphen matches neither.
  EXPECT_EQ(names.Find("Left_Foot"), spaced);
  EXPECT_EQ(names.Find("Left Foot"), spaced);
  EXPECT_EQ(ErrorOf([&] { names.Find("Left-Foot"); }), "unknown name \"Left-Foot\"");
  // The first Spine is the tag, and FindObject throws there instead of going on to the child
  // object of the same name.
  EXPECT_EQ(ErrorOf([&] { names.FindObject("Spine"); }), "\"Spine\" is not an object");
  EXPECT_EQ(names.FindObject("Toe"), deep);
}

TEST_F(NamesTest, ScriptNamesComeFirst) {
  BaseObject* earlier = Named("Rig");
  BaseObject* mine = Add(Onull);
  qivhost::SceneNames names(doc);
  // Give also sets the node's own name, and the script name beats the earlier node that already
  // carried it.
  names.Give("Rig", mine);
  EXPECT_EQ(mine->GetName(), String("Rig"));
  EXPECT_EQ(names.Find("Rig"), mine);
  earlier->SetName("Other");
  // Give refuses a name already given before it renames the node, so earlier keeps "Other".
  EXPECT_EQ(ErrorOf([&] { names.Give("Rig", earlier); }), "the name \"Rig\" is already given");
  EXPECT_EQ(earlier->GetName(), String("Other"));
}

TEST_F(NamesTest, AScriptNameWhoseNodeLeftTheDocument) {
  BaseObject* op = Add(Onull);
  Named("Gone");  // a node name does not stand in for a script name
  qivhost::SceneNames names(doc);
  names.Give("Gone", op);
  BaseObject::Free(op);
  // The freed node's script name is still held, so Find reports it gone instead of falling back to
  // the other node named Gone.
  EXPECT_EQ(ErrorOf([&] { names.Find("Gone"); }), "\"Gone\" is no longer in the document");
}

// Own names are read once and read again after anything changed the trees or the names.
TEST_F(NamesTest, OwnNamesFollowInsertionsMovesRenamesAndRemovals) {
  BaseObject* hips = Named("Hips");
  qivhost::SceneNames names(doc);
  EXPECT_EQ(names.Find("Hips"), hips);
  BaseObject* toe = Named("Toe", hips);
  EXPECT_EQ(names.Find("Toe"), toe);
  BaseObject* later = Named("Toe");
  // The new top-level Toe follows the Hips subtree, so the child Toe still comes first.
  EXPECT_EQ(names.Find("Toe"), toe);
  // With no parent and no predecessor the object moves to the front, ahead of Hips, and its Toe
  // now wins.
  doc->InsertObject(later, nullptr, nullptr);  // moved before the hips
  EXPECT_EQ(names.Find("Toe"), later);
  later->SetName("Heel");
  // After the rename, the only Toe left is the child again.
  EXPECT_EQ(names.Find("Toe"), toe);
  EXPECT_EQ(names.Find("Heel"), later);
  BaseObject::Free(toe);
  EXPECT_EQ(ErrorOf([&] { names.Find("Toe"); }), "unknown name \"Toe\"");
  // Remove detaches Hips with its subtree but does not free it, so the test frees it afterwards.
  hips->Remove();
  EXPECT_EQ(ErrorOf([&] { names.Find("Hips"); }), "unknown name \"Hips\"");
  BaseObject::Free(hips);
}

// A node the script inserts joins the own names too, in its place in pre-order.
TEST_F(NamesTest, ScriptNodesTakeTheirPlaceAmongOwnNames) {
  BaseObject* foot = Named("Left Foot");
  qivhost::SceneNames names(doc);
  EXPECT_EQ(names.Find("Left_Foot"), foot);
  BaseObject* hand = hostlayer::AllocBareObject(Onull);
  // The callback does the insertion, here after foot, and the new node then takes its pre-order
  // place among the own names.
  names.Give("Left Hand", hand, [&] { doc->InsertObject(hand, foot, nullptr); });
  EXPECT_EQ(names.Find("Left_Hand"), hand);
  BaseObject* first = hostlayer::AllocBareObject(Onull);
  // The callback puts first at the front; "Left Foot" is only foot's own name and no script name,
  // so Give accepts it.
  names.Give("Left Foot", first, [&] { doc->InsertObject(first, nullptr, nullptr); });
  EXPECT_EQ(names.Find("Left_Foot"), first);
}

// Digits, with an optional minus, are taken as the id itself; words are built-in or registered
// type names matched exactly, so another case, a shortened name, trailing junk or an empty word
// all throw.
TEST(TypeWordTest, NumbersBuiltInsAndRegisteredNames) {
  const std::pair<const char*, Int32> words[] = {
      {"5140", Onull},         {"-3", -3},
      {"Null", Onull},         {"Joint", Ojoint},
      {"Test_Object_A", 1999001}, {"Test_Tag_B", 1999102},
  };
  for (const auto& [word, id] : words) EXPECT_EQ(qivhost::TypeFromWord(word), id) << word;
  for (const char* bad : {"null", "Test_Object", "12x", ""}) EXPECT_THROW(qivhost::TypeFromWord(bad), ScriptError) << bad;
}

}  // namespace
