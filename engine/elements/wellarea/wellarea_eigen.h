// The leakage eigen-system of a well in one to four stacked aquifers joined by leaky aquitards.
//
// For discharge potentials Phi_i = T_i phi_i the Laplacian of Phi_i is sum_j A(i,j) Phi_j with
// the tridiagonal A of conductances W(i,j) = 1/(T_i c_j) (c_1 on top of the system, c_i between
// aquifers i-1 and i, the bottom closed). Each eigenvalue L_j of A is one mode decaying as
// K0(mu_j r), mu_j = sqrt(L_j). A system closed at its top (confined) has one zero eigenvalue,
// the harmonic part shared in proportion to transmissivity; its reduced variant works on the
// n-1 rows of the matrix B of the non-zero eigenvalues.
//
// The eigen-pairs come from the factor M of the symmetric tridiagonal S = T^(-1/2) A T^(1/2) =
// M^T M, one row per leaky boundary (the confined system's without its top), each entry the root
// of one conductance, 1/sqrt(c_b T): one-sided Jacobi rotations orthogonalise the columns of M^T,
// whose norms are then the square roots of the eigenvalues and whose directions the eigenvectors of
// S. Working on the factor keeps every eigenvalue to a few units of the rounding relative to itself
// (S's own diagonal sums the conductances and rounds a small one away beside a large one: a
// resistance of 1e-15 between two aquifers under one of 1000 made the small eigenvalue 290 times
// too large); the right eigenvectors of A are T^(1/2) times those of S. The modes are numbered as
// the closed-form roots numbered them: decreasing, except that three modes come largest,
// smallest, middle.
//
// The mode coefficients x_j follow from conditions at the well face r = R: the aquifers other
// than the well's carry no logarithmic singularity, the well's aquifer delivers Q (full
// variant); in the reduced variant the modes carry no net discharge and the harmonic part
// carries the shares w_i Q (the modes cancel its w_i Q/(2 pi) ln r in the aquifers without the
// well). X(i,j) = -2 pi x_j V(i,j) is the discharge-potential coefficient of aquifer i in mode
// j, for every aquifer (the confined system's last one too, from its own row of V); F(i,j) = X(i,j)
// + ... + X(n,j) is the mode's flow through the top face of aquifer i and G(i,j) = -F(i+1,j).
#pragma once

#include <array>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr int kBsslOrder = 4;  // aquifers of a system

// A 4-by-4 matrix addressed M(i, j), i the row, 1-based; the first index runs fastest.
struct BsslMatrix {
    std::array<double, kBsslOrder * kBsslOrder> a{};
    double& operator()(int i, int j) { return a[static_cast<std::size_t>((j - 1) * 4 + i - 1)]; }
    double operator()(int i, int j) const {
        return a[static_cast<std::size_t>((j - 1) * 4 + i - 1)];
    }
};
// A vector addressed v(i), 1-based.
struct BsslVector {
    std::array<double, kBsslOrder> a{};
    double& operator()(int i) { return a[static_cast<std::size_t>(i - 1)]; }
    double operator()(int i) const { return a[static_cast<std::size_t>(i - 1)]; }
};

// The working record of the last call.
struct QvBsslRecord {
    BsslVector bsslk, bsslh, bsslc;  // k, H and c of the call
    BsslMatrix bsslcond;             // W(i,j) = 1/(T_i c_j)
    BsslMatrix bsslmat;              // A (full) or B (reduced)
    BsslVector bssleig;              // eigenvalues L_j
    BsslMatrix bsslvec;              // right eigenvectors, column j for L_j, largest entry 1
    BsslMatrix bsslnorm;             // conditions at the well
    BsslVector bsslrhs;              // their right side
    BsslVector bsslx;                // mode coefficients x_j
    BsslMatrix bsslres;              // X(i,j)
    BsslVector bsslk1;               // K1(mu_j R)
    BsslVector bsslratio;            // reduced: T_i / T_1
    BsslVector bsslweight;           // reduced: w_i = T_i / (T_1 + ... + T_n)
};
extern QvBsslRecord QvBssl;

// n aquifers (1..4) from the system's top; p the well's aquifer counted from that top (1..n);
// k, H, c from the system's top (c_1 not used when confined). Writes mu(1..m), F(1..n, 1..m) and
// G(1..n-1, 1..m), m = n (full) or n - 1 (confined); every other entry keeps its value. x and y
// are accepted and not used.
void bsslsolve(int n, int p, Logical confined, double q, double r, double x, double y,
               const BsslVector& k, const BsslVector& h, const BsslVector& c, BsslVector& mu,
               BsslMatrix& f, BsslMatrix& g);

}  // namespace zyfon
