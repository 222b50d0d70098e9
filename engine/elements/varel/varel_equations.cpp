/*
 * Sets up the linear equations for varel strengths that follow from head conditions, and puts the
 * solution back into the points and polygons. The calls share qvSystem and need a fixed order:
 * qveqcount writes the control points and remembers what each row stands for, qveqknown builds the
 * unknowns and the right-hand sides, qveqrow fills in coefficients, and qveqstore reads the
 * solution in the order of those unknowns. Afterwards qvaccuracy measures how well the conditions
 * hold and saves the storage heads and strength sums that the next time step starts from. The last
 * two functions read the stored polygons and strengths, to describe what an enclosure contains and
 * to find values that are not finite.
 */
#include "engine/elements/varel/varel_equations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/command/linegate.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/varel/varel_accuracy.h"
#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_influence.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/elements/well/well_influence.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_faces.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/model/registry.h"
#include "engine/solver/equations.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

constexpr int kQvResistance = static_cast<int>(VarelKind::kResistance);
constexpr int kQvMultiResistance = static_cast<int>(VarelKind::kMultiResistance);
constexpr int kQvLeaky = static_cast<int>(VarelKind::kLeaky);
constexpr int kQvStorage = static_cast<int>(VarelKind::kStorage);

// Unknowns use the first four kinds; kEstimation and kSum occur as rows alone. A switch over a
// column's kind may therefore let its default stand for the kinds it does not name.
enum class QvRowKind { kResistance, kMultiResistance, kLeaky, kStorage, kEstimation, kSum };

// What a family row stands for; its position, layers and factors are in the control-point table.
struct QvRow {
    QvRowKind kind = QvRowKind::kSum;
    int point = 0;    // varel point; the measured point of an estimation row
    int layer = 0;    // L; s for leaky rows
    int side = 0;     // b of resistance and multi-resistance rows
    int storage = 0;  // storage entry g
    // Stays 0 in the other rows. Polygons are numbered from 1, so the comparison with a column's
    // polygon in qveqrow can match in a sum row alone.
    int polygon = 0;  // the polygon of a sum row
};

// One unknown: the strength of a point, or the constant component of a polygon (point 0; also
// the one unknown of a polygon of one point).
struct QvColumn {
    QvRowKind kind = QvRowKind::kResistance;
    int point = 0;
    int polygon = 0;
    int layer = 0;  // L; s for leaky columns
    int side = 0;   // b of resistance and multi-resistance columns
    // Also true for the one unknown of a one-point polygon, which keeps its point number. Point
    // and constant together tell the three cases apart in qveqstore.
    bool constant = false;
};

// The rows of the last count and the control points they take (first to lastHead for the
// head-dependent lists, firstStorage to last for the storage lists), and the unknowns of the last
// solution; the row hook only reads them, from several threads.
struct QvSystem {
    std::vector<QvRow> rows;
    std::vector<QvColumn> columns;
    // Row r of rows belongs to control point first + r. An empty range is stored with its end one
    // below its start, so range tests fail without a special case.
    int first = 0;
    int lastHead = 0;
    int firstStorage = 0;
    int last = 0;
};
QvSystem qvSystem;

double& qvLevel(QvQvRecord::Series& series, int level) {
    // A series begins at level -1, so level 0 is at index 1 and level 3 at index 4.
    return series[static_cast<std::size_t>(level + 1)];
}

QvQvRecord::Series& qvSeries(
    QvQvRecord::Table<QvQvRecord::Series, QvQvRecord::kMaxStorageEntries>& table, int entry) {
    return table[static_cast<std::size_t>(entry)];
}

// Specific yield of a storage entry averaged over step n.
double qvStepYield(int entry, int step) {
    QvQvRecord::Series& yield = qvSeries(QvQv.storyield, entry);
    // The mean of the yields at the start and the end of the step: 0.10 and 0.20 give 0.15. The
    // equations and the accuracy measure both take it from here, so they use the same yield.
    return (qvLevel(yield, step - 1) + qvLevel(yield, step)) / 2.0;
}

// The polygon list of a kind: points per slot of a layer and boundary (separating boundary).
struct QvList {
    int kind = kQvResistance;
    int layer = 0;
    int side = 0;
    int count = 0;

    // Slots run from 1 to count. The list does not copy the points, it looks them up again at each
    // call, so it follows later changes of the store while count stays as it was.
    int at(int slot) const {
        if (kind == kQvResistance) return qvgetjqvptrr(slot, layer, side);
        if (kind == kQvMultiResistance) return qvgetjqvptrmr(slot, layer, side);
        if (kind == kQvLeaky) return qvgetjqvptrl(slot, side);
        return QvQv.storpoints[static_cast<std::size_t>(layer)][static_cast<std::size_t>(slot)];
    }
    // Valid for storage lists alone: the entry selects the point's time series in the storage
    // tables, which points of the other kinds do not use.
    int entry(int slot) const {
        return QvQv.storentries[static_cast<std::size_t>(layer)][static_cast<std::size_t>(slot)];
    }
};

// Builds storage lists too, for a kind that is none of the three head-dependent ones. Leaky lists
// leave the layer at 0 and storage lists leave the side at 0; code that reads these fields has to
// check the kind first.
QvList qvHeadList(int kind, int layer, int side) {
    if (kind == kQvResistance) return {kind, layer, side, qvgetnptrr(layer, side)};
    if (kind == kQvMultiResistance) return {kind, layer, side, qvgetnptrmr(layer, side)};
    if (kind == kQvLeaky) return {kind, 0, side, qvgetnptrl(side)};
    return {kind, layer, 0, QvQv.storcount[static_cast<std::size_t>(layer)]};
}

// The polygons of a list: of its layer (leaky: of its boundary), its level and its kind.
bool qvPolygonOf(const QvList& list, int k) {
    const auto p = static_cast<std::size_t>(k);
    if (QvQv.jqvconttype[p] != list.kind) return false;
    // Leaky polygons are matched by their separating boundary; their stored layer is not looked
    // at.
    if (list.kind == kQvLeaky) return QvQv.jqvcontbnd[p] == list.side;
    if (qvgetjqvcontlay(k) != list.layer) return false;
    return list.kind == kQvStorage || QvQv.jqvcontbnd[p] == list.side;
}

// Calls f(list) for the lists of the head-dependent rows and unknowns in their order:
// resistance and multi-resistance per layer firstLayer..lastLayer and boundary, leaky per
// separating boundary firstBoundary..lastBoundary.
template <class F>
void qvForHeadLists(int firstLayer, int lastLayer, int firstBoundary, int lastBoundary, F f) {
    // Rows and unknowns both go through this order, then by polygon number, then by slot. The
    // blocks closed in QvRowWriter rely on it: changing the order for one and not the other would
    // pair a polygon's rows with the unknowns of another.
    for (const int kind : {kQvResistance, kQvMultiResistance}) {
        for (int layer = firstLayer; layer <= lastLayer; ++layer) {
            for (int side = 1; side <= 2; ++side) {
                const QvList list = qvHeadList(kind, layer, side);
                if (list.count > 0) f(list);
            }
        }
    }
    // Separating boundary s lies between layers s and s + 1, so three layers have boundaries 1 and
    // 2 and a single layer has none. The range is also cut to what the record can hold.
    for (int s = std::max(firstBoundary, 1); s <= lastBoundary && s <= QvQvRecord::kBoundaries;
         ++s) {
        const QvList list = qvHeadList(kQvLeaky, 0, s);
        if (list.count > 0) f(list);
    }
}

// The storage lists of layers firstLayer..lastLayer, after the head lists.
template <class F>
void qvForStorageLists(int firstLayer, int lastLayer, F f) {
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        const QvList list = qvHeadList(kQvStorage, layer, 0);
        if (list.count > 0) f(list);
    }
}

QvRowKind qvRowKindOf(int kind) {
    switch (kind) {
        case kQvResistance:
            return QvRowKind::kResistance;
        case kQvMultiResistance:
            return QvRowKind::kMultiResistance;
        case kQvLeaky:
            return QvRowKind::kLeaky;
        default:
            return QvRowKind::kStorage;
    }
}

// A head factor the rows can divide by; otherwise the solution stops with the message.
bool qvUsableFactor(double rho) {
    // The comparison is written so that a NaN fails as well as zero and negative values.
    if (rho > 0.0) return true;
    luwrite(kErrors, {"+++Error constructing equations for varel elements; rho=0+++"});
    QvSo.lSolutError = kTrue;
    return false;
}

// Appends the rows of a count.
class QvRowWriter {
  public:
    explicit QvRowWriter(ControlPointTable& table) : table_(table) {}

    // Becomes false at the first unusable head factor and then stops the loops over slots,
    // polygons and storage lists. Rows added before the failure stay in the table.
    bool ok() const { return ok_; }

    // The rows of polygon k on list: its points, or its measured points when it takes part in
    // parameter estimation; then its blocks. Storage rows only at transient steps.
    void polygon(const QvList& list, int k, int step) {
        // A polygon can match the list's kind and layer and still have no point in it; then no
        // block may be closed for it.
        bool found = false;
        for (int slot = 1; slot <= list.count && ok_; ++slot) {
            const int p = list.at(slot);
            // The whole list is searched for one polygon at a time, so that the rows of a polygon
            // follow one another even if its points are scattered over the list. Its blocks need
            // that.
            if (qvgetjqvcont(p) != k) continue;
            found = true;
            if (list.kind != kQvStorage) {
                // One call writes the rows of all measured points of the polygon, hence the break
                // after its first point. Multi-resistance polygons keep their head conditions, in
                // line with qvStrengthTerm, which does not test them for estimation.
                if (list.kind != kQvMultiResistance && isTrue(lfqvpepoly(k))) {
                    estimation(list, k);
                    break;
                }
                head(list, p);
            } else if (step == 0) {
                // No row is written at step 0, and qvBuildColumns makes no storage unknowns then
                // either, so the system stays consistent.
                record(list.layer, p, list.entry(slot));
            } else {
                storage(list.layer, p, list.entry(slot), step);
            }
        }
        if (found && ok_ && (list.kind != kQvStorage || step > 0)) blocks(list, k);
    }

  private:
    int add(const QvRow& row) {
        // The row description and the control point are added together. Adding to one without the
        // other would shift every later lookup by cp - first.
        qvSystem.rows.push_back(row);
        return table_.add();
    }

    void head(const QvList& list, int p) {
        const Complex z = qvgetpos(p);
        // A leaky point gives one row with two places: the first holds layer s + 1 and the second
        // layer s, at the same position.
        if (list.kind == kQvLeaky) {
            const int s = list.side;
            const double upper = qvheadpotential(s + 1, s, p, kQvLeaky, 2, z);
            // The second factor is not computed when the first already fails, and the test below
            // then stops at the first, so the message is written once.
            const double lower = upper > 0.0 ? qvheadpotential(s, s, p, kQvLeaky, 1, z) : upper;
            if (!qvUsableFactor(upper) || !qvUsableFactor(lower)) {
                ok_ = false;
                return;
            }
            const double c = qvgetres(p, 1);
            const int i = add({.kind = QvRowKind::kLeaky, .point = p, .layer = s});
            table_.zCp[at(i)] = z;
            table_.iCpLayer[at(i)] = s + 1;
            table_.rCpFactor[at(i)] = 1.0 / upper;
            // Factor times aux gives c, whatever the head factor is. With upper = 20 and c = 100
            // the factor is 0.05 and aux is 2000, and their product is 100.
            table_.rCpAux[at(i)] = c * upper;
            table_.zCp2[at(i)] = z;
            table_.iCpLayer2[at(i)] = s;
            table_.rCpFactor2[at(i)] = 1.0 / lower;
            table_.rCpAux2[at(i)] = c * lower;
            // The negative code makes qveqrow fill the second row part from zCp2 and iCpLayer2 as
            // well.
            table_.iCpKind[at(i)] = -kCodePotential;
            return;
        }
        const int layer = list.layer;
        const int b = list.side;
        // The face number is layer + b - 1: for layer 3 the top (b = 1) is face 3 and the base (b
        // = 2) is face 4. The base of a layer thus has the same number as the top of the next one.
        const double rho = qvheadpotential(layer, layer + b - 1, p, list.kind, b == 1 ? 2 : 1, z);
        if (!qvUsableFactor(rho)) {
            ok_ = false;
            return;
        }
        const double c = list.kind == kQvResistance ? qvgetres(p, 1)
                                                    : atmresistivity(layer, layer + b - 1, z, 0.0f);
        // The head difference is taken in opposite directions at top and base. The sign is in both
        // the factor and aux, so it cancels in their product, which is c on either side.
        const double sign = b == 1 ? 1.0 : -1.0;
        const int i = add({.kind = qvRowKindOf(list.kind), .point = p, .layer = layer, .side = b});
        table_.zCp[at(i)] = z;
        table_.iCpLayer[at(i)] = layer;
        table_.rCpFactor[at(i)] = sign / rho;
        table_.rCpAux[at(i)] = sign * c * rho;
        // Holds the side b and not a layer; qvStrengthTerm compares it with the side of the
        // column. The code is positive, so no potential is evaluated for it as a layer.
        table_.iCpLayer2[at(i)] = b;
        table_.iCpKind[at(i)] = kCodePotential;
    }

    void estimation(const QvList& list, int k) {
        // The number of rows is that of the measured points, which need not equal the number of
        // unknowns; without measured points the loop adds nothing.
        for (int j = 1; j <= qvgetpaaux(k); ++j) {
            const int q = qvgetjqvpaptr(j, k);
            const int i = add({.kind = QvRowKind::kEstimation, .point = q});
            table_.zCp[at(i)] = qvgetpapos(q);
            table_.iCpLayer[at(i)] = qvgetpalayer(q);
            // The factor is 1 because this row compares potentials, not heads: qvKnownValue
            // converts the measured head to a potential.
            table_.rCpFactor[at(i)] = 1.0;
            table_.rCpAux[at(i)] = 1.0;
            table_.iCpLayer2[at(i)] = list.side;
            table_.iCpKind[at(i)] = kCodePotential;
        }
    }

    // Step 0: the initial head and strength sum of a storage point.
    static void record(int layer, int p, int entry) {
        const Complex z = qvgetpos(p);
        // Level 0 is what the first transient step reads as its previous level. The values are
        // taken while rows are counted, so they describe the model as it stands then, and a
        // repeated count at step 0 overwrites them.
        qvLevel(qvSeries(QvQv.storhead, entry), 0) = mnhead(layer, z);
        qvLevel(qvSeries(QvQv.storcomputed, entry), 0) = qvstrengthsum(layer, z);
    }

    void storage(int layer, int p, int entry, int step) {
        const Complex z = qvgetpos(p);
        const double rho = qvheadpotential(layer, layer, p, kQvStorage, entry, z);
        if (!qvUsableFactor(rho)) {
            ok_ = false;
            return;
        }
        const int i =
            add({.kind = QvRowKind::kStorage, .point = p, .layer = layer, .storage = entry});
        table_.zCp[at(i)] = z;
        table_.iCpLayer[at(i)] = layer;
        table_.rCpFactor[at(i)] = 1.0 / rho;
        // Divided by rho this is dt / (2 Sy), the ceq of qvKnownValue. A step of 10 with a mean
        // yield of 0.2 gives 10 / 0.4 = 25.
        table_.rCpAux[at(i)] = rho * tmgetdelta() / (2.0 * qvStepYield(entry, step));
        table_.zCp2[at(i)] = Complex();
        table_.iCpLayer2[at(i)] = 1;
        table_.rCpFactor2[at(i)] = 1.0;
        table_.rCpAux2[at(i)] = 1.0;
        table_.iCpKind[at(i)] = kCodePotential;
    }

    // The polygon's blocks: all its unknowns when it has fewer than two, else those but c0, then
    // its sum row with c0. A block is closed even when it received no row (a parameter-estimation
    // polygon without measured points), so the solver finds it underspecified.
    void blocks(const QvList& list, int k) {
        // With 5 parameters this closes a block of 4 unknowns, adds the sum row and closes a block
        // of 1. That matches the columns, where the polygon's constant comes after its points.
        const int parameters = qvnparam(k);
        if (parameters < 2) {
            table_.closeBlockAlways(parameters);
            return;
        }
        table_.closeBlockAlways(parameters - 1);
        // Has to be read before the sum row is added, because nCp then points to the new row.
        const Complex previous = table_.zCp[at(table_.nCp)];
        const int i = add({.kind = QvRowKind::kSum, .polygon = k});
        table_.zCp[at(i)] = Complex();
        // qveqrow skips a column that acts in neither layer of a row. The layer must therefore be
        // one in which the polygon's strengths act, or the sum row would stay without
        // coefficients.
        table_.iCpLayer[at(i)] = list.kind == kQvLeaky ? list.side + 1 : list.layer;
        table_.rCpFactor[at(i)] = 1.0;
        table_.zCp2[at(i)] = previous;
        table_.iCpLayer2[at(i)] = list.kind == kQvLeaky     ? list.side
                                  : list.kind == kQvStorage ? list.layer
                                                            : 0;
        table_.rCpFactor2[at(i)] = 1.0;
        table_.iCpKind[at(i)] = kCodeOwn;
        // Counts from 1 within the varel rows: with first = 41, control point 45 is row 5. Rows
        // beyond kMaxPoints are not recorded.
        const int row = i - qvSystem.first + 1;
        if (row <= QvQvRecord::kMaxPoints) lfqvputjqvcontrow(row, k);
        table_.closeBlockAlways(1);
    }

    static std::size_t at(int i) { return static_cast<std::size_t>(i); }

    ControlPointTable& table_;
    bool ok_ = true;
};

// The unknowns in store order for the layers 1..layers at the current step.
void qvBuildColumns(int layers) {
    // Covers layers 1 to layers, whatever range of layers the rows were counted for. The list is
    // rebuilt from the current step and flags, so it has to be renewed when these change.
    std::vector<QvColumn>& columns = qvSystem.columns;
    columns.clear();
    const int ncont = qvgetncont();
    const auto add = [&](const QvList& list) {
        for (int k = 1; k <= ncont; ++k) {
            bool any = false;
            for (int slot = 1; slot <= list.count; ++slot) {
                const int p = list.at(slot);
                // Flagged points get no unknown of their own; a polygon with nothing but flagged
                // points gets no constant either, since any stays false.
                if (qvgetjqvcont(p) != k || isTrue(lfqvptflag(p))) continue;
                any = true;
                columns.push_back({.kind = qvRowKindOf(list.kind),
                                   .point = p,
                                   .polygon = k,
                                   .layer = list.kind == kQvLeaky ? list.side : list.layer,
                                   .side = list.side,
                                   .constant = isTrue(lfqvsingle(p))});
            }
            if (any && qvnparam(k) > 1) {
                // The point is left at 0, which marks the constant component of a polygon with
                // several unknowns. It follows the polygon's points, as its sum row follows their
                // rows.
                columns.push_back({.kind = qvRowKindOf(list.kind),
                                   .polygon = k,
                                   .layer = list.kind == kQvLeaky ? list.side : list.layer,
                                   .side = list.side,
                                   .constant = true});
            }
        }
    };
    qvForHeadLists(1, layers, 1, layers - 1, add);
    if (tmgetstep() > 0) qvForStorageLists(1, layers, add);
}

// Where a column acts: +1 or -1 in a layer it acts in, else 0.
int qvSignIn(const QvColumn& c, int layer) {
    // A leaky strength enters its two layers with opposite signs: on boundary 2 it counts +1 in
    // layer 3, -1 in layer 2 and 0 elsewhere. For the resistance kinds the top is +1 and the base
    // -1.
    switch (c.kind) {
        case QvRowKind::kLeaky:
            if (layer == c.layer + 1) return 1;
            return layer == c.layer ? -1 : 0;
        case QvRowKind::kStorage:
            return layer == c.layer ? 1 : 0;
        default:
            if (layer != c.layer) return 0;
            return c.side == 1 ? 1 : -1;
    }
}

// Whether the column's strength at the row's position enters the row's condition.
bool qvStrengthTerm(const QvColumn& c, int cp, int layer1, int layer2) {
    const QvSystem& s = qvSystem;
    // The rows of an estimated polygon compare potentials at measured points and have no
    // resistance term, so its strengths add nothing here.
    const bool estimated = isTrue(lfqvpepoly(c.polygon));
    switch (c.kind) {
        case QvRowKind::kResistance:
            // The control-point range is part of the test because rows of other elements can carry
            // the same layer numbers. The second layer field is compared with the side, as the row
            // writer stored it there.
            return cp >= s.first && cp <= s.lastHead && layer1 == c.layer && layer2 == c.side &&
                   !estimated;
        case QvRowKind::kMultiResistance:
            return cp >= s.first && cp <= s.lastHead && layer1 == c.layer && layer2 == c.side;
        case QvRowKind::kLeaky:
            return cp >= s.first && cp <= s.lastHead && layer1 == c.layer + 1 && !estimated;
        default:
            return cp >= s.firstStorage && cp <= s.last && layer1 == c.layer && !estimated;
    }
}

Complex qvColumnPotential(const QvColumn& c, Complex z) {
    // The constant flag decides, not the point number: the unknown of a one-point polygon has a
    // point but is evaluated with the constant functions of its polygon. The basis and the
    // discharge below choose in the same way.
    return c.constant ? qvconstpotential(z, c.polygon) : qvpointpotential(z, c.point);
}

double qvColumnBasis(const QvColumn& c, Complex z) {
    return c.constant ? qvconstbasis(z, c.polygon) : qvnodedist(z, c.point);
}

Complex qvColumnDischarge(const QvColumn& c, Complex z) {
    return c.constant ? qvconstdischarge(z, c.polygon) : qvpointdischarge(z, c.point);
}

// Known potential of layer L at z (the elements of given strength).
double qvKnownPhi(int layer, Complex z) {
    return mnpotentiallayer(layer, z).real();
}

double qvKnownLeakage(int layer, int boundary, Complex z) {
    double elevation = 0.0;
    // The call needs an elevation argument; its value is not used here.
    return mnleakagesum(layer, boundary, z, elevation);
}

// With variable density the linearised heads are those at the face the resistance layer lies on
// (the base of the upper and the top of the lower layer for leaky points), and delta carries the
// weight of the water in the resistance layer; without it delta = 0 and the potentials are the
// aquifer's. Storage heads are taken at the layer top, as the head (mnhead) is.
double qvKnownValue(const QvRow& row, const ControlPointTable& table, int cp) {
    const auto i = static_cast<std::size_t>(cp);
    const Complex z = table.zCp[i];
    switch (row.kind) {
        case QvRowKind::kResistance:
        case QvRowKind::kMultiResistance: {
            const int layer = row.layer;
            const int b = row.side;
            const int face = layer + b - 1;
            // The size of the head factor, 1 / rho, without the sign that the row writer gave it
            // for the base.
            const double a = std::abs(table.rCpFactor[i]);
            const double hc = qvgetcomphead(row.point, 1);
            const bool multi = row.kind == QvRowKind::kMultiResistance;
            const double given = multi ? atmreshead(layer, face, z, 0.0f) : qvgethead(row.point, 1);
            const double c = multi ? atmresistivity(layer, face, z, 0.0f) : qvgetres(row.point, 1);
            // Head linearised about the comparison head hc: the known potential's distance from
            // the potential at hc, times 1 / rho, plus hc. With rho = 20, hc = 10, a potential of
            // 200 at hc and a known one of 180, hl is 0.05 * (-20) + 10 = 9.
            const double hl = a * (qvKnownPhi(layer, z) - vqphiatface(layer, z, b, hc)) + hc;
            const double delta = vqresistancecorrection(layer, z, b, qvgetthickness(row.point));
            // The direction of the difference follows the side. With given = 12, hl = 9, c = 100,
            // known leakage 0.01 and delta = 0, the top gives 3 + 1 = 4 and the base -3 + 1 = -2.
            // The known leakage crosses the same resistance, so it belongs in the condition.
            return (b == 1 ? given - hl : hl - given) + delta + c * qvKnownLeakage(layer, face, z);
        }
        case QvRowKind::kLeaky: {
            const int s = row.layer;
            const double hc1 = qvgetcomphead(row.point, 1);
            const double hc2 = qvgetcomphead(row.point, 2);
            const double c = qvgetres(row.point, 1);
            // The second factor belongs to layer s and the first to layer s + 1, as the row writer
            // filled them; each is paired with the comparison head of its own layer.
            const double hu =
                table.rCpFactor2[i] * (qvKnownPhi(s, z) - vqphiatface(s, z, 2, hc1)) + hc1;
            const double hw =
                table.rCpFactor[i] * (qvKnownPhi(s + 1, z) - vqphiatface(s + 1, z, 1, hc2)) + hc2;
            // Both layers give a leakage for their common face s + 1, and the condition uses the
            // mean of the two.
            return (hu - hw) +
                   c * 0.5 * (qvKnownLeakage(s, s + 1, z) + qvKnownLeakage(s + 1, s + 1, z)) +
                   vqseparatingcorrection(s, z);
        }
        case QvRowKind::kStorage: {
            const int layer = row.layer;
            const int step = tmgetstep();
            const int g = row.storage;
            const double dt = tmgetdelta();
            const double a = std::abs(table.rCpFactor[i]);
            const double hc = qvgetcomphead(row.point, 1);
            const double phic = qvgetcomphead(row.point, 2);
            const double ceq = dt / (2.0 * qvStepYield(g, step));
            // Taken at the middle of the step and counted twice below, where it stands for the
            // start and the end of the step.
            const double dw = wldpotentialdt(layer, z, tmgettime() - dt / 2.0);
            QvQvRecord::Series& rate = qvSeries(QvQv.storrate, g);
            // The old head minus the linearised new one, plus ceq times the known extraction terms
            // of both ends of the step. The unknown strengths at the new level are missing here,
            // as they enter through the coefficients. Reads level step - 1, so the step must be at
            // least 1.
            return a * (phic - qvKnownPhi(layer, z)) - hc +
                   qvLevel(qvSeries(QvQv.storhead, g), step - 1) +
                   ceq * (qvLevel(qvSeries(QvQv.storcomputed, g), step - 1) + 2.0 * dw -
                          qvLevel(rate, step - 1) - qvLevel(rate, step));
        }
        case QvRowKind::kEstimation: {
            const int layer = table.iCpLayer[i];
            return aqphifromhead(layer, qvgetpavalue(row.point), z) - qvKnownPhi(layer, z);
        }
        case QvRowKind::kSum:
            // The point strengths of the polygon, each with coefficient 1 in qveqrow, have to add
            // up to zero.
            return 0.0;
    }
    return 0.0;
}

}  // namespace

void qveqcount(int firstLayer, int lastLayer, ControlPointTable& table) {
    QvSystem& s = qvSystem;
    s.rows.clear();
    // The ranges start out empty, for example 41 to 40 when 40 control points exist. If there are
    // no unknowns and the function returns early, no control point is then taken for a varel row.
    s.first = table.nCp + 1;
    s.lastHead = table.nCp;
    s.firstStorage = table.nCp + 1;
    s.last = table.nCp;
    if (qvgetnunknown() == 0) return;
    const auto [firstBoundary, lastBoundary] = eqboundaryrange(firstLayer, lastLayer, aqnlayers());
    const int step = tmgetstep();
    const int ncont = qvgetncont();
    QvRowWriter writer(table);
    const auto rows = [&](const QvList& list) {
        for (int k = 1; k <= ncont && writer.ok(); ++k) {
            // The list's own kind, layer and side select the polygons, so a polygon's rows are
            // written under the list it belongs to.
            if (qvPolygonOf(list, k)) writer.polygon(list, k, step);
        }
    };
    qvForHeadLists(firstLayer, lastLayer, firstBoundary, lastBoundary, rows);
    // The end of the head range must be read between the two passes, since qvStrengthTerm
    // separates head rows from storage rows by these limits.
    s.lastHead = table.nCp;
    s.firstStorage = table.nCp + 1;
    if (writer.ok()) qvForStorageLists(firstLayer, lastLayer, rows);
    s.last = table.nCp;
}

void qveqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter) {
    if (qvgetnunknown() == 0) return;
    // Has to run before qveqrow and qveqstore, which use the columns as they are left here. Those
    // two return under the same test for no unknowns, so columns of an earlier solution are not
    // used.
    qvBuildColumns(layers);
    const QvSystem& s = qvSystem;
    for (std::size_t r = 0; r < s.rows.size(); ++r) {
        const int cp = s.first + static_cast<int>(r);
        // The values are written in the order of the counted rows, and counter is left behind the
        // last one for the caller.
        known[static_cast<std::size_t>(counter++)] = qvKnownValue(s.rows[r], table, cp);
    }
}

void qveqrow(int, int cp, int& column, ControlPointTable& table, PartialRows& rows) {
    if (qvgetnunknown() == 0) return;
    const QvSystem& s = qvSystem;
    const auto i = static_cast<std::size_t>(cp);
    table.lCpFlag[i] = kFalse;
    const Complex z = table.zCp[i];
    const Complex d = table.zCp2[i];
    const int layer1 = table.iCpLayer[i];
    const int layer2 = table.iCpLayer2[i];
    const int code = table.iCpKind[i];
    const int kind = std::abs(code);
    // Control points of other elements come through here too, since varels contribute to their
    // conditions. Own rows must be known before the row list is indexed with cp - first.
    const bool ownRow = cp >= s.first && cp <= s.last;
    for (const QvColumn& c : s.columns) {
        // The column is added before any skip: an unknown without influence still needs its place,
        // or the later coefficients would belong to the wrong unknowns.
        const auto j = static_cast<std::size_t>(rows.add(column));
        rows.lUnkFlag[j] = kFalse;
        const int sign1 = qvSignIn(c, layer1);
        // For resistance rows the second layer field is a side, so this sign can be nonzero by
        // coincidence. It then merely avoids the skip below, because the second part is written
        // for negative codes alone.
        const int sign2 = qvSignIn(c, layer2);
        if (sign1 == 0 && sign2 == 0) continue;
        if (kind == kCodeOwn) {
            // The constant has point 0 and is left out: the sum row covers the point strengths of
            // its own polygon.
            if (c.point != 0 && ownRow &&
                s.rows[static_cast<std::size_t>(cp - s.first)].polygon == c.polygon) {
                rows.rRow1[j] = 1.0;
            }
        } else if (kind == kCodePotential || kind == kCodeStreamFunction) {
            const auto part = [&](Complex omega) {
                return kind == kCodePotential ? omega.real() : omega.imag();
            };
            if (sign1 != 0) rows.rRow1[j] = sign1 * part(qvColumnPotential(c, z));
            if (code < 0 && sign2 != 0) rows.rRow2[j] = sign2 * part(qvColumnPotential(c, d));
            if (qvStrengthTerm(c, cp, layer1, layer2)) {
                // Each case of qvStrengthTerm requires a first layer in which the column acts, so
                // rRow1 has just been set to the potential and the strength term is taken off it.
                rows.rRow1[j] -= table.rCpAux[i] * qvColumnBasis(c, z);
            }
        } else if (kind == kCodeDischargeIm || kind == kCodeDischargeRe) {
            // For discharge codes zCp2 is a complex factor on the discharge, not a second
            // position; the code then selects the imaginary or the real part of the product.
            Complex x = d * qvColumnDischarge(c, z);
            if (sign1 == -1) x = -x;
            rows.rRow1[j] = kind == kCodeDischargeIm ? x.imag() : x.real();
        }
    }
}

void qveqstore(int, std::span<const double> solution, int& counter) {
    if (qvgetnunknown() == 0) return;
    for (const QvColumn& c : qvSystem.columns) {
        // Must follow the column order exactly, because the solution holds bare numbers with no
        // mark of the unknown they belong to.
        const double v = solution[static_cast<std::size_t>(counter++)];
        if (c.point == 0) {
            lfqvputcontstrength(c.polygon, v);
        } else if (c.constant) {
            // The unknown of a one-point polygon is kept as the polygon's constant, and the
            // point's own strength is cleared so that no old value remains beside it.
            lfqvputcontstrength(c.polygon, v);
            lfqvputstrength(c.point, 0.0);
        } else {
            lfqvputstrength(c.point, v);
        }
    }
    if (isTrue(QvQv.lqvapprox)) qvsumsolved();
}

double qvaccuracy(Logical& converged, double accuracy) {
    // Without unknowns there is nothing to measure, so the result is converged with an error of 0.
    converged = kTrue;
    if (qvgetnunknown() == 0) return 0.0;
    QvQv.lqvheadflag = kTrue;
    VarelAccuracyTally tally;
    const int layers = aqnlayers();
    const int ncont = qvgetncont();
    const auto total = [](int layer, int boundary, Complex z) {
        double elevation = 0.0;
        return mnleakage(layer, boundary, z, elevation);
    };
    // Resistance and leaky points polygon by polygon, without parameter-estimation polygons.
    const auto measure = [&](const QvList& list) {
        for (int k = 1; k <= ncont; ++k) {
            // The head conditions of these points were replaced by measured ones, so a difference
            // from the resistance law is no error of the solution.
            if (isTrue(lfqvpepoly(k))) continue;
            for (int slot = 1; slot <= list.count; ++slot) {
                const int p = list.at(slot);
                if (qvgetjqvcont(p) != k) continue;
                const Complex z = qvgetpos(p);
                const double c = qvgetres(p, 1);
                if (list.kind == kQvLeaky) {
                    const int s = list.side;
                    const double q = (total(s, s + 1, z) + total(s + 1, s + 1, z)) / 2.0;
                    const double below = vqfacehead(s + 1, z, 1);
                    const double above = vqfacehead(s, z, 2);
                    // The correction is subtracted here and added in qvKnownValue, since it stands
                    // on the other side of the equation there.
                    const double dh = below - above - vqseparatingcorrection(s, z);
                    // Compares the flow that the head difference drives with the leakage the model
                    // computes. Heads of 10 below and 9 above with c = 100 and no correction give
                    // 0.01; a computed leakage of 0.008 leaves an error of 0.002.
                    tally.add(VarelMeasure::kLeaky, std::abs(dh / c - q), q, c, below, above);
                } else {
                    const int layer = list.layer;
                    const int b = list.side;
                    const double h = vqfacehead(layer, z, b);
                    const double given = qvgethead(p, 1);
                    const double dh = (b == 1 ? h - given : given - h) -
                                      vqresistancecorrection(layer, z, b, qvgetthickness(p));
                    const double q = total(layer, layer + b - 1, z);
                    tally.add(VarelMeasure::kResistance, std::abs(dh / c - q), q, c, h, given);
                }
            }
        }
    };
    for (int layer = 1; layer <= layers; ++layer) {
        for (int b = 1; b <= 2; ++b) measure(qvHeadList(kQvResistance, layer, b));
    }
    // Multi-resistance points one by one, in list order.
    for (int layer = 1; layer <= layers; ++layer) {
        for (int b = 1; b <= 2; ++b) {
            const QvList list = qvHeadList(kQvMultiResistance, layer, b);
            const int face = layer + b - 1;
            // Estimation polygons are not skipped here, because multi-resistance points keep their
            // head rows even then. Given head and resistance come from the aquitard at the point's
            // position, as in the equations.
            for (int slot = 1; slot <= list.count; ++slot) {
                const int p = list.at(slot);
                const Complex z = qvgetpos(p);
                const double h = vqfacehead(layer, z, b);
                const double given = atmreshead(layer, face, z, 0.0f);
                const double c = atmresistivity(layer, face, z, 0.0f);
                const double dh = (b == 1 ? h - given : given - h) -
                                  vqresistancecorrection(layer, z, b, qvgetthickness(p));
                const double q = total(layer, face, z);
                tally.add(VarelMeasure::kMultiResistance, std::abs(dh / c - q), q, c, h, given);
            }
        }
    }
    for (int s = 1; s <= layers - 1; ++s) measure(qvHeadList(kQvLeaky, 0, s));
    const int step = tmgetstep();
    if (step > 0) {
        const double dt = tmgetdelta();
        const double middle = tmgettime() - dt / 2.0;
        for (int layer = 1; layer <= layers; ++layer) {
            const QvList list = qvHeadList(kQvStorage, layer, 0);
            for (int k = 1; k <= ncont; ++k) {
                if (isTrue(lfqvpepoly(k))) continue;
                for (int slot = 1; slot <= list.count; ++slot) {
                    const int p = list.at(slot);
                    if (qvgetjqvcont(p) != k) continue;
                    const int g = list.entry(slot);
                    const Complex z = qvgetpos(p);
                    QvQvRecord::Series& heads = qvSeries(QvQv.storhead, g);
                    QvQvRecord::Series& sums = qvSeries(QvQv.storcomputed, g);
                    QvQvRecord::Series& rate = qvSeries(QvQv.storrate, g);
                    const double h = mnhead(layer, z);
                    // Besides being measured, the head and the strength sum are stored for this
                    // level. The next step reads them as its previous level, so this function must
                    // run after the solution and before the step advances.
                    qvLevel(heads, step) = h;
                    qvLevel(sums, step) = qvstrengthsum(layer, z);
                    const double before = qvLevel(heads, step - 1);
                    const double dh = h - before;
                    // The same terms as in the storage equation, now with the computed strength
                    // sum at both ends of the step, so a head change of ceq times r satisfies the
                    // condition exactly.
                    const double r = qvLevel(sums, step) + qvLevel(sums, step - 1) -
                                     qvLevel(rate, step) - qvLevel(rate, step - 1) +
                                     2.0 * wldpotentialdt(layer, z, middle);
                    const double ceq = dt / (2.0 * qvStepYield(g, step));
                    // With ceq = 25 a head rise of 0.5 corresponds to a rate of 0.02, which is
                    // compared with r.
                    tally.add(VarelMeasure::kStorage, std::abs(dh / ceq - r), r, ceq, h, before);
                }
            }
        }
    }
    return tally.report(accuracy, converged);
}

void qvcontents(const Enclosure& enclosure, EnclosureContents& contents) {
    const QvQvRecord& r = QvQv;
    for (std::int32_t k = 1; k <= r.ncont; ++k) {
        const auto p = static_cast<std::size_t>(k);
        const int apart = std::abs(r.jqvcontlay[p] - enclosure.layer());
        const bool leaky = r.jqvconttype[p] == kQvLeaky;
        // A leaky polygon is also considered for a layer one away from its stored one; the other
        // kinds must lie in the enclosure's own layer.
        if (apart > (leaky ? 1 : 0)) continue;
        const std::vector<Complex> nodes = bnnodes(r.jqvbnptrcont[p]);
        if (nodes.empty()) {
            // Its strengths, and the level its conditions fix, could be anywhere.
            contents.unknown();
            contents.level(Place::kAcross);
            continue;
        }
        const Place place = enclosure.polygon(nodes);
        if (r.jqvconttype[p] == static_cast<int>(VarelKind::kGiven)) {
            // Given strengths: what the polygon takes out is given, but the check does not sum
            // its surface; across the wall that water may pass.
            if (place == Place::kAcross) contents.unknown(elementsite("VAREL POLYGON", k));
            if (place == Place::kInside || place == Place::kAround) contents.unknown();
            continue;
        }
        // A leaky one has its strengths in both of its layers.
        contents.balancing(place, elementsite("VAREL POLYGON", k), std::max(1, qvnparam(k)));
    }
}

std::optional<std::string> qvnonfinite() {
    for (std::int32_t i = 1; i <= QvQv.nel; ++i) {
        // Points are searched before polygons and the first hit ends the search, so a message
        // names one place even if several values are bad. Given strengths are tested along with
        // solved ones.
        if (!std::isfinite(qvgetstrength(i)) || !std::isfinite(qvgetgiven(i))) {
            return elementsite("VAREL POINT", i);
        }
    }
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        if (!std::isfinite(qvgetcontstrength(k))) return elementsite("VAREL POLYGON", k);
    }
    return std::nullopt;
}

}  // namespace zyfon
