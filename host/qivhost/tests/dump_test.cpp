// The JSON dump: every value type read back exactly, the hierarchy, tags, tracks and keys,
// and the document's logs.
#include "dump.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "hostlayer/host.h"
#include "json_reader.h"
#include "plugin_env.h"

namespace {
using qivtest::Json;

// The dump writes infinities as strings, so tests compare against these.
const Float kInf = std::numeric_limits<Float>::infinity();

TEST(JsonTextTest, NumbersReadBackExactly) {
  // Covers negative zero, the smallest subnormal, the smallest normal, the largest finite value
  // and fractions with no exact binary form. Each must parse fully and compare equal with the same
  // sign.
  const Float values[] = {0.0, -0.0, 0.1, 1.0 / 3.0, -16.5, 1e300, 5e-324, 2.2250738585072014e-308, 123456789.125,
                          std::numeric_limits<Float>::max(), 0.04};
  for (Float v : values) {
    const std::string text = qivhost::JsonNumber(v);
    // Starts at 1.0 so that a parse which writes nothing cannot pass for 0.0.
    Float back = 1.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(res.ptr, text.data() + text.size()) << text;
    EXPECT_EQ(back, v) << text;
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
  }
  // The shortest round-trip form is expected, so 0.1 stays "0.1" and not a 17-digit expansion.
  EXPECT_EQ(qivhost::JsonNumber(0.1), "0.1");
  // JSON has no NaN or infinity, so these become quoted strings.
  EXPECT_EQ(qivhost::JsonNumber(std::nan("")), "\"nan\"");
  EXPECT_EQ(qivhost::JsonNumber(kInf), "\"inf\"");
  EXPECT_EQ(qivhost::JsonNumber(-kInf), "\"-inf\"");
}

TEST(JsonTextTest, StringsAreEscaped) {
  EXPECT_EQ(qivhost::JsonString("a\"b\\c\nd\x01\xe9/"), "\"a\\\"b\\\\c\\u000ad\\u0001\\u00e9/\"");
}

class DumpTest : public qivtest::DocTest {
 protected:
  // Parsing through the test reader makes malformed dump text throw and fail the test.
  Json Dump() { return qivtest::JsonReader::Read(qivhost::DumpDocument(doc)); }
  // Checks the count first, then that each item is a Number equal to its wanted value exactly.
  static void ExpectNumbers(const Json& j, std::initializer_list<Float> want) {
    ASSERT_EQ(j.size(), want.size());
    size_t i = 0;
    for (Float w : want) {
      EXPECT_EQ(j[i].kind, Json::Number) << i;
      EXPECT_EQ(j[i].number, w) << i;
      ++i;
    }
  }
  // Parameters are keyed by their id written in decimal.
  static const Json& Param(const Json& node, Int32 id) { return node["params"][std::to_string(id)]; }
};

TEST_F(DumpTest, FrameRateTimeAndHierarchy) {
  doc->SetFps(30);
  doc->SetTime(BaseTime(1, 30));
  BaseObject* root = Add(Onull);
  root->SetName("Root");
  // Matrix(offset, v1, v2, v3): Root sits at (1,2,3), with its x axis along world y and its y axis
  // along world -x.
  root->SetMl(Matrix(Vector(1, 2, 3), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1)));
  BaseObject* child = Add(Ojoint, root);
  child->SetName("Child");
  child->SetMl(Matrix(Vector(0.1, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  BaseObject* grandchild = Add(1999001, child);
  BaseObject* second = Add(Onull);

  const Json j = Dump();
  EXPECT_EQ(j["fps"].number, 30);
  EXPECT_EQ(j["time"].number, 1.0 / 30.0);
  const Json& objects = j["objects"];
  // Objects come out flattened depth-first: a child follows its parent before the next sibling,
  // with the parent given by id, or null at the top level.
  ASSERT_EQ(objects.size(), 4u);
  const BaseObject* order[] = {root, child, grandchild, second};
  const BaseObject* parents[] = {nullptr, root, child, nullptr};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(objects[i]["id"].number, order[i]->GetNodeId()) << i;
    EXPECT_EQ(objects[i]["type"].number, order[i]->GetType()) << i;
    if (parents[i]) {
      EXPECT_EQ(objects[i]["parent"].number, parents[i]->GetNodeId()) << i;
    } else {
      EXPECT_TRUE(objects[i]["parent"].IsNull()) << i;
    }
  }
  EXPECT_EQ(objects[1]["name"].text, "Child");
  ExpectNumbers(objects[1]["ml"], {0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
  // The child's local offset of 0.1 along its x axis lies along Root's v1 = (0,1,0). So the global
  // offset is (1, 2.1, 3), and the axes are Root's.
  ExpectNumbers(objects[1]["mg"], {1, 2.1, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1});
  // A node with a container but no parameters gives an empty object, unlike the null in
  // NodesWithoutContainerHaveNullParams.
  EXPECT_EQ(objects[1]["params"].size(), 0u);
  EXPECT_EQ(objects[1]["tags"].size(), 0u);
  EXPECT_EQ(Param(objects[2], 1000)["type"].text, "int");  // the test object's Init
  EXPECT_EQ(Param(objects[2], 1000)["value"].number, 3000);
}

TEST_F(DumpTest, EveryParameterTypeReadsBackExactly) {
  BaseObject* op = Add(Onull);
  BaseObject* target = Add(Ojoint);
  BaseObject* gone = Add(Ojoint);
  BaseContainer* bc = op->GetDataInstance();
  bc->SetInt32(1, -7);
  // Not 0.3, so a dump that rounds to fewer digits would fail.
  bc->SetFloat(2, 0.30000000000000004);
  bc->SetFloat(3, std::nan(""));
  bc->SetFloat(4, -kInf);
  bc->SetBool(5, true);
  bc->SetVector(6, Vector(1e-7, -0.0, 1e300));
  bc->SetMatrix(7, Matrix(Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9), Vector(10, 11, 12.5)));
  bc->SetString(8, String("say \"hi\"\n"));
  bc->SetLink(9, target);
  bc->SetLink(10, gone);
  bc->SetLink(11, nullptr);
  SplineData spline;
  spline.AddKnot({Vector(0, 0.5, 0), Vector(-0.1, 0, 0), Vector(0.25, 0.125, 0)});
  spline.AddKnot({Vector(1, 1, 0), Vector(-0.2, 0, 0), Vector(0.2, 0, 0)});
  bc->SetData(12, GeData(CUSTOMDATATYPE_SPLINE, spline));
  InExcludeData list;
  list.InsertObject(target);
  list.InsertObject(gone);
  list.InsertObject(op);
  bc->SetData(13, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, list));
  PriorityData prio;
  prio.SetMode(3);
  prio.SetOffset(-5);
  bc->SetData(14, GeData(CUSTOMDATATYPE_PRIORITY, prio));
  bc->SetData(15, GeData(BaseTime(3, 4)));
  const UInt64 goneId = gone->GetNodeId();
  // Freed before the dump, so both the link (10) and the list entry refer to a node that no longer
  // exists.
  BaseObject::Free(gone);

  const Json j = Dump();
  ASSERT_EQ(j["objects"].size(), 2u);
  const Json& o = j["objects"][0];
  // The null links still count as parameters.
  EXPECT_EQ(o["params"].size(), 15u);
  auto type = [&](Int32 id) { return Param(o, id)["type"].text; };
  auto value = [&](Int32 id) -> const Json& { return Param(o, id)["value"]; };
  EXPECT_EQ(type(1), "int");
  EXPECT_EQ(value(1).number, -7);
  EXPECT_EQ(type(2), "float");
  EXPECT_EQ(value(2).number, 0.30000000000000004);
  EXPECT_EQ(value(3).text, "nan");
  EXPECT_EQ(value(4).text, "-inf");
  EXPECT_EQ(type(5), "bool");
  EXPECT_EQ(value(5).kind, Json::Bool);
  EXPECT_TRUE(value(5).boolean);
  EXPECT_EQ(type(6), "vector");
  ExpectNumbers(value(6), {1e-7, -0.0, 1e300});
  EXPECT_TRUE(std::signbit(value(6)[1].number));
  EXPECT_EQ(type(7), "matrix");
  ExpectNumbers(value(7), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12.5});
  EXPECT_EQ(type(8), "string");
  EXPECT_EQ(value(8).text, "say \"hi\"\n");
  EXPECT_EQ(type(9), "link");
  EXPECT_EQ(value(9).number, target->GetNodeId());
  EXPECT_TRUE(value(10).IsNull());  // its node was freed
  EXPECT_TRUE(value(11).IsNull());
  EXPECT_EQ(type(12), "spline");
  ASSERT_EQ(value(12).size(), 2u);
  ExpectNumbers(value(12)[0], {0, 0.5, 0, -0.1, 0, 0, 0.25, 0.125, 0});
  ExpectNumbers(value(12)[1], {1, 1, 0, -0.2, 0, 0, 0.2, 0, 0});
  EXPECT_EQ(type(13), "inexclude");
  // The freed node keeps its slot as null, so the entries keep their positions.
  ASSERT_EQ(value(13).size(), 3u);
  EXPECT_EQ(value(13)[0].number, target->GetNodeId());
  EXPECT_TRUE(value(13)[1].IsNull());
  EXPECT_EQ(value(13)[2].number, op->GetNodeId());
  EXPECT_EQ(type(14), "priority");
  EXPECT_EQ(value(14)["1"].number, 3);
  EXPECT_EQ(value(14)["2"].number, -5);
  EXPECT_EQ(type(15), "time");
  // BaseTime(3, 4) is written as seconds, 3/4 = 0.75.
  EXPECT_EQ(value(15).number, 0.75);
  EXPECT_NE(goneId, 0u);
}

TEST_F(DumpTest, NodesWithoutContainerHaveNullParams) {
  // Asks the host layer to make the next two nodes without a parameter container. Their params
  // then come out as null rather than an empty object.
  hostlayer::hooks::NextNodesWithoutContainer(2);
  BaseObject* op = hostlayer::AllocBareObject(4242);
  doc->InsertObject(op, nullptr, nullptr);
  op->InsertTag(hostlayer::AllocBareTag(5555));
  const Json j = Dump();
  EXPECT_TRUE(j["objects"][0]["params"].IsNull());
  EXPECT_TRUE(j["objects"][0]["tags"][0]["params"].IsNull());
}

TEST_F(DumpTest, TagsAndTracksWithTheirKeys) {
  BaseObject* op = Add(Ojoint);
  BaseTag* first = hostlayer::AllocBareTag(5555);
  first->SetName("First");
  BaseTag* second = BaseTag::Alloc(1999101);
  op->InsertTag(first);
  // second is inserted after first, and the dump keeps that order.
  op->InsertTag(second, first);

  auto addKeys = [](BaseList2D* node, const DescID& id, std::initializer_list<std::pair<Float, Float>> keys) {
    CTrack* track = CTrack::Alloc(node, id);
    for (const auto& [frame, value] : keys) track->GetCurve()->AddKey(BaseTime(frame, 25))->SetValue(nullptr, value);
    node->InsertTrackSorted(track);
  };
  addKeys(op, DescID(DescLevel(ID_BASEOBJECT_REL_ROTATION), DescLevel(VECTOR_Y)), {{2, -0.5}});
  // Added after the rotation track and with its keys out of time order. The dump still lists this
  // track first and its keys in time order.
  addKeys(op, DescID(DescLevel(ID_BASEOBJECT_REL_POSITION), DescLevel(VECTOR_X)), {{1, 12.5}, {0, 0.1}});
  // A track with no keys is still dumped, with an empty keys list.
  addKeys(second, DescID(1001), {});

  const Json j = Dump();
  const Json& o = j["objects"][0];
  ASSERT_EQ(o["tags"].size(), 2u);
  const Json& t0 = o["tags"][0];
  EXPECT_EQ(t0["id"].number, first->GetNodeId());
  EXPECT_EQ(t0["name"].text, "First");
  EXPECT_EQ(t0["type"].number, 5555);
  EXPECT_EQ(t0["params"].size(), 0u);
  EXPECT_EQ(t0["tracks"].size(), 0u);
  const Json& t1 = o["tags"][1];
  EXPECT_EQ(t1["type"].number, 1999101);
  ASSERT_EQ(t1["tracks"].size(), 1u);
  ExpectNumbers(t1["tracks"][0]["param"], {1001});
  EXPECT_EQ(t1["tracks"][0]["keys"].size(), 0u);

  const Json& tracks = o["tracks"];
  ASSERT_EQ(tracks.size(), 2u);
  // A track's param is the list of its DescID level ids, and each key is [time in seconds, value].
  ExpectNumbers(tracks[0]["param"], {903, 1000});
  ASSERT_EQ(tracks[0]["keys"].size(), 2u);
  ExpectNumbers(tracks[0]["keys"][0], {0, 0.1});
  // Frame 1 at 25 fps is 0.04 s, and frame 2 below is 0.08 s.
  ExpectNumbers(tracks[0]["keys"][1], {0.04, 12.5});
  ExpectNumbers(tracks[1]["param"], {904, 1001});
  ExpectNumbers(tracks[1]["keys"][0], {0.08, -0.5});
}

TEST_F(DumpTest, UndoEventsMessagesAndFileRequests) {
  BaseObject* a = Add(1999001);
  BaseObject* b = Add(Onull);
  doc->AddUndo(UNDOTYPE_NEW, b);
  doc->AddUndo(UNDOTYPE_NEW, a);
  EventAdd();
  EventAdd();
  a->Message(MSG_UPDATE);
  b->Message(MSG_DESCRIPTION_COMMAND);
  // Queued before the dialogs open: the first dialog takes "/tmp/x" and the second takes the
  // cancel.
  hostlayer::QueueFileAnswer("/tmp/x");
  hostlayer::QueueFileCancel();
  Filename name;
  name.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_SAVE, "Save walk", "walk");
  name.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_LOAD, "Load pref", "pref");

  const Json j = Dump();
  ASSERT_EQ(j["undo"].size(), 2u);
  // Undo entries keep the order they were added, as [undo type, node id].
  ExpectNumbers(j["undo"][0], {UNDOTYPE_NEW, static_cast<Float>(b->GetNodeId())});
  ExpectNumbers(j["undo"][1], {UNDOTYPE_NEW, static_cast<Float>(a->GetNodeId())});
  // Counts EventAdd calls.
  EXPECT_EQ(j["events"].number, 2);
  ASSERT_EQ(j["messages"].size(), 2u);
  ExpectNumbers(j["messages"][0], {static_cast<Float>(a->GetNodeId()), MSG_UPDATE});
  ExpectNumbers(j["messages"][1], {static_cast<Float>(b->GetNodeId()), MSG_DESCRIPTION_COMMAND});
  const Json& files = j["files"];
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["mode"].text, "save");
  EXPECT_EQ(files[0]["title"].text, "Save walk");
  EXPECT_EQ(files[0]["suffix"].text, "walk");
  // The suffix is appended to the queued answer, and a cancelled dialog's answer is null.
  EXPECT_EQ(files[0]["answer"].text, "/tmp/x.walk");
  EXPECT_EQ(files[1]["mode"].text, "load");
  EXPECT_EQ(files[1]["suffix"].text, "pref");
  EXPECT_TRUE(files[1]["answer"].IsNull());
}

TEST_F(DumpTest, AnEmptyDocument) {
  const Json j = Dump();
  // A new document's defaults: 25 fps at time 0.
  EXPECT_EQ(j["fps"].number, 25);
  EXPECT_EQ(j["time"].number, 0);
  for (const char* list : {"objects", "undo", "messages", "files"}) {
    // Empty lists are arrays, not null.
    EXPECT_EQ(j[list].kind, Json::Array) << list;
    EXPECT_EQ(j[list].size(), 0u) << list;
  }
  EXPECT_EQ(j["events"].number, 0);
}

}  // namespace
