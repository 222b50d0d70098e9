#include "engine/elements/besselwell/besselwell_kernels.h"

#include <cstddef>

#include "engine/numerics/logmoments.h"

namespace zyfon {

namespace {

// Binomial coefficients C(n, k) for n up to 13, exact.
constexpr std::array<std::array<double, 14>, 14> kBesselBinomial = [] {
    std::array<std::array<double, 14>, 14> c{};
    for (std::size_t n = 0; n < 14; ++n) {
        c[n][0] = 1.0;
        for (std::size_t k = 1; k <= n; ++k) c[n][k] = c[n - 1][k - 1] + c[n - 1][k];
    }
    return c;
}();

}  // namespace

void bwlogmoments(BesselMoments& moments, Complex z, double a, double b) {
    logmoments(moments, z, a, b);
    // The shared moments come with the sign of all but the last entry reversed.
    for (int n = 0; n < kBesselMoments - 1; ++n) moments[static_cast<std::size_t>(n)] *= -1.0;
}

void bwpowers(BesselMoments& out, double a, double b) {
    double an = 1.0;
    double bn = 1.0;
    for (int n = 1; n <= kBesselMoments; ++n) {
        an *= a;
        bn *= b;
        out[static_cast<std::size_t>(n - 1)] = Complex((an - bn) / n, 0.0);
    }
}

void bwlogdivdiff(BesselRegular& h, const BesselStrength& x, const BesselMoments& moments) {
    for (std::size_t m = 1; m <= 13; ++m) {
        Complex sum{};
        for (std::size_t j = 1; j <= 14 - m; ++j) sum += moments[j - 1] * x[j + m - 1];
        h[m - 1] = sum;
    }
}

void bwlogweighted(BesselStrength& weighted, const BesselStrength& x,
                   const BesselMoments& moments) {
    for (std::size_t m = 1; m <= 14; ++m) {
        Complex sum{};
        for (std::size_t j = 1; j <= 14; ++j) sum += moments[j + m - 2] * x[j - 1];
        weighted[m - 1] = sum;
    }
}

void bwpolyshift(BesselStrength& y, double t0, const BesselStrength& x) {
    for (std::size_t m = 1; m <= 14; ++m) {
        Complex sum{};
        double power = 1.0;
        for (std::size_t k = m; k <= 14; ++k) {
            sum += kBesselBinomial[k - 1][m - 1] * power * x[k - 1];
            power *= t0;
        }
        y[m - 1] = sum;
    }
}

}  // namespace zyfon
