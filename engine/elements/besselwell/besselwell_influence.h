// Influence of the manual Bessel-well element at a point.
//
// Element i with well zw, radius R, omega = 1/lambda and strength S has the potential
//   Omega_i(z) = S [sum over the active sides of Omega_ik(z) + W(omega r) + L(z)],  r = |z - zw|,
// with W the cut-off Bessel-well function (K0 plus the cut-off corrections, 0 from omega r = r0
// on) taken only inside the element's boundary, and L = ln(omega (z - zw)) only when the well lies
// inside it (the real ln(omega R) within the radius): L removes the logarithmic singularity of W at
// the well. Inside the radius W keeps its value at the radius and its gradient is 0.
//
// A side term is the Cauchy integral Omega_k(Z) = (1/(2 pi i)) integral over [-1, 1] of
// lambda(t)/(t - Z) dt along the part of the side within the cut-off circle (local coordinate Z),
// lambda(t) = (A(t) - c) ln(t - w) + (A(t) + c) ln(t - conj w) + B(t) (coefficient set-up), whose
// real part is -W along the side: the side terms carry the jump of W at the boundary. It is
// evaluated in closed form with dilogarithms near the side, by expansions about the side ends
// within rsing local units of them, and by a series in 1/Z beyond rfar local units. A point within
// 1e-4 local units of an end gets the derivative 2e-4 beyond that end on the side's line. A point
// within 1e-9 local units of the side's line is taken 1e-9 from it on the left, the inside of the
// counter-clockwise boundary (on the line the closed forms sit on their cuts); on the side (its
// active part) it counts as inside, so that it gets the value that the inside has there.
//
// The leakage of the element is S times the Laplacian of W, at the top (S) or the bottom (-S) of
// its layer: the divergence of the flow of W's K1 form (besselleakageform), so that the leakage
// within the boundary and the flow across it sum to the well's discharge. Double precision
// throughout.
#pragma once

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

// The Bessel-well term W_i(z), its radial derivative dW/dr, dW/dx - i dW/dy and its Laplacian
// (the divergence of the gradient, which the K1 form gives).
double bwwellk0(Complex z, int i);
double bwwellk1(Complex z, int i);
Complex bwwellgrad(Complex z, int i);
double bwwellleakage(Complex z, int i);

// z lies inside the boundary of element i (counter-clockwise angle sum 2 pi), or on a side as the
// side terms of the same evaluation found.
bool lfbwinside(Complex z, int i);
// The on-a-side mark of the current evaluation at the point z (per thread).
void bwcachekey(int i, Complex z);
void bwcachemark(bool onside, int i, Complex z);
bool lfbwcached(int i, Complex z);

// The complex dilogarithm Li2(z) and its truncated series on the table 1/k^2 of QvBw (which the
// coefficient set-up fills).
Complex bwdilogseries(Complex z);
Complex bwdilog(Complex z);
// Li2((Z - w)/(t - w)) continued across its branch cut, and its derivative with respect to Z
// from the first five terms of its series.
Complex bwdilogterm(Complex Z, double t, Complex w);
Complex bwdilogtermd(Complex Z, double t, Complex w);
// -integral over [-1, 1] of ln(t - w)/(t - Z) dt with w = wloc (which 1) or conj(wloc) (which 2)
// of side k of element i, and its derivative with respect to Z. Near a side end (nearStart,
// nearEnd) that end's logarithm ln(Z -+ 1) is left out.
Complex bwendint(int which, Complex Z, int k, int i, bool nearStart = false, bool nearEnd = false);
Complex bwendintd(int which, Complex Z, int k, int i);

// The side term Omega_k of element i and its derivative dOmega_k/dz; 0 for a side that is not
// active.
Complex bwsidepot(Complex z, int k, int i);
Complex bwsidedis(Complex z, int k, int i);

// Point evaluation: the sum over the elements of the layer, Omega and dOmega/dz.
Complex bwpotentialcore(int layer, Complex z);
Complex bwdischargecore(int layer, Complex z);

// Hooks of the point evaluation.
Complex bwpotentiallayer(int layer, Complex z);
Complex bwdischargelayer(int layer, Complex z);  // W = Qx - i Qy
// Leakage at boundary m of layer n (m = n top, m = n + 1 bottom), positive out of the aquifer.
double bwleakage(int layer, int boundary, Complex z, double& value);

// In an enclosure (enclosure_geometry.h): an element acts only within its boundary and within R0
// lambda of its well (its kernel, the leakage it draws, its side terms, the logarithm at its well
// inside the boundary). Where that part reaches inside or onto the wall, the leakage is more than
// the check reckons with and it decides nothing, and where it reaches across the wall the element
// is named (the leakage on the one side flows to the well on the other); an element wholly
// outside changes nothing inside.
void bwcontents(const Enclosure& enclosure, EnclosureContents& contents);

}  // namespace zyfon
