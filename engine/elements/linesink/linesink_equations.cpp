/*
 * Turns line sinks of unknown strength into equations for the solver and takes the answers back.
 * Each head, resistance or multi-resistance line sink has one unknown and one control point.
 * lseqcount registers the points, lseqknown fills the known side, lseqrow the coefficients, and
 * lseqstore writes the strengths to qls; all four rely on the order that forUnknowns gives.
 * Resistance conditions are linearised by lsheadfactor about the head in hprev, and lsaccuracy
 * measures the mismatch that remains, so that the solver can decide whether to iterate.
 */
#include "engine/elements/linesink/linesink_equations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/registry.h"
#include "engine/solver/condition_accuracy.h"
#include "engine/solver/equations.h"
#include "engine/solver/row_builders.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

constexpr int kResistanceKind = static_cast<int>(LineSinkKind::kResistance);
constexpr int kMultiResistanceKind = static_cast<int>(LineSinkKind::kMultiResistance);

// The family's first control point and first unknown in the current solution (set by the count
// of that solution; the coincidence check's own counts do not disturb the row pass because the
// solver counts again before it builds rows).
int firstCp = 0;
int firstUnknown = 0;

// Calls f(layer, slot, kind) for each unknown in order.
template <typename F>
void forUnknowns(int firstLayer, int lastLayer, F f) {
    const QvLsRecord& s = QvLs;
    // Within a layer the order is head, resistance, multi-resistance. Counting, both passes and
    // storing match unknowns by this order alone, so a change here must hold for them all.
    for (int layer = firstLayer; layer <= lastLayer && layer <= QvLsRecord::kLayers; ++layer) {
        for (int k = 1; k <= s.nhead[layer]; ++k)
            f(layer, s.lsthead[layer][k], LineSinkKind::kHead);
        for (int k = 1; k <= s.nres[layer]; ++k) {
            f(layer, s.lstres[layer][k], LineSinkKind::kResistance);
        }
        for (int k = 1; k <= s.nmres[layer]; ++k) {
            f(layer, s.lstmres[layer][k], LineSinkKind::kMultiResistance);
        }
    }
}

// The resistance that applies at head h.
float resistanceAt(int slot, LineSinkKind kind, float head) {
    if (kind == LineSinkKind::kResistance) return QvLs.cls1[slot];
    if (kind == LineSinkKind::kMultiResistance) {
        // The separation head itself belongs to the first resistance: with hsep = 10, a head of 10
        // takes cls1 and 10.5 takes cls2.
        return head > QvLs.hsep[slot] ? QvLs.cls2[slot] : QvLs.cls1[slot];
    }
    return 0.0f;
}

// Leakage of the given-strength elements through the top of the layer at the control point.
float knownLeakage(int layer, ComplexF z) {
    return mnleakagesumsp(layer, layer, z, mnsurfacesp(layer, z));
}

}  // namespace

int lsnunknowns() {
    int n = 0;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        // These are the three lists forUnknowns walks; ngiven is left out because those strengths
        // are input.
        n += QvLs.nhead[layer] + QvLs.nres[layer] + QvLs.nmres[layer];
    }
    return n;
}

float lsheadfactor(int layer, int slot, int kind, int mode) {
    QvLsRecord& s = QvLs;
    // Set by the known vector's pass, before the rows (built on several threads at once) come here.
    if (soiteration() == -1 && !isTrue(s.lshaveheads)) s.lshaveheads = kTrue;
    const ComplexF z = s.zcls[slot];
    const auto lsKind = static_cast<LineSinkKind>(kind);
    const float phi = mnphisp(layer, z);
    // A potential that cannot be evaluated (NaN) takes the solved-heads branch, as a positive one.
    if (isTrue(s.lshaveheads) && !(phi <= 0.0f)) {
        // From here on the factor rests on the solved head h, which also picks the resistance.
        const float h = aqheadfromphisp(layer, phi, z);
        const float c = resistanceAt(slot, lsKind, h);
        float factor = 0.0f;
        if (std::abs(h - s.hprev[slot]) > 1e-20f) {
            // The secant slope between the last head and this one, times c. With c = 4, potentials
            // 30 and 20 and heads 12 and 10, the factor is 4 * 10 / 2 = 20.
            factor = c * (phi - aqphifromheadsp(layer, s.hprev[slot], z)) / (h - s.hprev[slot]);
        } else {
            // With equal heads the secant would be 0/0, so the slope at h, the transmissivity,
            // takes its place.
            factor = c * aqtransmissivitysp(layer, h, z);
        }
        // Stored only after the factor is computed from the old value, so that a row uses the same
        // linearisation as the known vector before it.
        if (mode == 2) s.hprev[slot] = h;
        return factor;
    }
    const float c = resistanceAt(slot, lsKind, s.hls[slot]);
    // Without a usable solved head the specified head becomes the point of linearisation, in
    // either mode.
    s.hprev[slot] = s.hls[slot];
    return c * aqtransmissivitysp(layer, s.hls[slot], z);
}

void lseqcount(int firstLayer, int lastLayer, ControlPointTable& table) {
    // Both starts are taken before the loop adds points; lseqrow needs them to pair an unknown
    // with its own control point.
    firstCp = table.nCp + 1;
    firstUnknown = table.iBlkEq[static_cast<std::size_t>(table.nBlk)];
    forUnknowns(firstLayer, lastLayer, [&](int layer, int slot, LineSinkKind) {
        const int c = table.add();
        table.zCp[c] = Complex(QvLs.zcls[slot]);
        table.iCpLayer[c] = layer;
        table.iCpLayer2[c] = layer;
        table.rCpFactor[c] = 1.0;
        table.rCpFactor2[c] = 1.0;
        table.zCp2[c] = 0.0;
        table.iCpKind[c] = kCodePotential;
    });
    table.closeBlock();
}

void lseqknown(int layers, const ControlPointTable&, std::span<double> known, int& counter) {
    const QvLsRecord& s = QvLs;
    forUnknowns(1, layers, [&](int layer, int slot, LineSinkKind kind) {
        const ComplexF z = s.zcls[slot];
        double value = 0.0;
        if (kind == LineSinkKind::kHead) {
            value = sogivenheadknownsp(layer, s.hls[slot], z);
        } else {
            const float f = lsheadfactor(layer, slot, static_cast<int>(kind), 1);
            // Read after lsheadfactor, which may just have set hprev to the specified head.
            const float hp = s.hprev[slot];
            const float head = kind == LineSinkKind::kMultiResistance && isTrue(s.lshaveheads)
                                   ? mnheadsp(layer, z)
                                   : s.hls[slot];
            const float c = kind == LineSinkKind::kMultiResistance ? resistanceAt(slot, kind, head)
                                                                   : s.cls1[slot];
            // The condition (phi - phi(hp)) / f + (hp - hls) / c = q / width + leakage, solved for
            // phi. The term with the unknown q is missing here because lseqrow puts it in the
            // matrix.
            value = sogivenheadknownsp(layer, hp, z) + f * (s.hls[slot] - hp) / c +
                    f * knownLeakage(layer, z);
        }
        known[counter++] = value;
    });
}

void lseqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows) {
    const QvLsRecord& s = QvLs;
    forUnknowns(1, layers, [&](int layer, int slot, LineSinkKind kind) {
        const int c = rows.add(column);
        LineSinkShape scratch;
        const LineSinkShape& shape = lsslotshape(slot, scratch);
        sounitcoefficients<ComplexF>(
            table, cp, layer, c, rows, [&](ComplexF z) { return lspotentialunit(z, shape); },
            [&](ComplexF z) { return lsdischargeunit(z, shape); });
        // The resistance term of the line sink's own control point.
        if (kind != LineSinkKind::kHead && c - firstUnknown == cp - firstCp) {
            // The term f q / width is moved to the side of the unknowns, hence the minus sign.
            // Equal offsets mark the own point: with firstCp = 11 and firstUnknown = 8, unknown 10
            // belongs to control point 13. Mode 2 also moves hprev to the new head, so the known
            // vector must be built before the rows.
            rows.rRow1[c] -= lsheadfactor(layer, slot, static_cast<int>(kind), 2) / s.wls[slot];
        }
    });
    table.lCpFlag[cp] = kFalse;
}

void lseqstore(int layers, std::span<const double> solution, int& counter) {
    forUnknowns(1, layers, [&](int, int slot, LineSinkKind) {
        // The counter is shared with the caller and moves on by one per unknown, so the next
        // reader starts behind this family's strengths.
        QvLs.qls[slot] = static_cast<float>(solution[counter++]);
    });
}

double lsaccuracy(Logical& converged, double accuracy) {
    QvLsRecord& s = QvLs;
    // A solution now exists, so later calls of lsheadfactor may linearise about solved heads.
    s.lshaveheads = kTrue;
    converged = kTrue;
    double largest = 0.0;
    bool undefined = false;
    int checked = 0;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const int n = s.nres[layer] + s.nmres[layer];
        if (n <= 0) continue;
        checked += n;
        // Per layer: the outflow per unit area of each line sink and its head condition's
        // mismatch, measured against the layer's mean absolute outflow (with its floor where no
        // water flows).
        ConditionMismatch mismatch;
        const auto check = [&](int slot, LineSinkKind kind) {
            const ComplexF z = s.zcls[slot];
            const float h = aqheadfromphisp(layer, mnphisp(layer, z), z);
            const float c = resistanceAt(slot, kind, h);
            const float outflow = s.qls[slot] / s.wls[slot] + knownLeakage(layer, z);
            // The flow that the head difference drives through the resistance should equal the
            // outflow. With h = 12, a specified head of 9 and c = 4 it is 0.75; an outflow of 0.7
            // leaves a mismatch of 0.05.
            mismatch.add(std::abs((h - s.hls[slot]) / c - outflow), outflow, c, h, s.hls[slot]);
        };
        for (int k = 1; k <= s.nres[layer]; ++k) {
            check(s.lstres[layer][k], LineSinkKind::kResistance);
        }
        for (int k = 1; k <= s.nmres[layer]; ++k) {
            check(s.lstmres[layer][k], LineSinkKind::kMultiResistance);
        }
        const double error = mismatch.measure(accuracy);
        // Kept in a flag of its own, because the comparison below is false for NaN and would drop
        // it.
        if (std::isnan(error)) undefined = true;
        if (error >= largest) largest = error;
    }
    // A NaN error (an undefined head or condition) never reads as converged.
    if (undefined || accuracy < largest) converged = kFalse;
    // Without resistance line sinks nothing is printed, and the result is converged with an error
    // of 0.
    if (checked > 0) {
        luwrite(kOutput, {"LS REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH" +
                          format::e13(accuracy) + format::e13(largest)});
    }
    return undefined ? std::numeric_limits<double>::quiet_NaN() : largest;
}

void lscontents(const Enclosure& enclosure, EnclosureContents& contents) {
    const QvLsRecord& r = QvLs;
    const int layer = enclosure.layer();
    const auto ends = [&](int slot) {
        return std::array<Complex, 2>{Complex(r.zls[slot][0]), Complex(r.zls[slot][1])};
    };
    for (int k = 1; k <= r.ngiven[layer]; ++k) {
        const int slot = r.lstgiven[layer][k];
        const std::array<Complex, 2> z = ends(slot);
        // A known strength counts as a discharge, in proportion to the length inside: strength 0.5
        // with 40 inside gives 20.
        contents.take(static_cast<double>(r.qls[slot]) * enclosure.lengthInside(z[0], z[1]));
    }
    const auto balancing = [&](const QvLsRecord::SlotList& list,
                               const QvLsRecord::PerLayer<int>& count) {
        for (int k = 1; k <= count[layer]; ++k) {
            const int slot = list[layer][k];
            // These strengths follow from the solution, so instead of an amount the segment, its
            // name and its control point are handed over.
            const std::array condition{enclosure.point(Complex(r.zcls[slot]))};
            contents.balancing(enclosure.polyline(ends(slot)),
                               elementsite("LINESINK", slot, r.lslabel[slot].view()), condition);
        }
    };
    balancing(r.lsthead, r.nhead);
    balancing(r.lstres, r.nres);
    balancing(r.lstmres, r.nmres);
}

std::optional<std::string> lsnonfinite() {
    // Covers the slots of all kinds, given strengths included, and names the first whose strength
    // is NaN or infinite.
    for (int slot = 1; slot <= QvLs.nls; ++slot) {
        if (!std::isfinite(QvLs.qls[slot])) {
            return elementsite("LINESINK", slot, QvLs.lslabel[slot].view());
        }
    }
    return std::nullopt;
}

}  // namespace zyfon
