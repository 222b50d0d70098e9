#include "engine/elements/areasink/areasink_io.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/command/records.h"
#include "engine/draw/layout_codes.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/common/element_io.h"
#include "engine/model/aquifer.h"
#include "engine/model/superblock.h"

namespace zyfon {

namespace {

constexpr int kArMaxElements = QvArRecord::kMaxElements;

// Signed element numbers of box entries (negative on a layer's bottom) read from a file: each
// must name an element slot (the lists of a build stay as they were until the next build, so they
// may name elements since removed); true after the refusal of the first that does not.
bool arEntriesRefused(std::int32_t* entries, int count, const std::string& what, int unit, int mode,
                      int& error) {
    return iotransferchecked(entries, count, unit, mode, error, false, [&](int j, std::int32_t e) {
        if (e != 0 && e >= -kArMaxElements && e <= kArMaxElements) {
            return false;
        }
        return ioindexrefused(e, kArMaxElements, what + ", ENTRY" + format::integer(j, 5), error);
    });
}

// A box lists its layers one after the other: on a read, the counts of the layers in use add up
// to at most the box's total; the layers beyond them list nothing.
bool arLayerCountsRefused(
    std::array<std::array<int, QvArRecord::kLayers + 1>, kMaxBoxSlots + 1>& counts, int outside,
    int layers, int& error) {
    QvArRecord& r = QvAr;
    for (int b = 1; b <= outside; ++b) {
        const auto box = static_cast<std::size_t>(b);
        int listed = 0;
        for (int layer = 1; layer <= layers; ++layer) {
            const int count = counts[box][static_cast<std::size_t>(layer)];
            if (iocountrefused(count, r.arboxtotal[box] - listed,
                               "AREA-ELEMENTS OF LAYER" + format::integer(layer, 2) + " IN BOX" +
                                   format::integer(b, 4),
                               error)) {
                return true;
            }
            listed += count;
        }
        for (int layer = layers + 1; layer <= QvArRecord::kLayers; ++layer) {
            counts[box][static_cast<std::size_t>(layer)] = 0;
        }
    }
    return false;
}

// The per-layer-and-side counts of the kinds on the sides of layers, in kind order, layer after
// layer and side inside; false when refused.
bool arTransferSideCounts(int layers, int unit, int mode, int& error) {
    QvArRecord& r = QvAr;
    for (int layer = 1; layer <= layers; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        for (std::size_t side = 1; side <= 2; ++side) {
            for (const ArSideListing& listing : kArSideListings) {
                if (iotransfercount((r.*listing.counts)[side][l], kArMaxElements,
                                    "KIND" + format::integer(arkindnumber(listing.kind), 2) +
                                        " AREA-ELEM. LAYER" + format::integer(layer, 2) + " SIDE" +
                                        format::integer(static_cast<int>(side), 2),
                                    unit, mode, error)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Per side, per layer: the list of a kind on the sides of layers with its count; a read refuses
// an element number outside 1..elements. False when refused.
bool arTransferSideLists(const ArSideListing& listing, int elements, int layers, int unit, int mode,
                         int& error) {
    QvArRecord& r = QvAr;
    QvArRecord::SideLists& lists = r.*listing.lists;
    const QvArRecord::SideCounts& counts = r.*listing.counts;
    for (std::size_t side = 1; side <= 2; ++side) {
        for (int layer = 1; layer <= layers; ++layer) {
            const auto l = static_cast<std::size_t>(layer);
            if (iotransferindices(&lists[side][l][1], counts[side][l],
                                  IoLimit{elements, kArMaxElements},
                                  "KIND" + format::integer(arkindnumber(listing.kind), 2) +
                                      " AREA-ELEM. LAYER" + format::integer(layer, 2) + " SIDE" +
                                      format::integer(static_cast<int>(side), 2),
                                  unit, mode, error)) {
                return false;
            }
        }
    }
    return true;
}

// The box lists: the totals, each box's four entry lists, the outside checks, the pieces, the
// per-layer counts and the outside lists. The outside pseudo-box's own four lists in the box
// group carry no meaning (its entries travel in the outside lists): written as zeros, read and
// dropped, except that the piece counts read there size its pieces. False when refused.
bool arTransferBoxes(int elements, int layers, int unit, int mode, int& error) {
    QvArRecord& r = QvAr;
    const int outside = sboutside();
    if (iocountrefused(outside, kMaxBoxSlots, "BOXES FOR AREA-ELEMENTS", error)) return false;
    if (iotransferchecked(
            &r.arboxtotal[1], outside, unit, mode, error, true, [&](int b, int total) {
                return iocountrefused(total, b == outside ? kArMaxElements : kMaxNearPerBox,
                                      "AREA-ELEMENTS IN BOX" + format::integer(b, 4), error);
            })) {
        return false;
    }
    const int outsideTotal = r.arboxtotal[static_cast<std::size_t>(outside)];
    std::vector<std::int32_t> spare(static_cast<std::size_t>(outsideTotal) + 1, 0);
    std::vector<std::int32_t> outsidePieces(static_cast<std::size_t>(outsideTotal) + 1, 0);
    for (int b = 1; b <= outside; ++b) {
        const auto box = static_cast<std::size_t>(b);
        const int m = r.arboxtotal[box];
        if (b == outside) {
            iotransfer4(spare.data() + 1, m, unit, mode, error);
            iotransfer4(outsidePieces.data() + 1, m, unit, mode, error);
            iotransfer4(spare.data() + 1, m, unit, mode, error);
            iotransfer4(spare.data() + 1, m, unit, mode, error);
        } else {
            if (arEntriesRefused(&r.arboxentry[box][1], m,
                                 "AREA-ELEMENTS LISTED IN BOX" + format::integer(b, 4), unit, mode,
                                 error)) {
                return false;
            }
        }
        const auto piecesRefused = [&](int j, int pieces) {
            return iocountrefused(
                pieces, QvArRecord::kPieces,
                "PIECES OF ENTRY" + format::integer(j, 5) + " IN BOX" + format::integer(b, 4),
                error);
        };
        if (b == outside) {
            for (int j = 1; j <= m; ++j) {
                if (piecesRefused(j, outsidePieces[static_cast<std::size_t>(j)])) return false;
            }
        } else {
            if (iotransferchecked(&r.arboxnpiece[box][1], m, unit, mode, error, true,
                                  piecesRefused)) {
                return false;
            }
            iotransfer4(&r.arboxnear[box][1], m, unit, mode, error);
            iotransfer4(&r.arboxcheck[box][1], m, unit, mode, error);
        }
    }
    iotransfer4(&r.aroutcheck[1], elements, unit, mode, error);
    for (int b = 1; b <= outside; ++b) {
        const auto box = static_cast<std::size_t>(b);
        for (int j = 1; j <= r.arboxtotal[box]; ++j) {
            const auto entry = static_cast<std::size_t>(j);
            const int pieces = b == outside ? outsidePieces[entry] : r.arboxnpiece[box][entry];
            for (int k = 1; k <= pieces; ++k) {
                std::int32_t& piece =
                    b == outside ? spare[0] : r.arboxpiece[static_cast<std::size_t>(k)][box][entry];
                if (iotransferchecked(&piece, 1, unit, mode, error, false, [&](int, int value) {
                        return b != outside &&
                               ioindexrefused(value, QvArRecord::kPieces,
                                              "PIECE" + format::integer(k, 2) + " OF ENTRY" +
                                                  format::integer(j, 5) + " IN BOX" +
                                                  format::integer(b, 4),
                                              error);
                    })) {
                    return false;
                }
            }
        }
    }
    auto counts = r.arboxcount;
    for (int layer = 1; layer <= layers; ++layer) {
        iotransferfield(outside, unit, mode, error, [&](int b) -> int& {
            return counts[static_cast<std::size_t>(b)][static_cast<std::size_t>(layer)];
        });
    }
    if (mode == kIoRead && error == 0) {
        if (arLayerCountsRefused(counts, outside, layers, error)) return false;
        r.arboxcount = counts;
    }
    if (arEntriesRefused(&r.aroutentry[1], outsideTotal, "AREA-ELEMENTS LISTED OUTSIDE THE BOXES",
                         unit, mode, error)) {
        return false;
    }
    if (iotransferchecked(
            &r.aroutnpiece[1], outsideTotal, unit, mode, error, true, [&](int j, int pieces) {
                return iocountrefused(pieces, QvArRecord::kPieces,
                                      "PIECES OF OUTSIDE ENTRY" + format::integer(j, 5), error);
            })) {
        return false;
    }
    for (int j = 1; j <= outsideTotal; ++j) {
        const auto entry = static_cast<std::size_t>(j);
        if (iotransferindices(&r.aroutpiece[entry][1], r.aroutnpiece[entry], QvArRecord::kPieces,
                              "PIECES OF OUTSIDE ENTRY" + format::integer(j, 5), unit, mode,
                              error)) {
            return false;
        }
    }
    // The lists read are those of a build that took the last box as the outside one.
    if (mode == kIoRead) r.aroutsidebox = outside;
    return true;
}

// Everything after the element count; stops at the first refused count.
void arTransferElements(int layers, int boundaries, int unit, int mode, int& error) {
    QvArRecord& r = QvAr;
    const int n = r.nar;
    if (!arTransferSideCounts(layers, unit, mode, error)) return;
    if (iotransferchecked(
            &r.arnumleak[1], boundaries, unit, mode, error, true, [&](int b, int count) {
                return iocountrefused(count, kArMaxElements,
                                      "LEAKY AREA-ELEMENTS OF BOUNDARY" + format::integer(b, 2),
                                      error);
            })) {
        return;
    }
    for (const ArSideListing& listing : kArSideListings) {
        if (!arTransferSideLists(listing, n, layers, unit, mode, error)) return;
    }
    for (int b = 1; b <= boundaries; ++b) {
        const auto boundary = static_cast<std::size_t>(b);
        if (iotransferindices(
                &r.arlistleak[boundary][1], r.arnumleak[boundary], IoLimit{n, kArMaxElements},
                "LEAKY AREA-ELEMENTS OF BOUNDARY" + format::integer(b, 2), unit, mode, error)) {
            return;
        }
    }
    for (std::size_t corner = 0; corner < 4; ++corner) {
        iotransferfield(n, unit, mode, error, [&](int i) -> ComplexF& {
            return r.arz[static_cast<std::size_t>(i)][corner];
        });
    }
    std::array<float, 2> pair = {r.artol, r.arfarfac};
    iotransfer4(pair.data(), 2, unit, mode, error);
    r.artol = pair[0];
    pair = {r.arfarfac, r.arsigma[1]};
    iotransfer4(pair.data(), 2, unit, mode, error);
    r.arfarfac = pair[0];
    r.arsigma[1] = pair[1];
    iotransfer4(&r.arsigma[1], n, unit, mode, error);
    for (std::size_t column = 0; column < 2; ++column) {
        iotransferfield(n, unit, mode, error, [&](int i) -> float& {
            return r.arres[static_cast<std::size_t>(i)][column];
        });
    }
    iotransfer4(&r.arsephead[1], n, unit, mode, error);
    for (auto* columns : {&r.arhead, &r.arheadlast}) {
        for (std::size_t column = 0; column < 2; ++column) {
            iotransferfield(n, unit, mode, error, [&](int i) -> float& {
                return (*columns)[static_cast<std::size_t>(i)][column];
            });
        }
    }
    iotransfer4(&r.arthick[1], n, unit, mode, error);
    iotransfer4(&r.arpor[1], n, unit, mode, error);
    iotransfer4(&r.ariterate, 1, unit, mode, error);
    for (int i = 1; i <= n; ++i) {
        iotransferlabel(r.arlabel[static_cast<std::size_t>(i)], unit, mode, error);
    }
    iotransfer4(&r.arleakup, 1, unit, mode, error);
    iotransfer4(&r.artop, 1, unit, mode, error);
    for (Logical& on : r.ardrawon) iotransfer4(&on, 1, unit, mode, error);
    if (iotransfercount(r.arsbterms, QvArRecord::kSideFarTerms, "FAR TERMS OF AREA-ELEMENT SIDES",
                        unit, mode, error)) {
        return;
    }
    for (int i = 1; i <= n; ++i) {
        const auto e = static_cast<std::size_t>(i);
        for (std::size_t side = 0; side < 4; ++side) {
            iotransfer8(r.arsbcoef[e][side].data(), QvArRecord::kSideNearTerms, unit, mode, error);
            iotransfer8(r.arsbfarcoef[e][side].data(), r.arsbterms, unit, mode, error);
            iotransfer4(&r.arsidelen[e][side], 1, unit, mode, error);
        }
    }
    if (iotransferindices(&r.arlayer[1], n, QvArRecord::kLayers, "LAYER OF AREA-ELEMENTS", unit,
                          mode, error)) {
        return;
    }
    iotransfer4(&r.arsbfar, 1, unit, mode, error);
    iotransfer4(&r.arconvex[1], n, unit, mode, error);
    if (!arTransferBoxes(n, layers, unit, mode, error)) return;
    // The kind of each element and its side of the layer, or for a leaky one its boundary.
    auto kinds = r.arkind;
    auto sides = r.arside;
    iotransfer4(&kinds[1], n, unit, mode, error);
    iotransfer4(&sides[1], n, unit, mode, error);
    if (mode == kIoRead && error == 0) {
        // The file's kinds are their numbers 1 .. kArKindCount.
        if (iokindsrefused(kinds, sides, n, kArKindCount, arkindnumber(AreaSinkKind::kLeaky),
                           QvArRecord::kBoundaries, "AREA-ELEMENT", error)) {
            return;
        }
        r.arkind = kinds;
        r.arside = sides;
    }
    iotransfer4(&r.arsign[1], n, unit, mode, error);
    iotransfer4(&r.arrin[1], n, unit, mode, error);
    iotransfer4(&r.arrout[1], n, unit, mode, error);
}

// The values the AREL menu takes, within its ranges: every area sink's corners, resistances and
// heads (0 where its kind has none), the strength of a given one, the thickness of one of
// resistance and the porosity of a leaky one.
void arboundsread(int& error) {
    const QvArRecord& r = QvAr;
    ReadBounds bounds(error);
    constexpr std::string_view kWhat = "AREA-ELEMENT";
    for (int i = 1; i <= r.nar && !bounds.refused(); ++i) {
        const auto e = static_cast<std::size_t>(i);
        for (const ComplexF& z : r.arz[e]) bounds.point(z, kWhat, i);
        bounds.value(kResistanceBound, r.arres[e][0], kWhat, i)
            .value(kResistanceBound, r.arres[e][1], kWhat, i)
            .value(kHeadBound, r.arsephead[e], kWhat, i)
            .value(kHeadBound, r.arhead[e][0], kWhat, i)
            .value(kHeadBound, r.arhead[e][1], kWhat, i);
        switch (arelementkind(i)) {
            case AreaSinkKind::kGiven:
                bounds.value(kStrengthBound, r.arsigma[e], kWhat, i);
                break;
            case AreaSinkKind::kResistance:
            case AreaSinkKind::kMultiResistance:
                bounds.value(kThicknessBound, r.arthick[e], kWhat, i);
                break;
            case AreaSinkKind::kLeaky:
                bounds.value(kPorosityBound, r.arpor[e], kWhat, i);
                break;
        }
    }
}

}  // namespace

void ario(int mode, int unit, int& error) {
    QvArRecord& r = QvAr;
    const int layers = aqnlayers();
    const int boundaries = aqnboundaries();
    // The count read is taken over only once it has passed its check.
    int count = r.nar;
    iotransfer4(&count, 1, unit, mode, error);
    if (iocountrefused(count, kArMaxElements, "AREA-ELEMENTS", error, 4)) return;
    r.nar = count;
    arTransferElements(layers, boundaries, unit, mode, error);
    if (mode == kIoRead) arboundsread(error);
    // The derived geometry of the elements read, whatever the rest of the block did.
    if (mode == kIoRead && r.nar > 0) arsetup(1);
}

void arlayoutio(int mode, int unit, int& error, int layer) {
    if (layer < 1 || layer > QvArRecord::kLayers) return;
    static constexpr std::array<std::size_t, 5> kArOutline = {0, 1, 2, 3, 0};
    arfordrawn(layer, aqnboundaries(), [&](int i, AreaSinkKind) {
        auto& z = QvAr.arz[i];
        for (std::size_t n = 0; n < kArOutline.size(); ++n) {
            std::int32_t code = n == 0 ? kLayoutMove : kLayoutDraw;
            iotransfer4(&code, 1, unit, mode, error);
            iotransfer8(&z[kArOutline[n]], 1, unit, mode, error);
        }
    });
}

}  // namespace zyfon
