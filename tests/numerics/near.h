// Relative-error comparison for the numerical tests: |actual - expected| <= tol * max(1,
// |expected|) (relative for large values, absolute near zero). A failure prints the case, both
// values, the error and the tolerance.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>

namespace zyfon::test {

template <typename T>
double magnitude(const T& value) {
    return static_cast<double>(std::abs(value));
}

template <typename T>
::testing::AssertionResult isNear(const T& actual, const T& expected, double tol,
                                  const std::string& what = {}) {
    const double error = magnitude(actual - expected);
    const double scale = std::max(1.0, magnitude(expected));
    if (error <= tol * scale) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out.precision(17);
    out << (what.empty() ? std::string("value") : what) << ": got " << actual << ", expected "
        << expected << ", error " << error << " > tolerance " << tol << " x " << scale;
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace zyfon::test
