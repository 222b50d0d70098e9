#include "engine/elements/besselwell/besselwell_kernels.h"

#include <algorithm>
#include <cmath>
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

// Beyond |z| = this times max(|a|, |b|) the backward recurrence of the Cauchy moments is used;
// nearer, the forward one, whose rounding grows at most 1.5^27 (6e4) times.
constexpr double kBesselBackward = 1.5;
// Steps the backward recurrence starts above the highest moment, from 0: its start error shrinks
// by at least 1/1.5 a step, below 1e-17 of the moments after 100.
constexpr int kBesselBackwardSteps = 100;

// The moments from the Cauchy moments K(n) = integral from a to b of t^n/(t - z) dt, by parts:
// I(n) = (b^n Log(b - z) - a^n Log(a - z))/n - K(n)/n. K(0) = Log(b - z) - Log(a - z) and
// K(n) = z K(n-1) + (b^n - a^n)/n: taken forward near the segment, backward far from it, where
// the forward steps multiply every rounding by |z|.
void bwstablemoments(BesselMoments& moments, Complex z, double a, double b) {
    const Complex la = std::log(Complex(a, 0.0) + (-z));
    const Complex lb = std::log(Complex(b, 0.0) + (-z));
    constexpr int kTop = kBesselMoments + kBesselBackwardSteps;
    std::array<double, kTop + 1> an{};  // a^n
    std::array<double, kTop + 1> bn{};  // b^n
    an[0] = 1.0;
    bn[0] = 1.0;
    for (std::size_t n = 1; n <= kTop; ++n) {
        an[n] = an[n - 1] * a;
        bn[n] = bn[n - 1] * b;
    }
    const auto power = [&](int n) {
        const auto j = static_cast<std::size_t>(n);
        return (bn[j] - an[j]) / n;
    };
    std::array<Complex, kBesselMoments + 1> k{};
    const double scale = std::max(std::abs(a), std::abs(b));
    if (std::abs(z) <= kBesselBackward * scale) {
        k[0] = lb - la;
        for (int n = 1; n <= kBesselMoments; ++n) {
            k[static_cast<std::size_t>(n)] = z * k[static_cast<std::size_t>(n - 1)] + power(n);
        }
    } else {
        Complex kn{};
        for (int n = kTop; n > kBesselMoments; --n) kn = (kn - power(n)) / z;
        k[kBesselMoments] = kn;
        for (int n = kBesselMoments; n >= 1; --n) {
            k[static_cast<std::size_t>(n - 1)] = (k[static_cast<std::size_t>(n)] - power(n)) / z;
        }
    }
    for (int n = 1; n <= kBesselMoments; ++n) {
        const auto j = static_cast<std::size_t>(n);
        moments[j - 1] = (bn[j] * lb - an[j] * la - k[j]) / static_cast<double>(n);
    }
}

}  // namespace

void bwlogmoments(BesselMoments& moments, Complex z, double a, double b) {
    // The closed form holds the moments to a few 1e-7 while z lies within the segment's half-width
    // of its middle (a = -1, b = 1: the unit disk); beyond, its terms grow like |z|^n while the
    // moments stay bounded, and it loses them (all but the first few at |z| = 2). Short sides of a
    // many-cornered element put the well many half-widths away.
    if (std::abs(z) > std::max(std::abs(a), std::abs(b))) {
        bwstablemoments(moments, z, a, b);
        return;
    }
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
