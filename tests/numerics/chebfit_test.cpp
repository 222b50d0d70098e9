/*
 * Checks a Chebyshev polynomial fit and the matrix inverse that comes with it, using functions
 * whose answers are known in closed form. Polynomials go through a small wrapper that marks
 * outputs beforehand, so the tests can tell written results from untouched ones; the node-level
 * fit is also called directly to see its nodes, values and end constraints. Other tests repeat and
 * alternate configurations to show that state kept between calls does not leak into results, and
 * cover refused sizes and the order limit. The inverse is tested on its own, on regular matrices
 * and a singular one.
 */
#include "engine/numerics/chebfit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/numerics/polynomial.h"
#include "tests/numerics/near.h"

namespace zyfon {
namespace {

using test::isNear;

// The starting values are ones a completed fit does not leave: ierr ends as 0 or 1 in these tests,
// and an index of -1 shows that chebfit returned before setting it.
struct FitResult {
    int ierr = -7;
    // Goes in as the requested order and comes back as the order used, so 41 returns as 40.
    int N = 0;
    int o1 = -1, o2 = -1, o3 = -1, o4 = -1, o5 = -1;
    std::vector<double> w;

    std::vector<double> block(int start, int count) const {
        return {w.begin() + start, w.begin() + start + count};
    }
};

FitResult fit(const ChebFitFunction& fn, int N, int M, double factor, int part, int L = 20) {
    FitResult r;
    // L is the side of a square work array, so chebfit gets L * L doubles, 400 by default. The -99
    // fill lets the refusal test see whether anything was written.
    r.w.assign(static_cast<std::size_t>(L) * L, -99.0);
    r.N = N;
    chebfit(r.w.data(), L, r.N, M, factor, r.ierr, part, r.o1, r.o2, r.o3, r.o4, r.o5, fn);
    return r;
}

// A real polynomial as a function for the fit, placed in the real or the imaginary part.
ChebFitFunction polynomial(std::vector<double> a, bool imaginary = false) {
    // Captures the coefficients by value, so the returned function stays valid after the argument
    // is gone. The part not under test holds a constant, 0.25 or -3, so a fit that read the wrong
    // part would give visibly different coefficients.
    return [a, imaginary](Complex z) {
        const double v = polyval(static_cast<int>(a.size()), a.data(), z.real());
        return imaginary ? Complex(0.25, v) : Complex(v, -3.0);
    };
}

TEST(ChebFit, ReproducesPolynomialsOfTheFittedOrder) {
    struct Case {
        std::string name;
        std::vector<double> a;  // power coefficients, constant first
        int N;
        double factor;
        int part;
    };
    const std::vector<Case> cases = {
        {"x^2, order 2", {0.0, 0.0, 1.0}, 2, 2.0, 1},
        {"cubic, order 3", {0.5, -1.0, 0.25, 2.0}, 3, 1.5, 1},
        {"cubic, order 6", {0.5, -1.0, 0.25, 2.0}, 6, 2.0, 1},
        {"quintic in the imaginary part", {1.0, 0.0, -2.0, 0.5, 0.0, 0.75}, 5, 3.0, 0},
        {"constant, order 1", {4.5}, 1, 4.0, 1},
    };
    for (const Case& c : cases) {
        const FitResult r = fit(polynomial(c.a, c.part != 1), c.N, 12, c.factor, c.part);
        // Stops the test here on failure, since the indices below would still be -1 and would
        // address the work array wrongly.
        ASSERT_EQ(r.ierr, 1) << c.name;
        EXPECT_EQ(r.o1, 0);
        // The results lie one after another: N + 1 power coefficients from o1, N companion
        // coefficients from o3, then the far coefficients from o5. For order 2 they start at 0, 3
        // and 5.
        EXPECT_EQ(r.o2, c.N + 1);
        EXPECT_EQ(r.o3, c.N + 1);
        EXPECT_EQ(r.o4, c.N);
        EXPECT_EQ(r.o5, 2 * c.N + 1);
        for (int i = 0; i <= c.N; ++i) {
            // Coefficients above the polynomial's own degree must vanish: the cubic fitted with
            // order 6 expects 0 for i = 4, 5 and 6.
            const double expected = i < static_cast<int>(c.a.size()) ? c.a[i] : 0.0;
            EXPECT_TRUE(isNear(r.w[r.o1 + i], expected, 1e-13,
                               c.name + ": coefficient " + std::to_string(i)));
        }
    }
}

TEST(ChebFit, ExpansionsOfTheFittedSquareAreItsCompanionAndMoments) {
    // p = x^2 = (T0 + T2) / 2: companion integral of (t^2 - Z^2)/(t - Z) = 2 Z, moments
    // -(integral of t^(k+1)) = -2/(k + 2) for odd k, 0 for even k.
    const int M = 9;
    const FitResult r = fit(polynomial({0.0, 0.0, 1.0}), 2, M, 2.0, 1);
    ASSERT_EQ(r.ierr, 1);
    EXPECT_TRUE(isNear(r.w[r.o3], 0.0, 1e-14, "companion Z^0"));
    EXPECT_TRUE(isNear(r.w[r.o3 + 1], 2.0, 1e-14, "companion Z^1"));
    // Far coefficients count from 1 but are stored from o5, hence the k - 1. With N = 2 and o5 =
    // 5, k = 1 reads w[5] and expects -2/3, and k = 3 reads w[7] and expects -2/5.
    for (int k = 1; k <= M; ++k) {
        const double expected = (k % 2 == 1) ? -2.0 / (k + 2) : 0.0;
        EXPECT_TRUE(
            isNear(r.w[r.o5 + k - 1], expected, 1e-14, "far coefficient " + std::to_string(k)));
    }
}

TEST(ChebFit, LowerOrderFitPassesThroughTheEndsAndIsLeastSquaresBetween) {
    const auto cube = [](Complex z) { return Complex(z.real() * z.real() * z.real(), 0.0); };
    const int N = 2;
    const int P = 7;
    std::vector<double> c(N + 1), b(N + 1), x(P), f(P);
    int order = N;
    int ierr = 0;
    // The two ones after P switch on the constraints at both ends. They leave a quadratic one
    // degree of freedom, a multiple of 1 - x^2, and for the cube the best choice is p = x.
    chebfitnodes(c.data(), b.data(), x.data(), f.data(), order, P, 1, 1, ierr, 1, cube);
    ASSERT_EQ(ierr, 1);
    EXPECT_TRUE(isNear(polyval(N + 1, c.data(), -1.0), -1.0, 1e-14, "p(-1)"));
    EXPECT_TRUE(isNear(polyval(N + 1, c.data(), 1.0), 1.0, 1e-14, "p(1)"));
    // Optimality: the residual at the nodes is orthogonal to every admissible change of p, the
    // quadratics that vanish at both ends, i.e. to 1 - x^2.
    double dot = 0.0;
    for (int i = 0; i < P; ++i) {
        EXPECT_TRUE(isNear(x[i], std::cos((i + 0.5) * std::numbers::pi / P), 1e-15, "node"));
        EXPECT_TRUE(isNear(f[i], x[i] * x[i] * x[i], 1e-15, "value at the node"));
        dot += (f[i] - polyval(N + 1, c.data(), x[i])) * (1.0 - x[i] * x[i]);
    }
    // With p = x the residual x^3 - x is odd while 1 - x^2 is even, so over nodes symmetric about
    // 0 the terms cancel in pairs.
    EXPECT_NEAR(dot, 0.0, 1e-14);
    // b holds the Chebyshev coefficients of the same polynomial.
    EXPECT_TRUE(isNear(b[0] - b[2], c[0], 1e-14, "b -> c constant"));
    // Follows from T2 = 2x^2 - 1: b0 + b1 x + b2 (2x^2 - 1) has the constant b0 - b2, the linear
    // term b1 and the quadratic term 2 b2.
    EXPECT_TRUE(isNear(b[1], c[1], 1e-14, "b -> c linear"));
    EXPECT_TRUE(isNear(2.0 * b[2], c[2], 1e-14, "b -> c quadratic"));
}

TEST(ChebFit, CachedInverseServesRepeatedAndAlternatingConfigurations) {
    const auto first = polynomial({1.0, 2.0, 3.0});
    const auto second = polynomial({-0.5, 0.0, 0.0, 1.5});
    // The same configuration twice (the second call reuses the inverse and the values at the
    // nodes) reports success both times, whatever the caller's status variable held, and fills
    // the work array alike to the bit.
    const FitResult a1 = fit(first, 3, 5, 2.0, 1);
    const FitResult a2 = fit(first, 3, 5, 2.0, 1);
    ASSERT_EQ(a1.ierr, 1);
    ASSERT_EQ(a2.ierr, 1);
    // Compares the whole array, including slots that still hold -99, so a difference in which
    // slots get written fails too.
    EXPECT_EQ(a1.w, a2.w);
    // Alternating order, node count and constraints: each call fits its own polynomial.
    for (int round = 0; round < 2; ++round) {
        // Order 4 with factor 1.5 and order 3 with factor 2 both give 6 nodes, so an inverse
        // matched by node count alone would be the wrong one here.
        const FitResult b = fit(second, 4, 5, 1.5, 1);
        ASSERT_EQ(b.ierr, 1);
        EXPECT_TRUE(isNear(b.w[3], 1.5, 1e-13, "cubic term, order 4"));
        EXPECT_TRUE(isNear(b.w[4], 0.0, 1e-13, "quartic term, order 4"));
        const FitResult a = fit(first, 3, 5, 2.0, 1);
        EXPECT_TRUE(isNear(a.w[2], 3.0, 1e-13, "quadratic term, order 3"));
        // Back to the first configuration after others: the same work array to the bit.
        EXPECT_EQ(a.w, a1.w);

        std::vector<double> c(4), bb(4), x(9), f(9);
        int N = 3;
        int ierr = 0;
        // Changes the node count to 9 and drops one end constraint while keeping order 3, so the
        // second round starts from yet another configuration. The cubic is still reproduced
        // exactly, as it lies within the order.
        chebfitnodes(c.data(), bb.data(), x.data(), f.data(), N, 9, 0, 1, ierr, 1, second);
        ASSERT_EQ(ierr, 1);
        EXPECT_TRUE(isNear(c[3], 1.5, 1e-13, "one end constraint"));
    }
}

TEST(ChebFit, RefusesWorkArraysTooSmallAndTooFewNodes) {
    struct Case {
        std::string name;
        int N, M, L;
        double factor;
    };
    const std::vector<Case> cases = {
        // P = 6: 2P + 2(N + 1) = 20 > 16.
        {"work array below the fit", 3, 2, 4, 2.0},
        // 2N + 1 + M = 26 > 25.
        {"work array below the expansions", 3, 19, 5, 1.0},
        {"fewer nodes than the order", 5, 4, 20, 0.5},
        {"order below 1", 0, 4, 20, 2.0},
    };
    for (const Case& c : cases) {
        const FitResult r = fit(polynomial({1.0}), c.N, c.M, c.factor, 1, c.L);
        EXPECT_EQ(r.ierr, 0) << c.name;
        EXPECT_EQ(r.o1, -1) << c.name << ": indices untouched";
        for (double v : r.w) ASSERT_EQ(v, -99.0) << c.name << ": work array untouched";
    }
    // The same N, M and factor as the second refused case: the 26 values needed fit into 6 * 6 =
    // 36 slots, where 5 * 5 = 25 were one short.
    EXPECT_EQ(fit(polynomial({1.0}), 3, 19, 1.0, 1, 6).ierr, 1) << "just large enough";
}

TEST(ChebFit, OrderAboveFortyIsReducedWithALineOnStandardOutput) {
    testing::internal::CaptureStdout();
    const FitResult r = fit(polynomial({0.25, 0.0, -1.0}), 41, 3, 1.5, 1, 16);
    // Collected before the assertions, because a failing ASSERT leaves the test and would
    // otherwise leave the capture running.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, " Order was set to          40\n");
    ASSERT_EQ(r.ierr, 1);
    EXPECT_EQ(r.N, 40);
    EXPECT_EQ(r.o2, 41);
    EXPECT_EQ(r.o3, 41);
    EXPECT_EQ(r.o4, 40);
    EXPECT_EQ(r.o5, 81);
    // Compares values, not coefficients: T40 has the leading coefficient 2^39, so a rounding error
    // of 1e-16 in its share already moves the x^40 coefficient by about 5e-5. The cancelling power
    // form also explains the wide tolerance.
    for (double x : {-1.0, -0.4, 0.3, 1.0}) {
        EXPECT_TRUE(isNear(polyval(41, r.w.data(), x), 0.25 - x * x, 1e-6, "order 40 fit"));
    }
}

using GsMatrix = std::array<double, kGsLeadingDimension * kGsLeadingDimension>;

// Column-major access: i is the row and j the column, with columns kGsLeadingDimension apart
// whatever size n is in use.
double& at(GsMatrix& m, int i, int j) {
    return m[j * kGsLeadingDimension + i];
}

TEST(GramSchmidtInverse, InvertsAndDetectsADependentColumn) {
    GsMatrix identity{};
    GsMatrix inverse{};
    for (int i = 0; i < 5; ++i) at(identity, i, i) = 1.0;
    int ierr = 0;
    gsinverse(identity.data(), inverse.data(), 5, ierr);
    EXPECT_EQ(ierr, 1);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) EXPECT_EQ(at(inverse, i, j), i == j ? 1.0 : 0.0);
    }

    const int n = 43;
    std::mt19937 gen(7u);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    GsMatrix a{};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) at(a, i, j) = uniform(gen);
    }
    // The inverse gets a copy to work on, since the product below needs the original matrix.
    GsMatrix work = a;
    gsinverse(work.data(), inverse.data(), n, ierr);
    ASSERT_EQ(ierr, 1);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int l = 0; l < n; ++l) sum += at(a, i, l) * at(inverse, l, j);
            ASSERT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-10) << "(A A^-1)(" << i << ", " << j << ")";
        }
    }

    GsMatrix singular{};
    at(singular, 0, 0) = 1.0;
    at(singular, 2, 2) = 1.0;  // column 1 stays zero
    GsMatrix untouched{};
    untouched.fill(5.0);
    // Set to success first, so that the 0 below must come from this call.
    ierr = 1;
    gsinverse(singular.data(), untouched.data(), 3, ierr);
    EXPECT_EQ(ierr, 0);
    // A dependent column must leave the output alone, so the fill value 5 survives.
    EXPECT_EQ(untouched[0], 5.0);
}

}  // namespace
}  // namespace zyfon
