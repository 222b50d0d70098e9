/*
 * Turns the condition of equal heads across each doublet into rows of the linear system and puts
 * the solution back into the strengths. dbprepare must come first: it stores the side properties
 * and control points in QvDb that the other steps read. dbeqcount then adds a row per control
 * point and saves the current linearisation in controlValues, from which dbeqknown forms the known
 * values, while dbeqrow forms the coefficients from the factors in the table. dbeqstore writes the
 * strengths, and dbaccuracy measures the remaining head difference. The hooks share no explicit
 * index map; they agree because they walk the doublets in the same order.
 */
#include "engine/elements/doublet/doublet_equations.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/model/inhomogeneity.h"
#include "engine/model/registry.h"
#include "engine/numerics/complex_helpers.h"
#include "engine/numerics/polynomial.h"
#include "engine/solver/equations.h"
#include "engine/solver/row_builders.h"

namespace zyfon {

namespace {

// dbaccuracy treats a point as wet on both sides when both heads stand more than this above both
// bases. If they do not, a potential at or below the floor marks the dry side.
constexpr double kDoubletThicknessMargin = 0.1;
constexpr double kDoubletPotentialFloor = 0.01;
// Calls f(layer, element) for the doublets of layers first..last, layer by layer in slot order.
template <class F>
void forDoublets(int firstLayer, int lastLayer, F f) {
    // This order fixes the places of rows and unknowns, so changing it in one hook alone would mix
    // up equations. Doublets 1, 2, 3 in layers 2, 1, 2 are visited as 2, 1, 3. A doublet whose
    // layer lies outside the limits is skipped.
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        for (int i = 1; i <= QvDb.count; ++i) {
            if (QvDb.layer[i] == layer) f(layer, i);
        }
    }
}

double headLeftOf(int layer, int i, Complex z, double phi) {
    const QvDbRecord& s = QvDb;
    // Base plus thickness is the top of the side: base 2 and thickness 10 give 12.
    return vqheadfromphi(layer, z.real(), z.imag(), s.baseLeft[i] + s.thicknessLeft[i], phi,
                         s.kLeft[i], s.thicknessLeft[i], s.baseLeft[i]);
}

double headRightOf(int layer, int i, Complex z, double phi) {
    const QvDbRecord& s = QvDb;
    return vqheadfromphi(layer, z.real(), z.imag(), s.baseRight[i] + s.thicknessRight[i], phi,
                         s.kRight[i], s.thicknessRight[i], s.baseRight[i]);
}

// The potentials on the two sides of element i at its point z from the current solution.
void sidePotentials(int layer, int i, Complex z, double& phiLeft, double& phiRight) {
    // u lies midway between the two sides and t is the full jump, so left minus right is t. With u
    // = 10 and t = 4 the sides get 12 and 8.
    const double u = dbctrlpotential(layer, i, z);
    const double t = dbelementpotential(i, z) + QvDb.constantJump[i];
    phiLeft = u + 0.5 * t;
    phiRight = u - 0.5 * t;
}

// What dbprepare gives a doublet from the aquifer: the properties and constants on its sides.
struct SideData {
    double kLeft = 0.0, thicknessLeft = 0.0, baseLeft = 0.0;
    double kRight = 0.0, thicknessRight = 0.0, baseRight = 0.0;
    double leftConstant = 0.0;
    double constantJump = 0.0;
    // Exact comparison, member by member. A NaN in any member makes two otherwise equal sets
    // differ, so dbprepared then answers false.
    bool operator==(const SideData&) const = default;
};

SideData sideDataOf(int i) {
    const QvDbRecord& s = QvDb;
    const int layer = s.layer[i];
    const Complex z1 = s.ends[i][0];
    const Complex z2 = s.ends[i][1];
    // A doublet on no side of a polygon entry sees the aquifer's own properties and constants on
    // both sides, taken beside its midpoint as for a side of an entry (ten node tolerances off).
    const double offset = 10.0 * QvAq.nodeTolerance;
    const Complex zl = zglobal(Complex(0.0, offset), z1, z2);
    const Complex zr = zglobal(Complex(0.0, -offset), z1, z2);
    SideData d;
    d.kLeft = aqpermeability(layer, zl);
    d.thicknessLeft = aqthickness(layer, zl);
    d.baseLeft = aqbase(layer, zl);
    d.kRight = aqpermeability(layer, zr);
    d.thicknessRight = aqthickness(layer, zr);
    d.baseRight = aqbase(layer, zr);
    d.leftConstant = aqconstantsum(layer, zl);
    // Without the aquifer solve flag the jump of the sampled constants is taken as zero.
    d.constantJump = isTrue(lfaqsolve()) ? d.leftConstant - aqconstantsum(layer, zr) : 0.0;
    const double leftConstant = d.leftConstant;
    // The sampled values go into the call as defaults, so they have to be set before it. The flag
    // is read back afterwards to learn whether the doublet was found on a side.
    Logical none = kTrue;
    aqsideproperties(layer, z1, z2, none, d.kLeft, d.thicknessLeft, d.baseLeft, d.kRight,
                     d.thicknessRight, d.baseRight, d.leftConstant, d.constantJump);
    // Off every side the routine clears the left constant before it reports that it found none.
    if (isTrue(none)) d.leftConstant = leftConstant;
    return d;
}

SideData storedSideData(int i) {
    const QvDbRecord& s = QvDb;
    // The values are matched to SideData by position. They are all doubles, so a swapped pair
    // would compile and make dbprepared compare the wrong quantities.
    return {s.kLeft[i],          s.thicknessLeft[i], s.baseLeft[i],     s.kRight[i],
            s.thicknessRight[i], s.baseRight[i],     s.leftConstant[i], s.constantJump[i]};
}

void prepareSides(int i) {
    QvDbRecord& s = QvDb;
    // A member added to SideData must be stored here and read back in storedSideData, or
    // dbprepared cannot compare it properly.
    const SideData d = sideDataOf(i);
    s.kLeft[i] = d.kLeft;
    s.thicknessLeft[i] = d.thicknessLeft;
    s.baseLeft[i] = d.baseLeft;
    s.kRight[i] = d.kRight;
    s.thicknessRight[i] = d.thicknessRight;
    s.baseRight[i] = d.baseRight;
    s.leftConstant[i] = d.leftConstant;
    s.constantJump[i] = d.constantJump;
}

// Control point j of doublet i: the Chebyshev nodes of the element, from its first end point to
// its second, none at an end.
Complex controlPointOf(int i, int j) {
    const QvDbRecord& s = QvDb;
    const int c = s.controlCount[i];
    // The minus sign makes the points run from the first end to the second. For two points x is
    // -0.707 and 0.707; for three it is -0.866, 0 and 0.866.
    const double x = -std::cos((2.0 * j - 1.0) * std::numbers::pi / (2.0 * c));
    return zglobal(Complex(x, 0.0), s.ends[i][0], s.ends[i][1]);
}

}  // namespace

DoubletSides dbsides(int layer, int i, Complex z) {
    // The potentials are not raised to the dry limit here, as dbeqcount does for its rows, so the
    // checks see what the solution really gives.
    DoubletSides sides;
    sidePotentials(layer, i, z, sides.phiLeft, sides.phiRight);
    sides.headLeft = headLeftOf(layer, i, z, sides.phiLeft);
    sides.headRight = headRightOf(layer, i, z, sides.phiRight);
    return sides;
}

void dbprepare() {
    QvDbRecord& s = QvDb;
    for (int i = 1; i <= s.count; ++i) prepareSides(i);
    dbpreparecolumns();
    for (int i = 1; i <= s.count; ++i) {
        for (int j = 1; j <= s.controlCount[i]; ++j)
            s.controlPoints[i][j - 1] = controlPointOf(i, j);
    }
}

bool dbprepared() {
    const QvDbRecord& s = QvDb;
    for (int i = 1; i <= s.count; ++i) {
        // Recomputes with the functions dbprepare uses and compares exactly, without a tolerance.
        // Nothing is written, and an empty table counts as prepared.
        if (storedSideData(i) != sideDataOf(i)) return false;
        for (int j = 1; j <= s.controlCount[i]; ++j) {
            if (s.controlPoints[i][j - 1] != controlPointOf(i, j)) return false;
        }
    }
    return true;
}

void dbeqcount(int firstLayer, int lastLayer, ControlPointTable& table) {
    QvDbRecord& s = QvDb;
    if (s.count == 0) return;
    s.familyFirstRow = table.nCp + 1;
    // controlValues is filled from entry 1 in visiting order. dbeqknown reads it back with a
    // counter of its own, so both must pass the same control points in the same order.
    int k = 0;
    forDoublets(firstLayer, lastLayer, [&](int layer, int e) {
        s.firstRow[e] = table.nCp + 1;
        for (int j = 1; j <= s.controlCount[e]; ++j) {
            const Complex z = s.controlPoints[e][j - 1];
            double phiLeft = 0.0;
            double phiRight = 0.0;
            sidePotentials(layer, e, z, phiLeft, phiRight);
            // Both potentials are raised to the dry limit before the heads are taken, so a side
            // counts as dry below when its potential equals that limit.
            const double dry = mnpotentialdry(layer, z);
            if (phiRight < dry) phiRight = dry;
            if (phiLeft < dry) phiLeft = dry;
            const double hLeft = headLeftOf(layer, e, z, phiLeft);
            const double hRight = headRightOf(layer, e, z, phiRight);
            double tLeft = 0.0;
            double tRight = 0.0;
            if (phiLeft > dry && phiRight > dry) {
                // With both sides wet the row is linearised about a single head, the left one.
                // Both transmissivities are taken there, and the right potential is replaced by
                // the one that this head gives with the right side's properties, so the saved pair
                // meets the condition of equal heads.
                tLeft =
                    aqtransmissivityofhead(hLeft, s.kLeft[e], s.thicknessLeft[e], s.baseLeft[e]);
                tRight =
                    aqtransmissivityofhead(hLeft, s.kRight[e], s.thicknessRight[e], s.baseRight[e]);
                phiRight =
                    vqphifromhead(layer, z.real(), z.imag(), s.baseRight[e] + s.thicknessRight[e],
                                  hLeft, s.kRight[e], s.thicknessRight[e], s.baseRight[e]);
            } else if (!(phiRight > dry)) {
                // The right side is dry, or both are. tRight stays 0, which reduces the row to
                // tLeft times (right potential - dry) = 0: it holds the right side at the dry
                // limit.
                tLeft =
                    aqtransmissivityofhead(hLeft, s.kLeft[e], s.thicknessLeft[e], s.baseLeft[e]);
                phiRight = dry;
            } else {
                // Only the left side is dry, so the roles are reversed: tLeft stays 0 and the row
                // holds the left potential at the dry limit. The saved jump then has no effect,
                // because dbeqknown multiplies it by tLeft.
                phiRight = aqphiofhead(hRight, s.kRight[e], s.thicknessRight[e], s.baseRight[e]);
                tRight = aqtransmissivityofhead(hRight, s.kRight[e], s.thicknessRight[e],
                                                s.baseRight[e]);
                phiLeft = dry;
            }
            // The constants already supply part of the jump, so the third value is what the
            // strengths have to add. Sides of 12 and 8 with a constant jump of 1 leave 3.
            s.controlValues[static_cast<std::size_t>(++k)] = {
                phiLeft, tLeft, phiLeft - phiRight - s.constantJump[e]};
            const int c = table.add();
            table.zCp[c] = z;
            table.iCpLayer[c] = layer;
            // This factor weights the potential common to both sides, and rCpFactor2 weights the
            // element's own jump, half of which belongs to each side. Transmissivities of 2 on the
            // left and 3 on the right give 1 and 2.5.
            table.rCpFactor[c] = tRight - tLeft;
            table.zCp2[c] = z;
            table.iCpLayer2[c] = layer;
            table.rCpFactor2[c] = 0.5 * (tRight + tLeft);
            table.iCpKind[c] = kCodePotential;
        }
        s.lastRow[e] = table.nCp;
        table.closeBlock(s.order[e]);
    });
    s.familyLastRow = table.nCp;
}

void dbeqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter) {
    const QvDbRecord& s = QvDb;
    std::size_t k = 0;
    forDoublets(1, layers, [&](int layer, int e) {
        for (int j = 1; j <= QvDb.controlCount[e]; ++j) {
            // The table counts rows from 1 and known from 0. With counter at 4, row 5 is read and
            // known[4] is written.
            const auto row = static_cast<std::size_t>(counter + 1);
            const Complex z = table.zCp[row];
            // f includes half the constant jump, as the left potential does in sidePotentials,
            // because the row is written relative to the left side.
            const double f = dbctrlpotentiallayer(layer, e, z) + 0.5 * s.constantJump[e];
            const DoubletControlValues& v = s.controlValues[++k];
            // With factor 1, phiLeft 12, f 5.5, left transmissivity 2 and jump 3 the known value
            // is 6.5 + 6 = 12.5.
            known[static_cast<std::size_t>(counter)] =
                table.rCpFactor[row] * (v.phiLeft - f) + v.transmissivityLeft * v.jump;
            ++counter;
        }
    });
}

void dbeqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows) {
    const QvDbRecord& s = QvDb;
    if (s.count == 0) return;
    const auto i = static_cast<std::size_t>(cp);
    table.lCpFlag[i] = toLogical(cp >= s.familyFirstRow && cp <= s.familyLastRow);
    forDoublets(1, layers, [&](int layer, int e) {
        // firstRow and lastRow come from dbeqcount, so the rows must have been counted before
        // coefficients are asked for.
        const bool own = cp >= s.firstRow[e] && cp <= s.lastRow[e];
        for (int q = 1; q <= QvDb.order[e]; ++q) {
            const int c = rows.add(column);
            if (own && std::abs(table.iCpKind[i]) == kCodePotential) {
                // On its own control points a doublet enters through its jump, weighted by the
                // mean transmissivity. The continue keeps it out of the general influence below,
                // in line with sidePotentials, where the element's own part is added as plus and
                // minus half the jump.
                rows.rRow1[static_cast<std::size_t>(c)] =
                    dbbasis(e, q, table.zCp[i]) * table.rCpFactor2[i];
                rows.lUnkFlag[static_cast<std::size_t>(c)] = kTrue;
                continue;
            }
            sounitcoefficients<Complex>(
                table, cp, layer, c, rows, [&](Complex z) { return dbpotentialbasis(e, q, z); },
                [&](Complex z) { return dbdischargebasis(e, q, z); });
        }
    });
}

void dbeqstore(int layers, std::span<const double> solution, int& counter) {
    forDoublets(1, layers, [&](int, int e) {
        for (int q = 1; q <= QvDb.order[e]; ++q) {
            // The solution is read in the order in which dbeqrow asks for columns. Orders 3 and 2
            // with counter at 0 take entries 0 to 2 and 3 to 4, leaving counter at 5 for the next
            // reader.
            QvDb.strength[e][q - 1] = solution[static_cast<std::size_t>(counter++)];
        }
    });
    dbexpansions();
}

double dbaccuracy(Logical& converged, double accuracy) {
    converged = kTrue;
    const QvDbRecord& s = QvDb;
    if (s.count == 0) return 0.0;
    double largest = 0.0;
    double sum = 0.0;
    int n = 0;
    forDoublets(1, aqnlayers(), [&](int layer, int e) {
        for (int j = 1; j <= s.controlCount[e]; ++j) {
            const auto [phiLeft, phiRight, hLeft, hRight] =
                dbsides(layer, e, s.controlPoints[e][j - 1]);
            const double m = kDoubletThicknessMargin;
            // The head difference stands as the error unless the point fails the wet test and one
            // potential is at the floor.
            double err = std::abs(hLeft - hRight);
            const bool bothWet = hLeft > s.baseLeft[e] + m && hRight > s.baseRight[e] + m &&
                                 hLeft > s.baseRight[e] + m && hRight > s.baseLeft[e] + m;
            if (!bothWet && phiLeft <= kDoubletPotentialFloor) {
                // Equal heads cannot be asked for across a dry side. The error is then how far the
                // head on the other side stands above the dry side's base: base 5 and head 5.3
                // give 0.3.
                err = hRight > s.baseLeft[e]
                          ? std::abs(hRight - s.baseLeft[e])
                          : std::abs(aqheadofphi(std::abs(phiLeft), s.kLeft[e], s.thicknessLeft[e],
                                                 s.baseLeft[e]));
            } else if (!bothWet && phiRight < kDoubletPotentialFloor) {
                err = hLeft > s.baseRight[e]
                          ? std::abs(hLeft - s.baseRight[e])
                          : std::abs(aqheadofphi(std::abs(phiRight), s.kRight[e],
                                                 s.thicknessRight[e], s.baseRight[e]));
            }
            ++n;
            // A NaN error stays NaN in the sum and the largest error.
            if (!std::isnan(largest) && !(err <= largest)) largest = err;
            sum += err;
        }
    });
    // Without control points the mean is 0 instead of a division by zero.
    const double mean = n > 0 ? sum / n : 0.0;
    // A NaN mean (an undefined head) never reads as converged.
    converged = toLogical(mean <= accuracy);
    luwrite(
        kOutput,
        {"DOUBLET ITER:MAX ER,AV ER,ACC " + format::exponent(largest, 13, 5, {'D', 1}) +
         format::exponent(mean, 13, 5, {'D', 1}) + format::exponent(accuracy, 13, 5, {'D', 1})});
    // Whatever NaN the sum carries, the caller gets the standard quiet one.
    return std::isnan(mean) ? std::numeric_limits<double>::quiet_NaN() : mean;
}

std::optional<std::string> dbnonfinite() {
    // The search stops at the first hit in list order, so a single doublet is named even when
    // several are affected.
    for (int i = 1; i <= QvDb.count; ++i) {
        if (!zallfinite(QvDb.strength[i]) || !zallfinite(QvDb.far[i])) {
            return elementsite("DOUBLET", i);
        }
    }
    return std::nullopt;
}

void dbcontents(const Enclosure& enclosure, EnclosureContents& contents) {
    // The same layer is passed as first and last, so the walk covers the enclosure's layer alone.
    forDoublets(enclosure.layer(), enclosure.layer(),
                [&](int, int e) { contents.level(enclosure.polyline(QvDb.ends[e])); });
}

}  // namespace zyfon
