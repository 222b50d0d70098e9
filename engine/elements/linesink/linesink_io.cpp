/*
 * Moves the line-sink state between QvLs and a file unit, with one sequence of calls for both
 * directions: mode selects reading or writing, so the order of the calls is the file format. The
 * counts go first because they size the list and value transfers after them. Once a solution has
 * been read, its values are checked against the input bounds and the influence shapes are formed
 * anew, since the file does not carry them. The layout routine walks the same four kind lists, for
 * a single layer.
 */
#include "engine/elements/linesink/linesink_io.h"

#include <array>
#include <string>
#include <utility>

#include "engine/command/records.h"
#include "engine/draw/layout_codes.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/superblock.h"

namespace zyfon {

namespace {

constexpr int kMaxLineSinks = QvLsRecord::kMaxSlots;

// Points into the record itself, so a read through it changes QvLs directly; the count of a layer
// is the used length of that layer's list.
struct LsIoKindList {
    QvLsRecord::SlotList* list;
    QvLsRecord::PerLayer<int>* count;
    const char* name;
};

// The order of these entries is the order of the kinds in both files, so a file written under
// another order would fill the wrong lists.
std::array<LsIoKindList, 4> lsIoKindLists(QvLsRecord& r) {
    return {LsIoKindList{&r.lstgiven, &r.ngiven, "GIVEN LINE-SINKS"},
            LsIoKindList{&r.lsthead, &r.nhead, "HEAD LINE-SINKS"},
            LsIoKindList{&r.lstres, &r.nres, "RESISTANCE LINE-SINKS"},
            LsIoKindList{&r.lstmres, &r.nmres, "MULTI-RESISTANCE LINE-SINKS"}};
}

// The values the LINE-SINK menu takes, within its ranges: every line sink's ends, heads,
// resistances and width (0 where its kind has none), and the rate of a given one.
void lsboundsread(int& error) {
    const QvLsRecord& r = QvLs;
    ReadBounds bounds(error);
    constexpr std::string_view kWhat = "LINE-SINK";
    for (int i = 1; i <= r.nls && !bounds.refused(); ++i) {
        const auto s = static_cast<std::size_t>(i);
        bounds.point(r.zls[s][0], kWhat, i)
            .point(r.zls[s][1], kWhat, i)
            .value(kHeadBound, r.hls[s], kWhat, i)
            .value(kResistanceBound, r.cls1[s], kWhat, i)
            .value(kResistanceBound, r.cls2[s], kWhat, i)
            .value(kHeadBound, r.hsep[s], kWhat, i)
            .value(kWidthBound, r.wls[s], kWhat, i);
    }
    // Rates are checked through the given list because the other kinds hold solved strengths in
    // qls, not entered ones.
    iolistedbounds(bounds, r.lstgiven, r.ngiven, kRateBound, r.qls, kWhat);
}

}  // namespace

void lsio(int mode, int unit, int& error) {
    QvLsRecord& r = QvLs;
    const int layers = aqnlayers();
    if (iotransfercount(r.nls, kMaxLineSinks, "LINE-SINKS", unit, mode, error)) return;
    // Taken after the transfer, since a read has just replaced r.nls.
    const int n = r.nls;
    const std::array<LsIoKindList, 4> kinds = lsIoKindLists(r);
    for (const LsIoKindList& kind : kinds) {
        if (iotransferchecked(
                &(*kind.count)[1], layers, unit, mode, error, true, [&](int layer, int count) {
                    return iocountrefused(
                        count, kMaxLineSinks,
                        std::string(kind.name) + " OF LAYER" + format::integer(layer, 2), error);
                })) {
            return;
        }
    }
    // A second loop, because the file holds the counts of all four kinds before the first list.
    for (const LsIoKindList& kind : kinds) {
        for (int layer = 1; layer <= layers; ++layer) {
            const auto l = static_cast<std::size_t>(layer);
            if (iotransferindices(&(*kind.list)[l][1], (*kind.count)[l], IoLimit{n, kMaxLineSinks},
                                  std::string(kind.name) + " OF LAYER" + format::integer(layer, 2),
                                  unit, mode, error)) {
                return;
            }
        }
    }
    // Each pass picks one end out of the stored pairs, so the file has all first end points before
    // the second ones: for two line sinks, z1 of 1, z1 of 2, z2 of 1, z2 of 2.
    for (std::size_t end : {0u, 1u}) {
        iotransferfield(n, unit, mode, error, [&](int i) -> ComplexF& {
            return r.zls[static_cast<std::size_t>(i)][end];
        });
    }
    iotransfer8(&r.zcls[1], n, unit, mode, error);
    iotransfer4(&r.qls[1], n, unit, mode, error);
    iotransfer4(&r.lslength[1], n, unit, mode, error);
    iotransfer4(&r.cls1[1], n, unit, mode, error);
    iotransfer4(&r.cls2[1], n, unit, mode, error);
    iotransfer4(&r.hsep[1], n, unit, mode, error);
    iotransfer4(&r.hls[1], n, unit, mode, error);
    iotransfer4(&r.hprev[1], n, unit, mode, error);
    iotransfer4(&r.wls[1], n, unit, mode, error);
    for (int i = 1; i <= n; ++i) {
        iotransferlabel(r.lslabel[static_cast<std::size_t>(i)], unit, mode, error);
    }
    iotransfer4(&r.lssbfactor, 1, unit, mode, error);
    if (iotransferindices(&r.lslayer[1], n, QvLsRecord::kLayers, "LAYER OF LINE-SINKS", unit, mode,
                          error)) {
        return;
    }
    ioboxlists(r.boxes, sboutside(), n, layers, "LINE-SINKS", unit, mode, error);
    if (mode == kIoRead) {
        lsboundsread(error);
        // The end points were read straight into zls without lsplace, so the shapes have to be
        // prepared here.
        lsprepareshapes();
    }
}

// A read takes the number of line sinks from the lists in memory, so these must already match the
// file. A layer out of range transfers nothing and leaves error as it was.
void lslayoutio(int mode, int unit, int& error, int layer) {
    QvLsRecord& r = QvLs;
    if (layer < 1 || layer > QvLsRecord::kLayers) return;
    const auto l = static_cast<std::size_t>(layer);
    for (const LsIoKindList& kind : lsIoKindLists(r)) {
        for (int k = 1; k <= (*kind.count)[l]; ++k) {
            auto& ends =
                r.zls[static_cast<std::size_t>((*kind.list)[l][static_cast<std::size_t>(k)])];
            // The pair is a copy, which gives the transfer an address for the code that it can
            // also read into.
            for (auto [code, end] : {std::pair{kLayoutMove, 0u}, std::pair{kLayoutDraw, 1u}}) {
                iotransfer4(&code, 1, unit, mode, error);
                iotransfer8(&ends[end], 1, unit, mode, error);
            }
        }
    }
    if (mode == kIoRead) lsprepareshapes();
}

}  // namespace zyfon
