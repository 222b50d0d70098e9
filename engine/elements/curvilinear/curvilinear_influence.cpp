/*
 * Evaluates the complex potential and discharge of curvilinear elements at a point, for a unit
 * strength, one order or the solved totals, and sums them over a layer. The element functions copy
 * coefficients from the string data or the tip tables into a Series; an evaluator shared by the
 * elements of one shape then picks the near or the far form. Potential and discharge come in
 * matching pairs, so a change to a sign, a bound or a choice of strings in one belongs in its
 * partner too. The layer sums use the stored total series and total discharges, which must be up
 * to date before they are called.
 */
#include "engine/elements/curvilinear/curvilinear_influence.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kCuInfluencePi = std::numbers::pi;

// The series of one unit strength: near polynomial, correction and far series.
template <class Far>
struct Series {
    // Coefficients run from the lowest power up: near[k] goes with LAMBDA^k (CHI^k on a tip),
    // corr[k] with Z^k or CHI^k, and far[0] with the first inverse power, 1/Z or 1/CHI.
    std::vector<double> near;
    std::vector<Far> corr;
    std::vector<Far> far;
};
using ArcSeries = Series<Complex>;
using TipSeries = Series<double>;

// The sizes belong together. Four near terms make a cubic in LAMBDA, which on an arc has degree 6
// in Z; LN falls off as 1/Z, so the product grows up to degree 5 and the correction needs six
// terms to cancel that growth.
ArcSeries nodeSeries(std::int32_t e, int imu, bool endNode) {
    ArcSeries s{std::vector<double>(4), std::vector<Complex>(6),
                std::vector<Complex>(kCuExpansionTerms)};
    if (endNode) {
        custgetelgnearvec(4, imu, e, s.near);
        custgetelgfcorrvec(6, imu, e, s.corr);
        custgetelgfexpvec(kCuExpansionTerms, imu, e, s.far);
    } else {
        custgetelfnearvec(4, imu, e, s.near);
        custgetelffcorrvec(6, imu, e, s.corr);
        custgetelffexpvec(kCuExpansionTerms, imu, e, s.far);
    }
    return s;
}

ArcSeries orderSeries(std::int32_t e, int j) {
    return {curealblock(custgetelnearptr(j, e), custgetelnearcount(j, e)),
            cucomplexblock(custgetelfcorrptr(j, e), custgetelfcorrcount(j, e)),
            cucomplexblock(custgetelfexpptr(j, e), custgetelfexpcount(j, e))};
}

ArcSeries totalSeries(std::int32_t e) {
    return {curealblock(custgetelneartotptr(e), custgetelneartotcount(e)),
            cucomplexblock(custgetelfcorrtotptr(e), custgetelfcorrtotcount(e)),
            cucomplexblock(custgetelfexptotptr(e), custgetelfexptotcount(e))};
}

// The tables are written in CHI, which already carries the element's place and length, so one
// table serves the tips of different elements.
TipSeries tipTable(const CuTipFunction& f) {
    return {{f.near.begin(), f.near.end()},
            {f.corr.begin(), f.corr.end()},
            {f.far.begin(), f.far.end()}};
}

// Tips keep their correction and far series in the real pool, where orderSeries reads the complex
// one through the same pointer calls. The caller must therefore know whether e is a tip before
// choosing between the two.
TipSeries tipOrderSeries(std::int32_t e, int j) {
    return {curealblock(custgetelnearptr(j, e), custgetelnearcount(j, e)),
            curealblock(custgetelfcorrptr(j, e), custgetelfcorrcount(j, e)),
            curealblock(custgetelfexpptr(j, e), custgetelfexpcount(j, e))};
}

TipSeries tipTotalSeries(std::int32_t e) {
    return {curealblock(custgetelneartotptr(e), custgetelneartotcount(e)),
            curealblock(custgetelfcorrtotptr(e), custgetelfcorrtotcount(e)),
            curealblock(custgetelfexptotptr(e), custgetelfexptotcount(e))};
}

int termCount(const auto& v) {
    return static_cast<int>(v.size());
}

bool doubletType(std::int32_t e) {
    return isTrue(custgetstrtypeflags(custgetelistring(e), 1));
}

// Omega from Omega', and W from dOmega'/dz.
Complex potentialFactor(std::int32_t e, Complex bracket) {
    // LN steps by 2 pi i across the element. Division by 2 pi i turns this into a real step, a
    // jump in the potential; division by 2 pi leaves it imaginary, a jump in the stream function
    // and so water taken out along the element.
    return doubletType(e) ? bracket / Complex(0.0, 2.0 * kCuInfluencePi)
                          : bracket / (2.0 * kCuInfluencePi);
}

Complex cuDischargeFactor(std::int32_t e, Complex derivative) {
    // Both signs follow from W = -dOmega/dz with the factors of potentialFactor: -1/(2 pi i)
    // equals i/(2 pi).
    return doubletType(e) ? Complex(0.0, 1.0) * derivative / (2.0 * kCuInfluencePi)
                          : -derivative / (2.0 * kCuInfluencePi);
}

// Whether the jump J of element e is large beside the water its rows set (the kernel card in the
// header): a wall's jump is the level difference across it (the doublet-type strings, leaky and
// impermeable), a crack's the water inside it, T/(k L) times the aquifer's flow along it.
bool jumpOutweighsItsWater(std::int32_t e) {
    return doubletType(e) ||
           cukindof(custgetstrkind(custgetelistring(e))) == CurvilinearKind::kCrack;
}

// sum |a_k| x^k and sum k |a_k| x^(k-1): the sizes of the terms a polynomial's value and slope at
// a point of modulus x are summed from.
struct TermSizes {
    double value = 0.0;
    double slope = 0.0;
};
double sizeOf(double a) {
    return std::abs(a);
}
double sizeOf(Complex a) {
    // The sum of the parts is at least the modulus and at most 1.42 times it, near enough for an
    // error estimate and cheaper than a square root.
    return std::abs(a.real()) + std::abs(a.imag());
}
template <class C>
TermSizes termSizes(const std::vector<C>& a, double x) {
    TermSizes t;
    for (auto k = a.rbegin(); k != a.rend(); ++k) {
        // The slope has to be updated first because it uses the value of the previous step. For a
        // = {1, 2, 3} and x = 2 the value runs 3, 8, 17 and the slope 0, 3, 14.
        t.slope = t.slope * x + t.value;
        t.value = t.value * x + sizeOf(*k);
    }
    return t;
}

// Whether the near formula evaluates series s of element e at Z, for the potential and the
// discharge alike (the kernel card in the header gives the rule). The rounding estimate: the
// terms of p(LAMBDA) LN + q, which cancel to the small far value, are summed from about
// sum |p_k| |LAMBDA|^k |LN|, with |LN| <= 2/(r - 1) + 2/r (its modulus and the angle the chord
// is seen under); the truncation: sum over j > n of j |E_j| r^-(j+1) with |E_j| about the larger
// of the last two stored coefficients (the E_j of one parity run on smoothly in j).
bool arcNear(Complex bigZ, std::int32_t e, const ArcSeries& s) {
    const double r = std::abs(bigZ);
    if (r <= kCuNearRadius) return true;
    // The size test keeps n - 2 from wrapping below zero further down. Past this line r lies above
    // the near radius, so the divisions by r - 1 and 1 - x are by positive numbers.
    if (r > kCuExactRadius || !jumpOutweighsItsWater(e) || s.far.size() < 2) return false;
    const double x = 1.0 / r;
    const std::size_t n = s.far.size();
    // Two coefficients are compared because on a straight element with an even or odd p every
    // second one is zero; taking the last alone could give a truncation of 0 and rule out the near
    // form.
    const double last = std::max(sizeOf(s.far[n - 2]), sizeOf(s.far[n - 1]));
    const double nn = static_cast<double>(n);
    // Closed form of the sum over j > n of j x^(j+1). With n = 30 and r = 2 it is 0.5^32 * (31 -
    // 15) / 0.25, about 1.5e-8 times the last coefficient.
    const double truncation =
        last * powint(x, static_cast<int>(n) + 2) * ((nn + 1.0) - nn * x) / ((1.0 - x) * (1.0 - x));
    const Complex bigG = custgetelbigg(e);
    const TermSizes p = termSizes(s.near, std::abs(culambda(bigZ, e)));
    const TermSizes q = termSizes(s.corr, r);
    const double ln = 2.0 / (r - 1.0) + 2.0 / r;
    const double dln = 2.0 / (r * r - 1.0);  // |dLN/dZ| = |2/(Z^2 - 1)|
    // The three terms mirror those of the near branch in arcDischarge, with sizes in place of
    // values. If that derivative changes, this estimate has to follow.
    const double rounding =
        std::numeric_limits<double>::epsilon() *
        (std::abs(1.0 + 2.0 * bigG * bigZ) * p.slope * ln + p.value * dln + q.slope);
    return rounding < truncation;
}

Complex arcPotential(Complex z, std::int32_t e, const ArcSeries& s) {
    const Complex bigZ = zlocal(z, custgetelz(e), custgetelz(e + 1));
    Complex bracket;
    if (!arcNear(bigZ, e, s)) {
        const Complex w = 1.0 / bigZ;
        // The series starts at 1/Z, so the polynomial in w, whose first term is a constant, needs
        // the extra factor w.
        bracket = w * cpolyval(termCount(s.far), s.far.data(), w);
    } else {
        const Complex lambda = culambda(bigZ, e);
        CuNodeFlags flags;
        const Complex ln = culnlambda(e, lambda, bigZ, flags);
        bracket = polyvalz(termCount(s.near), s.near.data(), lambda) * ln +
                  cpolyval(termCount(s.corr), s.corr.data(), bigZ);
    }
    return potentialFactor(e, bracket);
}

Complex arcDischarge(Complex z, std::int32_t e, const ArcSeries& s) {
    const Complex z1 = custgetelz(e);
    const Complex z2 = custgetelz(e + 1);
    const Complex bigZ = zlocal(z, z1, z2);
    Complex d;
    if (!arcNear(bigZ, e, s)) {
        // This routine takes Z itself, unlike the far branch of arcPotential, which passes 1/Z to
        // its polynomial.
        d = cpolyderivinv(termCount(s.far), s.far.data(), bigZ);
    } else {
        const Complex lambda = culambda(bigZ, e);
        CuNodeFlags flags;
        // The same flags object goes to the logarithm first and then to its derivative, so the two
        // calls must keep this order.
        const Complex ln = culnlambda(e, lambda, bigZ, flags);
        const Complex dln = cudlnlambda(e, bigZ, flags);
        // Product rule on p(LAMBDA) LN + q(Z); the factor 1 + 2 G Z is dLAMBDA/dZ and becomes 1 on
        // a straight element, where G is 0.
        d = polyderivz(termCount(s.near), s.near.data(), lambda) *
                (1.0 + 2.0 * custgetelbigg(e) * bigZ) * ln +
            polyvalz(termCount(s.near), s.near.data(), lambda) * dln +
            cpolyderiv(termCount(s.corr), s.corr.data(), bigZ);
    }
    // The derivative so far is with respect to Z, so the chain rule still needs dZ/dz = 2/(z2 -
    // z1).
    return cuDischargeFactor(e, d * zlocalderiv(z, z1, z2));
}

bool tipFar(Complex chi) {
    // Twice the distance from the middle, CHI = 0.5, is a distance in half chords, comparable to
    // |Z| on an arc. CHI = 2 gives 3 and stays near; CHI = 2.5 gives 4 and is far.
    return 2.0 * std::abs(chi - 0.5) > kCuTipNearBound;
}

Complex tipPotential(Complex z, std::int32_t e, const TipSeries& s) {
    const Complex chi = cuchi(z, e);
    if (tipFar(chi)) {
        const Complex w = 1.0 / chi;
        return w * polyvalz(termCount(s.far), s.far.data(), w);
    }
    const Complex root = cuchisqrt(chi, e);
    CuNodeFlags flags;
    const Complex ln = culnchi(chi, e, flags);
    return root * polyvalz(termCount(s.near), s.near.data(), chi) * ln +
           polyvalz(termCount(s.corr), s.corr.data(), chi);
}

// dOmega'/dCHI of a tip series.
Complex tipDerivative(Complex z, std::int32_t e, const TipSeries& s) {
    Complex chi = cuchi(z, e);
    if (tipFar(chi)) return polyderivinv(termCount(s.far), s.far.data(), chi);
    // At the free end CHI is 0 and the term p / (2 CHI) below would divide by zero. The point is
    // moved a small step onto the element, before the root and the logarithms are taken, so that
    // they all use the same CHI.
    if (std::abs(chi) <= kCuNodeTolerance) chi = Complex(kCuNodeTolerance, 0.0);
    const Complex root = cuchisqrt(chi, e);
    CuNodeFlags flags;
    const Complex ln = culnchi(chi, e, flags);
    const Complex dln = cudlnchi(chi, e, flags);
    const Complex p = root * polyvalz(termCount(s.near), s.near.data(), chi);
    // The root is sqrt(CHI) up to its sign, so its derivative is root / (2 CHI), which gives the
    // second term.
    const Complex dp = root * polyderivz(termCount(s.near), s.near.data(), chi) + p / (2.0 * chi);
    return dp * ln + p * dln + polyderivz(termCount(s.corr), s.corr.data(), chi);
}

Complex tipDischarge(Complex z, std::int32_t e, const TipSeries& s, double sign) {
    Complex free;
    Complex joining;
    cutipends(e, free, joining);
    // CHI runs from 0 at the free end to 1 at the joining end, so dCHI/dz is 1 / (joining - free);
    // swapping the ends would reverse the sign of W.
    return cuDischargeFactor(e, sign * tipDerivative(z, e, s) / (joining - free));
}

// Sign and scale of tip G: an end tip negates IMU 1; IMU 2 takes L on both.
double tipGFactor(std::int32_t e, int imu) {
    // The length turns a slope per unit of length into one per unit of CHI, the variable of the
    // tables.
    if (imu == 2) return custgetelstraightlength(e);
    return cuisendtip(e) ? -1.0 : 1.0;
}

void refuseValueAtFreeEnd(int imu, std::string_view name) {
    // The jump of a tip carries the factor sqrt(CHI), which is zero at the free end, so a unit
    // value there has no function; the slope (IMU 2) passes.
    if (imu == 1) {
        DUMPMODELANDSTOP(
            FixedText<kBridgeMessageLength>(std::string(name) + " ERROR:  IMU = 1").view());
    }
}

double nodeRadius(std::int32_t n) {
    const std::int32_t p = custgeticueltprev(n);
    // A node with no element before it counts its own chord alone. Chords of 60 and 40 meeting at
    // n give a radius of 0.01.
    const double lengths = custgetelstraightlength(n) + (p != 0 ? custgetelstraightlength(p) : 0.0);
    return kCuNodeTolerance * lengths;
}

bool sinkWithUnknownTotal(CurvilinearKind kind) {
    // These kinds get their total discharge in cupotential and cudischarge; given strings and
    // quick drains get theirs in cupotgiven and cudisgiven. A kind in both lists would be counted
    // twice, a sink in neither would lose its total.
    return kind == CurvilinearKind::kHead || kind == CurvilinearKind::kLeftDischarge ||
           kind == CurvilinearKind::kResistance || kind == CurvilinearKind::kMultiResistance;
}

// Sums over the strings of a layer.
template <class Term>
Complex sumStrings(int layer, Term term) {
    Complex sum{};
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (custgetstrlayer(s) == layer) sum += term(s);
    }
    return sum;
}

template <class TipTerm, class ArcTerm>
Complex sumElements(std::int32_t s, TipTerm tip, ArcTerm arc) {
    Complex sum{};
    const std::int32_t first = custgetstrelptr(s);
    // The elements of a string have consecutive numbers from its first one on, so a string without
    // elements adds nothing.
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        sum += isTrue(custgeteltip(e)) ? tip(e) : arc(e);
    }
    return sum;
}

// The two passes of the superblock path: the end tips and the total discharge of every string,
// then the other elements.
template <class TipTerm, class ArcTerm, class NodeTerm>
Complex sumAll(int layer, TipTerm tip, ArcTerm arc, NodeTerm node) {
    Complex sum = sumStrings(layer, [&](std::int32_t s) {
        Complex part{};
        const std::int32_t first = custgetstrelptr(s);
        const std::int32_t last = first + custgetstrnel(s) - 1;
        if (custgetstrnel(s) > 0 && isTrue(custgeteltip(first))) part += tip(first);
        // Without last > first the tip of a one-element string would be added twice.
        if (last > first && isTrue(custgeteltip(last))) part += tip(last);
        // The type flag decides here whether a total discharge acts, while the one-layer and
        // direct sums decide by kind; a new kind needs both to agree.
        if (isTrue(custgetstrtypeflags(s, 2))) {
            part += custgetstrtotaldischarge(s) * node(s);
        }
        return part;
    });
    sum += sumStrings(layer, [&](std::int32_t s) {
        // Tips return zero because the first pass has added them. That pass looks at the first and
        // last element of a string, so a tip anywhere else would drop out of the sum.
        return sumElements(
            s, [](std::int32_t) { return Complex{}; }, arc);
    });
    return sum;
}

}  // namespace

std::vector<double> curealblock(std::int32_t start, std::int32_t count) {
    // A negative count converted to an unsigned size would ask for a huge vector; it gives an
    // empty one instead.
    std::vector<double> v(static_cast<std::size_t>(std::max(count, 0)));
    custgetrealpoolvec(count, start, v);
    return v;
}

std::vector<Complex> cucomplexblock(std::int32_t start, std::int32_t count) {
    std::vector<Complex> v(static_cast<std::size_t>(std::max(count, 0)));
    custgetcomplexpoolvec(count, start, v);
    return v;
}

Complex PFCUBF(Complex z, std::int32_t e, int imu) {
    return arcPotential(z, e, nodeSeries(e, imu, false));
}
Complex PFCUBG(Complex z, std::int32_t e, int imu) {
    return arcPotential(z, e, nodeSeries(e, imu, true));
}
Complex cupotorder(Complex z, std::int32_t e, int order) {
    return arcPotential(z, e, orderSeries(e, order));
}
Complex cupotsolved(Complex z, std::int32_t e) {
    return arcPotential(z, e, totalSeries(e));
}
Complex PWCUBF(Complex z, std::int32_t e, int imu) {
    return arcDischarge(z, e, nodeSeries(e, imu, false));
}
Complex PWCUBG(Complex z, std::int32_t e, int imu) {
    return arcDischarge(z, e, nodeSeries(e, imu, true));
}
Complex cudisorder(Complex z, std::int32_t e, int order) {
    return arcDischarge(z, e, orderSeries(e, order));
}
Complex cudissolved(Complex z, std::int32_t e) {
    return arcDischarge(z, e, totalSeries(e));
}

Complex PFTPBF(Complex z, std::int32_t e, int imu) {
    refuseValueAtFreeEnd(imu, "PFTPBF");
    return potentialFactor(e, tipPotential(z, e, tipTable(cutipfunctionf())));
}
Complex PFTPBG(Complex z, std::int32_t e, int imu) {
    return potentialFactor(e,
                           tipGFactor(e, imu) * tipPotential(z, e, tipTable(cutipfunctiong(imu))));
}
Complex cupotordertip(Complex z, std::int32_t e, int order) {
    return potentialFactor(e, tipPotential(z, e, tipOrderSeries(e, order)));
}
Complex cupotsolvedtip(Complex z, std::int32_t e) {
    return potentialFactor(e, tipPotential(z, e, tipTotalSeries(e)));
}
Complex PWTPBF(Complex z, std::int32_t e, int imu) {
    refuseValueAtFreeEnd(imu, "PWTPBF");
    return tipDischarge(z, e, tipTable(cutipfunctionf()), 1.0);
}
Complex PWTPBG(Complex z, std::int32_t e, int imu) {
    return tipDischarge(z, e, tipTable(cutipfunctiong(imu)), tipGFactor(e, imu));
}
Complex cudisordertip(Complex z, std::int32_t e, int order) {
    return tipDischarge(z, e, tipOrderSeries(e, order), 1.0);
}
Complex cudissolvedtip(Complex z, std::int32_t e) {
    return tipDischarge(z, e, tipTotalSeries(e), 1.0);
}

Complex cupotnode(Complex z, std::int32_t n, int imu) {
    const double r0 = nodeRadius(n);
    const Complex zn = custgetelz(n);
    // At zn + r0 the logarithm is ln 1 = 0, so this constant equals the function's value at that
    // point of the circle and the potential stays finite at the node.
    if (std::abs(z - zn) <= r0) return PFCUBF(zn + r0, n, imu);
    Complex lg = std::log((z - zn) / r0);
    const std::int32_t p = custgeticueltprev(n);
    // std::log cuts along the negative x axis. Shifting by 2 pi brings the angle within pi of the
    // previous element's direction, so the cut leaves the node backwards along that direction.
    // With theta = 3.0 and an angle of -2.0, 3.0 exceeds 1.14 and the angle becomes 4.28.
    if (isTrue(custgetstropen(custgetelistring(n))) && p != 0) {
        const double theta = custgetelslope(p);
        if (theta > lg.imag() + kCuInfluencePi) {
            lg += Complex(0.0, 2.0 * kCuInfluencePi);
        } else if (theta < lg.imag() - kCuInfluencePi) {
            lg -= Complex(0.0, 2.0 * kCuInfluencePi);
        }
    }
    return lg / (2.0 * kCuInfluencePi) + PFCUBF(z, n, imu);
}

Complex cudisnode(Complex z, std::int32_t n, int imu) {
    const Complex zn = custgetelz(n);
    if (std::abs(z - zn) <= nodeRadius(n)) return {};
    // No branch choice is needed as in cupotnode: the shift by 2 pi i and the scale r0 are
    // constants and vanish in the derivative.
    return -1.0 / (2.0 * kCuInfluencePi * (z - zn)) + PWCUBF(z, n, imu);
}

Complex cupotential(int layer, Complex z) {
    return sumStrings(layer, [&](std::int32_t s) {
        Complex part{};
        const CurvilinearKind kind = cukindof(custgetstrkind(s));
        if (kind != CurvilinearKind::kGiven) {
            part += sumElements(
                s, [&](std::int32_t e) { return cupotsolvedtip(z, e); },
                [&](std::int32_t e) { return cupotsolved(z, e); });
        }
        if (sinkWithUnknownTotal(kind)) {
            part += custgetstrtotaldischarge(s) * cupotnode(z, custgetstrstartnode(s), 1);
        }
        return part;
    });
}

Complex cudischarge(int layer, Complex z) {
    return sumStrings(layer, [&](std::int32_t s) {
        Complex part{};
        const CurvilinearKind kind = cukindof(custgetstrkind(s));
        if (kind != CurvilinearKind::kGiven) {
            part += sumElements(
                s, [&](std::int32_t e) { return cudissolvedtip(z, e); },
                [&](std::int32_t e) { return cudissolved(z, e); });
        }
        if (sinkWithUnknownTotal(kind)) {
            part += custgetstrtotaldischarge(s) * cudisnode(z, custgetstrstartnode(s), 1);
        }
        return part;
    });
}

Complex cupotgiven(int layer, Complex z) {
    return sumStrings(layer, [&](std::int32_t s) {
        Complex part{};
        const CurvilinearKind kind = cukindof(custgetstrkind(s));
        if (kind == CurvilinearKind::kGiven) {
            part += sumElements(
                s, [&](std::int32_t e) { return cupotsolvedtip(z, e); },
                [&](std::int32_t e) { return cupotsolved(z, e); });
        }
        // A quick drain is split between two sums: its elements are in cupotential, because its
        // kind is not kGiven, and its total discharge is added here.
        if (kind == CurvilinearKind::kGiven || kind == CurvilinearKind::kQuickDrain) {
            part += custgetstrtotaldischarge(s) * cupotnode(z, custgetstrstartnode(s), 1);
        }
        return part;
    });
}

Complex cudisgiven(int layer, Complex z) {
    return sumStrings(layer, [&](std::int32_t s) {
        Complex part{};
        const CurvilinearKind kind = cukindof(custgetstrkind(s));
        if (kind == CurvilinearKind::kGiven) {
            part += sumElements(
                s, [&](std::int32_t e) { return cudissolvedtip(z, e); },
                [&](std::int32_t e) { return cudissolved(z, e); });
        }
        if (kind == CurvilinearKind::kGiven || kind == CurvilinearKind::kQuickDrain) {
            part += custgetstrtotaldischarge(s) * cudisnode(z, custgetstrstartnode(s), 1);
        }
        return part;
    });
}

Complex cupotall(int, int layer, Complex z) {
    return sumAll(
        layer, [&](std::int32_t e) { return cupotsolvedtip(z, e); },
        [&](std::int32_t e) { return cupotsolved(z, e); },
        [&](std::int32_t s) { return cupotnode(z, custgetstrstartnode(s), 1); });
}

Complex cudisall(int, int layer, Complex z) {
    return sumAll(
        layer, [&](std::int32_t e) { return cudissolvedtip(z, e); },
        [&](std::int32_t e) { return cudissolved(z, e); },
        [&](std::int32_t s) { return cudisnode(z, custgetstrstartnode(s), 1); });
}

namespace {

// The node functions of the elements that meet at node n (or the total-discharge function).
template <class ArcF, class ArcG, class TipF, class TipG, class Node>
Complex nodeCoefficient(std::int32_t n, int imu, bool total, ArcF arcF, ArcG arcG, TipF tipF,
                        TipG tipG, Node node) {
    if (total) return node(n, imu);
    Complex sum{};
    const std::int32_t before = custgeticueltprev(n);
    const std::int32_t after = custgeticueltnext(n);
    if (before != 0) {
        if (!isTrue(custgeteltip(before))) {
            sum += arcG(before, imu);
        } else {
            // With no element after it, node n is the free end of this tip and takes F, which ends
            // the program for IMU 1; otherwise the tip joins the string at n and takes G. For an
            // element after n the roles are mirrored, so a node between a first tip and an arc
            // gets the tip's G plus the arc's F.
            sum += after == 0 ? tipF(before, imu) : tipG(before, imu);
        }
    }
    if (after != 0) {
        if (!isTrue(custgeteltip(after))) {
            sum += arcF(after, imu);
        } else {
            sum += before == 0 ? tipF(after, imu) : tipG(after, imu);
        }
    }
    return sum;
}

}  // namespace

Complex cupotnodecoefs(Complex z, std::int32_t n, int imu, bool total) {
    return nodeCoefficient(
        n, imu, total, [&](std::int32_t e, int i) { return PFCUBF(z, e, i); },
        [&](std::int32_t e, int i) { return PFCUBG(z, e, i); },
        [&](std::int32_t e, int i) { return PFTPBF(z, e, i); },
        [&](std::int32_t e, int i) { return PFTPBG(z, e, i); },
        [&](std::int32_t m, int i) { return cupotnode(z, m, i); });
}

Complex cudisnodecoefs(Complex z, std::int32_t n, int imu, bool total) {
    return nodeCoefficient(
        n, imu, total, [&](std::int32_t e, int i) { return PWCUBF(z, e, i); },
        [&](std::int32_t e, int i) { return PWCUBG(z, e, i); },
        [&](std::int32_t e, int i) { return PWTPBF(z, e, i); },
        [&](std::int32_t e, int i) { return PWTPBG(z, e, i); },
        [&](std::int32_t m, int i) { return cudisnode(z, m, i); });
}

Complex cupotordercoef(Complex z, std::int32_t e, int order) {
    // The choice has to follow the tip flag, since the two functions read the stored order from
    // different pools and in different variables.
    return isTrue(custgeteltip(e)) ? cupotordertip(z, e, order) : cupotorder(z, e, order);
}

Complex cudisordercoef(Complex z, std::int32_t e, int order) {
    return isTrue(custgeteltip(e)) ? cudisordertip(z, e, order) : cudisorder(z, e, order);
}

}  // namespace zyfon
