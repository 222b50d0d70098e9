/*
 * Moves the well areas' block of the solution file in both directions through one set of calls:
 * mode decides between writing and reading, so the order of the calls is the file layout. The
 * sizing settings go first, because the wells take their count and the side storage its dimensions
 * from them. Settings, well indices and list lengths pass through local copies, which reach QvWa
 * only after their checks. One error value runs through the whole chain, and the side storage
 * comes last, only while that value is still 0.
 */
#include "engine/elements/wellarea/wellarea_io.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/elements/besselwell/besselwell_io.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/elements/wellarea/wellarea_setup.h"
#include "engine/model/input_bounds.h"
#include "engine/model/polygon_sides.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

// A number of the record read outside lowest..maximum: the block's three lines, with the numbers
// in four columns, and error -2.
bool waLimitRefused(std::int32_t value, std::int32_t lowest, std::int32_t maximum,
                    const std::string& first, const std::string& second, const std::string& third,
                    int& error) {
    // Both ends are allowed: with 1..25, the values 1 and 25 pass, while 0 and 26 are refused.
    if (value >= lowest && value <= maximum) return false;
    return iorefuse(
        {first + format::integer(value, 4), second + format::integer(maximum, 4), third}, error);
}

// A setting that sizes the record's arrays, taken over only when it passes its check.
bool waTransferLimited(std::int32_t& setting, std::int32_t lowest, std::int32_t maximum,
                       const std::string& first, const std::string& second,
                       const std::string& third, int unit, int mode, int& error) {
    // The transfer works on a copy, so a failed read or a refused number leaves the setting as it
    // was. On a write the copy carries the current value out, and it passes the same check.
    std::int32_t value = setting;
    iotransfer4(&value, 1, unit, mode, error);
    if (error != 0) return false;
    if (waLimitRefused(value, lowest, maximum, first, second, third, error)) return false;
    setting = value;
    return true;
}

// Rows 6 to 19 for wells 1..n; a read refuses a boundary, polygon or layer outside the record.
bool waTransferWells(int n, int unit, int mode, int& error) {
    QvWaRecord& w = QvWa;
    // Wells count from 1, so each transfer starts at entry 1 and moves n entries; entry 0 never
    // reaches the file.
    iotransfer4(&w.lwatopb[1], n, unit, mode, error);
    iotransfer8(&w.warfar, 1, unit, mode, error);
    iotransfer8(&w.waomega[1], n, unit, mode, error);
    iotransfer4(&w.lwainside[1], n, unit, mode, error);
    iotransfer8(&w.wastrength[1], n, unit, mode, error);
    iotransfer16(&w.wazc[1], n, unit, mode, error);
    iotransfer8(&w.wadischarge[1], n, unit, mode, error);
    iotransfer8(&w.warw[1], n, unit, mode, error);
    // These three arrays hold indices, so a read fills copies first. The copies start from the
    // record: a write sends its current values, and entries above n survive the copy back.
    auto bounds = w.iwabound;
    auto polygons = w.iwapoly;
    auto elements = w.iwaelement;
    iotransfer4(&bounds[1], n, unit, mode, error);
    iotransfer4(&polygons[1], n, unit, mode, error);
    iotransfer4(&elements[1], n, unit, mode, error);
    // The polygons against the store's size, then against the polygons of the file (read before).
    if (mode == kIoRead && error == 0) {
        // The first refusal ends the chain, so one bad file gives one message. The last test is
        // the narrower one for polygons: a number within the store's size can still lie above the
        // count of polygons present.
        if (ioindicesrefused(&bounds[1], n, kWellAreaBoundaries, "BOUNDARIES OF WARELS", error) ||
            ioindicesrefused(&polygons[1], n, bnmaxpolygons(), "POLYGONS OF WARELS", error) ||
            ioindicesrefused(&elements[1], n, kWellAreaBoundaries, "LAYERS OF WARELS", error) ||
            ioindicesrefused(&polygons[1], n, IoLimit{bnnpolygons(), bnmaxpolygons()},
                             "POLYGONS OF WARELS", error)) {
            // The rows above are already in the record but their indices are not, so the count
            // drops to 0 and no loop over the wells meets such a half-read well.
            w.nwawells = 0;
            return false;
        }
        w.iwabound = bounds;
        w.iwapoly = polygons;
        w.iwaelement = elements;
    }
    iotransfer4(&w.lwacross[1], n, unit, mode, error);
    iotransfer8(&w.waqnet[1], n, unit, mode, error);
    for (int i = 1; i <= n; ++i) {
        // Each label is four packed 4-byte integers, transferred well by well.
        iotransfer4(w.iwalabel[static_cast<std::size_t>(i)].data(), 4, unit, mode, error);
    }
    return true;
}

// Rows 20 and 21: the length of each layer's side list, then the lists. A read refuses a length
// above 1000 and a side number that its polygon side list does not hold.
bool waTransferSideLists(int unit, int mode, int& error) {
    QvWaRecord& w = QvWa;
    // All six lengths are checked before one is taken over, as they set how many entries the loop
    // below transfers into arrays of fixed size.
    auto lengths = w.nwasidelist;
    iotransfer4(&lengths[1], kWellAreaBoundaries, unit, mode, error);
    if (error != 0) return false;
    for (int l = 1; l <= kWellAreaBoundaries; ++l) {
        if (iocountrefused(lengths[static_cast<std::size_t>(l)], kMaxWellAreaListSides,
                           "SIDES OF WARELS IN LAYER" + format::integer(l, 2), error)) {
            return false;
        }
    }
    w.nwasidelist = lengths;
    const PolygonSideTable& sides = qvbn().sides;
    for (int l = 1; l <= kWellAreaBoundaries; ++l) {
        const auto layer = static_cast<std::size_t>(l);
        // Layers beyond the polygon side table hold no sides. With a listCount of 3, layers 4 to 6
        // get the bound 0.
        const int held = l <= sides.listCount ? sides.count[l] : 0;
        if (iotransferindices(&w.iwasidelist[layer][1], w.nwasidelist[layer], held,
                              "SIDES LISTED FOR WARELS IN LAYER" + format::integer(l, 2), unit,
                              mode, error)) {
            // The list of the refused layer is emptied, so its entries are not used as side
            // numbers; layers before it keep what was read.
            w.nwasidelist[layer] = 0;
            return false;
        }
    }
    return true;
}

// Rows 22 to 32: the kernel tables and the series work, unchanged.
void waTransferKernel(int unit, int mode, int& error) {
    QvWaRecord& w = QvWa;
    // The order in the braces is the order in the file: the working tables first, then the two K
    // tables without cut-off corrections.
    for (BesselTable* table :
         {&w.wai0tab, &w.wai1tab, &w.wak0tab, &w.wak1tab, &w.wak0orig, &w.wak1orig}) {
        iotransfer8(table->data(), static_cast<std::int32_t>(table->size()), unit, mode, error);
    }
    iotransfer8(&w.watol, 1, unit, mode, error);
    // The two powers are checked as a pair, so both wait in locals until the pair passes.
    std::int32_t m = w.wampower;
    std::int32_t k = w.wanpower;
    iotransfer4(&m, 1, unit, mode, error);
    iotransfer4(&k, 1, unit, mode, error);
    // The cut-off changes the terms of the two powers in the kernel tables.
    if (mode == kIoRead && (error != 0 || bwpowersrefused(m, k, error))) return;
    w.wampower = m;
    w.wanpower = k;
    iotransfer8(&w.war0, 1, unit, mode, error);
    for (double* value : {&w.wacm, &w.wacn, &w.wac0}) iotransfer8(value, 1, unit, mode, error);
    for (BesselTable* table : {&w.wacoefi0, &w.wacoefk0, &w.wacoefi1, &w.wacoefk1}) {
        iotransfer8(table->data(), static_cast<std::int32_t>(table->size()), unit, mode, error);
    }
    for (auto* series : {&w.watpi1, &w.watpk1}) {
        iotransfer8(series->data(), static_cast<std::int32_t>(series->size()), unit, mode, error);
    }
    iotransfer16(&w.waint, 1, unit, mode, error);
    iotransfer16(&w.waintc, 1, unit, mode, error);
    iotransfer8(w.watpi0.data(), kWellAreaSeries, unit, mode, error);
    iotransfer8(w.watpk0.data(), kWellAreaSeries, unit, mode, error);
    // The divided differences have one entry fewer than the series around them: 13 against 14.
    iotransfer8(w.wadivd.data(), kWellAreaSeries - 1, unit, mode, error);
    iotransfer8(w.wasere.data(), kWellAreaSeries, unit, mode, error);
    iotransfer8(w.waserf.data(), kWellAreaSeries, unit, mode, error);
}

// The stored sides fitted into a storage of ns sides, order n and nfar far-field terms, as a read
// of the file allocates it: what both have is kept, the rest is zero.
WellAreaSideStore waFittedStore(const WellAreaSideStore& s, int ns, int n, int nfar) {
    WellAreaSideStore f = wastorecreate(ns, n, nfar);
    if (!s.allocated) return f;
    // A negative length counts as 0; cast directly to an unsigned size it would become a huge
    // count.
    const auto count = [](int v) { return static_cast<std::size_t>(std::max(v, 0)); };
    // Copies side by side, because a different order or number of far-field terms shifts where
    // each side starts. With order 10 stored and 12 wanted, a side of wastp grows from 11 to 13
    // coefficients: side h = 1 moves from offset 11 to offset 13, its 11 values are kept and the
    // last two stay zero.
    const auto copy = [&](const auto& from, auto& to, int fromLength, int toLength) {
        const std::size_t kept = count(std::min(fromLength, toLength));
        for (std::size_t h = 0; h < count(std::min(s.ns, f.ns)); ++h) {
            std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(h * count(fromLength)), kept,
                        to.begin() + static_cast<std::ptrdiff_t>(h * count(toLength)));
        }
    };
    copy(s.wastp, f.wastp, s.n + 1, f.n + 1);
    copy(s.wastq, f.wastq, s.n, f.n);
    copy(s.wastfar, f.wastfar, s.nfar, f.nfar);
    // The end-point values are one per side, so here only the number of sides can differ.
    copy(s.wastmstart, f.wastmstart, 1, 1);
    copy(s.wastmend, f.wastmend, 1, 1);
    copy(s.lwaststart, f.lwaststart, 1, 1);
    copy(s.lwastend, f.lwastend, 1, 1);
    return f;
}

// Transfers the seven arrays of a side storage in file order. The lengths come from the vectors
// and are not written themselves, so the storage must have its final size before the call.
void waTransferStore(WellAreaSideStore& s, int unit, int mode, int& error) {
    const auto length = [](const auto& v) { return static_cast<std::int32_t>(v.size()); };
    iotransfer16(s.wastp.data(), length(s.wastp), unit, mode, error);
    iotransfer16(s.wastq.data(), length(s.wastq), unit, mode, error);
    iotransfer16(s.wastfar.data(), length(s.wastfar), unit, mode, error);
    iotransfer8(s.wastmstart.data(), length(s.wastmstart), unit, mode, error);
    iotransfer8(s.wastmend.data(), length(s.wastmend), unit, mode, error);
    iotransfer4(s.lwaststart.data(), length(s.lwaststart), unit, mode, error);
    iotransfer4(s.lwastend.data(), length(s.lwastend), unit, mode, error);
}

// The values the WARE menu takes, within their ranges: each well's position, discharge and
// radius.
void waboundsread(int& error) {
    const QvWaRecord& w = QvWa;
    ReadBounds bounds(error);
    // Stops at the first refused well, so the message names that one alone.
    for (int i = 1; i <= w.nwawells && !bounds.refused(); ++i) {
        const auto e = static_cast<std::size_t>(i);
        bounds.point(w.wazc[e], "WELL AREA", i)
            .value(kDischargeBound, w.wadischarge[e], "WELL AREA", i)
            .value(kRadiusBound, w.warw[e], "WELL AREA", i);
    }
}

}  // namespace

// A read allocates the storage before filling it. A write must produce the sizes that such a read
// will expect, even when the settings or polygons have changed since the sides were last fitted.
void wastorageio(int unit, int mode, int& error) {
    if (mode == kIoRead) {
        int status = 0;
        wastorealloc(status);
        waTransferStore(WaStore, unit, mode, error);
        return;
    }
    const WellAreaSideStore& s = WaStore;
    const int ns = std::max(bnnsidesall(), 0);
    const int n = std::max(QvWa.waorder, 0);
    const int nfar = std::max(QvWa.wanfar, 0);
    // When the stored sizes already match, the storage is written directly, without building a
    // fitted copy.
    if (s.allocated && s.ns == ns && s.n == n && s.nfar == nfar) {
        waTransferStore(WaStore, unit, mode, error);
        return;
    }
    // The fitting is done on a temporary, so a write leaves WaStore unchanged.
    WellAreaSideStore fitted = waFittedStore(s, ns, n, nfar);
    waTransferStore(fitted, unit, mode, error);
}

// Runs the whole block in file order and returns at the first refusal among the settings, wells
// and side lists, since the reading position and the sizes of what follows depend on them.
void waio(int mode, int unit, int& error) {
    QvWaRecord& w = QvWa;
    const std::string allowed = "   allowed by this version of the program+++";
    if (!waTransferLimited(w.waorder, 1, kMaxWellAreaOrder,
                           "+++The order of the warel elements read in from file is ",
                           "   This is higher than the maximum of ", allowed, unit, mode, error) ||
        !waTransferLimited(w.wanfar, 1, kMaxWellAreaFarTerms,
                           "+++The number of terms in the far-field, ",
                           "   exceeds the maximum of ",
                           "   allowed byt this version of the program+++", unit, mode, error)) {
        return;
    }
    iotransfer8(&w.waoverspec, 1, unit, mode, error);
    // The count must be accepted before the wells, as it sets how many entries of each per-well
    // array are transferred; 0 is valid and gives a block without wells.
    if (!waTransferLimited(w.nwawells, 0, kMaxWellAreaWells,
                           "+++The number of WARELS read from the file, ",
                           "   is larger than the maximum of ", allowed, unit, mode, error)) {
        return;
    }
    iotransfer4(&w.lwaexact, 1, unit, mode, error);
    if (!waTransferWells(w.nwawells, unit, mode, error) ||
        !waTransferSideLists(unit, mode, error)) {
        return;
    }
    // Checked on a read only: a file can hold values that the menu would have refused.
    if (mode == kIoRead) waboundsread(error);
    waTransferKernel(unit, mode, error);
    // With an error set, a read stops before wastorageio replaces the side storage, so the
    // previous storage stays in place.
    if (error == 0) wastorageio(unit, mode, error);
}

}  // namespace zyfon
