/*
 * Carries the given flow between QvGv and the solution and layout files. One sequence of transfers
 * serves both reading and writing, with the mode choosing the direction, so the order and lengths
 * of the calls are the file format. The pond count travels first because it sets the length of the
 * last three transfers. Only a read is followed by the check of the values against the menu's
 * ranges.
 */
#include "engine/elements/given/given_io.h"

#include <array>
#include <complex>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/records.h"
#include "engine/draw/layout_codes.h"
#include "engine/elements/given/given_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"

namespace zyfon {

namespace {

// The values the GIVEN menu takes, within its ranges: the rain's rate and centre, each layer's
// uniform flow rate, each pond's centre, radius and rate.
void gvboundsread(int layers, int& error) {
    const QvGvRecord& g = QvGv;
    ReadBounds bounds(error);
    bounds.value(kRateBound, g.rainrate, "RAIN").point(g.raincentre, "RAIN");
    for (int layer = 1; layer <= layers; ++layer) {
        bounds.value(kRateBound, g.unirate[static_cast<std::size_t>(layer)],
                     "UNIFORM FLOW OF LAYER", layer);
    }
    // The loop ends once a value has been refused.
    for (int pond = 1; pond <= g.npond && !bounds.refused(); ++pond) {
        const auto p = static_cast<std::size_t>(pond);
        bounds.point(g.pondcentre[p], "POND", pond)
            .value(kRadiusBound, g.pondradius[p], "POND", pond)
            .value(kRateBound, g.pondrate[p], "POND", pond);
    }
}

}  // namespace

void gvio(int mode, int unit, int& error) {
    // The layer count sets the length of two transfers, so on a read the aquifer must already have
    // the number of layers the file was written with.
    const int layers = aqnlayers();
    iotransfer4(&QvGv.npond, 1, unit, mode, error);
    // Checked before the count serves as a length, since a larger one would run past the pond
    // arrays.
    if ((QvGv.npond > QvGvRecord::kMaxPonds || QvGv.npond < 0) &&
        iorefuse({"+++NUMBER OF PONDS READ FROM RESTART FILE IS " + format::integer(QvGv.npond, 5),
                  "AND EXCEEDS MACIMUM ALLOWABLE NUMBER (" +
                      format::integer(QvGvRecord::kMaxPonds, 5) + "); I/O ABORTED+++"},
                 error)) {
        return;
    }
    iotransfer4(&QvGv.rainrate, 1, unit, mode, error);
    iotransfer8(&QvGv.raincentre, 1, unit, mode, error);
    // These fields are gathered in one array to travel in a single transfer; a read must then copy
    // them back one by one.
    std::array<float, 7> shape{QvGv.rainasq,     QvGv.rainbsq,     QvGv.rainangle,
                               QvGv.uniangle[1], QvGv.uniangle[2], QvGv.uniangle[3],
                               QvGv.uniangle[4]};
    iotransfer4(shape.data(), 7, unit, mode, error);
    if (mode == kIoRead) {
        QvGv.rainasq = shape[0];
        QvGv.rainbsq = shape[1];
        QvGv.rainangle = shape[2];
        for (int layer = 1; layer <= 4; ++layer) {
            // The first three entries belong to the rain, so layer 1 takes entry 3 and layer 4
            // takes entry 6.
            QvGv.uniangle[static_cast<std::size_t>(layer)] =
                shape[static_cast<std::size_t>(layer + 2)];
        }
    }
    // The transfers start at entry 1 because layers and ponds are numbered from 1.
    iotransfer8(&QvGv.unidir[1], layers, unit, mode, error);
    iotransfer4(&QvGv.unirate[1], layers, unit, mode, error);
    iotransfer8(&QvGv.pondcentre[1], QvGv.npond, unit, mode, error);
    iotransfer4(&QvGv.pondradius[1], QvGv.npond, unit, mode, error);
    iotransfer4(&QvGv.pondrate[1], QvGv.npond, unit, mode, error);
    if (mode == kIoRead) gvboundsread(layers, error);
}

void gvlayoutio(int mode, int unit, int& error, int layer) {
    if (layer != 1) return;
    for (int pond = 1; pond <= QvGv.npond; ++pond) {
        const auto p = static_cast<std::size_t>(pond);
        // The code is set afresh for each pond, and on a read the value from the file ends here
        // without reaching the record.
        std::int32_t code = kLayoutCircle;
        iotransfer4(&code, 1, unit, mode, error);
        iotransfer8(&QvGv.pondcentre[p], 1, unit, mode, error);
        iotransfer4(&QvGv.pondradius[p], 1, unit, mode, error);
    }
}

}  // namespace zyfon
