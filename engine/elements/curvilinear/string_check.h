// The STRING-CHECK menu of the CHECK module: the nodes, anchors and segment data of a range of
// string geometries, their drawing and the number of string geometries.
#pragma once

namespace zyfon {

// The menu; returns on RETURN.
void stcheck();
// "NUMBER OF STRINGS ENTERED:" and the count.
void stchecksummary();
// The range and its set flag back to their program-start values.
void stcheckreset();

}  // namespace zyfon
