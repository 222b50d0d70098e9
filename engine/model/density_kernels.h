// Closed forms of one data point's radial term and its vertical integrals.
//
// Notation for an evaluation point (x, y, z) and a data point (xi, yi, zi):
//   a = max(h2 ((x - xi)^2 + (y - yi)^2) [+ d2 in the linear form], 1e-5), rho = sqrt(a);
//   Z = z - zi, u = Z/rho, S = sqrt(1 + u^2), A = asinh(u) = ln(u + S).
// The clamp keeps rho and the logarithms finite on the data point's own vertical.
//
// Three cases, the same test for every quantity:
//   outer  the linear form, or d = 0, or (a + Z^2 > d2 and a > d2): phi = r over the whole segment
//          from zi to z, with the multiquadric integrals R1, R2;
//   inner  a + Z^2 <= d2 (cubic form): the whole segment inside the cubic core, integrals C1, C2;
//   split  otherwise: the segment leaves the core at t = sqrt(d2 - a) (negative for Z < 0); the
//          core part up to t and the outer part beyond it are added. The value and slope of phi
//          agree at r = d, so the terms from t's dependence on a cancel in every derivative.
// C2 is the integral of C1: its constant part is d2 Z^2/6, as C1 and phi carry d/3.
//
// Horizontal gradients: every quantity depends on (x, y) only through a, so its gradient is
// ((x - xi) g, (y - yi) g) with the factor g returned here (2 h2 times the derivative by a).
// The Laplacian is the horizontal Laplacian of F_i; kappa = 1 - d2/a in the linear form (whose a
// holds d2), 1 in the cubic form.
#pragma once

namespace zyfon {

// The representation's settings of one layer.
struct VqForm {
    bool linear = true;
    double h2 = 1.0;  // HSCALE squared
    double d = 1.0;   // DELTA
    double d2 = 1.0;  // DELTA squared
};

// The offset of the evaluation point from a data point: horizontal (dx, dy) and vertical Z.
struct VqOffset {
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
};

double vqkerneldist2(const VqForm& form, double dx, double dy);         // a
double vqkernelbasis(const VqForm& form, const VqOffset& offset);       // phi
double vqkernelsingle(const VqForm& form, const VqOffset& offset);      // G_i
double vqkerneldouble(const VqForm& form, const VqOffset& offset);      // F_i
double vqkernelgradsingle(const VqForm& form, const VqOffset& offset);  // g of G_i
double vqkernelgraddouble(const VqForm& form, const VqOffset& offset);  // g of F_i
double vqkernellapdouble(const VqForm& form, const VqOffset& offset);   // Laplacian of F_i

}  // namespace zyfon
