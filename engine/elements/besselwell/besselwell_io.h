// The Bessel-well block of the solution file and its (empty) block of the binary layout file.
#pragma once

namespace zyfon {

// Mode 41 writes, 73 reads the element, its coefficients and series, the settings and the
// per-layer input state; error -2 after a limit message (more than one element, more than two
// sides, or settings the element's tables cannot hold).
void bwio(int mode, int unit, int& error);
// Writes nothing.
void bwlayoutio(int mode, int unit, int& error, int layer);

}  // namespace zyfon
