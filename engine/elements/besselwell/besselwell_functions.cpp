#include "engine/elements/besselwell/besselwell_functions.h"

#include <algorithm>
#include <cmath>

#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kBesselLogFloor = 1e-50;

double besseli(const BesselTable& table, double x) {
    // The polynomial runs in the square of x/3.75: x = 1.875 gives t = 0.25.
    const double t = (x / 3.75) * (x / 3.75);
    return polyval(kBesselCoefficients, table.data(), t);
}

}  // namespace

double bwi0(double x) {
    return besseli(QvBw.ai0, x);
}

double bwi1(double x) {
    // The table represents I1(x)/x, hence the factor x.
    return x * besseli(QvBw.ai1, x);
}

double besselk0form(const BesselTable& table, double x) {
    const double h = 0.5 * x;
    const double s = h * h;
    // Keeps the logarithm finite at x = 0, where it becomes about -115.
    const double hl = std::max(h, kBesselLogFloor);
    return -std::log(hl) * bwi0(x) + polyval(kBesselCoefficients, table.data(), s);
}

double besselk1form(const BesselTable& table, double x) {
    const double h = 0.5 * x;
    const double s = h * h;
    // Not floored like the logarithm, so x must be nonzero.
    const double rx = 1.0 / x;
    const double hl = std::max(h, kBesselLogFloor);
    return std::log(hl) * bwi1(x) + rx * polyval(kBesselCoefficients, table.data(), s);
}

// Gives -(1/x) d(x K1)/dx, the Laplacian in x of the matching K0 form, so it needs the K1 table.
// With s = (x/2)^2 the operator (1/x) d/dx becomes half of d/ds, which leads to the three sums
// gathered below in one backward Horner loop.
double besselleakageform(const BesselTable& table, double x) {
    const double h = 0.5 * x;
    const double s = h * h;
    const double hl = std::max(h, kBesselLogFloor);
    constexpr double a = (2.0 / 3.75) * (2.0 / 3.75);
    double logPart = 0.0;  // sum (k+1) ai1(k) (a s)^k
    double plain = 0.0;    // sum ai1(k) (a s)^k
    double table1 = 0.0;   // sum k table(k) s^(k-1)
    for (int k = kBesselCoefficients - 1; k >= 0; --k) {
        const auto j = static_cast<std::size_t>(k);
        const double term = QvBw.ai1[j] * powint(a, k);
        logPart = logPart * s + static_cast<double>(k + 1) * term;
        plain = plain * s + term;
        if (k >= 1) table1 = table1 * s + static_cast<double>(k) * table[j];
    }
    return -2.0 * std::log(hl) * logPart - plain - 0.5 * table1;
}

double bwk0(double x) {
    return besselk0form(QvBw.ak0, x);
}

double bwk1(double x) {
    return besselk1form(QvBw.ak1, x);
}

double bwk0b(double x) {
    return besselk0form(QvBw.aw0, x);
}

double bwk1b(double x) {
    return besselk1form(QvBw.aw1, x);
}

// Equal powers would make the divisors in besselcutoff zero; power 0 is reserved for the constant
// c0, and the upper limit keeps the index inside the table.
bool besselpowersvalid(int m, int n) {
    return m != n && m >= 1 && m < kBesselCoefficients && n >= 1 && n < kBesselCoefficients;
}

// Adds c0 + cm s^m + cn s^n, with s = (x/2)^2, to K0 so that value, slope and Laplacian vanish at
// r0. Needs r0 > 0 and powers accepted by besselpowersvalid. For r0 = 2, m = 2, n = 3: dm = 2 and
// dn = -3, so cm = (3 k1 + k0)/2 and cn = -(2 k1 + k0)/3, and the slope -k1 + 2 cm + 3 cn is zero.
BesselCutoff besselcutoff(double r0, int m, int n, const BesselTable& k0orig,
                          const BesselTable& k1orig) {
    const double h = 0.5 * r0;
    const double t = h * h;
    const double pm = h * powint(t, m - 1);
    const double pn = h * powint(t, n - 1);
    const double dm = static_cast<double>(m) * static_cast<double>(n - m) * pm;
    const double dn = static_cast<double>(n) * static_cast<double>(m - n) * pn;
    const double k0 = bwk0(r0);
    const double k1 = bwk1(r0);
    BesselCutoff c;
    c.cm = (static_cast<double>(n) * k1 + h * k0) / dm;
    c.cn = (static_cast<double>(m) * k1 + h * k0) / dn;
    c.c0 = -k0 - c.cm * h * pm - c.cn * h * pn;
    c.k0 = k0orig;
    c.k1 = k1orig;
    const auto mi = static_cast<std::size_t>(m);
    const auto ni = static_cast<std::size_t>(n);
    c.k0[mi] = k0orig[mi] + c.cm;
    c.k0[ni] = k0orig[ni] + c.cn;
    c.k0[0] = k0orig[0] + c.c0;
    // The K1 form is minus the derivative of the K0 form with 1/x taken out, so a term cm s^m
    // turns into -2 m cm s^m; the constant c0 drops out.
    c.k1[mi] = k1orig[mi] - 2.0 * static_cast<double>(m) * c.cm;
    c.k1[ni] = k1orig[ni] - 2.0 * static_cast<double>(n) * c.cn;
    return c;
}

}  // namespace zyfon
