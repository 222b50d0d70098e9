// The leakage eigen-system against independent values: eigenvalues by Sturm-sequence bisection
// in quadruple precision, the closed-form roots on moderate systems, the residual and the
// orthogonality of every eigen-pair, the conditions at the well and the one- and two-aquifer
// closed forms.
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

// The eigenvalues of the leakage matrix, in decreasing order, by bisection on the Sturm sequence
// of its symmetric form T^(-1/2) A T^(1/2) (diagonal d, squared off-diagonal e2) in quadruple
// precision; the zero eigenvalue of a confined system is left out.
std::vector<double> sturmEigenvalues(const EigenCase& e, bool confined) {
    using Quad = __float128;
    const int n = e.n();
    std::vector<Quad> d(static_cast<std::size_t>(n)), e2(static_cast<std::size_t>(n));
    Quad bound = 0;
    for (int i = 0; i < n; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        const Quad t = static_cast<Quad>(e.k[ii]) * e.h[ii];
        const Quad top = (i == 0 && confined) ? Quad(0) : 1 / (t * e.c[ii]);
        const Quad bottom = i + 1 < n ? 1 / (t * e.c[ii + 1]) : Quad(0);
        d[ii] = top + bottom;
        if (i + 1 < n) {
            const Quad t2 = static_cast<Quad>(e.k[ii + 1]) * e.h[ii + 1];
            e2[ii] = 1 / (t * t2 * e.c[ii + 1] * e.c[ii + 1]);
        }
        bound += 2 * d[ii];  // above every eigenvalue (Gershgorin; |off-diagonal| <= d)
    }
    // Eigenvalues below x.
    const auto below = [&](Quad x) {
        int count = 0;
        Quad q = 1;
        for (int i = 0; i < n; ++i) {
            const auto ii = static_cast<std::size_t>(i);
            q = d[ii] - x - (i > 0 ? e2[ii - 1] / q : Quad(0));
            if (q == 0) q = Quad(1e-300) * Quad(1e-300);
            if (q < 0) ++count;
        }
        return count;
    };
    std::vector<double> l;
    for (int k = n; k >= (confined ? 2 : 1); --k) {
        Quad lo = Quad(1e-60), hi = bound;
        for (int it = 0; it < 600; ++it) {
            // Bisection in the logarithm while the bracket spans decades, then in the value.
            const double ratio = static_cast<double>(hi / lo);
            const Quad mid = ratio > 1.0 + 1e-9
                                 ? static_cast<Quad>(std::sqrt(static_cast<double>(lo)) *
                                                     std::sqrt(static_cast<double>(hi)))
                                 : (lo + hi) / 2;
            (below(mid) >= k ? hi : lo) = mid;
        }
        l.push_back(static_cast<double>((lo + hi) / 2));
    }
    return l;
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

// The checks of one solved system against independent values:
// - the eigenvalues equal those of the Sturm bisection within 1e-6 relative;
// - each stored pair (L_j, v_j) is an eigen-pair of the symmetric form S: with the unit vector
//   u_j along T^(-1/2) v_j (v_j extended by minus the sum of its rows when confined: the modes
//   carry no net discharge), |S u_j - L_j u_j| <= 1e-11 |S| (the rounding of the rotations);
// - the u_j are orthogonal, |u_i . u_j| <= 1e-11;
// - the conditions at the well hold: rows other than the well's carry no net singularity (the
//   confined ones their share), the well's row delivers Q at radius R.
void expectSoundSystem(const EigenCase& e, bool confined, int p) {
    const double q = 250.0, r = 0.3;
    const int n = e.n();
    const int m = confined ? n - 1 : n;
    const Solved solved = solve(e, p, confined, q, r);
    const std::string what = e.name(confined) + " p=" + std::to_string(p);
    const std::vector<double> expected = sturmEigenvalues(e, confined);
    std::vector<double> got;
    for (int j = 1; j <= m; ++j) got.push_back(QvBssl.bssleig(j));
    std::sort(got.rbegin(), got.rend());
    for (int j = 0; j < m; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        EXPECT_TRUE(near(what + " L" + std::to_string(j + 1), got[jj], expected[jj], 1e-6, 0.0));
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
        double sum = 0.0;
        for (int i = 1; i <= m; ++i) {
            v[static_cast<std::size_t>(i - 1)] = QvBssl.bsslvec(i, j);
            sum += QvBssl.bsslvec(i, j);
        }
        if (confined) v[static_cast<std::size_t>(n - 1)] = -sum;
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
        u.push_back(v);
    }
    for (std::size_t a = 0; a < u.size(); ++a) {
        for (std::size_t b = a + 1; b < u.size(); ++b) {
            double dot = 0.0;
            for (std::size_t i = 0; i < u[a].size(); ++i) dot += u[a][i] * u[b][i];
            EXPECT_LE(std::abs(dot), 1e-11) << what << " modes " << a + 1 << " and " << b + 1;
        }
    }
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
            EXPECT_TRUE(
                near(what + " sum X row " + std::to_string(i), sum, -share * q / r, 1e-8, q / r));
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
// singularity (sum over modes of X is 0); confined, each carries its share -w_i Q/R.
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
