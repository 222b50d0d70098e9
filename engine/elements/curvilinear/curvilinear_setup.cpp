/*
 * Builds the coefficient series of arc, straight and tip elements and sums them into one set of
 * totals per element. A near polynomial comes first; a correction polynomial and a far expansion
 * in negative powers are both derived from it. Element data and pool values sit in the shared
 * store behind the custget and lfcustput calls. The geometry of an element has to be set first,
 * because filling its order blocks reads the stored curvature value. After lfcusetdof or
 * lfcusetdoftip has reserved the pool places, cusumseries can be run again for new strengths,
 * since it clears the totals before adding.
 */
#include "engine/elements/curvilinear/curvilinear_setup.h"

#include <algorithm>
#include <cmath>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/curvilinear/curvilinear_geometry.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/numerics/chebyshev.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr int kCuNodeNearCount = 4;
// A cubic in LAMBDA becomes degree 6 in Z under the quadratic arc map, and the correction
// polynomial is one degree lower, which leaves 6 coefficients.
constexpr int kCuNodeCorrCount = 6;

// Node-function cubics in LAMBDA: [function F/G][imu] (slopes before scaling).
constexpr std::array<double, 4> kCuNodeF1{0.5, -0.75, 0.0, 0.25};
// F1 is 1 at LAMBDA = -1 and 0 at +1 with zero slope at both ends. F2 is 0 at both ends, with
// slope 1 at -1 and slope 0 at +1, so the two carry the value and the slope of the first node
// independently.
constexpr std::array<double, 4> kCuNodeF2{0.25, -0.25, -0.25, 0.25};
constexpr std::array<double, 4> kCuNodeG1{0.5, 0.75, 0.0, -0.25};
constexpr std::array<double, 4> kCuNodeG2{-0.25, -0.25, 0.25, 0.25};

// Appends a block of `count` values to a pool and returns its first index. The block starts at
// zero, as the store's new places do: the front end's store keeps what it held (a model before a
// RESET, strings since deleted), and a sum the solution has not made yet must add nothing.
std::int32_t reserveReal(std::int32_t count) {
    const std::int32_t first = custgetnreal() + 1;
    lfcustputnreal(custgetnreal() + count);
    for (std::int32_t i = first; i < first + count; ++i) lfcustputrealpool(i, 0.0);
    return first;
}

// Does what reserveReal does in the complex pool, which has its own count and its own indices. An
// index is therefore meaningful only together with the pool it came from.
std::int32_t reserveComplex(std::int32_t count) {
    const std::int32_t first = custgetncomplex() + 1;
    lfcustputncomplex(custgetncomplex() + count);
    for (std::int32_t i = first; i < first + count; ++i) lfcustputcomplexpool(i, Complex{});
    return first;
}

// Coefficients of a product of two real polynomials (ascending powers).
std::vector<double> multiplied(std::span<const double> a, std::span<const double> b) {
    // Neither factor may be empty, as the size is the sum of both lengths less one. Example: {1,
    // 1} times {1, -1} gives {1, 0, -1}.
    std::vector<double> c(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t k = 0; k < b.size(); ++k) c[i + k] += a[i] * b[k];
    }
    return c;
}

// Near series of order j: (1 - L^2)^2 T(j-1)(L), or on a tip L^2 (1 - L)^2 T(j-1)(L).
std::vector<double> orderNear(int j, bool tip) {
    std::vector<double> t(static_cast<std::size_t>(j));
    tpolycoef(t.data(), j);
    // Both weights have double zeros at the ends of their range (-1 and 1 for an arc, 0 and 1 for
    // a tip), so an order term changes neither the value nor the slope that the node functions set
    // there. Five weight coefficients and j from the Chebyshev polynomial give j + 4 in the
    // result.
    static constexpr std::array<double, 5> kArcWeight{1.0, 0.0, -2.0, 0.0, 1.0};
    static constexpr std::array<double, 5> kTipWeight{0.0, 0.0, 1.0, -2.0, 1.0};
    return multiplied(t, tip ? std::span<const double>(kTipWeight) : kArcWeight);
}

// P(Z) = p(LAMBDA(Z)) for LAMBDA = Z + G (Z^2 - 1), expanded exactly (Horner in polynomials).
std::vector<Complex> composedWithArc(std::span<const double> p, Complex bigG) {
    const std::size_t n = p.size();
    // Each of the n - 1 Horner steps raises the length by 2 from a start of 1, so the last
    // accumulator fills these 2n - 1 places exactly. p must hold at least one coefficient.
    std::vector<Complex> result(2 * n - 1, Complex{});
    std::vector<Complex> acc{Complex(p[n - 1])};
    for (std::size_t k = n - 1; k-- > 0;) {
        std::vector<Complex> next(acc.size() + 2, Complex{});
        for (std::size_t i = 0; i < acc.size(); ++i) {
            // One step multiplies the accumulator by G Z^2 + Z - G and then adds the next lower
            // coefficient. For p = {0, 1} a single step gives {-G, 1, G}, which is the map itself.
            next[i] -= acc[i] * bigG;
            next[i + 1] += acc[i];
            next[i + 2] += acc[i] * bigG;
        }
        next[0] += p[k];
        acc = std::move(next);
    }
    std::copy(acc.begin(), acc.end(), result.begin());
    return result;
}

// Stores the node-function coefficients and series of element e for one function and IMU.
using NearPut = Logical (*)(std::int32_t, std::int32_t, std::int32_t, const double&);
using SeriesPut = Logical (*)(std::int32_t, std::int32_t, std::int32_t, const Complex&);
void storeNodeFunction(std::int32_t e, int imu, std::array<double, 4> a, double scale, Complex bigG,
                       NearPut near, SeriesPut corr, SeriesPut expansion) {
    // Scaling comes before the series are derived, so the near, correction and far coefficients
    // all carry the same factor.
    for (double& v : a) v *= scale;
    for (int k = 1; k <= kCuNodeNearCount; ++k) near(k, imu, e, a[static_cast<std::size_t>(k - 1)]);
    const std::array<Complex, 7> c = cuseriesnear(a, bigG);
    const std::vector<Complex> q = cuseriesfcorr(c);
    for (int k = 1; k <= kCuNodeCorrCount; ++k) corr(k, imu, e, q[static_cast<std::size_t>(k - 1)]);
    const std::vector<Complex> expansionValues = cuseriesfexp(c, kCuExpansionTerms);
    for (int k = 1; k <= kCuExpansionTerms; ++k) {
        expansion(k, imu, e, expansionValues[static_cast<std::size_t>(k - 1)]);
    }
}

CuTipFunction tipFunction(std::array<double, 4> near) {
    CuTipFunction f;
    f.near = near;
    const std::vector<double> q = cutipfcorr(near);
    std::copy(q.begin(), q.end(), f.corr.begin());
    const std::vector<double> far = cutipfexp(near, kCuTipFarTerms);
    std::copy(far.begin(), far.end(), f.far.begin());
    return f;
}

std::int32_t clippedDof(std::int32_t& d) {
    // The clipped value goes back through the reference, so the caller sees the degree really
    // used. A negative degree becomes 0 without a message; one above the maximum is reported.
    if (d < 0) d = 0;
    if (d > kCuMaxDof) {
        d = kCuMaxDof;
        luwrite(kErrors, {"DEGREE OF FREEDOM FOR THIS ELEMENT IS SET TO THE MAXIMUM," +
                          format::integer(kCuMaxDof, 4)});
    }
    return d;
}

// Reserves and fills the order blocks and reserves the totals of element e.
void setOrders(std::int32_t e, std::int32_t d, bool tip) {
    lfcustputeldof(e, d);
    for (int j = 1; j <= d; ++j) {
        const std::int32_t nearCount = j + 4;
        // These counts must equal the lengths the fill loop below produces. An arc's near
        // polynomial of j + 4 coefficients becomes 2j + 7 after the map, and its correction has
        // one fewer, 2(j + 3); a tip keeps j + 4.
        const std::int32_t corrCount = tip ? j + 4 : 2 * (j + 3);
        lfcustputelnearptr(j, e, reserveReal(nearCount));
        lfcustputelnearcount(j, e, nearCount);
        lfcustputelfcorrptr(j, e, tip ? reserveReal(corrCount) : reserveComplex(corrCount));
        lfcustputelfcorrcount(j, e, corrCount);
        lfcustputelfexpptr(
            j, e, tip ? reserveReal(kCuExpansionTerms) : reserveComplex(kCuExpansionTerms));
        lfcustputelfexpcount(j, e, kCuExpansionTerms);
    }
    // Totals are sized for the longest series added to them: the node cubic when d is 0, otherwise
    // order d. For an arc with d = 2 the near blocks take 5 and 6 places and the total 6, while
    // the correction blocks take 8 and 10 and the total 10.
    const std::int32_t nearTotal = std::max(d + 4, 4);
    const std::int32_t corrTotal = tip ? nearTotal : std::max(2 * d + 6, 6);
    const std::int32_t expTotal = tip && d == 0 ? kCuTipFarTerms : kCuExpansionTerms;
    lfcustputelneartotptr(e, reserveReal(nearTotal));
    lfcustputelneartotcount(e, nearTotal);
    lfcustputelfcorrtotptr(e, tip ? reserveReal(corrTotal) : reserveComplex(corrTotal));
    lfcustputelfcorrtotcount(e, corrTotal);
    lfcustputelfexptotptr(e, tip ? reserveReal(expTotal) : reserveComplex(expTotal));
    lfcustputelfexptotcount(e, expTotal);
    // For an arc the stored value must already be final, so cusetarcelement has to run before
    // this. Changing the geometry later leaves the order blocks belonging to the old shape.
    const Complex bigG = tip ? Complex{} : custgetelbigg(e);
    for (int j = 1; j <= d; ++j) {
        const std::vector<double> p = orderNear(j, tip);
        lfcustputrealpoolvec(static_cast<std::int32_t>(p.size()), custgetelnearptr(j, e), p);
        if (tip) {
            const std::vector<double> q = cutipfcorr(p);
            const std::vector<double> far = cutipfexp(p, kCuExpansionTerms);
            lfcustputrealpoolvec(static_cast<std::int32_t>(q.size()), custgetelfcorrptr(j, e), q);
            lfcustputrealpoolvec(kCuExpansionTerms, custgetelfexpptr(j, e), far);
        } else {
            const std::vector<Complex> big = composedWithArc(p, bigG);
            const std::vector<Complex> q = cuseriesfcorr(big);
            const std::vector<Complex> far = cuseriesfexp(big, kCuExpansionTerms);
            lfcustputcomplexpoolvec(static_cast<std::int32_t>(q.size()), custgetelfcorrptr(j, e),
                                    q);
            lfcustputcomplexpoolvec(kCuExpansionTerms, custgetelfexpptr(j, e), far);
        }
    }
}

// Adds value(i) to the n pool values from `to` on (the real pool takes the real part).
template <class Get>
void addValues(std::int32_t to, std::int32_t n, bool inRealPool, Get value) {
    for (std::int32_t i = 0; i < n; ++i) {
        if (inRealPool) {
            // Values are added to what the pool holds, so totals must be cleared before a new sum.
            // Shorter series simply stop early, because equal offsets mean equal powers in every
            // block.
            lfcustputrealpool(to + i, custgetrealpool(to + i) + std::real(value(i)));
        } else {
            lfcustputcomplexpool(to + i, custgetcomplexpool(to + i) + value(i));
        }
    }
}

// Node part of the totals of a tip element: sF times tip F plus g1, g2 times tip G (IMU 1, 2).
void addTipNodePart(std::int32_t e, double sF, double g1, double g2) {
    const CuTipFunction& f = cutipfunctionf();
    const CuTipFunction& t1 = cutipfunctiong(1);
    const CuTipFunction& t2 = cutipfunctiong(2);
    const auto sum = [&](const auto& pick) {
        // pick is copied since the returned function outlives this call. The strengths and tip
        // functions can stay references, as they live until addTipNodePart returns.
        return [&, pick](std::int32_t i) {
            const auto k = static_cast<std::size_t>(i);
            return Complex(sF * pick(f)[k] + g1 * pick(t1)[k] + g2 * pick(t2)[k]);
        };
    };
    addValues(custgetelneartotptr(e), 4, true,
              sum([](const CuTipFunction& x) -> const auto& { return x.near; }));
    addValues(custgetelfcorrtotptr(e), 4, true,
              sum([](const CuTipFunction& x) -> const auto& { return x.corr; }));
    addValues(custgetelfexptotptr(e), kCuTipFarTerms, true,
              sum([](const CuTipFunction& x) -> const auto& { return x.far; }));
}

}  // namespace

CuArc cuarcofanchor(Complex z1, Complex anchor, Complex z2) {
    const Complex local = zlocal(anchor, z1, z2);
    CuArc arc;
    // b1 and b2 are the base angles at -1 and +1 of the triangle with the anchor as its apex, and
    // they change sign with the side on which the anchor lies. A local anchor of 0.5i gives
    // atan(0.5) for both.
    arc.b1 = std::atan(local.imag() / (local.real() + 1.0));
    arc.b2 = std::atan(-local.imag() / (local.real() - 1.0));
    arc.bigG = cuarcfromangles(arc.b1, arc.b2).bigG;
    return arc;
}

bool cuarcusable(Complex bigG) {
    // The derivative of the arc map, 1 + 2GZ, vanishes at Z = -1/(2G). An arc is accepted when
    // that point lies on or outside the unit circle, so |G| = 0.5 still passes and |G| = 0.6 does
    // not; G = 0 passes because the quotient is infinite.
    return !(1.0 / (2.0 * std::abs(bigG)) < 1.0);
}

void cusetarcelement(std::int32_t e) {
    lfcustputeltip(e, kFalse);
    const Complex z1 = custgetelz(e);
    const Complex z2 = custgetelz(e + 1);
    const double length = std::abs(z2 - z1);
    lfcustputelstraightlength(e, length);
    lfcustputelslope(e, std::atan2((z2 - z1).imag(), (z2 - z1).real()));
    Complex bigG{};
    // Half the chord is the length per unit of LAMBDA on a straight element, whose range -1 to 1
    // spans the chord. It turns a slope per unit length into a slope in LAMBDA.
    double sF = length / 2.0;
    double sG = length / 2.0;
    if (!isTrue(custgetelstraight(e))) {
        const CuArc arc = cuarcofanchor(z1, custgetelanchor(e), z2);
        bigG = arc.bigG;
        lfcustputelbigg(e, bigG);
        // With equal angles b both factors reduce to length * cos(b) / 2: a length of 10 and b =
        // atan(0.5) give about 4.47. The sines in the denominators are zero for a straight
        // element, which is why that case keeps the half chord.
        sF = length * std::sin(arc.b1 + arc.b2) / (4.0 * std::sin(arc.b2));
        sG = length * std::sin(arc.b1 + arc.b2) / (4.0 * std::sin(arc.b1));
        if (!cuarcusable(bigG)) {
            DUMPMODELANDSTOP(FixedText<kBridgeMessageLength>("MODULUS OF GAMMA TO LARGE").view());
        }
        lfcustputeldymima(e, cudymima(bigG));
    } else {
        lfcustputelbigg(e, bigG);
        lfcustputeldymima(e, 0.0);
    }
    for (int imu = 1; imu <= 2; ++imu) {
        storeNodeFunction(e, imu, imu == 1 ? kCuNodeF1 : kCuNodeF2, imu == 1 ? 1.0 : sF, bigG,
                          lfcustputelfnear, lfcustputelffcorr, lfcustputelffexp);
        storeNodeFunction(e, imu, imu == 1 ? kCuNodeG1 : kCuNodeG2, imu == 1 ? 1.0 : sG, bigG,
                          lfcustputelgnear, lfcustputelgfcorr, lfcustputelgfexp);
    }
}

// Marks the element as a tip, which steers later sums to the real pool. No node functions are
// stored, because tip elements share those of cutipfunctionf and cutipfunctiong and the length
// enters in cusumseries.
void cusetstraightelement(std::int32_t e) {
    lfcustputeltip(e, kTrue);
    const Complex d = custgetelz(e + 1) - custgetelz(e);
    lfcustputelstraightlength(e, std::abs(d));
    lfcustputelslope(e, std::atan2(d.imag(), d.real()));
}

// Writes out by hand, for a cubic, the expansion that composedWithArc does for any degree. With g
// = 0 the result is the cubic itself followed by three zeros, so straight elements need no
// separate path.
std::array<Complex, 7> cuseriesnear(std::span<const double, 4> a, Complex g) {
    const Complex g2 = g * g;
    const Complex g3 = g2 * g;
    return {a[0] - a[1] * g + a[2] * g2 - a[3] * g3,
            a[1] - 2.0 * a[2] * g + 3.0 * a[3] * g2,
            a[2] + (a[1] - 3.0 * a[3]) * g - 2.0 * a[2] * g2 + 3.0 * a[3] * g3,
            a[3] + 2.0 * a[2] * g - 6.0 * a[3] * g2,
            3.0 * a[3] * g + a[2] * g2 - 3.0 * a[3] * g3,
            3.0 * a[3] * g2,
            a[3] * g3};
}

// Gives the polynomial that cancels the non-negative powers of p(Z) ln((Z-1)/(Z+1)) at large Z.
// The logarithm expands as -2 times the sum of Z^-m / m over odd m, hence the step of 2. For p =
// {0, 1} the product tends to -2 and q is {2}; a constant or empty p gives an empty result.
std::vector<Complex> cuseriesfcorr(std::span<const Complex> p) {
    const int k = static_cast<int>(p.size()) - 1;
    std::vector<Complex> q(static_cast<std::size_t>(std::max(k, 0)), Complex{});
    for (int d = 0; d < k; ++d) {
        for (int m = 1; d + m <= k; m += 2) {
            q[static_cast<std::size_t>(d)] += 2.0 * p[static_cast<std::size_t>(d + m)] / double(m);
        }
    }
    return q;
}

// Gives the coefficients of Z^-1 to Z^-count that remain once the polynomial of cuseriesfcorr is
// added. For p = {0, 1} the first is 0 and the second is -2/3.
std::vector<Complex> cuseriesfexp(std::span<const Complex> p, int count) {
    const int k = static_cast<int>(p.size()) - 1;
    std::vector<Complex> e(static_cast<std::size_t>(count), Complex{});
    for (int j = 1; j <= count; ++j) {
        // j | 1 is the smallest odd number not below j (4 gives 5, 5 stays 5), as the logarithm
        // has odd powers alone. The loop ends where p has no more coefficients.
        for (int o = j | 1; o - j <= k; o += 2) {
            e[static_cast<std::size_t>(j - 1)] -=
                2.0 * p[static_cast<std::size_t>(o - j)] / double(o);
        }
    }
    return e;
}

// The tip counterpart of cuseriesfcorr, for sqrt(L) p(L) ln((sqrt(L)-1)/(sqrt(L)+1)). The root
// makes the odd powers of the logarithm combine into whole powers of L, so q is as long as p. For
// p = {1} it is {2}.
std::vector<double> cutipfcorr(std::span<const double> p) {
    const int n = static_cast<int>(p.size());
    std::vector<double> q(static_cast<std::size_t>(n), 0.0);
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= k; ++i) {
            q[static_cast<std::size_t>(k - i)] +=
                2.0 * p[static_cast<std::size_t>(k - 1)] / (2 * i - 1);
        }
    }
    return q;
}

std::vector<double> cutipfexp(std::span<const double> p, int count) {
    const int n = static_cast<int>(p.size());
    std::vector<double> f(static_cast<std::size_t>(count), 0.0);
    for (int k = 1; k <= n; ++k) {
        // Continues the sum of cutipfcorr at the first i that gives a negative power, L^-(i-k),
        // and stops after count of them. For p = {1} the first coefficient is -2/3.
        for (int i = k + 1; i - k <= count; ++i) {
            f[static_cast<std::size_t>(i - k - 1)] -=
                2.0 * p[static_cast<std::size_t>(k - 1)] / (2 * i - 1);
        }
    }
    return f;
}

const CuTipFunction& cutipfunctionf() {
    // The cubic is (1 - L)^3, which is 1 at the tip, L = 0, and vanishes with its first two
    // derivatives at L = 1. It is built on the first call and kept, so the reference stays valid.
    static const CuTipFunction f = tipFunction({1.0, -3.0, 3.0, -1.0});
    return f;
}

const CuTipFunction& cutipfunctiong(int imu) {
    // The first cubic has value 1 and slope -1/2 at L = 1, so its product with sqrt(L) has value 1
    // and slope 0 there. The second has value 0 and slope 1. Together they carry the value and the
    // slope at the node away from the tip.
    static const CuTipFunction g1 = tipFunction({0.0, 35.0 / 8.0, -21.0 / 4.0, 15.0 / 8.0});
    static const CuTipFunction g2 = tipFunction({0.0, -2.5, 4.0, -1.5});
    return imu == 1 ? g1 : g2;
}

// Must count exactly what setOrders reserves for one element, with the same limits on d. An arc
// with d = 2 needs 6 for the near total plus 5 and 6 for the orders, 17 in all; tips add their
// correction and far blocks, which also live in the real pool.
std::int32_t cupoolrealneed(bool tip, std::int32_t d) {
    d = std::clamp(d, 0, kCuMaxDof);
    std::int32_t n = std::max(d + 4, 4);
    if (tip) n += std::max(d + 4, 4) + (d == 0 ? kCuTipFarTerms : kCuExpansionTerms);
    for (int j = 1; j <= d; ++j) n += (j + 4) + (tip ? j + 4 + kCuExpansionTerms : 0);
    return n;
}

std::int32_t cupoolcomplexneed(bool tip, std::int32_t d) {
    // Tip elements keep their series in the real pool, so they take nothing here.
    if (tip) return 0;
    d = std::clamp(d, 0, kCuMaxDof);
    std::int32_t n = std::max(2 * d + 6, 6) + kCuExpansionTerms;
    for (int j = 1; j <= d; ++j) n += 2 * (j + 3) + kCuExpansionTerms;
    return n;
}

// Returns kTrue even when d was clipped, so a caller has to look at d to notice. The choice
// between this and lfcusetdoftip must agree with the stored tip flag, which later decides the pool
// that the totals' indices refer to.
Logical lfcusetdof(std::int32_t e, std::int32_t& d) {
    setOrders(e, clippedDof(d), false);
    return kTrue;
}

Logical lfcusetdoftip(std::int32_t e, std::int32_t& d) {
    setOrders(e, clippedDof(d), true);
    return kTrue;
}

// Clears the totals of the string's elements and leaves the order blocks alone, as cusumseries
// reads those again.
void curesetseries(std::int32_t s) {
    const std::int32_t first = custgetstrelptr(s);
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        const bool tip = isTrue(custgeteltip(e));
        for (std::int32_t i = 0; i < custgetelneartotcount(e); ++i) {
            lfcustputrealpool(custgetelneartotptr(e) + i, 0.0);
        }
        for (const auto& [ptr, count] :
             {std::pair{custgetelfcorrtotptr(e), custgetelfcorrtotcount(e)},
              std::pair{custgetelfexptotptr(e), custgetelfexptotcount(e)}}) {
            for (std::int32_t i = 0; i < count; ++i) {
                // The same index names different places in the two pools, so the flag must pick
                // the pool used at reservation. The near total above needs no test, being real for
                // both kinds.
                if (tip) {
                    lfcustputrealpool(ptr + i, 0.0);
                } else {
                    lfcustputcomplexpool(ptr + i, Complex{});
                }
            }
        }
    }
}

void cusumseries(std::int32_t s) {
    curesetseries(s);
    const std::int32_t first = custgetstrelptr(s);
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        const bool tip = isTrue(custgeteltip(e));
        if (tip) {
            const double length = custgetelstraightlength(e);
            // Zero here makes node e the tip; otherwise the tip is at e + 1 and the nodes swap
            // roles. Running the element backwards flips both the function and the coordinate, so
            // the value takes a minus sign while the slope keeps its own. Slopes are multiplied by
            // the length because the shared tip functions are unscaled.
            if (custgeticueltprev(e) == 0) {
                addTipNodePart(e, custgetnodestrength(2, e), custgetnodestrength(1, e + 1),
                               length * custgetnodestrength(2, e + 1));
            } else {
                addTipNodePart(e, custgetnodestrength(2, e + 1), -custgetnodestrength(1, e),
                               length * custgetnodestrength(2, e));
            }
        } else {
            // The order matches F1, F2, G1, G2. Slope strengths enter without a length factor,
            // since cusetarcelement already scaled the stored slope functions.
            const std::array<double, 4> ns{custgetnodestrength(1, e), custgetnodestrength(2, e),
                                           custgetnodestrength(1, e + 1),
                                           custgetnodestrength(2, e + 1)};
            addValues(custgetelneartotptr(e), kCuNodeNearCount, true, [&](std::int32_t i) {
                return Complex(
                    ns[0] * custgetelfnear(i + 1, 1, e) + ns[1] * custgetelfnear(i + 1, 2, e) +
                    ns[2] * custgetelgnear(i + 1, 1, e) + ns[3] * custgetelgnear(i + 1, 2, e));
            });
            addValues(custgetelfcorrtotptr(e), kCuNodeCorrCount, false, [&](std::int32_t i) {
                return ns[0] * custgetelffcorr(i + 1, 1, e) + ns[1] * custgetelffcorr(i + 1, 2, e) +
                       ns[2] * custgetelgfcorr(i + 1, 1, e) + ns[3] * custgetelgfcorr(i + 1, 2, e);
            });
            addValues(custgetelfexptotptr(e), kCuExpansionTerms, false, [&](std::int32_t i) {
                return ns[0] * custgetelffexp(i + 1, 1, e) + ns[1] * custgetelffexp(i + 1, 2, e) +
                       ns[2] * custgetelgfexp(i + 1, 1, e) + ns[3] * custgetelgfexp(i + 1, 2, e);
            });
        }
        for (int j = 1; j <= custgeteldof(e); ++j) {
            const double c = custgetelcoef(j, e);
            // Both helpers turn a block's first index into a function of the offset, weighted by
            // the coefficient of order j. The captures are copies because the returned function is
            // used after the helper has finished.
            const auto fromReal = [c](std::int32_t from) {
                return [c, from](std::int32_t i) { return Complex(c * custgetrealpool(from + i)); };
            };
            const auto fromComplex = [c](std::int32_t from) {
                return [c, from](std::int32_t i) { return c * custgetcomplexpool(from + i); };
            };
            addValues(custgetelneartotptr(e), custgetelnearcount(j, e), true,
                      fromReal(custgetelnearptr(j, e)));
            if (tip) {
                addValues(custgetelfcorrtotptr(e), custgetelfcorrcount(j, e), true,
                          fromReal(custgetelfcorrptr(j, e)));
                addValues(custgetelfexptotptr(e), custgetelfexpcount(j, e), true,
                          fromReal(custgetelfexpptr(j, e)));
            } else {
                addValues(custgetelfcorrtotptr(e), custgetelfcorrcount(j, e), false,
                          fromComplex(custgetelfcorrptr(j, e)));
                addValues(custgetelfexptotptr(e), custgetelfexpcount(j, e), false,
                          fromComplex(custgetelfexpptr(j, e)));
            }
        }
    }
}

}  // namespace zyfon
