// Plug-in side of the host: node base classes, registration, execution list, viewport
// drawing and handles, resources of the plug-in library.
#pragma once

#include <new>

#include "api_nodes.h"

// Host types keep default visibility inside plug-ins built with hidden visibility.
#pragma GCC visibility push(default)

class BaseThread;
class Description;
class BaseDraw;
class BaseDrawHelp;
class PriorityList;
struct HandleInfo;

enum DRAWPASS : Int32 { DRAWPASS_OBJECT = 0, DRAWPASS_BOX = 1, DRAWPASS_HANDLES = 2, DRAWPASS_HIGHLIGHTS = 3 };
enum DRAWRESULT : Int32 { DRAWRESULT_ERROR = 0, DRAWRESULT_OK = 1, DRAWRESULT_SKIP = 2 };
enum EXECUTIONRESULT : Int32 { EXECUTIONRESULT_OK = 0, EXECUTIONRESULT_USERBREAK = 1, EXECUTIONRESULT_OUTOFMEMORY = 2 };
enum EXECUTIONFLAGS : Int32 { EXECUTIONFLAGS_0 = 0, EXECUTIONFLAGS_EXPRESSION = 4 };
enum DESCFLAGS_ENABLE : Int32 { DESCFLAGS_ENABLE_0 = 0 };
enum DESCFLAGS_DESC : Int32 { DESCFLAGS_DESC_0 = 0 };
enum QUALIFIER : Int32 { QUALIFIER_0 = 0 };

// Registration info flags.
enum : Int32 {
  OBJECT_CALL_ADDEXECUTION = 0x8000,
  TAG_VISIBLE = 1,
  TAG_EXPRESSION = 8,
};

// Pipeline priorities.
enum : Int32 {
  EXECUTIONPRIORITY_INITIAL = 1000,
  EXECUTIONPRIORITY_ANIMATION = 2000,
  EXECUTIONPRIORITY_EXPRESSION = 3000,
  EXECUTIONPRIORITY_DYNAMICS = 4000,
  EXECUTIONPRIORITY_GENERATOR = 5000,
};

// Handle constraint types.
enum : Int32 { HANDLECONSTRAINTTYPE_INVALID = -1, HANDLECONSTRAINTTYPE_FREE = 2 };
// Handle dot type for BaseDraw::DrawHandle.
enum : Int32 { DRAWHANDLE_BIG = 3 };
// Line flags for BaseDraw::DrawLine / DrawHandle.
enum : Int32 { NOCLIP_D = 2 };

class NodeData {
 public:
  virtual ~NodeData() = default;
  virtual Bool Init(GeListNode* node);
  virtual Bool Message(GeListNode* node, Int32 type, void* data);
  virtual Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData& value,
                            DESCFLAGS_ENABLE flags, const BaseContainer* itemDesc);
  // A value set in the panel, before the host stores it: false refuses it, and the host
  // then stores nothing and sends no message.
  virtual Bool SetDParameter(GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_SET& flags);
  virtual Bool GetDDescription(GeListNode* node, Description* description, DESCFLAGS_DESC& flags);
};

class ObjectData : public NodeData {
 public:
  virtual DRAWRESULT Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh);
  virtual Bool AddToExecution(BaseObject* op, PriorityList* list);
  virtual EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                                  EXECUTIONFLAGS flags);
  virtual Int32 GetHandleCount(BaseObject* op);
  virtual void GetHandle(BaseObject* op, Int32 i, HandleInfo& info);
  virtual void SetHandle(BaseObject* op, Int32 i, Vector p, const HandleInfo& info);
  // The framework's defaults: pick the first valid handle within range of the cursor;
  // drag a handle in the view plane and hand the new local position to SetHandle.
  virtual Int32 DetectHandle(BaseObject* op, BaseDraw* bd, Int32 x, Int32 y, QUALIFIER qualifier);
  virtual Bool MoveHandle(BaseObject* op, BaseObject* undo, const Vector& mouse, Int32 hitId,
                          QUALIFIER qualifier, BaseDraw* bd);
};

class TagData : public NodeData {
 public:
  virtual EXECUTIONRESULT Execute(BaseTag* tag, BaseDocument* doc, BaseObject* op, BaseThread* bt,
                                  Int32 priority, EXECUTIONFLAGS flags);
};

using DataAllocator = NodeData*();

// Allocates a cleared instance through the host allocator; null when refused.
Bool HostAllocationAllowed();
template <class T>
T* NewObjClear() {
  if (!HostAllocationAllowed()) return nullptr;
  return new (std::nothrow) T();
}

class PriorityList {
 public:
  virtual ~PriorityList() = default;
  virtual Bool Add(GeListNode* node, Int32 priority, EXECUTIONFLAGS flags) = 0;
};

// ---------------------------------------------------------------------------------------
// Viewport drawing. The host's viewport records every call.
class BaseDraw {
 public:
  virtual ~BaseDraw() = default;
  // Points given to the drawing calls are in the space of `m` from here on.
  virtual void SetMatrix_Matrix(BaseObject* op, const Matrix& m) = 0;
  virtual void SetPen(const Vector& color, Int32 flags = 0) = 0;
  virtual void DrawLine(const Vector& p1, const Vector& p2, Int32 flags) = 0;
  // The circle m.off + cos(t)*m.v1 + sin(t)*m.v2.
  virtual void DrawCircle(const Matrix& m) = 0;
  virtual void DrawHandle(const Vector& p, Int32 type, Int32 flags) = 0;
  // World point -> screen (x, y in pixels, z the depth) and back.
  virtual Vector WS(const Vector& world) const = 0;
  virtual Vector SW(const Vector& screen) const = 0;
  // Distance in pixels within which a handle can be picked.
  virtual Float GetPickRange() const = 0;
};

class BaseDrawHelp {
 public:
  virtual ~BaseDrawHelp() = default;
  virtual Matrix GetMg() const = 0;
};

struct HandleInfo {
  Vector position;
  Vector direction;
  Vector center;
  Float radius = 0.0;
  Int32 type = HANDLECONSTRAINTTYPE_INVALID;
  // The handle's new position in the object's local space for the cursor at `mouse`
  // (screen x, y): a free handle moves in the view plane at its depth.
  Vector CalculateNewPosition(BaseDraw* bd, const Matrix& mg, const Vector& mouse) const;
};

// ---------------------------------------------------------------------------------------
// Registration (the name, description and icon come from the library's resources).
class BaseBitmap;
Bool RegisterObjectPlugin(Int32 id, const String& name, Int32 info, DataAllocator* alloc,
                          const String& description, BaseBitmap* icon, Int32 diskLevel);
Bool RegisterTagPlugin(Int32 id, const String& name, Int32 info, DataAllocator* alloc,
                       const String& description, BaseBitmap* icon, Int32 diskLevel);

// ---------------------------------------------------------------------------------------
// Resources of the plug-in library (compiled into each library: every library reads its
// own res/ folder and keeps its own strings).
class GeResource {
 public:
  // Loads res/strings.str of this library. False when it cannot be read.
  Bool Init();
  Bool IsLoaded() const { return loaded_; }

 private:
  Bool loaded_ = false;
};
extern GeResource g_resource;

// String `id` of this library's string resource (empty when absent or not loaded).
String GeLoadString(Int32 id);
// The folder of this library's resources ("<library dir>/res").
String GetPluginResourcePath();

// A bitmap loaded from this library's res/ folder; released with the object.
class AutoBitmap {
 public:
  explicit AutoBitmap(const String& name, Float scale = 1.0);
  ~AutoBitmap();
  AutoBitmap(const AutoBitmap&) = delete;
  AutoBitmap& operator=(const AutoBitmap&) = delete;
  operator BaseBitmap*() const { return bitmap_; }

 private:
  BaseBitmap* bitmap_ = nullptr;
};

// Host side of bitmaps: a file that exists and starts like a TIFF picture.
BaseBitmap* HostLoadBitmap(const char* path, Float scale);
void HostFreeBitmap(BaseBitmap* bitmap);

// ---------------------------------------------------------------------------------------
// The host's console, where the artist reads what a command could not do. One call, one line.
void ConsolePrint(const String& line);

// The plug-in's entry points, defined by each deliverable.
Bool PluginStart();
void PluginEnd();
Bool PluginMessage(Int32 id, void* data);

// Host API version a plug-in needs at least.
enum : Int32 { HOST_API_VERSION_MIN = 17030 };

// The host's calls of a library's c4d_main: INIT_SYS (p1: const HostInfo*; 0 declines),
// MESSAGE (p1: message id, p2: data), INIT (PluginStart), END (PluginEnd).
enum : Int32 { PLUGINCALL_INIT_SYS = 1, PLUGINCALL_INIT = 2, PLUGINCALL_END = 3, PLUGINCALL_MESSAGE = 4 };
// Host message ids sent through PLUGINCALL_MESSAGE.
enum : Int32 { HOSTMSG_INIT_RESOURCES = 1 };
struct HostInfo {
  Int32 apiVersion = 0;
};
extern "C" Int32 c4d_main(Int32 action, void* p1, void* p2, void* p3);

#pragma GCC visibility pop
