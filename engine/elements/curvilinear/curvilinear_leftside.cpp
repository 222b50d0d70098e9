/*
 * Builds the normal-discharge coefficients for control points on or next to the element that
 * carries a unit strength. leftArcNearAt or leftTipNearAt gathers the local coordinate, logarithm
 * and derivatives of an element; the left-side branch of the logarithm is then chosen, and the
 * result splits into a jump term already projected on the tangent and a complex discharge.
 * cucoefnode sums such shares over the two elements at a node and adds far-field discharges for
 * those not close to the point. The coefficient is the jump plus Im(tangent times discharge), with
 * the tangent of element ec at z.
 */
#include "engine/elements/curvilinear/curvilinear_leftside.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kLeftPi = std::numbers::pi;
constexpr double kLeftTwoPi = 2.0 * std::numbers::pi;
// A point counts as on the start element of a total discharge within these bounds of LAMBDA.
constexpr double kLeftOnElement = 1.0001;

// --- Branches of the logarithm on the left side --------------------------------------------------

Complex leftWrapTwoPi(Complex ln) {
    // Shifts by a single turn, so the angle must lie within 4 pi of zero to end within 2 pi. An
    // angle of 2.5 pi becomes 0.5 pi, and exactly 2 pi stays.
    if (ln.imag() > kLeftTwoPi) ln.imag(ln.imag() - kLeftTwoPi);
    if (ln.imag() < -kLeftTwoPi) ln.imag(ln.imag() + kLeftTwoPi);
    return ln;
}

// Arc or straight element.
Complex leftBranchArc(Complex ln) {
    // The two sides of an element differ by 2 pi in this angle. On a straight element it is pi or
    // -pi, and -pi becomes pi here, so a point rounded to either side gets the same value.
    if (ln.imag() < 0.0) ln.imag(ln.imag() + kLeftTwoPi);
    return leftWrapTwoPi(ln);
}

// Tip with s = +|S|.
Complex leftBranchTipPlus(Complex ln) {
    if (ln.real() < 0.0) ln.real(-ln.real());
    if (ln.imag() < 0.0) ln.imag(ln.imag() + kLeftTwoPi);
    return leftWrapTwoPi(ln);
}

// Tip with s = -|S|.
Complex leftBranchTipMinus(Complex ln) {
    if (ln.real() >= 0.0 && ln.imag() < 0.0) ln.imag(ln.imag() + kLeftTwoPi);
    // Changing the sign of s inverts (s - 1)/(s + 1), which negates the real part of the
    // logarithm. CHI = 0.25 gives ln(-1/3) = -1.0986 + i pi for the positive root, and this step
    // makes it 1.0986 - i pi.
    if (ln.real() < 0.0) {
        ln.real(-ln.real());
        ln.imag(ln.imag() >= 0.0 ? ln.imag() - kLeftTwoPi : ln.imag() + kLeftTwoPi);
    }
    return leftWrapTwoPi(ln);
}

// Tip with s = -|S|, tip function G.
Complex leftBranchTipMinusG(Complex ln) {
    if (ln.real() > 0.0) ln.real(-ln.real());
    if (ln.imag() > 0.0) ln.imag(ln.imag() - kLeftTwoPi);
    return leftWrapTwoPi(ln);
}

// The interior angle of the string at node i, between its neighbours along the string (the start
// of the element before it and the end of the element after it).
double leftInteriorAngle(std::int32_t i) {
    // An element has the number of its start node, so the previous element's number also names
    // that node. Both neighbours must exist. The angle is pi less the two base angles on the chord
    // between the outer nodes: local coordinate i gives pi - pi/4 - pi/4 = pi/2, and a node on the
    // chord gives pi.
    const Complex zn = zlocal(custgetelz(i), custgetelz(custgeticueltprev(i)),
                              custgetelz(custgeticueltnext(i) + 1));
    return kLeftPi - std::atan(zn.imag() / (zn.real() + 1.0)) -
           std::atan(-zn.imag() / (zn.real() - 1.0));
}

// --- Near-field quantities of one element at z
// ----------------------------------------------------

struct LeftArcNear {
    // Not clamped, unlike t, so the node tests and the correction polynomial see the point's real
    // position.
    Complex bigZ;
    Complex t;  // Re LAMBDA on [-1, 1]
    Complex d;  // dLAMBDA/dZ
    Complex ln;
    Complex dln;
    CuNodeFlags flags;
    Complex c;  // e^(-i theta)/(pi L)
};

LeftArcNear leftArcNearAt(Complex z, std::int32_t e) {
    LeftArcNear a;
    a.bigZ = zlocal(z, custgetelz(e), custgetelz(e + 1));
    a.t = Complex(std::clamp(culambda(a.bigZ, e).real(), -1.0, 1.0), 0.0);
    a.d = 1.0 + 2.0 * custgetelbigg(e) * a.bigZ;
    a.ln = culnlambda(e, a.t, a.bigZ, a.flags);
    // This call resets the flags set by culnlambda, but both test the same bigZ with the same
    // tolerance, so the result agrees.
    a.dln = cudlnlambda(e, a.bigZ, a.flags);
    // dZ/dz = 2 e^(-i theta)/L times a factor 1/(2 pi): a derivative in Z multiplied by c becomes
    // one in z.
    a.c = std::polar(1.0, -custgetelslope(e)) / (kLeftPi * custgetelstraightlength(e));
    return a;
}

struct LeftTipNear {
    Complex chi;
    Complex s;  // +|S| or -|S|
    Complex ln;
    Complex dln;
    CuNodeFlags flags;  // end: the joining node
    Complex c;          // e^(-i theta)/(2 pi L)
};

LeftTipNear leftTipNearAt(Complex z, std::int32_t e, double sign) {
    LeftTipNear a;
    // The lower bound keeps the divisions by CHI and s finite at the free end. Near the upper
    // bound the end flag is raised, and callers must then avoid leftTipLogDerivative, which
    // divides by zero at s^2 = 1.
    a.chi = Complex(std::clamp(cuchi(z, e).real(), kCuNodeTolerance, 1.0), 0.0);
    a.s = sign * std::abs(cuchisqrt(a.chi, e));
    // culnchi and cudlnchi receive CHI but not the sign of s, so they hold for the positive root.
    // The branch functions and leftTipLogDerivative adapt them to the signed root.
    a.ln = culnchi(a.chi, e, a.flags);
    a.dln = cudlnchi(a.chi, e, a.flags);
    a.c = std::polar(1.0, -custgetelslope(e)) / (2.0 * kLeftPi * custgetelstraightlength(e));
    return a;
}

bool leftAtTipNode(const LeftTipNear& a) {
    return a.flags.end;
}

// dLN of a tip away from its joining node.
Complex leftTipLogDerivative(const LeftTipNear& a) {
    return 1.0 / (a.s * (a.s * a.s - 1.0));
}

// V = s P(CHI) and dV/dCHI of a real polynomial on a tip.
struct LeftTipValue {
    Complex v;
    Complex dv;
};
LeftTipValue leftTipValueOf(const LeftTipNear& a, std::span<const double> p) {
    const int n = static_cast<int>(p.size());
    const Complex v = a.s * polyvalz(n, p.data(), a.chi);
    return {v, polyderivz(n, p.data(), a.chi) * a.s + v / (2.0 * a.chi)};
}

Complex leftRealDerivative(std::span<const double> p, Complex x) {
    return polyderivz(static_cast<int>(p.size()), p.data(), x);
}

// One element's share of a coefficient: the jump term J and the discharge W.
struct LeftShare {
    // Already multiplied by the tangent and reduced to its imaginary part, whereas w is projected
    // after the shares are summed.
    double jump = 0.0;
    Complex w{};
};

// A node function (F at the start node, G at the end node) of an arc or straight element on its
// left side; `neighbourTip` says whether the element on the other side of the node is a tip and
// `neighbour` whether there is one.
LeftShare leftArcNodeShare(Complex z, std::int32_t e, int imu, bool endNode, std::int32_t node,
                           std::int32_t neighbour, Complex tangent) {
    const LeftArcNear a = leftArcNearAt(z, e);
    std::vector<double> p(4);
    std::vector<Complex> q(6);
    if (endNode) {
        custgetelgnearvec(4, imu, e, p);
        custgetelgfcorrvec(6, imu, e, q);
    } else {
        custgetelfnearvec(4, imu, e, p);
        custgetelffcorrvec(6, imu, e, q);
    }
    const bool atNode = endNode ? a.flags.end : a.flags.start;
    const bool neighbourTip = neighbour != 0 && isTrue(custgeteltip(neighbour));
    Complex ln = a.ln;
    if (!a.flags.start && !a.flags.end) {
        ln = leftBranchArc(ln);
    } else if (atNode && neighbour != 0) {
        // Where two elements meet, the string's interior angle; an end node next to a string
        // element takes none.
        ln.imag(endNode && !neighbourTip ? 0.0 : leftInteriorAngle(node));
    }
    // At a node shared with a tip the plain -0.5 replaces the value of cudlnlambda, which has an
    // extra term in the tip's length.
    const Complex dln = atNode && neighbourTip ? Complex(-0.5, 0.0) : a.dln;
    LeftShare share;
    // The discharge is minus the z derivative of p(LAMBDA) LN + q(Z). By the product rule LN times
    // the slope of p goes to the jump, and dLN times p plus the slope of q goes to w.
    share.jump = -(tangent * (ln * a.d * leftRealDerivative(p, a.t) * a.c)).imag();
    share.w = -(dln * polyvalz(4, p.data(), a.t) + cpolyderiv(6, q.data(), a.bigZ)) * a.c;
    return share;
}

// Tip function F of a tip whose free end is the node.
LeftShare leftTipFreeShare(Complex z, std::int32_t e, Complex tangent) {
    const bool endTip = cuisendtip(e);
    const LeftTipNear a = leftTipNearAt(z, e, endTip ? -1.0 : 1.0);
    const CuTipFunction& f = cutipfunctionf();
    Complex ln = a.ln;
    if (!leftAtTipNode(a)) ln = endTip ? leftBranchTipMinus(ln) : leftBranchTipPlus(ln);
    ln = leftWrapTwoPi(ln);
    const Complex dln = leftAtTipNode(a) ? a.dln : leftTipLogDerivative(a);
    const LeftTipValue v = leftTipValueOf(a, f.near);
    // CHI runs from the free end, so on an end tip it runs against the element and dCHI/dz changes
    // sign. With the minus of the discharge the factor is -c for a start tip and +c for an end
    // tip.
    const Complex factor = endTip ? a.c : -a.c;
    return {(tangent * (ln * v.dv * factor)).imag(),
            (dln * v.v + leftRealDerivative(f.corr, a.chi)) * factor};
}

// Tip function G of a tip whose joining node is the node.
LeftShare leftTipJoiningShare(Complex z, std::int32_t e, int imu, Complex tangent) {
    const bool endTip = cuisendtip(e);
    const LeftTipNear a = leftTipNearAt(z, e, endTip ? -1.0 : 1.0);
    const CuTipFunction& g = cutipfunctiong(imu);
    Complex ln = a.ln;
    if (leftAtTipNode(a)) {
        // At the joining node the angle is dropped, and dln below is zero as well, so what remains
        // is the real logarithm times the slope, plus the correction.
        ln = Complex(endTip ? -std::abs(ln.real()) : std::abs(ln.real()), 0.0);
    } else {
        ln = endTip ? leftBranchTipMinusG(ln) : leftBranchTipPlus(ln);
    }
    const Complex dln = leftAtTipNode(a) ? Complex{} : leftTipLogDerivative(a);
    const LeftTipValue v = leftTipValueOf(a, g.near);
    const double length = custgetelstraightlength(e);
    LeftShare share;
    if (endTip) {
        share.jump = (tangent * (ln * v.dv * a.c)).imag();
        share.w = -(dln * v.v + leftRealDerivative(g.corr, a.chi)) * a.c;
        // A slope strength scales the tip function by L, negated on an end tip. These are the
        // factors tipRole applies to the jump itself, and the two must stay in step.
        if (imu == 2) {
            share.jump *= -length;
            share.w *= -length;
        }
    } else {
        share.jump = (tangent * (ln * v.dv * -a.c)).imag();
        share.w = (dln * v.v + leftRealDerivative(g.corr, a.chi)) * -a.c;
        if (imu == 2) {
            share.jump *= length;
            share.w *= length;
        }
    }
    return share;
}

}  // namespace

double cucoefnode(Complex z, std::int32_t ec, std::int32_t i, int imu, bool& nearSide) {
    nearSide = false;
    const Complex tangent = cuztolocal(z, ec);
    const std::int32_t before = custgeticueltprev(i);
    const std::int32_t after = custgeticueltnext(i);
    const Complex zi = custgetelz(i);
    const auto close = [&](std::int32_t e) {
        // An element other than ec is close when z sits on node i within a tolerance scaled by its
        // length: L = 200 gives 0.02. At a shared node both neighbours can thus take the left-side
        // form.
        return e == ec || std::abs(zi - z) <= kCuNodeTolerance * custgetelstraightlength(e);
    };
    LeftShare total;
    const auto add = [&](const LeftShare& share) {
        nearSide = true;
        total.jump += share.jump;
        total.w += share.w;
    };
    if (before != 0) {
        if (!isTrue(custgeteltip(before))) {
            if (close(before)) {
                add(leftArcNodeShare(z, before, imu, true, i, after, tangent));
            } else {
                total.w += PWCUBG(z, before, imu);
            }
        } else if (cuisendtip(before)) {
            // Node i is the free end of this tip. There is no distance test here, so control
            // points of other elements take the far-field function.
            if (before == ec) {
                add(leftTipFreeShare(z, before, tangent));
            } else {
                total.w += PWTPBF(z, before, imu);
            }
        } else if (close(before)) {
            add(leftTipJoiningShare(z, before, imu, tangent));
        } else {
            total.w += PWTPBG(z, before, imu);
        }
    }
    if (after != 0) {
        if (!isTrue(custgeteltip(after))) {
            if (close(after)) {
                add(leftArcNodeShare(z, after, imu, false, i, before, tangent));
            } else {
                total.w += PWCUBF(z, after, imu);
            }
        } else if (cuisendtip(after)) {
            if (close(after)) {
                add(leftTipJoiningShare(z, after, imu, tangent));
            } else {
                total.w += PWTPBG(z, after, imu);
            }
        } else if (after == ec) {
            // Here the string begins at node i, the free end of a start tip, and again ec alone
            // decides.
            add(leftTipFreeShare(z, after, tangent));
        } else {
            total.w += PWTPBF(z, after, imu);
        }
    }
    return total.jump + (tangent * total.w).imag();
}

double cucoeftotal(Complex z, std::int32_t ec, std::int32_t j, int imu, bool& nearSide) {
    nearSide = false;
    const Complex zj = custgetelz(j);
    const Complex lambda = culambda(zlocal(z, zj, custgetelz(j + 1)), j);
    const bool onElement =
        std::abs(lambda.real()) < kLeftOnElement && std::abs(lambda.imag()) < kCuNodeTolerance;
    // A point of another element still counts if it lies on element j. Otherwise the zero comes
    // with nearSide false, which tells the caller to keep its ordinary coefficient.
    if (j != ec && !onElement) return 0.0;
    nearSide = true;
    const Complex tangent = cuztolocal(z, ec);
    const LeftArcNear a = leftArcNearAt(z, j);
    std::vector<double> p(4);
    std::vector<Complex> q(6);
    custgetelfnearvec(4, imu, j, p);
    custgetelffcorrvec(6, imu, j, q);
    const bool atNode = a.flags.start || a.flags.end;
    double jump = 0.0;
    if (!atNode) {
        jump = -(tangent * (leftBranchArc(a.ln) * a.d * leftRealDerivative(p, a.t) * a.c)).imag();
    }
    const std::int32_t before = custgeticueltprev(j);
    double radius = custgetelstraightlength(j);
    if (before != 0) radius += custgetelstraightlength(before);
    // The sink sits at the start node, where 1/(z - zj) grows without bound, so it is left out
    // within this radius. Lengths of 100 and 50 give 0.015.
    radius *= kCuNodeTolerance;
    Complex sink{};
    if (std::abs(z - zj) > radius) sink = -1.0 / (kLeftTwoPi * (z - zj));
    const Complex dln = atNode ? Complex(-0.5, 0.0) : a.dln;
    const Complex element =
        -(dln * polyvalz(4, p.data(), a.t) + cpolyderiv(6, q.data(), a.bigZ)) * a.c;
    return jump + (tangent * (sink + element)).imag();
}

double cucoeforder(Complex z, std::int32_t ec, std::int32_t j, int r, bool& nearSide) {
    nearSide = false;
    if (j != ec) return 0.0;
    nearSide = true;
    const Complex tangent = cuztolocal(z, ec);
    const std::vector<double> near = curealblock(custgetelnearptr(r, j), custgetelnearcount(r, j));
    const int n = static_cast<int>(near.size());
    if (!isTrue(custgeteltip(j))) {
        const LeftArcNear a = leftArcNearAt(z, j);
        // Arc corrections are complex polynomials in Z and tip corrections real ones in CHI, so
        // the kind of element decides which pool is read.
        const std::vector<Complex> corr =
            cucomplexblock(custgetelfcorrptr(r, j), custgetelfcorrcount(r, j));
        const double jump =
            -(tangent * (leftBranchArc(a.ln) * a.d * leftRealDerivative(near, a.t) * a.c)).imag();
        const Complex w = -(a.dln * polyvalz(n, near.data(), a.t) +
                            cpolyderiv(static_cast<int>(corr.size()), corr.data(), a.bigZ)) *
                          a.c;
        return jump + (tangent * w).imag();
    }
    const bool endTip = cuisendtip(j);
    const LeftTipNear a = leftTipNearAt(z, j, endTip ? -1.0 : 1.0);
    const std::vector<double> corr =
        curealblock(custgetelfcorrptr(r, j), custgetelfcorrcount(r, j));
    const Complex ln = endTip ? leftBranchTipMinus(a.ln) : leftBranchTipPlus(a.ln);
    // The signed formula would divide by zero at CHI = 1, so the finite node value stands in
    // there.
    const Complex dln = leftAtTipNode(a) ? a.dln : leftTipLogDerivative(a);
    const LeftTipValue v = leftTipValueOf(a, near);
    const Complex corrDerivative = leftRealDerivative(corr, a.chi);
    if (endTip) {
        const double jump = -(tangent * (ln * v.dv * a.c)).imag();
        return jump + (tangent * (-(dln * v.v + corrDerivative) * a.c)).imag();
    }
    // On a start tip CHI grows along the element, so both parts take -c, as in leftTipFreeShare.
    const double jump = (tangent * (ln * v.dv * -a.c)).imag();
    return jump + (tangent * ((dln * v.v + corrDerivative) * -a.c)).imag();
}

}  // namespace zyfon
