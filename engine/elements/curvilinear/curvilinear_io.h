// The curvilinear block of the solution file: the whole curvilinear storage through its
// accessors, and the four settings of the module record.
#pragma once

namespace zyfon {

// Mode 41 writes, 73 reads; error 0 on entry, -2 after an abort (the curvilinear elements then
// removed).
void cuio(int mode, int unit, int& error);

}  // namespace zyfon
