/*
 * Holds the global line-sink record and enters line sinks into it. lsstore refuses bad input
 * before it changes anything, then takes the next slot, lets lsplace set what follows from the end
 * points, and appends the slot to the list of its kind and layer. Moving an existing slot also
 * goes through lsplace, which keeps control point, length and influence shape in step with the end
 * points.
 */
#include "engine/elements/linesink/linesink_record.h"

#include <cmath>

#include "engine/elements/linesink/linesink_influence.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

// Initialised at compile time, so static initialisers elsewhere can already use it.
constinit QvLsRecord QvLs;

void lsplace(int slot, ComplexF z1, ComplexF z2) {
    QvLsRecord& s = QvLs;
    s.zls[slot] = {z1, z2};
    const ComplexF d = z2 - z1;
    // End points (0,0) and (3,4) give length 5 and control point (1.5,2).
    s.lslength[slot] = static_cast<float>(
        std::hypot(static_cast<double>(d.real()), static_cast<double>(d.imag())));
    s.zcls[slot] = (z1 + z2) * 0.5f;
    // Must follow the assignment to zls, because the shape is formed from the stored end points.
    lsprepareshape(slot);
}

bool lswithinbounds(const LineSinkInput& input) {
    BoundsCheck check;
    check.point(input.z1).point(input.z2);
    switch (input.kind) {
        case LineSinkKind::kGiven:
            check.value(kRateBound, input.rate);
            break;
        case LineSinkKind::kHead:
            check.value(kHeadBound, input.head);
            break;
        case LineSinkKind::kResistance:
            check.value(kResistanceBound, input.resistance)
                .value(kHeadBound, input.head)
                .value(kWidthBound, input.width);
            break;
        case LineSinkKind::kMultiResistance:
            check.value(kResistanceBound, input.resistance)
                .value(kResistanceBound, input.resistance2)
                .value(kHeadBound, input.sepHead)
                .value(kHeadBound, input.head)
                .value(kWidthBound, input.width);
            break;
    }
    return check.passed();
}

int lsstore(const LineSinkInput& input, const LabelText& label) {
    QvLsRecord& s = QvLs;
    const int layer = input.layer;
    if (s.nls >= QvLsRecord::kMaxSlots || layer < 1 || layer > QvLsRecord::kLayers) return 0;
    if (!lswithinbounds(input)) return 0;
    // Incrementing first leaves entry 0 unused: the first line sink gets slot 1, and a return of 0
    // can mean refusal.
    const int i = ++s.nls;
    s.lslayer[i] = layer;
    lsplace(i, input.z1, input.z2);
    somodelchanged();
    // Clears the values first, so those the kind does not use stay 0 whatever the input holds for
    // them.
    s.qls[i] = 0.0f;
    s.cls1[i] = 0.0f;
    s.cls2[i] = 0.0f;
    s.hsep[i] = 0.0f;
    s.hls[i] = 0.0f;
    s.wls[i] = 0.0f;
    switch (input.kind) {
        case LineSinkKind::kGiven:
            s.lstgiven[layer][++s.ngiven[layer]] = i;
            s.qls[i] = input.rate;
            break;
        case LineSinkKind::kHead:
            s.lsthead[layer][++s.nhead[layer]] = i;
            s.hls[i] = input.head;
            break;
        case LineSinkKind::kResistance:
            s.lstres[layer][++s.nres[layer]] = i;
            s.cls1[i] = input.resistance;
            s.hls[i] = input.head;
            s.wls[i] = input.width;
            break;
        case LineSinkKind::kMultiResistance:
            s.lstmres[layer][++s.nmres[layer]] = i;
            s.cls1[i] = input.resistance;
            s.cls2[i] = input.resistance2;
            s.hsep[i] = input.sepHead;
            s.hls[i] = input.head;
            s.wls[i] = input.width;
            break;
    }
    s.lslabel[i] = label;
    mnmodeledited();
    return i;
}

}  // namespace zyfon
