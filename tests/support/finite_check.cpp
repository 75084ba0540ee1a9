#include "finite_check.h"

#include <cmath>

#include "finite.h"

namespace crowd {
namespace {

using ::Finite;

bool Finite(const GeData& d) {
  switch (d.GetType()) {
    case DA_REAL: return std::isfinite(d.GetFloat());
    case DA_VECTOR: return Finite(d.GetVector());
    case DA_MATRIX: return Finite(d.GetMatrix());
    default: return true;
  }
}

// What of `node` is not finite: its entries and its keys at `now` (the keys a frame
// writes); "" when all is.
std::string NonFiniteIn(BaseList2D* node, const BaseTime& now) {
  std::string found;
  if (const BaseContainer* bc = node->GetDataInstance()) {
    for (Int32 i = 0; i < bc->GetCount(); ++i)
      if (!Finite(bc->GetIndexData(i))) found += "entry " + std::to_string(bc->GetIndexId(i)) + " ";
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
    if (!found.empty() || op == except) return;
    std::string here = NonFiniteIn(op, now);
    if (!Finite(op->GetMl()) || !Finite(op->GetMg())) here += "matrix ";
    for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) here += NonFiniteIn(t, now);
    if (!here.empty()) found = op->GetName().GetStd() + ": " + here;
  });
  return found;
}

}  // namespace crowd
