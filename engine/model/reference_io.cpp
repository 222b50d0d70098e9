/*
 * Moves the reference data of the layers in use between QvRf and the solution file, in the
 * direction mode gives, and checks points and heads against their bounds after a read.
 */
#include "engine/model/reference_io.h"

#include "engine/command/records.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/reference.h"

namespace zyfon {

void rfio(int mode, int unit, int& error) {
    const int layers = aqnlayers();
    // Element 1 is the first layer. Reading and writing share this order of transfers, which fixes
    // the block's layout.
    iotransfer4(&QvRf.head[1], layers, unit, mode, error);
    iotransfer8(&QvRf.point[1], layers, unit, mode, error);
    iotransfer4(&QvRf.constant[1], layers, unit, mode, error);
    iotransfer4(&QvRf.set[1], layers, unit, mode, error);
    if (mode != kIoRead) return;
    // The points and heads the REFERENCE menu takes, within their ranges.
    ReadBounds bounds(error);
    for (int layer = 1; layer <= layers; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        bounds.point(QvRf.point[l], "REFERENCE POINT", layer)
            .value(kHeadBound, QvRf.head[l], "REFERENCE POINT", layer);
    }
}

}  // namespace zyfon
