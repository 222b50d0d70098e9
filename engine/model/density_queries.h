// The variable-density representation and the conversions it changes.
//
// For a layer with density on, the relative density is a constant E plus one radial term per data
// point that is not lost: R(x, y, z) = E + sum c_i phi(r_i), with the scaled distance
//   r_i^2 = a_i + (z - z_i)^2,  a_i = max(h2 ((x - x_i)^2 + (y - y_i)^2) [+ d2 in the linear
//   form], 1e-5),
// h2 the squared horizontal scale and d2 the squared additive constant DELTA of the layer.
//   Linear form: phi = r (a multiquadric).
//   Cubic form:  phi = r outside the core r > d; inside it phi = -r^3/(3 d2) + r^2/d + d/3, which
//                joins r with equal value and slope at r = d and has slope 0 at r = 0.
// Along the vertical through (x, y) the single and double integrals of the representation are
//   G(z) = E z + sum c_i G_i(z),   G_i(z) = integral from z_i to z of phi_i,
//   F(z) = E z^2/2 + sum c_i F_i(z),  F_i(z) = integral from z_i to z of G_i,
// in closed form (density_kernels.h). With them the fresh-water head at elevation z is
//   h = Phi/(kH) + (F(b + H) - F(b))/H - G(z)
// and the specific discharge gains the horizontal gradients of G and F, and the vertical
// discharge the horizontal Laplacians of F that keep the water balance.
//
// Layers with density off keep the aquifer's conversions and the plain discharge. Nothing here is
// stored: every result follows from QvVq at the time of the call, so the functions may be called
// from several threads at once.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// Variable density is on for the layer.
Logical lfvqactive(int layer);
// The layer's reference density.
double vqrefdensity(int layer);

// The radial term of the data point (xi, yi, zi) at (x, y, z), without its coefficient.
double vqbasis(int layer, double x, double y, double z, double xi, double yi, double zi);
// Relative density R and density rho0 (1 + R).
double vqreldensity(int layer, double x, double y, double z);
double vqdensity(int layer, double x, double y, double z);
// G(z), F(z), their horizontal gradients at elevation z and the horizontal Laplacian of F.
double vqintsingle(int layer, double x, double y, double z);
double vqintdouble(int layer, double x, double y, double z);
void vqgradintsingle(int layer, double x, double y, double z, double& dx, double& dy);
void vqgradintdouble(int layer, double x, double y, double z, double& dx, double& dy);
double vqlapintdouble(int layer, double x, double y, double z);

// Phi/(kH) + (F(b + H) - F(b))/H, with Phi/(kH) taken as 0 when Phi = 0 or kH <= 0.
double vqheadterm(int layer, double x, double y, double z, double phi, double k, double thickness,
                  double base);
// Head at elevation z from the discharge potential, with the properties k, H, b at (x, y); the
// aquifer's conversion while density is off.
double vqheadfromphi(int layer, double x, double y, double z, double phi, double k,
                     double thickness, double base);
// Discharge potential of a head at elevation z, the exact inverse of vqheadfromphi.
double vqphifromhead(int layer, double x, double y, double z, double head, double k,
                     double thickness, double base);

// Specific discharge at the 3-D point: the layer's discharge over its thickness, and the vertical
// component interpolated over the thickness between the leakages through its top and its bottom.
// Density on adds the density terms: k (dG(z) - (dF(top) - dF(b))/H) horizontally, and vertically
// what continuity asks of them, -k ((lap F(z) - lap F(b)) - (z - b)/H (lap F(top) - lap F(b))),
// zero at the base and the top. A negative layer number gives zeros.
void vqdischarge3d(int layer, double x, double y, double z, double& qx, double& qy, double& qz);

// Same sign, zero counting as positive.
bool vqsamesign(double a, double b);

}  // namespace zyfon
