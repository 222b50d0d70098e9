// Composite Gauss-Legendre quadrature: the independent check for the library's closed forms.
#pragma once

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace zyfon::test {

// Nodes and weights of the n-point Gauss-Legendre rule on [-1, 1] (Newton on P_n).
inline std::pair<std::vector<double>, std::vector<double>> gaussLegendre(int n) {
    std::vector<double> x(n);
    std::vector<double> w(n);
    for (int i = 0; i < n; ++i) {
        double t = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
        double dp = 0.0;
        for (int iter = 0; iter < 100; ++iter) {
            double p0 = 1.0;
            double p1 = t;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (t * p1 - p0) / (t * t - 1.0);
            const double step = p1 / dp;
            t -= step;
            if (std::abs(step) < 1e-16) break;
        }
        x[i] = t;
        w[i] = 2.0 / ((1.0 - t * t) * dp * dp);
    }
    return {x, w};
}

// Integral of f over [a, b] by `panels` equal panels of a 20-point rule.
template <typename F>
auto integrate(F f, double a, double b, int panels = 200) {
    static const auto rule = gaussLegendre(20);
    const double h = (b - a) / panels;
    decltype(f(a)) sum{};
    for (int p = 0; p < panels; ++p) {
        const double mid = a + (p + 0.5) * h;
        for (std::size_t i = 0; i < rule.first.size(); ++i) {
            sum += rule.second[i] * f(mid + 0.5 * h * rule.first[i]);
        }
    }
    return sum * (0.5 * h);
}

}  // namespace zyfon::test
