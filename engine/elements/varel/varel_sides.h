// The harmonic parts of the varel bases: per side of a varel polygon the Cauchy integral
//   Omega_j(z) = 1/(2 pi i) * integral from -1 to 1 of Lambda_j(X) / (X - Z) dX
// of the basis' jump function along the side, in the side's local coordinate Z (running from -1
// to +1, the inside at Im Z > 0), plus one logarithm term Q / (2 pi) Log(z - z_1) per polygon at
// its first node z_1 that carries the basis' net discharge. The real part of a jump function is
// minus the particular potential on the side, its imaginary part continued from side to side, so
// the sum of the side terms jumps across the boundary by what the particular solution adds
// inside (engine/elements/varel/varel_influence.h adds those).
//
// Cone bases (one per varel point): in the approximate mode from the fitted point blocks, in the
// exact mode by adaptive Gauss-Legendre quadrature of the Cauchy integral of the jump function
// itself (the singular part subtracted and integrated in closed form), far from the side from the
// jump function's moments. The constant component of a polygon is always in closed form (a
// quadratic jump function). The summed forms evaluate a whole polygon's blocks, built by
// engine/elements/varel/varel_blocks.h.
//
// Points at a side's end node are snapped to it (and remembered in the keyed polygon's node
// cache so the next side snaps them too); points on a side are moved 10 tau to the inside and the
// polygon's side mark set, so the point evaluator adds the particular part there. Potentials fill
// these caches; discharges only read them or not at all. Near a node the logarithm of a node is
// replaced by its regularised value (the divergent parts cancel between the two sides that meet),
// for the discharge within qvtolerance of the node (qvnearnode).
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

// Cone basis of point i (position m in polygon k): one side, the polygon sum.
Complex qvsidepotential(Complex z, std::int32_t i, std::int32_t j, std::int32_t k);
// The same side term at a local coordinate of side j as it stands: no snapping to the nodes or
// the side and no cache touched, so that it jumps across the side by the side's density
// (qvsidedensity) in the exact mode and by the fitted A block in the approximate mode.
Complex qvsidelocalpotential(Complex zLocal, std::int32_t i, std::int32_t j, std::int32_t k);
Complex qvsidespotential(Complex z, std::int32_t i, std::int32_t k);
// dOmega/dz of one side at the local coordinate Z, and of the polygon sum.
Complex qvsidedischarge(Complex zLocal, std::int32_t i, std::int32_t j, std::int32_t k);
Complex qvsidesdischarge(Complex z, std::int32_t i, std::int32_t k);

// Constant component of varel polygon k.
Complex qvconstsidepotential(Complex z, std::int32_t j, std::int32_t k);
Complex qvconstsidespotential(Complex z, std::int32_t k);
Complex qvconstsidedischarge(Complex zLocal, std::int32_t j, std::int32_t k);
Complex qvconstsidesdischarge(Complex z, std::int32_t k);

// z lies within qvtolerance (model units) of a node of varel polygon k. There every discharge form
// (cone and constant sides, the polygon's logarithm term) is evaluated at the node itself, as the
// limit from inside the polygon: the parts that diverge at a node cancel between the two sides
// that meet there and are left out together.
bool qvnearnode(Complex z, std::int32_t k);

// Summed blocks of varel polygon k (approximate mode).
Complex qvsumsidespotential(Complex z, std::int32_t k);
Complex qvsumsidesdischarge(Complex z, std::int32_t k);

// The number of far terms at |Z| = radius for the far radius r0 and n terms:
// min(qvfterms, trunc(n r0 / radius) + 2).
std::int32_t qvfarterms(double radius, double r0, std::int32_t n);

// The cone's jump function on the side at a real local coordinate x, for the point at X0 + i Y0
// and the side factor h: h (R (t (t + 1.5 i Y0) + Y0^2) + 1.5 i Y0^3 Log(t + R)), t = x - X0,
// R = sqrt(t^2 + Y0^2). t + R is taken as Y0^2 / (R - t) for t < 0 (no cancellation), and the
// logarithm term is 0 for Y0 = 0 (a point on the line of the side), where it vanishes in the
// limit.
Complex qvconejumpat(double x, Complex z0, double h);
// Its derivative with respect to x: h (t/R (t^2 + 1.5 i Y0 t + Y0^2) + R (2t + 1.5 i Y0) +
// 1.5 i Y0^3 / R); 0 at R = 0.
Complex qvconeslopeat(double x, Complex z0, double h);

// Exact mode: the moments integral from -1 to 1 of X^(r-1) (Lambda_c(X) + i shift) dX / H_s of
// control point c on side j of polygon k, r = 1 .. qvfterms, into its far series `cpseriesa`.
void qvexactcoef(std::int32_t c, std::int32_t j, std::int32_t k);

}  // namespace zyfon
