/*
 * Orders the aquifer's polygon entries by nesting, gives them effective properties and potential
 * constants, and turns their sides into doublets. All of this works on the shared QvAq, whose
 * entries count from 1. aqorganize has to run first: it sets the parents, levels and values that
 * aqsetconstants builds the constants from, and aqconstantsum then adds those constants up at a
 * point. aqmakedoublets places the doublets along the sides, while aqsideproperties tells for one
 * segment what lies to its left and right and how much the constants jump across it.
 */
#include "engine/model/inhomogeneity.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/warnings.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_queries.h"
#include "engine/model/dispatchers.h"
#include "engine/model/polygon_relations.h"
#include "engine/model/polygon_sides.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "engine/model/registry.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {
namespace {

// Start value of the searches for a smallest area or overlap; an entry is chosen only when its
// area is below it.
constexpr double kHugeArea = 1e50;

// Slot 0 is not an entry, which leaves a parent of 0 free to mean none. The index is not checked,
// so a parent of 0 or -1 must be ruled out before it is passed here.
AquiferEntry& entryAt(int e) {
    return QvAq.entries[static_cast<std::size_t>(e)];
}

// Entry i lies inside entry j; crossing tells that their boundaries cross. Two entries on one
// region (one polygon, or two polygons each inside the other) nest by entry order, the later one
// around the earlier: the properties at a point are the earlier one's (the earliest among equal
// areas), and the constants of the two then add up to its own.
bool insideEntry(int i, int j, Logical& crossing) {
    const int p = entryAt(i).polygon;
    const int q = entryAt(j).polygon;
    crossing = kFalse;
    // With entries 2 and 5 on one polygon, 2 lies inside 5 but 5 not inside 2. One of the two
    // gains a level, and they cannot become each other's parent.
    if (p == q) return j > i;
    if (!isTrue(lfbninpoly(p, q, crossing))) return false;
    Logical around = kFalse;
    // The reverse test only finds polygons that each lie inside the other; the crossing it reports
    // is dropped, as the caller hears of the one seen from i.
    return isTrue(lfbninpoly(q, p, around)) ? j > i : true;
}

// Parent and level of entry i among the entries of its layer.
void nest(int i) {
    AquiferEntry& entry = entryAt(i);
    int level = 1;
    entry.level = 1;
    bool inside = false;
    bool crossing = false;
    double bestArea = kHugeArea;
    int candidate = 0;
    for (int j = 1; j <= QvAq.entryCount; ++j) {
        if (j == i || entryAt(j).layer != entry.layer) continue;
        Logical crosses = kFalse;
        if (insideEntry(i, j, crosses)) {
            inside = true;
            ++level;
            const double area = bnarea(entryAt(j).polygon);
            // The comparison is strict, so of enclosing entries with equal areas the first stays
            // the parent. Entries 2, 3 and 5 on one polygon give: 2 has parent 3 and level 3, 3
            // has parent 5 and level 2, 5 has no parent and level 1.
            if (area < bestArea) {
                candidate = j;
                bestArea = area;
            }
        }
        if (isTrue(crosses)) crossing = true;
    }
    // A crossing outweighs any enclosing entry found: the level stays 1 and the parent is no valid
    // index, so deriveValues and surroundingPotential fall back on the layer.
    if (crossing) {
        entry.parent = -1;
    } else if (inside) {
        entry.parent = candidate;
        entry.level = level;
        // The loops over levels in aqorganize and aqsetconstants stop at this maximum; a deeper
        // entry would get neither values nor a constant.
        QvAq.maxLevel = std::max(QvAq.maxLevel, level);
    } else {
        entry.parent = 0;
    }
}

// Effective values of entry e; its parent's are done before it.
void deriveValues(int e) {
    AquiferEntry& entry = entryAt(e);
    bool given[kAquiferPointKinds + 1] = {};
    for (int i : entry.points) {
        const AquiferPoint& p = QvAq.points[static_cast<std::size_t>(i)];
        if (p.kind < 1 || p.kind > kAquiferPointKinds) continue;
        // Of two points of one kind the later in the list wins. The location kept is that of the
        // last point with a valid kind; an entry without such a point keeps the location it had.
        aqentryvalue(entry, p.kind) = p.value;
        given[p.kind] = true;
        entry.lastPointLocation = p.location;
    }
    AquiferEntry* parent = entry.parent > 0 ? &entryAt(entry.parent) : nullptr;
    // A kind without a point is copied from the parent's effective value, not from the parent's
    // points, so a value given at level 1 reaches level 3 by way of level 2.
    for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
        if (given[kind]) continue;
        aqentryvalue(entry, kind) =
            parent != nullptr ? aqentryvalue(*parent, kind)
                              : aqlayervalues(kind)[static_cast<std::size_t>(entry.layer)];
    }
}

// Discharge potential of the head with the entry's properties.
double entryPotential(int layer, const AquiferEntry& entry, double head) {
    // This potential also takes a location, and the entry's last point stands for the whole entry.
    // The sum of base and thickness is the top: base 10 and thickness 20 give 30.
    if (isTrue(lfvqactive(layer))) {
        const Complex at = entry.lastPointLocation;
        return vqphifromhead(layer, at.real(), at.imag(), entry.base + entry.thickness, head,
                             entry.k, entry.thickness, entry.base);
    }
    return aqphiofhead(head, entry.k, entry.thickness, entry.base);
}

// Discharge potential of the head with the properties around the entry: its parent's, else the
// layer's.
double surroundingPotential(int layer, const AquiferEntry& entry, double head) {
    // The parent is evaluated just as it is for its own constant, at its own location. Its term
    // therefore cancels when the constants of nested entries are added.
    if (entry.parent > 0) return entryPotential(layer, entryAt(entry.parent), head);
    AquiferEntry global;
    const auto l = static_cast<std::size_t>(layer);
    global.k = QvAq.k[l];
    global.thickness = QvAq.thickness[l];
    global.base = QvAq.base[l];
    global.lastPointLocation = entry.lastPointLocation;
    return entryPotential(layer, global, head);
}

}  // namespace

void aqorganize() {
    QvAq.totalSides = aqcountsides();
    // An entry whose layer is outside 1 to layers is never nested and keeps level 0, which the
    // loops over levels pass by.
    for (int e = 1; e <= QvAq.entryCount; ++e) entryAt(e).level = 0;
    QvAq.maxLevel = 1;
    for (int layer = 1; layer <= QvAq.layers; ++layer) {
        for (int i = 1; i <= QvAq.entryCount; ++i) {
            if (entryAt(i).layer == layer) nest(i);
        }
    }
    // Runs only after every layer is nested, since the order of the levels is what puts a parent's
    // values before its children's.
    for (int level = 1; level <= QvAq.maxLevel; ++level) {
        for (int e = 1; e <= QvAq.entryCount; ++e) {
            if (entryAt(e).level == level) deriveValues(e);
        }
    }
    aqdatachanged();
}

void aqsetconstants() {
    // Entries that the loops below pass by must add nothing to aqconstantsum, so no constant from
    // an earlier call may remain.
    for (AquiferEntry& e : QvAq.entries) e.constant = 0.0;
    for (int level = 1; level <= QvAq.maxLevel; ++level) {
        for (int layer = 1; layer <= QvAq.layers; ++layer) {
            const double head = static_cast<double>(rfheadsp(layer));
            for (int e = 1; e <= QvAq.entryCount; ++e) {
                AquiferEntry& entry = entryAt(e);
                if (entry.layer != layer || entry.level != level) continue;
                // With potentials 300 in the entry, 200 in its parent and 120 in the layer, the
                // constants are 100 and 80. Their sum of 180 is the whole step from the layer to
                // the inner entry.
                entry.constant =
                    entryPotential(layer, entry, head) - surroundingPotential(layer, entry, head);
            }
        }
    }
}

void aqmakedoublets(int order, int overspecification) {
    std::vector<BoundaryDoublet> doublets;
    // The doublets go into a list first, because a family has to compare the complete set with
    // what it holds before anything is reset.
    const auto collect = [&](const Complex& z1, const Complex& z2, int layer, int n, int m,
                             int controlPoints) {
        doublets.push_back({z1, z2, layer, n, m, controlPoints});
    };
    const auto stored = [](const AquiferEntry& entry) {
        return entry.polygon >= 1 && entry.polygon <= bnnpolygons();
    };
    for (int layer = 1; layer <= QvAq.layers; ++layer) {
        // A zone along part of another's side (a child along its parent's, or two zones side by
        // side) meets that side at its own nodes: the side is cut there, so that the stretch the
        // two share gets one doublet with the right zone on each side, not two overlapping ones.
        std::vector<Complex> nodes;
        // All nodes of the layer are gathered before the first side is cut, as a side may need
        // cutting at a node of an entry that comes later.
        for (int e = 1; e <= QvAq.entryCount; ++e) {
            const AquiferEntry& entry = entryAt(e);
            if (entry.layer != layer || !stored(entry)) continue;
            for (int j = 1; j <= bnnsides(entry.polygon); ++j) {
                nodes.push_back(bnnode(j, entry.polygon));
            }
        }
        for (int e = 1; e <= QvAq.entryCount; ++e) {
            const AquiferEntry& entry = entryAt(e);
            if (entry.layer != layer || !stored(entry)) continue;
            bnsidedoublets(entry.polygon, layer, order, overspecification, collect, nodes);
        }
    }
    forEachFamily(orders::kBoundaryDoublets, [&](const FamilyEntry& family) {
        // Doublets in place and prepared for the aquifer as it is keep their strengths: a layer
        // check without a change leaves the solution as it was.
        if (family.boundaryDoubletsHeld(doublets) && family.boundaryDoubletsPrepared()) return;
        mninvalidate();
        // The reset has to come before the storing; otherwise the old doublets would remain beside
        // the new ones.
        if (family.model.reset.present()) family.model.reset();
        for (const BoundaryDoublet& d : doublets) family.boundaryDoublet(d);
    });
}

void aqcheckdoublets() {
    forEachFamily(orders::kBoundaryDoublets,
                  [](const FamilyEntry& family) { family.boundaryDoubletsPrepared(); });
}

double aqconstantsum(int layer, Complex z) {
    if (!isTrue(QvAq.solve)) return 0.0;
    double sum = 0.0;
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        const AquiferEntry& entry = entryAt(e);
        if (entry.layer != layer || entry.polygon < 1 || entry.polygon > bnnpolygons()) continue;
        // A point in a child lies in its parent too, so the constants of both are added, as their
        // definition as differences requires.
        if (isTrue(lfbninsidepoly(z, entry.polygon, QvAq.nodeTolerance))) sum += entry.constant;
    }
    return sum;
}

Complex aqpotentiallayer(int layer, Complex z) {
    return {aqconstantsum(layer, z), 0.0};
}

Logical lfaqsolve() {
    return QvAq.solve;
}

std::string aqpolygonname(int polygon) {
    std::string text;
    int length = 0;
    // The key is cut to the length returned with it; a length of 0 means the polygon is named by
    // its number instead.
    bngetkey(kMaxPolygonKeyLength, length, text, polygon);
    return length > 0 ? text.substr(0, static_cast<std::size_t>(length))
                      : "POLYGON NR " + std::to_string(polygon);
}

void aqwarncrossings() {
    const auto stored = [](const AquiferEntry& e) {
        return e.polygon >= 1 && e.polygon <= bnnpolygons();
    };
    for (int i = 1; i <= QvAq.entryCount; ++i) {
        const AquiferEntry& a = entryAt(i);
        if (!stored(a)) continue;
        for (int j = i + 1; j <= QvAq.entryCount; ++j) {
            const AquiferEntry& b = entryAt(j);
            // The nesting marks every entry whose boundary crosses another's (and some that only
            // touch one) as without parent.
            if (b.layer != a.layer || !stored(b) || (a.parent != -1 && b.parent != -1)) continue;
            // A parent of -1 only makes the pair a candidate. The crossing is tested both ways
            // round, and either answer is enough for the warning.
            if (!isTrue(lfbnboundariescross(a.polygon, b.polygon)) &&
                !isTrue(lfbnboundariescross(b.polygon, a.polygon))) {
                continue;
            }
            luwarning(Warning::kZonesCross,
                      {"+++WARNING: THE SIDES OF TWO AQUIFER POLYGONS OF LAYER" +
                           format::integer(a.layer, 2) + " CROSS:",
                       "   " + aqpolygonname(a.polygon) + " AND " + aqpolygonname(b.polygon),
                       "   HEADS NEAR THEM ARE NOT RELIABLE; NEST THE POLYGONS OR KEEP THEM "
                       "APART+++"});
        }
    }
}

void aqsideproperties(int layer, Complex z1, Complex z2, Logical& none, double& kLeft,
                      double& thicknessLeft, double& baseLeft, double& kRight,
                      double& thicknessRight, double& baseRight, double& leftConstant,
                      double& jump) {
    struct Side {
        double overlap = kHugeArea;
        double area = kHugeArea;
        int entry = 0;
    };
    Side left;
    Side right;
    leftConstant = 0.0;
    const double tolerance = QvAq.nodeTolerance;
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        const AquiferEntry& entry = entryAt(e);
        if (entry.layer != layer || entry.polygon < 1 || entry.polygon > bnnpolygons()) continue;
        int side = 0;
        Logical same = kFalse;
        Logical opposite = kFalse;
        double overlap = 0.0;
        double area = 0.0;
        if (!isTrue(lfbnsegonside(z1, z2, side, entry.polygon, same, opposite, overlap, area))) {
            continue;
        }
        // A side that runs the same way as the segment has its entry on the left, one that runs
        // the opposite way has it on the right.
        Side* best = isTrue(same) ? &left : isTrue(opposite) ? &right : nullptr;
        // A candidate must have a smaller area and an overlap at most one tolerance above the best
        // so far. With tolerance 0.01 and a best overlap of 0.005, one of 0.012 can still win by
        // area, one of 0.02 cannot. Equal areas keep the earlier entry, as in the nesting.
        if (best != nullptr && overlap - best->overlap <= tolerance && area < best->area) {
            *best = {overlap, area, e};
        }
    }
    none = toLogical(left.entry == 0 && right.entry == 0);
    if (isTrue(none)) return;
    // The offsets are in the segment's local coordinates, with the positive one on the left. The
    // points must lie clear of the segment, so that the lookups there find the zones of one side.
    const Complex zLeft = zglobal(Complex(0.0, 10.0 * tolerance), z1, z2);
    const Complex zRight = zglobal(Complex(0.0, -10.0 * tolerance), z1, z2);
    auto properties = [&](const Side& s, Complex at, double& k, double& h, double& b) {
        if (s.entry > 0) {
            const AquiferEntry& entry = entryAt(s.entry);
            k = entry.k;
            h = entry.thickness;
            b = entry.base;
        } else {
            // No entry has its side here, yet the segment may run through the inside of another
            // zone, so the properties are looked up at the point and not taken from the layer.
            k = aqpermeability(layer, at);
            h = aqthickness(layer, at);
            b = aqbase(layer, at);
        }
    };
    properties(left, zLeft, kLeft, thicknessLeft, baseLeft);
    properties(right, zRight, kRight, thicknessRight, baseRight);
    leftConstant = aqconstantsum(layer, zLeft);
    // Zones that enclose both sides cancel: sums of 180 on the left and 80 on the right give a
    // jump of 100.
    jump = isTrue(QvAq.solve) ? leftConstant - aqconstantsum(layer, zRight) : 0.0;
}

std::optional<std::string> aqnonfinite() {
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        if (!std::isfinite(entryAt(e).constant)) return elementsite("AQUIFER POLYGON ENTRY", e);
    }
    return std::nullopt;
}

}  // namespace zyfon
