// Set-up of curvilinear elements and their series.
//
// Every element carries the Hermite node functions F (start node) and G (end node), value (IMU 1)
// and slope (IMU 2), as cubics p(LAMBDA) of its arc coordinate, and per Chebyshev order j the
// function (1 - LAMBDA^2)^2 T(j-1)(LAMBDA) (tips: CHI^2 (1 - CHI)^2 T(j-1)(CHI)). The potential
// of a strength p along the element is, near it, p(LAMBDA) LN + q(Z) with LN = ln((Z-1)/(Z+1))
// and q the correction polynomial that cancels the non-negative powers of p LN far away, and far
// from it the Laurent series E1/Z + E2/Z^2 + ... (30 terms). Tip functions are
// s p(CHI) LN + q(CHI) with s = CHI^.5 and LN = ln((s-1)/(s+1)).
//
// The series live in the store's real and complex pools; blocks are appended, never reused.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr int kCuMaxDof = 12;
inline constexpr int kCuExpansionTerms = 30;
// The series of a node function: near field and far-field correction (the far-field expansion
// has kCuExpansionTerms).
inline constexpr int kCuNodeNearTerms = 4;
inline constexpr int kCuNodeCorrectionTerms = 6;
inline constexpr int kCuTipFarTerms = 12;
inline constexpr double kCuNearRadius = 1.3;  // arcs: near when |Z| <= 1.3
// Beyond this |Z| the 30-term series of an arc is exact to double precision: for j > 30,
// |E_j| <= 2 sum |P_k|/31, so its dOmega'/dZ leaves out at most about 2 |Z|^-32 of the size of
// the strength, which is the machine epsilon 2^-52 at |Z| = (2^53)^(1/32) = 2^(53/32).
inline constexpr double kCuExactRadius = 3.151961690215773;
inline constexpr double kCuTipNearBound = 3.5;  // tips: near when 2 |CHI - 0.5| <= 3.5
inline constexpr int kCuWorkLength = 100;       // work arrays of series reads

// The end angles of the arc through the anchor and its BIG G; G above 1/2 in modulus is not a
// usable arc.
struct CuArc {
    double b1 = 0.0;
    double b2 = 0.0;
    Complex bigG{};
};
CuArc cuarcofanchor(Complex z1, Complex anchor, Complex z2);
bool cuarcusable(Complex bigG);

// Geometric set-up of an arc or straight element (its node-function series included), and of a
// tip element. An arc with |G| > 1/2 ends the program ("MODULUS OF GAMMA TO LARGE"); the
// construction refuses such arcs before.
void cusetarcelement(std::int32_t e);
void cusetstraightelement(std::int32_t e);

// p(LAMBDA(Z)) of a cubic p (a0..a3) as seven coefficients in Z.
std::array<Complex, 7> cuseriesnear(std::span<const double, 4> a, Complex bigG);
// Far-field correction q (K values) and expansion E1..E(count) of P(Z) = P0 + ... + PK Z^K:
// P LN + q = E1/Z + E2/Z^2 + ...
std::vector<Complex> cuseriesfcorr(std::span<const Complex> p);
std::vector<Complex> cuseriesfexp(std::span<const Complex> p, int count);
// The same for a tip: s p(CHI) LN + q(CHI) = f1/CHI + f2/CHI^2 + ...; q has as many values as p.
std::vector<double> cutipfcorr(std::span<const double> p);
std::vector<double> cutipfexp(std::span<const double> p, int count);

// The fixed tip functions: near polynomial, correction (4 values) and far series (12 values).
struct CuTipFunction {
    std::array<double, 4> near{};
    std::array<double, 4> corr{};
    std::array<double, kCuTipFarTerms> far{};
};
const CuTipFunction& cutipfunctionf();         // free end, slope only
const CuTipFunction& cutipfunctiong(int imu);  // joining node

// DOF set-up: clips d to 0..12 (above 12 with its message), reserves and fills the order blocks
// and reserves the total blocks. A pool limit ends the program.
Logical lfcusetdof(std::int32_t e, std::int32_t& d);
Logical lfcusetdoftip(std::int32_t e, std::int32_t& d);
// Pool values the DOF set-up of an element takes (real, complex).
std::int32_t cupoolrealneed(bool tip, std::int32_t d);
std::int32_t cupoolcomplexneed(bool tip, std::int32_t d);

// Rebuilds the total series of every element of string s from its strengths.
void cusumseries(std::int32_t s);
// Sets the total series of every element of string s to zero.
void curesetseries(std::int32_t s);

}  // namespace zyfon
