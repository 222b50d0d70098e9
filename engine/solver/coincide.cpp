/*
 * Finds control points that lie too close together and decides which of these pairs carry
 * conflicting conditions. lfsocoincident is the quick test on distance alone; socheckcoincide
 * rebuilds the table for one layer at a time with countLayer and hands it to checkLayer, which
 * looks up the rule for the two families, writes the report and stores the points. The results
 * stay in QvSo, where sodraw reads them later, so it shows the state of the last full check. The
 * distance comes from socointolerance in both tests.
 */
#include "engine/solver/coincide.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/model/registry.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

// Control points and layers are numbered from 1 and used as indices without an offset, so this
// only converts the type.
std::size_t coincideAt(int i) {
    return static_cast<std::size_t>(i);
}

// When two coinciding control points of a pair of families conflict.
enum class Rule {
    kSameCode,        // the same condition code
    kWellWell,        // the same code, unless both are equal-head points (-1) against one layer
    kSameBoundary,    // both act on the same separating boundary
    kDoubletDoublet,  // the same code, both with a second layer
    kCurvilinear,     // the same code, on different curvilinear elements
};

// The order of the two families matters only for the report; conflictOf finds a pair either way
// round.
struct Conflict {
    FamilyId first;   // described first
    FamilyId second;  // described second
    Rule rule;
};

// Pairs of families not listed never conflict.
constexpr std::array kConflicts{
    Conflict{FamilyId::kReference, FamilyId::kWell, Rule::kSameCode},
    Conflict{FamilyId::kReference, FamilyId::kLineSink, Rule::kSameCode},
    Conflict{FamilyId::kReference, FamilyId::kDoubleRoot, Rule::kSameCode},
    Conflict{FamilyId::kReference, FamilyId::kCurvilinear, Rule::kSameCode},
    Conflict{FamilyId::kWell, FamilyId::kWell, Rule::kWellWell},
    Conflict{FamilyId::kWell, FamilyId::kLineSink, Rule::kSameCode},
    Conflict{FamilyId::kWell, FamilyId::kDoubleRoot, Rule::kSameCode},
    Conflict{FamilyId::kWell, FamilyId::kCurvilinear, Rule::kSameCode},
    Conflict{FamilyId::kLineSink, FamilyId::kLineSink, Rule::kSameCode},
    Conflict{FamilyId::kLineSink, FamilyId::kDoubleRoot, Rule::kSameCode},
    Conflict{FamilyId::kLineSink, FamilyId::kCurvilinear, Rule::kSameCode},
    Conflict{FamilyId::kAreaSink, FamilyId::kAreaSink, Rule::kSameBoundary},
    Conflict{FamilyId::kAreaSink, FamilyId::kVarel, Rule::kSameBoundary},
    Conflict{FamilyId::kVarel, FamilyId::kVarel, Rule::kSameBoundary},
    Conflict{FamilyId::kDoublet, FamilyId::kDoublet, Rule::kDoubletDoublet},
    Conflict{FamilyId::kDoubleRoot, FamilyId::kDoubleRoot, Rule::kSameCode},
    Conflict{FamilyId::kCurvilinear, FamilyId::kCurvilinear, Rule::kCurvilinear},
};

// The control points each family appended to the layer's table.
struct FamilyRange {
    FamilyId family;
    int first;
    int last;
};

// The separating boundary an area-sink or varel condition acts on: a leaky boundary (code -1) is
// the upper boundary of its layer, a resistance boundary (code 1) the upper one or, with a factor
// not above zero, the lower one. 0 for other codes.
int boundaryOf(const ControlPointTable& t, int i) {
    const int code = t.iCpKind[coincideAt(i)];
    if (code == -kCodePotential) return t.iCpLayer[coincideAt(i)];
    // In layer 2 a factor of 0.5 gives boundary 2 and a factor of 0 gives boundary 3, the upper
    // boundary of the layer below.
    if (code == kCodePotential)
        return t.iCpLayer[coincideAt(i)] + (t.rCpFactor[coincideAt(i)] <= 0.0 ? 1 : 0);
    return 0;
}

bool conflicts(Rule rule, const ControlPointTable& t, int a, int b) {
    const bool sameCode = t.iCpKind[coincideAt(a)] == t.iCpKind[coincideAt(b)];
    switch (rule) {
        case Rule::kSameCode:
            return sameCode;
        case Rule::kWellWell:
            return sameCode && !(t.iCpKind[coincideAt(a)] == -kCodePotential &&
                                 t.iCpLayer2[coincideAt(a)] == t.iCpLayer2[coincideAt(b)]);
        // The codes may differ here: in layer 2 a leaky condition (-1) and a resistance condition
        // (1) with a positive factor both act on boundary 2 and conflict. The test against 0 keeps
        // two points without a boundary from matching each other.
        case Rule::kSameBoundary: {
            const int boundary = boundaryOf(t, a);
            return boundary != 0 && boundary == boundaryOf(t, b);
        }
        case Rule::kDoubletDoublet:
            return sameCode && t.iCpLayer2[coincideAt(a)] != 0 && t.iCpLayer2[coincideAt(b)] != 0;
        case Rule::kCurvilinear:
            return sameCode && t.iCpAux[coincideAt(a)] != t.iCpAux[coincideAt(b)];
    }
    return false;
}

// The rule for the pair of families and whether the table lists them in the other order.
const Conflict* conflictOf(FamilyId a, FamilyId b, bool& swapped) {
    // A pair of equal families meets the first test, so it is never swapped. When nothing matches,
    // swapped is left as the caller set it.
    for (const Conflict& c : kConflicts) {
        if (c.first == a && c.second == b) {
            swapped = false;
            return &c;
        }
        if (c.first == b && c.second == a) {
            swapped = true;
            return &c;
        }
    }
    return nullptr;
}

std::string pointText(Complex z) {
    return format::exponent(z.real(), 13, 5) + format::exponent(z.imag(), 13, 5);
}

// The line that describes control point i (number i of the layer, n of its family).
std::string describe(FamilyId family, const ControlPointTable& t, int i, int n) {
    const std::string head = "+++CONTROL POINT " + format::integer(i, 4);
    const std::string number = format::integer(n, 4);
    const std::string where = " AT " + pointText(t.zCp[coincideAt(i)]) + ")";
    switch (family) {
        case FamilyId::kReference:
            return head + " (REFERENCE POINT AT " + pointText(t.zCp[coincideAt(i)]) + ")";
        case FamilyId::kWell:
            return head + " (WELL NR " + number + where;
        case FamilyId::kLineSink:
            return head + " (LINESINK NR " + number + where;
        case FamilyId::kDoubleRoot:
            return head + " (DROOT CTRL PT " + number + where;
        case FamilyId::kDoublet:
            return head + " (DOUBLET CTRL PT NR " + number + where;
        case FamilyId::kCurvilinear:
            return head + " (CURVILINEAR CTRL PT " + number + where;
        // Area sinks and varels are the only families of kConflicts that arrive here. Their rule
        // requires a boundary other than 0, so a condition that is not leaky is a resistance one.
        default: {
            const bool leaky = t.iCpKind[coincideAt(i)] == -kCodePotential;
            const char* element = family == FamilyId::kVarel ? " QVAREL NR " : " AREL NR ";
            return head + (leaky ? " (LK BNDRY " : " (RS BNDRY ") +
                   format::integer(boundaryOf(t, i), 4) + element + number + " AT" +
                   pointText(t.zCp[coincideAt(i)]) + ")";
        }
    }
}

// Needs at least one range, since the fallback is the last one; socheckcoincide skips checkLayer
// when there are none.
const FamilyRange& rangeOf(const std::vector<FamilyRange>& ranges, int i) {
    for (const FamilyRange& range : ranges) {
        if (i >= range.first && i <= range.last) return range;
    }
    return ranges.back();
}

// Counts the control points of the layer, noting each family's range.
void countLayer(ControlPointTable& t, int layer, std::vector<FamilyRange>& ranges) {
    forEachFamily(orders::kEquations, [&](const FamilyEntry& entry) {
        if (!entry.equations.count.present()) return;
        // A family's points are those added by its own count call: with 4 points before and 7
        // after, its range is 5 to 7. A family that adds none gets no range. The ranges therefore
        // follow each other without gaps, which rangeOf relies on.
        const int firstCp = t.nCp + 1;
        entry.equations.count(layer, layer, t);
        if (t.nCp >= firstCp) ranges.push_back({entry.id, firstCp, t.nCp});
    });
}

bool close(const ControlPointTable& t, int i, int j, double tolerance) {
    return std::abs(t.zCp[coincideAt(i)] - t.zCp[coincideAt(j)]) <= tolerance;
}

// Checks one layer's table; reports and remembers its conflicting pairs.
void checkLayer(int layer, const ControlPointTable& t, const std::vector<FamilyRange>& ranges,
                double tolerance) {
    // Points counted beyond kMaxControlPoints are not compared.
    const int n = std::min(t.nCp, kMaxControlPoints);
    for (int i = 1; i < n; ++i) {
        // The sign is dropped so that leaky (-1) and resistance (1) conditions still meet and
        // kSameBoundary can judge them; the other rules compare the signed codes again. Skipping
        // kCodeOwn for i excludes it for j as well, because both kinds must be equal.
        const int kind = std::abs(t.iCpKind[coincideAt(i)]);
        if (kind == kCodeOwn) continue;
        for (int j = i + 1; j <= n; ++j) {
            if (!close(t, i, j, tolerance) || std::abs(t.iCpKind[coincideAt(j)]) != kind) continue;
            const FamilyRange& a = rangeOf(ranges, i);
            const FamilyRange& b = rangeOf(ranges, j);
            bool swapped = false;
            const Conflict* conflict = conflictOf(a.family, b.family, swapped);
            if (conflict == nullptr || !conflicts(conflict->rule, t, i, j)) continue;

            const std::size_t l = coincideAt(layer);
            // The count is still 0 at the first conflict of a layer, so the heading is written
            // once, ahead of its pairs. This test must stay before the increment.
            if (QvSo.nCoinLayer[l] == 0) luwrite(kErrors, {"LAYER " + format::integer(layer, 4)});
            // Only the first kMaxCoincidentPerLayer points are stored, while the count goes on;
            // sodraw has to limit it again. The later point of the pair is kept, so one that
            // conflicts with two earlier points is stored twice.
            if (QvSo.nCoinLayer[l] < kMaxCoincidentPerLayer) {
                QvSo.zCoin[l][coincideAt(QvSo.nCoinLayer[l])] = t.zCp[coincideAt(j)];
            }
            ++QvSo.nCoinLayer[l];
            QvSo.lCoinFound = kTrue;
            QvSo.lCoinLayer[l] = kTrue;
            // Puts the points in the order of the kConflicts entry, so that describe gets the
            // family that belongs to each point. If a line sink precedes a well in the table, the
            // well is still described first. The number within the family counts from its range:
            // point 6 of range 5 to 7 is number 2.
            const int firstPoint = swapped ? j : i;
            const int secondPoint = swapped ? i : j;
            const FamilyRange& firstRange = swapped ? b : a;
            const FamilyRange& secondRange = swapped ? a : b;
            luwrite(kErrors,
                    {describe(conflict->first, t, firstPoint, firstPoint - firstRange.first + 1)});
            luwrite(kErrors, {"   IS WITHIN A DISTANCE " +
                              format::exponent(
                                  std::abs(t.zCp[coincideAt(i)] - t.zCp[coincideAt(j)]), 13, 5) +
                              " FROM"});
            luwrite(kErrors, {describe(conflict->second, t, secondPoint,
                                       secondPoint - secondRange.first + 1)});
        }
    }
}

}  // namespace

double socoindistance() {
    // The distance unset is a fraction of the diagonal of the current plot window.
    if (QvSo.rCoinTol == kCoinTolUnset) return QvSo.rCoinFactor * static_cast<double>(grdiagonal());
    return QvSo.rCoinTol;
}

double socointolerance() {
    // Storing the distance ends its dependence on the plot window: unless it equals the unset
    // mark, later calls return it unchanged even after the window has changed.
    QvSo.rCoinTol = socoindistance();
    return QvSo.rCoinTol;
}

Logical lfsocoincident(const ControlPointTable& table) {
    const double tolerance = socointolerance();
    const int n = std::min(table.nCp, kMaxControlPoints);
    // Compares each pair once and stops at the first close one, whatever the families or codes.
    // Fewer than two points give false.
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (close(table, i, j, tolerance)) return kTrue;
        }
    }
    return kFalse;
}

Logical socheckcoincide(ControlPointTable& table) {
    // With the check switched off the table is not rebuilt, but the model still counts as
    // unchanged afterwards.
    if (!isTrue(QvSo.lCoinCheck)) {
        QvSo.lCoinFound = kFalse;
        QvMn.modelChanged = kFalse;
        return kFalse;
    }
    const std::int32_t iteration = QvSo.iIteration;
    // The iteration number is -1 while the families count their points and is restored after the
    // last layer. A return added in between would leave it at -1.
    QvSo.iIteration = -1;
    const double tolerance = socointolerance();
    QvSo.lCoinFound = kFalse;
    std::vector<FamilyRange> ranges;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        // checkLayer only sets the flag and raises the count, so both must be cleared for each
        // layer first. The table and the ranges are emptied too, so that point numbers start again
        // and no range of the previous layer remains. On return the table holds the last layer
        // only.
        QvSo.lCoinLayer[coincideAt(layer)] = kFalse;
        QvSo.nCoinLayer[coincideAt(layer)] = 0;
        table.clear();
        ranges.clear();
        countLayer(table, layer, ranges);
        if (!ranges.empty()) checkLayer(layer, table, ranges, tolerance);
    }
    QvSo.iIteration = iteration;
    QvMn.modelChanged = kFalse;
    return QvSo.lCoinFound;
}

void sodraw(int layer) {
    // The layer is used as an index below, so numbers outside 1 to kMaxLayers are turned away
    // first.
    if (layer < 1 || layer > kMaxLayers) return;
    const std::size_t l = coincideAt(layer);
    if (!isTrue(QvSo.lCoinLayer[l])) return;
    dwmarkertype(kMarkerPlus);
    dwmarkersize(kMarkerLarge);
    // The count may exceed the number of stored points, so it is limited before reading zCoin,
    // which is filled from index 0.
    const int n = std::min(QvSo.nCoinLayer[l], kMaxCoincidentPerLayer);
    for (int k = 0; k < n; ++k) dwplot(ComplexF(QvSo.zCoin[l][coincideAt(k)]), kPenMarker);
    // Leaves the marker as a small circle, whatever was set before the call.
    dwmarkertype(kMarkerCircle);
    dwmarkersize(kMarkerSmall);
}

}  // namespace zyfon
