// The scene-script commands: what each does to the document, refusals, and the errors
// that stop a run with their line numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dump.h"
#include "script_error.h"
#include "script_fixture.h"

namespace {
using namespace qivtest;
namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each object or node is appended after its parent's last child, or at the end of the top level
// when it has no parent.
TEST_F(ScriptTest, ObjectsGoLastUnderTheirParentWithTheirNames) {
  ASSERT_TRUE(Run("object Root Null\n"
                  "object A 1999001 Root   # a plug-in object: its Init runs\n"
                  "object B Joint Root\n"
                  "node C 4242 Root\n"
                  "object Top Test_Object_B\n"))
      << script->Error();
  BaseObject* root = doc->GetFirstObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetType(), Onull);
  EXPECT_EQ(root->GetName(), String("Root"));
  ASSERT_NE(root->GetNext(), nullptr);
  // Top, created without a parent, follows Root at the top level.
  EXPECT_EQ(root->GetNext()->GetType(), kObjectB);
  EXPECT_EQ(root->GetNext()->GetName(), String("Top"));

  BaseObject* a = root->GetDown();
  ASSERT_TRUE(a && a->GetNext() && a->GetNext()->GetNext());
  BaseObject* b = a->GetNext();
  BaseObject* c = b->GetNext();
  EXPECT_EQ(a->GetType(), kObjectA);
  EXPECT_NE(a->GetNodeData(), nullptr);
  // 3000 comes from the plug-in's Init, which runs for the plug-in type 1999001.
  EXPECT_EQ(a->GetDataInstance()->GetInt32(TEST_PRIORITY), 3000);
  EXPECT_EQ(b->GetType(), Ojoint);
  EXPECT_EQ(c->GetType(), 4242);
  // A node of the unregistered type 4242 gets no plug-in data and an empty container.
  EXPECT_EQ(c->GetNodeData(), nullptr);
  EXPECT_EQ(c->GetDataInstance()->GetCount(), 0);
  EXPECT_EQ(c->GetName(), String("C"));
}

TEST_F(ScriptTest, TagsGoAfterTheObjectsOtherTags) {
  ASSERT_TRUE(Run("object A 1999001\n"
                  "tag T1 1999101 A\n"
                  "bare-tag T2 5555 A\n"
                  "tag T3 Test_Tag_B A\n"))
      << script->Error();
  BaseTag* t = Object("A")->GetFirstTag();
  const std::pair<const char*, Int32> expected[] = {{"T1", kTagA}, {"T2", 5555}, {"T3", kTagB}};
  for (const auto& [name, type] : expected) {
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->GetName(), String(name));
    EXPECT_EQ(t->GetType(), type);
    // Only the bare tag of type 5555 lacks plug-in data; the tag command gives plug-in data to
    // 1999101 and to Test_Tag_B.
    EXPECT_EQ(t->GetNodeData() != nullptr, type != 5555) << name;
    t = t->GetNext();
  }
  EXPECT_EQ(t, nullptr);
}

// The script remembers what it appended last; once that was moved or freed, a new node
// still goes last.
TEST_F(ScriptTest, NodesGoLastAfterTheLastWasMovedOrFreed) {
  // After this run the top level is A, B; A holds C and carries T1, T2.
  ASSERT_TRUE(Run("object A Null\nobject B Null\nobject C Null A\nbare-tag T1 5555 A\nbare-tag T2 5555 A\n"))
      << script->Error();
  BaseObject* b = Object("B");
  BaseObject::Free(b);
  // C leaves A and becomes the first top-level object, so the top level reads C, A.
  doc->InsertObject(Object("C"), nullptr, nullptr);  // first at the top level
  BaseTag* t2 = static_cast<BaseTag*>(Node("T2"));
  BaseTag::Free(t2);
  // D and F go after A although B, the last top-level object appended, was freed; E becomes A's
  // only child since C left; T3 follows T1 where the freed T2 was.
  ASSERT_TRUE(Run("object D Null\nobject E Null A\nobject F Null\nbare-tag T3 5555 A\n")) << script->Error();
  std::vector<std::string> top;
  for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) top.push_back(op->GetName().GetStd());
  EXPECT_EQ(top, (std::vector<std::string>{"C", "A", "D", "F"}));
  EXPECT_EQ(Object("A")->GetDown(), Object("E"));
  EXPECT_EQ(Node("T1"), Object("A")->GetFirstTag());
  EXPECT_EQ(Object("A")->GetFirstTag()->GetNext(), Node("T3"));
}

// 100,000 objects side by side and in one chain, named and found by the script: no line
// walks the scene or recurses once per level.
TEST_F(ScriptTest, LargeAndDeepScenes) {
  // Both shapes use 100000 joints: flat puts every joint under f0, chain puts each under the one
  // before.
  constexpr int kCount = 100000;
  for (const bool chain : {false, true}) {
    SCOPED_TRACE(chain ? "chain" : "flat");
    const std::string prefix = chain ? "c" : "f";
    std::ostringstream text;
    text << "object " << prefix << "0 Joint\n";
    for (int i = 1; i < kCount; ++i)
      text << "object " << prefix << i << " Joint " << (chain ? prefix + std::to_string(i - 1) : prefix + "0") << "\n";
    text << "local " << prefix << kCount - 1 << " 5,0,0\n";
    ASSERT_TRUE(Run(text.str())) << script->Error();
    BaseObject* last = Object(prefix + std::to_string(kCount - 1));
    // In the chain the last joint hangs under c99998, in the flat scene under f0.
    EXPECT_EQ(last->GetUp(), Object(prefix + std::to_string(chain ? kCount - 2 : 0)));
    // The chain's last joint is an only child; the flat one follows f99998.
    EXPECT_EQ(last->GetPred(), chain ? nullptr : Object(prefix + std::to_string(kCount - 2)));
    // The test expects the local offset 5,0,0 to reappear unchanged in the global matrix, as no
    // parent was moved.
    EXPECT_EQ(last->GetMg().off.x, 5.0);
  }
}

// Twelve numbers are the offset, then the three axis vectors; three numbers are a translation with
// unit axes.
TEST_F(ScriptTest, GlobalAndLocalMatrices) {
  ASSERT_TRUE(Run("object P Null\n"
                  "local P 0,0,0,2,0,0,0,2,0,0,0,2\n"
                  "object C Null P\n"
                  "matrix C 10,20,30,0,1,0,-1,0,0,0,0,1\n"))
      << script->Error();
  const Matrix m(Vector(10, 20, 30), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1));
  // matrix sets the global matrix whatever the parent is.
  EXPECT_EQ(Object("C")->GetMg(), m);
  // P scales by 2 at the origin, so the local offset is the global one halved: (10,20,30)/2 =
  // (5,10,15).
  EXPECT_EQ(Object("C")->GetMl().off, Vector(5, 10, 15));
  ASSERT_TRUE(Run("local C 1.5,-2,3\n")) << script->Error();
  EXPECT_EQ(Object("C")->GetMl(), Matrix(Vector(1.5, -2, 3), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  // local with three numbers replaces the whole local matrix by a pure translation; through P that
  // is 2·(1.5,−2,3) = (3,−4,6).
  EXPECT_EQ(Object("C")->GetMg().off, Vector(3, -4, 6));
}

TEST_F(ScriptTest, PlaceTakesAPointOrAMatrixThroughAFrame) {
  ASSERT_TRUE(Run("object A 1999001\n"
                  "put A 7000 vector:1,2,3\n"
                  "put A 7001 matrix:10,0,0,0,0,-1,0,1,0,1,0,0\n"
                  "put A 7002 matrix:0,5,0,2,0,0,0,2,0,0,0,2\n"
                  "object P Null\n"
                  "place P A 7000\n"))
      << script->Error();
  // A vector parameter alone gives a translation with unit axes.
  EXPECT_EQ(Object("P")->GetMg(), Matrix(Vector(1, 2, 3), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  const Matrix frame(Vector(10, 0, 0), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  ASSERT_TRUE(Run("place P A 7000 7001\n")) << script->Error();
  // With a frame matrix, the point is carried through the frame and the axes become the frame's.
  EXPECT_EQ(Object("P")->GetMg(), Matrix(frame * Vector(1, 2, 3), frame.v1, frame.v2, frame.v3));
  ASSERT_TRUE(Run("place P A 7002 7001\n")) << script->Error();
  const Matrix scaled(Vector(0, 5, 0), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2));
  // A matrix parameter through a frame gives the product frame · matrix, offset and axes alike.
  EXPECT_EQ(Object("P")->GetMg(), frame * scaled);
}

TEST_F(ScriptTest, PutWritesTheContainerOnly) {
  ASSERT_TRUE(Run("object A 1999001\neval\n")) << script->Error();
  // The later put to 1001 overwrites the 2.5, so 1001 is TEST_VALUE's id; the value takes the
  // declared real type, while the undeclared 7000 needs its vector: prefix.
  ASSERT_TRUE(Run("put A TEST_VALUE 2.5\nput A 1001 -0.25\nput A 7000 vector:1,2,3\n")) << script->Error();
  EXPECT_EQ(Data("A").GetData(TEST_VALUE).GetType(), DA_REAL);
  EXPECT_EQ(Data("A").GetFloat(TEST_VALUE), -0.25);
  EXPECT_EQ(Data("A").GetVector(7000), Vector(1, 2, 3));
  // put writes the container without marking it dirty, sending the node a message or logging
  // anything in the document.
  EXPECT_FALSE(Node("A")->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_EQ(Data("A").GetInt32(TEST_MESSAGES), 0);
  EXPECT_TRUE(doc->GetMessageLog().empty());
}

TEST_F(ScriptTest, SetAndPressAreRefusedWhileDisabledAndTheScriptGoesOn) {
  ASSERT_TRUE(Run("object A 1999001\n"
                  "eval\n"
                  "set A TEST_VALUE 2   # disabled until unlocked\n"
                  "press A TEST_BUTTON\n"
                  "object B Null\n"))
      << script->Error();
  // Each refusal becomes a note with its line number, and the run goes on to create B.
  EXPECT_EQ(notes.str(), "line 3: refused: set A TEST_VALUE 2\nline 4: refused: press A TEST_BUTTON\n");
  // 0.5 is the value left by Init, untouched by the refused set.
  EXPECT_EQ(Data("A").GetFloat(TEST_VALUE), 0.5);
  EXPECT_EQ(Data("A").GetInt32(TEST_MESSAGES), 0);
  EXPECT_FALSE(Node("A")->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_EQ(Object("B")->GetType(), Onull);

  notes.str("");
  ASSERT_TRUE(Run("set A TEST_UNLOCKED true\nset A TEST_VALUE 2\n")) << script->Error();
  EXPECT_EQ(Data("A").GetData(TEST_VALUE).GetType(), DA_REAL);
  EXPECT_EQ(Data("A").GetFloat(TEST_VALUE), 2.0);
  // set goes through the node, which records MSG_DESCRIPTION_POSTSETPARAMETER with the parameter,
  // and the data is marked dirty.
  EXPECT_EQ(Data("A").GetInt32(TEST_LAST_MESSAGE), MSG_DESCRIPTION_POSTSETPARAMETER);
  EXPECT_EQ(Data("A").GetInt32(TEST_LAST_PARAM), TEST_VALUE);
  EXPECT_TRUE(Node("A")->IsDirty(DIRTYFLAGS_DATA));
  ASSERT_TRUE(Run("press A 1003\n")) << script->Error();
  EXPECT_EQ(Data("A").GetInt32(TEST_LAST_MESSAGE), MSG_DESCRIPTION_COMMAND);
  EXPECT_EQ(Data("A").GetInt32(TEST_LAST_PARAM), TEST_BUTTON);
  // Three messages: the two sets and the press; the refused lines earlier sent none.
  EXPECT_EQ(Data("A").GetInt32(TEST_MESSAGES), 3);
  EXPECT_EQ(notes.str(), "");
}

TEST_F(ScriptTest, AnswersAreQueuedInTheOutputFolder) {
  // A relative name is placed in the output folder, "cancel" answers with a cancel, and an
  // absolute path stays as written; the answers are used in order.
  ASSERT_TRUE(Run("answer walk.txt\nanswer cancel\nanswer /elsewhere/a.pref\n")) << script->Error();
  const std::string expected[] = {(out / "walk.txt").string(), "", "/elsewhere/a.pref"};
  for (const auto& answer : expected) {
    Filename f("unchanged");
    // On cancel FileSelect returns false and leaves the filename as it was.
    EXPECT_EQ(f.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_LOAD, "title"), !answer.empty());
    EXPECT_EQ(f.GetString().GetStd(), answer.empty() ? "unchanged" : answer);
  }
}

TEST_F(ScriptTest, TimeEvalAndRun) {
  ASSERT_TRUE(Run("fps 30\nobject A 1999001\ntime 15\n")) << script->Error();
  EXPECT_EQ(doc->GetFps(), 30);
  // time counts in frames: frame 15 at 30 fps is 0.5 seconds.
  EXPECT_EQ(doc->GetTime().Get(), 0.5);
  // Setting the time evaluates nothing.
  EXPECT_EQ(Data("A").GetInt32(TEST_RUNS), 0);
  ASSERT_TRUE(Run("eval\n")) << script->Error();
  EXPECT_EQ(Data("A").GetInt32(TEST_RUNS), 1);
  ASSERT_TRUE(Run("run -2 4\n")) << script->Error();
  // run −2 4 evaluates the seven frames −2 through 4 once each, 1 + 7 = 8, and leaves the time on
  // frame 4.
  EXPECT_EQ(Data("A").GetInt32(TEST_RUNS), 8);
  EXPECT_EQ(doc->GetTime().Get(), 4.0 / 30.0);
  // time takes a fractional frame; run 7 7 covers a single frame, so the count reaches 9.
  ASSERT_TRUE(Run("time 2.5\nrun 7 7\n")) << script->Error();
  EXPECT_EQ(Data("A").GetInt32(TEST_RUNS), 9);
  EXPECT_EQ(doc->GetTime().Get(), 7.0 / 30.0);
}

TEST_F(ScriptTest, DragMovesAFreeHandleAndRefusesOthers) {
  ASSERT_TRUE(Run("object R Null\n"
                  "object A 1999001 R\n"
                  "matrix A 5,0,0,2,0,0,0,2,0,0,0,2\n"
                  "drag A 1 25,40,10\n"
                  "drag A 0 1,1,1   # handle 0 is not free\n"
                  "drag A 2 1,1,1   # A has two handles\n"
                  "drag A -1 1,1,1\n"
                  "drag R 0 1,1,1   # no plug-in\n"))
      << script->Error();
  // A sits at 5,0,0 scaled by 2, so the dragged point 25,40,10 becomes ((25−5)/2, 40/2, 10/2) =
  // (10,20,5) in A's own space.
  EXPECT_EQ(Data("A").GetVector(TEST_POINT), Vector(10, 20, 5));
  // Each refused drag becomes a note, and the run continues to the last line.
  EXPECT_EQ(notes.str(),
            "line 5: refused: drag A 0 1,1,1\nline 6: refused: drag A 2 1,1,1\n"
            "line 7: refused: drag A -1 1,1,1\nline 8: refused: drag R 0 1,1,1\n");
}

TEST_F(ScriptTest, DrawWritesAnSvgPicture) {
  ASSERT_TRUE(Run("object A 1999001\nobject J Joint\nobject K Joint J\nlocal K 0,50,0\ndraw pic.svg\n"))
      << script->Error();
  const std::string svg = ReadFile(out / "pic.svg");
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find("stroke=\"rgb(255,128,0)\""), std::string::npos);  // the test object's handle line
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  // Only pic.svg is in the folder, so writing the picture left no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);  // no temporary file left
}

// `run A B N` snapshots the joints at A, A + N, ...: the filmstrip has one cell per snapshot,
// each with its frame number and a bone line per joint below a joint; `path` draws the
// skeleton root's positions after every evaluation seen from above.
TEST_F(ScriptTest, FilmstripAndPathOfTheJoints) {
  // run 0 10 4 snapshots frames 0, 4 and 8; frame 10 is evaluated but falls between snapshots.
  ASSERT_TRUE(Run("object J Joint\nobject K Joint J\nlocal K 0,50,0\nrun 0 10 4\n"
                  "local J 30,0,-20\neval\nfilmstrip strip.svg\npath path.svg\n"))
      << script->Error();
  const std::string strip = ReadFile(out / "strip.svg");
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_NE(strip.find(">frame 0<"), std::string::npos);
  EXPECT_NE(strip.find(">frame 4<"), std::string::npos);
  EXPECT_NE(strip.find(">frame 8<"), std::string::npos);
  EXPECT_EQ(strip.find(">frame 10<"), std::string::npos);
  EXPECT_EQ(count(strip, "stroke=\"rgb(140,204,255)\""), 3u * 2u);  // one bone, two views, three cells
  const std::string path = ReadFile(out / "path.svg");
  EXPECT_EQ(count(path, "<polyline"), 1u);  // J is the one skeleton root; K hangs below it
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);  // no temporary file left
}

// A node that has no name of its own answers to its type's registered name.
TEST_F(ScriptTest, AnUnnamedNodeAnswersToItsTypeName) {
  ASSERT_TRUE(Run("object A Null\n")) << script->Error();
  // The tag is made outside the script and never named, yet Find reaches it through the document.
  BaseTag* tag = BaseTag::Alloc(1999101);
  ASSERT_NE(tag, nullptr);
  static_cast<BaseObject*>(script->Names().Find("A"))->InsertTag(tag);
  const hostlayer::Registration* reg = hostlayer::FindRegistration(1999101);
  ASSERT_NE(reg, nullptr);
  std::string word = reg->name;
  // The registered type name with its spaces turned into underscores.
  std::replace(word.begin(), word.end(), ' ', '_');
  EXPECT_EQ(script->Names().Find(word), tag);
  tag->SetName(String("Mine"));
  EXPECT_EQ(script->Names().Find("Mine"), tag);
  // Once the tag has its own name, its type name no longer finds it.
  EXPECT_THROW(script->Names().Find(word), std::exception);
}

TEST_F(ScriptTest, DumpWritesTheDocument) {
  ASSERT_TRUE(Run("object A 1999001\ndump d.json\n")) << script->Error();
  // dump writes exactly the text DumpDocument gives for the document.
  EXPECT_EQ(ReadFile(out / "d.json"), qivhost::DumpDocument(doc));
}

TEST_F(ScriptTest, ANodeWithoutContainerTakesNoPut) {
  // The hook makes the next node created have no parameter container.
  hostlayer::hooks::NextNodesWithoutContainer(1);
  ASSERT_TRUE(Run("node N 4242\n")) << script->Error();
  EXPECT_FALSE(Run("put N 5 int:1\n"));
  // Each Run numbers its lines from 1; put on a node without a container is an error that stops
  // the run.
  EXPECT_EQ(script->Error(), "line 1: \"N\" has no parameter container");
  // set on the same node is only refused and noted, and the run succeeds.
  ASSERT_TRUE(Run("set N 5 int:1\n")) << script->Error();
  EXPECT_EQ(notes.str(), "line 1: refused: set N 5 int:1\n");
}

TEST_F(ScriptTest, AnErrorStopsTheRunAtItsLine) {
  EXPECT_FALSE(Run("# comment\n\nobject A Null\nbogus 1\nobject B Null\n"));
  EXPECT_EQ(script->Error(), "line 4: unknown command \"bogus\"");
  EXPECT_THROW(Node("B"), qivhost::ScriptError);
  EXPECT_EQ(Object("A")->GetType(), Onull);
}

// Each bad line after its set-up lines: the message names the line, and the document is
// exactly as it was before the line.
struct BadLine {
  // Lines run before the bad one, separated by newlines; may be empty.
  const char* setup;
  const char* line;
  const char* error;
};

// Runs each BadLine case on its own fresh document and script.
class BadLineTest : public ScriptTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadLineTest, StopsWithItsMessageAndChangesNothing) {
  const BadLine& p = GetParam();
  std::istringstream setup(p.setup);
  int number = 0;
  // Set-up lines go through RunLine one by one, numbered from 1, and the bad line takes the next
  // number.
  for (std::string line; std::getline(setup, line);) ASSERT_TRUE(script->RunLine(line, ++number)) << script->Error();
  const std::string before = qivhost::DumpDocument(doc);
  EXPECT_FALSE(script->RunLine(p.line, number + 1));
  EXPECT_EQ(script->Error(), "line " + std::to_string(number + 1) + ": " + p.error);
  // Equal dumps before and after show that the failing line left the document as it was.
  EXPECT_EQ(qivhost::DumpDocument(doc), before);
}

// The cases cover usage errors, names already given to objects and tags alike, types of the wrong
// kind, unknown names, and malformed or refused values.
const BadLine kBadLines[] = {
    {"", "frobnicate now", "unknown command \"frobnicate\""},
    {"object A 1999001\nobject P Null", "place P A TEST_VALUE", "\"TEST_VALUE\" of \"A\" holds no vector or matrix"},
    {"object A 1999001\nobject P Null\nput A 7000 vector:1,2,3", "place P A 7000 7000",
     "\"7000\" of \"A\" holds no matrix"},
    {"object A 1999001\nobject P Null", "place P A 7000 7001 7002", "usage: place NAME OWNER PARAM [FRAME]"},
    {"", "object A", "usage: object NAME TYPE [PARENT]"},
    {"", "object A Null B C", "usage: object NAME TYPE [PARENT]"},
    {"", "eval now", "usage: eval"},
    {"object A 1999001", "run 0 4 0", "the snapshot interval must be at least 1"},
    {"", "filmstrip", "usage: filmstrip FILE"},
    {"", "path a b", "usage: path FILE"},
    {"object A Null", "drag A 1", "usage: drag NAME INDEX x,y,z"},
    {"object A Null", "object A 1999001", "the name \"A\" is already given"},
    {"object A Null", "tag A 1999101 A", "the name \"A\" is already given"},
    {"", "object A Bogus", "unknown type \"Bogus\""},
    {"", "object A 1999101", "\"1999101\" is no object type"},
    {"", "object A 4242", "\"4242\" is no object type"},
    {"object A Null", "tag T Null A", "\"Null\" is no tag type"},
    {"object A Null", "tag T 1999001 A", "\"1999001\" is no tag type"},
    {"", "object A Null Nobody", "unknown name \"Nobody\""},
    {"", "node N x", "unknown type \"x\""},
    {"object A Null", "bare-tag T 12 Nobody", "unknown name \"Nobody\""},
    {"object A Null\ntag T 1999101 A", "object B Null T", "\"T\" is not an object"},
    {"object A Null\ntag T 1999101 A", "matrix T 1,2,3", "\"T\" is not an object"},
    {"object A Null", "matrix A 1,2,3,4", "expected a matrix of 12 numbers or a translation x,y,z, not \"1,2,3,4\""},
    {"object A Null", "local A 1,2,x", "expected a number, not \"x\""},
    {"object A 1999001", "set A NOPE 1", "\"A\" has no parameter \"NOPE\""},
    {"object A Null", "put A TEST_VALUE float:1", "\"A\" has no parameter \"TEST_VALUE\""},
    {"object A 1999001", "set A TEST_VALUE abc", "expected a number, not \"abc\""},
    {"object A 1999001", "put A TEST_PRIORITY 1.5", "expected an integer, not \"1.5\""},
    {"object A 1999001", "put A TEST_POINT 1,2", "expected a vector x,y,z, not \"1,2\""},
    {"object A 1999001", "put A TEST_UNLOCKED yes", "expected true, false, 1 or 0, not \"yes\""},
    {"object A 1999001", "put A 1040 1", "a SPLINE parameter takes no script value"},
    {"object A 1999001", "set A TEST_BUTTON 1", "a BUTTON parameter takes no script value"},
    {"object A 1999001",
     "put A 5000 3",
     "the parameter is not declared: give the value a type (int:, float:, bool:, vector:, matrix:, string:, link: "
     "or inexclude:)"},
    {"object A 1999001", "put A 5000 link:@Nobody", "unknown name \"Nobody\""},
    {"object A 1999001", "put A 5000 inexclude:[@A,@Nobody]", "unknown name \"Nobody\""},
    {"object A 1999001", "press A TEST_NONE", "\"A\" has no parameter \"TEST_NONE\""},
    {"", "fps 0", "the frame rate must be at least 1"},
    {"", "fps 2.5", "expected an integer, not \"2.5\""},
    {"", "time soon", "expected a number, not \"soon\""},
    {"", "run 5 1", "the first frame comes after the last"},
    {"", "run 1 x", "expected an integer, not \"x\""},
    {"object A 1999001", "drag A x 1,2,3", "expected an integer, not \"x\""},
    {"object A 1999001", "drag A 1 1,2", "expected a vector x,y,z, not \"1,2\""},
    {"object A Null\ntag T 1999101 A", "drag T 1 1,2,3", "\"T\" is not an object"},
};
INSTANTIATE_TEST_SUITE_P(Script, BadLineTest, ::testing::ValuesIn(kBadLines));

TEST_F(ScriptTest, AFileThatCannotBeWrittenStopsTheRun) {
  EXPECT_FALSE(Run("object A Null\ndump missing/d.json\nobject B Null\n"));
  EXPECT_EQ(script->Error(), "line 2: cannot write " + (out / "missing/d.json").string() + ": No such file or directory");
  EXPECT_THROW(Node("B"), qivhost::ScriptError);
}

}  // namespace
