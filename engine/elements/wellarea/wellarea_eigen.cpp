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

// The leakage matrix symmetrised with T^(1/2): S = T^(-1/2) A T^(1/2) is symmetric tridiagonal,
// S(i,i) = A(i,i) and S(i,i+1) = S(i+1,i) = -1/(c_(i+1) sqrt(T_i T_(i+1))). A confined system
// leaves out the conductance on its top; its S has the null vector T^(1/2) (the harmonic part).
// root(i) = sqrt(T_i).
void bsslsymmetric(int n, bool confined, const BsslVector& k, const BsslVector& h,
                   const BsslVector& c, BsslMatrix& s, BsslVector& root) {
    bsslfill(1, 4, s, 0.0);
    for (int i = 1; i <= n; ++i) {
        const double t = k(i) * h(i);
        root(i) = std::sqrt(t);
        const double top = (i == 1 && confined) ? 0.0 : 1.0 / (t * c(i));
        const double bottom = i < n ? 1.0 / (t * c(i + 1)) : 0.0;
        s(i, i) = top + bottom;
    }
    for (int i = 1; i < n; ++i) {
        s(i, i + 1) = s(i + 1, i) = -1.0 / (c(i + 1) * root(i) * root(i + 1));
    }
}

// Eigenvalues l(1..n) and orthonormal eigenvectors (columns of u) of the symmetric order-n block
// of s by cyclic Jacobi rotations. A pair (p, q) is rotated until |s(p,q)| is below the rounding
// of sqrt(|s(p,p) s(q,q)|): on these positive (semi-)definite matrices, whose entries span many
// decades, that keeps the small eigenvalues to relative accuracy, where a test against the
// largest entry would lose them. The diagonal is updated by s(p,p) - t s(p,q) and
// s(q,q) + t s(p,q), t the tangent of the rotation, for the same reason.
void bssljacobi(int n, BsslMatrix s, BsslVector& l, BsslMatrix& u) {
    constexpr int kSweeps = 60;  // converges quadratically; a 4 x 4 takes fewer than 10
    const double eps = std::numeric_limits<double>::epsilon();
    bsslfill(1, 4, u, 0.0);
    for (int i = 1; i <= n; ++i) u(i, i) = 1.0;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        bool rotated = false;
        for (int p = 1; p < n; ++p) {
            for (int q = p + 1; q <= n; ++q) {
                const double spq = s(p, q);
                if (std::abs(spq) <= eps * std::sqrt(std::abs(s(p, p) * s(q, q)))) {
                    s(p, q) = s(q, p) = 0.0;
                    continue;
                }
                rotated = true;
                const double theta = (s(q, q) - s(p, p)) / (2.0 * spq);
                const double t = std::abs(theta) > 1e150
                                     ? 0.5 / theta
                                     : std::copysign(1.0, theta) /
                                           (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double cs = 1.0 / std::sqrt(t * t + 1.0);
                const double sn = t * cs;
                s(p, p) -= t * spq;
                s(q, q) += t * spq;
                s(p, q) = s(q, p) = 0.0;
                for (int r = 1; r <= n; ++r) {
                    if (r != p && r != q) {
                        const double srp = s(r, p);
                        const double srq = s(r, q);
                        s(r, p) = s(p, r) = cs * srp - sn * srq;
                        s(r, q) = s(q, r) = sn * srp + cs * srq;
                    }
                    const double urp = u(r, p);
                    const double urq = u(r, q);
                    u(r, p) = cs * urp - sn * urq;
                    u(r, q) = sn * urp + cs * urq;
                }
            }
        }
        if (!rotated) break;
    }
    for (int i = 1; i <= n; ++i) l(i) = s(i, i);
}

// The m = n (full) or n - 1 (confined) modes: eigenvalues l(1..m) and right eigenvectors of A
// (of B when confined: their first m rows) as columns of v, each scaled to a largest entry of 1.
// The confined system's zero eigenvalue is the pair whose vector lies along T^(1/2). The modes
// are numbered as the closed-form roots numbered them: decreasing, except that three modes come
// largest, smallest, middle.
void bsslmodepairs(int n, bool confined, const BsslVector& k, const BsslVector& h,
                   const BsslVector& c, BsslVector& l, BsslMatrix& v) {
    BsslMatrix s, u;
    BsslVector root, all;
    bsslsymmetric(n, confined, k, h, c, s, root);
    bssljacobi(n, s, all, u);
    int harmonic = 0;
    if (confined) {
        double along = -1.0;
        for (int j = 1; j <= n; ++j) {
            double dot = 0.0;
            for (int i = 1; i <= n; ++i) dot += root(i) * u(i, j);
            if (std::abs(dot) > along) {
                along = std::abs(dot);
                harmonic = j;
            }
        }
    }
    // The columns of the modes by decreasing eigenvalue (insertion into the sorted front).
    std::array<int, kBsslOrder> order{};
    int m = 0;
    for (int j = 1; j <= std::min(n, kBsslOrder); ++j) {
        if (j == harmonic) continue;
        int at = m++;
        for (; at > 0 && all(order[static_cast<std::size_t>(at - 1)]) < all(j); --at) {
            order[static_cast<std::size_t>(at)] = order[static_cast<std::size_t>(at - 1)];
        }
        order[static_cast<std::size_t>(at)] = j;
    }
    if (m == 3) std::swap(order[1], order[2]);
    // The vectors of the modes are orthogonal to the null vector T^(1/2): their flows sum to 0.
    // Rounding mixes the two where the smallest eigenvalue lies close to 0 on the scale of S;
    // taking the null direction out exactly keeps the modes free of net discharge.
    if (confined) {
        double norm = 0.0;
        for (int i = 1; i <= n; ++i) norm += root(i) * root(i);
        for (int j = 1; j <= n; ++j) {
            if (j == harmonic) continue;
            double along = 0.0;
            for (int i = 1; i <= n; ++i) along += root(i) * u(i, j);
            for (int i = 1; i <= n; ++i) u(i, j) -= along / norm * root(i);
        }
    }
    bsslfill(1, 4, v, 0.0);
    for (int j = 1; j <= m; ++j) {
        const int col = order[static_cast<std::size_t>(j - 1)];
        l(j) = all(col);
        double largest = 0.0;
        for (int i = 1; i <= m; ++i) {
            v(i, j) = root(i) * u(i, col);
            if (std::abs(v(i, j)) > std::abs(largest)) largest = v(i, j);
        }
        for (int i = 1; i <= m; ++i) v(i, j) /= largest;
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
    for (int i = 1; i <= m; ++i) b(i) = weight(i) * f;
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

void bsslresult(int n, int m, const BsslMatrix& v, const BsslVector& x, BsslMatrix& res) {
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= m; ++j) res(i, j) = -kBsslTwoPi * x(j) * v(i, j);
    }
    if (m < n) {
        for (int j = 1; j <= m; ++j) {
            double sum = 0.0;
            for (int i = 1; i <= m; ++i) sum += res(i, j);
            res(n, j) = -sum;
        }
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
