// The curvilinear strings in the solution. Every string that is not of given strength carries
// unknowns (node strengths where the node's flags are set, the total discharge when it is
// unknown, the elements' Chebyshev coefficients) and one block of conditions per group of them:
// a node block per flagged node (not the closing node of a closed string) with the control points
// on the elements next to the node, a total-discharge block with those on the start node's
// element, and an element block per element with orders, with the element's control points. A
// control point takes part in every block whose unknowns it determines.
//
// Conditions by kind: leaky (1), impermeable (2) and left discharge (8) the discharge normal to
// the string, crack (3) the discharge along it, drain and qdrain (4, 5) the potential at the
// point minus that at the string's first control point (which carries no condition itself), head
// (6), resistance (9) and multi-resistance (10) the potential.
//
// A closed impermeable string meets its conditions for any constant jump added all along it (the
// level inside moves, nothing outside changes). When nothing inside or nothing outside it fixes
// the level of the head (enclosure_geometry.h), its first node's block takes one condition more, of
// code 5 at the first node: the mean of the jump along the string is zero, the limit of a leaky
// wall of uniform resistance as the resistance grows. The level inside is then the mean of the
// level outside along the string.
//
// Resistance strings: r = resistance x transmissivity at a control point, c the resistance, hu
// the head the transmissivity was taken at; the condition reads
//   Phi + r x (strength derivative along the string)/width = Phi(hu) + r (h - hu)/c + r L
// with L the leakage of the other families. After the first solution the heads computed by it
// replace the specified heads (the transmissivity, the choice of a multi-resistance string).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

struct ControlPointTable;
struct PartialRows;

// Resistance factor of a unit strength: minus the derivative along element e at z of the
// strength's jump, over the width at control point c (node strength IMU of node i, the total
// discharge about start node j, order r of element j).
double curesfactor(Complex z, std::int32_t e, std::int32_t i, int imu, std::int32_t c);
double curesfactortotal(Complex z, std::int32_t e, std::int32_t j, int imu, std::int32_t c);
double curesfactororder(Complex z, std::int32_t e, std::int32_t j, int r, std::int32_t c);
// Resistance times transmissivity at control point c of a resistance (9) or multi-resistance (10)
// string; records the head used (mode 1: only the specified head, mode 2 also a computed one);
// mode 0 takes the head recorded for c and records none.
double curesrhs(Complex z, int layer, int kind, std::int32_t c, int mode);
// Leakage through the resistance strings of the layer at control point c (on element e at z).
double curessum(Complex z, std::int32_t e, int layer, std::int32_t c);

void cueqcount(int firstLayer, int lastLayer, ControlPointTable& table);
void cueqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter);
void cueqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows);
void cueqstore(int layers, std::span<const double> solution, int& counter);
// The resistance strings' report: the largest |(head difference/resistance - leakage)/average
// leakage|. Returns it (NaN when undefined, 0 without resistance strings).
double cuaccuracy(Logical& converged, double accuracy);

// The impermeable strings as walls (enclosure_geometry.h), and what the strings do in an enclosure:
// a discharge-specified drain or a given string inside takes out its total discharge, one across
// the wall is not accounted for; a head, left-discharge, resistance or multi-resistance string
// balances where it lies; a drain or a discharge-specified drain across the wall ties the levels
// of its two sides.
void cuwalls(const WallVisitor& visit);
void cucontents(const Enclosure& enclosure, EnclosureContents& contents);

// The first string with a node strength, total discharge or element coefficient that is not a
// finite number, named by its number and key; nullopt when there is none.
std::optional<std::string> cunonfinite();

}  // namespace zyfon
