// The magnet's steering: rigs inside its funnel are turned a tenth of the way per
// evaluation toward an aim point nearer the centre line, and near the mouth straight out.
#pragma once

#include "plugin_api.h"

namespace magnet {

// One evaluation of the magnet with the global matrix `g` over its rig lists.
void Evaluate(const BaseContainer& bc, const Matrix& g, const BaseDocument* doc);

}  // namespace magnet
