// The segment kernels of a radial polynomial against direct evaluation: the segment polynomial is
// P(|t - z|^2) at every t, its integral from 0 is F, and the divided-difference polynomial is
// (F(z) - F(s))/(z - s) + (F(conj z) - F(s))/(conj z - s). The reciprocal factors are the
// seven-digit single-precision constants, so F agrees to about 1e-7 relative.
#include "engine/elements/besselwell/besselwell_segment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

constexpr RadialPolynomial kSegmentRadial{0.7, -0.3, 0.25, 0.1, -0.05, 0.02, 0.01};

double bwRadialAt(double r2) {
    double sum = 0.0;
    for (std::size_t n = kSegmentRadial.size(); n-- > 0;) sum = sum * r2 + kSegmentRadial[n];
    return sum;
}

Complex bwSegmentAt(const SegmentPolynomial& d, Complex t) {
    Complex sum{};
    for (std::size_t k = d.size(); k-- > 0;) sum = sum * t + d[k];
    return sum;
}

// F(s) = sum of d(k) s^(k+1)/(k+1), exact.
Complex bwIntegralAt(const SegmentPolynomial& d, Complex s) {
    Complex sum{};
    for (std::size_t k = d.size(); k-- > 0;) sum = sum * s + d[k] / static_cast<double>(k + 1);
    return sum * s;
}

TEST(BesselSegmentKernels, AgreeWithDirectEvaluation) {
    for (const Complex z :
         {Complex(0.0, 0.0), Complex(0.3, 0.4), Complex(-0.7, -0.2), Complex(0.5, 0.0)}) {
        SegmentPolynomial d;
        wadistpoly(z, kSegmentRadial, d);
        for (const double t : {-1.0, -0.4, 0.2, 0.9}) {
            EXPECT_TRUE(
                near("Q" + at(z), bwSegmentAt(d, t).real(), bwRadialAt(std::norm(t - z)), 1e-13));
        }
        EXPECT_TRUE(near("F" + at(z), waintegral(z, d), bwIntegralAt(d, z), 3e-7, 1e-3));
        EXPECT_TRUE(near("F conj" + at(z), waintegralconj(z, d), bwIntegralAt(d, std::conj(z)),
                         3e-7, 1e-3));
        SegmentPolynomial e;
        wadivdiff(z, d, e);
        for (const Complex s : {Complex(-0.9, 0.0), Complex(0.1, 0.0), Complex(0.8, 0.0)}) {
            const Complex expected =
                (bwIntegralAt(d, z) - bwIntegralAt(d, s)) / (z - s) +
                (bwIntegralAt(d, std::conj(z)) - bwIntegralAt(d, s)) / (std::conj(z) - s);
            EXPECT_TRUE(near("E" + at(z), bwSegmentAt(e, s), expected, 3e-7, 1.0));
        }
    }
    // Only the constant: Q = 1 everywhere.
    SegmentPolynomial d;
    wadistpoly(Complex(0.3, 0.4), RadialPolynomial{1.0, 0, 0, 0, 0, 0, 0}, d);
    EXPECT_EQ(d[0], 1.0);
    for (std::size_t k = 1; k < d.size(); ++k) EXPECT_EQ(d[k], 0.0) << k;
}

}  // namespace
}  // namespace zyfon::test
