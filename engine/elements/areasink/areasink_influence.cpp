/*
 * Evaluates what the area sinks do at a point: potential, discharge, leakage and porosity. A sum
 * picks the element lists of a layer, calls the unit function for each listed element and weights
 * it by the element's arsigma, while leakage and porosity use the containment test instead. Given
 * strengths are summed apart from the other kinds, so a layer's full effect takes both sums. The
 * functions read QvAr without changing it, and depend on the local geometry that arsetup derives
 * from the corners.
 */
#include "engine/elements/areasink/areasink_influence.h"

#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>

#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr ComplexF kArI(0.0f, 1.0f);
constexpr ComplexF kArMinusI(0.0f, -1.0f);
constexpr ComplexF kArIPi(0.0f, 3.14159274f);
constexpr ComplexF kAr2IPi(0.0f, 6.28318548f);

// One log of the quotient, not a difference of two logs, puts the branch cut on the segment
// between the two corners, where the quotient is negative real. Separate logs would have cuts
// running out to infinity.
ComplexF arLogOf(ComplexF a, ComplexF b) {
    return std::log(arquotient(a, b));
}

// Both points are in model coordinates, so artol is a model length, unlike arfarfac, which is
// compared in local units. The test is inclusive: with artol 0 a point exactly on the corner still
// counts.
bool arNearCorner(ComplexF z, ComplexF corner) {
    return std::abs(Complex(z - corner)) <= static_cast<double>(QvAr.artol);
}

// The unit discharge at corner m of element i. The closed form of ardischargeunit is 0/0 there,
// and near the corner it cancels digits (1 % off at 2e-5 side lengths); the discharge itself is
// continuous, the strength being bounded. Its value is that of the contour form (Green's theorem)
//   W(z) = -i/(4 pi) sum over the sides a -> b of (conj(a - z) + conj(b - a)/(b - a) (z - a))
//          Log((z - b)/(z - a)),
// whose coefficient vanishes on the line of its side: at the corner the two sides that meet there
// drop out, and the other two are regular. Formed in double precision, rounded.
ComplexF arDischargeAtCorner(int i, std::size_t m) {
    const auto& c = QvAr.arz[i];
    const Complex z(c[m]);
    Complex sum;
    // Side k runs from corner k to k + 1. For m = 3 this takes sides 0 and 1, leaving out sides 2
    // and 3, which meet at corner 3 and would divide by zero or take the log of zero.
    for (const std::size_t k : {(m + 1) % 4, (m + 2) % 4}) {
        const Complex a(c[k]);
        const Complex b(c[(k + 1) % 4]);
        const Complex coefficient = std::conj(a - z) + std::conj(b - a) / (b - a) * (z - a);
        sum += coefficient * std::log((z - b) / (z - a));
    }
    return ComplexF(Complex(0.0, -1.0) / (4.0 * std::numbers::pi) * sum);
}

// Sum of sign * arsigma * f over the elements of a list.
template <typename List, typename F>
void arAddList(ComplexF& sum, const List& list, int count, float sign, F f) {
    // The lists are filled from index 1; entry 0 is not an element.
    for (int k = 1; k <= count; ++k) {
        const int i = list[static_cast<std::size_t>(k)];
        sum += sign * QvAr.arsigma[i] * f(i);
    }
}

template <typename F>
ComplexF arSumGiven(int layer, F f) {
    const QvArRecord& s = QvAr;
    ComplexF sum;
    if (s.nar == 0 || layer < 1 || layer > QvArRecord::kLayers) return sum;
    const auto l = static_cast<std::size_t>(layer);
    arAddList(sum, s.arlistgiven[1][l], s.arnumgiven[1][l], 1.0f, f);
    arAddList(sum, s.arlistgiven[2][l], s.arnumgiven[2][l], -1.0f, f);
    return sum;
}

template <typename F>
ComplexF arSumSolved(int layer, F f) {
    const QvArRecord& s = QvAr;
    ComplexF sum;
    if (s.nar == 0 || layer < 1 || layer > QvArRecord::kLayers) return sum;
    const auto l = static_cast<std::size_t>(layer);
    arAddList(sum, s.arlistres[1][l], s.arnumres[1][l], 1.0f, f);
    arAddList(sum, s.arlistres[2][l], s.arnumres[2][l], -1.0f, f);
    arAddList(sum, s.arlistmres[1][l], s.arnummres[1][l], 1.0f, f);
    arAddList(sum, s.arlistmres[2][l], s.arnummres[2][l], -1.0f, f);
    // Leaky lists are indexed by boundary: layer 2 adds list 1 and subtracts list 2. Layer 1 has
    // no list above it.
    if (layer - 1 > 0) {
        arAddList(sum, s.arlistleak[l - 1], s.arnumleak[l - 1], 1.0f, f);
    }
    // The second limit keeps the index inside the leaky lists, which are sized by boundaries and
    // not by layers.
    if (layer <= aqnboundaries() && layer <= QvArRecord::kBoundaries) {
        arAddList(sum, s.arlistleak[l], s.arnumleak[l], -1.0f, f);
    }
    return sum;
}

// Sum of arsigma over the elements of a list that contain z.
template <typename List>
float arInsideSum(const List& list, int count, ComplexF z) {
    float sum = 0.0f;
    for (int k = 1; k <= count; ++k) {
        const int i = list[static_cast<std::size_t>(k)];
        if (lfarinside(z, i)) sum += QvAr.arsigma[i];
    }
    return sum;
}

}  // namespace

ComplexF arpotentialunit(ComplexF z, int i) {
    const QvArRecord& s = QvAr;
    const auto& c = s.arz[i];
    // Local coordinates put corner 0 at 0 and corner 1 at 1, so lengths below are in units of the
    // first side.
    const ComplexF bigZ = arquotient(z - c[0], c[1] - c[0]);
    const ComplexF zc = s.arzlc[i];
    const float scale = s.arscale[i];
    const float t1 = s.artrap1[i];
    const float t2 = s.artrap2[i];
    const float area2 = t1 + t2;
    const ComplexF fromCentre = bigZ - zc;
    // Tested before the corners, so a corner at or beyond arfarfac from the centre also takes the
    // far form.
    if (std::abs(Complex(fromCentre)) >= static_cast<double>(s.arfarfac)) {
        const ComplexF w = arquotient(ComplexF(1.0f, 0.0f), fromCentre);
        const ComplexF series = w * cpolyvals(QvArRecord::kFarTerms, s.arfar[i].data(), w);
        return scale * (area2 * std::log(fromCentre) + series);
    }
    const ComplexF z3 = s.arzl3[i];
    const ComplexF z4 = s.arzl4[i];
    const float x3 = z3.real();
    const float y3 = z3.imag();
    const float x4 = z4.real();
    const float y4 = z4.imag();
    const float x = bigZ.real();
    const ComplexF one(1.0f, 0.0f);
    // The x * x parts of the four terms together multiply the sum of the logs, term4's counted
    // negatively. Those quotients multiply to 1, so the sum is 0 outside and -2 pi i inside: at
    // the middle of a unit square each side gives -i pi/2. This leaves 2 pi x * x inside only, the
    // part with a nonzero Laplacian.
    const ComplexF g = 2.0f * x3 * bigZ - x * x - x3 * x3;
    const ComplexF d3 = bigZ - z3;
    const auto term1 = [&] {
        return (kArMinusI * (bigZ * bigZ - x * x) - t1) * arLogOf(bigZ, bigZ - one);
    };
    const auto term2 = [&] {
        return kArMinusI * (s.arcs2[i] * d3 * d3 + g) * arLogOf(bigZ - one, d3);
    };
    const auto term3 = [&] {
        return kArMinusI * (s.arcs3[i] * d3 * d3 + g) * arLogOf(d3, bigZ - z4);
    };
    const auto term4 = [&] {
        return (kArI * (s.arcs4[i] * bigZ * bigZ - x * x) - t2) * arLogOf(bigZ, bigZ - z4);
    };
    // At Z = 0 the log Z parts of term1, term4 and the last term have factors -t1, -t2 and area2,
    // which cancel. What remains is finite, with log(-1) = i pi supplying kArIPi. The multiples of
    // i pi have real factors, so they shift only the imaginary part.
    if (arNearCorner(z, c[0])) {
        return scale * (term2() + term3() + t2 * (arLogOf(bigZ - z4, bigZ - one) + kAr2IPi) +
                        area2 * (kArIPi - 1.5f));
    }
    // At Z = 1 the log(Z - 1) of term1 and term2 cancels, both having the factor -t1, and area2 *
    // log Z is 0.
    if (arNearCorner(z, c[1])) {
        return scale * (term3() + term4() + t1 * (arLogOf(d3, bigZ) + kAr2IPi) - 1.5f * area2);
    }
    // Here term2 and term3 share the factor 2 x3 y3, so their logs of Z - z3 cancel and one
    // quotient of the neighbouring corners is left. Corner 3 does the same with term3 and term4.
    if (arNearCorner(z, c[2])) {
        return scale *
               (term1() + term4() + 2.0f * x3 * y3 * (arLogOf(bigZ - one, bigZ - z4) + kAr2IPi) +
                area2 * (std::log(z3) - 1.5f));
    }
    if (arNearCorner(z, c[3])) {
        return scale * (term1() + term2() - (x4 * y4 + t2) * (arLogOf(bigZ, d3) + kAr2IPi) +
                        area2 * (std::log(z4) - 1.5f));
    }
    return scale * (term1() + term2() + term3() + term4() + area2 * (std::log(bigZ) - 1.5f));
}

ComplexF ardischargeunit(ComplexF z, int i) {
    const QvArRecord& s = QvAr;
    const auto& c = s.arz[i];
    // Must come before the reciprocals below, each of which divides by the distance to one corner.
    for (std::size_t m = 0; m < 4; ++m) {
        if (arNearCorner(z, c[m])) return arDischargeAtCorner(i, m);
    }
    const ComplexF one(1.0f, 0.0f);
    // Also the derivative of Z with respect to z: the result is formed in local coordinates and
    // multiplied by q at the end.
    const ComplexF q = arquotient(one, c[1] - c[0]);
    const ComplexF bigZ = (z - c[0]) * q;
    const float x = bigZ.real();
    const ComplexF z3 = s.arzl3[i];
    const ComplexF z4 = s.arzl4[i];
    const float x3 = z3.real();
    const ComplexF c2 = s.arcs2[i];
    const ComplexF c3 = s.arcs3[i];
    const ComplexF c4 = s.arcs4[i];
    const float t1 = s.artrap1[i];
    const float t2 = s.artrap2[i];
    const ComplexF r0 = arquotient(one, bigZ);
    const ComplexF r1 = arquotient(one, bigZ - one);
    const ComplexF r3 = arquotient(one, bigZ - z3);
    const ComplexF r4 = arquotient(one, bigZ - z4);
    const ComplexF d3 = bigZ - z3;
    const ComplexF twoI(0.0f, 2.0f);
    // The discharge is minus twice the complex derivative of the potential. The e terms
    // differentiate the factors of the logs, the p terms the logs themselves; p5 comes from area2
    // * log Z. A change to a term of arpotentialunit needs its counterpart here.
    const ComplexF e1 = twoI * (x - bigZ) * std::log((bigZ - one) * r0);
    const ComplexF e2 = -twoI * (c2 * d3 - (x - x3)) * std::log(d3 * r1);
    const ComplexF e3 = -twoI * (c3 * d3 - (x - x3)) * std::log((bigZ - z4) * r3);
    const ComplexF e4 = twoI * (c4 * bigZ - x) * std::log((bigZ - z4) * r0);
    // Without the - x * x that g has in the potential: over the four sides it would multiply the
    // derivative of a constant sum of logs, so it drops out of p1 to p4.
    const ComplexF quadratic = 2.0f * x3 * bigZ - x3 * x3;
    const ComplexF p1 = -(kArI * bigZ * bigZ + t1) * r0 * r1;
    const ComplexF p2 = kArMinusI * (c2 * d3 * d3 + quadratic) * (z3 - one) * r1 * r3;
    const ComplexF p3 = kArMinusI * (c3 * d3 * d3 + quadratic) * (z4 - z3) * r3 * r4;
    const ComplexF p4 = (kArI * c4 * bigZ * bigZ - t2) * z4 * r0 * r4;
    const ComplexF p5 = -(t1 + t2) * r0;
    return s.arscale[i] * q * (e1 + e2 + e4 + e3 + p1 + p2 + p4 + p3 + p5);
}

ComplexF arpotentiallayer(int layer, ComplexF z) {
    return arSumGiven(layer, [&](int i) { return arpotentialunit(z, i); });
}

ComplexF ardischargelayer(int layer, ComplexF z) {
    return arSumGiven(layer, [&](int i) { return ardischargeunit(z, i); });
}

// Shares its list walk with ardischarge, so potential and discharge keep the same elements and
// signs.
ComplexF arpotential(int layer, ComplexF z) {
    return arSumSolved(layer, [&](int i) { return arpotentialunit(z, i); });
}

ComplexF ardischarge(int layer, ComplexF z) {
    return arSumSolved(layer, [&](int i) { return ardischargeunit(z, i); });
}

bool lfarinside(ComplexF z, int i) {
    const auto& c = QvAr.arz[i];
    if (isTrue(QvAr.arconvex[i])) {
        for (std::size_t k = 0; k < 4; ++k) {
            const ComplexF a = c[k];
            const ComplexF b = c[(k + 1) % 4];
            // The imaginary part is positive to the left of a -> b, so the corners must run
            // counterclockwise. For the side from 0 to 2, z = 1 + i gives i and passes, z = 1 - i
            // gives -i and fails; 0 is on the side's line and passes.
            if (arquotient(2.0f * z - a - b, b - a).imag() < 0.0f) return false;
        }
        return true;
    }
    // A quadrilateral that is not convex has inner points to the right of some side's line, which
    // the half-plane test would reject.
    return isTrue(lfbninsidenodes(z, 4, c));
}

float arleakage(int layer, int boundary, ComplexF z, float) {
    const QvArRecord& s = QvAr;
    if (s.nar == 0 || layer < 1 || layer > QvArRecord::kLayers) return 0.0f;
    // The side only selects the list; the strengths are added without the sign change that the
    // potential sums make for side 2.
    const std::size_t side = boundary == layer ? 1 : 2;
    const auto l = static_cast<std::size_t>(layer);
    return arInsideSum(s.arlistgiven[side][l], s.arnumgiven[side][l], z);
}

float arleakageres(int layer, int boundary, ComplexF z, float) {
    const QvArRecord& s = QvAr;
    if (s.nar == 0 || layer < 1 || layer > QvArRecord::kLayers) return 0.0f;
    const std::size_t side = boundary == layer ? 1 : 2;
    const auto l = static_cast<std::size_t>(layer);
    float sum = arInsideSum(s.arlistres[side][l], s.arnumres[side][l], z);
    sum += arInsideSum(s.arlistmres[side][l], s.arnummres[side][l], z);
    // Boundaries here count the top of layer n as n, the leaky lists as n - 1. For layer 2,
    // boundary 2 reads list 1 and boundary 3 reads list 2, matching arSumSolved; boundary 1 has no
    // leaky list.
    const int b = boundary - 1;
    if (b >= 1 && b <= aqnboundaries() && b <= QvArRecord::kBoundaries) {
        const auto ub = static_cast<std::size_t>(b);
        sum += arInsideSum(s.arlistleak[ub], s.arnumleak[ub], z);
    }
    return sum;
}

float arporosity(int code, ComplexF z) {
    const QvArRecord& s = QvAr;
    // Boundaries arrive negated: code -2 means boundary 2, while 0 or a positive code gives 0.
    const int b = -code;
    if (b < 1 || b > QvArRecord::kBoundaries) return 0.0f;
    const auto ub = static_cast<std::size_t>(b);
    float porosity = 0.0f;
    for (int k = 1; k <= s.arnumleak[ub]; ++k) {
        const int i = s.arlistleak[ub][static_cast<std::size_t>(k)];
        // Overwrites instead of adding, so the loop must run to the end for the last match to win
        // where elements overlap.
        if (lfarinside(z, i)) porosity = s.arpor[i];
    }
    return porosity;
}

}  // namespace zyfon
