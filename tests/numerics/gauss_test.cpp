// Gauss-Legendre rules against the integrals of powers over [-1, 1]: exact up to degree 2n - 1,
// and for degree 2n short by the rule's error term; nodes symmetric and in [-1, 1], weights
// positive and summing to 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "engine/numerics/gauss.h"

namespace zyfon {
namespace {

// The integral of x^k over [-1, 1].
double powerIntegral(int k) {
    return k % 2 == 1 ? 0.0 : 2.0 / (k + 1);
}

template <std::size_t N>
void checkRule() {
    const GaussRule<N>& rule = gausslegendre<N>();
    double weights = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        EXPECT_GT(rule.w[i], 0.0) << N << " points, weight " << i;
        EXPECT_LT(std::abs(rule.x[i]), 1.0) << N << " points, node " << i;
        EXPECT_NEAR(rule.x[i], -rule.x[N - 1 - i], 1e-15) << N << " points, node " << i;
        weights += rule.w[i];
    }
    EXPECT_NEAR(weights, 2.0, 1e-14) << N << " points";
    for (int k = 0; k <= 2 * static_cast<int>(N); ++k) {
        double sum = 0.0;
        for (std::size_t i = 0; i < N; ++i) sum += rule.w[i] * std::pow(rule.x[i], k);
        if (k < 2 * static_cast<int>(N)) {
            EXPECT_NEAR(sum, powerIntegral(k), 1e-14) << N << " points, x^" << k;
        } else {
            // The error of the n-point rule for f is 2^(2n+1) (n!)^4 / ((2n+1) ((2n)!)^3)
            // f^(2n), and f^(2n) = (2n)! for x^2n.
            const double n = N;
            const double error = std::exp((2 * n + 1) * std::log(2.0) + 4 * std::lgamma(n + 1) -
                                          std::log(2 * n + 1) - 2 * std::lgamma(2 * n + 1));
            EXPECT_NEAR(powerIntegral(k) - sum, error, 1e-6 * error + 1e-15)
                << N << " points, x^" << k;
        }
    }
}

TEST(GaussLegendre, RulesAreExactForPolynomialsUpToDegreeTwoNMinusOne) {
    checkRule<1>();
    checkRule<2>();
    checkRule<5>();
    checkRule<12>();
    checkRule<20>();
}

}  // namespace
}  // namespace zyfon
