// Influence of the well area elements at a point: the cut-off Bessel kernel of each Bessel well
// and the fitted terms of the stored boundary sides.
//
// Kernel: for a Bessel well with omega = 1/lambda, centre zc, radius rw and x = omega |z - zc|,
//   f(x) = K0(x) + c0 + cm (x/2)^2m + cn (x/2)^2n   for x < r0, else 0,
// with K0 the polynomial of Abramowitz and Stegun 9.8.5 (no large-argument branch: the
// polynomial drifts from K0 beyond x = 2, which the cut-off is built on), and cm, cn, c0 chosen
// so that f and f' vanish at r0 (wasetkernel). f is 0 outside the well's polygon; inside the
// well radius it keeps its value at rw and its gradient is 0.
//
// A well on boundary b enters layer b with + and layer b - 1 with -; in a layer its potential is
// s (f + ln(omega (z - zc))) when the centre lies inside its polygon (the logarithm is the real
// ln(omega rw) inside the radius), s f otherwise. The stored sides carry the jumps of f at the
// polygon sides: D = P(Z) ln((Z - 1)/(Z + 1)) + Q(Z) near a side, a series in 1/Z beyond warfar,
// Omega = D/(2 pi i) with point sinks at the cut ends; within watol of a side's end on its line
// the point moves by 4 watol i. The leakage through boundary b is s times the Laplacian of f: the
// divergence of the flow of its K1 form (besselleakageform).
#pragma once

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

void wasetkernel();
double wak0cut(double x);  // f(x) inside the cut-off, from the corrected table
double wak1cut(double x);  // -f'(x)
double wak0(Complex z, Complex zc, double rw, double omega, int polygon);
Complex wadischargewell(Complex z, Complex zc, double rw, double omega, int polygon);
double waleakagewell(Complex z, Complex zc, double rw, double omega, int polygon);
bool lfwaactive(int well, int layer);
Complex wapotentialside(int h, int layer, Complex z);
Complex wadischargeside(int h, int layer, Complex z, Complex z1, Complex z2);
int wanfarterms(double r, double rfar, int nfar);

// Hooks of the point evaluation.
Complex wapotentiallayer(int layer, Complex z);
Complex wadischargelayer(int layer, Complex z);  // W = Qx - i Qy
double waleakage(int layer, int boundary, Complex z, double& value);

// In an enclosure (enclosure_geometry.h): a Bessel well of a well area acts only within its polygon
// and within R0 lambda of its centre (kernel, leakage, the logarithm at its centre, the fitted
// sides and their end sinks). Where that part reaches inside or onto the wall the check decides
// nothing, and where it reaches across the wall the well is named (the leakage on the one side
// flows to the well on the other); a well wholly outside changes nothing inside.
void wacontents(const Enclosure& enclosure, EnclosureContents& contents);

}  // namespace zyfon
