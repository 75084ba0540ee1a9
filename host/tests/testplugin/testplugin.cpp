// A small plug-in library for the host layer's own tests: one object type and one
// expression tag type that record what the host asks of them in their containers.
#include "plugin_api.h"

namespace {
// Ids of the entries that the object and the tag keep in their own containers; the tests read them
// back by the same numbers.
enum : Int32 {
  TEST_PRIORITY = 1000,    // LONG: pipeline priority of the object
  TEST_VALUE = 1001,       // REAL: enabled in the panel only while TEST_UNLOCKED is set; never negative
  TEST_UNLOCKED = 1002,    // BOOL
  TEST_BUTTON = 1003,      // BUTTON: enabled only while TEST_UNLOCKED is set
  TEST_POINT = 1004,       // VECTOR: a handle's local position
  TEST_RUNS = 1010,        // LONG: Execute calls
  TEST_ORDER = 1011,       // LONG: order stamp of the last Execute in this library
  // The four entries from here on are written only by RecordMessage: the message type, the id and
  // data type of the DescID's first level, and a running count of recorded messages.
  TEST_LAST_MESSAGE = 1020,
  TEST_LAST_PARAM = 1021,
  TEST_LAST_DTYPE = 1022,
  TEST_MESSAGES = 1023,
  TEST_DIRTY_DATA = 1030,  // BOOL: data change seen by the last Execute
};
constexpr Int32 kObjectId = TESTPLUGIN_ID;
// The tag's id is the object's plus 100, so the two registrations never share an id.
constexpr Int32 kTagId = TESTPLUGIN_ID + 100;
// Both Execute methods in this library share this counter, each taking the next number. If the
// object's Execute is the first call and the tag's the second, they store 1 and 2, so comparing
// TEST_ORDER shows which ran first.
Int32 g_order = 0;

// Only parameter-set and command messages are recorded; any other type, or a node without a
// container, leaves the container unchanged. The two types carry different payloads, so the DescID
// comes either from the command's id or through the post-set value's descid pointer.
void RecordMessage(GeListNode* node, Int32 type, void* data) {
  BaseContainer* bc = static_cast<BaseList2D*>(node)->GetDataInstance();
  if (!bc || (type != MSG_DESCRIPTION_POSTSETPARAMETER && type != MSG_DESCRIPTION_COMMAND)) return;
  const DescID& id = type == MSG_DESCRIPTION_COMMAND ? static_cast<DescriptionCommand*>(data)->id
                                                     : *static_cast<DescriptionPostSetValue*>(data)->descid;
  bc->SetInt32(TEST_LAST_MESSAGE, type);
  bc->SetInt32(TEST_LAST_PARAM, id[0].id);
  bc->SetInt32(TEST_LAST_DTYPE, id[0].dtype);
  bc->SetInt32(TEST_MESSAGES, bc->GetInt32(TEST_MESSAGES) + 1);
}

// Every parameter except TEST_VALUE and TEST_BUTTON is enabled. Those two follow TEST_UNLOCKED and
// count as disabled when the node has no container.
bool Unlocked(GeListNode* node, const DescID& id) {
  if (id[0].id != TEST_VALUE && id[0].id != TEST_BUTTON) return true;
  const BaseContainer* bc = static_cast<BaseList2D*>(node)->GetDataInstance();
  return bc && bc->GetBool(TEST_UNLOCKED);
}

class TestObject : public ObjectData {
 public:
  static NodeData* Alloc() { return NewObjClear<TestObject>(); }
  Bool Init(GeListNode* node) override {
    BaseContainer* bc = static_cast<BaseList2D*>(node)->GetDataInstance();
    if (!bc) return false;
    bc->SetInt32(TEST_PRIORITY, 3000);
    bc->SetFloat(TEST_VALUE, 0.5);
    bc->SetVector(TEST_POINT, Vector(10, 20, 0));
    return true;
  }
  Bool Message(GeListNode* node, Int32 type, void* data) override {
    RecordMessage(node, type, data);
    return true;
  }
  Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData&, DESCFLAGS_ENABLE, const BaseContainer*) override {
    return Unlocked(node, id);
  }
  Bool SetDParameter(GeListNode*, const DescID& id, const GeData& value, DESCFLAGS_SET&) override {
    // Returns false only for a negative TEST_VALUE: -0.1 gives false and 0.0 gives true. Any other
    // id gives true whatever its value, and nothing is written here.
    return id[0].id != TEST_VALUE || value.GetFloat() >= 0.0;
  }
  Bool AddToExecution(BaseObject* op, PriorityList* list) override {
    const BaseContainer* bc = op->GetDataInstance();
    // A test can reorder the object in the pipeline by changing TEST_PRIORITY; 3000, Init's value,
    // is used when there is no container.
    list->Add(op, bc ? bc->GetInt32(TEST_PRIORITY) : 3000, EXECUTIONFLAGS_EXPRESSION);
    return true;
  }
  EXECUTIONRESULT Execute(BaseObject* op, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) override {
    BaseContainer* bc = op->GetDataInstance();
    if (!bc) return EXECUTIONRESULT_OUTOFMEMORY;
    bc->SetBool(TEST_DIRTY_DATA, op->IsDirty(DIRTYFLAGS_DATA));
    bc->SetInt32(TEST_RUNS, bc->GetInt32(TEST_RUNS) + 1);
    bc->SetInt32(TEST_ORDER, ++g_order);
    return EXECUTIONRESULT_OK;
  }
  DRAWRESULT Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) override {
    const BaseContainer* bc = op->GetDataInstance();
    if (!bc) return DRAWRESULT_ERROR;
    // Only the handle pass draws; every other pass reports SKIP.
    if (pass != DRAWPASS_HANDLES) return DRAWRESULT_SKIP;
    // With the global matrix in force, the line and the handle are given in object space, from the
    // local origin to TEST_POINT.
    bd->SetMatrix_Matrix(op, bh->GetMg());
    bd->SetPen(Vector(1, 0.5, 0));
    bd->DrawLine(Vector(), bc->GetVector(TEST_POINT), NOCLIP_D);
    bd->DrawHandle(bc->GetVector(TEST_POINT), DRAWHANDLE_BIG, NOCLIP_D);
    return DRAWRESULT_OK;
  }
  // Handle 0 sits at the origin with an invalid constraint type, and handle 1 sits at TEST_POINT,
  // free to move. An index outside 0..1 leaves info untouched.
  Int32 GetHandleCount(BaseObject*) override { return 2; }
  void GetHandle(BaseObject* op, Int32 i, HandleInfo& info) override {
    const BaseContainer* bc = op->GetDataInstance();
    if (!bc || i < 0 || i > 1) return;
    info.position = i == 0 ? Vector() : bc->GetVector(TEST_POINT);
    info.type = i == 0 ? HANDLECONSTRAINTTYPE_INVALID : HANDLECONSTRAINTTYPE_FREE;
  }
  void SetHandle(BaseObject* op, Int32 i, Vector p, const HandleInfo&) override {
    BaseContainer* bc = op->GetDataInstance();
    // Only handle 1 is stored; a write to any other index is ignored.
    if (bc && i == 1) bc->SetVector(TEST_POINT, p);
  }
};

class TestTag : public TagData {
 public:
  static NodeData* Alloc() { return NewObjClear<TestTag>(); }
  EXECUTIONRESULT Execute(BaseTag* tag, BaseDocument*, BaseObject*, BaseThread*, Int32, EXECUTIONFLAGS) override {
    BaseContainer* bc = tag->GetDataInstance();
    if (!bc) return EXECUTIONRESULT_OUTOFMEMORY;
    bc->SetInt32(TEST_RUNS, bc->GetInt32(TEST_RUNS) + 1);
    bc->SetInt32(TEST_ORDER, ++g_order);
    return EXECUTIONRESULT_OK;
  }
};
}  // namespace

Bool PluginStart() {
  // The tag is registered only if the object registration succeeded; OBJECT_CALL_ADDEXECUTION has
  // the host call AddToExecution.
  if (!RegisterObjectPlugin(kObjectId, GeLoadString(10000), OBJECT_CALL_ADDEXECUTION, TestObject::Alloc,
                            "Otestplugin", AutoBitmap("icon.tif"), 0))
    return false;
  return RegisterTagPlugin(kTagId, GeLoadString(0), TAG_VISIBLE | TAG_EXPRESSION, TestTag::Alloc, "Ttestplugin",
                           AutoBitmap("missing.tif"), 0);
}

void PluginEnd() {}

Bool PluginMessage(Int32 id, void*) {
  // Only the resource-initialisation message is handled, and it returns the result of loading the
  // resources; every other message gets false.
  if (id == HOSTMSG_INIT_RESOURCES) return g_resource.Init();
  return false;
}
