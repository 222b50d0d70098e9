// The leakage eigen-system against an independent symmetric eigen-solver and closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/wellarea/wellarea_eigen.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

// Eigenvalues of a symmetric matrix by cyclic Jacobi rotations, in decreasing order.
std::vector<double> jacobiEigenvalues(std::vector<std::vector<double>> s) {
    const std::size_t n = s.size();
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) off += s[p][q] * s[p][q];
        }
        if (off < 1e-300) break;
        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                if (s[p][q] == 0.0) continue;
                const double theta = (s[q][q] - s[p][p]) / (2.0 * s[p][q]);
                const double t =
                    (theta >= 0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double sn = t * c;
                for (std::size_t k = 0; k < n; ++k) {
                    const double skp = s[k][p];
                    const double skq = s[k][q];
                    s[k][p] = c * skp - sn * skq;
                    s[k][q] = sn * skp + c * skq;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const double spk = s[p][k];
                    const double sqk = s[q][k];
                    s[p][k] = c * spk - sn * sqk;
                    s[q][k] = sn * spk + c * sqk;
                }
            }
        }
    }
    std::vector<double> l(n);
    for (std::size_t i = 0; i < n; ++i) l[i] = s[i][i];
    std::sort(l.rbegin(), l.rend());
    return l;
}

struct EigenCase {
    std::vector<double> k, h, c;  // c[0] on top of the system; unused (infinite) when confined
};

// The symmetric similar matrix diag(1/sqrt T) A diag(sqrt T) of the system, with the top
// conductance left out when confined.
std::vector<double> independentEigenvalues(const EigenCase& e, bool confined) {
    const std::size_t n = e.k.size();
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = e.k[i] * e.h[i];
    std::vector<std::vector<double>> s(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        const double top = (i == 0 && confined) ? 0.0 : 1.0 / (t[i] * e.c[i]);
        const double bottom = i + 1 < n ? 1.0 / (t[i] * e.c[i + 1]) : 0.0;
        s[i][i] = top + bottom;
        if (i + 1 < n) s[i][i + 1] = s[i + 1][i] = -1.0 / (std::sqrt(t[i] * t[i + 1]) * e.c[i + 1]);
    }
    std::vector<double> l = jacobiEigenvalues(s);
    if (confined) l.pop_back();  // the zero eigenvalue of the harmonic part
    return l;
}

struct Solved {
    BsslVector mu;
    BsslMatrix f, g;
};

Solved solve(const EigenCase& e, int p, bool confined, double q, double r) {
    const int n = static_cast<int>(e.k.size());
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

// The eigenvalues mu_j^2, in the mode order of the closed forms, equal those of an independent
// solver; the closed forms lose relative accuracy on the smallest of widely spread values.
TEST(WellAreaEigen, EigenvaluesOfBothVariantsMatchAnIndependentSolver) {
    for (const bool confined : {false, true}) {
        for (const EigenCase& e : eigenCases()) {
            const int n = static_cast<int>(e.k.size());
            if (confined && n == 1) continue;
            const std::vector<double> expected = independentEigenvalues(e, confined);
            solve(e, 1, confined, 100.0, 0.3);
            std::vector<double> got;
            for (int j = 1; j <= static_cast<int>(expected.size()); ++j)
                got.push_back(QvBssl.bssleig(j));
            std::vector<double> sorted = got;
            std::sort(sorted.rbegin(), sorted.rend());
            // The quartic's closed form numbers the modes in decreasing order.
            if (n == 4 && !confined) {
                EXPECT_EQ(sorted, got) << "modes in decreasing order";
            }
            for (std::size_t j = 0; j < expected.size(); ++j) {
                EXPECT_TRUE(near("L" + std::to_string(j + 1) + " n=" + std::to_string(n) +
                                     (confined ? " confined" : ""),
                                 sorted[j], expected[j], 1e-6, 0.0));
            }
        }
    }
}

// A v = L v for every mode, with the matrix and vectors the routine kept.
TEST(WellAreaEigen, EigenvectorsSatisfyTheMatrix) {
    for (const bool confined : {false, true}) {
        for (const EigenCase& e : eigenCases()) {
            const int n = static_cast<int>(e.k.size()) - (confined ? 1 : 0);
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
    const double q = 250.0;
    const double r = 0.3;
    for (const bool confined : {false, true}) {
        for (const EigenCase& e : eigenCases()) {
            const int n = static_cast<int>(e.k.size());
            const int m = confined ? n - 1 : n;
            if (m < 1) continue;
            for (int p = 1; p <= n; ++p) {
                solve(e, p, confined, q, r);
                for (int i = 1; i <= m; ++i) {
                    double sum = 0.0;
                    for (int j = 1; j <= m; ++j) sum += QvBssl.bsslres(i, j);
                    double expected = 0.0;
                    if (confined) expected = -QvBssl.bsslweight(i) * q / r;
                    if (i == p) continue;
                    EXPECT_TRUE(near("sum X row " + std::to_string(i) + " p=" + std::to_string(p),
                                     sum, expected, 1e-8, q / r));
                }
            }
        }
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
