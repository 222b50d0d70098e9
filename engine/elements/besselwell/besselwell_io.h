// The Bessel-well block of the solution file and its (empty) block of the binary layout file.
#pragma once

#include <cstdint>

namespace zyfon {

// The two powers of a cut-off Bessel kernel read from a file (the Bessel well's and the well
// areas'): the refusal when the kernel tables cannot hold them (error -2); true when refused.
bool bwpowersrefused(std::int32_t m, std::int32_t n, int& error);

// Mode 41 writes, 73 reads the elements, their coefficients and series, the settings and the
// per-layer input state; error -2 after a limit message (more elements or sides than the record
// holds, or settings the element's tables cannot hold). The layout is sized by the element count
// and each element's side count, so that files whose record holds one element of at most two
// sides read too; such an element encloses no area and is read into no layer.
void bwio(int mode, int unit, int& error);
// Writes nothing.
void bwlayoutio(int mode, int unit, int& error, int layer);

}  // namespace zyfon
