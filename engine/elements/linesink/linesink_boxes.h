// Line sinks in the superblock boxes: near lists, far-field series and the near sums.
//
// With A = z1 - c, B = z2 - c about a box centre c and F = L/(2pi (z2 - z1)), the unit potential
// is, inside a box of radius R (Z = (z - c)/R):
//   Omega = Omega(c) - R F log(B/A) Z - sum_{k>=2} F R^k (A^(1-k) - B^(1-k)) Z^k / ((k-1) k),
// and outside the window (a = A/R2, b = B/R2, Y = R2/(z - c)):
//   Omega = (L/2pi) log(z - c) + sum_{k>=1} R2 F (a^(k+1) - b^(k+1)) Y^k / (k (k+1)).
// The real parts agree with the direct formula wherever the series converge; the stream
// functions may differ by the element's branch jumps.
#pragma once

#include <span>

#include "engine/base/types.h"
#include "engine/model/superblock_box.h"

namespace zyfon {

// Series coefficients of the slot's line sink of unit strength about the box: exactly
// work.size() of them, nothing written beyond.
void lsboxcoef(int slot, const SuperblockBox& box, std::span<Complex> work);
// Outside pseudo-box coefficients of the segment z1-z2: work[0] the log coefficient, work[1] the
// constant F (z2 - z1) + g, work[k + 1] the coefficient of Y^k.
void lsboxcoeffar(Complex f, Complex g, Complex centre, Complex z1, Complex z2,
                  double outsideRadius, std::span<Complex> work);

// Empties the near lists of every box before a build.
void lsboxprepare();

// Lists the line sinks of the layer near the box and adds the series of the far ones, times
// their strength, to series (series.size() terms; work at least as long). Layer 1 restarts the
// box's list. Returns false when a box holds more than 10 near line sinks or the box number
// lies outside the lists; that box's lists are then incomplete.
bool lsboxes(int layer, const SuperblockBox& box, std::span<Complex> work,
             std::span<Complex> series);

// Sums over the near line sinks (all kinds) that the last build listed for the box and layer.
ComplexF lspotentialbox(int box, int layer, ComplexF z);
ComplexF lsdischargebox(int box, int layer, ComplexF z);

}  // namespace zyfon
