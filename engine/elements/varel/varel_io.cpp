/*
 * Moves the whole varel state, held in the record QvQv and behind the qvget and lfqvput accessors,
 * to or from a restart unit. The same calls serve both directions, so their order is the file
 * layout, and a step moved or added changes the format for reading and writing alike. Counts
 * travel before the lists they size, and many values read are tested in a local copy before they
 * reach the record. A refusal ends the transfer at that point. After a good read the derived data
 * are set up again, and polygon layers and kinds the file does not carry are found by searching
 * the element lists. The layer and boundary counts, the polygon store and the number of time steps
 * must already be in place.
 */
#include "engine/elements/varel/varel_io.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/command/workspace.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/dilog.h"

namespace zyfon {

namespace {

using R = QvQvRecord;

// Turns the signed 1-based numbers of the record into array indices. A negative number would wrap
// to a huge index, so callers guard expressions such as ncont - 1 first.
std::size_t qvAt(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// get(i) for i = 1..count moved as one transfer; on a read, put(i, value) for each.
template <class T, class Get, class Put>
void qvTransferStore(std::int32_t count, std::int32_t unit, std::int32_t mode, std::int32_t& error,
                     Get get, Put put) {
    if (count <= 0) return;
    // The stored values are reached through accessors, not as one array, so they are gathered in a
    // buffer that can be moved in one call. Element i sits at buffer position i - 1.
    std::vector<T> values(qvAt(count));
    for (std::int32_t i = 1; i <= count; ++i) values[qvAt(i - 1)] = get(i);
    // The element size picks the transfer: 8 bytes for a double, 16 for a Complex. A type of any
    // other size would wrongly take the 16-byte branch.
    if constexpr (sizeof(T) == 8) {
        iotransfer8(values.data(), count, unit, mode, error);
    } else {
        iotransfer16(values.data(), count, unit, mode, error);
    }
    if (mode != kIoRead) return;
    for (std::int32_t i = 1; i <= count; ++i) put(i, values[qvAt(i - 1)]);
}

// A read list of indices outside lowest..maximum refused (error -2 with the count message).
bool qvIndicesRefused(std::int32_t mode, const std::int32_t* indices, std::int32_t count,
                      IoLimit maximum, const std::string& what, std::int32_t& error,
                      std::int32_t lowest = 1) {
    // The mode and error tests stand first, so a write is not refused and a list whose transfer
    // failed is not judged. The order of the operands matters, because the last one reports and
    // sets the error.
    return mode == kIoRead && error == 0 &&
           ioindicesrefused(indices, count, maximum, what, error, lowest);
}

// True means refused, as in the other helpers of this kind, whereas the larger qvTransfer steps
// that return bool answer true to go on. Callers therefore turn the one into the other.
bool qvCountRefused(std::int32_t mode, std::int32_t count, IoLimit maximum, const std::string& what,
                    std::int32_t& error) {
    return mode == kIoRead && iocountrefused(count, maximum, what, error);
}

// The indices moved and, on a read, stored only when none is refused as qvIndicesRefused refuses.
bool qvTransferIndices(std::int32_t mode, std::int32_t unit, std::int32_t* indices,
                       std::int32_t count, IoLimit maximum, const std::string& what,
                       std::int32_t& error, std::int32_t lowest = 1) {
    return iotransferindices(indices, count, maximum, what, unit, mode, error, lowest);
}

// count values moved through a list of their own and, on a read, stored only when refused(list)
// refuses none of them.
template <class Refused>
bool qvTransferListChecked(std::int32_t mode, std::int32_t unit, std::int32_t* to,
                           std::int32_t count, std::int32_t& error, Refused refused) {
    // An empty list touches neither the file nor the record and counts as not refused.
    if (count <= 0) return false;
    // The copy starts with the present values, which is what a write sends out. On a read it takes
    // the file's values, so the record keeps its old list if they are refused.
    std::vector<std::int32_t> read(to, to + count);
    iotransfer4(read.data(), count, unit, mode, error);
    // False here does not mean that the list was stored: after a failed transfer the record is
    // left as it was and the failure shows only in error.
    if (mode != kIoRead || error != 0) return false;
    if (refused(read.data())) return true;
    std::copy(read.begin(), read.end(), to);
    return false;
}

// A count moved and, on a read, stored only when qvCountRefused does not refuse it.
bool qvTransferCount(std::int32_t mode, std::int32_t unit, std::int32_t& count,
                     std::int32_t maximum, const std::string& what, std::int32_t& error) {
    // The value is judged by the callback before it is stored, so a count that sizes later lists
    // cannot exceed its array after an accepted read.
    return iotransferchecked(&count, 1, unit, mode, error, false,
                             [&](std::int32_t, std::int32_t value) {
                                 return iocountrefused(value, maximum, what, error);
                             });
}

// Callers put this last in an && chain after the failing condition, so the message is issued only
// when the limit is broken, and the answer of iorefuse decides whether they stop.
bool qvAbort(std::initializer_list<std::string_view> lines, std::int32_t& error) {
    return iorefuse(lines, error);
}

// Items 8 to 12: the per-(layer, boundary) counts and pointer lists; false when refused.
bool qvTransferPointers(std::int32_t layers, std::int32_t boundaries, std::int32_t unit,
                        std::int32_t mode, std::int32_t& error) {
    R& r = QvQv;
    // All counts come before all lists, since each list below is moved with its count as length.
    // The counts run by layer and then boundary: with two layers the order is layer 1 top, layer 1
    // bottom, layer 2 top, layer 2 bottom, four counts each time.
    for (std::int32_t layer = 1; layer <= layers; ++layer) {
        for (std::size_t b = 1; b <= 2; ++b) {
            const auto l = qvAt(layer);
            struct Count {
                std::int32_t* count;
                std::int32_t maximum;
                const char* name;
            };
            // The order of the rows is the order in the file. Constant elements have their own,
            // separate capacity, as they are numbered apart from the points.
            const Count counts[] = {
                {&r.nptrs[b][l], R::kMaxPoints, "GIVEN QVAREA-ELEMENTS"},
                {&r.nptrsc[b][l], R::kMaxConstants, "CONSTANT QVAREA-ELEMENTS IN A LAYER"},
                {&r.nptrr[b][l], R::kMaxPoints, "RESISTANCE QVAREA-ELEMENTS"},
                {&r.nptrmr[b][l], R::kMaxPoints, "MULTI-RES. QVAREA-ELEMENTS"}};
            for (const Count& c : counts) {
                if (qvTransferCount(mode, unit, *c.count, c.maximum, c.name, error)) return false;
            }
        }
    }
    // Leaky elements are listed by separating boundary alone, so they have one count for each
    // boundary and no top or bottom.
    for (std::int32_t s = 1; s <= boundaries; ++s) {
        if (qvTransferCount(mode, unit, r.nptrl[qvAt(s)], R::kMaxPoints, "LEAKY QVAREA-ELEMENTS",
                            error)) {
            return false;
        }
    }
    struct List {
        R::SlotTable<R::kMaxPoints>* points;
        R::PerSide<std::int32_t>* counts;
        const char* name;
    };
    const List lists[] = {{&r.jqvptrs, &r.nptrs, "GIVEN QVAREA-ELEMENT"},
                          {&r.jqvptrr, &r.nptrr, "RESISTANCE QVAREA-ELEMENT"},
                          {&r.jqvptrmr, &r.nptrmr, "MULTI-RES. QVAREA-ELEMENT"}};
    // Unlike the counts, the lists run by kind, then boundary, then layer: with two layers, all
    // given lists go as top 1, top 2, bottom 1, bottom 2 before the first resistance list.
    for (const List& list : lists) {
        for (std::size_t b = 1; b <= 2; ++b) {
            for (std::int32_t layer = 1; layer <= layers; ++layer) {
                const auto l = qvAt(layer);
                // Slot 0 of each list is unused, so the transfer starts at slot 1.
                std::int32_t* data = &(*list.points)[b][l][1];
                // Entries are point numbers and must lie in 1 to nel. This works because qvrestart
                // has already stored nel when the lists are read.
                if (qvTransferIndices(mode, unit, data, (*list.counts)[b][l],
                                      IoLimit{r.nel, R::kMaxPoints}, list.name, error)) {
                    return false;
                }
            }
        }
    }
    for (std::size_t b = 1; b <= 2; ++b) {
        for (std::int32_t layer = 1; layer <= layers; ++layer) {
            const auto l = qvAt(layer);
            // The entries here are numbers of constant elements, so they are bounded by nconst and
            // not by nel.
            if (qvTransferIndices(mode, unit, &r.jqvptrsc[b][l][1], r.nptrsc[b][l],
                                  IoLimit{r.nconst, R::kMaxConstants}, "CONSTANT QVAREA-ELEMENT",
                                  error)) {
                return false;
            }
        }
    }
    for (std::int32_t s = 1; s <= boundaries; ++s) {
        if (qvTransferIndices(mode, unit, &r.jqvptrl[qvAt(s)][1], r.nptrl[qvAt(s)],
                              IoLimit{r.nel, R::kMaxPoints}, "LEAKY QVAREA-ELEMENT", error)) {
            return false;
        }
    }
    return true;
}

// Items 14 to 28: the values of the points, polygons and constant elements in the store.
void qvTransferValues(std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    const R& r = QvQv;
    qvTransferStore<double>(r.nel, unit, mode, error, qvgetgiven, lfqvputgiven);
    qvTransferStore<double>(r.nel, unit, mode, error, qvgetstrength, lfqvputstrength);
    // These running totals of sides lie in the record itself and go straight into it from slot 1.
    // Their bound is tested later, in qvTransferSettings, together with the side counts.
    iotransfer4(&QvQv.jqvsumofsides[1], r.ncont, unit, mode, error);
    qvTransferStore<double>(r.nconst, unit, mode, error, qvgetconstvalue, lfqvputconstvalue);
    qvTransferStore<double>(r.ncont, unit, mode, error, qvgetcontstrength, lfqvputcontstrength);
    qvTransferStore<Complex>(r.nel, unit, mode, error, qvgetpos, lfqvputpos);
    qvTransferStore<Complex>(r.nconst, unit, mode, error, qvgetconstpos, lfqvputconstpos);
    qvTransferStore<Complex>(r.ncont, unit, mode, error, qvgetcontcentre, lfqvputcontcentre);
    // Moves a quantity with two values per point one row at a time: with three points the file
    // holds row 1 of points 1, 2, 3 and then row 2 of points 1, 2, 3.
    auto rows = [&](double (*get)(std::int32_t, std::int32_t),
                    Logical (*put)(std::int32_t, std::int32_t, double)) {
        for (std::int32_t row = 1; row <= 2; ++row) {
            qvTransferStore<double>(
                r.nel, unit, mode, error, [&](std::int32_t i) { return get(i, row); },
                [&](std::int32_t i, double v) { put(i, row, v); });
        }
    };
    rows(qvgetres, lfqvputres);
    // This list sits between the two-row resistances and the separate heads in the file, so it
    // cannot be grouped with the other integer lists.
    iotransfer4(&QvQv.useat[1], r.nel, unit, mode, error);
    qvTransferStore<double>(r.nel, unit, mode, error, qvgetsephead, lfqvputsephead);
    rows(qvgethead, lfqvputhead);
    rows(qvgetcomphead, lfqvputcomphead);
    qvTransferStore<double>(r.nel, unit, mode, error, qvgetthickness, lfqvputthickness);
    qvTransferStore<double>(r.nel, unit, mode, error, qvgetporosity, lfqvputporosity);
}

// Where a per-boundary, per-layer list holds an entry that satisfies holds: its boundary and
// layer, both 0 when none does.
struct QvListed {
    std::int32_t boundary = 0;
    std::int32_t layer = 0;
};
template <typename Lists, typename Holds>
QvListed qvListedIn(const Lists& lists, const R::PerSide<std::int32_t>& counts, Holds holds) {
    // Boundary is the outer loop, so an entry present at both the top of layer 3 and the bottom of
    // layer 1 is reported as boundary 1, layer 3. Layers beyond those in use are searched too, and
    // rely on their counts being 0.
    for (std::int32_t b = 1; b <= 2; ++b) {
        for (std::int32_t layer = 1; layer <= R::kLayers; ++layer) {
            for (std::int32_t n = 1; n <= counts[qvAt(b)][qvAt(layer)]; ++n) {
                if (holds(lists[qvAt(b)][qvAt(layer)][qvAt(n)])) return {b, layer};
            }
        }
    }
    return {};
}

// The layer of a polygon that the layer list of the file does not carry (numbered above the
// number of points): the layer of the list that holds its constant element or one of its points
// (a leaky polygon: its separating boundary).
void qvRestoreLayer(std::int32_t k) {
    const R& r = QvQv;
    // Keeps only the layer of the hit; 0 serves as not found, since layers are numbered from 1.
    auto listed = [&](const auto& lists, const R::PerSide<std::int32_t>& counts, auto holds) {
        return qvListedIn(lists, counts, holds).layer;
    };
    // A polygon is recognised by its points: jqvcont gives the polygon of each point, so a single
    // listed point of polygon k is enough.
    const auto ofPolygon = [&](std::int32_t i) { return r.jqvcont[qvAt(i)] == k; };
    // The constant element is tried first, because a polygon may have one without having a point
    // in the lists. A 0 in jqvadconstcont means that the polygon has none.
    std::int32_t layer =
        r.jqvadconstcont[qvAt(k)] != 0
            ? listed(r.jqvptrsc, r.nptrsc,
                     [&](std::int32_t c) { return c == r.jqvadconstcont[qvAt(k)]; })
            : 0;
    if (layer == 0) layer = listed(r.jqvptrs, r.nptrs, ofPolygon);
    if (layer == 0) layer = listed(r.jqvptrr, r.nptrr, ofPolygon);
    if (layer == 0) layer = listed(r.jqvptrmr, r.nptrmr, ofPolygon);
    // The outer loop stops once a layer is found, so the lowest separating boundary holding one of
    // the points wins.
    for (std::int32_t s = 1; s <= R::kBoundaries && layer == 0; ++s) {
        for (std::int32_t n = 1; n <= r.nptrl[qvAt(s)]; ++n) {
            if (ofPolygon(r.jqvptrl[qvAt(s)][qvAt(n)])) layer = s;
        }
    }
    // The storage lists are the last resort and are filled by qvTransferStorage, so this function
    // must run after it.
    for (std::int32_t l = 1; l <= R::kLayers && layer == 0; ++l) {
        for (std::int32_t n = 1; n <= r.storcount[qvAt(l)]; ++n) {
            if (ofPolygon(r.storpoints[qvAt(l)][qvAt(n)])) layer = l;
        }
    }
    // A polygon found in no list keeps the layer it had.
    if (layer != 0) QvQv.jqvcontlay[qvAt(k)] = layer;
}

// The kind and boundary of polygon k, which the file carries only in approximate mode: those of
// the list that holds its constant element or one of its points (given 1, resistance 2,
// multi-resistance 3 on boundary b; leaky 4 on its separating boundary; storage 5 on boundary 1).
void qvRestoreKind(std::int32_t k) {
    R& r = QvQv;
    const auto ofPolygon = [&](std::int32_t i) { return r.jqvcont[qvAt(i)] == k; };
    const auto constantOf = [&](std::int32_t c) { return c == r.jqvadconstcont[qvAt(k)]; };
    // Kind and boundary are set together, so a polygon does not get one from one list and the
    // other from another.
    const auto store = [&](std::int32_t kind, std::int32_t bound) {
        r.jqvconttype[qvAt(k)] = kind;
        r.jqvcontbnd[qvAt(k)] = bound;
    };
    const auto inLists = [&](const auto& lists, const R::PerSide<std::int32_t>& counts,
                             auto holds) { return qvListedIn(lists, counts, holds).boundary; };
    // A constant element makes the polygon kind 1 whatever else is listed. If the element is in no
    // list, the search goes on with the points.
    if (r.jqvadconstcont[qvAt(k)] != 0) {
        if (const std::int32_t b = inLists(r.jqvptrsc, r.nptrsc, constantOf); b != 0) {
            store(1, b);
            return;
        }
    }
    struct Kind {
        const R::SlotTable<R::kMaxPoints>& lists;
        const R::PerSide<std::int32_t>& counts;
        std::int32_t kind;
    };
    // The first list that holds a point of the polygon decides. A polygon with points in both the
    // given and the resistance lists would come out as kind 1.
    for (const Kind& kind : {Kind{r.jqvptrs, r.nptrs, 1}, Kind{r.jqvptrr, r.nptrr, 2},
                             Kind{r.jqvptrmr, r.nptrmr, 3}}) {
        if (const std::int32_t b = inLists(kind.lists, kind.counts, ofPolygon); b != 0) {
            store(kind.kind, b);
            return;
        }
    }
    // For kind 4 the boundary field holds the number s of the separating boundary, not the 1 or 2
    // for top or bottom used by kinds 1 to 3.
    for (std::int32_t s = 1; s <= R::kBoundaries; ++s) {
        for (std::int32_t n = 1; n <= r.nptrl[qvAt(s)]; ++n) {
            if (ofPolygon(r.jqvptrl[qvAt(s)][qvAt(n)])) {
                store(4, s);
                return;
            }
        }
    }
    for (std::int32_t l = 1; l <= R::kLayers; ++l) {
        for (std::int32_t n = 1; n <= r.storcount[qvAt(l)]; ++n) {
            if (ofPolygon(r.storpoints[qvAt(l)][qvAt(n)])) {
                // The layer l is not kept here: storage elements sit at the top, so the boundary
                // is 1 in every layer.
                store(5, 1);
                return;
            }
        }
    }
}

// Items 30 to 38; false when refused.
bool qvTransferTables(std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    R& r = QvQv;
    // Each label takes four 4-byte words, so one call moves the labels of all points as a single
    // block, relying on their lying next to each other.
    iotransfer4(r.label[1].data(), 4 * r.nel, unit, mode, error);
    iotransfer4(r.labelc[1].data(), 4 * r.nconst, unit, mode, error);
    if (qvTransferIndices(mode, unit, &r.jqvcont[1], r.nel, IoLimit{r.ncont, R::kMaxPolygons},
                          "QVAREA-POLYGON OF A POINT", error)) {
        return false;
    }
    // The polygon layers: nel values, the first ncont of them meaning something.
    std::vector<std::int32_t> layers(qvAt(r.nel), 0);
    // With 5 points and 3 polygons the file gets three layers and two zeros; with 3 points and 5
    // polygons it gets the layers of polygons 1 to 3 only, and qvRestoreLayer finds those of 4 and
    // 5 after a read.
    for (std::int32_t k = 1; k <= std::min(r.nel, r.ncont); ++k) {
        layers[qvAt(k - 1)] = r.jqvcontlay[qvAt(k)];
    }
    iotransfer4(layers.data(), r.nel, unit, mode, error);
    if (mode == kIoRead) {
        const std::int32_t carried = std::min(r.nel, r.ncont);
        // Only the carried entries are tested, since the padding zeros would fall below the lowest
        // valid layer of 1.
        if (qvIndicesRefused(mode, layers.data(), carried, R::kLayers, "LAYER OF A QVAREA-POLYGON",
                             error)) {
            return false;
        }
        for (std::int32_t k = 1; k <= carried; ++k) r.jqvcontlay[qvAt(k)] = layers[qvAt(k - 1)];
    }
    // Against the polygon store's size, then against the polygons of the file (read before).
    if (qvTransferListChecked(mode, unit, &r.jqvbnptrcont[1], r.ncont, error,
                              [&](const std::int32_t* read) {
                                  return qvIndicesRefused(mode, read, r.ncont, bnmaxpolygons(),
                                                          "POLYGON OF A QVAREA-POLYGON", error) ||
                                         qvIndicesRefused(mode, read, r.ncont,
                                                          IoLimit{bnnpolygons(), bnmaxpolygons()},
                                                          "POLYGON OF QV-POLYGON", error);
                              })) {
        return false;
    }
    iotransfer4(&r.qvrowfirst, 1, unit, mode, error);
    iotransfer4(&r.qvrowsecond, 1, unit, mode, error);
    iotransfer4(r.reserved.data(), 2, unit, mode, error);
    // The lowest value allowed is 0 here, whereas the polygon of a point above has to be at least
    // 1.
    if (qvTransferIndices(mode, unit, &r.jqvcontrow[1], r.nel, IoLimit{r.ncont, R::kMaxPolygons},
                          "ROW OF A QVAREA-POLYGON", error, 0)) {
        return false;
    }
    if (qvTransferIndices(mode, unit, &r.jqvcontc[1], r.nconst, IoLimit{r.ncont, R::kMaxPolygons},
                          "QVAREA-POLYGON OF A CONSTANT ELEMENT", error)) {
        return false;
    }
    // The helper answers true for a refusal, hence the negation. A 0 is accepted and marks a
    // polygon without a constant element, which the restore functions rely on.
    return !qvTransferIndices(mode, unit, &r.jqvadconstcont[1], r.ncont,
                              IoLimit{r.nconst, R::kMaxConstants},
                              "CONSTANT ELEMENT OF A QVAREA-POLYGON", error, 0);
}

// Items 39 to 43; false when refused.
bool qvTransferSettings(std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    R& r = QvQv;
    const bool reading = mode == kIoRead;
    // The side counts were read near the start of qvrestart without a test, and are bounded here,
    // before qvsetup runs. The loop does nothing on a write.
    for (std::int32_t k = 1; k <= r.ncont && reading; ++k) {
        if (r.nsides[qvAt(k)] > R::kMaxNodes &&
            qvAbort({"+++THE NUMBER OF SIDES READ FROM THE RESTART FILE FOR POLYGON NR " +
                         format::integer(k, 6),
                     "IS LARGER THAN THE MAXIMUM OF " + format::integer(R::kMaxNodes, 6) +
                         " IN QVAREA; I/O ABORTED+++"},
                    error)) {
            return false;
        }
    }
    if (reading && r.ncont >= 1) {
        // The total up to the last but one polygon plus the sides of the last: for polygons of 4,
        // 5 and 6 sides that is 9 + 6 = 15. With one polygon slot 0 is used, which the file does
        // not carry and which has to be 0.
        const std::int32_t last = r.jqvsumofsides[qvAt(r.ncont - 1)] + r.nsides[qvAt(r.ncont)];
        if (last > R::kMaxSides &&
            qvAbort({"+++THE TOTAL NUMBER OF SIDES READ FROM THE RESTART FILE IS " +
                         format::integer(last, 8),
                     "   AND IS LARGER THAN THE MAXIMUM OF " + format::integer(R::kMaxSides, 8) +
                         "I/O ABORTED+++"},
                    error)) {
            return false;
        }
    }
    iotransfer8(&r.qvseriestol, 1, unit, mode, error);
    // The numbers of terms, stored once they pass.
    std::array<std::int32_t, 3> terms{r.qvfterms, r.qvfzmterms, r.qvfcterms};
    // All three numbers are moved before the first test, so the position in the file does not
    // depend on which test fails.
    for (std::int32_t& n : terms) iotransfer4(&n, 1, unit, mode, error);
    const std::int32_t farTerms = terms[0];
    const std::int32_t constantTerms = terms[2];
    if (reading && farTerms < R::kMinFarTerms &&
        qvAbort({"+++THE NUMBER OF FAR-FIELD TERMS READ IS SMALLER THAN " +
                 std::to_string(R::kMinFarTerms) + " IO ABORTED+++"},
                error)) {
        return false;
    }
    if (reading && constantTerms < 1 &&
        qvAbort({"+++THE NUMBER OF FAR-FIELD TERMS FOR THE CONSTANT COMPONENT READ IS ",
                 "   SMALLER THAN 1 IO ABORTED+++"},
                error)) {
        return false;
    }
    if (reading && farTerms > R::kMaxFarTerms &&
        qvAbort({"+++THE NUMBER OF FAR-FIELD TERMS READ IS LARGER THAN THE    MAXIMUM OF",
                 "   " + format::integer(R::kMaxFarTerms, 6) + " IO ABORTED+++"},
                error)) {
        return false;
    }
    if (reading && constantTerms > R::kMaxFarTerms &&
        qvAbort({"+++THE NUMBER OF FAR-FIELD TERMS FOR THE CONSTANT COMPONENT READ IS ",
                 "   LARGER THAN THE MAXIMUM OF " + format::integer(R::kMaxFarTerms, 6) +
                     " IO ABORTED+++"},
                error)) {
        return false;
    }
    r.qvfterms = terms[0];
    r.qvfzmterms = terms[1];
    r.qvfcterms = terms[2];
    iotransfer4(&r.qvmaxseriesterms, 1, unit, mode, error);
    iotransfer4(&r.lqvleakyup, 1, unit, mode, error);
    iotransfer4(&r.lqvtop, 1, unit, mode, error);
    iotransfer4(r.drawSwitches.data(), R::kDrawSwitches, unit, mode, error);
    // Goes through a local so that a number outside 1 to kMaxApproximateTerms does not replace the
    // one in use.
    std::int32_t sideTerms = r.qvapterms;
    iotransfer4(&sideTerms, 1, unit, mode, error);
    if (reading && (sideTerms < 1 || sideTerms > R::kMaxApproximateTerms) &&
        qvAbort({"+++THE NUMBER OF TERMS PER SIDE READ IS OUTSIDE 1 TO " +
                     format::integer(R::kMaxApproximateTerms, 3),
                 "   IO ABORTED+++"},
                error)) {
        return false;
    }
    r.qvapterms = sideTerms;
    iotransfer8(&r.qvapfactor, 1, unit, mode, error);
    // This switch decides whether the file holds the coefficient block, so it must be read before
    // qvTransferCoefficients looks at it.
    iotransfer4(&r.lqvapprox, 1, unit, mode, error);
    iotransfer4(&r.jqvtype[1], r.nel, unit, mode, error);
    iotransfer4(&r.ptflag[1], r.nel, unit, mode, error);
    iotransfer4(&r.nextra[1], r.ncont, unit, mode, error);
    return true;
}

// Item 44; false when refused.
bool qvTransferEstimation(std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    R& r = QvQv;
    // The number of estimation points comes first, since it sizes the arrays below and bounds the
    // point numbers in the polygons' lists.
    if (qvTransferCount(mode, unit, r.npa, R::kMaxEstimationPoints, "PARAMETER ESTIMATION POINTS",
                        error)) {
        return false;
    }
    iotransfer4(&r.pepoly[1], r.ncont, unit, mode, error);
    iotransfer16(&r.papos[1], r.npa, unit, mode, error);
    iotransfer8(&r.pavalue[1], r.npa, unit, mode, error);
    if (qvTransferIndices(mode, unit, &r.palayer[1], r.npa, R::kLayers, "LAYERS OF PE-POINTS",
                          error)) {
        return false;
    }
    if (qvTransferIndices(mode, unit, &r.jqvpacont[1], r.npa, IoLimit{r.ncont, R::kMaxPolygons},
                          "QVAREA-POLYGON OF AN ESTIMATION POINT", error)) {
        return false;
    }
    // The number of estimation points in each polygon, none above npa. All are tested before any
    // is stored, because they become the lengths of the lists below.
    if (qvTransferListChecked(
            mode, unit, &r.paaux[1], r.ncont, error, [&](const std::int32_t* read) {
                for (std::int32_t k = 1; k <= r.ncont; ++k) {
                    if (qvCountRefused(mode, read[k - 1], IoLimit{r.npa, R::kMaxEstimationPoints},
                                       "ESTIMATION POINTS IN A POLYGON", error)) {
                        return true;
                    }
                }
                return false;
            })) {
        return false;
    }
    // One list per polygon, of the length just read: counts of 3, 0 and 1 give lists of three, no
    // and one point numbers.
    for (std::int32_t k = 1; k <= r.ncont; ++k) {
        if (qvTransferIndices(mode, unit, &r.jqvpaptr[qvAt(k)][1], r.paaux[qvAt(k)],
                              IoLimit{r.npa, R::kMaxEstimationPoints},
                              "ESTIMATION POINT OF A POLYGON", error)) {
            return false;
        }
    }
    return true;
}

// Item 45; false when refused.
bool qvTransferCoefficients(std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    R& r = QvQv;
    // Without approximate mode the file has no coefficient block, so nothing may be read or
    // written here. The kinds and boundaries of the polygons are then missing as well, and
    // qvrestart calls qvRestoreKind for them.
    if (!isTrue(r.lqvapprox)) return true;
    // The lengths are held back until all three pass, so a refusal leaves the record with its old,
    // matching set.
    std::array<std::int32_t, 3> lengths{r.qvnsidecoef1, r.qvnsidecoef, r.qvnfarcoef};
    for (std::int32_t& length : lengths) iotransfer4(&length, 1, unit, mode, error);
    if (qvCountRefused(mode, lengths[0], R::kSideCoef1Length, "SIDE COEFFICIENTS (1)", error) ||
        qvCountRefused(mode, lengths[1], R::kSideCoefLength, "SIDE COEFFICIENTS", error) ||
        qvCountRefused(mode, lengths[2], R::kFarCoefLength, "FAR-FIELD COEFFICIENTS", error)) {
        return false;
    }
    r.qvnsidecoef1 = lengths[0];
    r.qvnsidecoef = lengths[1];
    r.qvnfarcoef = lengths[2];
    iotransfer16(&r.qvsidecoef1[1], r.qvnsidecoef1, unit, mode, error);
    iotransfer16(&r.qvsidecoef[1], r.qvnsidecoef, unit, mode, error);
    iotransfer16(&r.qvfarcoef[1], r.qvnfarcoef, unit, mode, error);
    iotransfer8(&r.qvcontcoef[1], r.ncont, unit, mode, error);
    // A polygon's kind (1..5) and its boundary or side (1..5), 0 for a polygon none was given.
    if (qvTransferIndices(mode, unit, &r.jqvconttype[1], r.ncont,
                          static_cast<std::int32_t>(VarelKind::kStorage), "KINDS OF QV-POLYGONS",
                          error, 0) ||
        qvTransferIndices(mode, unit, &r.jqvcontbnd[1], r.ncont, R::kBoundaries,
                          "BOUNDS OF QV-POLYGONS", error, 0)) {
        return false;
    }
    iotransfer4(r.qvworklengths.data(), 3, unit, mode, error);
    // A refusal above returns before this line, so the flag is not set by a block that was turned
    // down.
    r.lqvcoefloaded = kTrue;
    return true;
}

// Item 47.
void qvTransferStorage(std::int32_t layers, std::int32_t unit, std::int32_t mode,
                       std::int32_t& error) {
    R& r = QvQv;
    // This step returns no answer: a refusal shows only in error, which qvrestart tests before it
    // restores layers and kinds.
    if (qvTransferCount(mode, unit, r.nstor, R::kMaxStorageEntries, "STORAGE QVAREA-ELEMENTS",
                        error)) {
        return;
    }
    // No layer may list more storage points than there are storage entries. The counts must be in
    // place before the lists below, whose tests run over storcount entries.
    if (qvTransferListChecked(mode, unit, &r.storcount[1], layers, error,
                              [&](const std::int32_t* read) {
                                  for (std::int32_t layer = 1; layer <= layers; ++layer) {
                                      if (qvCountRefused(mode, read[layer - 1], r.nstor,
                                                         "STORAGE POINTS IN A LAYER", error)) {
                                          return true;
                                      }
                                  }
                                  return false;
                              })) {
        return;
    }
    iotransfer8(&r.storstrength[1], r.nstor, unit, mode, error);
    iotransfer8(&r.storconst[1], r.ncont, unit, mode, error);
    iotransfer4(r.storstate.data(), 2, unit, mode, error);
    // The series of the storage entries hold time levels 0 .. steps; without an entry the file
    // holds no series, and the number of steps is none of the block's.
    const std::int32_t steps = tmgetnsteps();
    if (r.nstor > 0 && qvCountRefused(mode, steps, R::kMaxTimeLevel,
                                      "TIME STEPS OF STORAGE QVAREA-ELEMENTS", error)) {
        return;
    }
    for (std::int32_t t = 1; t <= r.nstor; ++t) {
        // The four series of one entry follow each other before the next entry starts. With 10
        // steps each holds 11 values, time level 0 in slot 1 and level 10 in slot 11.
        for (auto* series : {&r.storyield, &r.storrate, &r.storcomputed, &r.storhead}) {
            iotransfer8(&(*series)[qvAt(t)][1], steps + 1, unit, mode, error);
        }
    }
    for (std::int32_t layer = 1; layer <= layers; ++layer) {
        const auto l = qvAt(layer);
        // Only the layer's first storcount entries are meaningful.
        if (qvTransferListChecked(mode, unit, &r.storpoints[l][1], r.nstor, error,
                                  [&](const std::int32_t* read) {
                                      return qvIndicesRefused(mode, read, r.storcount[l],
                                                              IoLimit{r.nel, R::kMaxPoints},
                                                              "STORAGE QVAREA-ELEMENT", error);
                                  }) ||
            qvTransferListChecked(
                mode, unit, &r.storentries[l][1], r.nstor, error, [&](const std::int32_t* read) {
                    return qvIndicesRefused(mode, read, r.storcount[l],
                                            IoLimit{r.nstor, R::kMaxStorageEntries},
                                            "STORAGE ENTRY", error);
                })) {
            return;
        }
    }
}

// The positions the VAREL menu takes, within their range.
void qvboundsread(std::int32_t& error) {
    ReadBounds bounds(error);
    // Reads the positions back through qvgetpos, so it must follow qvTransferValues. The loop ends
    // at the first refused point, which keeps it to one report.
    for (std::int32_t i = 1; i <= QvQv.nel && !bounds.refused(); ++i) {
        bounds.point(qvgetpos(i), "VAREL POINT", i);
    }
}

}  // namespace

void qvrestart(std::int32_t mode, std::int32_t unit, std::int32_t& error, const VarelWork& work) {
    R& r = QvQv;
    const std::int32_t layers = aqnlayers();
    const std::int32_t boundaries = aqnboundaries();
    // Both numbers go through locals, because they stand together at the head of the file but are
    // tested at different places. Each reaches the record only after its own test.
    std::int32_t nel = r.nel;
    std::int32_t nconst = r.nconst;
    iotransfer4(&nel, 1, unit, mode, error);
    iotransfer4(&nconst, 1, unit, mode, error);
    if (qvCountRefused(mode, nel, R::kMaxPoints, "QVAREA-ELEMENTS", error)) return;
    r.nel = nel;
    if (qvTransferCount(mode, unit, r.ncont, R::kMaxPolygons, "QVAREA-POLYGONS", error)) return;
    // The polygon count must be stored before this line, as it is the length of the list.
    iotransfer4(&r.nsides[1], r.ncont, unit, mode, error);
    if (qvCountRefused(mode, nconst, R::kMaxConstants, "CONSTANT QVAREA-ELEMENTS", error)) return;
    r.nconst = nconst;
    iotransfer4(&r.ngiven, 1, unit, mode, error);
    iotransfer4(&r.nunknown, 1, unit, mode, error);
    // The file carries the number of constant elements a second time, and on a read this later
    // value is the one that stays.
    if (qvTransferCount(mode, unit, r.nconst, R::kMaxConstants, "CONSTANT QVAREA-ELEMENTS",
                        error) ||
        !qvTransferPointers(layers, boundaries, unit, mode, error)) {
        return;
    }
    for (double* setting : {&r.qvtolerance, &r.qvfarfactor, &r.qvcfarfactor, &r.qvfarfactor2,
                            &r.qvrooty1, &r.qvrooty2}) {
        iotransfer8(setting, 1, unit, mode, error);
    }
    qvTransferValues(unit, mode, error);
    if (mode == kIoRead) qvboundsread(error);
    iotransfer4(&r.lqvheadflag, 1, unit, mode, error);
    if (!qvTransferTables(unit, mode, error) || !qvTransferSettings(unit, mode, error) ||
        !qvTransferEstimation(unit, mode, error) || !qvTransferCoefficients(unit, mode, error)) {
        return;
    }
    if (mode == kIoRead && error == 0) {
        // Only the exact side terms need the dilogarithm table, so it is not built in approximate
        // mode or when there are no points. It is made ready before the setup.
        if (r.nel > 0 && !isTrue(r.lqvapprox)) dilogtable();
        if (r.nconst > 0 || r.nel > 0) {
            Logical fromFile = kTrue;
            // The flag tells the setup that the data come from a restart file. It runs only if the
            // read has gone well so far, since it works from the counts and lists just stored.
            qvsetup(work, error, fromFile);
            // The error was 0 on entry to this branch, so a -2 here comes from the setup and not
            // from an earlier refusal, which uses the same code.
            if (error == -2) {
                luwrite(kErrors,
                        {"+++THE SUM OF THE PRODUCTS OF QVAREA ELEMENTS AND THE NUMBER 'OF "
                         "POLYGONS",
                         "READ FROM THE RESTART FILE IS EXCEEDS THE MAXIMUM ",
                         "THE I/O PROCESS HAS BEEN ABORTED+++"});
            }
        }
    }
    // Storage closes the block in the file, so it is moved after the setup and on a write as well.
    qvTransferStorage(layers, unit, mode, error);
    if (mode == kIoRead && error == 0) {
        // Both searches look through the storage lists, so they wait for the call above. With 3
        // points and 5 polygons this loop treats polygons 4 and 5; it is empty when there are at
        // least as many points as polygons.
        for (std::int32_t k = r.nel + 1; k <= r.ncont; ++k) qvRestoreLayer(k);
        // In approximate mode the kinds came with the coefficients and must not be replaced by the
        // result of a search.
        if (!isTrue(r.lqvapprox)) {
            for (std::int32_t k = 1; k <= r.ncont; ++k) qvRestoreKind(k);
        }
    }
}

void qvio(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    // The shared workspace lends its elimination and work arrays, so the varels need none of their
    // own. In qvrestart they are handed only to qvsetup, so a write leaves them alone.
    Workspace& space = mnworkspace();
    qvrestart(mode, unit, error, qvworkparts(space.elimination, kMaxEquations, space.work));
}

}  // namespace zyfon
