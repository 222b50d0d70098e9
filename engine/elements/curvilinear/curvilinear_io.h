// The curvilinear blocks of the solution file (the whole curvilinear storage through its
// accessors, and the four settings of the module record) and of the binary layout file.
#pragma once

namespace zyfon {

// Mode 41 writes, 73 reads; error 0 on entry, -2 after an abort (the curvilinear elements then
// removed).
void cuio(int mode, int unit, int& error);
// After the whole file was read: the geometry of each string is one of the file's string
// geometries (their block follows this one); error -2 with the message when one is not.
void cucheckread(int& error);

// The binary layout block of a layer (written only): each element of the layer's strings as a
// polyline of pen codes (0 move, 1 draw) and double complex points; a straight element its two
// nodes, an arc 201 points at the parameters -1.00, -0.99, ..., 1.00.
void culayoutio(int mode, int unit, int& error, int layer);

}  // namespace zyfon
