/*
 * Reports the first object in a document whose container entries, local or global matrix, tag
 * entries or keys at the document's time hold a non-finite value, skipping `except` and everything
 * below it; the helper builds each node's part of the report.
 */
#include "finite_check.h"

#include <cmath>

#include "finite.h"

namespace crowd {
namespace {

// What of `node` is not finite: its entries and its keys at `now` (the keys a frame
// writes); "" when all is.
std::string NonFiniteIn(BaseList2D* node, const BaseTime& now) {
  std::string found;
  if (const BaseContainer* bc = node->GetDataInstance()) {
    const std::string entries = NonFiniteEntries(*bc);
    if (!entries.empty()) found += "entries " + entries;
  }
  for (Int32 t = 0; t < node->GetTrackCount(); ++t) {
    const CCurve* curve = node->GetTrack(t)->GetCurve(CCURVE_CURVE, false);
    const CKey* key = curve ? curve->FindKey(now) : nullptr;
    if (key && !std::isfinite(key->GetValue())) found += "key of track " + std::to_string(t) + " ";
  }
  return found;
}

}  // namespace

std::string NonFiniteInDocument(BaseDocument* doc, const BaseObject* except) {
  std::string found;
  const BaseTime now = doc->GetTime();
  hostlayer::ForEachObject(doc, [&](BaseObject* op) {
    // Once an object has reported, later objects add nothing, so the report names only the first
    // one found.
    if (!found.empty()) return;
    // Walking up through the parents skips `except` itself and every object beneath it.
    for (const BaseObject* up = op; up; up = up->GetUp())
      if (up == except) return;
    std::string here = NonFiniteIn(op, now);
    if (!Finite(op->GetMl()) || !Finite(op->GetMg())) here += "matrix ";
    for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) here += NonFiniteIn(t, now);
    // The object's own findings and its tags' findings go into one report, such as "Hip: entries …
    // matrix ".
    if (!here.empty()) found = op->GetName().GetStd() + ": " + here;
  });
  return found;
}

}  // namespace crowd
