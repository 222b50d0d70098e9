/*
 * Measures single-precision rounding in double arithmetic, so that callers can tell a real
 * difference from one that storage as float produces.
 */
#include "engine/numerics/single_precision.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyfon {

double floatspacing(double x) {
    const float f = static_cast<float>(std::abs(x));
    // Both neighbours are widened before subtracting, so the gap is exact; an infinite x gives
    // NaN.
    return static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity())) -
           static_cast<double>(f);
}

double largestcoordinate(Complex z) {
    return std::max(std::abs(z.real()), std::abs(z.imag()));
}

double singleresolution(double magnitude) {
    return 4.0 * std::numeric_limits<float>::epsilon() * std::abs(magnitude);
}

double resolvedratio(double change, double scale, double resolution, double tolerance) {
    const double floor = tolerance > 0.0 ? resolution / tolerance : 0.0;
    // Tested first because a zero change would hide a NaN scale, and std::max would drop a NaN
    // floor.
    if (std::isnan(change) || std::isnan(scale) || std::isnan(floor)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // With resolution 0.001 and tolerance 0.01 the floor is 0.1, so a change of 0.002 at scale 0
    // gives 0.02; the zero test avoids 0/0.
    return change == 0.0 ? 0.0 : change / std::max(scale, floor);
}

bool lfsinglecoincide(Complex a, Complex b) {
    return a != b && static_cast<float>(a.real()) == static_cast<float>(b.real()) &&
           static_cast<float>(a.imag()) == static_cast<float>(b.imag());
}

}  // namespace zyfon
