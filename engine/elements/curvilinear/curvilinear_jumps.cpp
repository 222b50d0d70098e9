/*
 * Counts the unknowns of curvilinear strings and evaluates unit strength functions on the elements
 * themselves. An evaluation first checks that the node or order belongs to the element and returns
 * 0 if not. It then projects z onto the element: ordinary elements take a real polynomial in the
 * arc parameter, tips the root of CHI times a polynomial. The derivative routines follow the same
 * split and add chain-rule factors. Nothing is kept between calls; the coefficients come from the
 * element record.
 */
#include "engine/elements/curvilinear/curvilinear_jumps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

int flagCount(std::int32_t node) {
    return (isTrue(custgetnodestrengthflags(1, node)) ? 1 : 0) +
           (isTrue(custgetnodestrengthflags(2, node)) ? 1 : 0);
}

// Parameter t of z on an arc or straight element, on [-1, 1], with the local coordinate.
double arcParameter(Complex z, std::int32_t e, Complex& bigZ) {
    // bigZ goes back unclamped because the derivative routines need it for dLAMBDA/dZ, while the
    // returned parameter is held on the element.
    bigZ = zlocal(z, custgetelz(e), custgetelz(e + 1));
    return std::clamp(culambda(bigZ, e).real(), -1.0, 1.0);
}

// Callers pass lowest = 0 for a value, where the root simply vanishes at the free end, and
// kCuNodeTolerance for a slope, because tipSlope divides by CHI.
double tipParameter(Complex z, std::int32_t e, double lowest) {
    return std::clamp(cuchi(z, e).real(), lowest, 1.0);
}

std::array<double, 4> nodePolynomial(std::int32_t e, int imu, bool endNode) {
    std::array<double, 4> p{};
    if (endNode) {
        custgetelgnearvec(4, imu, e, p);
    } else {
        custgetelfnearvec(4, imu, e, p);
    }
    return p;
}

std::vector<double> orderPolynomial(std::int32_t e, int r) {
    std::vector<double> p(static_cast<std::size_t>(custgetelnearcount(r, e)));
    custgetrealpoolvec(custgetelnearcount(r, e), custgetelnearptr(r, e), p);
    return p;
}

// Re(S P(chi)) and, for the derivative, Re(dV)/L with V = S P(chi).
double tipValue(std::int32_t e, double chi, std::span<const double> p) {
    const Complex s = cuchisqrt(Complex(chi, 0.0), e);
    return (s * polyvalz(static_cast<int>(p.size()), p.data(), Complex(chi, 0.0))).real();
}

double tipSlope(std::int32_t e, double chi, std::span<const double> p) {
    const Complex x(chi, 0.0);
    const Complex s = cuchisqrt(x, e);
    const int n = static_cast<int>(p.size());
    const Complex v = s * polyvalz(n, p.data(), x);
    // Product rule with dS/dCHI = S/(2 CHI). For P = 1 and CHI = 0.25, S and V are 0.5 and dV is
    // 0.5/0.5 = 1. CHI must be above zero, and the sign for the element's direction is left to the
    // caller.
    const Complex dv = polyderivz(n, p.data(), x) * s + v / (2.0 * chi);
    return dv.real() / custgetelstraightlength(e);
}

// Which role node i plays on element e.
enum class NodeRole { kNone, kStart, kEnd };
NodeRole roleOf(std::int32_t e, std::int32_t i) {
    if (custgeticueltprev(i) == e) return NodeRole::kEnd;
    if (custgeticueltnext(i) == e) return NodeRole::kStart;
    return NodeRole::kNone;
}

// The tip polynomial of node i on tip e and the factor of its value: the free end takes T0, the
// joining node the tip G polynomial of the IMU, times L for the slope.
struct TipRole {
    std::array<double, 4> p{};
    double factor = 0.0;
};
TipRole tipRole(std::int32_t e, NodeRole role, int imu) {
    const bool endTip = cuisendtip(e);
    // An end tip is free at its end node, a start tip at its start node. The caller must rule out
    // kNone first, or it would be taken for the joining node.
    const bool freeEnd = endTip ? role == NodeRole::kEnd : role == NodeRole::kStart;
    if (freeEnd) return {cutipfunctionf().near, endTip ? -1.0 : 1.0};
    const double scale = imu == 2 ? custgetelstraightlength(e) : 1.0;
    return {cutipfunctiong(imu).near, endTip && imu == 2 ? -scale : scale};
}

}  // namespace

// A node adds 0, 1 or 2. Three nodes with both flags set, two elements of DOF 4 and an unknown
// discharge give 6 + 8 + 1 = 15.
std::int32_t custringunknowns(std::int32_t s) {
    std::int32_t n = isTrue(custgetstrqunknown(s)) ? 1 : 0;
    const std::int32_t first = custgetstrelptr(s);
    for (std::int32_t i = first; i < first + custgetstrnnode(s); ++i) n += flagCount(i);
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) n += custgeteldof(e);
    return n;
}

std::int32_t cununknowns() {
    std::int32_t n = 0;
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) n += custringunknowns(s);
    return n;
}

std::int32_t cuelementunknowns(std::int32_t s, std::int32_t j) {
    const std::int32_t i = custgetstrelptr(s) + j - 1;
    std::int32_t n = flagCount(i) + custgeteldof(i);
    // Each element carries the flags of its start node, so the final node of an open string has no
    // element of its own and is counted with the last one.
    if (isTrue(custgetstropen(s)) && j == custgetstrnel(s)) n += flagCount(i + 1);
    if (j == 1) {
        if (isTrue(custgetstrqunknown(s))) ++n;
        // The drain kinds need one more condition, placed on the first element; custringunknowns
        // has no such term.
        const CurvilinearKind kind = cukindof(custgetstrkind(s));
        if (kind == CurvilinearKind::kDrain || kind == CurvilinearKind::kQuickDrain) ++n;
    }
    return n;
}

double cunodejump(Complex z, std::int32_t e, std::int32_t i, int imu) {
    const NodeRole role = roleOf(e, i);
    if (role == NodeRole::kNone) return 0.0;
    if (!isTrue(custgeteltip(e))) {
        Complex bigZ;
        const double t = arcParameter(z, e, bigZ);
        const std::array<double, 4> p = nodePolynomial(e, imu, role == NodeRole::kEnd);
        return polyval(4, p.data(), t);
    }
    const TipRole tip = tipRole(e, role, imu);
    return tip.factor * tipValue(e, tipParameter(z, e, 0.0), tip.p);
}

double cunodejumpd(Complex z, std::int32_t e, std::int32_t i, int imu) {
    const NodeRole role = roleOf(e, i);
    if (role == NodeRole::kNone) return 0.0;
    if (!isTrue(custgeteltip(e))) {
        Complex bigZ;
        const double t = arcParameter(z, e, bigZ);
        const std::array<double, 4> p = nodePolynomial(e, imu, role == NodeRole::kEnd);
        // |dLAMBDA/dZ| times |dZ/dz| = 2/L turns the slope in t into one per unit length. With G =
        // 0 and L = 10 the result is 0.2 P'(t).
        const double d = std::abs(1.0 + 2.0 * custgetelbigg(e) * bigZ);
        return 2.0 / custgetelstraightlength(e) * d * polyderivz(4, p.data(), Complex(t)).real();
    }
    TipRole tip = tipRole(e, role, imu);
    // Along the element CHI grows on a start tip and falls on an end tip.
    if (cuisendtip(e)) tip.factor = -tip.factor;
    return tip.factor * tipSlope(e, tipParameter(z, e, kCuNodeTolerance), tip.p);
}

double cuorderjump(Complex z, std::int32_t e, std::int32_t j, int r) {
    if (e != j) return 0.0;
    const std::vector<double> q = orderPolynomial(e, r);
    if (!isTrue(custgeteltip(e))) {
        Complex bigZ;
        const double t = arcParameter(z, e, bigZ);
        return polyval(static_cast<int>(q.size()), q.data(), t);
    }
    const double value = tipValue(e, tipParameter(z, e, 0.0), q);
    return cuisendtip(e) ? -value : value;
}

double cuorderjumpd(Complex z, std::int32_t e, std::int32_t j, int r) {
    if (e != j) return 0.0;
    const std::vector<double> q = orderPolynomial(e, r);
    const int n = static_cast<int>(q.size());
    if (!isTrue(custgeteltip(e))) {
        Complex bigZ;
        const double t = arcParameter(z, e, bigZ);
        const Complex d = 1.0 + 2.0 * custgetelbigg(e) * bigZ;
        return 2.0 / custgetelstraightlength(e) * (d * polyderivz(n, q.data(), Complex(t))).real();
    }
    const double slope = tipSlope(e, tipParameter(z, e, kCuNodeTolerance), q);
    return cuisendtip(e) ? -slope : slope;
}

}  // namespace zyfon
