// The double-root elements' block of the solution file and of the binary layout file.
#pragma once

namespace zyfon {

// Mode 41 writes, 73 reads; error -2 after a refused count (its message on the error unit).
void drio(int mode, int unit, int& error);
// Per element, of all layers: pen 0, the first end point, pen 1, the second end point.
void drlayoutio(int mode, int unit, int& error, int layer);
// After a whole solution file was read: the group counts recounted from the elements, the group
// starts, coefficient starts and totals rebuilt (the coefficients stay as read).
void drafterread();

}  // namespace zyfon
