// Drawing, reset and the porosity hook of the manual Bessel-well element.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// The boundaries of the elements of the layer (and their cut-off circles when DRAW is on).
void bwdraw(int layer);
// Back to a model without element; the Bessel tables, the cut-off settings, the 1/k^2 table,
// 1/lambda and the K0-off switch stay. The far-field radius becomes 3.0.
void bwreset();
// The element gives a separating boundary no porosity.
float bwporosity(int boundaryCode, ComplexF z);

}  // namespace zyfon
