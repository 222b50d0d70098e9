/*
 * Fills the coefficients of a logarithm's series, building the powers of a scaled ratio by one
 * multiplication per term.
 */
#include "engine/elements/common/log_series.h"

#include <complex>

namespace zyfon {

void arlogtaylor(Complex strength, Complex a0, Complex centre, Complex singularity, double radius,
                 std::span<Complex> coef) {
    if (coef.empty()) return;
    coef[0] = a0 + strength * std::log(centre - singularity);
    // The singularity must not lie at the centre, which would divide by zero here.
    const Complex w = radius / (singularity - centre);
    Complex power = 1.0;
    for (std::size_t k = 1; k < coef.size(); ++k) {
        power *= w;
        coef[k] = -strength * power / static_cast<double>(k);
    }
}

void arloglaurent(Complex strength, Complex a0, Complex centre, Complex singularity, double radius,
                  std::span<Complex> coef) {
    if (coef.empty()) return;
    coef[0] = strength;
    if (coef.size() < 2) return;
    coef[1] = a0;
    const Complex d = (singularity - centre) / radius;
    Complex power = 1.0;
    // With four coefficients k runs over 1 and 2 and fills coef[2] and coef[3], as a0 holds
    // coef[1].
    for (std::size_t k = 1; k + 1 < coef.size(); ++k) {
        power *= d;
        coef[k + 1] = -strength * power / static_cast<double>(k);
    }
}

}  // namespace zyfon
