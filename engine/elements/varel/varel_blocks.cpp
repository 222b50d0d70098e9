/*
 * Builds the coefficient data of the approximate mode in two stages: fitted coefficients per
 * control point in qvPointBlocks, then strength-weighted sums per polygon side in QvQv.
 * qvblockalloc sizes the point blocks from the last set-up and qvblockstore fills them; both must
 * come before qvsumgiven and qvsumsolved, which multiply those blocks by the current strengths.
 * The start functions give the 1-based offsets that storing, clearing and summing share.
 * qvsumgiven clears all sums first, so it has to run before qvsumsolved, which renews only the
 * polygons whose type is not 1. Separately, qvpedatapoints passes resistances derived from heads
 * and leakages to the aquitards and remembers between calls that earlier points must be withdrawn.
 */
#include "engine/elements/varel/varel_blocks.h"

#include <array>
#include <new>

#include "engine/command/linegate.h"
#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/numerics/series.h"

namespace zyfon {

VarelPointBlocks qvPointBlocks;

namespace {

using R = QvQvRecord;

// Indices here are signed and 1-based; a negative one would turn into a huge unsigned index, so
// callers must pass values of 0 or more.
std::size_t blocksAt(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// Parameter estimation: the first call adds, every later call first removes what the previous
// one added.
bool blocksFirstEstimation = true;

void blocksAllocationMessage() {
    luwrite(kErrors,
            {"+++error: required storage could not be allocated", "insufficient memory+++"});
}

bool blocksResize(const std::array<std::int32_t, 3>& lengths) {
    try {
        // One extra entry keeps index 0 unused, so a length of 550 gives valid indices 1 to 550.
        // assign also zeroes whatever an earlier set-up left behind.
        qvPointBlocks.a.assign(blocksAt(lengths[0]) + 1, Complex(0.0, 0.0));
        qvPointBlocks.b.assign(blocksAt(lengths[1]) + 1, Complex(0.0, 0.0));
        qvPointBlocks.far.assign(blocksAt(lengths[2]) + 1, Complex(0.0, 0.0));
    } catch (const std::bad_alloc&) {
        // The failure may come after one or two vectors have already grown. Emptying all three
        // avoids a mix of old and new layouts.
        qvPointBlocks = {};
        return false;
    }
    return true;
}

// Zeroes the summed blocks and logarithm coefficient of polygon k.
void blocksClearPolygon(std::int32_t k) {
    for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
        // The A block has qvapterms + 1 coefficients, hence <= here, while the B and far blocks
        // stop one short of their term counts.
        for (std::int32_t n = 0; n <= QvQv.qvapterms; ++n) {
            QvQv.qvsidecoef1[blocksAt(qvsumstart1(j, k) + n)] = Complex(0.0, 0.0);
        }
        for (std::int32_t n = 0; n < QvQv.qvapterms; ++n) {
            QvQv.qvsidecoef[blocksAt(qvsumstart(j, k) + n)] = Complex(0.0, 0.0);
        }
        for (std::int32_t n = 0; n < QvQv.qvfterms; ++n) {
            QvQv.qvfarcoef[blocksAt(qvsumfarstart(j, k) + n)] = Complex(0.0, 0.0);
        }
    }
    QvQv.qvcontcoef[blocksAt(k)] = 0.0;
}

// Accumulation of one point into its polygon's sums, the polygon's constant component first when
// the point starts a run of its polygon.
struct BlocksAccumulator {
    // Polygon numbers start at 1, so 0 makes the next point add its polygon's constant. Points of
    // one polygon must follow each other within a run: coming back to a polygon after another one
    // would add its constant a second time.
    std::int32_t previous = 0;

    void add(std::int32_t i) {
        const std::int32_t k = qvgetjqvcont(i);
        const std::int32_t m = qvgetjqvzmptrptr(i);
        const double s = qvgetstrength(i);
        const std::int32_t nt = QvQv.qvapterms;
        const std::int32_t nf = QvQv.qvfterms;
        if (k != previous) {
            addConstant(k);
            previous = k;
        }
        for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
            const std::size_t a = blocksAt(qvsumstart1(j, k));
            const std::size_t b = blocksAt(qvsumstart(j, k));
            const std::size_t f = blocksAt(qvsumfarstart(j, k));
            // The sum offsets depend only on side and polygon, the point offsets also on the
            // position m of the point. Both kinds of block keep their coefficients in the same
            // order, so one n walks both.
            const std::size_t pa = blocksAt(qvcoefstart1(m, j, k));
            const std::size_t pb = blocksAt(qvcoefstart(m, j, k));
            const std::size_t pf = blocksAt(qvfarstart(m, j, k));
            for (std::size_t n = 0; n <= blocksAt(nt); ++n) {
                QvQv.qvsidecoef1[a + n] += s * qvPointBlocks.a[pa + n];
            }
            for (std::size_t n = 0; n < blocksAt(nt); ++n) {
                QvQv.qvsidecoef[b + n] += s * qvPointBlocks.b[pb + n];
            }
            for (std::size_t n = 0; n < blocksAt(nf); ++n) {
                QvQv.qvfarcoef[f + n] += s * qvPointBlocks.far[pf + n];
            }
        }
        QvQv.qvcontcoef[blocksAt(k)] += s * qvgetrowimjump(qvrowindex(m, k));
    }

    // Adds the part of polygon k that its constant strength c causes, side by side, without using
    // the point blocks. It writes three A entries and two B entries per side, so qvapterms must be
    // at least 2 or the writes would run into the next side's slice; qvfterms must not exceed
    // kMaxFarTerms, the size of moments.
    static void addConstant(std::int32_t k) {
        const double c = qvgetcontstrength(k);
        const std::int32_t nf = QvQv.qvfterms;
        std::array<Complex, R::kMaxFarTerms> moments{};
        for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
            const std::int32_t s = qvsideindex(j, k);
            const std::array<Complex, 3> q{qvgetsidequad(1, s), qvgetsidequad(2, s),
                                           qvgetsidequad(3, s)};
            const double h = qvgetsidediskfac(s);
            const std::size_t a = blocksAt(qvsumstart1(j, k));
            const std::size_t b = blocksAt(qvsumstart(j, k));
            const std::size_t f = blocksAt(qvsumfarstart(j, k));
            for (std::size_t n = 0; n < q.size(); ++n) QvQv.qvsidecoef1[a + n] += c * q[n];
            // The constant strength gives the regular part just two terms, a constant one of -4 c
            // h conj(centre) and a linear one of 2 c h.
            QvQv.qvsidecoef[b] -= 4.0 * c * h * std::conj(qvgetsidezcentre(s));
            QvQv.qvsidecoef[b + 1] += 2.0 * c * h;
            coefintegrals(3, nf, q.data(), moments.data());
            for (std::size_t n = 0; n < blocksAt(nf); ++n) QvQv.qvfarcoef[f + n] += c * moments[n];
        }
        QvQv.qvcontcoef[blocksAt(k)] += c * qvgetcontimjump(k);
    }
};

// The last data point handed to the aquitards, kept from call to call.
struct BlocksDataPoint {
    Complex z;
    double value = 0.0;
    std::int32_t layer = 0;
    std::int32_t boundary = 0;
    std::int32_t polygon = 0;
    AtDataPointCode code{};  // the aquitards' data-point code, a removal code to remove
};
// Kept outside the pass because qvpedatapoints sends the same point once more to close the series.
// Its code starts at zero, which means that nothing has been handed over.
BlocksDataPoint blocksLastDataPoint;

// The aquitards' data-point code of the points of a varel of the kind: the code of the kind's
// number, as the aquitards number their resistance points by the resistance varels' kind and their
// leaky points by the leaky varels' (the points of other kinds store nothing there). The one place
// a varel kind's number becomes a code.
constexpr AtDataPointCode atPointCodeOfVarel(std::int32_t kind) {
    return static_cast<AtDataPointCode>(kind);
}
static_assert(atPointCodeOfVarel(static_cast<std::int32_t>(VarelKind::kResistance)) ==
              AtDataPointCode::kResistance);
static_assert(atPointCodeOfVarel(static_cast<std::int32_t>(VarelKind::kLeaky)) ==
              AtDataPointCode::kLeaky);

// Hands the points of the parameter-estimation polygons to the aquitard data, the code negated
// to remove them.
void blocksEstimationPass(bool remove) {
    bool first = true;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        if (!isTrue(lfqvpepoly(k))) continue;
        const std::int32_t kind = QvQv.jqvconttype[blocksAt(k)];
        const std::int32_t layer = QvQv.jqvcontlay[blocksAt(k)];
        const std::int32_t boundary = QvQv.jqvcontbnd[blocksAt(k)];
        for (std::int32_t e = 1; e <= qvgetnctrl(k); ++e) {
            // Position e in polygon k leads through the row index to the point number, and from
            // there to the coordinates.
            const Complex z = qvgetpos(qvgetjqvaddelcont(qvrowindex(e, k)));
            double h1 = 0.0;
            double h2 = 0.0;
            double q = 0.0;
            double unused = 0.0;
            // In each branch h1 is the head above the separating layer, h2 the head below it and q
            // the leakage through it. A leaky boundary b lies between layers b and b + 1. For the
            // other kinds one side is a fixed head: face number layer is the top of a layer and
            // layer + 1 its bottom, so layer 3 has faces 3 and 4.
            if (kind == static_cast<std::int32_t>(VarelKind::kLeaky)) {
                h1 = mnhead(boundary, z);
                h2 = mnhead(boundary + 1, z);
                q = mnleakage(boundary + 1, boundary + 1, z, unused);
            } else if (boundary == 1) {
                h1 = mnfixedhead(layer, layer, z);
                h2 = mnhead(layer, z);
                q = mnleakage(layer, layer, z, unused);
            } else {
                h1 = mnhead(layer, z);
                h2 = mnfixedhead(layer, layer + 1, z);
                q = mnleakage(layer, layer + 1, z, unused);
            }
            BlocksDataPoint& last = blocksLastDataPoint;
            // The value is the resistance that the present solution implies: a head difference of
            // 0.5 with a leakage of 0.01 gives 50. A leakage of practically zero would divide by
            // zero, so 1e30 stands for an impervious layer.
            last = {z,
                    std::abs(q) > 1e-50 ? (h2 - h1) / q : 1e30,
                    layer,
                    boundary,
                    qvgetjqvbnptrcont(k),
                    remove ? atremovalcode(atPointCodeOfVarel(kind)) : atPointCodeOfVarel(kind)};
            atputdatapoint(last.z, last.value, last.layer, last.boundary, last.polygon, last.code,
                           first, false);
            first = false;
        }
    }
}

}  // namespace

// Slices follow each other by control point index. With qvapterms = 10 and index 3 the A slice
// starts at 11 * 2 + 1 = 23 and ends at 33, the B slice starts at 10 * 2 + 1 = 21 and ends at 30.
std::int32_t qvcoefstart1(std::int32_t m, std::int32_t j, std::int32_t k) {
    return (QvQv.qvapterms + 1) * (qvcontindex(m, j, k) - 1) + 1;
}
std::int32_t qvcoefstart(std::int32_t m, std::int32_t j, std::int32_t k) {
    return QvQv.qvapterms * (qvcontindex(m, j, k) - 1) + 1;
}
std::int32_t qvfarstart(std::int32_t m, std::int32_t j, std::int32_t k) {
    return QvQv.qvfterms * (qvcontindex(m, j, k) - 1) + 1;
}
// Same layout as the point blocks, but counted by side index, since the sums no longer distinguish
// points.
std::int32_t qvsumstart1(std::int32_t j, std::int32_t k) {
    return 1 + (QvQv.qvapterms + 1) * (qvsideindex(j, k) - 1);
}
std::int32_t qvsumstart(std::int32_t j, std::int32_t k) {
    return 1 + QvQv.qvapterms * (qvsideindex(j, k) - 1);
}
std::int32_t qvsumfarstart(std::int32_t j, std::int32_t k) {
    return 1 + QvQv.qvfterms * (qvsideindex(j, k) - 1);
}
std::int32_t qvsumlen1(std::int32_t k) {
    return (QvQv.qvapterms + 1) * qvgetnsides(k);
}
std::int32_t qvsumlen(std::int32_t k) {
    return QvQv.qvapterms * qvgetnsides(k);
}
std::int32_t qvsumfarlen(std::int32_t k) {
    return QvQv.qvfterms * qvgetnsides(k);
}

void qvblockalloc(std::int32_t& error) {
    // The end pointer of the last polygon is the total number of control points. With 50 of them,
    // qvapterms = 10 and qvfterms = 20, the lengths become 550, 500 and 1000.
    const std::int32_t controlPoints = QvQv.iqvpointerendcont[blocksAt(QvQv.ncont)];
    // The lengths are recorded before the attempt and stay recorded when it fails, so a reader
    // must also look at the vector sizes.
    QvQv.qvworklengths = {(QvQv.qvapterms + 1) * controlPoints, QvQv.qvapterms * controlPoints,
                          QvQv.qvfterms * controlPoints};
    error = 0;
    if (!blocksResize(QvQv.qvworklengths)) {
        blocksAllocationMessage();
        error = 1;
    }
}

// Pass 1 overwrites and the other pass adds to the imaginary part, so pass 1 has to come first for
// each block and the second may run only once. values counts from 0; count must not exceed the
// slice's length, or the next control point is overwritten.
void qvblockstore(std::int32_t block, std::int32_t m, std::int32_t j, std::int32_t k,
                  const double* values, std::int32_t count, std::int32_t pass) {
    std::vector<Complex>& target =
        block == 1 ? qvPointBlocks.a : (block == 2 ? qvPointBlocks.b : qvPointBlocks.far);
    const std::int32_t start = block == 1   ? qvcoefstart1(m, j, k)
                               : block == 2 ? qvcoefstart(m, j, k)
                                            : qvfarstart(m, j, k);
    for (std::int32_t n = 0; n < count; ++n) {
        Complex& entry = target[blocksAt(start + n)];
        if (pass == 1) {
            entry = Complex(values[n], 0.0);
        } else {
            entry += Complex(0.0, values[n]);
        }
    }
}

void qvsumclear() {
    QvQv.qvnsidecoef1 = 0;
    QvQv.qvnsidecoef = 0;
    QvQv.qvnfarcoef = 0;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        blocksClearPolygon(k);
        QvQv.qvnsidecoef1 += qvsumlen1(k);
        QvQv.qvnsidecoef += qvsumlen(k);
        QvQv.qvnfarcoef += qvsumfarlen(k);
    }
}

void qvsumclearsolved() {
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        // Type 1 polygons carry the given strengths summed by qvsumgiven; clearing them here would
        // lose that part at each solve.
        if (QvQv.jqvconttype[blocksAt(k)] != 1) blocksClearPolygon(k);
    }
}

void qvsumgiven() {
    if (QvQv.nel == 0) return;
    qvsumclear();
    // The clearing comes before this test, so without given points the sums still end up zero and
    // their lengths are recorded.
    if (QvQv.ngiven == 0) return;
    BlocksAccumulator sums;
    for (std::int32_t layer = 1; layer <= aqnlayers(); ++layer) {
        for (std::int32_t b = 1; b <= 2; ++b) {
            for (std::int32_t n = 1; n <= qvgetnptrs(layer, b); ++n) {
                sums.add(qvgetjqvptrs(n, layer, b));
            }
        }
    }
}

void qvsumsolved() {
    if (QvQv.nunknown == 0) return;
    qvsumclearsolved();
    const auto addUnmarked = [](BlocksAccumulator& sums, std::int32_t i) {
        // A marked point adds nothing and does not start a run either, so the polygon's constant
        // waits for its first unmarked point.
        if (!isTrue(lfqvptflag(i))) sums.add(i);
    };
    BlocksAccumulator sums;
    for (std::int32_t layer = 1; layer <= aqnlayers(); ++layer) {
        for (std::int32_t b = 1; b <= 2; ++b) {
            for (std::int32_t n = 1; n <= qvgetnptrr(layer, b); ++n) {
                addUnmarked(sums, qvgetjqvptrr(n, layer, b));
            }
        }
    }
    for (std::int32_t layer = 1; layer <= aqnlayers(); ++layer) {
        for (std::int32_t b = 1; b <= 2; ++b) {
            // A new list starts a new run, so its first unmarked point brings in its polygon's
            // constant whatever polygon the previous list ended with. An empty list leaves the run
            // as it is.
            if (qvgetnptrmr(layer, b) > 0) sums.previous = 0;
            for (std::int32_t n = 1; n <= qvgetnptrmr(layer, b); ++n) {
                addUnmarked(sums, qvgetjqvptrmr(n, layer, b));
            }
        }
    }
    for (std::int32_t s = 1; s <= aqnlayers() - 1; ++s) {
        if (qvgetnptrl(s) > 0) sums.previous = 0;
        for (std::int32_t n = 1; n <= qvgetnptrl(s); ++n) addUnmarked(sums, qvgetjqvptrl(n, s));
    }
    for (std::int32_t layer = 1; layer <= aqnlayers(); ++layer) {
        for (std::int32_t n = 1; n <= QvQv.storcount[blocksAt(layer)]; ++n) {
            addUnmarked(sums, QvQv.storpoints[blocksAt(layer)][blocksAt(n)]);
        }
    }
}

void qvpedatapoints() {
    // Removal comes first, so that the new points do not stand beside the old ones. The very first
    // call has nothing to remove.
    if (!blocksFirstEstimation) blocksEstimationPass(true);
    blocksFirstEstimation = false;
    blocksEstimationPass(false);
    const BlocksDataPoint& last = blocksLastDataPoint;
    // The last point is repeated with the final argument true to close the series. A removal code
    // is negative and the initial code zero, so the closing call is left out when the last point
    // handed over was a removal or there has been none.
    if (static_cast<std::int32_t>(last.code) > 0) {
        atputdatapoint(last.z, last.value, last.layer, last.boundary, last.polygon, last.code,
                       false, true);
    }
}

// The nodes play no part in the result. For c = 3 + i and n = 3, out becomes 3 + i, 6 + 2i, 9 +
// 3i, and value is 6.
void qvphreatic(Complex /*node1*/, Complex /*node2*/, Complex c, double& value, Complex* out,
                std::int32_t n) {
    for (std::int32_t e = 1; e <= n; ++e) out[e - 1] = static_cast<double>(e) * c;
    value = 2.0 * c.real();
}

}  // namespace zyfon
