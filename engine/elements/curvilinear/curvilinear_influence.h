// Influence of curvilinear elements: the complex potential Omega and the discharge
// W = -dOmega/dz at z of one unit strength of an element (a node function F or G for IMU 1 value
// or 2 slope, a Chebyshev order, or the element's solved total series), and the layer sums the
// point evaluator calls.
//
// Every member evaluates Omega' = p(LAMBDA) LN + q(Z) near an arc or straight element and the
// 30-term Laurent series E1/Z + E2/Z^2 + ... (the Cauchy integral of p(LAMBDA) over the chord)
// beyond; on a tip element Omega' = s p(CHI) LN + q(CHI) when 2 |CHI - 0.5| <= 3.5, else
// f1/CHI + ... (12 or 30 terms). Omega is Omega'/(2 pi) for sink-type strings, cracks and drains
// and Omega'/(2 pi i) for the doublet-type (leaky and impermeable) strings. On the element the
// logarithms carry their cut and at its nodes finite node values; no member divides by zero for
// a point on its element.
//
// Where the series takes over on an arc or straight element. The series leaves out the terms
// from Z^-31 on: about 2 |Z|^-32 of the strength in dOmega'/dZ, which at |Z| = 1.3 is up to about
// 1e-4 of J/L in the discharge of a strength J on a chord L, and falls to double-precision
// rounding at kCuExactRadius = 2^(53/32) = 3.15. The near formula, on the other hand, cancels
// terms of about sum |p_k| |LAMBDA|^k |LN| to the small far value and loses their rounding, which
// grows with |Z|, with the order and with the arc's curvature (order 12 on an arc of |G| = 1/2:
// 3e-4 of J/L at |Z| = 2).
// One rule says which form an element takes between: the series' error is a part of the element's
// jump J (of J/L in the discharge), and it matters where J is large beside the water the element's
// rows set.
// - A sink's jump is the water it takes out along it, a drain's the water it takes in and gives
//   back: their rows (heads, potentials, discharges given or drawn through a resistance) are met
//   to that part of their own water. They take the near formula for |Z| <= 1.3 and the series
//   beyond.
// - A wall's jump is the level difference across it, about T times the head difference, whatever
//   water passes: J/(k c) through a leaky wall, none through an impermeable one. A crack's is the
//   water inside it, T/(k L) times the aquifer's flow along it, which its rows set. Each element
//   then misses a fixed share of J in the conditions of its neighbours: round a closed wall, whose
//   jump is nearly the same all round and carries no water, those shares cross the wall and add
//   up with the number of elements (an impermeable circle of n arcs, 30 m of head outside and a
//   head well inside, passed 0.5 to 14 of the 3872 the well draws without it as n went from 24 to
//   192), and the field steps on every switch circle. The elements of walls and cracks take, for
//   1.3 < |Z| <= 3.15, the formula whose estimated error in dOmega'/dZ is the smaller: the near
//   formula's rounding or the series' truncation (from its last two coefficients). Beyond 3.15
//   the series is exact to rounding. The stored series stay 30 terms long, and so do the
//   solution files.
// Tips keep their bound: at the free end of an open wall the form of the jump, not the series,
// limits how well the condition is met.
//
// A total discharge Q of a string acts about its start node n: Q (ln((z - z_n)/r0)/(2 pi) +
// F_1(z)), with r0 = 1e-4 times the chord lengths next to the node; inside r0 the logarithm is
// left out and W is 0.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

// count pool values from start (none for count <= 0): a series of the real or the complex pool.
std::vector<double> curealblock(std::int32_t start, std::int32_t count);
std::vector<Complex> cucomplexblock(std::int32_t start, std::int32_t count);

// Arc or straight elements.
Complex PFCUBF(Complex z, std::int32_t e, int imu);
Complex PFCUBG(Complex z, std::int32_t e, int imu);
Complex cupotorder(Complex z, std::int32_t e, int order);
Complex cupotsolved(Complex z, std::int32_t e);
Complex PWCUBF(Complex z, std::int32_t e, int imu);
Complex PWCUBG(Complex z, std::int32_t e, int imu);
Complex cudisorder(Complex z, std::int32_t e, int order);
Complex cudissolved(Complex z, std::int32_t e);

// Tip elements. PFTPBF and PWTPBF (the free end's slope) end the program for IMU 1.
Complex PFTPBF(Complex z, std::int32_t e, int imu);
Complex PFTPBG(Complex z, std::int32_t e, int imu);
Complex cupotordertip(Complex z, std::int32_t e, int order);
Complex cupotsolvedtip(Complex z, std::int32_t e);
Complex PWTPBF(Complex z, std::int32_t e, int imu);
Complex PWTPBG(Complex z, std::int32_t e, int imu);
Complex cudisordertip(Complex z, std::int32_t e, int order);
Complex cudissolvedtip(Complex z, std::int32_t e);

// The total-discharge function about node n (the start node of element n).
Complex cupotnode(Complex z, std::int32_t n, int imu);
Complex cudisnode(Complex z, std::int32_t n, int imu);

// Layer sums: the strings the solver computes (direct), the given strings and the quick drains'
// total discharges (one-layer path), all strings (superblock path; the box is not used).
Complex cupotential(int layer, Complex z);
Complex cudischarge(int layer, Complex z);
Complex cupotgiven(int layer, Complex z);
Complex cudisgiven(int layer, Complex z);
Complex cupotall(int box, int layer, Complex z);
Complex cudisall(int box, int layer, Complex z);

// Influence of one unknown: a unit node strength IMU at node n (with `total`, a unit total
// discharge of the string acting about n), or a unit coefficient of an order of element e.
Complex cupotnodecoefs(Complex z, std::int32_t n, int imu, bool total);
Complex cudisnodecoefs(Complex z, std::int32_t n, int imu, bool total);
Complex cupotordercoef(Complex z, std::int32_t e, int order);
Complex cudisordercoef(Complex z, std::int32_t e, int order);

}  // namespace zyfon
