// The whole document as JSON text: frame rate and time, every object in pre-order with
// its matrices, parameters, tags and tracks, then the document's undo, event and message
// logs and the file selector's requests.
#pragma once

#include <string>

#include "plugin_api.h"

namespace qivhost {

std::string DumpDocument(BaseDocument* doc);

// A number that reads back exactly (shortest round-trip form); NaN and infinities as the
// strings "nan", "inf" and "-inf".
std::string JsonNumber(Float v);
// A JSON string of the host's 8-bit text: one byte is one character, bytes above 127
// written as \u00XX.
std::string JsonString(const std::string& text);

}  // namespace qivhost
