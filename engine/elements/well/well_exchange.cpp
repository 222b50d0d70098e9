/*
 * Passes wells between the record and its users: a front end that stores and reads them, the
 * drawing and layout output, and visitors that walk the slots. Wells come in as a WellInput handed
 * to wlstore, with doubles narrowed to single precision. They go out through a running number that
 * findSlot turns into layer, position and slot. The output routines walk the per-layer lists,
 * while the visitors walk the slots directly. wlreset and wlclear empty the record and then
 * invalidate the model's state.
 */
#include "engine/elements/well/well_exchange.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/fresh_record.h"
#include "engine/command/format.h"
#include "engine/command/readers.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/common/label_codes.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/numerics/single_precision.h"

namespace zyfon {

namespace {

using SlotList = QvWlRecord::SlotList;
using Counts = QvWlRecord::PerLayer<int>;

// The slot of the n-th entry of a kind counted over the layers; 0 when n is out of range.
int findSlot(const SlotList& list, const Counts& count, int& layer, int& n) {
    // With counts of 2, 0 and 3 in the first three layers, n = 4 is reduced to 2 after layer 1,
    // stays 2 after layer 2 and ends as the second entry of layer 3. On success layer and n are
    // overwritten, so a caller stepping through the wells needs a counter of its own. On failure
    // both keep their values.
    if (n < 1) return 0;
    int index = n;
    for (int l = 1; l <= QvWlRecord::kLayers; ++l) {
        if (index <= count[l]) {
            layer = l;
            n = index;
            return list[l][index];
        }
        index -= count[l];
    }
    return 0;
}

void sendLabel(int slot, LabelCodes label, int& length) {
    labeltocodes(QvWl.wllabel[slot], label);
    // The length is the full width of 16 codes, however short the text is.
    length = 16;
}

// The discharge as entered; where that is not known, the acting discharge over the factor.
double entered(int slot, float acting) {
    // NaN marks an entry that is not known. With a factor of 2 and an acting discharge of 300, the
    // value sent is then 150.
    const float value = QvWl.wlentered[slot];
    return std::isnan(value) ? acting / QvWl.wlfactor : value;
}

void sendPlace(int slot, Complex& z, double& radius) {
    z = Complex(QvWl.zw[slot]);
    radius = QvWl.rw[slot];
}

int total(const Counts& count) {
    int n = 0;
    for (int l = 1; l <= QvWlRecord::kLayers; ++l) n += count[l];
    return n;
}

void emptySlots() {
    QvWlRecord& w = QvWl;
    // Zero counts are what empties the record: the lists and coordinates keep their old values,
    // but the loops over layers and slots no longer reach them.
    w.nwl = 0;
    w.qw.fill(0.0f);
    w.qmulti.fill(0.0f);
    w.ngiven.fill(0);
    w.nhead.fill(0);
    w.ntrans.fill(0);
    w.nmulti.fill(0);
    w.nmpart.fill(0);
    w.nmpartall = 0;
    w.wllayer.fill(1);
    w.wllabel.fill(LabelText());
    w.wlentered = QvWlRecord::unknownEntries();
}

}  // namespace

Logical lfwlput(int layer, int n, int kind, Complex z, double radius, double value,
                std::span<const std::int32_t, 16> label) {
    WellInput in;
    // The front end's kind codes are those of WellKind; it stores no transient wells.
    in.kind = static_cast<WellKind>(kind);
    switch (in.kind) {
        case WellKind::kGiven:
        case WellKind::kHead:
            break;
        case WellKind::kMultiAquifer:
            // n matters only for this kind, where it is the number of layers; for the other kinds
            // it is ignored.
            in.nlayers = n;
            break;
        default:
            // Any other code is refused before anything is stored.
            return kFalse;
    }
    in.layer = aqchecklayer(layer);
    in.z = ComplexF(z);
    in.radius = static_cast<float>(radius);
    // The meaning follows the kind: a specified head for head wells, a discharge for the others.
    in.value = static_cast<float>(value);
    return toLogical(wlstore(in, labelfromcodes(label)).status == WellStoreStatus::kStored);
}

Logical lfwlputtransient(int layer, Complex z, double radius, double discharge, double startTime,
                         double storage, std::span<const std::int32_t, 16> label) {
    WellInput in;
    in.kind = WellKind::kTransient;
    in.layer = aqchecklayer(layer);
    in.z = ComplexF(z);
    in.radius = static_cast<float>(radius);
    in.value = static_cast<float>(discharge);
    in.startTime = static_cast<float>(startTime);
    // Storage stays in double precision, unlike the other values.
    in.storage = storage;
    return toLogical(wlstore(in, labelfromcodes(label)).status == WellStoreStatus::kStored);
}

bool wlsendgiven(int& layer, int& n, Complex& z, double& radius, double& discharge,
                 LabelCodes label, int& length) {
    const int slot = findSlot(QvWl.lstgiven, QvWl.ngiven, layer, n);
    // False means that n is out of range, and the outputs are then left as they were. The other
    // send functions work the same way.
    if (slot == 0) return false;
    sendPlace(slot, z, radius);
    discharge = entered(slot, QvWl.qw[slot]);
    sendLabel(slot, label, length);
    return true;
}

bool wlsendhead(int& layer, int& n, Complex& z, double& radius, double& head, LabelCodes label,
                int& length) {
    const int slot = findSlot(QvWl.lsthead, QvWl.nhead, layer, n);
    if (slot == 0) return false;
    sendPlace(slot, z, radius);
    head = QvWl.hw[slot];
    sendLabel(slot, label, length);
    return true;
}

bool wlsendtransient(int& layer, int& n, Complex& z, double& radius, double& discharge,
                     double& startTime, double& storage, LabelCodes label, int& length) {
    const int slot = findSlot(QvWl.lsttrans, QvWl.ntrans, layer, n);
    if (slot == 0) return false;
    sendPlace(slot, z, radius);
    discharge = entered(slot, QvWl.qw[slot]);
    // The start time is kept in hw, the field that holds the specified head for a head well.
    startTime = QvWl.hw[slot];
    storage = QvWl.sw[slot];
    sendLabel(slot, label, length);
    return true;
}

bool wlsendmulti(int& layer, int& nlayers, int& n, Complex& z, double& radius, double& discharge,
                 LabelCodes label, int& length) {
    const int slot = findSlot(QvWl.lstmulti, QvWl.nmulti, layer, n);
    if (slot == 0) return false;
    sendPlace(slot, z, radius);
    // The total discharge of the well is sent, not the share of its top part, which is in qw of
    // the same slot.
    discharge = entered(slot, QvWl.qmulti[slot]);
    nlayers = QvWl.nlmulti[slot];
    sendLabel(slot, label, length);
    return true;
}

int wlngiven() {
    return total(QvWl.ngiven);
}
int wlnhead() {
    return total(QvWl.nhead);
}
int wlntransient() {
    return total(QvWl.ntrans);
}
int wlnmulti() {
    // Each well counts once, under its top layer, however many layers it screens.
    return total(QvWl.nmulti);
}
int wlmaxcount() {
    return QvWlRecord::kMaxSlots;
}
Logical wlgetsync() {
    return QvWl.wlsync;
}
void wlsetsync(Logical flag) {
    QvWl.wlsync = flag;
}

std::vector<std::string> wllayoutlines(int layer) {
    const QvWlRecord& w = QvWl;
    std::vector<std::string> lines;
    if (!isTrue(w.wldrawon) || layer < 1 || layer > QvWlRecord::kLayers) return lines;
    const auto records = [&](const SlotList& list, const Counts& count, std::string_view name) {
        for (int k = 1; k <= count[layer]; ++k) {
            const ComplexF z = w.zw[list[layer][k]];
            // Each well takes two lines, first its name and then its coordinates, so the pair must
            // stay together.
            lines.push_back("\"" + std::string(name) + "\" \"\" 1");
            lines.push_back(format::e13(z.real()) + format::e13(z.imag()));
        }
    };
    records(w.lstgiven, w.ngiven, "disch.spec.well");
    records(w.lsthead, w.nhead, "head  spec.well");
    // The list of parts is used so that a multi-aquifer well appears in the layout of each layer
    // it screens; wldraw does the same.
    records(w.lstmpart, w.nmpart, "multi-aquifer well");
    records(w.lsttrans, w.ntrans, "transient well");
    return lines;
}

void wldraw(int layer) {
    const QvWlRecord& w = QvWl;
    if (!isTrue(w.wldrawon) || layer < 1 || layer > QvWlRecord::kLayers) return;
    for (const auto& [list, count] :
         {std::pair{&w.lstgiven, &w.ngiven}, std::pair{&w.lsthead, &w.nhead},
          std::pair{&w.lstmpart, &w.nmpart}, std::pair{&w.lsttrans, &w.ntrans}}) {
        for (int k = 1; k <= (*count)[layer]; ++k) dwplot(w.zw[(*list)[layer][k]], kPenMarker);
    }
}

void wllayout(int layer, int unit) {
    for (const std::string& line : wllayoutlines(layer)) unitio::writeLine(unit, line);
}

void wlreset() {
    // A new record; the modeller's defaults and the drawing switch survive a reset.
    const float radius = QvWl.rwdefault;
    const double yield = QvWl.swdefault;
    const float minThickness = QvWl.wlminthick;
    const Logical drawOn = QvWl.wldrawon;
    freshRecordFrom(QvWl);
    QvWl.rwdefault = radius;
    QvWl.swdefault = yield;
    QvWl.wlminthick = minThickness;
    QvWl.wldrawon = drawOn;
    QvWl.wlsync = kTrue;
    mninvalidate();
}

void wlclear() {
    // Only the wells go; unlike in wlreset, settings such as the discharge factor and the sync
    // flag are not touched.
    emptySlots();
    mninvalidate();
}

void wltrsend(int& n, const TracePointArrays& a) {
    const QvWlRecord& w = QvWl;
    if (w.nwl == 0) return;
    const std::array<std::pair<const SlotList*, const Counts*>, 4> kinds{
        {{&w.lstgiven, &w.ngiven},
         {&w.lsthead, &w.nhead},
         {&w.lsttrans, &w.ntrans},
         {&w.lstmpart, &w.nmpart}}};
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        for (const auto& [list, count] : kinds) {
            for (int k = 1; k <= (*count)[layer]; ++k) {
                const auto i = static_cast<std::size_t>(n);
                // n is the next free index and is shared with the caller. With room for 100 points
                // and n at 98, two wells are written and the rest are dropped, leaving n at 100.
                // Only the size of x is tested, so the other arrays must be at least as long.
                if (i >= a.x.size()) return;
                ++n;
                const int slot = (*list)[layer][k];
                a.x[i] = w.zw[slot].real();
                a.y[i] = w.zw[slot].imag();
                a.top[i] = aqtopsp(layer, w.zw[slot]);
                a.kind[i] = kTraceWellKind;
                a.layer[i] = layer;
                a.radius[i] = w.rw[slot];
            }
        }
    }
}

void wlprecisionsites(const PrecisionSiteVisitor& visit) {
    const QvWlRecord& s = QvWl;
    for (int slot = 1; slot <= s.nwl; ++slot) {
        visit({"WELL", slot, s.wllabel[slot].view(), largestcoordinate(Complex(s.zw[slot])),
               static_cast<double>(s.rw[slot]), "RADIUS"});
    }
}

void wlbores(int layer, const WellBoreVisitor& visit) {
    const QvWlRecord& s = QvWl;
    for (int slot = 1; slot <= s.nwl; ++slot) {
        // Each part of a multi-aquifer well has its own slot and layer, so such a well is visited
        // in every layer it screens.
        if (s.wllayer[slot] != layer) continue;
        // A multi-aquifer well keeps its label on its first part.
        const int labelled = s.iwfirst[slot] > 0 ? s.iwfirst[slot] : slot;
        visit({"WELL", slot, s.wllabel[labelled].view(), Complex(s.zw[slot]),
               static_cast<double>(s.rw[slot])});
    }
}

}  // namespace zyfon
