/*
 * Moves the aquitard record through the solution file, with one sequence of transfers for reading
 * and writing, so the order of the calls is the file format. atio takes the two main counts and
 * the kind totals, atTransferPoints takes the rest, and atboundsread tests values after a read.
 * Counts that size later transfers or lists are checked before that use. The numbers of layers and
 * boundaries come from the aquifer and not from this block, so the aquifer must already match the
 * file. atcheckread runs later, once the polygon store is filled.
 */
#include "engine/elements/aquitard/aquitard_io.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/command/records.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/common/element_io.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

constexpr int kAtMaxPoints = QvAtRecord::kMaxPoints;

// The kinds in the file's order of the per-kind totals, and of the per-layer-and-side lists.
constexpr std::array kAtTotalsOrder = {AquitardKind::kResistance, AquitardKind::kLeaky,
                                       AquitardKind::kMultiResistance, AquitardKind::kMultiHead,
                                       AquitardKind::kFixedHead};
// Leaky data is left out because its lists go by boundary and are transferred separately; the
// order here is part of the file format.
constexpr std::array kAtSideListOrder = {AquitardKind::kResistance, AquitardKind::kMultiResistance,
                                         AquitardKind::kMultiHead, AquitardKind::kFixedHead};

std::string atKindName(AquitardKind kind) {
    static constexpr AtByKind<const char*> kNames{
        {AquitardKind::kResistance, "RRES"},      {AquitardKind::kLeaky, "LRES"},
        {AquitardKind::kMultiResistance, "MRES"}, {AquitardKind::kFixedHead, "FHEA"},
        {AquitardKind::kMultiHead, "MFHE"},
    };
    return kNames[kind];
}

// For the leaky kind the callers pass the boundary twice, once in place of the layer and once in
// place of the side.
QvAtRecord::PointList& atList(AquitardKind kind, int layer, int sideOrBoundary) {
    return QvAt.lists[static_cast<std::size_t>(atlistindex(kind, layer, sideOrBoundary))];
}

// The list counts of a kind by side and layer, carried twice; a read keeps the second copy and
// sizes the lists by it. False when refused.
bool atTransferSideCounts(AquitardKind kind, int layers, int unit, int mode, int& error) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(4 * layers));
    for (int copy = 0; copy < 2; ++copy) {
        for (int side = 1; side <= 2; ++side) {
            for (int layer = 1; layer <= layers; ++layer) {
                // The layer runs fastest, then the side, then the copy. With 3 layers the table
                // has 12 entries, and copy 1, side 2, layer 1 lands at 6 + 3 + 0 = 9.
                counts[static_cast<std::size_t>(copy * 2 * layers + (side - 1) * layers + layer -
                                                1)] =
                    static_cast<std::int32_t>(atList(kind, layer, side).size());
            }
        }
    }
    iotransfer4(counts.data(), 4 * layers, unit, mode, error);
    // A write is finished here; only a read without an error goes on to check the counts and size
    // the lists.
    if (mode != kIoRead || error != 0) return error == 0;
    for (int side = 1; side <= 2; ++side) {
        for (int layer = 1; layer <= layers; ++layer) {
            const std::int32_t n =
                counts[static_cast<std::size_t>(2 * layers + (side - 1) * layers + layer - 1)];
            if (iocountrefused(n, kAtMaxPoints,
                               atKindName(kind) + " POINTS OF LAYER" + format::integer(layer, 2) +
                                   " SIDE" + format::integer(side, 2),
                               error)) {
                return false;
            }
        }
    }
    // Sizing waits until every count of the kind has passed, so a refused table leaves all lists
    // of this kind at their old lengths.
    for (int side = 1; side <= 2; ++side) {
        for (int layer = 1; layer <= layers; ++layer) {
            atList(kind, layer, side)
                .resize(static_cast<std::size_t>(counts[static_cast<std::size_t>(
                    2 * layers + (side - 1) * layers + layer - 1)]));
        }
    }
    return true;
}

// A read refuses a point number outside 1..nat; true when refused.
bool atListRefused(QvAtRecord::PointList& list, const std::string& what, int unit, int mode,
                   int& error) {
    // The list must already have the length given by its count, because the numbers are
    // transferred in place and the list does not grow here.
    return iotransferindices(list.data(), static_cast<std::int32_t>(list.size()),
                             IoLimit{QvAt.nat, kAtMaxPoints}, what, unit, mode, error);
}

// Column k of the polygons' point table: the first natpolypoints(k) points of polygon k in
// ascending number, the rest of the nat slots 0. A read drops it: the points' polygons give it.
void atTransferPolygonPoints(int polygon, int unit, int mode, int& error) {
    const QvAtRecord& r = QvAt;
    std::vector<std::int32_t> points(static_cast<std::size_t>(r.nat), 0);
    std::size_t used = 0;
    const auto wanted =
        static_cast<std::size_t>(r.natpolypoints[static_cast<std::size_t>(polygon)]);
    for (int i = 1; i <= r.nat && used < wanted; ++i) {
        // With nat = 5 and polygon 2 owning points 2 and 4, the column is 2, 4, 0, 0, 0. The full
        // nat slots are transferred for each polygon, whatever its number of points.
        if (r.jatpointpoly[static_cast<std::size_t>(i)] == polygon) points[used++] = i;
    }
    iotransfer4(points.data(), r.nat, unit, mode, error);
}

// The table rows of each point lie inside its table; true when refused.
bool atTableRowsRefused(const QvAtRecord::PerPoint<int>& starts,
                        const QvAtRecord::PerPoint<int>& pairs, const std::string& table,
                        int& error) {
    for (int i = 1; i <= QvAt.nat; ++i) {
        const auto p = static_cast<std::size_t>(i);
        // A point without rows is passed over whatever its start holds.
        if (pairs[p] == 0) continue;
        const std::string point = " OF POINT" + format::integer(i, 5);
        // The second limit depends on the first: with 5000 rows in a table, a start at row 4990
        // leaves room for 5001 - 4990 = 11 rows, the last one being row 5000.
        if (iocountrefused(starts[p], QvAtRecord::kMaxRows, "FIRST " + table + " ROW" + point,
                           error) ||
            iocountrefused(pairs[p], QvAtRecord::kMaxRows + 1 - starts[p], table + " ROWS" + point,
                           error)) {
            return true;
        }
    }
    return false;
}

// A file read: the rows lie among those of the table the file holds (1..next - 1); true when
// refused.
bool atTableRowsUnread(const QvAtRecord::PerPoint<int>& starts,
                       const QvAtRecord::PerPoint<int>& pairs, int next, const std::string& table,
                       int& error) {
    for (int i = 1; i <= QvAt.nat; ++i) {
        const auto p = static_cast<std::size_t>(i);
        if (pairs[p] == 0) continue;
        const std::string point = " OF POINT" + format::integer(i, 5);
        // Here `next` is the first free row. With next = 8 the file filled rows 1 to 7, so a point
        // starting at row 5 may own at most 8 - 5 = 3 rows.
        if (ioindexrefused(starts[p], IoLimit{next - 1, QvAtRecord::kMaxRows},
                           "FIRST " + table + " ROW" + point, error) ||
            iocountrefused(pairs[p],
                           IoLimit{next - starts[p], QvAtRecord::kMaxRows + 1 - starts[p]},
                           table + " ROWS" + point, error)) {
            return true;
        }
    }
    return false;
}

// Everything after the per-kind totals; stops at the first refused count.
void atTransferPoints(int layers, int boundaries, int unit, int mode, int& error) {
    QvAtRecord& r = QvAt;
    const int n = r.nat;
    const int polygons = r.natpoly;
    iotransfer8(&r.attolnode, 1, unit, mode, error);
    for (const AquitardKind kind : kAtSideListOrder) {
        if (!atTransferSideCounts(kind, layers, unit, mode, error)) return;
    }
    constexpr AquitardKind leaky = AquitardKind::kLeaky;
    std::vector<std::int32_t> leakyCounts(static_cast<std::size_t>(boundaries));
    for (int b = 1; b <= boundaries; ++b) {
        leakyCounts[static_cast<std::size_t>(b - 1)] =
            static_cast<std::int32_t>(atList(leaky, b, b).size());
    }
    iotransfer4(leakyCounts.data(), boundaries, unit, mode, error);
    if (error != 0) return;
    // The counts of all boundaries are tested before any leaky list is resized; the mode in the
    // loop conditions makes both loops idle on a write.
    for (int b = 1; b <= boundaries && mode == kIoRead; ++b) {
        const std::int32_t count = leakyCounts[static_cast<std::size_t>(b - 1)];
        if (iocountrefused(count, kAtMaxPoints,
                           atKindName(leaky) + " POINTS OF BOUNDARY" + format::integer(b, 2),
                           error)) {
            return;
        }
    }
    for (int b = 1; b <= boundaries && mode == kIoRead; ++b) {
        atList(leaky, b, b)
            .resize(static_cast<std::size_t>(leakyCounts[static_cast<std::size_t>(b - 1)]));
    }
    for (const AquitardKind kind : kAtSideListOrder) {
        for (int side = 1; side <= 2; ++side) {
            for (int layer = 1; layer <= layers; ++layer) {
                if (atListRefused(atList(kind, layer, side),
                                  atKindName(kind) + " POINTS OF LAYER" +
                                      format::integer(layer, 2) + " SIDE" +
                                      format::integer(side, 2),
                                  unit, mode, error)) {
                    return;
                }
            }
        }
    }
    for (int b = 1; b <= boundaries; ++b) {
        if (atListRefused(atList(leaky, b, b),
                          atKindName(leaky) + " POINTS OF BOUNDARY" + format::integer(b, 2), unit,
                          mode, error)) {
            return;
        }
    }
    // Against the polygon store's size here, and against the polygons of the file once they have
    // been read (atcheckread).
    if (iotransferindices(&r.jatpolybn[1], polygons, kMaxPolygons, "POLYGONS OF ATARD", unit, mode,
                          error)) {
        return;
    }
    std::int32_t spare = 0;
    // The file holds one slot per point, but the record has layers only for kMaxPolygons polygons.
    // With 400 points and room for 300 polygons, slots 301 to 400 go through `spare`: written as
    // 0, and dropped on a read. Leaving them out would shift everything behind them.
    iotransferfield(n, unit, mode, error, [&](int i) -> std::int32_t& {
        spare = 0;
        return i <= QvAtRecord::kMaxPolygons ? r.jatpolylay[static_cast<std::size_t>(i)] : spare;
    });
    // The limit is the polygon count of this file, since the interpolation uses these numbers to
    // index the per-polygon arrays.
    if (iotransferindices(&r.jatpointpoly[1], n, IoLimit{polygons, QvAtRecord::kMaxPolygons},
                          "AQUITARD-POLYGON OF POINTS", unit, mode, error) ||
        iotransferindices(&r.jatpointlay[1], n, QvAtRecord::kLayers, "LAYER OF AQUITARD POINTS",
                          unit, mode, error)) {
        return;
    }
    // The kind of each point and its side of the layer, or for leaky data its boundary.
    auto kinds = r.jatpointkind;
    // Kinds and sides are tested as a pair, because the range of the side depends on the kind: a
    // leaky point holds a boundary there. They stay in copies until the test passes, so a refused
    // file does not overwrite these two columns of the record.
    auto sides = r.jatpointside;
    iotransfer4(&kinds[1], n, unit, mode, error);
    iotransfer4(&sides[1], n, unit, mode, error);
    if (mode == kIoRead && error == 0) {
        // The file's kinds are their numbers 1 .. kAtKindCount.
        if (iokindsrefused(kinds, sides, n, kAtKindCount, atkindnumber(AquitardKind::kLeaky),
                           QvAtRecord::kBoundaries, "AQUITARD POINT", error)) {
            return;
        }
        r.jatpointkind = kinds;
        r.jatpointside = sides;
    }
    // These columns come before the point counts in the file. On a read natpolypoints is therefore
    // not yet the file's, which does no harm because the column is dropped.
    for (int k = 1; k <= polygons; ++k) atTransferPolygonPoints(k, unit, mode, error);
    if (iotransferchecked(
            &r.natpolypoints[1], polygons, unit, mode, error, true, [&](int k, int count) {
                return iocountrefused(count, kAtMaxPoints,
                                      "POINTS OF AQUITARD-POLYGON" + format::integer(k, 4), error);
            })) {
        return;
    }
    iotransfer8(&r.zatpoints[1], n, unit, mode, error);
    iotransfer16(&r.zatpointd[1], n, unit, mode, error);
    for (std::size_t column = 0; column < 2; ++column) {
        // The record keeps the two values of a point side by side, the file keeps them by column:
        // for 3 points, the first values of points 1, 2, 3 and then their second values.
        iotransferfield(n, unit, mode, error, [&](int i) -> double& {
            return r.atvalue[static_cast<std::size_t>(i)][column];
        });
    }
    iotransfer8(&r.atfhead[1], n, unit, mode, error);
    iotransfer8(&r.atcoef[1], n, unit, mode, error);
    iotransfer8(&r.atpolycoef[1], polygons, unit, mode, error);
    iotransfer8(&r.atdelta[1], n, unit, mode, error);
    // The next free rows are kept aside until both have passed, since they give the lengths of the
    // four table transfers below. The limit is kMaxRows + 1 because a full table has its next free
    // row just past the end.
    std::array<int, 2> next = {r.natmresnext, r.natmheadnext};
    iotransfer4(next.data(), 2, unit, mode, error);
    if (iocountrefused(next[0], QvAtRecord::kMaxRows + 1, "AQUITARD MRES TABLE ROWS", error) ||
        iocountrefused(next[1], QvAtRecord::kMaxRows + 1, "AQUITARD MFHE TABLE ROWS", error)) {
        return;
    }
    r.natmresnext = next[0];
    r.natmheadnext = next[1];
    // The length is the number of the next free row, so one row beyond the last filled one travels
    // too. Changing it to the filled count would change the file format.
    iotransfer8(&r.atmresval[1], r.natmresnext, unit, mode, error);
    iotransfer8(&r.atmressep[1], r.natmresnext, unit, mode, error);
    iotransfer8(&r.atmheadval[1], r.natmheadnext, unit, mode, error);
    iotransfer8(&r.atmheadsep[1], r.natmheadnext, unit, mode, error);
    auto resPairs = r.natmrespairs;
    auto headPairs = r.natmheadpairs;
    auto resStarts = r.jatmresstart;
    auto headStarts = r.jatmheadstart;
    // The order in the file is the row counts of both multi kinds, then the starts of both.
    for (auto* table : {&resPairs, &headPairs, &resStarts, &headStarts}) {
        iotransfer4(&(*table)[1], n, unit, mode, error);
    }
    // This test against the fixed table size runs on a write as well; the test against the rows
    // actually filled follows for a read only.
    if (atTableRowsRefused(resStarts, resPairs, "MRES", error) ||
        atTableRowsRefused(headStarts, headPairs, "MFHE", error)) {
        return;
    }
    if (mode == kIoRead && error == 0) {
        if (atTableRowsUnread(resStarts, resPairs, r.natmresnext, "MRES", error) ||
            atTableRowsUnread(headStarts, headPairs, r.natmheadnext, "MFHE", error)) {
            return;
        }
        // Counts and starts enter the record together, after both tables have passed, so a point
        // never pairs a new start with an old count.
        r.natmrespairs = resPairs;
        r.natmheadpairs = headPairs;
        r.jatmresstart = resStarts;
        r.jatmheadstart = headStarts;
    }
    for (int i = 1; i <= n; ++i) {
        iotransferlabel(r.atlabel[static_cast<std::size_t>(i)], unit, mode, error);
    }
}

// The values the AQUITARD menu takes, within their ranges: every point's position and fixed head
// (0 for the other kinds), the resistance of a point of resistance or leaky resistance.
void atboundsread(int& error) {
    const QvAtRecord& r = QvAt;
    ReadBounds bounds(error);
    constexpr std::string_view kWhat = "AQUITARD POINT";
    // The loop ends at the first refused value, so later points are not examined.
    for (int i = 1; i <= r.nat && !bounds.refused(); ++i) {
        const auto p = static_cast<std::size_t>(i);
        bounds.point(r.zatpointd[p], kWhat, i).value(kHeadBound, r.atfhead[p], kWhat, i);
        // jatpointkind holds plain numbers, so the kinds are compared through atkindnumber. The
        // value tested is the first column, which carries the resistance for these two kinds.
        const int kind = r.jatpointkind[p];
        if (kind == atkindnumber(AquitardKind::kResistance) ||
            kind == atkindnumber(AquitardKind::kLeaky)) {
            bounds.value(kResistanceBound, r.atvalue[p][0], kWhat, i);
        }
    }
}

}  // namespace

void atcheckread(int& error) {
    ioindicesrefused(&QvAt.jatpolybn[1], QvAt.natpoly, IoLimit{bnnpolygons(), kMaxPolygons},
                     "POLYGONS OF ATARD", error);
}

void atio(int mode, int unit, int& error) {
    QvAtRecord& r = QvAt;
    const int layers = aqnlayers();
    const int boundaries = aqnboundaries();
    // The counts read are taken over only once they have passed their checks.
    std::array<std::int32_t, 2> counts = {r.nat, r.natpoly};
    iotransfer4(&counts[0], 1, unit, mode, error);
    // The first count is judged before the second is transferred, and neither reaches the record
    // until both are accepted.
    if (iocountrefused(counts[0], kAtMaxPoints, "AQUITARD DATA POINTS", error)) return;
    iotransfer4(&counts[1], 1, unit, mode, error);
    if (iocountrefused(counts[1], QvAtRecord::kMaxPolygons, "AQUITARD-POLYGONS", error)) return;
    r.nat = counts[0];
    r.natpoly = counts[1];
    // These totals are transferred directly into the record, one at a time, each against the point
    // limit.
    for (const AquitardKind kind : kAtTotalsOrder) {
        if (iotransfercount(atkindtotal(kind), kAtMaxPoints,
                            "AQUITARD " + atKindName(kind) + " DATA POINTS", unit, mode, error)) {
            return;
        }
    }
    atTransferPoints(layers, boundaries, unit, mode, error);
    // Only values that come from a file are held to the menu's ranges; a write does not test them.
    if (mode == kIoRead) atboundsread(error);
}

}  // namespace zyfon
