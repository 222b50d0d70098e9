/*
 * Divides the influence of four-sided area-sinks among superblock boxes. An element consists of
 * four side pieces and one logarithm; for each box a piece is either added to the box's series or
 * listed for direct evaluation. arboxsetup has to run first, because arboxes uses its side
 * coefficients and circles, and arboxes has to take the layers of a box in ascending order from 1,
 * because their entries are packed one after another in QvAr. arpotentialbox and ardischargebox
 * return only the listed part, without the series. Strengths are fixed in the series when it is
 * built but read afresh for listed pieces, so a changed strength needs the boxes rebuilt.
 */
#include "engine/elements/areasink/areasink_boxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/areasink/areasink_influence.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/common/log_series.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_store.h"
#include "engine/model/superblock.h"
#include "engine/numerics/polynomial.h"
#include "engine/numerics/series.h"

namespace zyfon {

namespace {

constexpr int kArSides = 4;
constexpr int kArWholePiece = 5;  // the element's logarithm
constexpr int kArOutsideLimit = QvArRecord::kMaxElements;
constexpr ComplexF kArIPiBox(0.0f, 3.14159274f);
constexpr ComplexF kAr2IPiBox(0.0f, 6.28318548f);

// Turns a point relative to the centre so that side 1 runs parallel to the x axis.
ComplexF arrotation(int i) {
    // The result is |d|/d, a factor of length one, so multiplying by it turns a point without
    // scaling it.
    const ComplexF d = QvAr.arz[i][1] - QvAr.arz[i][0];
    return arquotient(ComplexF(std::abs(d), 0.0f), d);
}

ComplexF arlocalpoint(ComplexF z, int i) {
    return (z - QvAr.arzc[i]) * arrotation(i);
}

// Corner k (1..4, cyclic) of element i.
ComplexF arCorner(int i, int k) {
    return QvAr.arz[i][static_cast<std::size_t>((k - 1) % kArSides)];
}

// -i/(2 pi) in single precision, the factor of every side.
ComplexF arSideFactor() {
    return {0.0f, -QvAr.arrtwopi};
}

// The element's area divided by 2 pi: the strength of its logarithm.
float arAreaFactor(int i) {
    return QvAr.arscale[i] * (QvAr.artrap1[i] + QvAr.artrap2[i]);
}

// Terms of a side's far series that exist: at most the twelve stored, none when the count read
// is zero.
int arFarTerms() {
    return std::clamp(QvAr.arsbterms, 0, QvArRecord::kSideFarTerms);
}

// Side coefficients of every element: C1..C5 of each side and its far series in 1/Z.
void arsidecoef() {
    // On a side, Z runs from -1 at its start to 1 at its end, and the polynomial P = C1 + C2 Z +
    // C3 Z^2 has real part -x^2/2, with x the local coordinate. The jump of its logarithm across
    // the side thus balances the x^2/2 that arpotentialinside adds within the element. For a side
    // from (-1,-1) to (1,-1), C1 = 0, C2 = 0 and C3 = -0.5, so P = -x^2/2 there.
    QvArRecord& s = QvAr;
    const int terms = arFarTerms();
    for (int i = 1; i <= s.nar; ++i) {
        std::array<ComplexF, kArSides + 1> w{};
        for (int k = 1; k <= kArSides; ++k) {
            w[static_cast<std::size_t>(k - 1)] = arlocalpoint(arCorner(i, k), i);
        }
        w[kArSides] = w[0];
        // Running value of minus the integral of x dy along the sides already passed. As the
        // imaginary part of C1 it makes P at the end of one side equal P at the start of the next,
        // which the corner form in arpotentialfar relies on. Around the whole element it does not
        // return to zero; the remainder at corner 1 is what the element's logarithm takes up.
        float area = 0.0f;
        for (int k = 1; k <= kArSides; ++k) {
            const ComplexF a = w[static_cast<std::size_t>(k - 1)];
            const ComplexF b = w[static_cast<std::size_t>(k)];
            const float xa = a.real();
            const float xb = b.real();
            const ComplexF d = b - a;
            const ComplexF c3 = -(xb - xa) * d / 8.0f;
            const ComplexF c2 = -(xa + xb) * d / 4.0f;
            const ComplexF c1 =
                -(xb + 3.0f * xa) * d / 8.0f - xa * xa / 2.0f + ComplexF(0.0f, 1.0f) * area;
            auto& near = s.arsbcoef[static_cast<std::size_t>(i)][static_cast<std::size_t>(k - 1)];
            // The last two entries, 2 C3 and 2 C2, form the polynomial added beside the logarithm;
            // it cancels the growing and constant parts of P log((Z-1)/(Z+1)) far away.
            near = {c1, c2, c3, 2.0f * c3, 2.0f * c2};
            if (k < kArSides) area -= (xb + xa) * (b.imag() - a.imag()) / 2.0f;
            auto& far = s.arsbfarcoef[static_cast<std::size_t>(i)][static_cast<std::size_t>(k - 1)];
            // Entries past the series stay zero: the discharge's derivative reads one further.
            far.fill(ComplexF());
            // Expands log((Z-1)/(Z+1)) as -2 (1/Z + 1/(3 Z^3) + ...) and multiplies by P. Even
            // powers come from C2 alone and odd ones from C1 and C3. The constant term is zero, so
            // j starts at 1 and a count of twelve fills powers 1 to 11.
            for (int j = 1; j <= terms - 1; ++j) {
                const auto jf = static_cast<float>(j);
                far[static_cast<std::size_t>(j)] =
                    j % 2 == 0 ? -2.0f * c2 / (jf + 1.0f) : -2.0f * (c3 / (jf + 2.0f) + c1 / jf);
            }
        }
    }
}

// Laurent coefficients about zc, in R/(z - zc), of Q P(Z) log((z - b)/(z - a)) for a side whose
// polynomial part cancels far away: out[0] (log) = out[1] (constant) = 0, out[j + 1] the
// coefficient of the power j.
void arsidelaurent(Complex q, const std::array<Complex, 3>& p, Complex zc, Complex a, Complex b,
                   double radius, std::span<Complex> out) {
    // Rewrites P as a polynomial in z - zc, using Z = (z - zc)/half - h. The logarithm then
    // expands in powers of a - zc and b - zc, and the factors z - zc and (z - zc)^2 move terms j +
    // 1 and j + 2 down to power j.
    const Complex half = (b - a) / 2.0;
    const Complex h = ((a + b) / 2.0 - zc) / half;
    const Complex c0 = p[0] - h * p[1] + h * h * p[2];
    const Complex c1 = (p[1] - 2.0 * h * p[2]) / half;
    const Complex c2 = p[2] / (half * half);
    const Complex da = a - zc;
    const Complex db = b - zc;
    std::fill(out.begin(),
              out.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, out.size())),
              Complex());
    Complex pa = da;
    Complex pb = db;
    double scale = 1.0;
    for (std::size_t j = 1; j + 1 < out.size(); ++j) {
        const double jd = static_cast<double>(j);
        // Dividing by the radius once per step turns the coefficient of 1/(z - zc)^j into that of
        // (R/(z - zc))^j.
        scale /= radius;
        const Complex pa1 = pa * da;
        const Complex pb1 = pb * db;
        const Complex pa2 = pa1 * da;
        const Complex pb2 = pb1 * db;
        out[j + 1] =
            q * scale *
            (c0 * (pa - pb) / jd + c1 * (pa1 - pb1) / (jd + 1.0) + c2 * (pa2 - pb2) / (jd + 2.0));
        pa = pa1;
        pb = pb1;
    }
}

// Signed element number of a box entry, or 0 when the element takes no part in the layer: +1 on
// the top of the layer, -1 on its bottom.
int arLayerSign(int i, int layer, int layers) {
    const QvArRecord& s = QvAr;
    if (arelementkind(i) != AreaSinkKind::kLeaky) {
        if (s.arlayer[i] != layer) return 0;
        return s.arside[i] == 1 ? 1 : -1;
    }
    // A leaky element on the boundary above the layer (h = 1) or below it (h = 2).
    const int h = s.arside[i] - layer + 2;
    if (h == 1 && layer > 1) return 1;
    if (h == 2 && (layer == 1 || layer < layers)) return -1;
    return 0;
}

// Stores the listed element with its near pieces and flags as entry t of the box.
void arListEntry(const SuperblockBox& box, int t, int entry, const std::array<bool, 6>& near,
                 int i) {
    QvArRecord& s = QvAr;
    const auto b = static_cast<std::size_t>(box.number);
    const auto e = static_cast<std::size_t>(t);
    int pieces = 0;
    // Near pieces are packed from index 1 in ascending order, so the stored count is enough to
    // read them back.
    for (int piece = 1; piece <= kArWholePiece; ++piece) {
        if (!near[static_cast<std::size_t>(piece)]) continue;
        ++pieces;
        if (box.outside) {
            s.aroutpiece[e][static_cast<std::size_t>(pieces)] = piece;
        } else {
            s.arboxpiece[static_cast<std::size_t>(pieces)][b][e] = piece;
        }
    }
    std::array<ComplexF, kArSides> corners{};
    for (int k = 1; k <= kArSides; ++k) corners[static_cast<std::size_t>(k - 1)] = arCorner(i, k);
    Logical partly = kFalse;
    Logical inner = kFalse;
    const bool crossing = isTrue(sbpolygonbox(box.number, kArSides, corners, s.arzc[i], s.arrin[i],
                                              s.arrout[i], partly, inner));
    // Marks entries for which the answer can differ from point to point in the box, so that
    // evaluation tests each point against the element. The inner flag instead makes evaluation add
    // the inside term without a test.
    const Logical check = toLogical(isTrue(partly) || crossing);
    if (box.outside) {
        s.aroutentry[e] = entry;
        s.aroutnpiece[e] = pieces;
        s.aroutcheck[e] = check;
    } else {
        s.arboxentry[b][e] = entry;
        s.arboxnpiece[b][e] = pieces;
        s.arboxnear[b][e] = inner;
        s.arboxcheck[b][e] = check;
    }
}

// The entries of the box for the layer: f(entry, pieces, near, check) for each, with pieces the
// list of piece numbers.
template <typename F>
void arForEachEntry(int box, int layer, F f) {
    const QvArRecord& s = QvAr;
    if (box < 1 || box > kMaxBoxSlots || layer < 1 || layer > QvArRecord::kLayers) return;
    const auto b = static_cast<std::size_t>(box);
    const int m = s.arboxcount[b][static_cast<std::size_t>(layer)];
    if (m <= 0) return;
    // The outside box keeps its entries in arrays of its own with a larger limit; aroutsidebox,
    // set by arboxes, tells which arrays to read.
    const bool outside = box == s.aroutsidebox;
    // Entries of all layers lie in one run per box, so a layer starts after the counts of the
    // layers above it. With counts 3, 2 and 4, layer 3 occupies entries 6 to 9.
    int first = 0;
    for (int l = 1; l < layer; ++l) first += s.arboxcount[b][static_cast<std::size_t>(l)];
    const int last = std::min(first + m, outside ? kArOutsideLimit : kMaxNearPerBox);
    for (int t = first + 1; t <= last; ++t) {
        const auto e = static_cast<std::size_t>(t);
        std::array<int, kArWholePiece> pieces{};
        if (outside) {
            const int n = s.aroutnpiece[e];
            for (int l = 1; l <= n; ++l) {
                pieces[static_cast<std::size_t>(l - 1)] =
                    s.aroutpiece[e][static_cast<std::size_t>(l)];
            }
            f(s.aroutentry[e], std::span<const int>(pieces.data(), static_cast<std::size_t>(n)),
              false, isTrue(s.aroutcheck[e]));
        } else {
            const int n = s.arboxnpiece[b][e];
            for (int l = 1; l <= n; ++l) {
                pieces[static_cast<std::size_t>(l - 1)] =
                    s.arboxpiece[static_cast<std::size_t>(l)][b][e];
            }
            f(s.arboxentry[b][e], std::span<const int>(pieces.data(), static_cast<std::size_t>(n)),
              isTrue(s.arboxnear[b][e]), isTrue(s.arboxcheck[b][e]));
        }
    }
}

}  // namespace

// Prepares everything arboxes depends on: emptied lists, side coefficients, and the circles that
// arListEntry passes to the box test. It has to run again after corners change, since all of these
// derive from them.
void arboxsetup() {
    QvArRecord& s = QvAr;
    // A build that stops at an overflowing box leaves the boxes after it empty, not with the
    // lists of an earlier layout (whose outside pseudo-box may now be a regular box).
    s.arboxtotal.fill(0);
    for (auto& counts : s.arboxcount) counts.fill(0);
    if (s.nar == 0) return;
    arsidecoef();
    for (int i = 1; i <= s.nar; ++i) {
        ComplexF centre;
        bnnodecircles(centre, s.arrin[i], s.arrout[i], kArSides, s.arz[i]);
    }
}

// Fills work with the series of one piece for unit strength: in powers of R/(z - centre) for the
// outside box, otherwise a Taylor series about the box centre. The caller applies sign and
// strength. An empty work span is left alone.
void arpieceseries(int i, int piece, const SuperblockBox& box, std::span<Complex> work) {
    if (work.empty()) return;
    const QvArRecord& s = QvAr;
    const Complex centre(box.centre);
    if (piece == kArWholePiece) {
        const Complex q(static_cast<double>(arAreaFactor(i)));
        const Complex z1(arCorner(i, 1));
        // The piece is q log((z - z1)/(z2 - z1)), so the fixed denominator becomes this constant.
        const Complex c = -q * std::log(Complex(arCorner(i, 2)) - z1);
        if (box.outside) {
            arloglaurent(q, c, centre, z1, box.outsideRadius, work);
        } else {
            arlogtaylor(q, c, centre, z1, box.radius, work);
        }
        return;
    }
    const Complex a(arCorner(i, piece));
    const Complex b(arCorner(i, piece + 1));
    const auto& coef = s.arsbcoef[static_cast<std::size_t>(i)][static_cast<std::size_t>(piece - 1)];
    const Complex q(arSideFactor());
    const std::array<Complex, 3> p{Complex(coef[0]), Complex(coef[1]), Complex(coef[2])};
    if (box.outside) {
        arsidelaurent(q, p, centre, a, b, box.outsideRadius, work);
        return;
    }
    // With t = z - centre, the side coordinate is Z = u + m t. Substituting it turns P and its
    // companion 2 C2 + 2 C3 Z into polynomials in t, the form the Taylor routine is given.
    const Complex m = 2.0 / (b - a);
    const Complex u = (centre - (a + b) / 2.0) * m;
    const Complex c4(coef[3]);
    const Complex c5(coef[4]);
    const std::array<Complex, 3> poly{p[0] + p[1] * u + p[2] * u * u, m * (p[1] + 2.0 * p[2] * u),
                                      m * m * p[2]};
    const std::array<Complex, 3> companion{c5 + c4 * u, c4 * m, Complex()};
    std::array<Complex, kMaxBoxTerms> scratch{};
    const int n = static_cast<int>(std::min<std::size_t>(work.size(), scratch.size()));
    seriessegtaylor(n, 3, poly.data(), companion.data(), q, centre, a, b, work.data(), box.radius,
                    scratch.data());
}

// Sorts the pieces of each element that acts in the layer between series and list. Series is added
// to, not cleared, so the caller supplies its starting values. A false result means a number out
// of range or a full list; after a full list, series and entries are incomplete, the far pieces of
// the refused element having been added already.
bool arboxes(int layer, const SuperblockBox& box, std::span<Complex> work,
             std::span<Complex> series) {
    QvArRecord& s = QvAr;
    const int number = box.number;
    if (number < 1 || number > kMaxBoxSlots || layer < 1 || layer > QvArRecord::kLayers) {
        return false;
    }
    const auto b = static_cast<std::size_t>(number);
    // Layer 1 starts the box afresh: no count of an earlier build stays for a layer not built now.
    if (layer == 1) {
        s.arboxtotal[b] = 0;
        s.arboxcount[b] = {};
    }
    if (box.outside) s.aroutsidebox = number;
    s.arboxcount[b][static_cast<std::size_t>(layer)] = 0;
    if (s.nar == 0) return true;
    const int layers = aqnlayers();
    const int limit = box.outside ? kArOutsideLimit : kMaxNearPerBox;
    // Bounded by the shorter span, so that adding coef into series cannot run past either.
    const std::span<Complex> coef = work.first(std::min(work.size(), series.size()));
    for (int i = 1; i <= s.nar; ++i) {
        const int sign = arLayerSign(i, layer, layers);
        if (sign == 0) continue;
        s.arsign[i] = sign;
        const double strength = sign * static_cast<double>(s.arsigma[i]);
        std::array<bool, 6> near{};
        bool allFar = true;
        const auto addSeries = [&](int piece) {
            arpieceseries(i, piece, box, coef);
            for (std::size_t k = 0; k < coef.size(); ++k) series[k] += strength * coef[k];
        };
        for (int k = 1; k <= kArSides; ++k) {
            const float width = s.arsidelen[i][static_cast<std::size_t>(k - 1)];
            if (box.farLine(arCorner(i, k), arCorner(i, k + 1), s.arsbfar, width)) {
                addSeries(k);
            } else {
                allFar = false;
                near[static_cast<std::size_t>(k)] = true;
            }
        }
        // The logarithm is singular only at corner 1, so its distance is judged from that point,
        // with the length of side 1 as its width.
        if (box.farPoint(arCorner(i, 1), s.arsbfar, s.arsidelen[i][0])) {
            addSeries(kArWholePiece);
        } else {
            allFar = false;
            near[kArWholePiece] = true;
        }
        // An element with all five pieces in the series needs no entry; one near piece is enough
        // to list it, with only its near pieces named.
        if (allFar) continue;
        const int t = s.arboxtotal[b] + 1;
        if (t > limit) {
            luwrite(kErrors, {"+++THE NR. OF AREA-SINKS IN BOX NR " + format::integer(number, 4) +
                              ",EXCEEDS THE MAXIMUMOF " + format::integer(limit, 4) + "+++"});
            return false;
        }
        s.arboxtotal[b] = t;
        ++s.arboxcount[b][static_cast<std::size_t>(layer)];
        // The sign travels in the entry number: element 7 acting on the layer's bottom is stored
        // as -7, and evaluation recovers both element and sign from it.
        arListEntry(box, t, i * sign, near, i);
    }
    return true;
}

// Value of one piece at z for unit strength. Sets corner, and never clears it, when z lies within
// artol of a corner the piece handles; the corner forms give the limit from inside the element, so
// the caller then has to add the inside term.
ComplexF arpotentialfar(int piece, ComplexF z, int i, bool& corner) {
    const QvArRecord& s = QvAr;
    const float tol = s.artol;
    if (piece == kArWholePiece) {
        const ComplexF z1 = arCorner(i, 1);
        const ComplexF z2 = arCorner(i, 2);
        const float k = arAreaFactor(i);
        if (std::abs(z - z1) < tol) {
            // At corner 1 the logarithm of the first side and of the last side's end-corner form
            // leave log((z - z2)/(z2 - z1)), log(-1) there, besides the -2 of their polynomial
            // parts; the side lengths do not enter.
            corner = true;
            return k * (kArIPiBox - 2.0f);
        }
        return k * std::log(arquotient(z - z1, z2 - z1));
    }
    const ComplexF a = arCorner(i, piece);
    const ComplexF b = arCorner(i, piece + 1);
    const ComplexF m = arSideFactor();
    const auto& c = s.arsbcoef[static_cast<std::size_t>(i)][static_cast<std::size_t>(piece - 1)];
    const ComplexF zs = zlocals(z, a, b);
    // Far from the side the logarithm and polynomial terms are large and nearly cancel, which
    // costs digits in single precision; the series in 1/Z has that cancellation already carried
    // out.
    if (std::abs(zs) > 2.0f * s.arsbfar) {
        const int n = arFarTerms();
        if (n == 0) return {};
        const auto& far =
            s.arsbfarcoef[static_cast<std::size_t>(i)][static_cast<std::size_t>(piece - 1)];
        return m * cpolyvals(n, far.data(), arquotient(ComplexF(1.0f, 0.0f), zs));
    }
    // Holds the joint limit of this side and the next. Both polynomials have the value C1 + C2 +
    // C3 at the shared corner, so the singular log(z - b) drops out and log((z - n)/(z - a))
    // remains. Their companion parts combine to 2 (next C1 - C1).
    if (std::abs(z - b) < tol) {
        corner = true;
        const ComplexF n = arCorner(i, piece + 2);
        const ComplexF next =
            s.arsbcoef[static_cast<std::size_t>(i)][static_cast<std::size_t>(piece % kArSides)][0];
        const ComplexF zq = zlocals(b, a, n);
        // Joining two logarithms can lose a full turn. For corners a = 0, b = 1, n = 1 + i the
        // quotient gives -i pi/2, while the two angles seen from inside add up to 3 i pi/2; adding
        // 2 i pi restores this.
        const ComplexF branch = zq.imag() < 0.0f ? kAr2IPiBox : ComplexF();
        return m * ((std::log(arquotient(z - n, z - a)) + branch) * (c[0] + c[1] + c[2]) +
                    2.0f * (next - c[0]));
    }
    // Zero because the preceding side's end-corner form already contains this side's share; a
    // value here would count it twice.
    if (std::abs(z - a) < tol) {
        corner = true;
        return {};
    }
    const ComplexF one(1.0f, 0.0f);
    return m * ((c[0] + c[1] * zs + c[2] * zs * zs) * std::log(arquotient(zs - one, zs + one)) +
                2.0f * (c[1] + c[2] * zs));
}

// Minus the derivative by z of the piece that arpotentialfar evaluates, for unit strength. It
// reports no corner: near one, the point is moved by artol instead, since the derivative is
// singular there.
ComplexF ardischargefar(int piece, ComplexF z, int i) {
    const QvArRecord& s = QvAr;
    const float tol = s.artol;
    if (piece == kArWholePiece) {
        const ComplexF z1 = arCorner(i, 1);
        const ComplexF point = std::abs(z - z1) < tol ? z1 + tol : z;
        return arquotient(ComplexF(-arAreaFactor(i), 0.0f), point - z1);
    }
    const ComplexF a = arCorner(i, piece);
    const ComplexF b = arCorner(i, piece + 1);
    // Combines the minus sign, the side factor -i/(2 pi) and dZ/dz = 2/(b - a).
    const ComplexF g = arquotient(ComplexF(0.0f, 2.0f * s.arrtwopi), b - a);
    const ComplexF zs = zlocals(z, a, b);
    if (std::abs(zs) > 2.0f * s.arsbfar) {
        // The derivative of the series reads one coefficient past its terms; the table holds
        // twelve, so the derivative of a twelve-term series stops at the twelfth.
        const int n = std::min(arFarTerms(), QvArRecord::kSideFarTerms - 1);
        if (n == 0) return {};
        const auto& far =
            s.arsbfarcoef[static_cast<std::size_t>(i)][static_cast<std::size_t>(piece - 1)];
        return g * cpolyderivinvs(n, far.data() + 1, arquotient(ComplexF(1.0f, 0.0f), zs));
    }
    ComplexF point = z;
    if (std::abs(z - a) < tol) {
        point = a + tol;
    } else if (std::abs(z - b) < tol) {
        point = b + tol;
    }
    const ComplexF zl = zlocals(point, a, b);
    const auto& c = s.arsbcoef[static_cast<std::size_t>(i)][static_cast<std::size_t>(piece - 1)];
    const ComplexF one(1.0f, 0.0f);
    // Joins P times the logarithm's derivative 2/(Z^2 - 1) with the companion's derivative 2 C3
    // over one denominator. The derivative of P times the logarithm is added on the return line.
    const ComplexF rational =
        arquotient(4.0f * c[2] * zl * zl + 2.0f * c[1] * zl + 2.0f * (c[0] - c[2]), zl * zl - one);
    return g * (rational + (2.0f * c[2] * zl + c[1]) * std::log(arquotient(zl - one, zl + one)));
}

// Particular solution for unit strength, varying only along the direction of side 1. It must use
// the same centre and rotation as arsidecoef, or its jump at the sides would no longer cancel.
float arpotentialinside(ComplexF z, int i) {
    const float x = arlocalpoint(z, i).real();
    return 0.5f * x * x;
}

ComplexF ardischargeinside(ComplexF z, int i) {
    const ComplexF rot = arrotation(i);
    // Minus the slope of x^2/2 is -x along the local axis; the factor rot turns it back to global
    // directions.
    return -((z - QvAr.arzc[i]) * rot).real() * rot;
}

ComplexF arpotentialbox(int box, int layer, ComplexF z) {
    ComplexF omega;
    arForEachEntry(box, layer, [&](int entry, std::span<const int> pieces, bool near, bool check) {
        const int i = std::abs(entry);
        const float sigma = entry > 0 ? QvAr.arsigma[i] : -QvAr.arsigma[i];
        // Shared by all pieces of one element, so several pieces reporting a corner still add the
        // inside term once.
        bool corner = false;
        for (const int piece : pieces) omega += sigma * arpotentialfar(piece, z, i, corner);
        // The point-in-element test runs only for entries marked check, and only when neither a
        // corner nor an inner box has settled the matter.
        if (corner || near || (check && lfarinside(z, i))) {
            omega += sigma * arpotentialinside(z, i);
        }
    });
    return omega;
}

// Follows arpotentialbox, but without a corner flag: at a corner of an entry marked check,
// lfarinside decides whether the inside part is added.
ComplexF ardischargebox(int box, int layer, ComplexF z) {
    ComplexF w;
    arForEachEntry(box, layer, [&](int entry, std::span<const int> pieces, bool near, bool check) {
        const int i = std::abs(entry);
        const float sigma = entry > 0 ? QvAr.arsigma[i] : -QvAr.arsigma[i];
        for (const int piece : pieces) w += sigma * ardischargefar(piece, z, i);
        if (near || (check && lfarinside(z, i))) w += sigma * ardischargeinside(z, i);
    });
    return w;
}

}  // namespace zyfon
