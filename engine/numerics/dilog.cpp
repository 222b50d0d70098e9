/*
 * Evaluates the complex dilogarithm and assembles the segment integrals from it. Each value ends
 * in dilogseries, which reads the table in Misc, so dilogtable has to run first. The three segment
 * functions share one path: dilogend for x1, then for x2, then segmentCombination; they differ in
 * how they form the two end logarithms. The onaxis flag passes by reference through both dilogend
 * calls, so their order affects the result. The derivative uses logarithms alone and needs no
 * table.
 */
#include "engine/numerics/dilog.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/numerics/misc.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kPiSquaredOver6 = 1.6449340668482264;
constexpr double kPiSquaredOver3 = 3.289868133696453;
constexpr double kPi = std::numbers::pi;
// Differs from kPi by about 8.7e-8; exchanging the two would shift the results of the x1 and x2
// variants.
constexpr double kSinglePi = static_cast<double>(std::numbers::pi_v<float>);
// The engine's smallest single-precision distance (rtiny), widened.
constexpr double kDilogTiny = static_cast<double>(1.0e-25f);
const Complex kDilogI(0.0, 1.0);

// Li2 with the side of the branch cut chosen by `fromAbove(Im z)`.
template <typename Side>
Complex dilogOnSide(Complex z, int p, Side fromAbove) {
    const double r = std::abs(z);
    const double s = std::abs(1.0 - z);
    // At the origin the series itself is exact (Li2(z) = z + O(z^2)); the reflection would leave
    // the truncated tail of the series at 1 there.
    if (r < kDilogTiny) return dilogseries(z, p);
    if (s < kDilogTiny) return kPiSquaredOver6 - dilogseries(1.0 - z, p);
    if (r > 1.0) {
        const Complex logz = std::log(z);
        // For z = 2 the real part is pi^2/3 - Li2(1/2) - (ln 2)^2 / 2, about 2.467, and sigma
        // decides between +i pi ln 2 and -i pi ln 2. A zero imaginary part counts as above in
        // dilog and as below in dilogbelow.
        const double sigma = fromAbove(z.imag()) ? 1.0 : -1.0;
        return kPiSquaredOver3 - dilogseries(1.0 / z, p) - 0.5 * logz * logz +
               sigma * kDilogI * kPi * logz;
    }
    return dilogseries(z, p);
}

// -(T1 - T2 - D1 + D2) with T_i = A_i L_i - B_i^2 / 2; a dropped end logarithm enters as 0.
Complex segmentCombination(Complex D1, Complex D2, Complex B1, Complex B2, Complex logTerm1,
                           Complex logTerm2) {
    // The callers have already multiplied each logarithm by its A, so a dropped end loses that
    // product but keeps its B term.
    const Complex T1 = logTerm1 - 0.5 * B1 * B1;
    const Complex T2 = logTerm2 - 0.5 * B2 * B2;
    return -(T1 - T2 - D1 + D2);
}

}  // namespace

void dilogtable() {
    // Entry 0 is the constant term of the polynomial; zero there makes the sum start at z.
    Misc.recipsq[0] = 0.0;
    for (int k = 1; k < kRecipSquares; ++k) {
        const double r = 1.0 / k;
        Misc.recipsq[k] = r * r;
    }
}

Complex dilogseries(Complex z, int p) {
    const double r2 = z.real() * z.real() + z.imag() * z.imag();
    const double r4 = r2 * r2;
    const double terms = r4 * r4 * p + 10.0;
    // With |z| = 0.5 and p = 1000, terms is 13.9 and n is 13. A count beyond the table, or a NaN,
    // fails the comparison and uses the whole table.
    const int n = terms < kRecipSquares ? static_cast<int>(terms) : kRecipSquares;
    return polyvalz(n, Misc.recipsq.data(), z);
}

Complex dilog(Complex z, int p) {
    return dilogOnSide(z, p, [](double y) { return y >= 0.0; });
}

Complex dilogbelow(Complex z, int p) {
    return dilogOnSide(z, p, [](double y) { return y > 0.0; });
}

Complex dilogend(Complex z, double x, Complex a, int p, bool& onaxis, double tol) {
    const Complex w = (z - a) / (x - a);
    double yz = z.imag();
    const double yw = w.imag();
    const double ya = a.imag();
    Complex D = x > 0.0 ? dilog(w, p) : dilogbelow(w, p);
    // Snapping changes just the sign tests below; w was formed from the unsnapped z.
    if (std::abs(yz) < tol && onaxis) yz = 0.0;
    if (yz == 0.0) onaxis = true;
    const Complex correction = 2.0 * kPi * kDilogI * std::log(w);
    // With a = -i, x = 1 and z = 3i, w is 2 + 2i, so 2 pi i log(2 + 2i) is subtracted. Whether
    // zero counts in the tests for the other side depends on the sign of x.
    if (ya < 0.0) {
        if (yz >= 0.0 && yw >= 0.0) D -= correction;
    } else if (x > 0.0) {
        if (yz <= 0.0 && yw <= 0.0) D += correction;
    } else {
        if (yz < 0.0 && yw < 0.0) D += correction;
    }
    return D;
}

Complex logdiffseries(Complex z, double x, Complex q) {
    static const auto coefficients = [] {
        std::array<double, 20> c{};
        for (int n = 1; n <= 20; ++n) c[n - 1] = 1.0 / static_cast<float>(n);
        return c;
    }();
    // The sum is -log(1 - w) / w cut after 20 terms, so it needs |w| below 1; at z = q it gives 1
    // / (x - q) without dividing by z - q.
    const Complex a = x - q;
    const Complex w = (z - q) / a;
    return polyvalz(20, coefficients.data(), w) / a;
}

Complex dilogsegment(Complex z, Complex q, double x1, double x2, Complex A1, Complex A2, Complex B1,
                     Complex B2, double tol, int p, bool& onaxis, double axtol) {
    const Complex D1 = dilogend(z, x1, q, p, onaxis, axtol);
    const Complex D2 = dilogend(z, x2, q, p, onaxis, axtol);
    // At an end itself the logarithm is infinite; the product is then overwritten with 0 before it
    // is used.
    Complex log1 = A1 * std::log(z - x1);
    Complex log2 = A2 * std::log(z - x2);
    if (std::abs(z - x1) < tol) {
        log1 = 0.0;
    } else if (std::abs(z - x2) < tol) {
        log2 = 0.0;
    }
    return segmentCombination(D1, D2, B1, B2, log1, log2);
}

// No end is dropped here, so c must be positive and z must differ from x2.
Complex dilogsegmentx2(Complex z, Complex q, double x1, double x2, Complex A1, Complex A2,
                       Complex B1, Complex B2, int p, bool& onaxis, double axtol, double c,
                       double b) {
    const Complex D1 = dilogend(z, x1, q, p, onaxis, axtol);
    const Complex D2 = dilogend(z, x2, q, p, onaxis, axtol);
    const Complex log1(std::log(c), b / 2.0);
    const Complex log2(std::log(std::abs(z - x2)), kSinglePi);
    return segmentCombination(D1, D2, B1, B2, A1 * log1, A2 * log2);
}

// Here c must be positive and z must differ from x1.
Complex dilogsegmentx1(Complex z, Complex q, double x1, double x2, Complex A1, Complex A2,
                       Complex B1, Complex B2, int p, bool& onaxis, double axtol, double c,
                       double b) {
    const Complex D1 = dilogend(z, x1, q, p, onaxis, axtol);
    const Complex D2 = dilogend(z, x2, q, p, onaxis, axtol);
    const Complex log1(std::log(std::abs(z - x1)), 0.0);
    const Complex log2(std::log(c), kSinglePi - b / 2.0);
    return segmentCombination(D1, D2, B1, B2, A1 * log1, A2 * log2);
}

Complex dilogsegmentderiv(Complex z, Complex q, double x1, double x2, Complex A1, Complex A2) {
    const Complex d1 = z - x1;
    const Complex d2 = z - x2;
    // At z = q the quotient is 0/0, and close to it the numerator cancels to few correct digits.
    const Complex g = std::abs(z - q) < 0.01
                          ? A1 / d1 - A2 / d2 - logdiffseries(z, x1, q) + logdiffseries(z, x2, q)
                          : A1 / d1 - A2 / d2 + (std::log(d1 / d2) - A1 + A2) / (z - q);
    return -g;
}

}  // namespace zyfon
