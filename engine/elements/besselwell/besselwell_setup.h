// The coefficient set-up of the manual Bessel-well element (run when the manual level added an
// element).
//
// With W(x) = K0(x) + cm (x/2)^2m + cn (x/2)^2n + c0 (cut-off corrections: W and W' vanish at
// x = r0), each side of the element's boundary is cut to its part within the circle r = r0/omega
// around the well (the active part, local coordinate t from -1 to +1). Along it the line strength
//   lambda(t) = (A(t) - c) ln(t - w) + (A(t) + c) ln(t - conj w) + B(t)
// (w the well in the side's local coordinate; A and B complex polynomials of degree 13 built
// from the seven-term Bessel polynomials written in powers of t) has the real part -W and the
// imaginary part 0 at the start of the part; each later active side continues the stream function
// of the one before (psijump). From the strengths follow the regular polynomial of the side's
// Cauchy integral near it, its far-field series in 1/Z and its expansions about the two ends. The
// well's strength S makes the inflow through the well screen equal the discharge Q:
// S = -Q / (2 pi x W'(x)), x = omega rw.
#pragma once

#include <optional>
#include <string>

#include "engine/base/types.h"
#include "engine/elements/besselwell/besselwell_kernels.h"

namespace zyfon {

void bwsolve();
// The active parts of all sides.
void bwsideactive();
// The strength series of every active side of element i.
void bwsideseries(int i);
// Sets B(1) so that the imaginary part of lambda vanishes at the real point t (A and B the
// imaginary parts of cdip and cpol).
void bwsidestart(double t, const std::array<double, 14>& a, std::array<double, 14>& b, double c,
                 Complex w);
// lambda of side k of element i at z; 0 for a side that is not active.
Complex bwsidevalue(Complex z, int k, int i);

// After each solution: the first element whose strength, decay factor or side series is not a
// finite number (they make every head no number), as "BESSEL WELL NR e [label]".
std::optional<std::string> bwnonfinite();
// Element i as a report names it ("BESSEL WELL NR i [label]").
std::string bwsite(int i);

}  // namespace zyfon
