/*
 * Moves the aquifer between the records QvAq and QvAqMh and a solution file, using one sequence of
 * calls for both directions so that reading meets the values in the order writing left them. aqio
 * drives the block: the counts come first, then layers, entries, aquifer points and measured
 * heads, and a part that refuses a value returns false, which ends the block. Indices into other
 * lists pass through local buffers and are checked before they reach the records. Number ranges
 * are tested after the transfers, and references to polygons wait for aqcheckread, to be called
 * once the whole file is in.
 */
#include "engine/model/aquifer_io.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

// The length of a run of integers near the end of the block that carries zeros and is thrown away
// on reading. Changing it would shift the position of the values after it.
constexpr int kAquiferReservedWords = 20;

// A list kept as a vector, carried in `slots` values: its numbers, then zeros.
void ioslotlist(std::vector<int>& list, int length, int slots, int unit, int mode, int& error) {
    // Starting from zeros gives the unused slots a defined value on writing. A list of 3 indices
    // in 5 slots goes out as those 3 followed by two zeros.
    std::vector<int> values(static_cast<std::size_t>(std::max(slots, 0)), 0);
    for (std::size_t i = 0; i < list.size() && i < values.size(); ++i) values[i] = list[i];
    iotransfer4(values.data(), slots, unit, mode, error);
    // Writing leaves the caller's list as it was. Reading rebuilds it from the first `length`
    // slots, so the caller has to refuse a negative length beforehand; a length above `slots` is
    // cut to `slots`.
    if (mode != kIoRead) return;
    list.assign(values.begin(), values.begin() + std::min(length, slots));
}

// One of the aquifer's own count checks: the two lines naming the module and the maximum.
bool aqcountfails(int count, int maximum, const std::string& what, int& error) {
    // The maximum itself is accepted, since slots are numbered from 1. A negative count is refused
    // too, with the same wording as one that is too large.
    if (count >= 0 && count <= maximum) return false;
    return iorefuse({"+++THE NUMBER OF " + what + " READ INTO THE AQUIFER MODULE ",
                     "EQUALS " + format::integer(count, 6) + " AND EXCEEDS THE MAXIMUM OF " +
                         format::integer(maximum, 6)},
                    error);
}

// False when a count was refused.
bool iolayers(int mode, int unit, int& error) {
    // Layers and points are numbered from 1, so slot 0 of the per-layer arrays is not transferred.
    // For each layer the order is the four list lengths, the four properties, the bed below it,
    // then the point table.
    QvAqRecord& a = QvAq;
    const int n = a.layers;
    const int q = a.pointCount;
    for (int layer = 1; layer <= n; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        // On writing these are the present list lengths; on reading the transfer overwrites them,
        // and they later decide how much of the table belongs to each list.
        std::array<int, kAquiferPointKinds> counts{};
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            counts[static_cast<std::size_t>(kind - 1)] =
                static_cast<int>(a.kindList[static_cast<std::size_t>(kind)][l].size());
        }
        iotransfer4(counts.data(), kAquiferPointKinds, unit, mode, error);
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            // No list can be longer than the aquifer's point count q, because the table below has
            // just q rows. Passing this check keeps the later resize and table lookups within
            // bounds.
            if (iocountrefused(counts[static_cast<std::size_t>(kind - 1)], q,
                               "AQUIFER POINTS OF KIND" + format::integer(kind, 2) + " IN LAYER" +
                                   format::integer(layer, 2),
                               error)) {
                return false;
            }
        }
        // The order conductivity, thickness, base, porosity is part of the file layout, so the
        // array and the assignments after the transfer must change together.
        std::array<double, 4> values{a.k[l], a.thickness[l], a.base[l], a.porosity[l]};
        iotransfer8(values.data(), 4, unit, mode, error);
        if (mode == kIoRead) {
            a.k[l] = values[0];
            a.thickness[l] = values[1];
            a.base[l] = values[2];
            a.porosity[l] = values[3];
        }
        // A bed lies between a layer and the next one, so the last layer has none: 3 layers carry
        // 2 bed values.
        if (layer < n) iotransfer8(&a.bedThickness[l], 1, unit, mode, error);
        // The four lists side by side: point j of each list, then point j + 1.
        std::vector<int> table(static_cast<std::size_t>(kAquiferPointKinds * q), 0);
        // The cell for zero-based position j and kind k is j * 4 + (k - 1). The second point of
        // kind 3 has j = 1 and lands in cell 6. Cells past the end of a shorter list stay 0.
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            const auto& list = a.kindList[static_cast<std::size_t>(kind)][l];
            for (std::size_t j = 0; j < list.size() && j < static_cast<std::size_t>(q); ++j) {
                table[j * kAquiferPointKinds + static_cast<std::size_t>(kind - 1)] = list[j];
            }
        }
        // The table is always moved at its full size of 4 * q values, whatever the list lengths
        // are, so the position of the next layer in the file depends on q alone.
        iotransfer4(table.data(), kAquiferPointKinds * q, unit, mode, error);
        // Writing is finished with this layer here. After a failed read the table may hold nothing
        // usable, so the lists in the record are left alone.
        if (mode != kIoRead || error != 0) continue;
        // The lists are first built aside. They replace the record's lists only after the indices
        // of all four kinds have passed, so a refusal does not leave a layer with some kinds new
        // and others old.
        std::array<std::vector<int>, kAquiferPointKinds> read;
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            auto& list = read[static_cast<std::size_t>(kind - 1)];
            list.resize(static_cast<std::size_t>(counts[static_cast<std::size_t>(kind - 1)]));
            for (std::size_t j = 0; j < list.size(); ++j) {
                list[j] = table[j * kAquiferPointKinds + static_cast<std::size_t>(kind - 1)];
            }
            // Just the first `count` entries are tested; the zeros that fill the rest of the table
            // would not be valid point indices.
            if (ioindicesrefused(list.data(), static_cast<int>(list.size()),
                                 IoLimit{q, kMaxAquiferPoints},
                                 "AQUIFER POINT OF KIND" + format::integer(kind, 2) + " IN LAYER" +
                                     format::integer(layer, 2),
                                 error)) {
                return false;
            }
        }
        for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
            a.kindList[static_cast<std::size_t>(kind)][l] =
                std::move(read[static_cast<std::size_t>(kind - 1)]);
        }
    }
    return true;
}

// Transfers each polygon entry and returns false as soon as a value is refused. It relies on
// entryCount and pointCount having been checked and stored by aqio, since they set the loop and
// the number of slots.
bool ioentries(int mode, int unit, int& error) {
    QvAqRecord& a = QvAq;
    const int q = a.pointCount;
    for (int i = 1; i <= a.entryCount; ++i) {
        AquiferEntry& e = a.entries[static_cast<std::size_t>(i)];
        // The three numbers are not adjacent in the file: polygon and layer come first, while the
        // parent follows the point slots and their count. That is why they go through separate
        // calls.
        std::array<int, 3> numbers{e.polygon, e.layer, e.parent};
        iotransfer4(&numbers[0], 1, unit, mode, error);
        iotransfer4(&numbers[1], 1, unit, mode, error);
        // The number of used slots comes after the slots themselves, so all q are taken in before
        // it is known how many of them count.
        std::vector<int> slots(static_cast<std::size_t>(q), 0);
        std::copy_n(e.points.begin(), std::min(e.points.size(), slots.size()), slots.begin());
        iotransfer4(slots.data(), q, unit, mode, error);
        int count = static_cast<int>(e.points.size());
        iotransfer4(&count, 1, unit, mode, error);
        // This must come before `slots.begin() + count` is used below, where a count outside 0 to
        // q would run past the buffer.
        if (iocountrefused(count, q, "AQUIFER POINTS OF ENTRY" + format::integer(i, 4), error)) {
            return false;
        }
        iotransfer4(&numbers[2], 1, unit, mode, error);
        // The enclosing entry is 0 for none and -1 for a crossing.
        const std::string entry = " OF ENTRY" + format::integer(i, 4);
        if (mode == kIoRead && error == 0) {
            // The tests run from left to right and stop at the first refusal, so one message is
            // given and the entry keeps its former numbers and points.
            if (ioindexrefused(numbers[0], kMaxPolygons, "POLYGON" + entry, error) ||
                ioindexrefused(numbers[1], aqmaxlayers(), "LAYER" + entry, error) ||
                ioindicesrefused(slots.data(), count, IoLimit{q, kMaxAquiferPoints},
                                 "AQUIFER POINT" + entry, error) ||
                ioindexrefused(numbers[2], IoLimit{a.entryCount, kMaxAquiferEntries},
                               "ENCLOSING ENTRY" + entry, error, -1)) {
                return false;
            }
            e.polygon = numbers[0];
            e.layer = numbers[1];
            e.parent = numbers[2];
            e.points.assign(slots.begin(), slots.begin() + count);
        }
        // The nesting levels are walked from 1 to the greatest (0 before they are set).
        if (iotransferchecked(&e.level, 1, unit, mode, error, false, [&](int, int level) {
                return ioindexrefused(level, kMaxAquiferEntries, "NESTING LEVEL" + entry, error, 0);
            })) {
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
        // A complex value is moved in place, as no index depends on it.
        iotransfer16(&e.lastPointLocation, 1, unit, mode, error);
    }
    return true;
}

// Transfers each aquifer point. Its entry, layer and kind are used elsewhere as array indices, so
// on reading they are tested together and stored only if all three pass.
bool iopoints(int mode, int unit, int& error) {
    QvAqRecord& a = QvAq;
    for (int j = 1; j <= a.pointCount; ++j) {
        AquiferPoint& p = a.points[static_cast<std::size_t>(j)];
        std::array<int, 3> numbers{p.entry, p.layer, p.kind};
        iotransfer4(numbers.data(), 3, unit, mode, error);
        const std::string point = " OF AQUIFER POINT" + format::integer(j, 5);
        if (mode == kIoRead && error == 0) {
            if (ioindexrefused(numbers[0], IoLimit{a.entryCount, kMaxAquiferEntries},
                               "ENTRY" + point, error) ||
                ioindexrefused(numbers[1], aqmaxlayers(), "LAYER" + point, error) ||
                ioindexrefused(numbers[2], kAquiferPointKinds, "KIND" + point, error)) {
                return false;
            }
            p.entry = numbers[0];
            p.layer = numbers[1];
            p.kind = numbers[2];
        }
        iotransfer8(&p.value, 1, unit, mode, error);
        iotransfer16(&p.location, 1, unit, mode, error);
        iotransferlabel(p.label, unit, mode, error);
    }
    return true;
}

// Transfers the measured heads and their groups. The two totals come first, because they size
// every later buffer, and each group's point list comes last, after all group lengths have been
// checked.
bool iomeasuredheads(int mode, int unit, int& error) {
    QvAqMhRecord& mh = QvAqMh;
    const int n = QvAq.layers;
    if (iotransfercount(mh.count, kMaxMeasuredHeads, "MEASURED HEADS", unit, mode, error) ||
        iotransfercount(mh.setCount, kMaxMeasuredHeadSets, "MEASURED-HEAD GROUPS", unit, mode,
                        error)) {
        return false;
    }
    const int m = mh.count;
    const int g = mh.setCount;
    for (int layer = 1; layer <= n; ++layer) {
        auto& list = mh.layerList[static_cast<std::size_t>(layer)];
        int count = static_cast<int>(list.size());
        iotransfer4(&count, 1, unit, mode, error);
        // The count is tested before it becomes a vector size, where a negative number would turn
        // into a huge one.
        if (iocountrefused(count, kMaxMeasuredHeads,
                           "MEASURED HEADS OF LAYER" + format::integer(layer, 2), error)) {
            return false;
        }
        std::vector<int> read(static_cast<std::size_t>(count), 0);
        // On writing, the buffer takes the present list, whose size is the count just sent. On
        // reading it stays zero-filled until the transfer.
        if (mode != kIoRead) read = list;
        if (iotransferindices(read.data(), count, IoLimit{m, kMaxMeasuredHeads},
                              "MEASURED HEAD OF LAYER" + format::integer(layer, 2), unit, mode,
                              error)) {
            return false;
        }
        // The layer's list is replaced only after its indices were accepted.
        if (mode == kIoRead && error == 0) list = std::move(read);
    }
    // Both helpers take numbers that start at 1, as the records do. The local vectors start at 0,
    // hence the `i - 1` wherever the two meet.
    auto point = [&](int i) -> MeasuredHead& { return mh.points[static_cast<std::size_t>(i)]; };
    auto set = [&](int i) -> MeasuredHeadSet& { return mh.sets[static_cast<std::size_t>(i)]; };
    // The group numbers are gathered into one run of m values and tested before any of them is put
    // back into a point. On writing, the copy back stores the same values again.
    std::vector<int> groups(static_cast<std::size_t>(m), 0);
    for (int i = 1; i <= m; ++i) groups[static_cast<std::size_t>(i - 1)] = point(i).set;
    if (iotransferchecked(groups.data(), m, unit, mode, error, false, [&](int i, int group) {
            return ioindexrefused(group, IoLimit{g, kMaxMeasuredHeadSets},
                                  "GROUP OF MEASURED HEAD" + format::integer(i, 5), error);
        })) {
        return false;
    }
    for (int i = 1; i <= m; ++i) point(i).set = groups[static_cast<std::size_t>(i - 1)];
    // M values of which the first G are the groups' polygons.
    int polygonScratch = 0;
    // With 5 heads and 2 groups, items 1 and 2 are the polygons of the groups and items 3 to 5 go
    // through the scratch variable. Resetting it on each call makes those fillers 0 on writing,
    // and on reading whatever arrives there is dropped.
    iotransferfield(m, unit, mode, error, [&](int i) -> int& {
        polygonScratch = 0;
        return i <= g ? set(i).polygon : polygonScratch;
    });
    // A group takes its layer with its first point (0 until then).
    std::vector<int> layers(static_cast<std::size_t>(g), 0);
    for (int i = 1; i <= g; ++i) layers[static_cast<std::size_t>(i - 1)] = set(i).layer;
    if (iotransferchecked(layers.data(), g, unit, mode, error, false, [&](int i, int layer) {
            return ioindexrefused(layer, aqmaxlayers(),
                                  "LAYER OF MEASURED-HEAD GROUP" + format::integer(i, 4), error, 0);
        })) {
        return false;
    }
    for (int i = 1; i <= g; ++i) set(i).layer = layers[static_cast<std::size_t>(i - 1)];
    // From here the heads are stored field by field, one run of m values for each, and not head by
    // head. The order of these calls is the file layout.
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
    // All lengths travel in one run ahead of the lists, so each is known and tested before
    // ioslotlist uses it to cut a list.
    iotransfer4(lengths.data(), g, unit, mode, error);
    for (int i = 1; i <= g; ++i) {
        if (iocountrefused(lengths[static_cast<std::size_t>(i - 1)], IoLimit{m, kMaxMeasuredHeads},
                           "POINTS OF MEASURED-HEAD GROUP" + format::integer(i, 4), error)) {
            return false;
        }
    }
    for (int i = 1; i <= g; ++i) {
        // Works on a copy, so the group keeps its old list when the transfer fails or an index is
        // refused. Each group takes m slots in the file, however few points it has.
        std::vector<int> points = set(i).points;
        ioslotlist(points, lengths[static_cast<std::size_t>(i - 1)], m, unit, mode, error);
        if (mode == kIoRead && error == 0) {
            if (ioindicesrefused(points.data(), static_cast<int>(points.size()),
                                 IoLimit{m, kMaxMeasuredHeads},
                                 "MEASURED HEAD OF GROUP" + format::integer(i, 4), error)) {
                return false;
            }
            set(i).points = std::move(points);
        }
    }
    return true;
}

// The values the AQUIFER menu takes, within their ranges: each layer's properties, each aquifer
// point's position and value, each measured head's position and head.
void aqboundsread(int& error) {
    // Runs on reading only, after the records are filled, and reports through `error`. The two
    // later loops stop once a value has been refused.
    const QvAqRecord& a = QvAq;
    ReadBounds bounds(error);
    for (int layer = 1; layer <= a.layers; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        bounds.value(kElevationBound, a.base[l], "AQUIFER LAYER", layer)
            .value(kConductivityBound, a.k[l], "AQUIFER LAYER", layer)
            .value(kThicknessBound, a.thickness[l], "AQUIFER LAYER", layer)
            .value(kPorosityBound, a.porosity[l], "AQUIFER LAYER", layer);
    }
    for (int j = 1; j <= a.pointCount && !bounds.refused(); ++j) {
        const AquiferPoint& p = a.points[static_cast<std::size_t>(j)];
        // The permitted range depends on what the point describes, so the kind picks the bound for
        // its value.
        bounds.point(p.location, "AQUIFER POINT", j)
            .value(aqpropertybound(p.kind), p.value, "AQUIFER POINT", j);
    }
    for (int i = 1; i <= QvAqMh.count && !bounds.refused(); ++i) {
        const MeasuredHead& m = QvAqMh.points[static_cast<std::size_t>(i)];
        bounds.point(m.location, "MEASURED HEAD", i).value(kHeadBound, m.head, "MEASURED HEAD", i);
    }
}

}  // namespace

// Order matters throughout: layer count and totals are checked and stored before the parts that
// loop over them or size buffers from them. Writing takes the same path, and its checks test the
// values of the record itself.
void aqio(int mode, int unit, int& error) {
    QvAqRecord& a = QvAq;
    // Held in a local so that a refused layer count does not replace the one in the record.
    int layers = a.layers;
    iotransfer4(&layers, 1, unit, mode, error);
    if ((layers < 1 || layers > aqmaxlayers()) &&
        iorefuse({"+++the number of layers read equals " + format::integer(layers, 4) +
                      " which is more than the maximum.",
                  "the maximum is " + format::integer(aqmaxlayers(), 4) + " +++"},
                 error, -100)) {
        return;
    }
    a.layers = layers;
    std::array<int, 3> counts{a.entryCount, a.pointCount, a.totalSides};
    iotransfer4(counts.data(), 3, unit, mode, error);
    // Each check prints its message; the block ends after the three.
    const bool entries = aqcountfails(counts[0], kMaxAquiferEntries, "CONTOURS", error);
    const bool points = aqcountfails(counts[1], kMaxAquiferPoints, "DATA POINTS", error);
    const bool sides = aqcountfails(counts[2], kMaxAquiferEntrySides, "SIDES", error);
    if (entries || points || sides) return;
    a.entryCount = counts[0];
    a.pointCount = counts[1];
    a.totalSides = counts[2];
    std::array<int, kAquiferPointKinds> kinds{};
    // Slot 0 of kindCount is unused, so the copy starts at slot 1, which matches element 0 of the
    // buffer.
    std::copy(a.kindCount.begin() + 1, a.kindCount.end(), kinds.begin());
    iotransfer4(kinds.data(), kAquiferPointKinds, unit, mode, error);
    if (mode == kIoRead) std::copy(kinds.begin(), kinds.end(), a.kindCount.begin() + 1);
    iotransfer8(&a.nodeTolerance, 1, unit, mode, error);
    if (iotransferchecked(&a.maxLevel, 1, unit, mode, error, false, [&](int, int level) {
            return ioindexrefused(level, kMaxAquiferEntries, "NESTING LEVELS OF THE AQUIFER", error,
                                  0);
        })) {
        return;
    }
    // Entries and points refer to each other by number. Both totals are already stored, so each
    // side can be tested against the other's total before the other's data has arrived.
    if (!iolayers(mode, unit, error) || !ioentries(mode, unit, error)) return;
    if (!iopoints(mode, unit, error) || !iomeasuredheads(mode, unit, error)) return;
    iotransfer4(&a.solve, 1, unit, mode, error);
    std::array<int, kAquiferReservedWords> reserved{};
    iotransfer4(reserved.data(), kAquiferReservedWords, unit, mode, error);
    // Starts at slot 1 and covers just the layers in use.
    iotransfer4(&a.defined[1], a.layers, unit, mode, error);
    // Needs the layers, points and measured heads in place, and is skipped on writing.
    if (mode == kIoRead) aqboundsread(error);
}

void aqcheckread(int& error) {
    // An entry's polygon is one of the file's polygons; a measured-head group's polygon one of
    // them or 0 (the group was opened outside any polygon).
    const int polygons = bnnpolygons();
    // This cannot be done inside aqio, which tests polygon numbers only against the program's
    // maximum: the number of polygons of the file has to be known first. With 12 polygons, an
    // entry that names polygon 13 is refused here.
    for (int i = 1; i <= QvAq.entryCount; ++i) {
        if (ioindexrefused(QvAq.entries[static_cast<std::size_t>(i)].polygon,
                           IoLimit{polygons, kMaxPolygons},
                           "POLYGON OF ENTRY" + format::integer(i, 4), error)) {
            return;
        }
    }
    for (int i = 1; i <= QvAqMh.setCount; ++i) {
        if (ioindexrefused(QvAqMh.sets[static_cast<std::size_t>(i)].polygon,
                           IoLimit{polygons, kMaxPolygons},
                           "POLYGON OF MHEAD GROUP" + format::integer(i, 4), error, 0)) {
            return;
        }
    }
}

// Without this the contour count would still describe the aquifer from before the read, and the
// menu's limit and its test for a new entry would start from the wrong number.
void aqafterread() {
    // The AQUIFER menu counts the entries it accepted against the same limit.
    QvAq.contourCount = QvAq.entryCount;
    aqdatachanged();
}

}  // namespace zyfon
