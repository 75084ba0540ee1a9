// How the set-up commands put a new object into the scene.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// Inserts `op` as the first child of `parent` (first in the document when null) and
// records its undo entry; the commands open no undo group of their own.
inline void InsertNewObject(BaseDocument* doc, BaseObject* op, BaseObject* parent) {
  doc->InsertObject(op, parent, nullptr);
  doc->AddUndo(UNDOTYPE_NEW, op);
}

}  // namespace hiphandle
