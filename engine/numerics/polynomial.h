// Segment maps and polynomial evaluation: the small arithmetic every line-shaped element shares.
//
// Precision: the routines without suffix work in double precision (`Complex`); those ending in
// `s` work in single precision throughout (`ComplexF`, float coefficients), as the families with
// single-precision influence functions require.
//
// Coefficients: a[0..n-1] hold n coefficients (n >= 1), a[0] the constant term, so
// p(t) = a[0] + a[1] t + ... + a[n-1] t^(n-1). A series in 1/z uses the same array with a[k-1]
// belonging to z^-k: F(z) = a[0] z^-1 + ... + a[n-1] z^-n. The argument order is (n, a, point)
// for the polynomials and (point, a, b) for the maps. No routine keeps state.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// Segment maps. a and b are the segment's end points, z a point of the plane, Z its local
// coordinate: Z = -1 at a, +1 at b, 0 at the midpoint, Im Z > 0 left of the direction a -> b.
Complex zlocal(Complex z, Complex a, Complex b);   // (2z - a - b) / (b - a)
Complex zglobal(Complex Z, Complex a, Complex b);  // ((b - a) Z + a + b) / 2
// zlocal in single precision: 2z - (a + b) and b - a in single precision, their quotient formed
// in double and rounded to single.
ComplexF zlocals(ComplexF z, ComplexF a, ComplexF b);
Complex zlocalderiv(Complex z, Complex a, Complex b);  // dZ/dz = 2 / (b - a); z is not used
double zreal(Complex z);                               // Re z, as the imaginary part of i z

// Polynomials with real coefficients.
double polyval(int n, const double* a, double x);  // Horner
// p(z) by the second-order recurrence with 2 Re z and |z|^2: only real products in the loop.
Complex polyvalz(int n, const double* a, Complex z);
Complex polyvalzh(int n, const double* a, Complex z);   // p(z) by complex Horner
Complex polyderivz(int n, const double* a, Complex z);  // p'(z); 0 for n = 1

// Polynomials with complex coefficients (Horner).
Complex cpolyval(int n, const Complex* a, Complex z);
Complex cpolyderiv(int n, const Complex* a, Complex z);  // p'(z); 0 for n = 1

// F'(z) = -(a[0] z^-2 + 2 a[1] z^-3 + ... + n a[n-1] z^-(n+1)), the derivative of the series in
// 1/z that the elements' far-field expansions use; 1/z is formed here.
Complex polyderivinv(int n, const double* a, Complex z);
Complex cpolyderivinv(int n, const Complex* a, Complex z);

// x^n for n >= 0 by repeated squaring of x^2 (x^0 = 1, also for x = 0).
double powint(double x, int n);

// Single precision. The series derivatives take the reciprocal w = 1/z, which their callers
// have at hand.
ComplexF cpolyvals(int n, const ComplexF* a, ComplexF z);
ComplexF cpolyderivs(int n, const ComplexF* a, ComplexF z);
ComplexF polyvalzs(int n, const float* a, ComplexF z);
ComplexF polyderivzs(int n, const float* a, ComplexF z);
ComplexF cpolyderivinvs(int n, const ComplexF* a, ComplexF w);
ComplexF polyderivinvs(int n, const float* a, ComplexF w);

}  // namespace zyfon
