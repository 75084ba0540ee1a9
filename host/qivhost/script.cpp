// Commands of the scene-script language. Each command reads and checks all of its words
// before it changes anything, so a line in error leaves the document as it was.
#include "script.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "dump.h"
#include "hostlayer/host.h"
#include "replace_file.h"
#include "script_error.h"
#include "values.h"

namespace qivhost {

namespace {
namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Refused means the host declined a panel action or handle drag. RunLine then prints a note and
// the script goes on; every other failure is thrown as a ScriptError and stops the run.
enum class Outcome { Done, Refused };

// Built anew for each line in RunLine. It holds references to the Script's own members, so
// whatever a command changes here persists into later lines.
struct Context {
  BaseDocument* doc;
  const std::string& outDir;
  SceneNames& names;
  std::vector<JointFigure>& snapshots;
  std::vector<Trail>& trails;
  Appended& appended;

  // std::filesystem's operator/ keeps a right side that is absolute. So outDir "out" with "a.svg"
  // gives "out/a.svg", while "/tmp/a.svg" is used as it stands.
  std::string Path(const std::string& file) const { return (fs::path(outDir) / file).string(); }
  // The returned callable captures this Context, so it is only usable while the line's Context
  // lives, as it is inside ParseValue.
  LinkTarget Links() const {
    return [this](const std::string& name) { return names.Find(name); };
  }
};

Outcome Result(bool done) { return done ? Outcome::Done : Outcome::Refused; }

// A parameter word: a numeric id or a constant name of the node's description.
struct Param {
  Int32 id;
  Int32 dtype;  // DTYPE_NONE when the node's description does not declare it
};

// A word that reads as an integer is looked up by id, any other word by name. A numeric id with no
// declaration, or on a node with no description table, is still accepted with DTYPE_NONE. For
// example, "1000" there gives {1000, DTYPE_NONE}, while a name that no declaration matches throws.
Param ParamOf(BaseList2D* node, const std::string& word) {
  const hostlayer::DescriptionTable* desc = hostlayer::DescriptionOf(node);
  // Starts true so that, as it is used below, bad stays true for a word that is not a number.
  Bool bad = true;
  const Int32 id = String(word).ToInt32(&bad);
  const hostlayer::ParamDecl* decl = !desc ? nullptr : bad ? desc->Find(word) : desc->Find(id);
  if (bad && !decl)
    throw ScriptError("\"" + node->GetName().GetStd() + "\" has no parameter \"" + word + "\"");
  return decl ? Param{decl->id, decl->dtype} : Param{id, DTYPE_NONE};
}

// A node the script appended last, when it still is the last (plug-ins may have moved or
// freed it since); null otherwise.
BaseObject* StillLastChild(const Appended& appended, BaseDocument* doc, BaseObject* parent) {
  // The key for top-level objects is 0, matching InsertObject. A recorded id whose node can no
  // longer be looked up gives null here.
  const auto it = appended.children.find(parent ? parent->GetNodeId() : 0);
  BaseList2D* node = it == appended.children.end() ? nullptr : hostlayer::LookupNode(it->second);
  if (!node || !node->IsInstanceOf(Obase)) return nullptr;
  auto* op = static_cast<BaseObject*>(node);
  // The record counts only while the object still has no next sibling, sits under the same parent
  // and is in this document. Otherwise the caller falls back to walking the siblings.
  return !op->GetNext() && op->GetUp() == parent && op->GetDocument() == doc ? op : nullptr;
}

// The tag counterpart of StillLastChild: the recorded tag must still be last and still sit on op.
BaseTag* StillLastTag(const Appended& appended, BaseObject* op) {
  const auto it = appended.tags.find(op->GetNodeId());
  BaseList2D* node = it == appended.tags.end() ? nullptr : hostlayer::LookupNode(it->second);
  if (!node || !node->IsInstanceOf(Tbase)) return nullptr;
  auto* tag = static_cast<BaseTag*>(node);
  return !tag->GetNext() && tag->GetObject() == op ? tag : nullptr;
}

// Uses the record when it still holds, else walks to the last sibling. Null when the parent, or
// the document's top level, has no objects.
BaseObject* LastChild(const Context& c, BaseObject* parent) {
  if (BaseObject* last = StillLastChild(c.appended, c.doc, parent)) return last;
  BaseObject* op = parent ? parent->GetDown() : c.doc->GetFirstObject();
  while (op && op->GetNext()) op = op->GetNext();
  return op;
}

BaseTag* LastTag(const Context& c, BaseObject* op) {
  if (BaseTag* last = StillLastTag(c.appended, op)) return last;
  BaseTag* tag = op->GetFirstTag();
  while (tag && tag->GetNext()) tag = tag->GetNext();
  return tag;
}

// A registered type passes only when it is not a tag. Of the unregistered types, only Onull and
// Ojoint pass, so for example a tag plug-in's type used with `object` is an error.
Int32 ObjectType(const std::string& word) {
  const Int32 type = TypeFromWord(word);
  const hostlayer::Registration* reg = hostlayer::FindRegistration(type);
  if (reg ? reg->isTag : (type != Onull && type != Ojoint)) throw ScriptError("\"" + word + "\" is no object type");
  return type;
}

// Only registered tag types pass; an unregistered type is always an error here.
Int32 TagType(const std::string& word) {
  const Int32 type = TypeFromWord(word);
  const hostlayer::Registration* reg = hostlayer::FindRegistration(type);
  if (!reg || !reg->isTag) throw ScriptError("\"" + word + "\" is no tag type");
  return type;
}

// Turns a failed allocation into a line error naming the type word as written. Nothing has been
// inserted by then.
template <class T>
T* Allocated(T* node, const std::string& type) {
  if (!node) throw ScriptError("the host could not allocate a node of type \"" + type + "\"");
  return node;
}

// The insertion after the current last child is handed to names.Give with the name. Afterwards
// op's id is recorded under its parent's key, so the next append there can skip the sibling walk.
void InsertObject(Context& c, const std::string& name, BaseObject* op, BaseObject* parent) {
  c.names.Give(name, op, [&] { c.doc->InsertObject(op, parent, LastChild(c, parent)); });
  c.appended.children[parent ? parent->GetNodeId() : 0] = op->GetNodeId();
}

// Same as InsertObject, but for a tag appended after op's current last tag.
void InsertTag(Context& c, const std::string& name, BaseTag* tag, BaseObject* op) {
  c.names.Give(name, tag, [&] { op->InsertTag(tag, LastTag(c, op)); });
  c.appended.tags[op->GetNodeId()] = tag->GetNodeId();
}

// ---------------------------------------------------------------------------------------
Outcome Fps(Context& c, const Words& a) {
  // Checked before SetFps, so "fps 0" leaves the document's rate as it was.
  const Int32 fps = ParseInt(a[1]);
  if (fps < 1) throw ScriptError("the frame rate must be at least 1");
  c.doc->SetFps(fps);
  return Outcome::Done;
}

// `object` and `tag` make nodes through their plug-ins; `node` and `bare-tag` make bare ones.
template <bool kBare>
Outcome MakeObject(Context& c, const Words& a) {
  // The type word, the parent and the free name are all checked before anything is allocated, so a
  // failing word changes nothing. Bare variants take any type word without a registration check.
  const Int32 type = kBare ? TypeFromWord(a[2]) : ObjectType(a[2]);
  // Without a fourth word the object goes to the top level.
  BaseObject* parent = a.size() > 3 ? c.names.FindObject(a[3]) : nullptr;
  c.names.CheckFree(a[1]);
  InsertObject(c, a[1], Allocated(kBare ? hostlayer::AllocBareObject(type) : BaseObject::Alloc(type), a[2]), parent);
  return Outcome::Done;
}

template <bool kBare>
Outcome MakeTag(Context& c, const Words& a) {
  // Unlike objects, a tag always needs its OBJECT word; FindObject is relied on to reject an
  // unknown name.
  const Int32 type = kBare ? TypeFromWord(a[2]) : TagType(a[2]);
  BaseObject* op = c.names.FindObject(a[3]);
  c.names.CheckFree(a[1]);
  InsertTag(c, a[1], Allocated(kBare ? hostlayer::AllocBareTag(type) : BaseTag::Alloc(type), a[2]), op);
  return Outcome::Done;
}

Outcome GlobalMatrix(Context& c, const Words& a) {
  BaseObject* op = c.names.FindObject(a[1]);
  // SetMg sets the matrix in world space, whereas `local` below uses SetMl, relative to the
  // parent.
  op->SetMg(ParseMatrix(a[2]));
  return Outcome::Done;
}

Outcome LocalMatrix(Context& c, const Words& a) {
  BaseObject* op = c.names.FindObject(a[1]);
  op->SetMl(ParseMatrix(a[2]));
  return Outcome::Done;
}

// A Vector parameter places the object at that point (axes of the frame, or unit axes), a
// Matrix parameter gives its matrix; both are taken through the optional Matrix parameter
// FRAME of the same owner. So a rig's solved points can be seen in a picture.
Outcome Place(Context& c, const Words& a) {
  BaseObject* op = c.names.FindObject(a[1]);
  // Find rather than FindObject, so the owner may be any named node, a tag included.
  BaseList2D* owner = c.names.Find(a[2]);
  const BaseContainer* bc = owner->GetDataInstance();
  if (!bc) throw ScriptError("\"" + a[2] + "\" has no parameter container");
  // The FRAME word is called with matrixOnly true and may hold only a matrix; the value word may
  // hold a vector or a matrix.
  auto stored = [&](const std::string& word, bool matrixOnly) {
    const GeData& value = bc->GetData(ParamOf(owner, word).id);
    if (value.GetType() != DA_MATRIX && (matrixOnly || value.GetType() != DA_VECTOR))
      throw ScriptError("\"" + word + "\" of \"" + a[2] + "\" holds no " + (matrixOnly ? "matrix" : "vector or matrix"));
    return &value;
  };
  const GeData* value = stored(a[3], false);
  // Without a FRAME word the default Matrix() is used as the frame.
  const Matrix frame = a.size() > 4 ? stored(a[4], true)->GetMatrix() : Matrix();
  if (value->GetType() == DA_MATRIX) {
    op->SetMg(frame * value->GetMatrix());
  } else {
    // Only the position is moved through the frame; the axes are the frame's own. For example, a
    // frame with offset (10,0,0) and unit axes, with the vector (1,2,3), puts the object at
    // (11,2,3).
    op->SetMg(Matrix(frame * value->GetVector(), frame.v1, frame.v2, frame.v3));
  }
  return Outcome::Done;
}

Outcome Put(Context& c, const Words& a) {
  // Writes straight into the container, past the panel, so it is never refused. The value is
  // parsed with the declared dtype, and link words are resolved through the scene names.
  BaseList2D* node = c.names.Find(a[1]);
  const Param p = ParamOf(node, a[2]);
  const GeData value = ParseValue(a[3], p.dtype, c.Links());
  BaseContainer* bc = node->GetDataInstance();
  if (!bc) throw ScriptError("\"" + a[1] + "\" has no parameter container");
  bc->SetData(p.id, value);
  return Outcome::Done;
}

Outcome Set(Context& c, const Words& a) {
  // Goes through the host's panel path instead of the container; any panel result other than Done
  // becomes a refusal note.
  BaseList2D* node = c.names.Find(a[1]);
  const Param p = ParamOf(node, a[2]);
  const GeData value = ParseValue(a[3], p.dtype, c.Links());
  return Result(hostlayer::PanelSetParameter(node, p.id, value) == hostlayer::PanelResult::Done);
}

Outcome Press(Context& c, const Words& a) {
  BaseList2D* node = c.names.Find(a[1]);
  const Param p = ParamOf(node, a[2]);
  return Result(hostlayer::PanelPressButton(node, p.id) == hostlayer::PanelResult::Done);
}

Outcome Answer(Context& c, const Words& a) {
  // Queues an answer for a later file dialog. Any word other than "cancel" is taken as a path in
  // outDir.
  if (a[1] == "cancel") {
    hostlayer::QueueFileCancel();
  } else {
    hostlayer::QueueFileAnswer(c.Path(a[1]));
  }
  return Outcome::Done;
}

Outcome Time(Context& c, const Words& a) {
  // F is a frame number and may be fractional. BaseTime(F, fps) means F/fps seconds, so "time 12"
  // at 25 fps is 0.48 s.
  c.doc->SetTime(BaseTime(ParseFloat(a[1]), c.doc->GetFps()));
  return Outcome::Done;
}

// Every evaluation extends the skeleton roots' trails that `path` draws.
void Evaluate(Context& c) {
  // Trails are extended after evaluation, so they record the positions this evaluation produced.
  hostlayer::EvaluateDocument(c.doc);
  ExtendTrails(c.doc, c.trails);
}

Outcome Eval(Context& c, const Words&) {
  Evaluate(c);
  return Outcome::Done;
}

// `run A B [N]`: with N, the joints are also snapshot for the filmstrip at frames A, A + N, ...
Outcome RunFrames(Context& c, const Words& a) {
  // Both checks run before the first SetTime, so a bad range leaves the document time untouched.
  // Without N, every stays 0 and no snapshots are taken.
  const Int32 first = ParseInt(a[1]), last = ParseInt(a[2]);
  const Int32 every = a.size() > 3 ? ParseInt(a[3]) : 0;
  if (first > last) throw ScriptError("the first frame comes after the last");
  if (a.size() > 3 && every < 1) throw ScriptError("the snapshot interval must be at least 1");
  // The counter is Int64 so that ++f cannot overflow when last is the largest Int32. The document
  // is left at frame `last`.
  for (Int64 f = first; f <= last; ++f) {
    c.doc->SetTime(BaseTime(static_cast<Float>(f), c.doc->GetFps()));
    Evaluate(c);
    // For example, "run 0 10 4" snapshots frames 0, 4 and 8. Snapshots accumulate across `run`
    // commands and are never cleared here.
    if (every && (f - first) % every == 0) c.snapshots.push_back(CaptureJoints(c.doc, static_cast<Int32>(f)));
  }
  return Outcome::Done;
}

Outcome Filmstrip(Context& c, const Words& a) {
  std::string error;
  // A failed write leaves any earlier file at that path as it was. The message from ReplaceFile
  // becomes the line's error and stops the script.
  if (!ReplaceFile(c.Path(a[1]), [&](const std::string& temp) { return WriteFilmstripSvg(c.snapshots, temp); }, &error))
    throw ScriptError(error);
  return Outcome::Done;
}

Outcome Path(Context& c, const Words& a) {
  hostlayer::Viewport vp;
  // The viewport is drawn from the current document, and the SVG gets both it and every trail
  // gathered since the script began.
  vp.DrawDocument(c.doc);
  std::string error;
  if (!ReplaceFile(c.Path(a[1]), [&](const std::string& temp) { return WritePathSvg(vp, c.trails, temp); }, &error))
    throw ScriptError(error);
  return Outcome::Done;
}

Outcome Draw(Context& c, const Words& a) {
  hostlayer::Viewport vp;
  vp.DrawDocument(c.doc);
  std::string error;
  const bool written = ReplaceFile(
      c.Path(a[1]), [&](const std::string& temp) { return hostlayer::WriteSvg(vp, c.doc, temp, nullptr); }, &error);
  if (!written) throw ScriptError(error);
  return Outcome::Done;
}

Outcome Dump(Context& c, const Words& a) {
  std::string error;
  // The whole dump text is built before the file is touched.
  if (!ReplaceFileText(c.Path(a[1]), DumpDocument(c.doc), &error)) throw ScriptError(error);
  return Outcome::Done;
}

Outcome Drag(Context& c, const Words& a) {
  // All three words are parsed first, so a bad index or vector word is an error rather than a
  // refusal.
  BaseObject* op = c.names.FindObject(a[1]);
  const Int32 index = ParseInt(a[2]);
  const Vector to = ParseVector(a[3]);
  auto* od = static_cast<ObjectData*>(op->GetNodeData());
  // A handle the object does not have is never asked for.
  if (!od || index < 0 || index >= od->GetHandleCount(op)) return Outcome::Refused;
  return Result(hostlayer::DragHandleTo(op, index, to));
}

struct Command {
  const char* word;
  const char* usage;
  size_t minWords, maxWords;  // including the command word
  Outcome (*run)(Context&, const Words&);
};

// Searched in order by CommandOf; each command word appears once.
constexpr Command kCommands[] = {
    {"fps", "fps N", 2, 2, Fps},
    {"object", "object NAME TYPE [PARENT]", 3, 4, MakeObject<false>},
    {"tag", "tag NAME TYPE OBJECT", 4, 4, MakeTag<false>},
    {"node", "node NAME TYPE [PARENT]", 3, 4, MakeObject<true>},
    {"bare-tag", "bare-tag NAME TYPE OBJECT", 4, 4, MakeTag<true>},
    {"matrix", "matrix NAME M", 3, 3, GlobalMatrix},
    {"local", "local NAME M", 3, 3, LocalMatrix},
    {"place", "place NAME OWNER PARAM [FRAME]", 4, 5, Place},
    {"put", "put NAME PARAM VALUE", 4, 4, Put},
    {"set", "set NAME PARAM VALUE", 4, 4, Set},
    {"press", "press NAME PARAM", 3, 3, Press},
    {"answer", "answer PATH|cancel", 2, 2, Answer},
    {"time", "time F", 2, 2, Time},
    {"eval", "eval", 1, 1, Eval},
    {"run", "run A B [N]", 3, 4, RunFrames},
    {"draw", "draw FILE", 2, 2, Draw},
    {"filmstrip", "filmstrip FILE", 2, 2, Filmstrip},
    {"path", "path FILE", 2, 2, Path},
    {"dump", "dump FILE", 2, 2, Dump},
    {"drag", "drag NAME INDEX x,y,z", 4, 4, Drag},
};

// RunLine only calls this with at least one word. A known word with the wrong word count throws
// its usage line instead of running.
const Command& CommandOf(const Words& words) {
  for (const auto& cmd : kCommands) {
    if (words[0] != cmd.word) continue;
    if (words.size() < cmd.minWords || words.size() > cmd.maxWords)
      throw ScriptError(std::string("usage: ") + cmd.usage);
    return cmd;
  }
  throw ScriptError("unknown command \"" + words[0] + "\"");
}
}  // namespace

std::vector<std::string> LineWords(const std::string& line) {
  // Everything from the first '#' on is dropped, even inside a word. For example, "put a b x#y"
  // gives put, a, b, x, and a comment-only line gives no words.
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string text;
  // Since the words were split at white space, runs of spaces in the line come back as single
  // spaces.
  for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// names_ is bound to the same document the commands work on.
Script::Script(BaseDocument* doc, std::string outDir, std::ostream& notes)
    : doc_(doc), outDir_(std::move(outDir)), notes_(notes), names_(doc) {}

bool Script::Run(std::istream& text) {
  std::string line;
  // Numbering counts every line, blank and comment lines too, so numbers match the script text.
  // Reading stops at the first failing line.
  for (int number = 1; std::getline(text, line); ++number) {
    if (!RunLine(line, number)) return false;
  }
  return true;
}

bool Script::RunLine(const std::string& line, int number) {
  const Words words = LineWords(line);
  // Blank or comment-only lines run no command and never fail.
  if (words.empty()) return true;
  const std::string where = "line " + std::to_string(number) + ": ";
  try {
    Context context{doc_, outDir_, names_, snapshots_, trails_, appended_};
    if (CommandOf(words).run(context, words) == Outcome::Refused) notes_ << where << "refused: " << JoinWords(words) << "\n";
    return true;
  } catch (const ScriptError& e) {
    error_ = where + e.what();
    return false;
  }
}

}  // namespace qivhost
