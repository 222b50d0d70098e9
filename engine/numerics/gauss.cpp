/*
 * Finds each quadrature node by Newton steps from a cosine estimate, with the Legendre polynomial
 * and its slope taken from the three-term recurrence, and turns the last slope into the weight.
 */
#include "engine/numerics/gauss.h"

#include <cmath>
#include <numbers>

namespace zyfon {

void gausslegendrenodes(std::span<double> x, std::span<double> w) {
    const std::size_t n = x.size();
    const auto order = static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = std::cos(std::numbers::pi * (static_cast<double>(i) + 0.75) / (order + 0.5));
        double derivative = 1.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1.0;
            double p1 = t;
            for (std::size_t k = 2; k <= n; ++k) {
                const auto m = static_cast<double>(k);
                const double p2 = ((2.0 * m - 1.0) * t * p1 - (m - 1.0) * p0) / m;
                p0 = p1;
                p1 = p2;
            }
            derivative = order * (t * p1 - p0) / (t * t - 1.0);
            const double step = p1 / derivative;
            t -= step;
            if (std::abs(step) < 1e-16) break;
        }
        x[i] = t;
        // For n = 2 the first node is 0.57735 with slope 1.73205, so the weight is 2 / (2/3 * 3) =
        // 1.
        w[i] = 2.0 / ((1.0 - t * t) * derivative * derivative);
    }
}

}  // namespace zyfon
