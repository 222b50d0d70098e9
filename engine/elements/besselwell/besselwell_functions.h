// The modified Bessel functions I0, I1, K0, K1 of a real argument and the cut-off Bessel-well
// function W with its negative derivative.
//
// Formula: the small-argument polynomials of Abramowitz and Stegun 9.8.1, 9.8.3, 9.8.5 and 9.8.7
// (tables of QvBw), for every argument: there is no large-argument branch. Within the ranges of
// the formulas (x <= 3.75 for I, 0 < x <= 2 for K) they hold to 1.6e-7 (I0) and 8e-9 (I1/x),
// the published accuracy, and to 4e-8 (K0) and 8.2e-9 (x K1) absolute: the published 1e-8 and
// 8e-9 of the K formulas hold with the exact I0 and I1, and these take the polynomial ones, whose
// error the logarithmic term carries in (3.9e-8 at x = 0.61 for K0). Beyond those ranges the
// same polynomials are used unchanged (K0(4) gives 0.016786, K1(4) 0.013894), which the cut-off
// is built from.
//
// The logarithm takes h = x/2 raised to 1e-50, so K0(0) = 114.55...; the K1 forms divide by x
// before that floor and are +infinity at 0.
#pragma once

#include "engine/elements/besselwell/besselwell_record.h"

namespace zyfon {

double bwi0(double x);
double bwi1(double x);
double bwk0(double x);
double bwk1(double x);
double bwk0b(double x);  // W(x): K0 with the cut-off table aw0
double bwk1b(double x);  // -W'(x): the K1 form with the table aw1

// The K0 form -ln(h) I0(x) + P(table; h^2) and the K1 form ln(h) I1(x) + P(table; h^2)/x, h = x/2
// floored at 1e-50 in the logarithm, for any table (the well areas keep their own).
double besselk0form(const BesselTable& table, double x);
double besselk1form(const BesselTable& table, double x);

// The leakage form of a cut-off kernel whose flow follows the K1 form of `table` (the Bessel-well
// element's and the well areas' discharge): -(1/x) d/dx [x K1(x)], the divergence of that flow
// over omega^2, in closed form from the polynomials: with s = (x/2)^2 and a = (2/3.75)^2,
//   -2 ln(x/2) sum (k+1) ai1(k) a^k s^k - sum ai1(k) a^k s^k - 1/2 sum k table(k) s^(k-1).
// The exact functions give K0 (xK1)' = -x K0; the polynomials of A&S do where they hold the
// functions (x <= 2: K0 to 1e-7), and drift apart beyond, where K0 and K1 are used unchanged:
// taken as K0 there (with the Laplacians of the cut-off terms) the leakage over the circle of
// r0 = 4 would exceed the flow into it by 1.1 % of the well's discharge. This form leaks exactly
// what the flow takes in: with the corrected table its integral x dx from x to r0 is x K1(x).
double besselleakageform(const BesselTable& table, double x);

// The cut-off corrections that make W and W' vanish at x = r0: with h = r0/2, t = h^2,
// Pm = h t^(m-1), Pn = h t^(n-1), Dm = m(n - m) Pm, Dn = n(m - n) Pn:
// cm = (n K1(r0) + h K0(r0))/Dm, cn = (m K1(r0) + h K0(r0))/Dn, c0 = -K0(r0) - cm h Pm - cn h Pn;
// the tables k0/k1 become the uncorrected k0orig/k1orig with cm, cn, c0 added (k1: -2m cm,
// -2n cn). K0(r0) and K1(r0) are bwk0 and bwk1.
// m and n must differ and lie in 1..6 (the menus refuse anything else).
struct BesselCutoff {
    double cm = 0.0;
    double cn = 0.0;
    double c0 = 0.0;
    BesselTable k0{};
    BesselTable k1{};
};
BesselCutoff besselcutoff(double r0, int m, int n, const BesselTable& k0orig,
                          const BesselTable& k1orig);

// The largest cut-off argument r0 the polynomial tables serve. Up to x = 4 their K0 and K1 keep
// the deviation stated above (K0(4) 0.016786 for 0.011160, K1(4) 0.013894 for 0.012483); beyond,
// the deviation grows fast (K0 2.5 times the function at 4.25, 5.3 times at 4.5, 30 times at 5),
// and a cut-off built there is further from K0, not nearer: max |W - K0| is least at r0 = 3.94 to
// 3.98 for every pair of powers, within 1 % of its value at 4, and nearly twice that at 4.5.
inline constexpr double kBesselCutoffLimit = 4.0;
// The smallest cut-off argument r0 taken: below about 4.7e-26 the correction cm of the powers 6
// and 5 (of the order (r0/2)^-12) and the table entries it enters are beyond the double range, and
// below larger values for the other pairs; from this one on, every pair's corrections and tables
// are finite numbers.
inline constexpr double kBesselCutoffLowest = 1e-25;

// Powers m and n of a cut-off that the tables can hold: different, each in 1..6.
bool besselpowersvalid(int m, int n);

}  // namespace zyfon
