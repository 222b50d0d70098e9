// Expansions of a logarithmic singularity, S ln(z - zs) + a0, about a superblock box.
//
// Wells use them for their far-field box series and area sinks for the far pieces of their
// elements. Both write exactly the n coefficients asked for: the box builders hand in a work
// series sized for the box's series, so nothing may be written past it.
#pragma once

#include <span>

#include "engine/base/types.h"

namespace zyfon {

// Taylor coefficients about the centre zc in Z = (z - zc)/R, for a singularity zs outside the
// expansion disc: coef[0] = a0 + S ln(zc - zs), coef[k] = -S (R/(zs - zc))^k / k for k = 1..n-1.
// n = coef.size().
void arlogtaylor(Complex strength, Complex a0, Complex centre, Complex singularity, double radius,
                 std::span<Complex> coef);

// Laurent coefficients about zc for a singularity inside the disc, in the form
//   S ln(z - zc) + a0 + sum_k c_k (R/(z - zc))^k :
// coef[0] = S, coef[1] = a0, coef[k + 1] = -S ((zs - zc)/R)^k / k for k = 1..n-2.
void arloglaurent(Complex strength, Complex a0, Complex centre, Complex singularity, double radius,
                  std::span<Complex> coef);

}  // namespace zyfon
