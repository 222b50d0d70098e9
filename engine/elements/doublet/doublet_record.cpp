/*
 * Fills and searches the doublet table QvDb. The two ways in, dbput and dbstore, make their checks
 * first, then raise the count to claim the next slot, write it through placeDoublet and end in
 * dbtablechanged, so that a refused doublet leaves the table as it was. dbholds replays the
 * storing rule of dbstore on a list without storing, to tell whether the table already matches it.
 */
#include "engine/elements/doublet/doublet_record.h"

#include <algorithm>
#include <cmath>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

constinit QvDbRecord QvDb;

namespace {

// Writes only the entered values and the length. Strengths and expansion arrays are left alone,
// which is why dbstore calls dbzeroelement after it.
void placeDoublet(int i, int layer, Complex z1, Complex z2, int order, int overspecification,
                  int controlPoints) {
    QvDbRecord& s = QvDb;
    s.layer[i] = layer;
    s.ends[i] = {z1, z2};
    s.length[i] = std::abs(z2 - z1);
    s.order[i] = order;
    s.overspecification[i] = overspecification;
    s.controlCount[i] = controlPoints;
    s.usedSlots = std::max(s.usedSlots, i);
    if (layer >= 1 && layer <= QvDbRecord::kLayers) ++s.layerCount[layer];
}

}  // namespace

bool dbfits(int order, int controlPoints) {
    // The control points are at least as many as the strengths, so that the solver has no fewer
    // conditions than unknowns. Order 6 with overspecification 4 gives 24 and fits; with 5 it
    // gives 30 and is refused, with 0 it gives 0, below the order.
    return order >= 1 && order <= kDoubletMaxOrder && controlPoints >= order &&
           controlPoints <= kDoubletMaxControlPoints;
}

void dbtablechanged() {
    QvSo.lSoFirst = kTrue;
    mnmodeledited();
}

bool dbput(int layer, Complex z1, Complex z2, int order, int overspecification) {
    QvDbRecord& s = QvDb;
    if (s.count >= QvDbRecord::kMaxSlots || layer < 1 || layer > QvDbRecord::kLayers ||
        !dbfits(order, order * overspecification)) {
        return false;
    }
    // Coincident ends give the element no direction, as on the menu's element line.
    if (z1 == z2) {
        luwrite(kErrors, {kDbLineMessage});
        return false;
    }
    if (!BoundsCheck().point(z1).point(z2).passed()) return false;
    const int i = ++s.count;
    placeDoublet(i, layer, z1, z2, order, overspecification, order * overspecification);
    dbtablechanged();
    return true;
}

namespace {

// A doublet of the layer among slots 1..slots has these two end points, in either order.
bool storedAmong(Complex z1, Complex z2, int layer, int slots) {
    const QvDbRecord& s = QvDb;
    for (int i = 1; i <= slots; ++i) {
        if (s.layer[i] != layer) continue;
        const Complex a = s.ends[i][0];
        const Complex b = s.ends[i][1];
        if ((isTrue(EQUALGUIPOINT(a, z1)) && isTrue(EQUALGUIPOINT(b, z2))) ||
            (isTrue(EQUALGUIPOINT(a, z2)) && isTrue(EQUALGUIPOINT(b, z1)))) {
            return true;
        }
    }
    return false;
}

}  // namespace

Logical lfdbexists(Complex z1, Complex z2, int layer) {
    return toLogical(storedAmong(z1, z2, layer, QvDb.count));
}

bool dbholds(std::span<const BoundaryDoublet> doublets) {
    const QvDbRecord& s = QvDb;
    // Slot by slot as dbstore would fill an empty table: a doublet whose side a slot before it
    // holds already would not be stored.
    int slot = 0;
    for (const BoundaryDoublet& d : doublets) {
        // Slots 1..slot have already matched earlier entries of the list, so they stand for the
        // table dbstore would have built so far. For sides A, B and A reversed, the third is
        // skipped and slot ends at 2.
        if (storedAmong(d.first, d.second, d.layer, slot)) continue;
        ++slot;
        if (slot > s.count || s.layer[slot] != d.layer || s.ends[slot][0] != d.first ||
            s.ends[slot][1] != d.second || s.order[slot] != d.order ||
            s.overspecification[slot] != d.overspecification ||
            s.controlCount[slot] != d.controlPoints) {
            return false;
        }
    }
    // Doublets stored beyond the list make this false; an empty list matches only an empty table.
    return slot == s.count;
}

void dbzeroelement(int i) {
    QvDbRecord& s = QvDb;
    s.strength[i].fill(0.0);
    s.nearPoly[i].fill(0.0);
    s.companion[i].fill(0.0);
    s.far[i].fill(0.0);
}

int dbstore(Complex z1, Complex z2, int layer, int order, int overspecification,
            int controlPoints) {
    QvDbRecord& s = QvDb;
    if (s.count > QvDbRecord::kMaxSlots - 1) {
        luwrite(kErrors, {"+++max.number of elements, " +
                          format::integer(QvDbRecord::kMaxSlots, 6) + " exceeded+++"});
        return 0;
    }
    // The record holds at most 6 strengths and 24 control points per doublet.
    if (!dbfits(order, controlPoints) || layer < 1 || layer > QvDbRecord::kLayers) {
        luwrite(kErrors, {"+++ILLEGAL OR MISSING PARAMETERS IN DOUBLET+++"});
        return 0;
    }
    if (!BoundsCheck().point(z1).point(z2).passed()) return 0;
    // A side already present is no error: it returns 0 without a message, and the doublet stored
    // first keeps its order and control points.
    if (isTrue(lfdbexists(z1, z2, layer))) return 0;
    const int i = ++s.count;
    placeDoublet(i, layer, z1, z2, order, overspecification, controlPoints);
    dbzeroelement(i);
    s.sync = kTrue;
    dbtablechanged();
    return i;
}

}  // namespace zyfon
