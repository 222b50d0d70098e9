/*
 * Moves the well record to or from a file, with one sequence of transfers serving both directions
 * and mode choosing between them. That sequence is the file format, so adding, dropping or
 * reordering a transfer changes which files can be read. The counts come first because they size
 * the later transfers, and indices are checked before they are used to reach a slot. After a read
 * the links between multi-aquifer entries and then the values are tested against their ranges. Any
 * refusal is reported through error and ends the transfer early.
 */
#include "engine/elements/well/well_io.h"

#include <string>
#include <tuple>

#include "engine/command/block_io.h"
#include "engine/command/records.h"
#include "engine/draw/layout_codes.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/superblock.h"

namespace zyfon {

namespace {

constexpr int kMaxWells = QvWlRecord::kMaxSlots;

// The six per-layer counts of one kind, each at most the wells a layer list holds.
bool layerCounts(QvWlRecord::PerLayer<int>& counts, const std::string& kind, int unit, int mode,
                 int& error) {
    // The helper returns true on refusal, so the result is inverted: true here means the counts
    // may be used.
    return !iotransferchecked(
        &counts[1], QvWlRecord::kLayers, unit, mode, error, true, [&](int layer, int count) {
            return iocountrefused(count, kMaxWells, kind + " OF LAYER" + format::integer(layer, 2),
                                  error);
        });
}

// The values the WELL menu takes, within its ranges: every well's position and radius, the
// discharge of a given or transient well and of a multi-aquifer well, the head of a head-specified
// well.
void wlboundsread(int& error) {
    // Runs once the lists are in place, since they decide which range applies to a slot's values.
    const QvWlRecord& w = QvWl;
    ReadBounds bounds(error);
    for (int i = 1; i <= w.nwl && !bounds.refused(); ++i) {
        bounds.point(w.zw[i], "WELL", i)
            .value(kRadiusBound, w.rw[i], "WELL", i)
            .value(kDischargeBound, w.qmulti[i], "WELL", i);
    }
    iolistedbounds(bounds, w.lstgiven, w.ngiven, kDischargeBound, w.qw, "WELL");
    iolistedbounds(bounds, w.lsttrans, w.ntrans, kDischargeBound, w.qw, "WELL");
    // The head range is applied through the head list only, because hw of a transient well holds
    // its start time.
    iolistedbounds(bounds, w.lsthead, w.nhead, kHeadBound, w.hw, "WELL");
}

}  // namespace

void wlio(int mode, int unit, int& error) {
    QvWlRecord& w = QvWl;
    // The well count must be known and accepted first: it is the length of every per-well array
    // below and the upper limit for indices.
    if (iotransfercount(w.nwl, kMaxWells, "WELLS", unit, mode, error)) return;
    const int n = w.nwl;
    for (int i = 1; i <= n; ++i) {
        iotransferlabel(w.wllabel[static_cast<std::size_t>(i)], unit, mode, error);
    }
    iotransfer4(&w.nmpartall, 1, unit, mode, error);
    iotransfer4(&w.wlminthick, 1, unit, mode, error);
    iotransfer4(&w.wlcpfirstq, 1, unit, mode, error);
    iotransfer4(&w.wlcomputedheads, 1, unit, mode, error);
    iotransfer4(&w.wlcplast, 1, unit, mode, error);
    // The chain stops at the first refused kind, so no later count is transferred after a failure.
    if (!layerCounts(w.ngiven, "GIVEN-DISCHARGE WELLS", unit, mode, error) ||
        !layerCounts(w.nhead, "HEAD-SPECIFIED WELLS", unit, mode, error) ||
        !layerCounts(w.ntrans, "TRANSIENT WELLS", unit, mode, error) ||
        !layerCounts(w.nmulti, "MULTI-AQUIFER WELLS", unit, mode, error) ||
        !layerCounts(w.nmpart, "MULTI-AQUIFER WELL ENTRIES", unit, mode, error)) {
        return;
    }
    // Slots count from 1, so each array starts at element 1 and slot 0 stays out of the file. The
    // 8-byte transfer carries a position as its two single-precision halves.
    iotransfer8(&w.zw[1], n, unit, mode, error);
    iotransfer4(&w.qw[1], n, unit, mode, error);
    iotransfer4(&w.qmulti[1], n, unit, mode, error);
    // The final 0 admits slots that have no layer count, unlike the layer of a well below, which
    // leaves that argument out.
    if (iotransferindices(&w.nlmulti[1], n, QvWlRecord::kLayers, "LAYERS OF MULTI-AQUIFER WELLS",
                          unit, mode, error, 0)) {
        return;
    }
    iotransfer4(&w.tmest[1], n, unit, mode, error);
    iotransfer4(&w.hmest[1], n, unit, mode, error);
    // Only a multi-aquifer entry's first entry is meaningful: the others stand as they were (0).
    if (iotransferindices(&w.iwfirst[1], n, IoLimit{n, kMaxWells},
                          "FIRST ENTRY OF MULTI-AQUIFER WELLS", unit, mode, error, 0)) {
        return;
    }
    iotransfer4(&w.rw[1], n, unit, mode, error);
    iotransfer4(&w.hw[1], n, unit, mode, error);
    iotransfer4(&w.rwdefault, 1, unit, mode, error);
    iotransfer4(&w.sbfactor, 1, unit, mode, error);
    iotransfer4(&w.sbbase, 1, unit, mode, error);
    if (iotransferindices(&w.wllayer[1], n, QvWlRecord::kLayers, "LAYER OF WELLS", unit, mode,
                          error)) {
        return;
    }
    iotransfer8(&w.s4t[1], n, unit, mode, error);
    iotransfer8(&w.sw[1], n, unit, mode, error);
    if (!ioboxlists(w.boxes, sboutside(), n, aqnlayers(), "WELLS", unit, mode, error)) return;
    // The counts cover all six layers, but the lists follow only for the layers in use, so the
    // aquifer's layer count must be the same when the file is read as when it was written.
    const int layers = aqnlayers();
    // The tuples hold pointers, so a read fills the record itself and not a copy. The order of the
    // kinds is part of the format.
    for (auto [list, counts, kind] :
         {std::tuple{&w.lstgiven, &w.ngiven, "GIVEN-DISCHARGE WELLS"},
          std::tuple{&w.lsthead, &w.nhead, "HEAD-SPECIFIED WELLS"},
          std::tuple{&w.lsttrans, &w.ntrans, "TRANSIENT WELLS"},
          std::tuple{&w.lstmulti, &w.nmulti, "MULTI-AQUIFER WELLS"},
          std::tuple{&w.lstmpart, &w.nmpart, "MULTI-AQUIFER WELL ENTRIES"}}) {
        for (int layer = 1; layer <= layers; ++layer) {
            const auto l = static_cast<std::size_t>(layer);
            if (iotransferindices(&(*list)[l][1], (*counts)[l], IoLimit{n, kMaxWells},
                                  std::string(kind) + " OF LAYER" + format::integer(layer, 2), unit,
                                  mode, error)) {
                return;
            }
        }
    }
    // A multi-aquifer well's entries follow its first one: the last of them is a well read.
    for (int layer = 1; mode == kIoRead && error == 0 && layer <= layers; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        for (int k = 1; k <= w.nmulti[l]; ++k) {
            const int first = w.lstmulti[l][static_cast<std::size_t>(k)];
            if (ioindexrefused(
                    first + w.nlmulti[static_cast<std::size_t>(first)] - 1, IoLimit{n, kMaxWells},
                    "LAST ENTRY OF MULTI-AQUIFER WELL" + format::integer(first, 5), error)) {
                return;
            }
        }
    }
    iotransfer4(&w.wlfactor, 1, unit, mode, error);
    iotransfer8(&w.swdefault, 1, unit, mode, error);
    // A write skips this, as the record is then the source and not the result.
    if (mode == kIoRead) wlboundsread(error);
}

// Returns at once during a restore, so the entered discharges are neither replaced nor the storage
// warning run.
void wlafterread() {
    if (iorestoring()) return;
    QvWl.wlentered = QvWlRecord::unknownEntries();
    wlwarnnostorage();
}

// The number of records comes from QvWl.nwl and is not in this block. The code is a local set
// afresh for each well, so a value read into it is dropped, while a position read goes straight
// into the record.
void wllayoutio(int mode, int unit, int& error, int) {
    for (int i = 1; i <= QvWl.nwl; ++i) {
        std::int32_t code = kLayoutPoint;
        iotransfer4(&code, 1, unit, mode, error);
        iotransfer8(&QvWl.zw[static_cast<std::size_t>(i)], 1, unit, mode, error);
    }
}

}  // namespace zyfon
