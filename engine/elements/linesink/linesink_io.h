// The line sinks in the solution file and in the binary layout file.
//
// Solution block: the count, the per-layer counts and lists of the four kinds (layers in use),
// the per-line-sink values (end points, control point, strength, length, resistances, heads,
// width, label, layer), the superblock factor and the superblock near lists. Counts are checked
// before they size a transfer. Layout block: each line sink of the layer, kind after kind, as an
// outline from its first to its second end point.
#pragma once

namespace zyfon {

void lsio(int mode, int unit, int& error);
void lslayoutio(int mode, int unit, int& error, int layer);

}  // namespace zyfon
