/*
 * Saves and restores the whole record QvBw through one sequence of transfer calls, run in the same
 * order for writing and reading, so that the order of the calls is itself the file layout. Counts
 * and table sizes pass through local copies and are checked before they enter the record, because
 * later lengths and indices come from them; the bulk data goes straight into the record. After a
 * read the corner and well values are checked against their bounds, elements that enclose no area
 * are taken out of their layers, and the dilogarithm table is filled for the evaluation.
 */
#include "engine/elements/besselwell/besselwell_io.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/model/input_bounds.h"
#include "engine/numerics/dilog.h"

namespace zyfon {

namespace {

// Check B: the first element of the most sides, refused above the maximum (or below none).
bool bwSidesRefused(const std::array<std::int32_t, kMaxBesselWells>& sides, int n, int& error) {
    // Starting from 0 lets n = 0 or elements without sides pass; only a negative count or one
    // above the maximum is refused.
    int most = 0;
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        const std::int32_t s = sides[static_cast<std::size_t>(i - 1)];
        if (s < 0 || s > most) {
            most = s;
            first = i;
        }
        // A negative count ends the search, since a later positive one would replace it: counts 4,
        // -1, 9 stop with most = -1 and first = 2, and element 2 is the one named.
        if (s < 0) break;
    }
    if (most >= 0 && most <= kMaxBesselSides) return false;
    return iorefuse(
        {"+++ELEMENT " + format::integer(first, 4) + " HAS " + format::integer(most, 4) +
             " SIDES, WHICH EXCEEDS THE MAXIMUM OF " + format::integer(kMaxBesselSides, 4),
         ""},
        error);
}

// A setting that sizes a table, taken over from a read only within lowest..maximum.
bool bwTransferBounded(std::int32_t& setting, std::int32_t maximum, const std::string& what,
                       int unit, int mode, int& error) {
    // The read goes into a copy, so that a failed or refused value leaves the setting as it was.
    std::int32_t value = setting;
    iotransfer4(&value, 1, unit, mode, error);
    if (error != 0) return false;
    if (mode == kIoRead && ioindexrefused(value, maximum, what, error)) return false;
    setting = value;
    return true;
}

// Rows 5a to 5k of element e with s sides.
void bwTransferSides(std::size_t e, int s, int unit, int mode, int& error) {
    QvBwRecord& b = QvBw;
    iotransfer4(b.bwlabel[e].data(), 4, unit, mode, error);
    iotransfer8(b.sidelen[e].data(), s, unit, mode, error);
    iotransfer16(b.wloc[e].data(), s, unit, mode, error);
    iotransfer8(b.wdist[e].data(), s, unit, mode, error);
    // One node more than there are sides: the closing corner, which the angle sum of lfbwinside
    // takes as the end of the last side.
    iotransfer16(b.node[e].data(), s + 1, unit, mode, error);
    iotransfer16(b.za[e].data(), s, unit, mode, error);
    iotransfer16(b.zb[e].data(), s, unit, mode, error);
    iotransfer8(b.ta[e].data(), s, unit, mode, error);
    iotransfer8(b.tb[e].data(), s, unit, mode, error);
    iotransfer8(b.psijump[e].data(), s, unit, mode, error);
    iotransfer4(b.active[e].data(), s, unit, mode, error);
}

// An element of fewer than three sides, which files of earlier builds hold (their elements had
// two corners at most), encloses no area and acted nowhere: it stays in the record, in no layer.
void bwEnclosingOnly() {
    QvBwRecord& b = QvBw;
    for (int i = 1; i <= b.nbw; ++i) {
        const auto e = static_cast<std::size_t>(i - 1);
        if (b.nside[e] >= kMinBesselCorners) continue;
        for (std::size_t l = 0; l < static_cast<std::size_t>(kBesselLayers); ++l) {
            const std::int32_t face = b.bwattach[e][l];
            // Only faces 1 and 2 have a counter, so the test also keeps face - 1 within the array.
            // An element attached to face 2 of the third layer lowers bwcount[2][1]; the floor at
            // 0 holds if the file's counter was already too small.
            if (isTrue(b.bwinlayer[e][l]) && (face == 1 || face == 2)) {
                std::int32_t& count = b.bwcount[l][static_cast<std::size_t>(face - 1)];
                count = std::max(count - 1, 0);
            }
            // Both are cleared, since bwSumElements goes by bwinlayer alone and bwleakage needs
            // the attachment as well.
            b.bwinlayer[e][l] = kFalse;
            b.bwattach[e][l] = 0;
        }
        // A message only: error stays unset and the rest of the file's elements remain in use.
        luwrite(kErrors, {"+++BESSEL-WELL ELEMENT" + format::integer(i, 4) + " HAS" +
                              format::integer(b.nside[e], 4) + " SIDES AND ENCLOSES NO AREA;",
                          "   IT ACTS IN NO LAYER+++"});
    }
}

// The values the manual level of WARE takes, within their ranges: every element's corners and its
// well's position, discharge and radius.
void bwboundsread(int& error) {
    const QvBwRecord& b = QvBw;
    ReadBounds bounds(error);
    constexpr std::string_view kWhat = "BESSEL-WELL ELEMENT";
    for (int i = 1; i <= b.nbw && !bounds.refused(); ++i) {
        const auto e = static_cast<std::size_t>(i - 1);
        // The bound is inclusive, so that the closing corner is checked too.
        for (int k = 0; k <= b.nside[e]; ++k) {
            bounds.point(b.node[e][static_cast<std::size_t>(k)], kWhat, i);
        }
        bounds.point(b.zbw[e], kWhat, i)
            .value(kDischargeBound, b.qbw[e], kWhat, i)
            .value(kRadiusBound, b.rbw[e], kWhat, i);
    }
}

}  // namespace

// Equal powers are refused because the divisors Dm = m(n - m) Pm and Dn of the cut-off corrections
// would be 0: 6 and 5 pass, 3 and 3 do not.
bool bwpowersrefused(std::int32_t m, std::int32_t n, int& error) {
    // Powers the tables cannot hold would leave the leakage form undefined.
    if (besselpowersvalid(m, n)) return false;
    return iorefuse({"+++POWERHALF" + format::integer(m, 4) + format::integer(n, 4) +
                         " READ FROM RESTART FILE ARE NOT TWO DIFFERENT",
                     "POWERS 1 TO 6; I/O ABORTED+++"},
                    error);
}

void bwio(int mode, int unit, int& error) {
    QvBwRecord& b = QvBw;
    std::int32_t n = b.nbw;
    iotransfer4(&n, 1, unit, mode, error);
    if (error != 0 || iocountrefused(n, kMaxBesselWells, "BESSEL-WELL ELEMENTS", error, 4)) return;
    // The side counts are judged as a set in a copy; nbw and nside change together, only after
    // both checks have passed.
    std::array<std::int32_t, kMaxBesselWells> sides = b.nside;
    iotransfer4(sides.data(), n, unit, mode, error);
    if (error != 0 || bwSidesRefused(sides, n, error)) return;
    b.nbw = n;
    b.nside = sides;
    // These two are not in the file and are reset on a write as well as on a read.
    b.boundmode = kFalse;
    b.ncornerin = 0;
    const auto side = [&](int i) { return b.nside[static_cast<std::size_t>(i - 1)]; };
    iotransfer16(&b.c2pii, 1, unit, mode, error);
    iotransfer8(b.omega.data(), n, unit, mode, error);
    for (int i = 1; i <= n; ++i)
        bwTransferSides(static_cast<std::size_t>(i - 1), side(i), unit, mode, error);
    iotransfer8(b.psiend.data(), n, unit, mode, error);
    iotransfer8(&b.bwtol, 1, unit, mode, error);
    // The cut-off tables aw0 and aw1 are taken as stored, as are rcut, cm, cn and c0 below;
    // besselcutoff is not called here, so they must belong to the powers that follow.
    for (BesselTable* table : {&b.ai0, &b.ai1, &b.ak0, &b.ak1, &b.aw0, &b.aw1}) {
        iotransfer8(table->data(), kBesselCoefficients, unit, mode, error);
    }
    iotransfer4(&b.ncoef, 1, unit, mode, error);
    std::int32_t m = b.mpow;
    std::int32_t k = b.npow;
    iotransfer4(&m, 1, unit, mode, error);
    iotransfer4(&k, 1, unit, mode, error);
    if (error != 0) return;
    // Only a read is judged, and before mpow and npow change.
    if (mode == kIoRead && bwpowersrefused(m, k, error)) return;
    b.mpow = m;
    b.npow = k;
    iotransfer8(&b.rcut, 1, unit, mode, error);
    for (double* value : {&b.cm, &b.cn, &b.c0}) iotransfer8(value, 1, unit, mode, error);
    iotransfer8(b.rk2.data(), kBesselRecipSquares, unit, mode, error);
    for (int i = 1; i <= n; ++i) {
        const auto e = static_cast<std::size_t>(i - 1);
        iotransfer8(b.cangle[e].data(), side(i), unit, mode, error);
        for (int j = 1; j <= side(i); ++j) {
            const auto s = static_cast<std::size_t>(j - 1);
            // Each series is transferred at its full table length, whatever nfar and nsing say, so
            // the layout does not depend on those settings.
            iotransfer16(b.cdip[e][s].data(), kBesselSeries, unit, mode, error);
            iotransfer16(b.cpol[e][s].data(), kBesselSeries, unit, mode, error);
            iotransfer16(b.creg[e][s].data(), kBesselRegular, unit, mode, error);
            iotransfer16(b.cfar[e][s].data(), kBesselSeries, unit, mode, error);
        }
    }
    iotransfer8(&b.rfar, 1, unit, mode, error);
    // The limits keep the evaluation within its tables: bwEndExpansion, for one, reads nsing - 1
    // coefficients from index 1 on, so nsing = kBesselSeries just reaches the last entry.
    if (!bwTransferBounded(b.nfar, kBesselMaxFar, "FAR-FIELD TERMS OF BESSEL WELLS", unit, mode,
                           error) ||
        !bwTransferBounded(b.nsing, kBesselSeries, "SINGULAR TERMS OF BESSEL WELLS", unit, mode,
                           error)) {
        return;
    }
    iotransfer8(&b.rsing, 1, unit, mode, error);
    iotransfer4(&b.nearstart, 1, unit, mode, error);
    iotransfer4(&b.nearend, 1, unit, mode, error);
    for (int i = 1; i <= n; ++i) {
        const auto e = static_cast<std::size_t>(i - 1);
        for (int j = 1; j <= side(i); ++j) {
            const auto s = static_cast<std::size_t>(j - 1);
            iotransfer16(b.cstart[e][s].data(), kBesselSeries, unit, mode, error);
            iotransfer16(b.cend[e][s].data(), kBesselSeries, unit, mode, error);
        }
        iotransfer16(b.lhalf[e].data(), side(i), unit, mode, error);
    }
    // The five arrays pass whole, n times over. The repetition belongs to the layout: with n = 3
    // each is present three times, and a read keeps the last.
    for (int i = 1; i <= n; ++i) {
        iotransfer16(b.zbw.data(), n, unit, mode, error);
        iotransfer4(b.qbw.data(), n, unit, mode, error);
        iotransfer4(b.rbw.data(), n, unit, mode, error);
        iotransfer8(b.sbw.data(), n, unit, mode, error);
        iotransfer4(b.wellin.data(), n, unit, mode, error);
    }
    // bwdilogseries takes about |z|^3 nterm terms from the table: with nterm = 300 and |z| = 0.5,
    // 37 of them.
    if (!bwTransferBounded(b.nterm, kBesselRecipSquares, "DILOGARITHM TERMS OF BESSEL WELLS", unit,
                           mode, error)) {
        return;
    }
    iotransfer8(&b.rrefl, 1, unit, mode, error);
    for (int i = 1; i <= n; ++i) {
        const auto e = static_cast<std::size_t>(i - 1);
        // The first four belong to wloc and the last four to its conjugate, the split that
        // bwEndLogs relies on.
        for (auto* logs :
             {&b.lnwa, &b.lnwb, &b.lnwc, &b.lnwd, &b.lncwa, &b.lncwb, &b.lncwc, &b.lncwd}) {
            iotransfer16((*logs)[e].data(), side(i), unit, mode, error);
        }
    }
    // The file runs by layer and then by element, the record the other way round, hence the access
    // to single fields.
    for (int l = 1; l <= kBesselLayers; ++l) {
        const auto layer = static_cast<std::size_t>(l - 1);
        iotransferfield(n, unit, mode, error, [&](std::int32_t i) -> std::int32_t& {
            return b.bwattach[static_cast<std::size_t>(i - 1)][layer];
        });
        iotransferfield(n, unit, mode, error, [&](std::int32_t i) -> Logical& {
            return b.bwinlayer[static_cast<std::size_t>(i - 1)][layer];
        });
    }
    // The layer runs fastest: j = 1 to kBesselLayers fill face 0, and j = kBesselLayers + 1 is the
    // first layer of face 1.
    iotransferfield(2 * kBesselLayers, unit, mode, error, [&](std::int32_t j) -> std::int32_t& {
        const auto face = static_cast<std::size_t>((j - 1) / kBesselLayers);
        return b.bwcount[static_cast<std::size_t>((j - 1) % kBesselLayers)][face];
    });
    iotransfer4(b.bwhasbound.data(), n, unit, mode, error);
    if (mode != kIoRead) return;
    // The bounds come first, so that a refused file gets no messages about elements without area;
    // bwEnclosingOnly in turn needs the bwcount just read, which it corrects.
    bwboundsread(error);
    if (error != 0) return;
    bwEnclosingOnly();
    // The side terms' dilogarithms sum on the numerical library's table of 1/k^2, which the
    // coefficient set-up fills and a file read in a new run does not: without it they sum to 0.
    if (b.nbw > 0) dilogtable();
}

void bwlayoutio(int, int, int&, int) {}

}  // namespace zyfon
