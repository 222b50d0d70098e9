/*
 * Converts between a segment's anchor or end angles, its arc coefficient, and points on or near
 * it, working in the local frame where the chord runs from -1 to 1. An anchor becomes two end
 * angles, these become G and DYMIMA, and callers pass that pair back in to find arc points and
 * distances. Nothing is stored between calls, so the pair must belong to the z1 and z2 it is
 * passed with.
 */
#include "engine/elements/curvilinear/curvilinear_geometry.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kArcRootTolerance = 0.0001;

}  // namespace

double cudymima(Complex bigG) {
    const double h = 1.0 / (2.0 * std::abs(bigG));
    // Below 1 the root would be taken of a negative number. For G = 0.25i, h is 2 and the result 2
    // - 1.732 = 0.268.
    if (h < 1.0) return 1.0;
    return bigG.imag() / std::abs(bigG) * (h - std::sqrt(h * h - 1.0));
}

ArcShape cuarcfromangles(double alpha1, double alpha2) {
    if (alpha1 == 0.0 && alpha2 == 0.0) return {};
    const double a = std::tan(alpha1);
    const double b = std::tan(alpha2);
    const Complex g(0.5 * (a - b) / (a + b), a * b / (a + b));
    return {g, cudymima(g)};
}

void cuarcthrough(Complex z1, Complex anchor, Complex z2, Complex& bigG, double& dymima,
                  double& alpha1, double& alpha2) {
    const Complex zc = zlocal(anchor, z1, z2);
    double x = zc.real();
    double y = zc.imag();
    if (std::abs(x) == 1.0) x = 1.00001;
    // A zero y would make both angles 0 and so G = 0, by which cuarcpoint cannot divide. For an
    // anchor x + iy the steps below amount to G = (-x + iy)/2: 0.2 + 0.5i gives -0.1 + 0.25i.
    if (y == 0.0) y = 0.00001;
    alpha1 = std::atan(y / (x + 1.0));
    alpha2 = std::atan(-(y / (x - 1.0)));
    const ArcShape shape = cuarcfromangles(alpha1, alpha2);
    bigG = shape.bigG;
    dymima = shape.dymima;
}

Complex cuarcpoint(Complex lambda, Complex bigG, double dymima, Complex z1, Complex z2) {
    const Complex g = 1.0 / bigG;
    const Complex v = -g / 2.0;
    const Complex u = std::sqrt(g * g + 4.0 + 4.0 * lambda * g) / 2.0;
    Complex zl = v + u;
    // v + u and v - u are the two roots of the arc map; the one reaching beyond DYMIMA is off the
    // segment. For G = 0.25i and lambda 0 they are 3.732i and 0.268i, and DYMIMA = 0.268 picks the
    // second.
    if ((dymima > 0.0 && zl.imag() > dymima + kArcRootTolerance) ||
        (dymima < 0.0 && zl.imag() < dymima - kArcRootTolerance)) {
        zl = v - u;
    }
    return zglobal(zl, z1, z2);
}

Complex cusegmentpoint(Complex t, bool straight, Complex bigG, double dymima, Complex z1,
                       Complex z2) {
    if (std::abs(t.real()) > 1.0 + kArcRootTolerance || std::abs(t.imag()) > kArcRootTolerance) {
        t = Complex(t.real() < -1.0 ? -1.0 : (t.real() > 1.0 ? 1.0 : t.real()), 0.0);
    }
    // An arc map with G = 0 is the chord itself.
    if (straight || bigG == 0.0) return zglobal(t, z1, z2);
    return cuarcpoint(t, bigG, dymima, z1, z2);
}

Complex cuonsegment(Complex z, Complex found, Complex z1, Complex z2) {
    // A point of the segment carries the rounding of its local coordinate mapped back: a few
    // units in the last place of the coordinates' size.
    const double rounding =
        64.0 * std::numeric_limits<double>::epsilon() * (std::abs(z1) + std::abs(z2));
    return std::abs(z - found) <= rounding ? z : found;
}

Logical lfcunearelement(Complex z, Complex z1, Complex z2, Complex bigG, double dymima,
                        Complex& nearest, double& distance, double tolerance) {
    const Complex zl = zlocal(z, z1, z2);
    const Complex lambda = zl + bigG * (zl * zl - 1.0);
    // The point is chosen by the real part of LAMBDA, a projection in the parameter plane and not
    // a search for the least distance.
    if (lambda.real() <= -1.0) {
        nearest = z1;
    } else if (lambda.real() >= 1.0) {
        nearest = z2;
    } else {
        nearest = cuarcpoint(Complex(lambda.real(), 0.0), bigG, dymima, z1, z2);
    }
    distance = std::abs(z - nearest);
    return toLogical(distance < tolerance);
}

Logical lfcupastend(Complex z, Complex z1, Complex z2, Complex& projected) {
    const Complex zl = zlocal(z, z1, z2);
    // Local units are half chords: on a chord from 0 to 100 the test passes beyond 100.005. On
    // false, projected is left as it was.
    if (zl.real() > 1.0001) {
        projected = zglobal(Complex(zl.real(), 0.0), z1, z2);
        return kTrue;
    }
    return kFalse;
}

Logical lfcuangleok(Complex z, Complex z1, Complex z2, double angle) {
    const double phi = std::abs(std::arg(zlocal(z, z1, z2) - 1.0));
    return toLogical(std::numbers::pi - phi >= angle);
}

std::int32_t cusector(Complex z1, Complex z2, Complex za, Complex zb) {
    // Both points go through the chord's frame, which turns the chord direction to angle 0. A
    // direction 60 degrees to its left (1.047 rad) gives sector 4, one 60 degrees to its right
    // sector 7.
    const Complex d = zlocal(zb, z1, z2) - zlocal(za, z1, z2);
    if (std::abs(d) == 0.0) return 1;
    const double phi = std::arg(d);
    constexpr double kHalfPi = std::numbers::pi / 2.0;
    if (phi >= 0.0) {
        if (phi < 0.8) return 5;
        if (phi < kHalfPi) return 4;
        if (phi < 2.4) return 3;
        if (phi < std::numbers::pi) return 2;
        return 3;
    }
    if (phi >= -0.8) return 6;
    if (phi >= -kHalfPi) return 7;
    if (phi >= -2.4) return 8;
    return 1;
}

}  // namespace zyfon
