/*
 * Supplies the wells' share of the system of equations and takes the solution back. wleqcount lays
 * out the control points, wleqknown and wleqrow fill the known values and coefficients for them,
 * and wleqstore writes the solved discharges into the slots. These steps rely on the same nesting
 * of layers, wells and parts, so a change of order in one must be made in the others. The head and
 * transmissivity estimates are fixed while counting and reused for the known values. The remaining
 * functions report on the solved wells: head errors, enclosure balance and non-finite discharges.
 */
#include "engine/elements/well/well_equations.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/well/well_influence.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/reference.h"
#include "engine/model/registry.h"
#include "engine/solver/equations.h"
#include "engine/solver/row_builders.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

// The point at the radius east of the well, formed in single precision.
ComplexF screenPoint(int slot) {
    return QvWl.zw[slot] + ComplexF(QvWl.rw[slot], 0.0f);
}

// Calls f(slot, multi-aquifer part) for every unknown in row order.
template <typename F>
void forUnknowns(int layers, F f) {
    const QvWlRecord& w = QvWl;
    // A layer with two head wells and one multi-aquifer well of three parts gives five calls: the
    // two head slots, then first, first + 1 and first + 2. wleqrow and wleqstore both use this
    // loop, which keeps each solved value with its own column.
    for (int layer = 1; layer <= layers && layer <= QvWlRecord::kLayers; ++layer) {
        for (int k = 1; k <= w.nhead[layer]; ++k) f(w.lsthead[layer][k], false);
        for (int m = 1; m <= w.nmulti[layer]; ++m) {
            const int first = w.lstmulti[layer][m];
            for (int part = 0; part < w.nlmulti[first]; ++part) f(first + part, true);
        }
    }
}

}  // namespace

int wlnunknowns() {
    int n = 0;
    for (int layer = 1; layer <= aqnlayers(); ++layer) n += QvWl.nhead[layer] + QvWl.nmulti[layer];
    return n;
}

void wlmultiprepare(int m, int layer) {
    QvWlRecord& w = QvWl;
    // Before the first iteration there may be no solution to evaluate, so the estimate uses
    // reference heads. Later iterations use computed heads, and the flag is not cleared here.
    if (soiteration() > 0) w.wlcomputedheads = kTrue;
    const int first = w.lstmulti[layer][m];
    const int n = w.nlmulti[first];
    const ComplexF zp = screenPoint(first);
    float sum = 0.0f;
    for (int l = layer; l < layer + n; ++l) {
        sum += isTrue(w.wlcomputedheads) ? mnheadsp(l, zp) : rfheadsp(l);
    }
    // All parts share one estimate, the mean over the screened layers: heads of 10, 12 and 14 give
    // 12 for each part. The transmissivities still differ, as each is evaluated in its own layer.
    const float h = sum / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        w.hmest[first + k] = h;
        w.tmest[first + k] = aqtransmissivitysp(layer + k, h, zp);
    }
}

void wleqcount(int firstLayer, int lastLayer, ControlPointTable& table) {
    QvWlRecord& w = QvWl;
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        for (int k = 1; k <= w.nhead[layer]; ++k) {
            const int c = table.add();
            // The condition is set at the radius because the logarithm in the well's potential is
            // singular at the centre.
            table.zCp[c] = Complex(screenPoint(w.lsthead[layer][k]));
            table.iCpLayer[c] = layer;
            table.rCpFactor[c] = 1.0;
            table.zCp2[c] = 0.0;
            table.iCpLayer2[c] = layer;
            table.rCpFactor2[c] = 1.0;
            table.iCpKind[c] = kCodePotential;
        }
        for (int m = 1; m <= w.nmulti[layer]; ++m) {
            // Must come before the points of this well are added, since their factors are the
            // transmissivities it stores in tmest.
            wlmultiprepare(m, layer);
            const int first = w.lstmulti[layer][m];
            const int n = w.nlmulti[first];
            const int bottom = first + n - 1;
            // A well with n parts gets n - 1 equal-head points here and one total-discharge point
            // below, which makes n equations for its n unknown discharges.
            for (int part = 0; part < n - 1; ++part) {
                const int c = table.add();
                table.zCp[c] = Complex(screenPoint(first + part));
                table.iCpLayer[c] = layer + part;
                // The factors are crossed: the upper layer's potential is multiplied by the bottom
                // layer's transmissivity and the reverse. With 20 in the upper layer and 5 at the
                // bottom, the upper potential is weighted by 5 and the bottom one by 20.
                table.rCpFactor[c] = w.tmest[bottom];
                table.zCp2[c] = table.zCp[c];
                table.iCpLayer2[c] = layer + n - 1;
                table.rCpFactor2[c] = w.tmest[first + part];
                table.iCpKind[c] = -kCodePotential;
            }
        }
    }
    // This is the index the next point will get. Without multi-aquifer wells nothing follows, so
    // with 7 points the range runs from 8 to 7 and wleqrow finds no point in it.
    w.wlcpfirstq = table.nCp + 1;
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        for (int m = 1; m <= w.nmulti[layer]; ++m) {
            const int c = table.add();
            table.zCp[c] = Complex(w.zw[w.lstmulti[layer][m]]);
            table.iCpLayer[c] = layer;
            table.rCpFactor[c] = 1.0;
            table.zCp2[c] = table.zCp[c];
            // Layer 0 and factor 0 leave the second half of the point without effect.
            table.iCpLayer2[c] = 0;
            table.rCpFactor2[c] = 0.0;
            table.iCpKind[c] = kCodeOwn;
        }
    }
    w.wlcplast = table.nCp;
    table.closeBlock();
}

void wleqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter) {
    const QvWlRecord& w = QvWl;
    for (int layer = 1; layer <= layers; ++layer) {
        for (int k = 1; k <= w.nhead[layer]; ++k) {
            const int slot = w.lsthead[layer][k];
            known[counter++] = sogivenheadknown(layer, w.hw[slot], Complex(screenPoint(slot)));
        }
        for (int m = 1; m <= w.nmulti[layer]; ++m) {
            const int first = w.lstmulti[layer][m];
            const int n = w.nlmulti[first];
            const int bottom = first + n - 1;
            for (int part = 0; part < n - 1; ++part) {
                // The counter is a zero-based index into known, while the table counts from 1.
                // With counter at 4, the row reads table entry 5 and fills known[4].
                const int c = ++counter;
                const Complex z = table.zCp[c];
                known[c - 1] =
                    table.rCpFactor[c] * sogivenheadknown(layer + part, w.hmest[first + part], z) -
                    table.rCpFactor2[c] * sogivenheadknown(layer + n - 1, w.hmest[bottom], z);
            }
        }
    }
    for (int layer = 1; layer <= layers; ++layer) {
        for (int m = 1; m <= w.nmulti[layer]; ++m)
            known[counter++] = w.qmulti[w.lstmulti[layer][m]];
    }
}

void wleqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows) {
    const QvWlRecord& w = QvWl;
    const bool ownPoint = cp >= w.wlcpfirstq && cp <= w.wlcplast;
    // wleqcount widened the single-precision zw to double, so narrowing it again returns exactly
    // the same value. The equality test below depends on that.
    const ComplexF z1(table.zCp[cp]);
    forUnknowns(layers, [&](int slot, bool multiPart) {
        // The column is added before any early return, so an unknown that plays no part in this
        // row still takes its place and later columns do not shift.
        const int c = rows.add(column);
        // Equal-head points carry a negative code, hence the absolute value.
        if (std::abs(table.iCpKind[cp]) == kCodeOwn) {
            // A multi-aquifer part counts in every total-discharge row at exactly its well's
            // position.
            if (multiPart && ownPoint && z1 == w.zw[w.iwfirst[slot]]) rows.rRow1[c] = 1.0;
            return;
        }
        sounitcoefficients<ComplexF>(
            table, cp, w.wllayer[slot], c, rows,
            [slot](ComplexF z) { return wlpotentialunit(z, slot); },
            [slot](ComplexF z) { return wldischargeunit(z, QvWl.zw[slot], QvWl.rw[slot]); });
    });
    table.lCpFlag[cp] = kFalse;
}

void wleqstore(int layers, std::span<const double> solution, int& counter) {
    forUnknowns(layers,
                [&](int slot, bool) { QvWl.qw[slot] = static_cast<float>(solution[counter++]); });
}

double wlaccuracy(Logical& converged, double accuracy) {
    const QvWlRecord& w = QvWl;
    converged = kTrue;
    if (w.nmpartall == 0) return 0.0;
    int wells = 0;
    double largest = 0.0;
    double sum = 0.0;
    bool undefined = false;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        for (int m = 1; m <= w.nmulti[layer]; ++m) {
            const int first = w.lstmulti[layer][m];
            const int n = w.nlmulti[first];
            ++wells;
            const Complex zp(w.zw[first] + ComplexF(w.rw[first], 0.0f));
            const double hBottom = mnhead(layer + n - 1, zp);
            for (int l = layer; l < layer + n; ++l) {
                const double h = mnhead(l, zp);
                const double base = aqbase(l, zp);
                // Where the head is within the accuracy of the layer's base, its height above the
                // base replaces the difference from the lowest layer. With accuracy 0.01, base 5,
                // head 5.002 and a lowest head of 3, the error is 0.002 and not 2.002.
                const double error =
                    std::abs(h - base) > accuracy ? std::abs(hBottom - h) : std::abs(h - base);
                // A NaN never compares greater than largest, so the maximum alone would miss it;
                // the flag carries it to the result.
                if (std::isnan(error)) undefined = true;
                if (error > largest) largest = error;
                sum += error;
            }
        }
    }
    const double average = sum / wells;
    // A head that cannot be evaluated (NaN) never counts as converged.
    converged = toLogical(!undefined && largest <= accuracy);
    luwrite(kOutput, {format::integer(wells, 6) + " MAQ-WELLS:",
                      "MAX ERR, RQRD ACC, AV ERR " + format::e13(largest) + format::e13(accuracy) +
                          format::e13(average)});
    return undefined ? std::numeric_limits<double>::quiet_NaN() : largest;
}

void wlcontents(const Enclosure& enclosure, EnclosureContents& contents) {
    const QvWlRecord& w = QvWl;
    const int layer = enclosure.layer();
    const auto place = [&](int slot) {
        return enclosure.point(Complex(w.zw[slot]), static_cast<double>(w.rw[slot]));
    };
    const auto site = [&](int slot) { return elementsite("WELL", slot, w.wllabel[slot].view()); };
    // A transient well inside draws on the storage there, which the check cannot reckon with, and
    // its drawdown reaches the wall and beyond: its water passes the wall. One outside changes
    // nothing: the storage its drawdown draws on inside is set by its rate and the time, not by
    // the solution, so it balances no given discharge there.
    for (int k = 1; k <= w.ntrans[layer]; ++k) {
        const int slot = w.lsttrans[layer][k];
        if (place(slot) != Place::kOutside) contents.unknown(site(slot));
    }
    for (int k = 1; k <= w.ngiven[layer]; ++k) {
        const int slot = w.lstgiven[layer][k];
        const Place p = place(slot);
        if (p == Place::kInside) contents.take(static_cast<double>(w.qw[slot]));
        if (p == Place::kAcross || p == Place::kAround) contents.unknown(site(slot));
    }
    for (int k = 1; k <= w.nhead[layer]; ++k) {
        const int slot = w.lsthead[layer][k];
        // The control point is passed besides the well's place, because a screen that crosses the
        // wall can have its control point on either side.
        const std::array condition{enclosure.point(Complex(screenPoint(slot)))};
        contents.balancing(place(slot), site(slot), condition);
    }
    // A multi-aquifer well's part in each layer has a discharge of its own.
    for (int k = 1; k <= w.nmpart[layer]; ++k) {
        const int slot = w.lstmpart[layer][k];
        contents.balancing(place(slot), site(slot) + " IN LAYER" + format::integer(layer, 2));
    }
}

std::optional<std::string> wlnonfinite() {
    for (int slot = 1; slot <= QvWl.nwl; ++slot) {
        // Both the slot's own discharge and the multi-aquifer total must be finite; an infinity or
        // a NaN in either one names the well.
        if (std::isfinite(QvWl.qw[slot]) && std::isfinite(QvWl.qmulti[slot])) continue;
        return elementsite("WELL", slot, QvWl.wllabel[slot].view());
    }
    return std::nullopt;
}

}  // namespace zyfon
