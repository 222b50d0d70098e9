/*
 * Validates the stack of aquifer layers and then rebuilds the data derived from it. Layers count
 * downwards, so the bed under layer i lies between the base of layer i and the top of layer i + 1.
 * The order matters: bases are shifted first, beds are tested next, and the point lists, the
 * organizing step, the doublets and the defined flags follow once every bed has passed. A negative
 * bed ends the run early, which leaves those later steps undone.
 */
#include "engine/model/layer_check.h"

#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/model/aquifer.h"
#include "engine/model/inhomogeneity.h"
#include "engine/model/mainstate.h"

namespace zyfon {
namespace {

// Bed i separates layer i from layer i + 1, so the upper layer gives its base, and the lower one
// gives both base and thickness, the three numbers the bed thickness comes from.
void reportNegativeBed(int i, bool mixedCase) {
    const auto upper = static_cast<std::size_t>(i);
    const auto lower = upper + 1;
    const std::string first = format::integer(i, 2);
    const std::string second = format::integer(i + 1, 2);
    if (mixedCase) {
        luwrite(kErrors,
                {"Negative thickness of separating boundary found between",
                 "aquifer " + first + " with base at " + format::e13(QvAq.base[upper]) + " and",
                 "aquifer " + second + " with base at " + format::e13(QvAq.base[lower]) +
                     " and thickness " + format::e13(QvAq.thickness[lower]) + "."});
    } else {
        luwrite(kErrors,
                {"NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN",
                 "AQUIFER " + first + " WITH BASE AT " + format::e13(QvAq.base[upper]) + " AND",
                 "AQUIFER " + second + " WITH BASE AT " + format::e13(QvAq.base[lower]) +
                     " AND THICKNESS " + format::e13(QvAq.thickness[lower])});
    }
}

}  // namespace

void aqchecklayers(Logical shiftOn, double systemBase, Logical& failed, Logical markDefined,
                   Logical mixedCase) {
    failed = kFalse;
    const int layers = QvAq.layers;
    if (isTrue(shiftOn)) {
        // One offset moves every layer, so thicknesses and beds keep their values. With a lowest
        // base of -10 and a system base of 0, each base rises by 10.
        const double shift = systemBase - QvAq.base[static_cast<std::size_t>(layers)];
        for (int l = 1; l <= layers; ++l) QvAq.base[static_cast<std::size_t>(l)] += shift;
        aqdatachanged();
        // A zero shift leaves the bases as they were, so a solution that is current stays current.
        if (shift != 0.0) mnmodeledited();
    }
    for (int i = 1; i < layers; ++i) {
        const auto upper = static_cast<std::size_t>(i);
        // The top of the lower layer is its base plus its thickness. Bases of 20 and 5 with a
        // lower thickness of 10 give a bed of 5; a lower thickness of 18 gives -3 and fails. A bed
        // of exactly 0 passes.
        const double bed = QvAq.base[upper] - (QvAq.base[upper + 1] + QvAq.thickness[upper + 1]);
        QvAq.bedThickness[upper] = bed;
        if (bed < 0.0) {
            QvAq.bedThickness[upper] = 1.0;
            failed = kTrue;
            if (isTrue(markDefined) || isTrue(mixedCase)) reportNegativeBed(i, isTrue(mixedCase));
            return;
        }
    }
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        std::vector<int>& points = QvAq.entries[static_cast<std::size_t>(e)].points;
        // Clearing first lets the check run repeatedly without listing a point twice. Point and
        // entry numbers start at 1.
        points.clear();
        for (int i = 1; i <= QvAq.pointCount; ++i) {
            if (QvAq.points[static_cast<std::size_t>(i)].entry == e) points.push_back(i);
        }
    }
    aqorganize();
    if (isTrue(GETGUIAQAUTO()) && QvAq.entryCount > 0) {
        aqmakedoublets(GETGUIAQORDER(), GETGUIAQOVERSPEC());
    }
    if (isTrue(markDefined)) {
        for (int l = 1; l <= layers; ++l) QvAq.defined[static_cast<std::size_t>(l)] = kTrue;
    }
    aqsetsync(kTrue);
}

// Not a pure query: bed thicknesses, point lists and the sync flag are updated as in any check.
// The 0.0 is ignored because the shift is off.
Logical lfaqlayersok(Logical markDefined, Logical mixedCase) {
    Logical failed = kFalse;
    aqchecklayers(kFalse, 0.0, failed, markDefined, mixedCase);
    return toLogical(!isTrue(failed));
}

}  // namespace zyfon
