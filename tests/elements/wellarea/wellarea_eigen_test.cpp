// The leakage eigen-system against independent values: eigenvalues by Sturm-sequence bisection
// and eigenvectors by inverse iteration on the factor's Golub-Kahan chain in long double, the
// closed-form roots on moderate systems, the residual and the orthogonality of every eigen-pair
// (resistances down to 1e-30 and up to 1e30), the conditions at the well and the one- and
// two-aquifer closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/wellarea/wellarea_eigen.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

struct EigenCase {
    std::vector<double> k, h, c;  // c[0] on top of the system; unused (infinite) when confined
    int n() const { return static_cast<int>(k.size()); }
    std::string name(bool confined) const {
        std::string s = "n=" + std::to_string(n()) + (confined ? " confined" : "") + " c=";
        for (const double v : c) s += std::to_string(v) + " ";
        return s;
    }
};

// The factor of the symmetric leakage matrix S = M^T M as the chain of the Golub-Kahan form of M:
// the tridiagonal of zero diagonal whose eigenvalues are +-sigma_j (and 0 when confined), sigma_j^2
// the eigenvalues of S. Its off-diagonals are the entries of M, each the root of one conductance,
// 1/sqrt(c_b T): full, u1 v1 u2 v2 ... (a_1, e_2, a_2, ..., e_n, a_n); confined, v1 u2 v2 ...
// (e_2, a_2, ..., e_n, a_n), with a_b = 1/sqrt(c_b T_b) and e_b = -1/sqrt(c_b T_(b-1)). The
// positions of the aquifers' components v_i in the chain come with it. Everything in long
// double: ten bits beyond the engine's double.
using Long = long double;
struct GolubKahanChain {
    std::vector<Long> off;
    std::vector<std::size_t> aquifer;  // chain position of v_i
};

GolubKahanChain chainOf(const EigenCase& e, bool confined) {
    GolubKahanChain chain;
    const auto t = [&](int i) {
        return static_cast<Long>(e.k[static_cast<std::size_t>(i - 1)]) *
               e.h[static_cast<std::size_t>(i - 1)];
    };
    const auto c = [&](int b) { return static_cast<Long>(e.c[static_cast<std::size_t>(b - 1)]); };
    if (confined) chain.aquifer.push_back(0);
    for (int b = confined ? 2 : 1; b <= e.n(); ++b) {
        if (b > 1) chain.off.push_back(-1 / std::sqrt(c(b) * t(b - 1)));
        chain.off.push_back(1 / std::sqrt(c(b) * t(b)));
        chain.aquifer.push_back(chain.off.size());
    }
    return chain;
}

// Eigenvalues of the chain below x > 0, by the signs of the pivots of its LDL^T: with a zero
// diagonal the recurrence d_k = -x - o_(k-1)^2 / d_(k-1) is accurate relative to each
// singular value (Demmel and Kahan), which the sums on the diagonal of S are not.
int below(const GolubKahanChain& chain, Long x) {
    Long d = -x;
    int count = d < 0 ? 1 : 0;
    for (const Long o : chain.off) {
        if (d == 0) d = -x * 1e-30L;
        d = -x - o * o / d;
        if (d < 0) ++count;
    }
    return count;
}

// The singular values sigma_j of the system's factor, in decreasing order, by bisection in the
// logarithm while the bracket spans decades, then in the value.
std::vector<Long> referenceSigmas(const EigenCase& e, bool confined) {
    const GolubKahanChain chain = chainOf(e, confined);
    const int size = static_cast<int>(chain.off.size()) + 1;
    const int m = confined ? e.n() - 1 : e.n();
    std::vector<Long> sigmas;
    for (int j = m; j >= 1; --j) {  // the j-th smallest, largest first
        Long lo = 1e-200L, hi = 1e200L;
        for (int it = 0; it < 4000 && lo < hi; ++it) {
            const Long mid = hi / lo > 1.000001L ? std::sqrt(lo) * std::sqrt(hi) : (lo + hi) / 2;
            if (mid <= lo || mid >= hi) break;
            // Below mid: the negative half, the zero when confined, then the sigmas below mid.
            (below(chain, mid) - (size - m) >= j ? hi : lo) = mid;
        }
        sigmas.push_back((lo + hi) / 2);
    }
    return sigmas;
}

// The eigenvalues mu^2 of the system, in decreasing order; the zero eigenvalue of a confined
// system is left out.
std::vector<double> sturmEigenvalues(const EigenCase& e, bool confined) {
    std::vector<double> l;
    for (const Long s : referenceSigmas(e, confined)) l.push_back(static_cast<double>(s * s));
    return l;
}

// The unit eigenvector of S for the singular value sigma, by inverse iteration on the chain
// shifted just above sigma (its LDL^T has the accurate pivots of `below`): the components of the
// aquifers, normalised.
std::vector<Long> referenceVector(const EigenCase& e, bool confined, Long sigma) {
    const GolubKahanChain chain = chainOf(e, confined);
    const std::size_t size = chain.off.size() + 1;
    const Long x = sigma * (1 + 1e-16L);
    std::vector<Long> z(size, 1), d(size), l(size);
    for (int it = 0; it < 4; ++it) {
        d[0] = -x;
        for (std::size_t k = 1; k < size; ++k) {
            if (d[k - 1] == 0) d[k - 1] = x * 1e-30L;
            l[k] = chain.off[k - 1] / d[k - 1];
            d[k] = -x - l[k] * chain.off[k - 1];
        }
        for (std::size_t k = 1; k < size; ++k) z[k] -= l[k] * z[k - 1];
        z[size - 1] /= d[size - 1];
        for (std::size_t k = size - 1; k-- > 0;) z[k] = (z[k] - chain.off[k] * z[k + 1]) / d[k];
        Long norm = 0;
        for (const Long v : z) norm += v * v;
        for (Long& v : z) v /= std::sqrt(norm);
    }
    std::vector<Long> u;
    Long norm = 0;
    for (const std::size_t k : chain.aquifer) {
        u.push_back(z[k]);
        norm += z[k] * z[k];
    }
    for (Long& v : u) v /= std::sqrt(norm);
    return u;
}

// The closed-form roots of the characteristic polynomial (linear, quadratic, Cardano and Ferrari
// in complex arithmetic) of the order-m matrix M, in the order that has numbered the modes.
std::vector<double> closedFormEigenvalues(int m, const BsslMatrix& M) {
    using C = std::complex<double>;
    const double r3 = std::sqrt(3.0);
    const auto cpow = [](C z, double w) {
        return z == C(0.0) ? C(0.0) : std::exp(w * std::log(z));
    };
    if (m == 1) return {M(1, 1)};
    if (m == 2) {
        const double a = -(M(1, 1) + M(2, 2));
        const double b = M(1, 1) * M(2, 2) - M(1, 2) * M(2, 1);
        const double s = std::sqrt(a * a - 4.0 * b);
        return {0.5 * (-a + s), 0.5 * (-a - s)};
    }
    if (m == 3) {
        const double a = -(M(1, 1) + M(2, 2) + M(3, 3));
        const double b = M(1, 1) * M(2, 2) - M(1, 2) * M(2, 1) + M(1, 1) * M(3, 3) +
                         M(2, 2) * M(3, 3) - M(2, 3) * M(3, 2);
        const double c = -M(1, 1) * M(2, 2) * M(3, 3) + M(1, 1) * M(2, 3) * M(3, 2) +
                         M(1, 2) * M(2, 1) * M(3, 3) - M(1, 2) * M(2, 3) * M(3, 1);
        const double d =
            4.0 * b * b * b - a * a * b * b - 18.0 * a * b * c + 27.0 * c * c + 4.0 * a * a * a * c;
        const C s = r3 * std::sqrt(C(d, 0.0));
        const double h = a * b / 6.0 - 0.5 * c - a * a * a / 27.0;
        const C u = cpow(h + s / 18.0, 1.0 / 3.0);
        const C v = cpow(h - s / 18.0, 1.0 / 3.0);
        const C z = C(0.0, r3) * (u - v);
        return {(u + v - a / 3.0).real(), (-(u + v) / 2.0 - a / 3.0 + z / 2.0).real(),
                (-(u + v) / 2.0 - a / 3.0 - z / 2.0).real()};
    }
    const double m11 = M(1, 1), m22 = M(2, 2), m33 = M(3, 3), m44 = M(4, 4);
    const double p12 = M(1, 2) * M(2, 1), p23 = M(2, 3) * M(3, 2), p34 = M(3, 4) * M(4, 3);
    const double a = -(m11 + m22 + m33 + m44);
    const double b =
        m11 * m22 - p12 + m11 * m33 + m11 * m44 + m22 * m33 - p23 + m22 * m44 + m33 * m44 - p34;
    const double c = -((m11 * m22 - p12) * m33 - m11 * p23) - ((m11 * m22 - p12) * m44) -
                     (m11 * (m33 * m44 - p34)) - ((m22 * m33 - p23) * m44 - m22 * p34);
    const double d = (m11 * m22 - p12) * (m33 * m44 - p34) - m11 * p23 * m44;
    const double a2 = a * a, a3 = a2 * a, a4 = a2 * a2, b2 = b * b, b3 = b2 * b, b4 = b2 * b2;
    const double c2 = c * c, c3 = c2 * c, c4 = c2 * c2, d2 = d * d, d3 = d2 * d;
    const double delta = 256.0 * d3 - 192.0 * a * c * d2 - 128.0 * b2 * d2 + 144.0 * b * c2 * d -
                         27.0 * c4 + 144.0 * a2 * b * d2 - 6.0 * a2 * c2 * d -
                         80.0 * a * b2 * c * d + 18.0 * a * b * c3 + 16.0 * b4 * d - 4.0 * b3 * c2 -
                         27.0 * a4 * d2 + 18.0 * a3 * b * c * d - 4.0 * a3 * c3 -
                         4.0 * a2 * b3 * d + a2 * b2 * c2;
    const C s1 = std::sqrt(C(-delta, 0.0));
    const double p0 = 2.0 * b3 - 9.0 * a * b * c + 27.0 * c2 + 27.0 * a2 * d - 72.0 * b * d;
    const double f54 = std::pow(54.0, 2.0 / 3.0);
    const C qp = f54 * cpow(p0 + 3.0 * r3 * s1, 1.0 / 3.0);
    const C qm = f54 * cpow(p0 - 3.0 * r3 * s1, 1.0 / 3.0);
    const C s = 27.0 * a2 - 72.0 * b + 2.0 * (qp + qm);
    const C s2 = std::sqrt(s);
    const C t0 = s2 * (27.0 * a2 - 72.0 * b - qp - qm);
    const double e = r3 * (81.0 * a3 - 324.0 * a * b + 648.0 * c);
    const C s3 = std::sqrt(t0 - e);
    const C s4 = std::sqrt(t0 + e);
    const C r = r3 * s2 / 36.0;
    const C g = std::sqrt(6.0) / cpow(s, 0.25);
    return {(-a / 4.0 + r + g * s3 / 36.0).real(), (-a / 4.0 + r - g * s3 / 36.0).real(),
            (-a / 4.0 - r + g * s4 / 36.0).real(), (-a / 4.0 - r - g * s4 / 36.0).real()};
}

struct Solved {
    BsslVector mu;
    BsslMatrix f, g;
};

Solved solve(const EigenCase& e, int p, bool confined, double q, double r) {
    const int n = e.n();
    BsslVector k, h, c;
    for (int i = 1; i <= n; ++i) {
        k(i) = e.k[static_cast<std::size_t>(i - 1)];
        h(i) = e.h[static_cast<std::size_t>(i - 1)];
        c(i) = e.c[static_cast<std::size_t>(i - 1)];
    }
    Solved s;
    bsslsolve(n, p, toLogical(confined), q, r, 0.0, 0.0, k, h, c, s.mu, s.f, s.g);
    return s;
}

std::vector<EigenCase> eigenCases() {
    return {
        {{2.0}, {100.0}, {100.0}},
        {{2.0, 6.0}, {100.0, 100.0}, {100.0, 100.0}},
        {{1.0, 30.0}, {10.0, 20.0}, {5.0, 5000.0}},
        {{10.0, 5.0, 20.0}, {20.0, 30.0, 10.0}, {200.0, 50.0, 1000.0}},
        {{1.0, 100.0, 3.0}, {5.0, 10.0, 50.0}, {10.0, 1e4, 2.0}},
        {{10.0, 5.0, 20.0, 8.0}, {20.0, 30.0, 10.0, 25.0}, {200.0, 50.0, 1000.0, 300.0}},
        {{1.0, 50.0, 3.0, 20.0}, {10.0, 20.0, 30.0, 15.0}, {1.0, 100.0, 1e4, 30.0}},
    };
}

// Four aquifers whose eigenvalues span nine decades: k 2 / 100 / 1500 / 850, each 10 thick,
// resistances 4e7 on top, 30, 3 and 1.5e7 between them.
const EigenCase kWideSystem{
    {2.0, 100.0, 1500.0, 850.0}, {10.0, 10.0, 10.0, 10.0}, {4e7, 30.0, 3.0, 1.5e7}};

// Systems of 2 to 4 aquifers with resistances of 1 to 1e8 and transmissivities of 0.01 to 3e5,
// log-uniform, from a fixed seed.
std::vector<EigenCase> randomWideSystems(int count) {
    std::mt19937_64 random(20240417);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto logUniform = [&](double lo, double hi) {
        return std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * unit(random));
    };
    std::vector<EigenCase> cases;
    for (int s = 0; s < count; ++s) {
        EigenCase e;
        const int n = 2 + s % 3;
        for (int i = 0; i < n; ++i) {
            const double t = logUniform(0.01, 3e5);
            const double h = logUniform(1.0, 100.0);
            e.k.push_back(t / h);
            e.h.push_back(h);
            e.c.push_back(logUniform(1.0, 1e8));
        }
        cases.push_back(e);
    }
    return cases;
}

// The eigen-pairs of the last solved system (in QvBssl) against independent values:
// - the eigenvalues equal those of the Sturm bisection within 1e-12 relative (a few hundred
//   units of the rounding: the rotations of the factor keep each to its own precision);
// - with the unit vector u_j along T^(-1/2) v_j (every aquifer's row of v_j, the confined
//   system's last one too), |u_j - u_ref| <= 1e-12 / min(1, gap_j) against
//   inverse iteration on the factor, gap_j the distance of L_j from the nearest other eigenvalue
//   relative to L_j (a vector is as well determined as its eigenvalue is separated);
// - |S u_j - L_j u_j| <= 1e-11 |S| (the rounding of the rotations) and |u_i . u_j| <= 1e-11.
void expectAccuratePairs(const EigenCase& e, bool confined, const std::string& what) {
    const int n = e.n();
    const int m = confined ? n - 1 : n;
    const std::vector<Long> sigmas = referenceSigmas(e, confined);
    std::vector<double> expected;
    for (const Long s : sigmas) expected.push_back(static_cast<double>(s * s));
    std::vector<double> got;
    for (int j = 1; j <= m; ++j) got.push_back(QvBssl.bssleig(j));
    std::sort(got.rbegin(), got.rend());
    for (int j = 0; j < m; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        EXPECT_TRUE(near(what + " L" + std::to_string(j + 1), got[jj], expected[jj], 1e-12, 0.0));
    }
    // The symmetric form S (diagonal d, off-diagonal o) and the normalised u_j.
    std::vector<double> root(static_cast<std::size_t>(n)), d(root.size()), o(root.size());
    for (int i = 0; i < n; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        const double t = e.k[ii] * e.h[ii];
        root[ii] = std::sqrt(t);
        d[ii] = ((i == 0 && confined) ? 0.0 : 1.0 / (t * e.c[ii])) +
                (i + 1 < n ? 1.0 / (t * e.c[ii + 1]) : 0.0);
    }
    for (int i = 0; i + 1 < n; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        o[ii] = -1.0 / (root[ii] * root[ii + 1] * e.c[ii + 1]);
    }
    double sNorm = 0.0;  // |S| by rows
    for (int i = 0; i < n; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        sNorm = std::max(sNorm, d[ii] + (i > 0 ? std::abs(o[ii - 1]) : 0.0) + std::abs(o[ii]));
    }
    std::vector<std::vector<double>> u;
    for (int j = 1; j <= m; ++j) {
        std::vector<double> v(static_cast<std::size_t>(n), 0.0);
        for (int i = 1; i <= n; ++i) v[static_cast<std::size_t>(i - 1)] = QvBssl.bsslvec(i, j);
        double norm = 0.0;
        for (int i = 0; i < n; ++i) {
            v[static_cast<std::size_t>(i)] /= root[static_cast<std::size_t>(i)];
            norm += v[static_cast<std::size_t>(i)] * v[static_cast<std::size_t>(i)];
        }
        for (double& x : v) x /= std::sqrt(norm);
        const double l = QvBssl.bssleig(j);
        double residual = 0.0;
        for (int i = 0; i < n; ++i) {
            const auto ii = static_cast<std::size_t>(i);
            double su = d[ii] * v[ii];
            if (i > 0) su += o[ii - 1] * v[ii - 1];
            if (i + 1 < n) su += o[ii] * v[ii + 1];
            residual = std::max(residual, std::abs(su - l * v[ii]));
        }
        EXPECT_LE(residual, 1e-11 * sNorm) << what << " residual of mode " << j << ", L " << l;
        // The reference pair of this eigenvalue, and its distance from the others.
        std::size_t nearest = 0;
        for (std::size_t k = 1; k < expected.size(); ++k) {
            if (std::abs(expected[k] - l) < std::abs(expected[nearest] - l)) nearest = k;
        }
        double gap = 1.0;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            if (k != nearest) gap = std::min(gap, std::abs(expected[k] / l - 1.0));
        }
        const std::vector<Long> reference = referenceVector(e, confined, sigmas[nearest]);
        Long dot = 0;
        for (int i = 0; i < n; ++i)
            dot += reference[static_cast<std::size_t>(i)] * v[static_cast<std::size_t>(i)];
        double deviation = 0.0;
        for (int i = 0; i < n; ++i) {
            const auto ii = static_cast<std::size_t>(i);
            deviation =
                std::max(deviation,
                         static_cast<double>(std::abs((dot < 0 ? -v[ii] : v[ii]) - reference[ii])));
        }
        EXPECT_LE(deviation, 1e-12 / gap) << what << " vector of mode " << j << ", L " << l;
        u.push_back(v);
    }
    for (std::size_t a = 0; a < u.size(); ++a) {
        for (std::size_t b = a + 1; b < u.size(); ++b) {
            double dot = 0.0;
            for (std::size_t i = 0; i < u[a].size(); ++i) dot += u[a][i] * u[b][i];
            EXPECT_LE(std::abs(dot), 1e-11) << what << " modes " << a + 1 << " and " << b + 1;
        }
    }
}

// The checks of one solved system: its eigen-pairs (expectAccuratePairs), and the conditions at
// the well: the aquifers other than the well's carry no net logarithm (the sum over the modes of
// X is 0), or, confined, cancel their share of the harmonic part's, -w_i Q; the well's row
// delivers Q at radius R (less its share when confined).
void expectSoundSystem(const EigenCase& e, bool confined, int p) {
    const double q = 250.0, r = 0.3;
    const int n = e.n();
    const int m = confined ? n - 1 : n;
    const Solved solved = solve(e, p, confined, q, r);
    const std::string what = e.name(confined) + " p=" + std::to_string(p);
    expectAccuratePairs(e, confined, what);
    for (int j = 1; j <= m; ++j) {
        EXPECT_TRUE(std::isfinite(solved.mu(j)) && solved.mu(j) > 0.0) << what << " mu " << j;
        for (int i = 1; i <= n; ++i) {
            EXPECT_TRUE(std::isfinite(solved.f(i, j))) << what << " F(" << i << "," << j << ")";
            if (i < n) {
                EXPECT_TRUE(std::isfinite(solved.g(i, j))) << what << " G(" << i << "," << j << ")";
            }
        }
    }
    for (int i = 1; i <= m; ++i) {
        double sum = 0.0;
        double delivered = 0.0;
        for (int j = 1; j <= m; ++j) {
            sum += QvBssl.bsslres(i, j);
            delivered += QvBssl.bsslres(i, j) * solved.mu(j) * bwk1(solved.mu(j) * r);
        }
        const double share = confined ? QvBssl.bsslweight(i) : 0.0;
        if (i == p) {
            EXPECT_TRUE(near(what + " delivered", delivered, (1.0 - share) * q / r, 1e-8));
        } else {
            EXPECT_TRUE(near(what + " sum X row " + std::to_string(i), sum, -share * q, 1e-8, q));
        }
    }
}

// The eigenvalues mu_j^2 of both variants equal those of the bisection; the modes keep the
// numbering of the closed forms: decreasing, except that three modes come largest, smallest,
// middle (the order Cardano's formula gives them).
TEST(WellAreaEigen, EigenvaluesOfBothVariantsMatchAnIndependentSolver) {
    for (const bool confined : {false, true}) {
        for (const EigenCase& e : eigenCases()) {
            const int m = confined ? e.n() - 1 : e.n();
            if (m < 1) continue;
            const std::vector<double> expected = sturmEigenvalues(e, confined);
            solve(e, 1, confined, 100.0, 0.3);
            std::vector<double> inOrder = expected;
            if (m == 3) std::swap(inOrder[1], inOrder[2]);
            for (int j = 1; j <= m; ++j) {
                EXPECT_TRUE(near(e.name(confined) + " L" + std::to_string(j), QvBssl.bssleig(j),
                                 inOrder[static_cast<std::size_t>(j - 1)], 1e-9, 0.0));
            }
        }
    }
}

// On the moderate systems the closed forms hold: mode by mode the eigenvalues agree with them.
TEST(WellAreaEigen, ModerateSystemsAgreeWithTheClosedFormsModeByMode) {
    for (const bool confined : {false, true}) {
        for (const EigenCase& e : eigenCases()) {
            const int m = confined ? e.n() - 1 : e.n();
            if (m < 1) continue;
            solve(e, 1, confined, 100.0, 0.3);
            const std::vector<double> closed = closedFormEigenvalues(m, QvBssl.bsslmat);
            for (int j = 1; j <= m; ++j) {
                EXPECT_TRUE(near(e.name(confined) + " L" + std::to_string(j), QvBssl.bssleig(j),
                                 closed[static_cast<std::size_t>(j - 1)], 1e-6, 0.0));
            }
        }
    }
}

// A v = L v for every mode, with the matrix and vectors the routine kept.
TEST(WellAreaEigen, EigenvectorsSatisfyTheMatrix) {
    for (const bool confined : {false, true}) {
        for (const EigenCase& e : eigenCases()) {
            const int n = e.n() - (confined ? 1 : 0);
            if (n < 1) continue;
            solve(e, 1, confined, 100.0, 0.3);
            const BsslMatrix& a = QvBssl.bsslmat;
            const BsslMatrix& v = QvBssl.bsslvec;
            for (int j = 1; j <= n; ++j) {
                double scale = 0.0;
                for (int i = 1; i <= n; ++i) scale = std::max(scale, std::abs(v(i, j)));
                for (int i = 1; i <= n; ++i) {
                    double av = 0.0;
                    for (int l = 1; l <= n; ++l) av += a(i, l) * v(l, j);
                    EXPECT_TRUE(near("(A v)(" + std::to_string(i) + ") mode " + std::to_string(j),
                                     av, QvBssl.bssleig(j) * v(i, j), 1e-7,
                                     std::abs(QvBssl.bssleig(j)) * scale));
                }
            }
        }
    }
}

// Conditions at the well: the aquifers other than the well's have no net logarithmic
// singularity (sum over modes of X is 0); confined, each cancels its share of the harmonic part,
// -w_i Q (with -w_i Q/R, a flow per unit length of the screen, the far field of those aquifers
// took 1/R times their share).
TEST(WellAreaEigen, ModeCoefficientsMeetTheWellConditions) {
    for (const bool confined : {false, true}) {
        for (const EigenCase& e : eigenCases()) {
            if (confined && e.n() < 2) continue;
            for (int p = 1; p <= e.n(); ++p) expectSoundSystem(e, confined, p);
        }
    }
}

// The closed forms lost the small eigenvalues of this system (NaN heads everywhere).
TEST(WellAreaEigen, WideRangeSystemHasSoundEigenPairs) {
    for (const bool confined : {false, true}) {
        for (int p = 1; p <= kWideSystem.n(); ++p) expectSoundSystem(kWideSystem, confined, p);
    }
}

// 300 systems of 2 to 4 aquifers over the whole range of resistances and transmissivities.
TEST(WellAreaEigen, RandomWideRangeSystemsHaveSoundEigenPairs) {
    int s = 0;
    for (const EigenCase& e : randomWideSystems(300)) {
        const bool confined = s % 2 == 1;
        expectSoundSystem(e, confined, 1 + (s / 2) % e.n());
        ++s;
    }
}

// Two aquifers of T 100 under a resistance of 1000, with ever smaller resistances between them:
// the small eigenvalue tends to that of the merged aquifer, 1/((T1 + T2) c1), to within c2/c1;
// S's own diagonal rounded it away (0.4 % off at 1e-10, 290 times too large at 1e-15, negative
// at 1e-30). The eigen-pairs hold to the bisection and the inverse iteration of the factor.
TEST(WellAreaEigen, TinyResistancesBetweenAquifersKeepTheSmallEigenvalue) {
    for (const double c2 : {1.0, 1e-6, 1e-10, 1e-15, 1e-20, 1e-30}) {
        const EigenCase e{{1.0, 1.0}, {100.0, 100.0}, {1000.0, c2}};
        solve(e, 1, false, 100.0, 0.3);
        expectAccuratePairs(e, false, e.name(false));
        const double small = std::min(QvBssl.bssleig(1), QvBssl.bssleig(2));
        EXPECT_TRUE(near("merged " + e.name(false), small, 1.0 / (200.0 * 1000.0),
                         std::max(1e-13, 10.0 * c2 / 1000.0), 0.0));
        EXPECT_GT(small, 0.0);
    }
}

// Systems of 1 to 4 aquifers whose resistances span 1e-30 to 1e30 and transmissivities 1e-10 to
// 1e15, log-uniform from a fixed seed: every eigen-pair of both variants is accurate.
TEST(WellAreaEigen, ExtremeSystemsHaveAccurateEigenPairs) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto logUniform = [&](double lo, double hi) {
        return std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * unit(random));
    };
    for (int s = 0; s < 400; ++s) {
        EigenCase e;
        const int n = 1 + s % 4;
        const bool confined = n > 1 && (s / 4) % 2 == 1;
        for (int i = 0; i < n; ++i) {
            e.k.push_back(logUniform(1e-10, 1e15));
            e.h.push_back(1.0);
            e.c.push_back(logUniform(1e-30, 1e30));
        }
        solve(e, 1, confined, 100.0, 1e-40);
        expectAccuratePairs(e, confined, e.name(confined) + " seed " + std::to_string(s));
    }
}

TEST(WellAreaEigen, OneLeakyAquiferHasTheClosedForm) {
    const double q = 100.0, r = 0.3;
    const Solved s = solve({{2.0}, {100.0}, {100.0}}, 1, false, q, r);
    const double mu = 1.0 / std::sqrt(200.0 * 100.0);
    EXPECT_TRUE(near("mu", s.mu(1), mu, 1e-14));
    EXPECT_TRUE(near("F(1,1)", s.f(1, 1), q / (r * mu * bwk1(mu * r)), 1e-12));
}

TEST(WellAreaEigen, TwoLeakyAquifersHaveTheirLeakageFactors) {
    const Solved s = solve({{2.0, 6.0}, {100.0, 100.0}, {100.0, 100.0}}, 1, false, 1.0, 0.3);
    EXPECT_TRUE(near("lambda 1", 1.0 / s.mu(1), 95.7725, 1e-6));
    EXPECT_TRUE(near("lambda 2", 1.0 / s.mu(2), 361.7010, 1e-6));
}

TEST(WellAreaEigen, ConfinedTwoAquifersHaveOneMode) {
    const double t1 = 200.0, t2 = 600.0, c2 = 100.0;
    const Solved a = solve({{2.0, 6.0}, {100.0, 100.0}, {0.0, c2}}, 1, true, 100.0, 0.3);
    EXPECT_TRUE(near("mu^2", a.mu(1) * a.mu(1), (t1 + t2) / (t1 * t2 * c2), 1e-12));
    EXPECT_TRUE(near("X(2,1)", QvBssl.bsslres(2, 1), -QvBssl.bsslres(1, 1), 1e-14));
    EXPECT_TRUE(near("w1", QvBssl.bsslweight(1), t1 / (t1 + t2), 1e-14));
    EXPECT_TRUE(near("w2", QvBssl.bsslweight(2), t2 / (t1 + t2), 1e-14));
    // The resistance on top of a confined system is not used.
    const Solved b = solve({{2.0, 6.0}, {100.0, 100.0}, {5.0, c2}}, 1, true, 100.0, 0.3);
    EXPECT_EQ(a.mu(1), b.mu(1));
    EXPECT_EQ(a.f(1, 1), b.f(1, 1));
    EXPECT_EQ(a.f(2, 1), b.f(2, 1));
    EXPECT_EQ(a.g(1, 1), b.g(1, 1));
}

TEST(WellAreaEigen, ConfinedSingleAquiferLeavesTheResultsAlone) {
    BsslVector k, h, c, mu;
    k(1) = 1.0;
    h(1) = 1.0;
    mu(1) = 7.0;
    BsslMatrix f, g;
    f(1, 1) = 8.0;
    g(1, 1) = 9.0;
    bsslsolve(1, 1, kTrue, 100.0, 0.3, 0.0, 0.0, k, h, c, mu, f, g);
    EXPECT_EQ(mu(1), 7.0);
    EXPECT_EQ(f(1, 1), 8.0);
    EXPECT_EQ(g(1, 1), 9.0);
}

// F(i,j) is the mode's flow through the top face of aquifer i, G(i,j) minus that through its
// bottom face: F(i) = X(i) + G... summed from the bottom.
TEST(WellAreaEigen, FaceCoefficientsSumTheModeFlowsFromTheBottom) {
    const EigenCase e = eigenCases()[5];
    const Solved s = solve(e, 2, false, 100.0, 0.3);
    for (int j = 1; j <= 4; ++j) {
        for (int i = 1; i <= 4; ++i) {
            double sum = 0.0;
            for (int l = i; l <= 4; ++l) sum += QvBssl.bsslres(l, j);
            EXPECT_TRUE(near("F", s.f(i, j), sum, 1e-12, 1.0));
            if (i < 4) {
                EXPECT_EQ(s.g(i, j), -s.f(i + 1, j));
            }
        }
    }
}

}  // namespace
}  // namespace zyfon::test
