// The well family's state record QvWl and the storing of a well.
//
// Slots are numbered 1..kMaxSlots in the order of entry (entry 0 of every per-slot array is
// unused) and layers 1..kLayers (entry 0 of every per-layer array is unused), so that the slot
// numbers held in the per-layer lists are the element numbers the reports and files show.
#pragma once

#include <array>
#include <limits>

#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/elements/common/box_lists.h"
#include "engine/elements/common/slot_arrays.h"
#include "engine/model/mainstate.h"

namespace zyfon {

struct QvWlRecord : SlotArrays<1500, kMaxLayers> {
    float rtwopi = 0.159154937f;  // 1/(2 pi), constant
    float wlminthick = 0.05f;     // smallest saturated thickness the well check accepts
    PerSlot<ComplexF> zw{};       // position of each slot
    PerSlot<float> qw{};          // discharge: wlfactor x entered (given, transient) or solved
    PerSlot<float> rw{};          // radius
    PerSlot<float> hw{};          // specified head (head well) or start time (transient well)
    int nwl = 0;                  // slots in use
    SlotList lstgiven{};          // given wells per layer
    int nmpartall = 0;            // multi-aquifer parts over all layers
    SlotList lsthead{};           // head wells per layer
    SlotList lstmulti{};          // first slot of each multi-aquifer well, under its top layer
    PerSlot<int> iwfirst{};       // multi-aquifer part: first slot of its well
    PerSlot<float> hmest{};       // multi-aquifer part: head estimate of its equations (solver)
    PerSlot<float> tmest{};       // multi-aquifer part: transmissivity at hmest (solver)
    PerLayer<int> ngiven{};       // lengths of lstgiven
    PerLayer<int> nhead{};        // lengths of lsthead
    PerLayer<int> nmulti{};       // lengths of lstmulti
    PerLayer<int> nmpart{};       // lengths of lstmpart
    SlotList lstmpart{};          // multi-aquifer parts acting in each layer
    static constexpr float kNoFactor = 1.0f;
    float wlfactor = kNoFactor;    // discharge factor (WELL FACT)
    SlotList lsttrans{};           // transient wells per layer
    PerSlot<float> qmulti{};       // multi-aquifer total discharge (wlfactor x entered), every part
    PerSlot<int> nlmulti{};        // multi-aquifer number of layers, every part
    PerLayer<int> ntrans{};        // lengths of lsttrans
    PerSlot<LabelText> wllabel{};  // labels; a multi-aquifer well's on its first
    float rwdefault = 0.3f;        // default radius
    PerSlot<double> s4t{};         // transient well: S/(4 k H), fixed when stored
    PerSlot<double> sw{};          // transient well: storage coefficient S
    double swdefault = 0.0;        // default specific yield of transient wells (WELL SYIE)
    float sbfactor = 400.0f;       // superblock distance factor
    PerSlot<int> wllayer = firstLayer();     // layer in which each slot acts
    float sbbase = 400.0f;                   // base of the superblock factor (WELL SBFA)
    BoxNearLists<kMaxSlots, kLayers> boxes;  // near wells of the superblock boxes
    Logical wldrawon = kTrue;                // wells are drawn

    // State of the well equations, saved with the wells in the solution file:
    Logical wlcomputedheads = kFalse;  // head estimates from computed heads (after a solution)
    int wlcpfirstq = 0;                // first total-discharge control point of the last count
    int wlcplast = 0;                  // last well control point of the last count

    // Not fields of the stored record:
    // the discharge as entered (given and transient wells; a multi-aquifer well's total on each
    // of its parts), so that read-back is not changed by a later FACT; NaN where not known (a
    // solution file does not carry it), and qw / wlfactor stands in;
    PerSlot<float> wlentered = unknownEntries();
    // the wells changed on the engine's side since the front end last rebuilt its objects.
    Logical wlsync = kFalse;

    static constexpr PerSlot<float> unknownEntries() {
        PerSlot<float> values;
        values.fill(std::numeric_limits<float>::quiet_NaN());
        return values;
    }
};

extern QvWlRecord QvWl;

enum class WellKind {
    kGiven = 1,        // discharge specified
    kHead = 2,         // head specified at the screen
    kTransient = 3,    // Theis well switched on at a start time
    kMultiAquifer = 5  // screened in several consecutive layers, total discharge specified
};

// One well as the menu or the front end hands it over.
struct WellInput {
    WellKind kind = WellKind::kGiven;
    int layer = 1;           // layer (top layer of a multi-aquifer well), 1..6
    int nlayers = 1;         // layers of a multi-aquifer well
    ComplexF z;              // position
    float radius = 0.3f;     // radius
    float value = 0.0f;      // discharge (given, transient), head, or total discharge
    float startTime = 0.0f;  // transient: start time t0
    double storage = 0.0;    // transient: storage coefficient S
};

enum class WellStoreStatus { kStored, kTooManySlots, kBadLayers, kOutOfBounds, kNoStorage };

struct WellStoreResult {
    WellStoreStatus status = WellStoreStatus::kStored;
    int slot = 0;  // first slot of the stored well
};

// S/(4 k H) of a transient well from the aquifer at its position and start time: H the layer
// thickness; when that is not positive (below 1e-25), the reference head of the layer minus the
// base, and failing that 1.
double wlstoragefactor(double storage, double thickness, double refHeadAboveBase,
                       double permeability);

// Appends a well to QvWl (slots, per-layer lists, discharges times wlfactor; a transient well's
// S/(4kH) from the aquifer at its position and start time). Refuses, with its message, a well
// whose slots would exceed kMaxSlots, a multi-aquifer well that would reach beyond the last
// layer, a position, radius, discharge (times wlfactor) or head outside its input bound, or a
// transient well whose storage coefficient is not above 0 (typed, or SYIELD's default of 0: with
// S = 0 the Theis argument is 0 everywhere and the well's potential the same constant at every
// point, which the reference point takes away, so that it would pump nothing); nothing is stored
// then. The label goes to the first slot. Head and multi-aquifer wells
// mark the model changed.
WellStoreResult wlstore(const WellInput& input, const LabelText& label = {});

// The refusal of a transient well without a storage coefficient above 0: it needs one, on its
// discharge line or as SYIELD's default.
void wlnostoragemessage(double storage);

// After a solution file is read: the warning, for each transient well it held without a storage
// coefficient above 0 (a file written before a transient well needed one), that the well acts
// nowhere. The well is kept as the file holds it.
void wlwarnnostorage();

// "+++ATTEMPT TO ACCESS LAYER nnnn MAXIMUM NUMBER IS nnnn ENTRY VOID+++".
void wllayermessage(int lastLayer, int layers);

}  // namespace zyfon
