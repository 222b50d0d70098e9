/*
 * Converts points to the local coordinates of a curvilinear element and evaluates the logarithms
 * on which the near-field forms rest. Arcs go through the chord coordinate to LAMBDA, tips through
 * cutipends to CHI and its root. Each logarithm routine clears its flags, tests for nodes first
 * and returns a finite value there, and otherwise uses the closed formula. Tip orientation and
 * some node values depend on neighbouring elements, so the string's connections must be set before
 * these calls.
 */
#include "engine/elements/curvilinear/curvilinear_maps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/elements/curvilinear/curvilinear_geometry.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kCuMapPi = std::numbers::pi;
const Complex kCuMapI(0.0, 1.0);

// The element when it is a tip element, else 0.
std::int32_t tipNeighbour(std::int32_t element) {
    return element != 0 && isTrue(custgeteltip(element)) ? element : 0;
}

}  // namespace

Complex culambda(Complex bigZ, std::int32_t e) {
    return bigZ + custgetelbigg(e) * (bigZ * bigZ - 1.0);
}

Complex cupointatparameter(Complex& t, std::int32_t e) {
    // An excess within the tolerance passes unchanged: 1.00005 stays, while 1.2 becomes 1 and 0.3
    // + 0.01i becomes 0.3.
    if (std::abs(t.real()) > 1.0 + kCuNodeTolerance || std::abs(t.imag()) > kCuNodeTolerance) {
        t = Complex(t.real() < -1.0 ? -1.0 : (t.real() > 1.0 ? 1.0 : t.real()), 0.0);
    }
    return cusegmentpoint(t, isTrue(custgetelstraight(e)), custgetelbigg(e), custgeteldymima(e),
                          custgetelz(e), custgetelz(e + 1));
}

Complex cuztolocal(Complex z, std::int32_t e) {
    double a = custgetelslope(e);
    if (!isTrue(custgetelstraight(e))) {
        Complex bigZ = zlocal(z, custgetelz(e), custgetelz(e + 1));
        if (std::abs(bigZ) - kCuNodeTolerance > 1.0) {
            bigZ = Complex(std::clamp(bigZ.real(), -1.0, 1.0), 0.0);
        }
        const Complex d = 1.0 + 2.0 * custgetelbigg(e) * bigZ;
        // The direction of growing LAMBDA is that of dz/dLAMBDA, the inverse of d, so the chord's
        // angle is turned by minus the argument of d.
        a += std::atan2(-d.imag(), d.real());
    }
    return {std::cos(a), std::sin(a)};
}

bool cuisendtip(std::int32_t e) {
    // Does not test that e is a tip: an ordinary element with one before it also gives true, so
    // callers check custgeteltip first.
    return custgeticueltprev(e) != 0;
}

void cutipends(std::int32_t e, Complex& free, Complex& joining) {
    free = custgetelz(e);
    joining = custgetelz(e + 1);
    if (cuisendtip(e)) std::swap(free, joining);
}

Complex cuchi(Complex z, std::int32_t e) {
    Complex free;
    Complex joining;
    cutipends(e, free, joining);
    // For an end tip from 0 to 10 the free end is 10, and z = 7.5 gives -2.5/-10 = 0.25.
    return (z - free) / (joining - free);
}

Complex cuchisqrt(Complex chi, std::int32_t) {
    Complex s = std::sqrt(chi);
    // Points within the tolerance of the positive axis keep the principal root, so rounding cannot
    // flip its sign along the element. Elsewhere CHI = -2i has the root 1 - i, which becomes -1 +
    // i.
    if ((std::abs(chi.imag()) > kCuNodeTolerance || chi.real() <= -kCuNodeTolerance) &&
        s.imag() <= 0.0) {
        s = -s;
    }
    return s;
}

Complex culnlambda(std::int32_t e, Complex lambda, Complex bigZ, CuNodeFlags& flags) {
    flags = {};
    const double length = custgetelstraightlength(e);
    const double theta = custgetelslope(e);
    if (std::abs(bigZ + 1.0) <= kCuNodeTolerance) {
        flags.start = true;
        Complex result(std::log(length), theta > 0.0 ? theta - kCuMapPi : theta + kCuMapPi);
        if (const std::int32_t p = tipNeighbour(custgeticueltprev(e)); p != 0) {
            // The subtracted half term equals what culnchi returns for that tip at its joining
            // node; at the end node below it enters with the opposite sign.
            result -= Complex(std::log(4.0 * custgetelstraightlength(p)), custgetelslope(p)) / 2.0;
        }
        return result;
    }
    if (std::abs(bigZ - 1.0) <= kCuNodeTolerance) {
        flags.end = true;
        Complex result = -Complex(std::log(length), theta);
        if (const std::int32_t n = tipNeighbour(custgeticueltnext(e + 1)); n != 0) {
            result += theta > 0.0 ? -kCuMapI * kCuMapPi : kCuMapI * kCuMapPi;
            result += Complex(std::log(4.0 * custgetelstraightlength(n)), custgetelslope(n)) / 2.0;
        }
        return result;
    }
    Complex result = std::log((bigZ - 1.0) / (bigZ + 1.0));
    // The principal logarithm has its cut on the chord, and this moves it onto the arc. A point at
    // Z = 0.1i below an upward arc has angle 2.942 and gets -3.341. The bound by dymima matters
    // because the quadratic LAMBDA can change sign again farther out.
    if (bigZ.real() > -1.0 && bigZ.real() < 1.0) {
        const double dymima = custgeteldymima(e);
        if (lambda.imag() < 0.0 && result.imag() >= 0.0 &&
            bigZ.imag() <= dymima + kCuNodeTolerance) {
            result -= 2.0 * kCuMapPi * kCuMapI;
        } else if (lambda.imag() >= 0.0 && result.imag() < 0.0 &&
                   bigZ.imag() >= dymima - kCuNodeTolerance) {
            result += 2.0 * kCuMapPi * kCuMapI;
        }
    }
    return result;
}

Complex cudlnlambda(std::int32_t e, Complex bigZ, CuNodeFlags& flags) {
    flags = {};
    if (std::abs(bigZ + 1.0) <= kCuNodeTolerance) {
        flags.start = true;
        const std::int32_t p = tipNeighbour(custgeticueltprev(e));
        // The derivative is 1/(Z - 1) - 1/(Z + 1). Without the term that is singular at the node,
        // either node leaves -0.5.
        return -0.5 - (p != 0 ? 0.25 / custgetelstraightlength(p) : 0.0);
    }
    if (std::abs(bigZ - 1.0) <= kCuNodeTolerance) {
        flags.end = true;
        const std::int32_t n = tipNeighbour(custgeticueltnext(e + 1));
        return -0.5 - (n != 0 ? 0.25 / custgetelstraightlength(n) : 0.0);
    }
    return 2.0 / ((bigZ - 1.0) * (bigZ + 1.0));
}

Complex culnchi(Complex chi, std::int32_t e, CuNodeFlags& flags) {
    flags = {};
    if (std::abs(chi - 1.0) <= kCuNodeTolerance) {
        flags.end = true;
        return -std::log(4.0 * custgetelstraightlength(e)) / 2.0 -
               kCuMapI * custgetelslope(e) / 2.0;
    }
    const Complex s = cuchisqrt(chi, e);
    // The free end needs no node value: s = 0 gives ln(-1), which is finite.
    return std::log((s - 1.0) / (s + 1.0));
}

Complex cudlnchi(Complex chi, std::int32_t e, CuNodeFlags& flags) {
    flags = {};
    if (std::abs(chi - 1.0) <= kCuNodeTolerance) {
        flags.end = true;
        return -0.25;
    }
    if (std::abs(chi) > kCuNodeTolerance) {
        const Complex s = cuchisqrt(chi, e);
        return 1.0 / (s * (s * s - 1.0));
    }
    const Complex c(kCuNodeTolerance, 0.0);
    const Complex s = cuchisqrt(c, e);
    return -1.0 / (s * (c - 1.0));
}

}  // namespace zyfon
