// The doublets' housekeeping: what the front end reads and writes, the per-layer recount, the
// drawing, the layout records, the reset and the zeroing of strengths.
#pragma once

#include <string>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

// The stored values of element i.
void dbsend(int i, int& layer, Complex& z1, Complex& z2, int& order, int& overspecification);
int dbcount();
Logical dbgetsync();
void dbsetsync(Logical flag);
int dbmaxlayers();
int dbmaxcount();
int dbconst4();
// Empties the table: counts 0, every slot's control points 2 and its strengths and expansions 0.
void dbclear();
void dbcountlayers();
void dbdraw(int layer);
// The layout records of the doublets of a layer: per doublet the name line and its two end points
// (1P2D23.15).
std::vector<std::string> dblayoutlines(int layer);
void dblayout(int layer, int unit);
// Tolerance 1e-8, far-field distance 2, terms 200 (the minimum terms stay), the table emptied,
// sync on.
void dbreset();
void dbzerostrengths();

}  // namespace zyfon
