// Hierarchy, matrices, tags, change state and document records.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <vector>

#include "plugin_env.h"
#include "test_plugins.h"

namespace {

class NodesTest : public qivtest::DocTest {};

TEST_F(NodesTest, InsertWithoutPredecessorPutsTheObjectFirst) {
  BaseObject* root = Add(Onull);
  BaseObject* a = BaseObject::Alloc(Ojoint);
  BaseObject* b = BaseObject::Alloc(Ojoint);
  BaseObject* c = BaseObject::Alloc(Ojoint);
  doc->InsertObject(a, root, nullptr);
  doc->InsertObject(b, root, nullptr);  // first: before a
  doc->InsertObject(c, root, b);        // after b
  EXPECT_EQ(root->GetDown(), b);
  EXPECT_EQ(b->GetNext(), c);
  EXPECT_EQ(c->GetNext(), a);
  EXPECT_EQ(a->GetPred(), c);
  EXPECT_EQ(a->GetUp(), root);
  EXPECT_EQ(a->GetDocument(), doc);

  c->Remove();
  EXPECT_EQ(b->GetNext(), a);
  EXPECT_EQ(c->GetDocument(), nullptr);
  EXPECT_EQ(c->GetUp(), nullptr);
  b->Remove();
  EXPECT_EQ(root->GetDown(), a);
  doc->InsertObject(c, nullptr, nullptr);
  EXPECT_EQ(doc->GetFirstObject(), c);
  EXPECT_EQ(c->GetNext(), root);
  BaseObject::Free(b);
}

TEST_F(NodesTest, GlobalMatricesUnderAScaledParent) {
  BaseObject* parent = Add(Onull);
  BaseObject* child = Add(Ojoint, parent);
  const Matrix pm(Vector(10, 0, 4), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2));
  parent->SetMl(pm);
  child->SetMl(Matrix(Vector(1, 2, 3), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1)));
  EXPECT_EQ(child->GetMg().off, Vector(12, 4, 10));
  EXPECT_EQ(child->GetMg().v1, Vector(0, 2, 0));

  const Matrix target(Vector(20, 6, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
  child->SetMg(target);
  EXPECT_EQ(child->GetMl(), ~pm * target);  // nothing normalised
  EXPECT_EQ(child->GetMl().v1, Vector(0.5, 0, 0));
  EXPECT_EQ(child->GetMg(), target);
}

// Global matrices are cached and a local set through SetMg is worked out late: every change
// of a local matrix above an object, and every move of it or of an ancestor, must reach
// it, and every read must give what setting the matrices in turn gives. The model keeps
// each object's local as set (SetMg: the inverse of the parent's global then, times m)
// and each global given to SetMg while it holds (until the object or an ancestor changes);
// any other global is the parent's global times the local.
TEST_F(NodesTest, CachedGlobalMatricesFollowEveryChange) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<Float> value(-2.0, 2.0);
  auto randomMatrix = [&] {
    return Matrix(Vector(value(rng), value(rng), value(rng)), Vector(value(rng), value(rng), value(rng)),
                  Vector(value(rng), value(rng), value(rng)), Vector(value(rng), value(rng), value(rng)));
  };
  std::vector<BaseObject*> objects;
  std::map<const BaseObject*, Matrix> local, setGlobal;
  for (int i = 0; i < 12; ++i) {
    BaseObject* op = Add(Onull);
    op->SetMl(local[op] = randomMatrix());
    objects.push_back(op);
  }
  auto forgetSetGlobals = [&](const BaseObject* top, bool withTop) {
    for (BaseObject* op : objects)
      for (const BaseObject* up = withTop ? op : op->GetUp(); up; up = up->GetUp())
        if (up == top) setGlobal.erase(op);
  };
  std::function<Matrix(const BaseObject*)> expectedGlobal = [&](const BaseObject* op) {
    if (setGlobal.count(op)) return setGlobal[op];
    return op->GetUp() ? expectedGlobal(op->GetUp()) * local[op] : local[op];
  };
  auto check = [&](const BaseObject* op, int step) {
    ASSERT_EQ(op->GetMl(), local[op]) << step;
    ASSERT_EQ(op->GetMg(), expectedGlobal(op)) << step;
  };
  std::uniform_int_distribution<size_t> pick(0, objects.size() - 1);
  for (int step = 0; step < 6000; ++step) {
    BaseObject* a = objects[pick(rng)];
    BaseObject* b = objects[pick(rng)];
    switch (step % 4) {
      case 0:
        forgetSetGlobals(a, true);
        a->SetMl(local[a] = randomMatrix());
        break;
      case 1: {
        const Matrix m = randomMatrix();
        local[a] = a->GetUp() ? ~a->GetUp()->GetMg() * m : m;
        forgetSetGlobals(a, false);
        setGlobal[a] = m;
        a->SetMg(m);
        break;
      }
      case 2: {
        bool cycle = false;  // never put an object under its own descendant
        for (BaseObject* up = b; up; up = up->GetUp()) cycle |= up == a;
        if (cycle) break;
        forgetSetGlobals(a, true);
        doc->InsertObject(a, b, nullptr);
        break;
      }
      default:
        forgetSetGlobals(a, true);
        doc->InsertObject(a, nullptr, nullptr);
    }
    // Reading fills caches and works out pending locals: read a few objects each step, so
    // that later changes meet objects in every state, and all of them now and then.
    if (step % 50 == 49) {
      for (BaseObject* op : objects) check(op, step);
    } else {
      check(objects[pick(rng)], step);
    }
  }
}

TEST_F(NodesTest, AGlobalSetBelowAMovedParentKeepsItsLocal) {
  BaseObject* parent = Add(Onull);
  BaseObject* child = Add(Ojoint, parent);
  const Matrix before(Vector(1, 2, 3), Vector(0, 2, 0), Vector(-2, 0, 0), Vector(0, 0, 2));
  const Matrix after(Vector(-5, 0, 1), Vector(1, 0, 0), Vector(0, 0, 1), Vector(0, -1, 0));
  const Matrix target(Vector(7, 8, 9), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0));
  parent->SetMl(before);
  child->SetMg(target);
  EXPECT_EQ(child->GetMg(), target);
  parent->SetMl(after);  // the child's local is not read before its parent moves
  EXPECT_EQ(child->GetMl(), ~before * target);
  EXPECT_EQ(child->GetMg(), after * (~before * target));
}

TEST_F(NodesTest, AGlobalSetBelowASingularParentIsWhatTheParentMakesOfIt) {
  BaseObject* parent = Add(Onull);
  BaseObject* child = Add(Ojoint, parent);
  const Matrix flat(Vector(1, 2, 3), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 0));
  const Matrix target(Vector(7, 8, 9), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0));
  parent->SetMl(flat);
  child->SetMg(target);
  EXPECT_EQ(child->GetMl(), target);  // the inverse of a singular matrix is the identity
  EXPECT_EQ(child->GetMg(), flat * target);
}

TEST_F(NodesTest, TagsInsertFirstOrAfterAPredecessor) {
  BaseObject* op = Add(Onull);
  BaseTag* t1 = hostlayer::AllocBareTag(100);
  BaseTag* t2 = hostlayer::AllocBareTag(200);
  BaseTag* t3 = hostlayer::AllocBareTag(100);
  op->InsertTag(t1);
  op->InsertTag(t2);      // first
  op->InsertTag(t3, t1);  // after t1
  EXPECT_EQ(op->GetFirstTag(), t2);
  EXPECT_EQ(t2->GetNext(), t1);
  EXPECT_EQ(t1->GetNext(), t3);
  EXPECT_EQ(op->GetTag(100), t1);
  EXPECT_EQ(op->GetTag(100, 1), t3);
  EXPECT_EQ(op->GetTag(100, 2), nullptr);
  EXPECT_EQ(op->GetTag(300), nullptr);
  EXPECT_EQ(t3->GetObject(), op);
  EXPECT_EQ(t3->GetDocument(), doc);
  t2->Remove();
  EXPECT_EQ(op->GetFirstTag(), t1);
  EXPECT_EQ(t2->GetObject(), nullptr);
  BaseTag::Free(t2);
}

TEST_F(NodesTest, ChangeStateLastsUntilTheEndOfAnEvaluation) {
  BaseObject* op = Add(Onull);
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_MATRIX));  // new
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_DATA));    // a query consumes nothing
  hostlayer::EvaluateDocument(doc);
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_MATRIX));
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));

  op->GetDataInstance()->SetFloat(1, 2.0);  // plain container writes mark nothing
  op->Message(MSG_UPDATE);
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));

  op->SetMg(Matrix(Vector(1, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_MATRIX));
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_TRUE(op->IsDirty(static_cast<DIRTYFLAGS>(DIRTYFLAGS_MATRIX | DIRTYFLAGS_DATA)));
  hostlayer::EvaluateDocument(doc);
  op->SetDirty(DIRTYFLAGS_DATA);
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_MATRIX));
  hostlayer::EvaluateDocument(doc);
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));
}

// A document's checkpoint covers the nodes in it at that moment; a node that leaves keeps
// the checkpoints it went through and is not covered by those of a document it joins
// later, so only its own changes make it changed.
TEST_F(NodesTest, ChangeStateFollowsANodeBetweenDocuments) {
  BaseDocument* other = BaseDocument::Alloc();
  BaseObject* op = Add(Onull);
  BaseObject* child = Add(Ojoint, op);
  hostlayer::CheckpointDocument(doc);
  hostlayer::CheckpointDocument(other);
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));

  op->Remove();  // out of any document: still as it was
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_FALSE(child->IsDirty(DIRTYFLAGS_MATRIX));
  other->InsertObject(op, nullptr, nullptr);
  EXPECT_FALSE(child->IsDirty(DIRTYFLAGS_MATRIX));
  child->SetMl(Matrix(Vector(1, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  EXPECT_TRUE(child->IsDirty(DIRTYFLAGS_MATRIX));
  hostlayer::CheckpointDocument(doc);  // not its document any more
  EXPECT_TRUE(child->IsDirty(DIRTYFLAGS_MATRIX));
  hostlayer::CheckpointDocument(other);
  EXPECT_FALSE(child->IsDirty(DIRTYFLAGS_MATRIX));

  // A new node joining a document that checkpointed before stays changed until the
  // document's next checkpoint.
  BaseObject* late = BaseObject::Alloc(Onull);
  other->InsertObject(late, nullptr, nullptr);
  EXPECT_TRUE(late->IsDirty(DIRTYFLAGS_DATA));
  hostlayer::CheckpointDocument(doc);
  EXPECT_TRUE(late->IsDirty(DIRTYFLAGS_DATA));
  hostlayer::CheckpointDocument(other);
  EXPECT_FALSE(late->IsDirty(DIRTYFLAGS_DATA));
  BaseDocument::Free(other);
}

TEST_F(NodesTest, DocumentRecordsUndoEventsAndPlugInMessages) {
  BaseObject* op = Add(Onull);
  doc->AddUndo(UNDOTYPE_NEW, op);
  EventAdd();
  EventAdd();
  op->Message(MSG_UPDATE);
  ASSERT_EQ(doc->GetUndoLog().size(), 1u);
  EXPECT_EQ(doc->GetUndoLog()[0].kind, UNDOTYPE_NEW);
  EXPECT_EQ(doc->GetUndoLog()[0].node, op->GetNodeId());
  EXPECT_EQ(doc->GetEventCount(), 2);
  ASSERT_EQ(doc->GetMessageLog().size(), 1u);
  EXPECT_EQ(doc->GetMessageLog()[0].type, MSG_UPDATE);
}

TEST_F(NodesTest, FrameRateNeverBelowOne) {
  EXPECT_EQ(doc->GetFps(), 25);
  doc->SetFps(0);
  EXPECT_EQ(doc->GetFps(), 1);
  doc->SetFps(30);
  EXPECT_EQ(doc->GetFps(), 30);
  doc->SetTime(BaseTime(3, 30));
  EXPECT_EQ(doc->GetTime().Get(), 0.1);
}

TEST_F(NodesTest, FreeingADocumentFreesItsObjects) {
  BaseDocument* other = BaseDocument::Alloc();
  BaseObject* op = BaseObject::Alloc(Onull);
  other->InsertObject(op, nullptr, nullptr);
  BaseObject* holder = Add(Onull);
  holder->GetDataInstance()->SetLink(1, op);
  EXPECT_EQ(holder->GetDataInstance()->GetObjectLink(1, other), op);
  BaseDocument::Free(other);
  EXPECT_EQ(other, nullptr);
  // The link's target is gone: nothing resolves, whatever document is asked.
  EXPECT_EQ(holder->GetDataInstance()->GetObjectLink(1, doc), nullptr);
}

// 100,000 objects in one chain and side by side: building, walking, reading the deepest
// global matrix, moving the tree to another document and freeing it must not recurse once
// per level (the sanitizers' larger frames make a recursion overflow the stack).
TEST_F(NodesTest, LargeAndDeepScenesWithoutRecursion) {
  constexpr Int32 kCount = 100000;
  for (const bool chain : {true, false}) {
    SCOPED_TRACE(chain ? "chain" : "flat");
    BaseDocument* other = BaseDocument::Alloc();
    auto joint = [] {
      BaseObject* op = hostlayer::AllocBareObject(Ojoint);
      op->SetMl(Matrix(Vector(1.0, 0.0, 0.0), Vector(1.0, 0.0, 0.0), Vector(0.0, 1.0, 0.0), Vector(0.0, 0.0, 1.0)));
      return op;
    };
    BaseObject* root = joint();
    doc->InsertObject(root, nullptr, nullptr);
    BaseObject* last = root;
    std::vector<UInt64> ids{root->GetNodeId()};
    for (Int32 i = 1; i < kCount; ++i) {
      BaseObject* op = joint();
      if (chain) {
        doc->InsertObject(op, last, nullptr);  // under the previous joint
      } else {
        doc->InsertObject(op, root, last == root ? nullptr : last);  // after it, under the root
      }
      last = op;
      ids.push_back(op->GetNodeId());
    }
    BaseTag* tag = hostlayer::AllocBareTag(5555);
    last->InsertTag(tag);
    std::vector<UInt64> walked;
    hostlayer::ForEachObject(doc, [&](BaseObject* op) { walked.push_back(op->GetNodeId()); });
    EXPECT_EQ(walked, ids);
    EXPECT_EQ(last->GetMg().off.x, chain ? kCount : 2.0);
    other->InsertObject(root, nullptr, nullptr);
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    EXPECT_EQ(last->GetDocument(), other);
    EXPECT_EQ(tag->GetDocument(), other);
    BaseObject::Free(root);
    for (const UInt64 id : ids) ASSERT_EQ(hostlayer::LookupNode(id), nullptr);
    BaseDocument::Free(other);
  }
}

}  // namespace
