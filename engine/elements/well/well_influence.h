// Influence of wells: unit functions and the sums the point evaluation calls.
//
// Steady wells act as logarithmic point sinks, evaluated in single precision:
//   Omega = (Q/2pi) log(dz/rw) for |dz| > rw, else 0;   W = Qx - i Qy = -(Q/2pi)/dz for |dz| >= rw,
// else 0 (dz = z - zw). Phi vanishes on the well radius; Psi jumps on the ray from the well
// towards -x (principal logarithm). A positive discharge extracts water.
//
// Transient wells act through the Theis solution, evaluated in double precision from the
// single-precision record and rounded at the end:
//   Phi = -(Q/4pi) E1(u), u = S r^2/(4 k H (t - t0)), Psi = 0,
//   W = -(Q/2pi) e^-u conj(dz)/r^2 (0 for u > 50),
// with r clipped to the radius (dz itself is not), so inside the radius the discharge falls
// linearly to zero at the centre. At or before the start time a transient well gives 0.
// E1 uses Abramowitz and Stegun 5.1.53 (u <= 1, error below 2e-7) and 5.1.56 (1 < u <= 50,
// relative error below 5e-5); beyond u = 50 it is taken as 0.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// 1/(2 pi) of the double-precision parts: the Theis discharge and the far-field box series.
inline constexpr double kTwoPiInverse = 0.15915494309189535;

// Complex potential of a slot's steady well of unit discharge.
ComplexF wlpotentialunit(ComplexF z, int slot);
// Complex discharge of a unit steady well at zw with radius rw.
ComplexF wldischargeunit(ComplexF z, ComplexF zw, float rw);

// Exponential integral E1(u); u = 0 is replaced by 1e-50 in the argument itself.
double wlexpint(double& u);

// Theis potential and discharge of a slot's transient well of unit discharge at the current
// model time.
float wltheispotential(ComplexF z, int slot);
ComplexF wltheisdischarge(ComplexF z, int slot);
// Storage term of a transient well of unit discharge: S dPhi/dt = -(S/4pi) e^-u/(t - t0).
double wltheisdpotdt(Complex z, double time, int slot);

// Per-layer sums over the wells of specified discharge (given and transient wells).
ComplexF wlpotentiallayer(int layer, ComplexF z);
ComplexF wldischargelayer(int layer, ComplexF z);
// Direct sums over the wells whose discharge the solution determines (head wells, then the
// multi-aquifer parts of the layer).
ComplexF wlpotential(int layer, ComplexF z);
ComplexF wldischarge(int layer, ComplexF z);
// Sum of qw times the storage term over the transient wells of the layer.
double wldpotentialdt(int layer, Complex z, double time);

}  // namespace zyfon
