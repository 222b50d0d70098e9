/*
 * Keeps the wells of the model in the global record QvWl and words the messages for wells that are
 * refused or cannot act. wlstore runs all its checks before it changes the record, so a refused
 * well leaves no trace; only then does it take the next free slots, fill their fields and enter
 * the slot numbers in the per-layer lists of the well's kind. A transient well also gets its
 * storage factor there, from the aquifer at its start time. wlwarnnostorage later walks the
 * transient lists built this way.
 */
#include "engine/elements/well/well_record.h"

#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/warnings.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/reference.h"
#include "engine/model/registry.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

constinit QvWlRecord QvWl;

namespace {

constexpr double kTiny = 1e-25;  // the engine's single-precision zero test

// The count is raised before it is used as index, so entries start at 1 and count[layer] is also
// the position of the last one.
void append(QvWlRecord::SlotList& list, QvWlRecord::PerLayer<int>& count, int layer, int slot) {
    list[layer][++count[layer]] = slot;
}

// S/(4kH) of a transient well, with H the layer thickness at its start time.
double storageFactor(int layer, ComplexF z, float startTime, double storage) {
    const Complex point(z);
    // Only the thickness is read at the well's start time; the time is restored before the
    // reference head, base and permeability are read.
    tmsettime(startTime);
    const double thickness = aqlayerthickness(layer, point);
    tmrestoretime();
    return wlstoragefactor(storage, thickness, rfhead(layer) - aqbase(layer, point),
                           aqpermeability(layer, point));
}

}  // namespace

double wlstoragefactor(double storage, double thickness, double refHeadAboveBase,
                       double permeability) {
    double h = thickness;
    // A negative value also falls through to the next choice. With thickness 0, reference head 20
    // above the base, permeability 10 and storage 0.2, the result is 0.2 / (4 x 20 x 10) =
    // 0.00025.
    if (h < kTiny) h = refHeadAboveBase;
    if (h < kTiny) h = 1.0;
    return storage / (4.0 * h * permeability);
}

void wlnostoragemessage(double storage) {
    luwrite(kErrors, {"+++A TRANSIENT WELL NEEDS A STORAGE COEFFICIENT ABOVE 0; IT IS" +
                          format::e13(storage) + ":",
                      "   GIVE IT AFTER THE STARTING TIME ON THE WELL'S DISCHARGE LINE, OR SET THE",
                      "   DEFAULT WITH SYIELD IN WELL; NOTHING IS STORED+++"});
}

void wlwarnnostorage() {
    const QvWlRecord& w = QvWl;
    for (int layer = 1; layer <= QvWlRecord::kLayers; ++layer) {
        for (int k = 1; k <= w.ntrans[layer]; ++k) {
            const int slot = w.lsttrans[layer][k];
            if (w.sw[slot] > 0.0) continue;
            luwarning(Warning::kWellNoStorage,
                      {std::string(warningtext(Warning::kWellNoStorage).start) + " ABOVE 0",
                       "   (S =" + format::e13(w.sw[slot]) +
                           ") AND ACTS NOWHERE (ITS THEIS ARGUMENT IS 0 EVERYWHERE):",
                       "   " + elementsite("WELL", slot, w.wllabel[slot].view()),
                       "   ENTER IT AGAIN WITH ITS STORAGE COEFFICIENT TO MAKE IT PUMP+++"});
        }
    }
}

void wllayermessage(int lastLayer, int layers) {
    luwrite(kErrors, {"+++ATTEMPT TO ACCESS LAYER " + format::integer(lastLayer, 4) +
                      " MAXIMUM NUMBER IS " + format::integer(layers, 4) + " ENTRY VOID+++"});
}

WellStoreResult wlstore(const WellInput& input, const LabelText& label) {
    QvWlRecord& w = QvWl;
    const int layer = input.layer;
    const int nslots = input.kind == WellKind::kMultiAquifer ? input.nlayers : 1;
    // The last layer reached is layer + nslots - 1: three layers from layer 5 reach 7, the number
    // the message shows.
    if (layer < 1 || nslots < 1 || layer + nslots - 1 > QvWlRecord::kLayers) {
        wllayermessage(layer + nslots - 1, QvWlRecord::kLayers);
        return {WellStoreStatus::kBadLayers, 0};
    }
    if (w.nwl + nslots > QvWlRecord::kMaxSlots) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF WELLS ( " + std::to_string(QvWlRecord::kMaxSlots) +
                          " ) EXCEEDED+++"});
        return {WellStoreStatus::kTooManySlots, 0};
    }
    // The discharge acts times the factor; a head is taken as given.
    const bool head = input.kind == WellKind::kHead;
    // The product is formed in double, so the bound is tested on the discharge that will act: 300
    // entered under a factor of 2 is tested as 600.
    if (!BoundsCheck()
             .point(input.z)
             .value(kRadiusBound, input.radius)
             .value(head ? kHeadBound : kDischargeBound,
                    head ? input.value : static_cast<double>(w.wlfactor) * input.value)
             .passed()) {
        return {WellStoreStatus::kOutOfBounds, 0};
    }
    // Written as a negated comparison so that a NaN is refused too.
    if (input.kind == WellKind::kTransient && !(input.storage > 0.0)) {
        wlnostoragemessage(input.storage);
        return {WellStoreStatus::kNoStorage, 0};
    }

    // Taken before nwl grows: with 7 slots in use, a three-layer well gets slots 8, 9 and 10.
    const int first = w.nwl + 1;
    w.nwl += nslots;
    w.wllayer[first] = layer;
    w.zw[first] = input.z;
    w.rw[first] = input.radius;
    switch (input.kind) {
        case WellKind::kGiven:
            append(w.lstgiven, w.ngiven, layer, first);
            w.qw[first] = w.wlfactor * input.value;
            w.wlentered[first] = input.value;
            break;
        case WellKind::kHead:
            append(w.lsthead, w.nhead, layer, first);
            w.hw[first] = input.value;
            somodelchanged();
            break;
        case WellKind::kMultiAquifer:
            // Only the first slot goes here, while each part is listed in lstmpart under its own
            // layer. The parts all carry the well's total discharge, so adding qmulti over them
            // would count it nslots times.
            append(w.lstmulti, w.nmulti, layer, first);
            for (int k = 0; k < nslots; ++k) {
                const int slot = first + k;
                w.wllayer[slot] = layer + k;
                w.zw[slot] = input.z;
                w.rw[slot] = input.radius;
                w.iwfirst[slot] = first;
                w.nlmulti[slot] = nslots;
                w.qmulti[slot] = w.wlfactor * input.value;
                w.wlentered[slot] = input.value;
                append(w.lstmpart, w.nmpart, layer + k, slot);
                ++w.nmpartall;
            }
            somodelchanged();
            break;
        case WellKind::kTransient:
            append(w.lsttrans, w.ntrans, layer, first);
            w.qw[first] = w.wlfactor * input.value;
            w.wlentered[first] = input.value;
            // hw holds the start time here, not a head, so code reading it must know the well's
            // kind.
            w.hw[first] = input.startTime;
            w.sw[first] = input.storage;
            w.s4t[first] = storageFactor(layer, input.z, input.startTime, input.storage);
            break;
    }
    w.wllabel[first] = label;
    mnmodeledited();
    return {WellStoreStatus::kStored, first};
}

}  // namespace zyfon
