// Composite Gauss-Legendre quadrature: the independent check for the library's closed forms. The
// 20-point rule is the engine's (gauss_test checks it against the integrals of powers).
#pragma once

#include <cstddef>

#include "engine/numerics/gauss.h"

namespace zyfon::test {

// Integral of f over [a, b] by `panels` equal panels of a 20-point rule.
template <typename F>
auto integrate(F f, double a, double b, int panels = 200) {
    const auto& rule = gausslegendre<20>();
    const double h = (b - a) / panels;
    decltype(f(a)) sum{};
    for (int p = 0; p < panels; ++p) {
        const double mid = a + (p + 0.5) * h;
        for (std::size_t i = 0; i < rule.x.size(); ++i) {
            sum += rule.w[i] * f(mid + 0.5 * h * rule.x[i]);
        }
    }
    return sum * (0.5 * h);
}

}  // namespace zyfon::test
