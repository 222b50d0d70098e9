// A well of a well area element turned into Bessel wells: the boundary level of the WELL-AREL
// module (waboundary), and the Bessel wells of one element from the eigen-system results
// (wasystemwells).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/types.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/wellarea/wellarea_eigen.h"
#include "engine/elements/wellarea/wellarea_record.h"

namespace zyfon {

// Reads the well line "(X,Y,Q)[RADIUS][LABEL]" and runs the boundary level for a well in layer
// `layer`, bounded by polygon `poly` until a POLY of the level selects another.
void waboundary(int layer, int poly);

// The aquifer p of the eigen-system that holds a well in `layer`, for a system whose top aquifer
// is `top` and which has n aquifers; 0 when the layer lies outside the system.
int wasystemaquifer(int layer, int top, int n);

// Adds nb x nb Bessel wells (one per boundary bfirst.. and mode) for the results in QvWa;
// status 1 when 1000 wells would be exceeded (nothing added). `layer` is stored with the wells.
void wasystemwells(Logical confined, int layer, Complex centre, int bfirst, int nb, double q,
                   double r, const std::array<std::int32_t, 4>& label, int& status);

// Elements EXACT mode adds for a system of nb leaky boundaries: nb modes on every face of its
// aquifers but the bottom of the last and, when its top is closed (confined), the top of the
// first.
constexpr int waexactelements(int nb, bool confined) {
    const int aquifers = confined ? nb + 1 : nb;
    return (2 * aquifers - (confined ? 2 : 1)) * nb;
}
// The Bessel-well record holds the largest system the WELL-AREL module takes.
static_assert(kMaxBesselWells == std::max(waexactelements(kMaxWellAreaSystem, false),
                                          waexactelements(kMaxWellAreaSystem - 1, true)));

// EXACT mode: one element of the Bessel-well record per aquifer face of the system and mode, with
// the nodes of the face's polygon, omega = mu(j) and the discharge F(row, j) on a top face,
// G(row, j) on a bottom face, then the coefficient set-up of the record. The whole system is
// refused ("MAXIMUM NUMBER OF BESSEL WELLS") when the record cannot hold all its elements, and
// when a polygon has more sides than an element holds.
void wasystemexact(Logical confined, Complex centre, int bfirst, int nb, const BsslVector& mu,
                   const BsslMatrix& f, const BsslMatrix& g,
                   const WaArray<std::int32_t, kWellAreaBoundaries>& polyb, double r);

// The side fits (Chebyshev fits of order n = waorder of the kernel's jump along the part of a
// side within r0 lambda) miss a jump that peaks close to the well: the head jump left across the
// sides exceeds 1e-3 of the well's drawdown at 1 m where the well lies closer to a side (or its
// ends) than about 1.8 / n times the length of that part. Measured over sides, corners of 30 to
// 270 degrees, wells inside and outside and leakage factors from 1/90 to 4.5 times the side: at
// most 0.36 of the part for n = 5, 0.19 for n = 10, 0.091 for n = 20. A well closer than
// kWaSideClearance / n of the part to a side of a polygon of its system is refused with the
// distances (false); the part is taken for the widest circle of influence, that of the mode with
// the smallest mu.
inline constexpr double kWaSideClearance = 2.0;
bool wasidesclear(Complex centre, int bfirst, int nb);

// A new order of the side fits or a new r0 must keep every well entered clear of its sides as
// wasidesclear does at entry (a lower order needs more room, a larger r0 cuts longer parts):
// otherwise the first well that would come too close is named, with `kept` ("TERMS STAYS ...")
// at the end of the message, and the result is false.
bool waexistingwellsclear(int order, double r0, const std::string& kept);

// The modes at the well. Its conditions give a mode of decay factor mu the flow Q / (x K1(x)) of
// the plain polynomial, x = mu R, and its strength divides that by x W1(x) of the cut-off's table
// (-W' of the Bessel-well function), while the logarithm of the mode, which cancels the ordinary
// well's (and carries the harmonic part's shares), must take Q alone: each mode misses
// 1 / (x K1(x) x W1(x)) - 1 of its share of the discharge at the far field, which then takes or
// gives that much water. For x up to 0.0528 with the default cut-off (a little less with a small
// r0 and low powers) that is at most kWaModeBalance of the discharge; it grows as x^2 ln(1/x)
// (5e-4 at 0.01, 4e-3 at 0.03, 46 % at 0.5) and the polynomials give no answer at all once x
// reaches r0 (a resistance of 1e-6 between
// two aquifers of T 100 gave x = 42 with a radius of 0.3, and the well area vanished). Measured
// over systems of one to four aquifers, open and confined, with the well in each: a system's
// largest imbalance is that of its largest x. waradiuslimit gives the largest x of the balance
// for a table of W1, by bisection; waradiusclear refuses (false, with the range: the radius at
// most that times the smallest leakage factor 1/mu) a system whose R mu_j exceeds it for a mode.
inline constexpr double kWaModeBalance = 1e-2;
double waradiuslimit(const BesselTable& k1cut);
bool waradiusclear(double radius, const BsslVector& mu, int nb, const BesselTable& k1cut);

// EXACT mode: the closed-form side terms carry a well 1e-10 from a side 2000 long (its heads are
// those of a well 1 cm inside, to six digits, on either side), but not one on it (on the middle
// of a side it raised the heads beyond the polygon, on a corner every head was NaN). A well on a
// side or corner of a polygon of its
// system, to within kWaOnSide units of the rounding of the largest of their coordinates (a well
// typed off a side that rounds onto it), is refused (false).
inline constexpr double kWaOnSide = 16.0;
bool waexactsidesclear(Complex centre, int bfirst, int nb);

// EXACT mode carries a well nearer to a side than wasidesclear lets APPROXIMATE mode take it,
// but there the element is not a well by the edge of a leaky area: its kernel stops at the side,
// up to a quarter of the well's water crosses the side, about half comes from the far field, and
// the heads by the well are off by a good part of the drawdown and move with the reference
// point's distance. Such a well is taken with advice (Warning::kWellNearSide) that names it, the
// first side it is too near, the distance, the clearance and what it is made of, each number
// beside its name (the order of the side fits, the side's part within r0 lambda, r0 lambda): the
// clearance of wasidesclear for the widest circle of influence of the EXACT elements (the
// Bessel-well record's r0 and the smallest mu of the system).
void waexactsideadvice(Complex centre, int bfirst, int nb,
                       const std::array<std::int32_t, 4>& label);

// Whether the well of a system lies within the input bounds (its centre, discharge and radius),
// tested before its system is solved; the first value outside is reported.
bool wawellwithinbounds(Complex centre, double discharge, double radius);

// The wells of a solved system: wasystemexact in EXACT mode (after waradiusclear and
// waexactsidesclear), else wasystemwells (after waradiusclear and wasidesclear); a refused
// system adds nothing. False when the well was refused.
bool wasystemmake(Logical confined, int layer, Complex centre, int bfirst, int nb, double q,
                  double r, const std::array<std::int32_t, 4>& label);

}  // namespace zyfon
