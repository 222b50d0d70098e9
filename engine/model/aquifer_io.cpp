#include "engine/model/aquifer_io.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/model/aquifer.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

constexpr int kAquiferReservedWords = 20;

// A list kept as a vector, carried in `slots` values: its numbers, then zeros.
void ioslotlist(std::vector<int>& list, int length, int slots, int unit, int mode, int& error) {
    std::vector<int> values(static_cast<std::size_t>(std::max(slots, 0)), 0);
    for (std::size_t i = 0; i < list.size() && i < values.size(); ++i) values[i] = list[i];
    iotransfer4(values.data(), slots, unit, mode, error);
    if (mode != kIoRead) return;
    list.assign(values.begin(), values.begin() + std::min(length, slots));
}

// One of the aquifer's own count checks: the two lines naming the module and the maximum.
bool aqcountfails(int count, int maximum, const std::string& what) {
    if (count >= 0 && count <= maximum) return false;
    luwrite(kErrors, {"+++THE NUMBER OF " + what + " READ INTO THE AQUIFER MODULE ",
                      "EQUALS " + format::integer(count, 6) + " AND EXCEEDS THE MAXIMUM OF " +
                          format::integer(maximum, 6)});
    return true;
}

// False when a count was refused.
bool iolayers(int mode, int unit, int& error) {
    QvAqRecord& a = QvAq;
    const int n = a.layers;
    const int q = a.pointCount;
    for (int layer = 1; layer <= n; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        std::array<int, kAquiferPointKinds> counts{};
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            counts[static_cast<std::size_t>(kind - 1)] =
                static_cast<int>(a.kindList[static_cast<std::size_t>(kind)][l].size());
        }
        iotransfer4(counts.data(), kAquiferPointKinds, unit, mode, error);
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            if (iocountrefused(counts[static_cast<std::size_t>(kind - 1)], q,
                               "AQUIFER POINTS OF KIND" + format::integer(kind, 2) + " IN LAYER" +
                                   format::integer(layer, 2),
                               error)) {
                return false;
            }
        }
        std::array<double, 4> values{a.k[l], a.thickness[l], a.base[l], a.porosity[l]};
        iotransfer8(values.data(), 4, unit, mode, error);
        if (mode == kIoRead) {
            a.k[l] = values[0];
            a.thickness[l] = values[1];
            a.base[l] = values[2];
            a.porosity[l] = values[3];
        }
        if (layer < n) iotransfer8(&a.bedThickness[l], 1, unit, mode, error);
        // The four lists side by side: point j of each list, then point j + 1.
        std::vector<int> table(static_cast<std::size_t>(kAquiferPointKinds * q), 0);
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            const auto& list = a.kindList[static_cast<std::size_t>(kind)][l];
            for (std::size_t j = 0; j < list.size() && j < static_cast<std::size_t>(q); ++j) {
                table[j * kAquiferPointKinds + static_cast<std::size_t>(kind - 1)] = list[j];
            }
        }
        iotransfer4(table.data(), kAquiferPointKinds * q, unit, mode, error);
        if (mode != kIoRead) continue;
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            auto& list = a.kindList[static_cast<std::size_t>(kind)][l];
            list.resize(static_cast<std::size_t>(counts[static_cast<std::size_t>(kind - 1)]));
            for (std::size_t j = 0; j < list.size(); ++j) {
                list[j] = table[j * kAquiferPointKinds + static_cast<std::size_t>(kind - 1)];
            }
            if (error == 0 && ioindicesrefused(list.data(), static_cast<int>(list.size()), q,
                                               "AQUIFER POINT OF KIND" + format::integer(kind, 2) +
                                                   " IN LAYER" + format::integer(layer, 2),
                                               error)) {
                return false;
            }
        }
    }
    return true;
}

bool ioentries(int mode, int unit, int& error) {
    QvAqRecord& a = QvAq;
    const int q = a.pointCount;
    for (int i = 1; i <= a.entryCount; ++i) {
        AquiferEntry& e = a.entries[static_cast<std::size_t>(i)];
        iotransfer4(&e.polygon, 1, unit, mode, error);
        iotransfer4(&e.layer, 1, unit, mode, error);
        std::vector<int> slots(static_cast<std::size_t>(q), 0);
        std::copy_n(e.points.begin(), std::min(e.points.size(), slots.size()), slots.begin());
        iotransfer4(slots.data(), q, unit, mode, error);
        int count = static_cast<int>(e.points.size());
        iotransfer4(&count, 1, unit, mode, error);
        if (iocountrefused(count, q, "AQUIFER POINTS OF ENTRY" + format::integer(i, 4), error)) {
            return false;
        }
        if (mode == kIoRead) e.points.assign(slots.begin(), slots.begin() + count);
        iotransfer4(&e.parent, 1, unit, mode, error);
        // The enclosing entry is 0 for none and -1 for a crossing.
        const std::string entry = " OF ENTRY" + format::integer(i, 4);
        if (mode == kIoRead && error == 0 &&
            (ioindexrefused(e.polygon, kMaxPolygons, "POLYGON" + entry, error) ||
             ioindexrefused(e.layer, aqmaxlayers(), "LAYER" + entry, error) ||
             ioindicesrefused(e.points.data(), count, q, "AQUIFER POINT" + entry, error) ||
             ioindexrefused(e.parent, a.entryCount, "ENCLOSING ENTRY" + entry, error, -1))) {
            return false;
        }
        iotransfer4(&e.level, 1, unit, mode, error);
        // The nesting levels are walked from 1 to the greatest (0 before they are set).
        if (mode == kIoRead && error == 0 &&
            ioindexrefused(e.level, kMaxAquiferEntries, "NESTING LEVEL" + entry, error, 0)) {
            return false;
        }
        std::array<double, 5> values{e.constant, e.k, e.thickness, e.base, e.porosity};
        iotransfer8(values.data(), 5, unit, mode, error);
        if (mode == kIoRead) {
            e.constant = values[0];
            e.k = values[1];
            e.thickness = values[2];
            e.base = values[3];
            e.porosity = values[4];
        }
        iotransfer16(&e.lastPointLocation, 1, unit, mode, error);
    }
    return true;
}

bool iopoints(int mode, int unit, int& error) {
    QvAqRecord& a = QvAq;
    for (int j = 1; j <= a.pointCount; ++j) {
        AquiferPoint& p = a.points[static_cast<std::size_t>(j)];
        iotransfer4(&p.entry, 1, unit, mode, error);
        iotransfer4(&p.layer, 1, unit, mode, error);
        iotransfer4(&p.kind, 1, unit, mode, error);
        const std::string point = " OF AQUIFER POINT" + format::integer(j, 5);
        if (mode == kIoRead && error == 0 &&
            (ioindexrefused(p.entry, a.entryCount, "ENTRY" + point, error) ||
             ioindexrefused(p.layer, aqmaxlayers(), "LAYER" + point, error) ||
             ioindexrefused(p.kind, kAquiferPointKinds, "KIND" + point, error))) {
            return false;
        }
        iotransfer8(&p.value, 1, unit, mode, error);
        iotransfer16(&p.location, 1, unit, mode, error);
        iotransferlabel(p.label, unit, mode, error);
    }
    return true;
}

bool iomeasuredheads(int mode, int unit, int& error) {
    QvAqMhRecord& mh = QvAqMh;
    const int n = QvAq.layers;
    iotransfer4(&mh.count, 1, unit, mode, error);
    if (iocountrefused(mh.count, kMaxMeasuredHeads, "MEASURED HEADS", error)) return false;
    iotransfer4(&mh.setCount, 1, unit, mode, error);
    if (iocountrefused(mh.setCount, kMaxMeasuredHeadSets, "MEASURED-HEAD GROUPS", error))
        return false;
    const int m = mh.count;
    const int g = mh.setCount;
    for (int layer = 1; layer <= n; ++layer) {
        auto& list = mh.layerList[static_cast<std::size_t>(layer)];
        int count = static_cast<int>(list.size());
        iotransfer4(&count, 1, unit, mode, error);
        if (iocountrefused(count, kMaxMeasuredHeads,
                           "MEASURED HEADS OF LAYER" + format::integer(layer, 2), error)) {
            return false;
        }
        if (mode == kIoRead) list.assign(static_cast<std::size_t>(count), 0);
        iotransfer4(list.data(), count, unit, mode, error);
        if (mode == kIoRead && error == 0 &&
            ioindicesrefused(list.data(), count, m,
                             "MEASURED HEAD OF LAYER" + format::integer(layer, 2), error)) {
            return false;
        }
    }
    auto point = [&](int i) -> MeasuredHead& { return mh.points[static_cast<std::size_t>(i)]; };
    auto set = [&](int i) -> MeasuredHeadSet& { return mh.sets[static_cast<std::size_t>(i)]; };
    iotransferfield(m, unit, mode, error, [&](int i) -> int& { return point(i).set; });
    for (int i = 1; mode == kIoRead && error == 0 && i <= m; ++i) {
        if (ioindexrefused(point(i).set, g, "GROUP OF MEASURED HEAD" + format::integer(i, 5),
                           error)) {
            return false;
        }
    }
    // M values of which the first G are the groups' polygons.
    int polygonScratch = 0;
    iotransferfield(m, unit, mode, error, [&](int i) -> int& {
        polygonScratch = 0;
        return i <= g ? set(i).polygon : polygonScratch;
    });
    iotransferfield(g, unit, mode, error, [&](int i) -> int& { return set(i).layer; });
    // A group takes its layer with its first point (0 until then).
    for (int i = 1; mode == kIoRead && error == 0 && i <= g; ++i) {
        if (ioindexrefused(set(i).layer, aqmaxlayers(),
                           "LAYER OF MEASURED-HEAD GROUP" + format::integer(i, 4), error, 0)) {
            return false;
        }
    }
    iotransferfield(m, unit, mode, error, [&](int i) -> double& { return point(i).delta; });
    iotransferfield(m, unit, mode, error, [&](int i) -> double& { return point(i).head; });
    iotransferfield(m, unit, mode, error, [&](int i) -> double& { return point(i).coefficient; });
    iotransferfield(m, unit, mode, error, [&](int i) -> Complex& { return point(i).location; });
    for (int i = 1; i <= m; ++i) iotransferlabel(point(i).label, unit, mode, error);
    iotransferfield(g, unit, mode, error, [&](int i) -> double& { return set(i).constant; });
    std::vector<int> lengths(static_cast<std::size_t>(g), 0);
    for (int i = 1; i <= g; ++i) {
        lengths[static_cast<std::size_t>(i - 1)] = static_cast<int>(set(i).points.size());
    }
    iotransfer4(lengths.data(), g, unit, mode, error);
    for (int i = 1; i <= g; ++i) {
        if (iocountrefused(lengths[static_cast<std::size_t>(i - 1)], m,
                           "POINTS OF MEASURED-HEAD GROUP" + format::integer(i, 4), error)) {
            return false;
        }
    }
    for (int i = 1; i <= g; ++i) {
        auto& points = set(i).points;
        ioslotlist(points, lengths[static_cast<std::size_t>(i - 1)], m, unit, mode, error);
        if (mode == kIoRead && error == 0 &&
            ioindicesrefused(points.data(), static_cast<int>(points.size()), m,
                             "MEASURED HEAD OF GROUP" + format::integer(i, 4), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void aqio(int mode, int unit, int& error) {
    QvAqRecord& a = QvAq;
    iotransfer4(&a.layers, 1, unit, mode, error);
    if (a.layers < 1 || a.layers > aqmaxlayers()) {
        luwrite(kErrors, {"+++the number of layers read equals " + format::integer(a.layers, 4) +
                              " which is more than the maximum.",
                          "the maximum is " + format::integer(aqmaxlayers(), 4) + " +++"});
        error = -100;
        return;
    }
    iotransfer4(&a.entryCount, 1, unit, mode, error);
    iotransfer4(&a.pointCount, 1, unit, mode, error);
    iotransfer4(&a.totalSides, 1, unit, mode, error);
    // Each check prints its message; the block ends after the three.
    const bool entries = aqcountfails(a.entryCount, kMaxAquiferEntries, "CONTOURS");
    const bool points = aqcountfails(a.pointCount, kMaxAquiferPoints, "DATA POINTS");
    const bool sides = aqcountfails(a.totalSides, kMaxAquiferEntrySides, "SIDES");
    if (entries || points || sides) {
        error = -2;
        return;
    }
    std::array<int, kAquiferPointKinds> kinds{};
    std::copy(a.kindCount.begin() + 1, a.kindCount.end(), kinds.begin());
    iotransfer4(kinds.data(), kAquiferPointKinds, unit, mode, error);
    if (mode == kIoRead) std::copy(kinds.begin(), kinds.end(), a.kindCount.begin() + 1);
    iotransfer8(&a.nodeTolerance, 1, unit, mode, error);
    iotransfer4(&a.maxLevel, 1, unit, mode, error);
    if (mode == kIoRead && error == 0 &&
        ioindexrefused(a.maxLevel, kMaxAquiferEntries, "NESTING LEVELS OF THE AQUIFER", error, 0)) {
        return;
    }
    if (!iolayers(mode, unit, error) || !ioentries(mode, unit, error)) return;
    if (!iopoints(mode, unit, error) || !iomeasuredheads(mode, unit, error)) return;
    iotransfer4(&a.solve, 1, unit, mode, error);
    std::array<int, kAquiferReservedWords> reserved{};
    iotransfer4(reserved.data(), kAquiferReservedWords, unit, mode, error);
    iotransfer4(&a.defined[1], a.layers, unit, mode, error);
}

void aqcheckread(int& error) {
    // An entry's polygon is one of the file's polygons; a measured-head group's polygon one of
    // them or 0 (the group was opened outside any polygon).
    const int polygons = bnnpolygons();
    for (int i = 1; i <= QvAq.entryCount; ++i) {
        if (ioindexrefused(QvAq.entries[static_cast<std::size_t>(i)].polygon, polygons,
                           "POLYGON OF ENTRY" + format::integer(i, 4), error)) {
            return;
        }
    }
    for (int i = 1; i <= QvAqMh.setCount; ++i) {
        if (ioindexrefused(QvAqMh.sets[static_cast<std::size_t>(i)].polygon, polygons,
                           "POLYGON OF MHEAD GROUP" + format::integer(i, 4), error, 0)) {
            return;
        }
    }
}

void aqafterread() {
    // The AQUIFER menu counts the entries it accepted against the same limit.
    QvAq.contourCount = QvAq.entryCount;
    aqdatachanged();
}

}  // namespace zyfon
