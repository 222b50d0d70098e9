// Expansion kernels of the Bessel-well element along one straight side, used only while its
// coefficients are set up.
//
// The side runs along the real axis of its local coordinate from a to b (the set-up passes -1 and
// +1); z is the well in the same coordinate. A strength polynomial has 14 complex coefficients,
// S(t) = x[0] + x[1] t + ... + x[13] t^13. The moments are
// I(n) = integral from a to b of t^(n-1) Log(t - z) dt (principal logarithm; for a real z the limit
// from below), n = 1..27: in closed form (seven-digit constants, a few 1e-7) while |z| is at most
// max(|a|, |b|), by recurrences to rounding beyond, where the closed form's terms grow like |z|^n
// and cancel; they have no finite value when z equals a or b (the logarithm of zero), which the
// kernels do not test. Apart from the two logarithms of the moments and the choice of their form,
// fixed sequences of complex arithmetic.
#pragma once

#include <array>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr int kBesselMoments = 27;
using BesselMoments = std::array<Complex, kBesselMoments>;
using BesselStrength = std::array<Complex, 14>;
using BesselRegular = std::array<Complex, 13>;

// I(n) = integral from a to b of t^(n-1) Log(t - z) dt, n = 1..27 (entry n - 1).
void bwlogmoments(BesselMoments& moments, Complex z, double a, double b);
// (a^n - b^n)/n, n = 1..27: minus the moments of t^(n-1) without the logarithm.
void bwpowers(BesselMoments& out, double a, double b);
// h(m) = sum over j = 1..14-m of I(j) x(j+m), m = 1..13: with the moments, the coefficients of
// the integral of Log(t - z) (S(s) - S(t))/(s - t) dt as a polynomial in s.
void bwlogdivdiff(BesselRegular& h, const BesselStrength& x, const BesselMoments& moments);
// M(m) = sum over j = 1..14 of I(j+m-1) x(j), m = 1..14: the moments of S(t) Log(t - z).
void bwlogweighted(BesselStrength& weighted, const BesselStrength& x, const BesselMoments& moments);
// y: S(t0 + v) = sum of y(m) v^(m-1), the Taylor shift of S to t0.
void bwpolyshift(BesselStrength& y, double t0, const BesselStrength& x);

}  // namespace zyfon
