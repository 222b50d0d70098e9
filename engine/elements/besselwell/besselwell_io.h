// The Bessel-well block of the solution file and its (empty) block of the binary layout file.
#pragma once

#include <cstdint>

namespace zyfon {

// The two powers of a cut-off Bessel kernel read from a file (the Bessel well's and the well
// areas'): the refusal when the kernel tables cannot hold them (error -2); true when refused.
bool bwpowersrefused(std::int32_t m, std::int32_t n, int& error);

// Mode 41 writes, 73 reads the element, its coefficients and series, the settings and the
// per-layer input state; error -2 after a limit message (more than one element, more than two
// sides, or settings the element's tables cannot hold).
void bwio(int mode, int unit, int& error);
// Writes nothing.
void bwlayoutio(int mode, int unit, int& error, int layer);

}  // namespace zyfon
