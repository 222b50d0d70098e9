// The wells in the solution file and in the binary layout file.
//
// Solution block: the well count, the labels, the state of the well equations, the per-layer
// counts of the five kinds (all six layers), the per-well values, the superblock near lists of
// the boxes and the outside pseudo-box, the per-layer lists of the layers in use, the discharge
// factor and the default specific yield. Counts are checked before they size a transfer.
// Layout block: each well as the point code and its position, whatever the layer.
#pragma once

namespace zyfon {

void wlio(int mode, int unit, int& error);
void wllayoutio(int mode, int unit, int& error, int layer);
// The discharges as entered are not in the file: after a file was read the solved or factored
// ones stand in (a snapshot that puts the model back keeps them).
void wlafterread();

}  // namespace zyfon
