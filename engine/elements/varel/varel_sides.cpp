#include "engine/elements/varel/varel_sides.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/gauss.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr Complex kSidesI{0.0, 1.0};
constexpr double kSidesTwoPi = 2.0 * std::numbers::pi;

std::size_t sidesAt(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

std::int32_t sidesKeyed(std::int32_t k) {
    return qvgetjqvbnptrcont(k);
}

// How a local coordinate was placed at a node: not, at the side's start, at its end.
enum class SidesNode { kNone, kStart, kEnd };

// Snapping and marking of a potential evaluation at z on side j of varel polygon k: a point on
// the side moves 10 tau to the inside (its side mark set); a point within tau of an end node, or
// one that an earlier side snapped to that node, is put on the node itself (its node cache set),
// so that the potential there is the limit of its values around the node.
SidesNode sidesSnap(Complex z, Complex& zl, std::int32_t j, std::int32_t k) {
    const std::int32_t kp = sidesKeyed(k);
    const double tau = QvQv.qvseriestol;
    const double toStart = std::abs(zl + 1.0);
    const double toEnd = std::abs(zl - 1.0);
    if (std::abs(zl.imag()) < tau && std::abs(zl.real()) <= 1.0) {
        zl.imag(10.0 * tau);
        bnmarkstore(z, j, kp);
    }
    SidesNode node = SidesNode::kNone;
    if (bncachefetch(z, j, kp) != 0) {
        node = SidesNode::kStart;
    } else if (bncachefetch(z, j + 1, kp) != 0) {
        node = SidesNode::kEnd;
    } else if (toStart <= tau) {
        node = SidesNode::kStart;
        bncachestore(z, kTrue, j, kp);
    } else if (toEnd <= tau) {
        node = SidesNode::kEnd;
        bncachestore(z, kTrue, j + 1, kp);
    }
    if (node == SidesNode::kStart) zl = Complex(-1.0, 0.0);
    if (node == SidesNode::kEnd) zl = Complex(1.0, 0.0);
    if (node == SidesNode::kNone && isTrue(lfbnmarked(z, j, kp))) zl.imag(10.0 * tau);
    return node;
}

// The side logarithm Log((Z - 1)/(Z + 1)), at a snapped node its regularised value (the parts
// that diverge at the node cancel against the neighbouring side's).
Complex sidesLog(Complex zl, SidesNode node, std::int32_t j, std::int32_t k) {
    const std::int32_t kp = sidesKeyed(k);
    const double halfLength = bnsidelength(j, kp) / 2.0;
    const double pi = std::numbers::pi;
    if (node == SidesNode::kStart) {
        return {std::log(std::abs(zl - 1.0)) + std::log(halfLength), pi - bnnodeangle(j, kp) / 2.0};
    }
    if (node == SidesNode::kEnd) {
        return {-std::log(halfLength) - std::log(std::abs(zl + 1.0)),
                pi - bnnodeangle(j + 1, kp) / 2.0};
    }
    return std::log((zl - 1.0) / (zl + 1.0));
}

// sum of c[m - 1] w^m, m = 1 .. n (Horner in w).
Complex sidesInverseSeries(const Complex* c, std::int32_t n, Complex w) {
    Complex sum(0.0, 0.0);
    for (std::int32_t m = n; m >= 1; --m) sum = (sum + c[m - 1]) * w;
    return sum;
}

// d/dZ of sum c[m - 1] Z^-m: -sum m c[m - 1] Z^(-m-1).
Complex sidesInverseSeriesDeriv(const Complex* c, std::int32_t n, Complex zl) {
    const Complex w = 1.0 / zl;
    Complex sum(0.0, 0.0);
    for (std::int32_t m = n; m >= 1; --m) sum = sum * w + static_cast<double>(m) * c[m - 1];
    return -sum * w * w;
}

// F of one side's blocks: the far series beyond R_0, else A(Z) Log(...) + B(Z), the logarithm
// taken as the exact mode takes it (regularised at a snapped node), so that the singular parts of
// neighbouring sides cancel.
Complex sidesBlockSeries(const Complex* a, const Complex* b, const Complex* far, Complex zl,
                         SidesNode node, std::int32_t j, std::int32_t k) {
    const std::int32_t nt = QvQv.qvapterms;
    const double radius = std::abs(zl);
    if (radius > QvQv.qvfarfactor) {
        const std::int32_t n = qvfarterms(radius, QvQv.qvfarfactor, QvQv.qvfterms);
        return sidesInverseSeries(far, n, 1.0 / zl);
    }
    return cpolyval(nt + 1, a, zl) * sidesLog(zl, node, j, k) + cpolyval(nt, b, zl);
}

// The node of keyed polygon kp within qvtolerance (model units) of z, 0 when none: there the
// discharge forms of every side, and the polygon's logarithm term, switch together to the node.
std::int32_t sidesNodeNear(Complex z, std::int32_t kp) {
    for (std::int32_t j = 1; j <= bnnsides(kp); ++j) {
        if (std::abs(z - bnnode(j, kp)) < QvQv.qvtolerance) return j;
    }
    return 0;
}

// Where node `near` (sidesNodeNear) lies on side j.
SidesNode sidesNodeOfSide(std::int32_t near, std::int32_t j, std::int32_t k) {
    if (near == 0) return SidesNode::kNone;
    if (near == j) return SidesNode::kStart;
    return near == bnwrapside(j + 1, sidesKeyed(k)) ? SidesNode::kEnd : SidesNode::kNone;
}

// The same for one side on its own, from the local coordinate.
SidesNode sidesNodeOfLocal(Complex zl, std::int32_t j, std::int32_t k) {
    const double delta = 2.0 * QvQv.qvtolerance / bnsidelength(j, sidesKeyed(k));
    if (std::abs(zl + 1.0) < delta) return SidesNode::kStart;
    if (std::abs(zl - 1.0) < delta) return SidesNode::kEnd;
    return SidesNode::kNone;
}

// F'(Z) has a pole 1/(Z -+ 1) and a logarithm at each end node. At a node the discharge is
// continuous (the strength is bounded): between the two sides that meet there (and, at z_1, the
// polygon's logarithm term) the poles cancel, and so do the logarithms of the distance to the
// node, whose coefficients are the same tangential derivative of the particular solution. Each
// side keeps what remains at the node itself: its logarithm's regularised value (sidesLog, as the
// potential takes it at a node, the limit from inside) and the pole of its other end.
struct SidesDerivNode {
    SidesNode node = SidesNode::kNone;
    Complex zl;       // the local coordinate, put on the node
    Complex log;      // Log((Z - 1)/(Z + 1)), regularised at a node
    Complex inverse;  // 1/(Z - 1) - 1/(Z + 1), without the pole of the node
};

SidesDerivNode sidesDerivAt(Complex zl, SidesNode node, std::int32_t j, std::int32_t k) {
    SidesDerivNode at{node, zl, {}, {}};
    if (node == SidesNode::kNone) {
        at.log = std::log((zl - 1.0) / (zl + 1.0));
        at.inverse = 1.0 / (zl - 1.0) - 1.0 / (zl + 1.0);
        return at;
    }
    at.zl = node == SidesNode::kStart ? Complex(-1.0, 0.0) : Complex(1.0, 0.0);
    at.log = sidesLog(at.zl, node, j, k);
    at.inverse = Complex(-0.5, 0.0);
    return at;
}

Complex sidesBlockSeriesDeriv(const Complex* a, const Complex* b, const Complex* far, Complex zl,
                              SidesNode node, std::int32_t j, std::int32_t k) {
    const std::int32_t nt = QvQv.qvapterms;
    const double radius = std::abs(zl);
    if (radius > QvQv.qvfarfactor) {
        const std::int32_t n = qvfarterms(radius, QvQv.qvfarfactor, QvQv.qvfterms);
        return sidesInverseSeriesDeriv(far, n, zl);
    }
    const SidesDerivNode at = sidesDerivAt(zl, node, j, k);
    return cpolyderiv(nt + 1, a, at.zl) * at.log + cpolyval(nt + 1, a, at.zl) * at.inverse +
           cpolyderiv(nt, b, at.zl);
}

// Omega_j = F / (2 pi i); dOmega_j/dz = 2 / (z_(j+1) - z_j) F' / (2 pi i).
Complex sidesOmega(Complex f) {
    return -kSidesI * f / kSidesTwoPi;
}
Complex sidesDerivative(Complex fPrime, std::int32_t j, std::int32_t k) {
    const std::int32_t kp = sidesKeyed(k);
    return 2.0 / (bnnode(j + 1, kp) - bnnode(j, kp)) * sidesOmega(fPrime);
}

Complex sidesLocal(Complex z, std::int32_t j, std::int32_t k) {
    const std::int32_t kp = sidesKeyed(k);
    return zlocal(z, bnnode(j, kp), bnnode(j + 1, kp));
}

// The polygon's logarithm term q/(2 pi) Log(z - z_1), 0 within delta of z_1; and its derivative.
Complex sidesLogTerm(double q, Complex z, std::int32_t k) {
    const Complex d = z - bnnode(1, sidesKeyed(k));
    if (std::abs(d) < QvQv.qvtolerance) return {0.0, 0.0};
    return q / kSidesTwoPi * std::log(d);
}
// The derivative is dropped when the sides take z at node 1 (`near`, sidesNodeNear), and at z_1
// itself: the divergent parts cancel only when all of them are kept or all dropped.
Complex sidesLogTermDeriv(double q, Complex z, std::int32_t k, std::int32_t near) {
    const Complex d = z - bnnode(1, sidesKeyed(k));
    if (near == 1 || d == Complex(0.0, 0.0)) return {0.0, 0.0};
    return q / kSidesTwoPi / d;
}

// --- Exact mode: Gauss-Legendre quadrature ------------------------------------------------------

constexpr std::size_t kSidesGaussOrder = 12;

// The rule on [a, b]: the integral and the integral of its modulus (the scale of its round-off).
struct SidesPiece {
    Complex sum;
    double modulus = 0.0;
};

template <class F>
SidesPiece sidesGaussPiece(const F& f, double a, double b) {
    const GaussRule<kSidesGaussOrder>& rule = gausslegendre<kSidesGaussOrder>();
    const double half = (b - a) / 2.0;
    const double mid = (a + b) / 2.0;
    SidesPiece piece{{0.0, 0.0}, 0.0};
    for (std::size_t i = 0; i < rule.x.size(); ++i) {
        const Complex value = f(mid + half * rule.x[i]);
        piece.sum += rule.w[i] * value;
        piece.modulus += rule.w[i] * std::abs(value);
    }
    piece.sum *= half;
    piece.modulus *= half;
    return piece;
}

// Adaptive bisection until two halves agree with their whole within tol, or within the
// round-off of the piece; at most `budget` further bisections in all, so that a piece whose
// round-off exceeds the tolerance ends the refinement instead of halving on.
template <class F>
Complex sidesAdaptive(const F& f, double a, double b, const SidesPiece& whole, double tol,
                      int& budget) {
    const double mid = (a + b) / 2.0;
    const SidesPiece left = sidesGaussPiece(f, a, mid);
    const SidesPiece right = sidesGaussPiece(f, mid, b);
    const double error = std::abs(left.sum + right.sum - whole.sum);
    const double roundOff = 1e-13 * (left.modulus + right.modulus);
    if (--budget <= 0 || b - a < 1e-10 || error <= tol || error <= roundOff) {
        return left.sum + right.sum;
    }
    return sidesAdaptive(f, a, mid, left, tol / 2.0, budget) +
           sidesAdaptive(f, mid, b, right, tol / 2.0, budget);
}

// integral of f from -1 to 1, the interval first split at the given points; the tolerance is
// relative to the scale given.
template <class F>
Complex sidesIntegral(const F& f, std::array<double, 2> splits, double scale) {
    std::array<double, 4> ends{-1.0, splits[0], splits[1], 1.0};
    std::sort(ends.begin() + 1, ends.end() - 1);
    Complex sum(0.0, 0.0);
    const double tol = 1e-13 * std::max(scale, 1e-300);
    int budget = 2000;
    for (std::size_t e = 0; e + 1 < ends.size(); ++e) {
        const double a = std::clamp(ends[e], -1.0, 1.0);
        const double b = std::clamp(ends[e + 1], -1.0, 1.0);
        if (b - a <= 0.0) continue;
        sum += sidesAdaptive(f, a, b, sidesGaussPiece(f, a, b), tol, budget);
    }
    return sum;
}

struct SidesPair {
    Complex z0;    // the point's local coordinate on the side
    double h;      // the side factor H_s
    double shift;  // cpimshift
};

SidesPair sidesPair(std::int32_t i, std::int32_t j, std::int32_t k) {
    const std::int32_t c = qvcontindex(qvgetjqvzmptrptr(i), j, k);
    return {qvgetcpzlocal(c), qvgetsideconefac(qvsideindex(j, k)), qvgetcpimshift(c)};
}

// F(Z) = integral of (Lambda(X) + i shift) / (X - Z) dX, near the side: the jump function's value
// and slope at the nearest point x_p of the side subtracted and integrated in closed form.
Complex sidesExactNear(const SidesPair& pair, Complex zl, Complex logTerm) {
    const double xp = std::clamp(zl.real(), -1.0, 1.0);
    const Complex value = qvconejumpat(xp, pair.z0, pair.h) + kSidesI * pair.shift;
    const Complex slope = qvconeslopeat(xp, pair.z0, pair.h);
    const auto f = [&](double x) {
        const Complex diff =
            qvconejumpat(x, pair.z0, pair.h) + kSidesI * pair.shift - value - slope * (x - xp);
        return diff / (x - zl);
    };
    const double scale = std::abs(pair.h) * (1.0 + std::norm(pair.z0));
    return sidesIntegral(f, {xp, pair.z0.real()}, scale) + value * logTerm +
           slope * (2.0 + (zl - xp) * logTerm);
}

// F'(Z) = integral of (Lambda(X) + i shift) / (X - Z)^2 dX, by parts: the end values over
// (X - Z) and the Cauchy integral of the slope, its value at x_p subtracted. At a node the end
// value's pole there is left out and the logarithm regularised (sidesDerivAt).
Complex sidesExactNearDeriv(const SidesPair& pair, Complex zl, SidesNode node, std::int32_t j,
                            std::int32_t k) {
    const SidesDerivNode at = sidesDerivAt(zl, node, j, k);
    const Complex z = at.zl;
    const double xp = std::clamp(z.real(), -1.0, 1.0);
    const Complex slope = qvconeslopeat(xp, pair.z0, pair.h);
    const auto f = [&](double x) { return (qvconeslopeat(x, pair.z0, pair.h) - slope) / (x - z); };
    const Complex start = qvconejumpat(-1.0, pair.z0, pair.h) + kSidesI * pair.shift;
    const Complex end = qvconejumpat(1.0, pair.z0, pair.h) + kSidesI * pair.shift;
    const double scale = std::abs(pair.h) * (1.0 + std::abs(pair.z0));
    const Complex startTerm = at.node == SidesNode::kStart ? Complex() : start / (-1.0 - z);
    const Complex endTerm = at.node == SidesNode::kEnd ? Complex() : end / (1.0 - z);
    return startTerm - endTerm + sidesIntegral(f, {xp, pair.z0.real()}, scale) + slope * at.log;
}

// The exact far series of control point c: (i H_s / (2 pi)) sum f_m Z^-m, n terms.
Complex sidesExactFar(std::int32_t c, const SidesPair& pair, Complex zl, std::int32_t n) {
    Complex sum(0.0, 0.0);
    const Complex w = 1.0 / zl;
    for (std::int32_t m = n; m >= 1; --m) sum = (sum + qvgetcpseriesa(m, c)) * w;
    return kSidesI * pair.h / kSidesTwoPi * sum;
}

// Omega_j of point i at the local coordinate zl, placed at a node or not.
Complex sidesExactAt(Complex zl, SidesNode node, std::int32_t i, std::int32_t j, std::int32_t k) {
    const SidesPair pair = sidesPair(i, j, k);
    const double radius = std::abs(zl);
    if (radius > QvQv.qvfarfactor) {
        const std::int32_t n = std::min(
            QvQv.qvfterms,
            static_cast<std::int32_t>((QvQv.qvfterms - 4) * QvQv.qvfarfactor / radius) + 2);
        return sidesExactFar(qvcontindex(qvgetjqvzmptrptr(i), j, k), pair, zl, n);
    }
    return sidesOmega(sidesExactNear(pair, zl, sidesLog(zl, node, j, k)));
}

Complex sidesExactPotential(Complex z, std::int32_t i, std::int32_t j, std::int32_t k) {
    Complex zl = sidesLocal(z, j, k);
    if (std::abs(zl) > QvQv.qvfarfactor) return sidesExactAt(zl, SidesNode::kNone, i, j, k);
    const SidesNode node = sidesSnap(z, zl, j, k);
    if (node == SidesNode::kNone && isTrue(lfbnmarked(z, j, sidesKeyed(k)))) zl.imag(0.0);
    return sidesExactAt(zl, node, i, j, k);
}

Complex sidesExactDischarge(Complex zl, SidesNode node, std::int32_t i, std::int32_t j,
                            std::int32_t k) {
    const SidesPair pair = sidesPair(i, j, k);
    if (std::abs(zl) > QvQv.qvfarfactor) {
        const std::int32_t c = qvcontindex(qvgetjqvzmptrptr(i), j, k);
        const std::int32_t n = QvQv.qvfterms - 2;
        Complex sum(0.0, 0.0);
        const Complex w = 1.0 / zl;
        for (std::int32_t m = n; m >= 1; --m) {
            sum = sum * w + static_cast<double>(m) * qvgetcpseriesa(m, c);
        }
        return sidesDerivative(-pair.h * (-sum * w * w), j, k);
    }
    return sidesDerivative(sidesExactNearDeriv(pair, zl, node, j, k), j, k);
}

// The blocks of point i on side j (approximate mode).
struct SidesBlocks {
    const Complex* a;
    const Complex* b;
    const Complex* far;
};

SidesBlocks sidesPointBlocks(std::int32_t i, std::int32_t j, std::int32_t k) {
    const std::int32_t m = qvgetjqvzmptrptr(i);
    return {&qvPointBlocks.a[sidesAt(qvcoefstart1(m, j, k))],
            &qvPointBlocks.b[sidesAt(qvcoefstart(m, j, k))],
            &qvPointBlocks.far[sidesAt(qvfarstart(m, j, k))]};
}

SidesBlocks sidesSummedBlocks(std::int32_t j, std::int32_t k) {
    return {&QvQv.qvsidecoef1[sidesAt(qvsumstart1(j, k))],
            &QvQv.qvsidecoef[sidesAt(qvsumstart(j, k))],
            &QvQv.qvfarcoef[sidesAt(qvsumfarstart(j, k))]};
}

Complex sidesApproxPotential(Complex z, const SidesBlocks& blocks, std::int32_t j, std::int32_t k) {
    Complex zl = sidesLocal(z, j, k);
    const SidesNode node = sidesSnap(z, zl, j, k);
    return sidesOmega(sidesBlockSeries(blocks.a, blocks.b, blocks.far, zl, node, j, k));
}

Complex sidesApproxDischarge(Complex zl, SidesNode node, const SidesBlocks& blocks, std::int32_t j,
                             std::int32_t k) {
    return sidesDerivative(sidesBlockSeriesDeriv(blocks.a, blocks.b, blocks.far, zl, node, j, k), j,
                           k);
}

// One cone side's discharge, at the node given or at zl.
Complex sidesPointDischarge(Complex zl, SidesNode node, std::int32_t i, std::int32_t j,
                            std::int32_t k) {
    if (!isTrue(QvQv.lqvapprox)) return sidesExactDischarge(zl, node, i, j, k);
    return sidesApproxDischarge(zl, node, sidesPointBlocks(i, j, k), j, k);
}

// The constant component's quadratic P_c and its far series d_m of side s.
struct SidesQuad {
    Complex q1, q2, q3;
};
SidesQuad sidesQuad(std::int32_t s) {
    return {qvgetsidequad(1, s), qvgetsidequad(2, s), qvgetsidequad(3, s)};
}

Complex sidesConstFar(std::int32_t s, Complex zl) {
    const std::int32_t n = QvQv.qvfcterms - 2;
    Complex sum(0.0, 0.0);
    const Complex w = 1.0 / zl;
    for (std::int32_t m = n; m >= 1; --m) sum = (sum + qvgetsideseries(m, s)) * w;
    return sum;
}

Complex sidesConstFarDeriv(std::int32_t s, Complex zl) {
    const std::int32_t n = QvQv.qvfcterms - 2;
    Complex sum(0.0, 0.0);
    const Complex w = 1.0 / zl;
    for (std::int32_t m = n; m >= 1; --m) {
        sum = sum * w + static_cast<double>(m) * qvgetsideseries(m, s);
    }
    return -sum * w * w;
}

// One side of the constant component's discharge; at a node (`node`) the forms whose divergent
// parts cancel against the neighbouring side's and the logarithm term's.
Complex sidesConstDischarge(Complex zl, SidesNode node, std::int32_t j, std::int32_t k) {
    const std::int32_t s = qvsideindex(j, k);
    const std::int32_t kp = sidesKeyed(k);
    if (std::abs(zl) > QvQv.qvcfarfactor) {
        return 2.0 * sidesConstFarDeriv(s, zl) / (bnnode(j + 1, kp) - bnnode(j, kp));
    }
    const double length = bnsidelength(j, kp);
    Complex logTerm;
    Complex inverse;
    if (node == SidesNode::kEnd) {
        logTerm = Complex(-std::log(length), std::numbers::pi);
        inverse = -1.0 / (zl + 1.0);
    } else if (node == SidesNode::kNone) {
        logTerm = std::log((zl - 1.0) / (zl + 1.0));
        inverse = 1.0 / (zl - 1.0) - 1.0 / (zl + 1.0);
    } else {
        const Complex zj = bnnode(j, kp);
        const Complex yn = zlocal(zj, 2.0 * zj - bnnode(j - 1, kp), bnnode(j + 1, kp));
        logTerm = Complex(std::log(length), std::arg((yn - 1.0) / (yn + 1.0)));
        inverse = 1.0 / (zl - 1.0);
    }
    const SidesQuad q = sidesQuad(s);
    const Complex pc = (q.q3 * zl + q.q2) * zl + q.q1;
    const Complex slope = 2.0 * q.q3 * zl + q.q2;
    const Complex fPrime = inverse * pc + logTerm * slope + 2.0 * qvgetsidediskfac(s);
    return sidesDerivative(fPrime, j, k);
}

}  // namespace

Complex qvconejumpat(double x, Complex z0, double h) {
    const double t = x - z0.real();
    const double y = z0.imag();
    const double root = std::hypot(t, y);
    const Complex i = kSidesI;
    Complex value = root * (t * (t + 1.5 * i * y) + y * y);
    if (y != 0.0) {
        const double sum = t >= 0.0 ? t + root : y * y / (root - t);
        value += 1.5 * i * y * y * y * std::log(sum);
    }
    return h * value;
}

Complex qvconeslopeat(double x, Complex z0, double h) {
    const double t = x - z0.real();
    const double y = z0.imag();
    const double root = std::hypot(t, y);
    if (root == 0.0) return {0.0, 0.0};
    const Complex i = kSidesI;
    return h * (t / root * (t * t + 1.5 * i * y * t + y * y) + root * (2.0 * t + 1.5 * i * y) +
                1.5 * i * y * y * y / root);
}

std::int32_t qvfarterms(double radius, double r0, std::int32_t n) {
    return std::min(QvQv.qvfterms, static_cast<std::int32_t>(n * r0 / radius) + 2);
}

void qvexactcoef(std::int32_t c, std::int32_t j, std::int32_t k) {
    const Complex z0 = qvgetcpzlocal(c);
    const double h = qvgetsideconefac(qvsideindex(j, k));
    const double shift = qvgetcpimshift(c);
    const double scale = std::pow(1.0 + std::abs(z0), 3);
    for (std::int32_t r = 1; r <= QvQv.qvfterms; ++r) {
        const auto f = [&](double x) {
            return (qvconejumpat(x, z0, 1.0) + kSidesI * (shift / h)) * std::pow(x, r - 1);
        };
        lfqvputcpseriesa(r, c, sidesIntegral(f, {z0.real(), z0.real()}, scale));
    }
}

Complex qvsidepotential(Complex z, std::int32_t i, std::int32_t j, std::int32_t k) {
    if (!isTrue(QvQv.lqvapprox)) return sidesExactPotential(z, i, j, k);
    return sidesApproxPotential(z, sidesPointBlocks(i, j, k), j, k);
}

Complex qvsidelocalpotential(Complex zLocal, std::int32_t i, std::int32_t j, std::int32_t k) {
    if (!isTrue(QvQv.lqvapprox)) return sidesExactAt(zLocal, SidesNode::kNone, i, j, k);
    const SidesBlocks blocks = sidesPointBlocks(i, j, k);
    return sidesOmega(
        sidesBlockSeries(blocks.a, blocks.b, blocks.far, zLocal, SidesNode::kNone, j, k));
}

Complex qvsidespotential(Complex z, std::int32_t i, std::int32_t k) {
    Complex sum(0.0, 0.0);
    for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) sum += qvsidepotential(z, i, j, k);
    return sum + sidesLogTerm(qvgetrowimjump(qvrowindex(qvgetjqvzmptrptr(i), k)), z, k);
}

Complex qvsidedischarge(Complex zLocal, std::int32_t i, std::int32_t j, std::int32_t k) {
    return sidesPointDischarge(zLocal, sidesNodeOfLocal(zLocal, j, k), i, j, k);
}

Complex qvsidesdischarge(Complex z, std::int32_t i, std::int32_t k) {
    const std::int32_t near = sidesNodeNear(z, sidesKeyed(k));
    Complex sum(0.0, 0.0);
    for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
        sum += sidesPointDischarge(sidesLocal(z, j, k), sidesNodeOfSide(near, j, k), i, j, k);
    }
    return sum + sidesLogTermDeriv(qvgetrowimjump(qvrowindex(qvgetjqvzmptrptr(i), k)), z, k, near);
}

bool qvnearnode(Complex z, std::int32_t k) {
    return sidesNodeNear(z, sidesKeyed(k)) != 0;
}

Complex qvconstsidepotential(Complex z, std::int32_t j, std::int32_t k) {
    const std::int32_t s = qvsideindex(j, k);
    Complex zl = sidesLocal(z, j, k);
    if (std::abs(zl) > QvQv.qvcfarfactor) return sidesConstFar(s, zl);
    const SidesNode node = sidesSnap(z, zl, j, k);
    const SidesQuad q = sidesQuad(s);
    const double h = qvgetsidediskfac(s);
    const Complex pc = (q.q3 * zl + q.q2) * zl + q.q1;
    const Complex f =
        sidesLog(zl, node, j, k) * pc + 2.0 * h * (zl - 2.0 * std::conj(qvgetsidezcentre(s)));
    return sidesOmega(f);
}

Complex qvconstsidespotential(Complex z, std::int32_t k) {
    Complex sum(0.0, 0.0);
    for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) sum += qvconstsidepotential(z, j, k);
    return sum + sidesLogTerm(qvgetcontimjump(k), z, k);
}

Complex qvconstsidedischarge(Complex zLocal, std::int32_t j, std::int32_t k) {
    return sidesConstDischarge(zLocal, sidesNodeOfLocal(zLocal, j, k), j, k);
}

Complex qvconstsidesdischarge(Complex z, std::int32_t k) {
    const std::int32_t near = sidesNodeNear(z, sidesKeyed(k));
    Complex sum(0.0, 0.0);
    for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
        sum += sidesConstDischarge(sidesLocal(z, j, k), sidesNodeOfSide(near, j, k), j, k);
    }
    return sum + sidesLogTermDeriv(qvgetcontimjump(k), z, k, near);
}

Complex qvsumsidespotential(Complex z, std::int32_t k) {
    Complex sum(0.0, 0.0);
    for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
        sum += sidesApproxPotential(z, sidesSummedBlocks(j, k), j, k);
    }
    return sum + sidesLogTerm(QvQv.qvcontcoef[sidesAt(k)], z, k);
}

Complex qvsumsidesdischarge(Complex z, std::int32_t k) {
    const std::int32_t near = sidesNodeNear(z, sidesKeyed(k));
    Complex sum(0.0, 0.0);
    for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
        sum += sidesApproxDischarge(sidesLocal(z, j, k), sidesNodeOfSide(near, j, k),
                                    sidesSummedBlocks(j, k), j, k);
    }
    return sum + sidesLogTermDeriv(QvQv.qvcontcoef[sidesAt(k)], z, k, near);
}

}  // namespace zyfon
