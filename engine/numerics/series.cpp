/*
 * Turns coefficient arrays into new ones: segment integrals, powers and logarithms of series,
 * shifted polynomials and binomial weights. Apart from coefintegrals, the integral routines first
 * fill the caller's work array with moments or power differences, then sum coefficients against
 * it. The power, logarithm and binomial routines build each entry from earlier outputs, so their
 * loops must run upward.
 */
#include "engine/numerics/series.h"

#include <algorithm>
#include <complex>

#include "engine/numerics/moments.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

// work[k-1] = -2/k for odd k and 0 for even k: the moments of t^(k-1) over [-1, 1], negated.
void oddMomentTable(int count, double* work) {
    for (int k = 1; k <= count; ++k) work[k - 1] = (k % 2 == 1) ? -2.0 / k : 0.0;
}

// work[k-1] = (p^k - q^k)/k for k = 1..count, the powers built by repeated multiplication.
void powerDifferences(Complex p, Complex q, int count, Complex* work) {
    // Entry k - 1 is the integral of t^(k-1) from q to p, so swapping p and q changes the sign of
    // every result.
    Complex pk = 1.0;
    Complex qk = 1.0;
    for (int k = 1; k <= count; ++k) {
        pk *= p;
        qk *= q;
        work[k - 1] = (pk - qk) / static_cast<double>(k);
    }
}

// b[i-1] = sum over j = 1..n of a[j-1] work[j+i-2], i = 1..m, with work the odd-moment table.
template <typename T>
void momentsFromTable(int n, int m, const T* a, T* b, double* work) {
    // The highest entry read below is j + i - 2 = n + m - 2, so work must hold n + m - 1 values.
    oddMomentTable(n + m - 1, work);
    for (int i = 1; i <= m; ++i) {
        T sum{};
        for (int j = 1; j <= n; ++j) sum += a[j - 1] * work[j + i - 2];
        b[i - 1] = sum;
    }
}

// The shift of seriesshift and seriesshiftr for k = 1..last: t = d^k and the binomial weights
// s_j = C(j, k) d^j built up from s_k = t.
template <typename Coef>
void shiftedCoefficients(int n, int last, Complex d, Complex* b, const Coef* a) {
    Complex t = 1.0;
    for (int k = 1; k <= last; ++k) {
        t *= d;
        Complex sum = 0.0;
        Complex weight = t;
        for (int j = k; j <= n - 1; ++j) {
            sum += a[j] * weight;
            // Uses C(j+1, k) = C(j, k) (j+1) / (j-k+1): for k = 2 the weight d^2 becomes 3 d^3.
            weight = weight * static_cast<double>(j + 1) * d / static_cast<double>(j - k + 1);
        }
        b[k] = sum / t;
    }
}

}  // namespace

void seriessegint(int n, int m, const Complex* A, Complex c, Complex r, Complex s, Complex e,
                  Complex* out, double R, Complex* work) {
    const Complex w1 = (s - r) / R;
    const Complex w2 = (e - r) / R;
    // The sums read up to work[n + m - 4]; the larger of the two counts is what work must hold.
    powerDifferences(w1, w2, std::max(n, n + m - 3), work);
    out[0] = 0.0;
    out[1] = 0.0;
    for (int k = 1; k <= n - 2; ++k) {
        Complex sum = 0.0;
        for (int j = 1; j <= m; ++j) sum += A[j - 1] * work[j + k - 2];
        out[k + 1] = c * sum;
    }
}

void coefintegrals(int n, int m, const Complex* A, Complex* B) {
    negatedMoments(n, m, A, B);
}

void seriessegtaylor(int n, int m, const Complex* A, const Complex* B, Complex c, Complex s,
                     Complex z1, Complex z2, Complex* out, double R, Complex* work) {
    const Complex d1 = z1 - s;
    const Complex d2 = z2 - s;
    // The local coordinate of s on the segment z1 to z2, as zlocal forms it.
    const Complex Z = (2.0 * s - z1 - z2) / (z2 - z1);
    // The logarithm is rounded to single precision and widened again, so L carries only about
    // seven digits; keeping it in double would change the results.
    const Complex L = Complex(ComplexF(std::log((Z - 1.0) / (Z + 1.0))));
    Complex r1 = 1.0;
    Complex r2 = 1.0;
    for (int k = 1; k <= n; ++k) {
        r1 /= d1;
        r2 /= d2;
        work[k - 1] = (r1 - r2) / static_cast<double>(k);
    }
    out[0] = (L * A[0] + B[0]) * c;
    double scale = 1.0;
    for (int k = 1; k <= n - 1; ++k) {
        Complex sum = 0.0;
        for (int j = 1; j <= std::min(k, m); ++j) sum += A[j - 1] * work[k - j];
        scale *= R;
        // scale is R^k here. From k = m on, A[k] and B[k] are not read, so both arrays need only m
        // entries.
        out[k] = (k < m) ? scale * (sum + L * A[k] + B[k]) : scale * sum;
        out[k] *= c;
    }
}

// Coefficients of the series a raised to alpha, with a[0] taken as 1 and never read. For alpha = 2
// and a = 1 + x, b[1] = (3 - 1) 1 = 2 and b[2] = (3/2 - 1) 2 = 1.
void seriespower(double alpha, int n, int m, const double* a, double* b) {
    b[0] = 1.0;
    for (int k = 1; k <= n - 1; ++k) {
        double sum = 0.0;
        for (int j = 1; j <= std::min(k, m - 1); ++j) {
            const double weight = ((alpha + 1.0) * j) / k - 1.0;
            sum += weight * a[j] * b[k - j];
        }
        b[k] = sum;
    }
}

// Coefficients of log a, again with a[0] taken as 1: a = 1 + x gives c[1] = 1 and c[2] = 0 - (1 -
// 1/2) = -1/2.
void serieslog(int n, const double* a, double* c) {
    c[0] = 0.0;
    if (n < 2) return;
    c[1] = a[1];
    for (int k = 2; k <= n - 1; ++k) {
        double sum = 0.0;
        for (int j = 1; j <= k - 1; ++j) {
            sum += (1.0 - static_cast<double>(j) / k) * c[k - j] * a[j];
        }
        c[k] = a[k] - sum;
    }
}

void seriesshift(int n, Complex z1, Complex z0, Complex* b, const Complex* a) {
    const Complex d = z1 - z0;
    b[0] = cpolyval(n, a, d);
    // Passing n rather than n - 1 also writes b[n], as zero from an empty sum, so b needs n + 1
    // entries here but only n in seriesshiftr.
    shiftedCoefficients(n, n, d, b, a);
}

void seriesshiftr(int n, Complex z1, Complex z0, Complex* b, const double* a) {
    const Complex d = z1 - z0;
    b[0] = polyvalz(n, a, d);
    shiftedCoefficients(n, n - 1, d, b, a);
}

void nearpolytab(int n, const double* a, double* b, double* work) {
    oddMomentTable(n, work);
    for (int i = 0; i <= n - 1; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= n - i - 1; ++j) sum += a[i + j] * work[j - 1];
        // The table is negated, so this restores the sign; subtracting from 0.0 also keeps an
        // empty sum at +0. For t^3 (n = 4) b becomes 2/3, 0, 2, 0.
        b[i] = 0.0 - sum;
    }
}

void momentstab(int n, int m, const double* a, double* b, double* work) {
    momentsFromTable(n, m, a, b, work);
}

void cmomentstab(int n, int m, const Complex* A, Complex* B, double* work) {
    momentsFromTable(n, m, A, B, work);
}

void cnearpolyseg(int n, const Complex* A, Complex z0, Complex z1, Complex z2, Complex* out,
                  Complex* work) {
    // The table integrates from z2 to z1; the subtraction below turns it to z1 to z2. Indices are
    // 1-based here: A is read from 2 to n and out[0] stays untouched.
    powerDifferences(z1 - z0, z2 - z0, n, work);
    for (int k = 1; k <= n; ++k) {
        Complex sum = 0.0;
        for (int j = 1; j <= n - k; ++j) sum += A[k + j] * work[j - 1];
        out[k] = 0.0 - sum;
    }
}

void binomialint(int n, int kind, double* c, double x) {
    c[0] = 1.0;
    for (int k = 0; k <= n - 1; ++k) {
        const double term = x * c[k] * (n - k) / (k + 1);
        // Negating at every step alternates the signs: n = 3, x = 1 and a kind other than 1 give
        // 1, -3, 3, -1.
        c[k + 1] = kind == 1 ? term : -term;
    }
}

void binomialreal(double p, int kind, int m, double* c) {
    c[0] = 1.0;
    for (int k = 0; k <= m - 1; ++k) {
        // p need not be whole: p = 0.5 with kind 1 gives 1, 0.5, -0.125. For a whole p >= 0 the
        // entries after p are zero.
        const double term = c[k] * (p - k) / (k + 1);
        c[k + 1] = kind == 1 ? term : -term;
    }
}

}  // namespace zyfon
