// Host side of the layer: plug-in loading and registry, descriptions, document
// evaluation, the parameter panel, the viewport, handle dragging and the file selector.
// Used by the host program and by tests; plug-ins never include this header.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin_api.h"

namespace hostlayer {

// ---------------------------------------------------------------------------------------
// Descriptions: every parameter a node type declares, with its constant name and type.
struct ParamDecl {
  Int32 id = 0;
  std::string name;
  Int32 dtype = DTYPE_NONE;  // DTYPE_... or a custom data type id
};

class DescriptionTable {
 public:
  // Reads a description file: one "ID NAME TYPE" per line, '#' starts a comment.
  // TYPE is LONG, REAL, BOOL, VECTOR, MATRIX, STRING, LINK, BUTTON, SPLINE, INEXCLUDE
  // or PRIORITY. False with a message naming the line when the file is malformed.
  bool Load(const std::string& path, std::string* error);
  bool Parse(const std::string& text, const std::string& source, std::string* error);

  const ParamDecl* Find(Int32 id) const;
  const ParamDecl* Find(const std::string& name) const;
  const std::vector<ParamDecl>& All() const { return params_; }

 private:
  std::vector<ParamDecl> params_;  // sorted by id
};

// TYPE word of a description file <-> dtype.
bool DtypeFromWord(const std::string& word, Int32* dtype);
const char* DtypeWord(Int32 dtype);

// ---------------------------------------------------------------------------------------
// Registry of node types.
struct Registration {
  Int32 id = 0;
  bool isTag = false;
  std::string name;
  Int32 info = 0;
  std::string description;   // description resource name, e.g. "Ohiphandle"
  bool iconFound = false;
  DataAllocator* alloc = nullptr;
  std::shared_ptr<const DescriptionTable> params;  // null when the resource is missing
  std::string library;       // path of the library that registered it
};

const std::vector<Registration>& Registrations();
const Registration* FindRegistration(Int32 id);
const Registration* FindRegistrationByName(const std::string& name);
// Declared parameters of the node's type (null for bare and built-in nodes).
const DescriptionTable* DescriptionOf(const C4DAtom* node);

// ---------------------------------------------------------------------------------------
// Plug-in libraries. Loading order per library: API-version check, PluginMessage(1),
// PluginStart. Shutdown frees every document, then calls PluginEnd in reverse order of
// loading, then unloads.
struct LibraryStatus {
  std::string path;
  bool started = false;
  std::string error;  // why it failed to load or start
};

LibraryStatus LoadPluginLibrary(const std::string& path);
// Every "*.so" below `dir` (recursively), in path order.
std::vector<LibraryStatus> LoadPluginDirectory(const std::string& dir);
void ShutdownPlugins();

// ---------------------------------------------------------------------------------------
// Documents.
void SetActiveDocument(BaseDocument* doc);
// A node of any type id that is nothing but a container (no plug-in instance, no Init).
BaseObject* AllocBareObject(Int32 type);
BaseTag* AllocBareTag(Int32 type);

// One entry of a document's execution list.
struct ScheduledNode {
  BaseList2D* node = nullptr;
  bool isTag = false;
  Int32 priority = 0;
  EXECUTIONFLAGS flags = EXECUTIONFLAGS_0;
};
// The list in run order: objects registered with 0x8000 through AddToExecution, expression
// tags at their priority setting; stable by (priority, objects before tags, pre-order).
std::vector<ScheduledNode> BuildExecutionList(BaseDocument* doc);
// Runs one entry of the list: the object's or tag's Execute, as the pipeline calls it.
void ExecuteScheduled(BaseDocument* doc, const ScheduledNode& entry);
// Takes the change checkpoint of every node of the document (what IsDirty compares with).
void CheckpointDocument(BaseDocument* doc);
// Runs the list once, then takes the change checkpoint of every node of the document.
void EvaluateDocument(BaseDocument* doc);

// Pre-order walk over the document's objects.
void ForEachObject(BaseDocument* doc, const std::function<void(BaseObject*)>& fn);
// The object after `op` in pre-order within the subtree of `root` (null: all of op's
// document), or null after the last: a walk without recursion, for deep hierarchies.
BaseObject* NextInTree(const BaseObject* op, const BaseObject* root = nullptr);
// Advances whenever a node is inserted, removed or renamed, in any document: what was read
// of the trees and of the nodes' names still holds while it stays the same.
UInt64 TreeChangeCount();

// ---------------------------------------------------------------------------------------
// Parameter panel: what an artist does. Refused when the plug-in's GetDEnabling says no,
// or its SetDParameter does not take the value; otherwise write, mark data changed and send
// message 17 (set) or 18 (press).
enum class PanelResult { Done, Refused };
PanelResult PanelSetParameter(BaseList2D* node, Int32 id, const GeData& value);
PanelResult PanelPressButton(BaseList2D* node, Int32 id);

// ---------------------------------------------------------------------------------------
// Viewport: records every drawing call in order.
struct DrawCall {
  enum Kind { SetMatrix, SetPen, Line, Circle, Handle };
  Kind kind = SetMatrix;
  UInt64 node = 0;        // object being drawn
  Int32 pass = 0;
  Matrix matrix;          // drawing matrix in force (for SetMatrix: the one set)
  Vector a, b;            // line ends, handle point (local); pen colour for SetPen
  Matrix circle;          // circle matrix (local)
  Vector worldA, worldB;  // matrix * a, matrix * b
  Vector pen;             // pen in force
  Int32 flags = 0;
  Int32 handleType = 0;
};

struct DrawResult {
  UInt64 node = 0;
  Int32 pass = 0;
  DRAWRESULT result = DRAWRESULT_OK;
};

class Viewport : public BaseDraw {
 public:
  Viewport();
  void SetMatrix_Matrix(BaseObject* op, const Matrix& m) override;
  void SetPen(const Vector& color, Int32 flags = 0) override;
  void DrawLine(const Vector& p1, const Vector& p2, Int32 flags) override;
  void DrawCircle(const Matrix& m) override;
  void DrawHandle(const Vector& p, Int32 type, Int32 flags) override;

  // Screen of a front view (x right, y down in pixels, depth z): `zoom` pixels per unit,
  // `center` at the middle of the screen. Handle picking and dragging use it.
  Vector WS(const Vector& world) const override;
  Vector SW(const Vector& screen) const override;
  Float GetPickRange() const override { return 10.0; }

  // Draws one object: the object pass then the handles pass.
  void DrawObject(BaseObject* op);
  // Draws every object of the document in pre-order.
  void DrawDocument(BaseDocument* doc);
  void Clear();

  const std::vector<DrawCall>& Calls() const { return calls_; }
  const std::vector<DrawResult>& Results() const { return results_; }

  Float zoom = 2.0;
  Vector center{0.0, 90.0, 0.0};
  Float width = 800.0, height = 600.0;

 private:
  std::vector<DrawCall> calls_;
  std::vector<DrawResult> results_;
  UInt64 node_ = 0;
  Int32 pass_ = 0;
  Matrix matrix_;
  Vector pen_{1.0, 1.0, 1.0};
};

class ObjectDrawHelp : public BaseDrawHelp {
 public:
  explicit ObjectDrawHelp(BaseObject* op) : op_(op) {}
  Matrix GetMg() const override;

 private:
  BaseObject* op_;
};

// Writes the viewport's recorded calls as an SVG picture with a front and a side view,
// plus the host's own drawing of joints (a line to the parent joint) and nulls (a cross).
bool WriteSvg(const Viewport& vp, BaseDocument* doc, const std::string& path, std::string* error);

// ---------------------------------------------------------------------------------------
// Handles: the framework's default picking, and a drag of handle `index` to a world point
// as the default drag does (re-read the handle; only a free handle moves; convert to the
// object's local space; SetHandle; mark the object's data changed). False when the object
// has no plug-in or the handle is not free.
Int32 PickHandle(BaseObject* op, Viewport& vp, Int32 x, Int32 y);
bool DragHandleTo(BaseObject* op, Int32 index, const Vector& worldPoint);

// ---------------------------------------------------------------------------------------
// File selector: scripted answers and a log of the requests.
void QueueFileAnswer(const std::string& path);
void QueueFileCancel();
struct FileRequest {
  Int32 type = 0;
  Int32 mode = 0;
  std::string title;
  std::string suffix;
  bool cancelled = true;
  std::string answer;
};
const std::vector<FileRequest>& FileRequests();
void ClearFileRequests();

// ---------------------------------------------------------------------------------------
// Console: the lines plug-ins print. Each goes to the sink when one is set (the host program
// sends them to standard error); without a sink they are kept for tests to read, until
// hooks::Reset().
void SetConsoleSink(std::function<void(const std::string& line)> sink);
const std::vector<std::string>& ConsoleLines();

// ---------------------------------------------------------------------------------------
// Test hooks (test code and the host program only).
namespace hooks {
void Reset();
void RefuseAllocationsOfType(Int32 type);     // node allocations of this type fail
// The next `count` host allocations fail, after the `after` next ones have succeeded.
void RefuseNextAllocations(Int32 count, Int32 after = 0);
void NextNodesWithoutContainer(Int32 count);   // the next n nodes made have no container
void SetContainerMissing(BaseList2D* node, bool missing);
void FailNextCustomData(Int32 count);          // the next n custom data creations fail
void SetNoise(std::function<Float(const Vector&, Float, Float, Bool)> noise);  // null: real
void SetApiVersion(Int32 version);
void FailWritesAfter(Int64 bytes);             // byte-file writes fail past this total; -1 off
Int32 ApiVersion();
}  // namespace hooks

}  // namespace hostlayer
