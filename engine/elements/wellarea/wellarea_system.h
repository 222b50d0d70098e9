// A well of a well area element turned into Bessel wells: the boundary level of the WELL-AREL
// module (waboundary), and the Bessel wells of one element from the eigen-system results
// (wasystemwells).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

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

// Whether the well of a system lies within the input bounds (its centre, discharge and radius),
// tested before its system is solved; the first value outside is reported.
bool wawellwithinbounds(Complex centre, double discharge, double radius);

// The wells of a solved system: wasystemexact in EXACT mode, else wasystemwells (after
// wasidesclear, which may refuse the well).
void wasystemmake(Logical confined, int layer, Complex centre, int bfirst, int nb, double q,
                  double r, const std::array<std::int32_t, 4>& label);

}  // namespace zyfon
