#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

// The integer factors of the derivatives pass through single precision, as everywhere in the
// engine; exact for every count that occurs.
template <typename Real>
Real factor(int i) {
    return static_cast<Real>(static_cast<float>(i));
}

// r = a[n-1]; r = r t + a[i] for i = n-2 down to 0.
template <typename Value, typename Coef>
Value horner(int n, const Coef* a, Value t) {
    Value r = Value(a[n - 1]);
    for (int i = n - 2; i >= 0; --i) r = r * t + a[i];
    return r;
}

// d = (n-1) a[n-1]; d = d z + i a[i] for i = n-2 down to 1.
template <typename Real, typename Value, typename Coef>
Value derivative(int n, const Coef* a, Value z) {
    if (n < 2) return Value(0);
    Value d = Value(a[n - 1] * factor<Real>(n - 1));
    for (int i = n - 2; i >= 1; --i) d = d * z + a[i] * factor<Real>(i);
    return d;
}

// s = n a[n-1]; s = s w + (i+1) a[i] for i = n-2 down to 0; the caller multiplies by -w^2.
template <typename Real, typename Value, typename Coef>
Value seriesSum(int n, const Coef* a, Value w) {
    Value s = Value(a[n - 1] * factor<Real>(n));
    for (int i = n - 2; i >= 0; --i) s = s * w + a[i] * factor<Real>(i + 1);
    return s;
}

// The double-precision series derivative: w = 1/z and w^2 formed first, then -(s w^2).
template <typename Coef>
Complex inverseSeriesDerivative(int n, const Coef* a, Complex z) {
    const Complex w = 1.0 / z;
    const Complex w2 = w * w;
    return -(seriesSum<double>(n, a, w) * w2);
}

}  // namespace

Complex zlocal(Complex z, Complex a, Complex b) {
    const Complex d = b - a;
    const Complex numerator = 2.0 * z - a - b;
    return numerator / d;
}

Complex zglobal(Complex Z, Complex a, Complex b) {
    return ((b - a) * Z + a + b) * 0.5;
}

ComplexF zlocals(ComplexF z, ComplexF a, ComplexF b) {
    const ComplexF numerator = 2.0f * z - (a + b);
    const ComplexF d = b - a;
    // The single-precision quotient as the compiler's complex division forms it: in double, then
    // rounded (stated here so the result does not depend on the runtime's division routine).
    return ComplexF(Complex(numerator) / Complex(d));
}

Complex zlocalderiv(Complex /*z*/, Complex a, Complex b) {
    return 2.0 / (b - a);
}

double zreal(Complex z) {
    return (Complex(0.0, 1.0) * z).imag();
}

double polyval(int n, const double* a, double x) {
    return horner(n, a, x);
}

Complex polyvalz(int n, const double* a, Complex z) {
    if (n == 1) return {a[0], 0.0};
    const double p = 2.0 * z.real();
    const double q = z.real() * z.real() + z.imag() * z.imag();
    double b1 = a[n - 1];
    double b0 = a[n - 2];
    for (int k = n - 3; k >= 0; --k) {
        const double t = b1;
        b1 = b0 + p * t;
        b0 = a[k] - q * t;
    }
    return {b1 * z.real() + b0, b1 * z.imag()};
}

Complex polyvalzh(int n, const double* a, Complex z) {
    return horner(n, a, z);
}

Complex polyderivz(int n, const double* a, Complex z) {
    return derivative<double>(n, a, z);
}

Complex cpolyval(int n, const Complex* a, Complex z) {
    return horner(n, a, z);
}

Complex cpolyderiv(int n, const Complex* a, Complex z) {
    return derivative<double>(n, a, z);
}

Complex polyderivinv(int n, const double* a, Complex z) {
    return inverseSeriesDerivative(n, a, z);
}

Complex cpolyderivinv(int n, const Complex* a, Complex z) {
    return inverseSeriesDerivative(n, a, z);
}

double powint(double x, int n) {
    if (n == 0) return 1.0;
    if (n == 1) return x;
    const double x2 = x * x;
    double r = (n % 2 == 0) ? x2 : x2 * x;
    for (int i = 1; i < n / 2; ++i) r *= x2;
    return r;
}

ComplexF cpolyvals(int n, const ComplexF* a, ComplexF z) {
    return horner(n, a, z);
}

ComplexF cpolyderivs(int n, const ComplexF* a, ComplexF z) {
    return derivative<float>(n, a, z);
}

ComplexF polyvalzs(int n, const float* a, ComplexF z) {
    return horner(n, a, z);
}

ComplexF polyderivzs(int n, const float* a, ComplexF z) {
    return derivative<float>(n, a, z);
}

ComplexF cpolyderivinvs(int n, const ComplexF* a, ComplexF w) {
    return -(seriesSum<float>(n, a, w) * w * w);
}

ComplexF polyderivinvs(int n, const float* a, ComplexF w) {
    return -(seriesSum<float>(n, a, w) * w * w);
}

}  // namespace zyfon
