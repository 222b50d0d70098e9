#include "engine/numerics/single_precision.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyfon {

double floatspacing(double x) {
    const float f = static_cast<float>(std::abs(x));
    return static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity())) -
           static_cast<double>(f);
}

double largestcoordinate(Complex z) {
    return std::max(std::abs(z.real()), std::abs(z.imag()));
}

bool lfsinglecoincide(Complex a, Complex b) {
    return a != b && static_cast<float>(a.real()) == static_cast<float>(b.real()) &&
           static_cast<float>(a.imag()) == static_cast<float>(b.imag());
}

}  // namespace zyfon
