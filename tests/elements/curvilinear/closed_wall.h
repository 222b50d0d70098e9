// The closed form of a closed circular leaky wall round a well at its centre in uniform flow.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>

#include "engine/base/types.h"

namespace zyfon::test {

// A closed circular wall of radius a and resistance c (k c = kc) round a well of discharge Q at
// its centre, in uniform flow Q0 along x, with the head hR at zR outside, in a confined layer of
// transmissivity T. Outside Phi = -Q0 Re(z + A/z) + Q/(2 pi) ln|z|, inside
// Phi = -B Re z + Q/(2 pi) ln|z| - D. The normal discharge is continuous through the wall and
// equals the jump of Phi over k c: B = Q0 (1 - A/a^2) and B k c = Q0 (a + A/a) - B a give
// B = Q0 2a/(2a + k c), A = a^2 k c/(2a + k c); the well's Q/(2 pi a) gives D = k c Q/(2 pi a).
// The values are those of the tests' case and of examples/leakywall.dat (k 25, thickness 15).
struct ClosedWall {
    double q0 = 0.75;
    double a = 100.0;
    double kc = 0.0;
    double well = 10.0;
    double transmissivity = 375.0;
    Complex reference{-3000.0, 0.0};
    double referenceHead = 20.0;

    double inside() const { return q0 * 2.0 * a / (2.0 * a + kc); }
    double bigA() const { return a * a * kc / (2.0 * a + kc); }
    double drop() const { return kc * well / (2.0 * std::numbers::pi * a); }
    double phiOutside(Complex z) const {
        return -q0 * (z + bigA() / z).real() +
               well / (2.0 * std::numbers::pi) * std::log(std::abs(z));
    }
    double phiInside(Complex z) const {
        return -inside() * z.real() + well / (2.0 * std::numbers::pi) * std::log(std::abs(z)) -
               drop();
    }
    double headInside(Complex z) const {
        return referenceHead + (phiInside(z) - phiOutside(reference)) / transmissivity;
    }
    double headOutside(Complex z) const {
        return referenceHead + (phiOutside(z) - phiOutside(reference)) / transmissivity;
    }
};

}  // namespace zyfon::test
