// The STRING-CHECK menu of the CHECK module: the nodes, anchors and segment data of a range of
// string geometries, their drawing and the number of string geometries.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

// A chain of segments as the NODE listings read it: the position of point p, whether the segment
// that starts there is a TIP and its anchor.
struct ChainPoints {
    Complex (*z)(std::int32_t p);
    Logical (*tip)(std::int32_t p);
    Complex (*anchor)(std::int32_t p);
};

// The NODE listing of the m segments that start at points p0 .. p0 + m - 1 (the last point ends
// the chain): the column line, START NODE, NODE j and ANCHOR POINT j of every segment that is not
// a TIP, END NODE.
void stchecknodelines(int p0, int m, const ChainPoints& chain);

// The menu; returns on RETURN.
void stcheck();
// "NUMBER OF STRINGS ENTERED:" and the count.
void stchecksummary();
// The range and its set flag back to their program-start values.
void stcheckreset();

}  // namespace zyfon
