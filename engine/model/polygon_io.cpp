/*
 * Moves the polygon store to or from the solution file with one code path for both directions:
 * mode decides whether a transfer reads or writes, so the order of the calls is the file layout.
 * bnio runs iopolygons first because its counts size later transfers, then iokeytext, iosidelists
 * and iobounding. Counts are checked before they serve as lengths, and a refusal ends the step
 * that met it. The bounding polygon passes through the buffer bnbounding, not the store.
 * bnafterread then rebuilds the per-polygon tolerances, which bnio does not transfer.
 */
#include "engine/model/polygon_io.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"
#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/records.h"
#include "engine/model/input_bounds.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

constexpr int kMaxBoundingNodes = 100;

// The engine's copy of the front end's bounding polygon, which only this block uses.
struct BoundingCopy {
    // Element 0 is unused: transfers and front end calls start at element 1, hence the extra
    // element.
    std::array<Complex, kMaxBoundingNodes + 1> nodes{};  // nodes 1..count
    std::int32_t count = 0;
    std::array<std::int32_t, kMaxPolygonKeyLength + 1> key{};  // character codes 1..keyLength
    std::int32_t keyLength = 0;
    // Carried unchanged between the front end and the file; nothing here interprets it.
    std::int32_t flag = 0;
};
BoundingCopy bnbounding;

bool bnrefuse(const std::string& first, const std::string& second, int& error) {
    return iorefuse({first, second}, error);
}

std::string bnexceeds(int maximum, int width) {
    return "AND EXCEEDS THE MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, width) +
           "); I/O ABORTED" + "+++";
}

// Rows 1 to 4: the polygons' node counts and their pool entries; false when refused.
bool iopolygons(int mode, int unit, int& error) {
    QvBn& bn = qvbn();
    // The check answers false for a count it accepts, while a true result of the transfer means
    // refused, so n lies within 0..kMaxPolygons before it sizes anything below.
    if (iotransferchecked(&bn.polygonCount, 1, unit, mode, error, true, [&](int, int n) {
            if (n >= 0 && n <= kMaxPolygons) return false;
            return bnrefuse(
                "+++NUMBER OF POLYGONS READ FROM RESTART FILE IS " + format::integer(n, 5),
                bnexceeds(kMaxPolygons, 5), error);
        })) {
        return false;
    }
    const int n = bn.polygonCount;
    if (iotransferchecked(&bn.sideCount[1], n, unit, mode, error, true, [&](int k, int nodes) {
            if (nodes >= 0 && nodes <= kMaxPolygonNodes) return false;
            return bnrefuse("+++NUMBER OF SIDES OF POLYGON NR " + format::integer(k, 5) +
                                " READ FROM RESTART FILE IS " + format::integer(nodes, 5),
                            bnexceeds(kMaxPolygonNodes, 5), error);
        })) {
        return false;
    }
    // The pool count comes ahead of the pointers because each pointer is checked against it.
    if (iotransferchecked(&bn.poolCount, 1, unit, mode, error, true, [&](int, int t) {
            if (t >= 0 && t <= kMaxPolygonPoolNodes) return false;
            return bnrefuse(
                "+++TOTAL NUMBER OF NODES IN MODULE POLYGON READ FROM RESTART FILE IS " +
                    format::integer(t, 6),
                bnexceeds(kMaxPolygonPoolNodes, 6), error);
        })) {
        return false;
    }
    const int t = bn.poolCount;
    for (int k = 1; k <= n; ++k) {
        // Only the sideCount[k] pointers in use are transferred, so the length of this row varies
        // per polygon.
        if (iotransferchecked(
                &bn.pointer[k][1], bn.sideCount[k], unit, mode, error, false, [&](int j, int node) {
                    return ioindexrefused(
                        node, IoLimit{t, kMaxPolygonPoolNodes},
                        "NODE" + format::integer(j, 4) + " OF POLYGON" + format::integer(k, 5),
                        error);
                })) {
            return false;
        }
    }
    return true;
}

// Row 16: K + (K mod 4) characters rounded up to whole words. The last word may reach past the
// key buffer: a writer packs blanks there, a reader drops what falls there.
void iokeytext(int mode, int unit, int& error) {
    QvBnState& state = qvbnstate();
    const int k = state.keyUsed;
    // With k = 5, v is 6 and the loop runs at p = 1 and 5: two words. With k = 7, v is 10 and p =
    // 1, 5, 9 gives three words, one more than the text fills. Reader and writer must share this
    // formula, or everything after the keys shifts in the file.
    const int v = k + k % 4;
    for (int p = 1; p <= v; p += 4) {
        const auto at = static_cast<std::size_t>(p - 1);
        const std::size_t inside = std::min<std::size_t>(4, state.keys.size() - at);
        std::array<char, 4> chars{' ', ' ', ' ', ' '};
        std::copy_n(state.keys.begin() + static_cast<std::ptrdiff_t>(at), inside, chars.begin());
        std::int32_t word = matchpack4(std::string_view(chars.data(), chars.size()));
        iotransfer4(&word, 1, unit, mode, error);
        if (mode != kIoRead) continue;
        chars = matchunpack4(word);
        std::copy_n(chars.begin(), inside, state.keys.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

// Rows 18 to 23; false when refused.
bool iosidelists(int mode, int unit, int& error) {
    PolygonSideTable& sides = qvbn().sides;
    if (iotransfercount(sides.listCount, kMaxSideLists, "SIDE LISTS", unit, mode, error) ||
        iotransfercount(sides.total, kMaxPolygonSides, "SIDES IN SIDE LISTS", unit, mode, error)) {
        return false;
    }
    const int w = sides.listCount;
    const int e = sides.total;
    // Counts are read into a copy that reaches the store only after the checks below have passed,
    // so a refused count leaves the stored ones as they were.
    auto counts = sides.count;
    iotransfer4(&counts[1], w, unit, mode, error);
    for (int g = 1; g <= w; ++g) {
        if (iocountrefused(counts[g], kMaxPolygonSides,
                           "SIDES IN SIDE LIST" + format::integer(g, 2), error)) {
            return false;
        }
    }
    // A file read: each list holds at most the sides there are, and the lists together no more
    // than the table (the well areas size their side storage by that sum).
    int listed = 0;
    for (int g = 1; mode == kIoRead && error == 0 && g <= w; ++g) {
        // With e = 10 and lists of 6 and 5 sides, the second is held against min(10,
        // kMaxPolygonSides - 6): the sum may pass e, but not the table's capacity.
        if (iocountrefused(
                counts[g],
                IoLimit{std::min(e, kMaxPolygonSides - listed), kMaxPolygonSides - listed},
                "SIDES IN SIDE LIST" + format::integer(g, 2), error)) {
            return false;
        }
        listed += counts[g];
    }
    if (mode == kIoRead && error == 0) sides.count = counts;
    iotransfer16(&sides.start[1], e, unit, mode, error);
    iotransfer16(&sides.end[1], e, unit, mode, error);
    // The lists number their sides one after the other, list 1 first: a side's number lies among
    // the sides there are and those listed (the well areas' side storage holds one per listed
    // side, by its number).
    for (int g = 1; g <= w; ++g) {
        if (iotransferindices(&sides.index[g][1], sides.count[g],
                              IoLimit{std::min(e, listed), listed},
                              "SIDE OF SIDE LIST" + format::integer(g, 2), unit, mode, error)) {
            return false;
        }
    }
    return true;
}

void iobounding(int mode, int unit, int& error) {
    // A write first asks the front end for its present polygon, as the store keeps none; on a read
    // the file fills the buffer and bnio hands it over.
    if (mode != kIoRead) {
        GETGUIBOUNDINGPOLYGON(&bnbounding.nodes[1], bnbounding.count, &bnbounding.key[1],
                              bnbounding.keyLength, bnbounding.flag);
    }
    iotransfer4(&bnbounding.flag, 1, unit, mode, error);
    if (iotransfercount(bnbounding.count, kMaxBoundingNodes, "NODES OF THE BOUNDING POLYGON", unit,
                        mode, error)) {
        return;
    }
    iotransfer16(&bnbounding.nodes[1], bnbounding.count, unit, mode, error);
    if (iotransfercount(bnbounding.keyLength, kMaxPolygonKeyLength,
                        "CHARACTERS OF THE BOUNDING POLYGON'S KEY", unit, mode, error)) {
        return;
    }
    // Each key character takes a 32-bit code of its own here, unlike the store's keys, which
    // iokeytext packs four to a word.
    iotransfer4(&bnbounding.key[1], bnbounding.keyLength, unit, mode, error);
}

}  // namespace

void bnio(int mode, int unit, int& error) {
    QvBn& bn = qvbn();
    QvBnState& state = qvbnstate();
    if (!iopolygons(mode, unit, error)) return;
    const int n = bn.polygonCount;
    const int t = bn.poolCount;
    iotransfer4(&state.singleTolerance, 1, unit, mode, error);
    iotransfer8(&state.tolerance, 1, unit, mode, error);
    iotransfer16(&bn.node[1], t, unit, mode, error);
    iotransfer8(&bn.sideLength[1], t, unit, mode, error);
    iotransfer8(&bn.angle[1], t, unit, mode, error);
    iotransfer8(&bn.perimeter[1], n, unit, mode, error);
    iotransfer8(&bn.area[1], n, unit, mode, error);
    for (int i = 1; i <= t; ++i) {
        iotransferbytes(reinterpret_cast<std::byte*>(bn.label[i].data()), kPolygonLabelLength, unit,
                        mode, error);
    }
    iotransfer4(&bn.draw, 1, unit, mode, error);
    // The capacity is the store's own: the value read is passed over.
    std::int32_t capacity = state.keyCapacity;
    iotransfer4(&capacity, 1, unit, mode, error);
    if (iotransfercount(state.keyUsed, kPolygonKeyCapacity, "CHARACTERS OF THE POLYGON KEYS", unit,
                        mode, error)) {
        return;
    }
    iokeytext(mode, unit, error);
    // The boxes travel as 4 * n consecutive doubles: i = 4 gives box 7 / 4 = 1 and case 3, ymax; i
    // = 5 gives box 8 / 4 = 2 and case 0, xmin.
    iotransferfield(4 * n, unit, mode, error, [&](int i) -> double& {
        PolygonBox& box = bn.box[(i + 3) / 4];
        switch ((i - 1) % 4) {
            case 0:
                return box.xmin;
            case 1:
                return box.ymin;
            case 2:
                return box.xmax;
            default:
                return box.ymax;
        }
    });
    if (!iosidelists(mode, unit, error)) return;
    iobounding(mode, unit, error);
    if (mode == kIoRead) {
        // The nodes the POLYGON menu takes, within their range.
        ReadBounds bounds(error);
        for (int i = 1; i <= t && !bounds.refused(); ++i)
            bounds.point(bn.node[i], "POLYGON NODE", i);
    }
    if (mode == kIoRead) {
        // iobounding can return early without telling bnio, so both lengths are clamped to what
        // the buffers hold before the front end gets pointers into them.
        const std::int32_t count = std::clamp(bnbounding.count, 0, kMaxBoundingNodes);
        const std::int32_t keyLength = std::clamp(bnbounding.keyLength, 0, kMaxPolygonKeyLength);
        SETGUIBOUNDINGPOLYGON(&bnbounding.nodes[1], count, &bnbounding.key[1], keyLength,
                              bnbounding.flag);
    }
}

void bnafterread() {
    QvBn& bn = qvbn();
    QvBnState& state = qvbnstate();
    ++state.generation;
    state.lastKeyStart = state.keyUsed;
    for (int k = 1; k <= bn.polygonCount; ++k) {
        const int n = bn.sideCount[k];
        // Element 0 of each tolerance array holds the fraction set by TNODE or TSIDE, the elements
        // from 1 the resulting lengths. A perimeter of 40 over 4 sides gives a mean side of 10, so
        // a fraction of 0.01 becomes 0.1. Without sides the mean is 0, which avoids a division by
        // zero.
        const double meanSide = n > 0 ? bn.perimeter[k] / n : 0.0;
        state.nodeTolerance[static_cast<std::size_t>(k)] = state.nodeTolerance[0] * meanSide;
        state.sideTolerance[static_cast<std::size_t>(k)] = state.sideTolerance[0] * meanSide;
    }
}

}  // namespace zyfon
