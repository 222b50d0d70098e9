/*
 * Builds the double-root elements' share of the linear system and takes its answer back into QvDr.
 * DRPZC lays out the control points, dreqknown fills in their known values, dreqrow adds the
 * elements' columns to one row at a time, and dreqstore unpacks the solution into the coefficients
 * that drbasis numbers. No index table links these steps: they agree because they take the
 * elements in one common order and count controlPoints entries for each, so a change of order in
 * one must be made in the others. drnonfinite, drwalls and drcontents only read the record.
 */
#include "engine/elements/doubleroot/doubleroot_equations.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/command/linegate.h"
#include "engine/elements/doubleroot/doubleroot_influence.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/registry.h"
#include "engine/numerics/complex_helpers.h"
#include "engine/solver/equations.h"
#include "engine/solver/row_builders.h"

namespace zyfon {

namespace {

constexpr ComplexF kDrEquationI{0.0f, 1.0f};
constexpr float kOnElement = 1e-5f;  // |zeta| within this fraction of R: the point is on it

// The conditions of these two kinds are on the discharge, which is infinite at the element's ends,
// so their control points must keep off both end points.
bool pulledIn(DoubleRootKind kind) {
    return kind == DoubleRootKind::kCrack || kind == DoubleRootKind::kLeakyWall;
}

// These kinds compare a control point with the first end point. The list must stay in step with
// the negative codes of conditionCode, because DRPZC sets the code, the second factor and the
// second point separately.
bool referenced(DoubleRootKind kind) {
    return kind == DoubleRootKind::kDrain || kind == DoubleRootKind::kImpermeableWall;
}

int conditionCode(DoubleRootKind kind) {
    switch (kind) {
        case DoubleRootKind::kCrack:
            return kCodeDischargeRe;
        case DoubleRootKind::kCanal:
            return kCodePotential;
        case DoubleRootKind::kLeakyWall:
            return kCodeDischargeIm;
        case DoubleRootKind::kDrain:
            return -kCodePotential;
        default:
            return -kCodeStreamFunction;
    }
}

// Unit vector from the first end to the second; the ends must differ, or this divides by zero.
// With W = Qx - i Qy, the real part of W times this vector is the flow along the element and the
// imaginary part the flow across it from left to right.
ComplexF direction(int i) {
    const DoubleRootElement& e = QvDr.element[i];
    const ComplexF d = e.ends[1] - e.ends[0];
    return d / std::abs(d);
}

// The factor of the walls' potential.
ComplexF factor(int i) {
    // The basis functions take conjugate values on the two sides of the element, so their real
    // part is continuous there and their imaginary part jumps. The factor -i turns a + bi into b -
    // ai, which gives a wall's potential the jump and leaves its stream function continuous; the
    // other kinds keep a continuous potential.
    const DoubleRootKind kind = drelementkind(i);
    return kind == DoubleRootKind::kLeakyWall || kind == DoubleRootKind::kImpermeableWall
               ? -kDrEquationI
               : ComplexF{1.0f, 0.0f};
}

// The jump of unknown u of element i across the element at the mapped point zeta (on the
// element): the imaginary part on the left side minus that on the right, without the factor.
float jump(int i, int u, ComplexF zeta) {
    // A point on the element may map to either half of the circle, so the left side is picked by
    // the sign of the imaginary part. Example: a crack's unknown 1 is 1/zeta; with R = 2 and zeta
    // = 2i it is -0.5i on the left and 0.5i on the right, a jump of -1.
    const ComplexF left = zeta.imag() < 0.0f ? std::conj(zeta) : zeta;
    return drbasis(0, i, u, left).imag() - drbasis(0, i, u, std::conj(left)).imag();
}

}  // namespace

ComplexF drcontrolpoint(int i, int j) {
    const DoubleRootElement& e = QvDr.element[i];
    const DoubleRootKind kind = drelementkind(i);
    const float t = pulledIn(kind) ? QvDr.tolerance : 0.0f;
    const ComplexF d = e.ends[1] - e.ends[0];
    const ComplexF zs = e.ends[0] + t * d;
    const ComplexF ze = e.ends[1] - t * d;
    const int c = e.controlPoints;
    // j = 0 would be the reference point itself, where the condition reads 0 = 0. With C = 4 the
    // points lie at 1/4, 1/2, 3/4 and the full length; with C = 1 the single point is the second
    // end, not the midpoint.
    if (referenced(kind)) return zs + static_cast<float>(j) * ((ze - zs) / static_cast<float>(c));
    // Taken apart because the spacing below divides by C - 1. For a crack from 0 to 100 with
    // tolerance 0.001, C = 3 gives 0.1, 50 and 99.9; a canal gives 0, 50 and 100.
    if (c == 1) return zs + (ze - zs) / 2.0f;
    return zs + static_cast<float>(j - 1) * ((ze - zs) / static_cast<float>(c - 1));
}

void DRPZC(int firstLayer, int lastLayer, ControlPointTable& table) {
    if (QvDr.count == 0) return;
    // A return inside the visitor ends one visit only, so this flag carries the stop through the
    // group, kind and layer loops. After a stop the block is not closed, though the points added
    // before it stay in the table.
    bool stopped = false;
    for (int layer = firstLayer; layer <= lastLayer && !stopped; ++layer) {
        for (const DoubleRootKind kind : kDrKinds) {
            if (stopped) break;
            drforgroup(kind, layer, [&](int i) {
                if (stopped) return;
                const DoubleRootElement& e = QvDr.element[i];
                if (e.controlPoints <= 0) {
                    luwrite(kErrors, {"ILLEGAL NR OF CONTROL POINTS IN DRPZC"});
                    stopped = true;
                    return;
                }
                const DoubleRootKind k = drelementkind(i);
                for (int j = 1; j <= e.controlPoints; ++j) {
                    const int c = table.add();
                    table.zCp[c] = Complex(drcontrolpoint(i, j));
                    table.iCpLayer[c] = e.layer;
                    table.iCpLayer2[c] = e.layer;
                    table.rCpFactor[c] = 1.0;
                    table.rCpFactor2[c] = referenced(k) ? 1.0 : 0.0;
                    // The second point has two meanings: a direction for cracks and leaky walls,
                    // and the reference point for drains and impermeable walls, where the second
                    // factor is 1. A canal uses neither and gets zeros.
                    table.zCp2[c] = pulledIn(k)     ? Complex(direction(i))
                                    : referenced(k) ? Complex(e.ends[0])
                                                    : Complex{};
                    table.iCpKind[c] = conditionCode(k);
                }
            });
        }
    }
    if (stopped) return;
    table.closeBlock();
}

// Writes one value per control point, in the order in which DRPZC added the points; counter runs
// on from the caller's position. Each value is the condition's target less what the mn functions
// give at the point.
void dreqknown(int layers, const ControlPointTable&, std::span<double> known, int& counter) {
    drforelements(layers, [&](int i) {
        const DoubleRootElement& e = QvDr.element[i];
        const int layer = e.layer;
        const DoubleRootKind kind = drelementkind(i);
        float phiHead = 0.0f;
        if (kind == DoubleRootKind::kCanal) {
            phiHead = aqphifromheadsp(layer, e.head, 0.5f * (e.ends[0] + e.ends[1]));
        }
        // As with zCp2 in DRPZC, d is a direction or a reference point depending on the kind. The
        // canal's case does not read it.
        const Complex d = pulledIn(kind) ? Complex(direction(i)) : Complex(e.ends[0]);
        for (int j = 1; j <= e.controlPoints; ++j) {
            const Complex z(drcontrolpoint(i, j));
            double value = 0.0;
            switch (kind) {
                case DoubleRootKind::kCrack:
                    value = -(d * mndischargelayer(layer, z)).real();
                    break;
                case DoubleRootKind::kCanal:
                    value = phiHead - mnpotentiallayer(layer, z).real();
                    break;
                case DoubleRootKind::kLeakyWall:
                    value = -(d * mndischargelayer(layer, z)).imag();
                    break;
                case DoubleRootKind::kDrain:
                    // Phi(z) = Phi(first end) with the known parts moved to the right gives the
                    // reference value less the value at the point. The impermeable wall does the
                    // same with the stream function.
                    value = mnpotentiallayer(layer, d).real() - mnpotentiallayer(layer, z).real();
                    break;
                default:
                    value = mnpotentiallayer(layer, d).imag() - mnpotentiallayer(layer, z).imag();
                    break;
            }
            known[static_cast<std::size_t>(counter++)] = value;
        }
    });
}

// Adds one column per unknown of each element to row cp, whose condition is read from the table
// alone. The columns follow drbasis's numbering of u, which dreqstore relies on when it reads the
// solution.
void dreqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows) {
    table.lCpFlag[cp] = kFalse;
    const int code = table.iCpKind[static_cast<std::size_t>(cp)];
    const ComplexF z(table.zCp[static_cast<std::size_t>(cp)]);
    const int rowLayer = table.iCpLayer[static_cast<std::size_t>(cp)];
    drforelements(layers, [&](int i) {
        const DoubleRootElement& e = QvDr.element[i];
        const ComplexF g = factor(i);
        // The jump term belongs to the condition of the column's own kind: a crack's flow along
        // it (code 4) or a leaky wall's flow through it (code 3).
        const DoubleRootKind kind = drelementkind(i);
        const bool jumpTerm = e.layer == rowLayer &&
                              ((code == kCodeDischargeRe && kind == DoubleRootKind::kCrack) ||
                               (code == kCodeDischargeIm && kind == DoubleRootKind::kLeakyWall));
        const ComplexF zeta = drzeta(z, e.ends[0], e.ends[1]);
        // On the element |zeta| equals R up to rounding, hence a band relative to R. Beside the
        // middle of an element 200 long it reaches about 0.001 to either side. The test uses the
        // point's position, not its owner, so a point that lies on another crack of the same layer
        // gets that crack's jump as well.
        const bool onElement =
            jumpTerm && std::abs(std::abs(zeta) - QvDr.radius) <= kOnElement * QvDr.radius;
        for (int u = 1; u <= e.controlPoints; ++u) {
            const int c = rows.add(column);
            sounitcoefficients<ComplexF>(
                table, cp, e.layer, c, rows,
                [&](ComplexF p) { return g * drbasis(0, i, u, drzeta(p, e.ends[0], e.ends[1])); },
                [&](ComplexF p) { return g * drbasis(1, i, u, drzeta(p, e.ends[0], e.ends[1])); });
            if (!onElement) continue;
            const float k = aqpermeabilitysp(rowLayer, z);
            const float j = jump(i, u, zeta);
            if (code == kCodeDischargeIm) {
                // The resistance, and below it the transmissivity, is a divisor and must not be
                // zero. With a jump of -1, k = 10 and resistance 5 the coefficient grows by 0.02;
                // for a crack with k = 10 and transmissivity 100 it falls by 0.1.
                rows.rRow1[static_cast<std::size_t>(c)] -= j / (k * e.resistance);
            } else {
                rows.rRow1[static_cast<std::size_t>(c)] += j * k / e.transmissivity;
            }
        }
    });
}

// Reads controlPoints numbers per element, the polynomial first and then the poles. With 3
// polynomial terms, pole order 2 and 3 poles that is 3 + 2 + 4 + 2 = 11 numbers, which fill 3 real
// and 6 complex coefficients.
void dreqstore(int layers, std::span<const double> solution, int& counter) {
    QvDrRecord& s = QvDr;
    const auto next = [&] {
        return static_cast<float>(solution[static_cast<std::size_t>(counter++)]);
    };
    drforelements(layers, [&](int i) {
        const DoubleRootElement& e = s.element[i];
        for (int k = 0; k < e.polynomialOrder; ++k) {
            s.polynomial[static_cast<std::size_t>(s.polynomialStart[i] + k)] = next();
        }
        const int m = e.poleOrder;
        for (int j = 1; j <= e.poles; ++j) {
            // The first and last poles lie on the real axis and coincide with their images, so an
            // imaginary coefficient would cancel out there. They have no such unknown, and reading
            // one would shift all later coefficients.
            const bool real = j == 1 || j == e.poles;
            for (int k = 0; k < m; ++k) {
                const float re = next();
                const float im = real ? 0.0f : next();
                s.pole[static_cast<std::size_t>(s.poleStart[i] + (j - 1) * m + k)] = {re, im};
            }
        }
    });
}

std::optional<std::string> drnonfinite() {
    const QvDrRecord& s = QvDr;
    for (int i = 1; i <= s.count; ++i) {
        const DoubleRootElement& e = s.element[i];
        // The two runs cover what dreqstore writes for the element; without poles the second run
        // is empty.
        const bool finite =
            zallfinite(std::span(s.polynomial)
                           .subspan(static_cast<std::size_t>(s.polynomialStart[i]),
                                    static_cast<std::size_t>(e.polynomialOrder))) &&
            zallfinite(std::span(s.pole).subspan(static_cast<std::size_t>(s.poleStart[i]),
                                                 static_cast<std::size_t>(e.poles * e.poleOrder)));
        if (!finite) return elementsite("DROOT", i, e.label.view());
    }
    return std::nullopt;
}

void drwalls(const WallVisitor& visit) {
    const QvDrRecord& s = QvDr;
    for (int i = 1; i <= s.count; ++i) {
        const DoubleRootElement& e = s.element[i];
        const DoubleRootKind kind = drelementkind(i);
        const bool leaky = kind == DoubleRootKind::kLeakyWall;
        if (!leaky && kind != DoubleRootKind::kImpermeableWall) continue;
        visit({.name = elementsite("DROOT", i, e.label.view()),
               .layer = e.layer,
               .points = {Complex(e.ends[0]), Complex(e.ends[1])},
               .fuzz = 0.0,
               .leaky = leaky});
    }
}

void drcontents(const Enclosure& enclosure, EnclosureContents& contents) {
    const QvDrRecord& s = QvDr;
    for (int i = 1; i <= s.count; ++i) {
        const DoubleRootElement& e = s.element[i];
        const DoubleRootKind kind = drelementkind(i);
        if (e.layer != enclosure.layer() ||
            (kind != DoubleRootKind::kCanal && kind != DoubleRootKind::kDrain)) {
            continue;
        }
        const std::array<Complex, 2> ends{Complex(e.ends[0]), Complex(e.ends[1])};
        const Place place = enclosure.polyline(ends);
        // A canal's strength has a term for each of its control points.
        if (kind == DoubleRootKind::kCanal) {
            // A canal that crosses the enclosure can have control points on both sides, so the
            // place of each point is passed along with that of the whole line.
            std::vector<Place> conditions;
            for (int j = 1; j <= e.controlPoints; ++j) {
                conditions.push_back(enclosure.point(Complex(drcontrolpoint(i, j))));
            }
            contents.balancing(place, elementsite("DROOT", i, e.label.view()), conditions);
        }
        // A drain holds the potential of its first end point: across the wall it ties the levels
        // of the two sides.
        if (kind == DoubleRootKind::kDrain && place == Place::kAcross) {
            contents.level(place);
        }
    }
}

}  // namespace zyfon
