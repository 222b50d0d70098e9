/*
 * Splits the wells between near lists and far-field series for each box and sums the listed wells
 * on demand. The lists live in QvWl.boxes: wlboxprepare empties them, wlboxes fills them, and the
 * two sums walk them, so a sum is meaningful only after a build.
 */
#include "engine/elements/well/well_boxes.h"

#include <cmath>
#include <complex>

#include "engine/elements/common/log_series.h"
#include "engine/elements/well/well_influence.h"
#include "engine/elements/well/well_record.h"

namespace zyfon {

void wlboxcoef(int slot, const SuperblockBox& box, std::span<Complex> work) {
    const double rw = QvWl.rw[slot];
    // The constant turns ln(z - zw) into ln((z - zw)/rw); for rw = 0.5 it is 0.693/(2 pi), about
    // 0.110.
    const Complex a0 = -std::log(rw) * kTwoPiInverse;
    const Complex zw(QvWl.zw[slot]);
    const Complex centre(box.centre);
    if (box.outside) {
        arloglaurent(kTwoPiInverse, a0, centre, zw, box.outsideRadius, work);
    } else {
        arlogtaylor(kTwoPiInverse, a0, centre, zw, box.radius, work);
    }
}

void wlboxprepare() {
    QvWl.boxes.clear();
}

bool wlboxes(int layer, const SuperblockBox& box, std::span<Complex> work,
             std::span<Complex> series) {
    QvWlRecord& w = QvWl;
    return w.boxes.build(
        box, layer, w.wllayer, w.nwl, "WELLS",
        [&](int slot) { return box.farPoint(w.zw[slot], w.sbfactor, w.rw[slot]); },
        [&](int slot, std::span<Complex> coef) {
            // The coefficients are for unit discharge, so the discharge is returned separately as
            // their multiplier.
            wlboxcoef(slot, box, coef);
            return static_cast<double>(w.qw[slot]);
        },
        work, series);
}

ComplexF wlpotentialbox(int box, int layer, ComplexF z) {
    ComplexF omega;
    QvWl.boxes.forEach(box, layer,
                       [&](int slot) { omega += QvWl.qw[slot] * wlpotentialunit(z, slot); });
    return omega;
}

ComplexF wldischargebox(int box, int layer, ComplexF z) {
    ComplexF discharge;
    QvWl.boxes.forEach(box, layer, [&](int slot) {
        discharge += QvWl.qw[slot] * wldischargeunit(z, QvWl.zw[slot], QvWl.rw[slot]);
    });
    return discharge;
}

}  // namespace zyfon
