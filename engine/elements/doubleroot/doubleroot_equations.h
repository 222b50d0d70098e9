// The double-root elements' part of the solution: control points, known values, rows and the
// storing of the coefficients. The conditions are linear, so the family has no accuracy hook.
//
// Every element gives as many rows as it has unknowns (its control points C); all rows of the
// family form one square block. The condition of each kind at its control points:
//   crack (code 4): Re(W e) + J k / T = 0 on the element, e the element's direction, J the jump
//     of the stream function across it, T the crack's transmissivity: the flow along the crack;
//   canal (code 1): Phi = the potential of the canal's head at its midpoint;
//   leaky wall (code 3): Im(W e) - J / (k c) = 0, J the jump of the potential, c the resistance:
//     the flow through the wall;
//   drain (code -1): Phi = Phi at the first end point;
//   impermeable wall (code -2): Psi = Psi at the first end point.
// Cracks and leaky walls take their points from z1 + t L to z2 - t L (t the module's tolerance,
// L = z2 - z1), evenly, or the midpoint alone; drains and walls take z1 + j L / C, j = 1..C, the
// first end point being the reference.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

struct ControlPointTable;
struct PartialRows;

// Control point j (1..C) of element i.
ComplexF drcontrolpoint(int i, int j);

void DRPZC(int firstLayer, int lastLayer, ControlPointTable& table);
void dreqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter);
void dreqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows);
void dreqstore(int layers, std::span<const double> solution, int& counter);

// The impermeable and leaky walls as walls (enclosure_geometry.h), and what the elements do in an
// enclosure: a canal balances where it lies, a drain across the wall ties the levels of its two
// sides; the other kinds take out nothing and fix no level.
void drwalls(const WallVisitor& visit);
void drcontents(const Enclosure& enclosure, EnclosureContents& contents);

// The first double-root element with a coefficient that is not a finite number; nullopt when
// there is none.
std::optional<std::string> drnonfinite();

}  // namespace zyfon
