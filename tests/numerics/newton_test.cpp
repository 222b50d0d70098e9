/*
 * Checks the root search against functions with known roots, then its cost and its edge cases by
 * counting function calls in the lambdas. The outcome comes back in two parts, the returned
 * abscissa and the failed flag, so the tests preset the flag to the opposite of what they expect.
 * A last test covers the complex helpers.
 */
#include "engine/numerics/newton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/numerics/complex_helpers.h"

namespace zyfon {
namespace {

struct RootCase {
    std::string name;
    std::function<double(double)> f;
    double xmin, xmax, x0;
    int mode;
    double root;
};

TEST(NewtonRaphson, FindsKnownRoots) {
    const double rel = 1e-6;
    // The last two cases share a function and x0 = 0, so the mode alone decides the root: from 0
    // the first step lands near 0.07/0.8 = 0.0875, from 0.5 near 0.5 + 0.08/0.2 = 0.9.
    const std::vector<RootCase> cases = {
        {"x - 0.3", [](double x) { return x - 0.3; }, 0.0, 1.0, 0.9, 0, 0.3},
        {"cos x - x", [](double x) { return std::cos(x) - x; }, 0.0, 1.0, 0.2, 0,
         0.7390851332151607},
        {"x^3 - 2", [](double x) { return x * x * x - 2.0; }, 1.0, 2.0, 1.9, 0, std::cbrt(2.0)},
        {"e^x - 2 from 0.5", [](double x) { return std::exp(x) - 2.0; }, 0.0, 1.0, 0.9, 1,
         std::log(2.0)},
        {"start next to xmax: backward difference", [](double x) { return x - 0.3; }, 0.0, 1.0,
         1.0 - 0.5e-6, 0, 0.3},
        {"overshoot restarts halfway", [](double x) { return std::atan(x - 0.9); }, 0.0, 1.0, 0.0,
         0, 0.9},
        {"mode 0 from x0 finds the near root", [](double x) { return (x - 0.1) * (x - 0.7); }, 0.0,
         1.0, 0.0, 0, 0.1},
        {"mode 1 from 0.5 finds the other", [](double x) { return (x - 0.1) * (x - 0.7); }, 0.0,
         1.0, 0.0, 1, 0.7},
    };
    for (const RootCase& c : cases) {
        bool failed = true;
        const double x = newtonraphson(c.f, c.xmin, c.xmax, rel, c.x0, c.mode, 50, failed);
        EXPECT_FALSE(failed) << c.name;
        // The tolerance scales with the interval width.
        EXPECT_NEAR(x, c.root, (c.xmax - c.xmin) * rel) << c.name;
    }
}

TEST(NewtonRaphson, LinearFunctionConvergesInTheSecondIteration) {
    int calls = 0;
    bool failed = true;
    const double x = newtonraphson(
        [&](double v) {
            ++calls;
            return v - 0.3;
        },
        0.0, 1.0, 1e-6, 0.9, 0, 10, failed);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(x, 0.3, 1e-12);
    // The first iteration jumps from 0.9 to about 0.3, the second confirms it; the slope costs the
    // extra value.
    EXPECT_EQ(calls, 4) << "two iterations of two function values each";
}

TEST(NewtonRaphson, IntervalNarrowerThanTheToleranceGivesItsLowerEnd) {
    int calls = 0;
    bool failed = true;
    const double x = newtonraphson(
        [&](double) {
            ++calls;
            return 1.0;
        },
        2.0, 2.0 + 1e-7, 1e-6, 2.0, 0, 10, failed);
    // Success without a single evaluation, even though this function has no root.
    EXPECT_EQ(x, 2.0);
    EXPECT_FALSE(failed);
    EXPECT_EQ(calls, 0);
}

TEST(NewtonRaphson, FunctionWithoutRootFailsAfterTheLimit) {
    for (int maxit : {1, 5, 30}) {
        int calls = 0;
        bool failed = false;
        newtonraphson(
            [&](double x) {
                ++calls;
                return x * x + 1.0;
            },
            0.0, 1.0, 1e-6, 0.5, 0, maxit, failed);
        EXPECT_TRUE(failed) << "maxit " << maxit;
        // For maxit = 5 that allows 12 calls.
        EXPECT_LE(calls, 2 * (maxit + 1)) << "at most maxit + 1 iterations";
    }
}

TEST(ComplexHelpers, ModulusAndSquaredModulus) {
    EXPECT_EQ(zabs2s(ComplexF(3.0f, 4.0f)), 25.0f);
    EXPECT_EQ(zabs(Complex(3.0, 4.0)), 5.0);
    EXPECT_EQ(zexp(Complex(0.0, 0.0)), Complex(1.0, 0.0));
    // With imaginary part +0.0 the argument of -1 is +pi.
    EXPECT_NEAR(zlog(Complex(-1.0, 0.0)).imag(), std::acos(-1.0), 1e-15);
}

}  // namespace
}  // namespace zyfon
