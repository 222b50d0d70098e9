/*
 * Turns a radial polynomial around the well into one along the segment, integrates it and divides
 * out the well's position. wadistpoly comes first, since the other three kernels take the
 * coefficients d it fills. Terms come in conjugate pairs, so d and e are real.
 */
#include "engine/elements/besselwell/besselwell_segment.h"

namespace zyfon {

namespace {

// f(m) = 1/m and g(m) = 2/m as stored single-precision constants, m = 1..13 (index m - 1).
constexpr std::array<double, 13> kWaRecip{1.0,         0.5,         0.3333333f, 0.25,       0.2f,
                                          0.1666667f,  0.1428571f,  0.125,      0.1111111f, 0.1f,
                                          0.09090909f, 0.08333333f, 0.07692308f};
constexpr std::array<double, 13> kWaTwoOver{2.0,        1.0,        0.6666667f, 0.5,        0.4f,
                                            0.3333333f, 0.2857143f, 0.25,       0.2222222f, 0.2f,
                                            0.1818182f, 0.1666667f, 0.1538462f};
constexpr double kWaWeightScale = 2.775003e-06f;  // 1/360360 in single precision

double binomial(int n, int k) {
    double b = 1.0;
    // After step i, b is C(n - k + i, i), a whole number, so no division rounds: C(6, 2) goes 5,
    // then 5 * 6 / 2 = 15.
    for (int i = 1; i <= k; ++i) b = b * static_cast<double>(n - k + i) / static_cast<double>(i);
    return b;
}

// z^0 .. z^13.
std::array<Complex, 14> powers(Complex z) {
    std::array<Complex, 14> p{};
    p[0] = 1.0;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * z;
    return p;
}

}  // namespace

void wadistpoly(Complex z, const RadialPolynomial& c, SegmentPolynomial& d) {
    const std::array<Complex, 14> zp = powers(z);
    const std::array<Complex, 14> zc = powers(std::conj(z));
    for (int k = 0; k <= 12; ++k) {
        Complex sum = 0.0;
        for (int n = 0; n <= 6; ++n) {
            Complex inner = 0.0;
            for (int i = 0; i <= n; ++i) {
                const int j = k - i;
                if (j < 0 || j > n) continue;
                inner += binomial(n, i) * binomial(n, j) * zp[static_cast<std::size_t>(n - i)] *
                         zc[static_cast<std::size_t>(n - j)];
            }
            sum += c[static_cast<std::size_t>(n)] * inner;
        }
        // The signs of (-z)^(n-i) and (-conj z)^(n-j) combine to (-1)^k. With only c[1] = 1 and z
        // = 2 + i, d is 5, -4, 1.
        d[static_cast<std::size_t>(k)] = (k % 2 == 0 ? 1.0 : -1.0) * sum.real();
    }
}

Complex waintegral(Complex z, const SegmentPolynomial& d) {
    const std::array<Complex, 14> zp = powers(z);
    Complex f = 0.0;
    for (std::size_t k = 0; k < 13; ++k) f += d[k] * zp[k + 1] * kWaRecip[k];
    return f;
}

Complex waintegralconj(Complex z, const SegmentPolynomial& d) {
    const std::array<Complex, 14> zc = powers(std::conj(z));
    Complex sum = 0.0;
    for (std::size_t k = 0; k < 13; ++k) {
        // 360360 is the least common multiple of 1 to 13, so each weight is whole, down to 27720
        // for k = 12.
        sum += d[k] * (360360.0 / static_cast<double>(k + 1)) * zc[k];
    }
    return std::conj(z) * kWaWeightScale * sum;
}

void wadivdiff(Complex z, const SegmentPolynomial& d, SegmentPolynomial& e) {
    const std::array<Complex, 14> zp = powers(z);
    const std::array<Complex, 14> zc = powers(std::conj(z));
    for (std::size_t j = 0; j < 13; ++j) {
        // (z^(k+1) - s^(k+1))/(z - s) is the sum of s^j z^(k-j), so nothing is divided and s = z
        // needs no special case. The term k = j is 1 for both z and conj z, hence 2/(j+1).
        Complex sum = kWaTwoOver[j] * d[j];
        for (std::size_t k = j + 1; k < 13; ++k) {
            sum += kWaRecip[k] * d[k] * (zp[k - j] + zc[k - j]);
        }
        e[j] = sum.real();
    }
}

}  // namespace zyfon
