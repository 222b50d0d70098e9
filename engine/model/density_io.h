// The density data block: the whole point set and the layer settings of the variable-density
// module on the engine's binary record layer, one routine for both directions (mode 41 writes,
// 73 reads). The solution file carries it as its density block; SAVE and READ of the VARDENS menu
// write and read density data files that hold exactly one block.
//
// Items in order: point count n; the 6 layer counts; lost flags 1..n; the index lists of layers
// 1..6, n entries each; the linear form switch; the 6 reference densities; measured densities,
// relative densities, x, y, z and coefficients 1..n; entered HSCALE, HSCALE squared, entered
// DELTA, DELTA squared and the base relative density of the 6 layers; MAXI; ACCU; the
// double-point tolerance. Afterwards density is on exactly for the layers with points.
//
// On reading, a point count outside 0..1000, a layer count outside 0..n or a point number in a
// layer's list outside 1..n is refused with its message and error -2.
#pragma once

#include <cstdint>

#include "engine/model/density_record.h"

namespace zyfon {

// The block of the given record.
void vqtransferrecord(QvVqRecord& record, int mode, int unit, int& error);
// The block of QvVq (the solution file's density block).
void vqtransfer(int mode, int unit, int& error);

// SAVE of the VARDENS menu: asks for the name and writes the density data file by way of a
// temporary, so that a failed save keeps the old file.
void vqsavefile();
// READ of the VARDENS menu: asks for the name and reads the file into a copy that replaces the
// module's data only when the whole block has been read. False when no file was opened.
bool vqreadfile();

}  // namespace zyfon
