/*
 * Puts one equation and one unknown per layer into the solver's system, tying each layer's
 * potential to the given head at its reference point. The count, known, row and store hooks walk
 * the layers in the same ascending order and advance the caller's counter or column by one per
 * layer, so control points, known values and unknowns stay aligned.
 */
#include "engine/solver/reference_equations.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/model/aquifer.h"
#include "engine/model/reference.h"
#include "engine/model/registry.h"
#include "engine/solver/row_builders.h"

namespace zyfon {

namespace {

std::size_t referenceAt(int i) {
    return static_cast<std::size_t>(i);
}

Complex referencePoint(int layer) {
    return Complex(QvRf.point[referenceAt(layer)]);
}

}  // namespace

void rfeqcount(int firstLayer, int lastLayer, ControlPointTable& table) {
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        const std::size_t i = referenceAt(table.add());
        table.zCp[i] = referencePoint(layer);
        table.iCpLayer[i] = layer;
        table.rCpFactor[i] = 1.0;
        table.zCp2[i] = Complex();
        table.iCpLayer2[i] = layer;
        table.rCpFactor2[i] = 1.0;
        table.iCpKind[i] = kCodePotential;
    }
    table.closeBlock();
}

void rfeqknown(int layers, const ControlPointTable&, std::span<double> known, int& counter) {
    for (int layer = 1; layer <= layers; ++layer) {
        ++counter;
        // The counter is one-based and the vector zero-based: entering with counter 4, layer 1
        // fills known[4] and leaves 5.
        known[referenceAt(counter - 1)] =
            sogivenheadknown(layer, rfhead(layer), referencePoint(layer));
    }
}

void rfeqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows) {
    const std::size_t i = referenceAt(cp);
    table.lCpFlag[i] = kFalse;
    const int code = table.iCpKind[i];
    for (int layer = 1; layer <= layers; ++layer) {
        const std::size_t c = referenceAt(rows.add(column));
        // A real constant changes neither stream function nor discharge, but its column is already
        // added, so the row keeps its full length.
        if (std::abs(code) >= kCodeStreamFunction) continue;
        if (table.iCpLayer[i] == layer) rows.rRow1[c] = 1.0;
        if (code < 0 && table.iCpLayer2[i] == layer) rows.rRow2[c] = 1.0;
    }
}

void rfeqstore(int layers, std::span<const double> solution, int& counter) {
    for (int layer = 1; layer <= layers; ++layer) {
        ++counter;
        // The solution is narrowed to float here, and rfnonfinite tests this stored value.
        QvRf.constant[referenceAt(layer)] = static_cast<float>(solution[referenceAt(counter - 1)]);
    }
}

void rfcontents(const Enclosure& enclosure, EnclosureContents& contents) {
    contents.level(enclosure.point(referencePoint(enclosure.layer())));
}

std::optional<std::string> rfnonfinite() {
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        if (!std::isfinite(QvRf.constant[referenceAt(layer)])) {
            return elementsite("REFERENCE POINT", layer);
        }
    }
    return std::nullopt;
}

}  // namespace zyfon
