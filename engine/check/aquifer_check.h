// The AQUIFER check: the global properties of a layer, the properties given for one polygon, a
// summary of all layers and polygon entries, and whether two polygons lie in each other.
#pragma once

namespace zyfon {

// The menu; its layer starts as the number of layers in use. Returns on RETURN.
void aqcheck();
// The layers' global properties and the number of polygon entries that define each property.
void aqchecksummary();

}  // namespace zyfon
