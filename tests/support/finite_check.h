// Whether a document holds a NaN or an infinity anywhere the suite writes: container
// entries, object matrices, tags and the keys at the document's time.
#pragma once

#include <string>

#include "hostlayer/host.h"

namespace crowd {

// What of the first object with a non-finite value is not finite (its name first); "" when
// every object, with its tags and keys at the document's time, is finite, but `except` and
// what hangs below it.
std::string NonFiniteInDocument(BaseDocument* doc, const BaseObject* except = nullptr);

}  // namespace crowd
