#include "engine/model/density_io.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/command/block_io.h"
#include "engine/command/files.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/pool.h"
#include "engine/command/records.h"
#include "engine/model/density_record.h"
#include "engine/model/input_bounds.h"

namespace zyfon {
namespace {

// The counts read: the point count within the limit, each layer's count within the point count.
bool vqcountsrefused(const std::array<std::int32_t, kMaxLayers + 1>& counts, int points,
                     int& error) {
    for (int layer = 1; layer <= kMaxLayers; ++layer) {
        if (iocountrefused(counts[vqindex(layer)], points,
                           "DENSITY POINTS OF LAYER" + format::integer(layer, 2), error)) {
            return true;
        }
    }
    return false;
}

// The point numbers of each layer's list name points of the block.
bool vqlistsrefused(const QvVqRecord& r, const QvVqRecord::Lists& lists, int& error) {
    for (int layer = 1; layer <= kMaxLayers; ++layer) {
        // The name fits the 80 columns of the message with the entry and the number read.
        if (ioindicesrefused(&lists[vqindex(layer)][1], r.count[vqindex(layer)],
                             IoLimit{r.npoints, kVqMaxPoints},
                             "DENSITY LIST" + format::integer(layer, 2), error)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void vqtransferrecord(QvVqRecord& r, int mode, int unit, int& error) {
    const bool reading = mode == kIoRead;
    if (iotransferchecked(&r.npoints, 1, unit, mode, error, false,
                          [&](int, int points) {
                              return iocountrefused(points, kVqMaxPoints, "DENSITY POINTS", error);
                          }) ||
        error != 0) {
        return;
    }
    const int n = r.npoints;
    auto counts = r.count;
    iotransfer4(&counts[1], kMaxLayers, unit, mode, error);
    if (error != 0 || (reading && vqcountsrefused(counts, n, error))) return;
    r.count = counts;
    iotransfer4(&r.lost[1], n, unit, mode, error);
    // The lists (of the whole record's size) are moved through a copy only when there are points.
    if (n > 0) {
        auto lists = std::make_unique<QvVqRecord::Lists>(r.list);
        for (int layer = 1; layer <= kMaxLayers; ++layer) {
            iotransfer4(&(*lists)[vqindex(layer)][1], n, unit, mode, error);
        }
        if (error != 0 || (reading && vqlistsrefused(r, *lists, error))) return;
        r.list = *lists;
    }
    iotransfer4(&r.linear, 1, unit, mode, error);
    iotransfer8(&r.refdensity[1], kMaxLayers, unit, mode, error);
    iotransfer8(&r.density[1], n, unit, mode, error);
    iotransfer8(&r.relative[1], n, unit, mode, error);
    iotransfer8(&r.x[1], n, unit, mode, error);
    iotransfer8(&r.y[1], n, unit, mode, error);
    iotransfer8(&r.z[1], n, unit, mode, error);
    iotransfer8(&r.coefficient[1], n, unit, mode, error);
    iotransfer8(&r.hscale[1], kMaxLayers, unit, mode, error);
    iotransfer8(&r.hscale2[1], kMaxLayers, unit, mode, error);
    iotransfer8(&r.delta[1], kMaxLayers, unit, mode, error);
    iotransfer8(&r.delta2[1], kMaxLayers, unit, mode, error);
    iotransfer8(&r.base[1], kMaxLayers, unit, mode, error);
    iotransfer4(&r.maxit, 1, unit, mode, error);
    iotransfer8(&r.accuracy, 1, unit, mode, error);
    iotransfer8(&r.dbletol, 1, unit, mode, error);
    if (reading) {
        // The points and densities the VDEN menu takes, within their ranges.
        ReadBounds bounds(error);
        for (int i = 1; i <= n && !bounds.refused(); ++i) {
            const auto p = static_cast<std::size_t>(i);
            bounds.value(kCoordinateBound, r.x[p], "DENSITY POINT", i)
                .value(kCoordinateBound, r.y[p], "DENSITY POINT", i)
                .value(kElevationBound, r.z[p], "DENSITY POINT", i)
                .value(kDensityBound, r.density[p], "DENSITY POINT", i);
        }
    }
    if (error != 0) return;
    for (int layer = 1; layer <= kMaxLayers; ++layer) {
        r.on[vqindex(layer)] = toLogical(r.count[vqindex(layer)] > 0);
    }
}

void vqtransfer(int mode, int unit, int& error) {
    vqtransferrecord(QvVq, mode, unit, error);
    // The block holds no hand-given representation: what it read is the layers' data.
    if (mode == kIoRead) QvVqMn.manual.fill(false);
}

void vqsavefile() {
    std::int32_t error = 0;
    const std::int32_t unit = lugetunit(1, error);
    if (error != 0) return;
    ReplacingFile file;
    lucreatereplacing(unit, 1, error, kPrefixSave, file);
    if (error != 0) {
        luabandonfile(unit, file);
        return;
    }
    iobegin(kIoWrite, unit, error);
    vqtransfer(kIoWrite, unit, error);
    ioend(kIoWrite, unit, error);
    if (error == 0) {
        // A failed close or rename removes the temporary and gives the unit back itself.
        lucommitfile(unit, file, error);
    } else {
        luabandonfile(unit, file);
    }
    if (error != 0) luwrite(kErrors, {"+++ ERROR IN WRITING FILE OF DENSITY DATA +++"});
}

bool vqreadfile() {
    std::int32_t error = 0;
    const std::int32_t unit = lugetunit(1, error);
    if (error != 0) return false;
    luopenold(unit, 1, error, kPrefixRead);
    if (error != 0) {
        lufreeunit(unit, 1, error);
        return false;
    }
    auto copy = std::make_unique<QvVqRecord>(QvVq);
    iobegin(kIoRead, unit, error);
    vqtransferrecord(*copy, kIoRead, unit, error);
    ioend(kIoRead, unit, error);
    if (error == 0) {
        QvVq = *copy;
        QvVqMn.manual.fill(false);
    } else {
        luwrite(kErrors, {"+++ ERROR IN READING FILE OF DENSITY DATA +++"});
    }
    std::int32_t closing = 0;
    lufreeunit(unit, 1, closing);
    return true;
}

}  // namespace zyfon
