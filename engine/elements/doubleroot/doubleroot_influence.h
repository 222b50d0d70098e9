// The double-root elements' influence functions.
//
// Precision: single (ComplexF), as the family is declared; the point sums add to the
// single-precision part of the total. Omega = Phi + i Psi, W = Qx - i Qy.
//
// The map. With Z = (2z - z1 - z2)/(z2 - z1) the element's local coordinate and R the module's
// radius, zeta = R (Z + sqrt(Z - 1) sqrt(Z + 1)) with principal square roots: the plane cut along
// the element goes to |zeta| >= R, a point on the element to |zeta| = R, its left side (Im Z > 0)
// to the upper half of the circle and its right side to the conjugate point. The inverse is
// Z = (zeta/R + R/zeta)/2, and dzeta/dz = 4 R zeta^2 / ((z2 - z1)(zeta^2 - R^2)), infinite at the
// end points (zeta = +-R).
//
// The element function, with w = 1/zeta, the n polynomial coefficients c and the pole
// coefficients b(j, 1..m) of the poles p_j = rho exp(i pi (j - 1)/(P - 1)):
//   F = [canal: c(n) log(zeta)/(2 pi)] + sum_k c(k) w^k
//       + sum_j [ p_j sum_k b(j,k) (zeta - p_j)^-k + conj(p_j) sum_k conj(b(j,k)) (zeta - conj
//       p_j)^-k ]
// (the canal's series has n - 1 terms). Omega = -i F for leaky and impermeable walls, F otherwise;
// W = -(dOmega/dzeta)(dzeta/dz). At an end point the discharge is infinite (not a number).
#pragma once

#include "engine/base/types.h"

namespace zyfon {

ComplexF drzeta(ComplexF z, ComplexF z1, ComplexF z2);
// The point z of element i with that zeta.
ComplexF drzfromzeta(int i, ComplexF zeta);
ComplexF drdzetadz(ComplexF zeta, ComplexF z1, ComplexF z2);

// Position of pole j of element i in the zeta plane. A pole number above the element's poles, or
// an element with exactly one pole, gets "ILLEGAL NUMBER OF POLES IN CFDRDL" or "ILLEGAL CALL IN
// CFDRDL" on the error unit and the answer 0, so that the element's pole terms vanish.
ComplexF CFDRDL(int i, int j);

// Mode 1: the complex discharge of element i at z; any other mode: its complex potential.
ComplexF drelementinfluence(int mode, int i, ComplexF z);
// Sums over one (kind, layer) group (the kind by its number, drkindnumber), and over the kinds of
// a layer (the point hooks).
ComplexF drpotentialgroup(int kind, int layer, ComplexF z);
ComplexF drdischargegroup(int kind, int layer, ComplexF z);
ComplexF drpotential(int layer, ComplexF z);
ComplexF drdischarge(int layer, ComplexF z);

// The influence of unknown u (1..C) of element i with unit value at the mapped point zeta: mode
// 0 the potential, 1 the discharge. Without the factor -i of the walls (the rows apply it).
ComplexF drbasis(int mode, int i, int u, ComplexF zeta);
// One polynomial term k (log(zeta)/(2 pi) for a canal's last), and one pole term of order k
// (part 1: unit real coefficient, 2: unit imaginary coefficient) with its image; potential, and
// d/dzeta of it.
ComplexF drpolypotential(int i, int k, ComplexF zeta);
ComplexF drpolyderivative(int i, int k, ComplexF zeta);
ComplexF drpolepotential(int part, int k, ComplexF pole, ComplexF zeta);
ComplexF drpolederivative(int part, int k, ComplexF pole, ComplexF zeta);

// The family's unknowns: the sum of the elements' control points.
int drnunknowns();

}  // namespace zyfon
