#include "engine/elements/wellarea/wellarea_eigen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/elements/besselwell/besselwell_functions.h"

namespace zyfon {

QvBsslRecord QvBssl;

namespace {

constexpr double kBsslTwoPi = 2.0 * std::numbers::pi;

void bsslfill(int i1, int i2, BsslMatrix& m, double v) {
    const int count = (i2 - i1 + 1) * (i2 - i1 + 1);
    for (int i = 0; i < count; ++i) m.a[static_cast<std::size_t>(i)] = v;
}

void conductances(int n, const BsslVector& c, const BsslVector& h, const BsslVector& k,
                  BsslMatrix& w) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) w(i, j) = 1.0 / (k(i) * h(i) * c(j));
    }
}

void bsslmatrix(int n, const BsslVector& c, const BsslVector& h, const BsslVector& k,
                BsslMatrix& a) {
    BsslMatrix& w = QvBssl.bsslcond;
    conductances(n, c, h, k, w);
    bsslfill(1, 4, a, 0.0);
    for (int i = 1; i <= n; ++i) {
        a(i, i) = i < n ? w(i, i) + w(i, i + 1) : w(n, n);
        if (i < n) {
            a(i, i + 1) = -w(i + 1, i + 1);
            a(i + 1, i) = -w(i, i + 1);
        }
    }
}

void bsslmatrixdt(int n, const BsslVector& c, const BsslVector& h, BsslVector& ratio,
                  const BsslVector& k, BsslMatrix& b, BsslVector& weight) {
    BsslVector cw = c;
    if (cw(1) == 0.0) cw(1) = 1.0;
    BsslMatrix& w = QvBssl.bsslcond;
    conductances(n, cw, h, k, w);
    bsslfill(1, 4, b, 0.0);
    if (n == 2) {
        b(1, 1) = w(1, 2) + w(2, 2);
    } else if (n == 3) {
        b(1, 1) = w(1, 2);
        b(1, 2) = -w(2, 2);
        b(2, 1) = -w(1, 2) + w(3, 3);
        b(2, 2) = w(2, 2) + w(2, 3) + w(3, 3);
    } else if (n == 4) {
        b(1, 1) = w(1, 2);
        b(1, 2) = -w(2, 2);
        b(2, 1) = -w(1, 2);
        b(2, 2) = w(2, 2) + w(2, 3);
        b(2, 3) = -w(3, 3);
        b(3, 1) = w(4, 4);
        b(3, 2) = -w(2, 3) + w(4, 4);
        b(3, 3) = w(3, 3) + w(3, 4) + w(4, 4);
    }
    ratio = BsslVector{};
    ratio(1) = 1.0;
    if (n >= 2) ratio(2) = w(1, 2) / w(2, 2);
    if (n >= 3) ratio(3) = ratio(2) * w(2, 3) / w(3, 3);
    if (n >= 4) ratio(4) = ratio(3) * w(3, 4) / w(4, 4);
    const double sum = ratio(1) + ratio(2) + ratio(3) + ratio(4);
    for (int i = 1; i <= 4; ++i) weight(i) = ratio(i) / sum;
}

// The factor of the leakage matrix symmetrised with T^(1/2): S = T^(-1/2) A T^(1/2) = M^T M,
// with one row of M per leaky boundary of the system (its top one too unless it is confined) and
// one column per aquifer. Boundary b carries 1/sqrt(c_b T_b) in column b and
// -1/sqrt(c_b T_(b-1)) in column b - 1. Each entry holds one conductance: S itself sums them
// (S(1,1) = 1/(T1 c1) + 1/(T1 c2)), which rounds the small ones away once the resistances span
// sixteen decades, and with them the small eigenvalues. mt receives M^T (row i an aquifer,
// column j a boundary); the result is the number of its columns, which is the number of modes.
// root(i) = sqrt(T_i).
int bsslfactor(int n, bool confined, const BsslVector& k, const BsslVector& h, const BsslVector& c,
               BsslMatrix& mt, BsslVector& root) {
    bsslfill(1, 4, mt, 0.0);
    for (int i = 1; i <= n; ++i) root(i) = std::sqrt(k(i) * h(i));
    int column = 0;
    for (int b = confined ? 2 : 1; b <= n; ++b) {
        ++column;
        const double rc = std::sqrt(c(b));
        mt(b, column) = 1.0 / (rc * root(b));
        if (b > 1) mt(b - 1, column) = -1.0 / (rc * root(b - 1));
    }
    return column;
}

// One-sided Jacobi on the m columns of mt (n rows): plane rotations from the right until every
// pair of columns is orthogonal to the rounding, |p . q| <= eps |p| |q|. Then mt = M^T W with W
// orthogonal, so (M^T W)^T (M^T W) = W^T M M^T W is diagonal: the columns are sigma_j u_j, with
// sigma_j^2 the non-zero eigenvalues of S = M^T M and u_j its unit eigenvectors (in the range of
// M^T, so a confined system's modes stay orthogonal to its harmonic part T^(1/2)). Rotations of
// the factor keep every eigenvalue, the smallest too, to a few units of the rounding relative to
// itself, however many decades the conductances span.
void bssljacobi(int n, int m, BsslMatrix& mt) {
    constexpr int kSweeps = 60;  // converges quadratically; a 4 x 4 takes fewer than 10
    const double eps = std::numeric_limits<double>::epsilon();
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        bool rotated = false;
        for (int p = 1; p < m; ++p) {
            for (int q = p + 1; q <= m; ++q) {
                double alpha = 0.0;
                double beta = 0.0;
                double gamma = 0.0;
                for (int i = 1; i <= n; ++i) {
                    alpha += mt(i, p) * mt(i, p);
                    beta += mt(i, q) * mt(i, q);
                    gamma += mt(i, p) * mt(i, q);
                }
                if (std::abs(gamma) <= eps * std::sqrt(alpha) * std::sqrt(beta)) continue;
                rotated = true;
                const double zeta = (beta - alpha) / (2.0 * gamma);
                const double t = std::abs(zeta) > 1e150
                                     ? 0.5 / zeta
                                     : std::copysign(1.0, zeta) /
                                           (std::abs(zeta) + std::sqrt(zeta * zeta + 1.0));
                const double cs = 1.0 / std::sqrt(t * t + 1.0);
                const double sn = t * cs;
                for (int i = 1; i <= n; ++i) {
                    const double x = mt(i, p);
                    const double y = mt(i, q);
                    mt(i, p) = cs * x - sn * y;
                    mt(i, q) = sn * x + cs * y;
                }
            }
        }
        if (!rotated) break;
    }
}

// The m = n (full) or n - 1 (confined) modes: eigenvalues l(1..m) and right eigenvectors of A as
// columns of v, each scaled to a largest entry of 1. Every aquifer's row is filled: a confined
// system's first m rows are the eigenvectors of B, and its last row, which equals minus the sum of
// the others, is taken from the vector itself, since the sum cancels (the last aquifer's component
// lost every digit beside large ones of aquifers of much larger transmissivity). The modes are
// numbered as the closed-form roots numbered them: decreasing, except that three modes come
// largest, smallest, middle.
void bsslmodepairs(int n, bool confined, const BsslVector& k, const BsslVector& h,
                   const BsslVector& c, BsslVector& l, BsslMatrix& v) {
    BsslMatrix mt;
    BsslVector root, all;
    const int m = bsslfactor(n, confined, k, h, c, mt, root);
    bssljacobi(n, m, mt);
    for (int j = 1; j <= m; ++j) {
        double norm = 0.0;
        for (int i = 1; i <= n; ++i) norm += mt(i, j) * mt(i, j);
        all(j) = norm;
        const double sigma = std::sqrt(norm);
        for (int i = 1; i <= n; ++i) mt(i, j) /= sigma;
    }
    // The columns of the modes by decreasing eigenvalue (insertion into the sorted front).
    std::array<int, kBsslOrder> order{};
    for (int j = 1; j <= m; ++j) {
        int at = j - 1;
        for (; at > 0 && all(order[static_cast<std::size_t>(at - 1)]) < all(j); --at) {
            order[static_cast<std::size_t>(at)] = order[static_cast<std::size_t>(at - 1)];
        }
        order[static_cast<std::size_t>(at)] = j;
    }
    if (m == 3) std::swap(order[1], order[2]);
    bsslfill(1, 4, v, 0.0);
    for (int j = 1; j <= m; ++j) {
        const int col = order[static_cast<std::size_t>(j - 1)];
        l(j) = all(col);
        double largest = 0.0;
        for (int i = 1; i <= n; ++i) {
            v(i, j) = root(i) * mt(i, col);
            if (std::abs(v(i, j)) > std::abs(largest)) largest = v(i, j);
        }
        for (int i = 1; i <= n; ++i) v(i, j) /= largest;
    }
}

// Mode decay factors and K1(mu R) of the first m modes.
void bsslmodes(int m, double r, BsslVector& mu, const BsslVector& l) {
    for (int j = 1; j <= m; ++j) {
        mu(j) = std::sqrt(std::abs(l(j)));
        QvBssl.bsslk1(j) = bwk1(mu(j) * r);
    }
}

void bsslnormal(int n, int p, const BsslMatrix& v, BsslMatrix& nm, double r, BsslVector& mu,
                const BsslVector& l, BsslVector& b, double q) {
    bsslmodes(n, r, mu, l);
    nm = v;
    b = BsslVector{};
    for (int j = 1; j <= n; ++j) nm(p, j) = v(p, j) * mu(j) * QvBssl.bsslk1(j);
    b(p) = -q / (kBsslTwoPi * r);
}

void bsslnormaldt(int n, int p, const BsslMatrix& v, BsslMatrix& nm, double r, BsslVector& mu,
                  const BsslVector& l, BsslVector& b, double q, const BsslVector& weight) {
    const int m = n - 1;
    const double f = q / (kBsslTwoPi * r);
    bsslmodes(m, r, mu, l);
    nm = v;
    b = BsslVector{};
    // An aquifer without the well has no logarithm at it: its modes cancel the harmonic part's
    // w_i Q/(2 pi) ln r there. That is a coefficient of ln r, not a flow per unit length of the
    // screen: with w_i Q/(2 pi R) the far field of those aquifers took w_i Q/R of the discharge,
    // 3.3 times their share for a radius of 0.3.
    for (int i = 1; i <= m; ++i) b(i) = weight(i) * q / kBsslTwoPi;
    if (p <= m) {
        for (int j = 1; j <= m; ++j) nm(p, j) = v(p, j) * mu(j) * QvBssl.bsslk1(j);
        b(p) = (weight(p) - 1.0) * f;
    }
}

double determinant(int n, const BsslMatrix& m) {
    if (n == 1) return m(1, 1);
    double det = 0.0;
    double sign = 1.0;
    for (int col = 1; col <= n; ++col) {
        BsslMatrix minor;
        for (int i = 2; i <= n; ++i) {
            int jj = 1;
            for (int j = 1; j <= n; ++j) {
                if (j == col) continue;
                minor(i - 1, jj++) = m(i, j);
            }
        }
        det += sign * m(1, col) * determinant(n - 1, minor);
        sign = -sign;
    }
    return det;
}

// N x = b on the leading order-n block by Cramer's rule; x beyond n is 0.
void bsslcramer(int n, const BsslMatrix& nm, BsslVector& x, const BsslVector& b) {
    const double det = determinant(n, nm);
    x = BsslVector{};
    for (int j = 1; j <= n; ++j) {
        BsslMatrix replaced = nm;
        for (int i = 1; i <= n; ++i) replaced(i, j) = b(i);
        x(j) = determinant(n, replaced) / det;
    }
}

// X(i,j) = -2 pi x_j V(i,j) for every aquifer; in a confined system the last aquifer's equals
// minus the sum of the others' (the modes carry no net discharge) up to the rounding of the
// largest, and is taken from its own row, which keeps it to its own precision.
void bsslresult(int n, int m, const BsslMatrix& v, const BsslVector& x, BsslMatrix& res) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) res(i, j) = -kBsslTwoPi * x(j) * v(i, j);
    }
}

void bsslstore(int n, int m, const BsslMatrix& res, BsslMatrix& f, BsslMatrix& g) {
    for (int j = 1; j <= m; ++j) {
        f(n, j) = res(n, j);
        for (int i = n - 1; i >= 1; --i) {
            g(i, j) = -f(i + 1, j);
            f(i, j) = res(i, j) - g(i, j);
        }
    }
}

}  // namespace

void bsslsolve(int n, int p, Logical confined, double q, double r, double, double,
               const BsslVector& k, const BsslVector& h, const BsslVector& c, BsslVector& mu,
               BsslMatrix& f, BsslMatrix& g) {
    QvBsslRecord& s = QvBssl;
    for (int i = 1; i <= n; ++i) {
        s.bsslk(i) = k(i);
        s.bsslh(i) = h(i);
        s.bsslc(i) = c(i);
    }
    if (!isTrue(confined)) {
        bsslmatrix(n, s.bsslc, s.bsslh, s.bsslk, s.bsslmat);
        bsslmodepairs(n, false, s.bsslk, s.bsslh, s.bsslc, s.bssleig, s.bsslvec);
        bsslnormal(n, p, s.bsslvec, s.bsslnorm, r, mu, s.bssleig, s.bsslrhs, q);
        bsslcramer(n, s.bsslnorm, s.bsslx, s.bsslrhs);
        bsslresult(n, n, s.bsslvec, s.bsslx, s.bsslres);
        bsslstore(n, n, s.bsslres, f, g);
        return;
    }
    if (n == 1) {
        s.bsslratio(1) = 1.0;
        s.bsslweight(1) = 1.0;
        return;
    }
    const int m = n - 1;
    bsslmatrixdt(n, s.bsslc, s.bsslh, s.bsslratio, s.bsslk, s.bsslmat, s.bsslweight);
    bsslmodepairs(n, true, s.bsslk, s.bsslh, s.bsslc, s.bssleig, s.bsslvec);
    bsslnormaldt(n, p, s.bsslvec, s.bsslnorm, r, mu, s.bssleig, s.bsslrhs, q, s.bsslweight);
    bsslcramer(m, s.bsslnorm, s.bsslx, s.bsslrhs);
    bsslresult(n, m, s.bsslvec, s.bsslx, s.bsslres);
    bsslstore(n, m, s.bsslres, f, g);
}

}  // namespace zyfon
