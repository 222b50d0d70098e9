// How far a well area's drawdown reaches: its kernel is the cut-off Bessel function, which falls
// to zero at r0 lambda, not K0(r / lambda), which goes on. Against the leaky-aquifer solution of
// a well in the middle aquifer of three under a leaky top, the engine's drawdowns fall short, the
// more the farther from the well and the smaller r0; the README's table states by how much, and
// this test measures it and holds the table to it.
//
// The closed form. Aquifers i = 1..3 of transmissivity T_i, aquifer 1 under a resistance c_1 to
// a fixed head, c_2 and c_3 between the aquifers, the base of aquifer 3 closed. The drawdowns s_i
// satisfy T_i lap s_i = (s_i - s_(i-1)) / c_i + (s_i - s_(i+1)) / c_(i+1) (s_0 = 0, no c_4),
// that is lap s = B s with B = T^-1 K and K symmetric. S = T^(1/2) B T^(-1/2) is symmetric:
// its eigenpairs (mu_j^2, u_j) give s = sum_j a_j T^(-1/2) u_j K0(mu_j r), each term a solution
// that decays. The well of radius R in aquifer 2 takes Q from that aquifer and nothing from the
// others: 2 pi R T_i sum_j a_j T_i^(-1/2) u_ij mu_j K1(mu_j R) = Q delta_i2 fixes the a_j.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <numbers>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/evaluation.h"
#include "tests/batch/run_output.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test::wellarea_reach {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

// The system: T 200, 500, 500 (k 10, 25, 20; thicknesses 20, 20, 25), c 1000 on top, 500 and
// 2000 between; a well pumping 100 with a radius of 0.3 in aquifer 2.
constexpr Vector kT{200.0, 500.0, 500.0};
constexpr Vector kC{1000.0, 500.0, 2000.0};
constexpr double kQ = 100.0;
constexpr double kRadius = 0.3;
constexpr std::size_t kWellAquifer = 1;  // aquifer 2, counted from 0

// The eigenpairs of a symmetric matrix by Jacobi rotations: the values and the vectors as
// columns.
std::pair<Vector, Matrix> symmetricEigen(Matrix a) {
    Matrix v{};
    for (std::size_t i = 0; i < 3; ++i) v[i][i] = 1.0;
    for (int sweep = 0; sweep < 50; ++sweep) {
        for (std::size_t p = 0; p < 3; ++p) {
            for (std::size_t q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t = (theta >= 0.0 ? 1.0 : -1.0) /
                                 (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (std::size_t k = 0; k < 3; ++k) {
                    const double kp = a[k][p], kq = a[k][q];
                    a[k][p] = c * kp - s * kq;
                    a[k][q] = s * kp + c * kq;
                }
                for (std::size_t k = 0; k < 3; ++k) {
                    const double pk = a[p][k], qk = a[q][k];
                    a[p][k] = c * pk - s * qk;
                    a[q][k] = s * pk + c * qk;
                }
                for (std::size_t k = 0; k < 3; ++k) {
                    const double kp = v[k][p], kq = v[k][q];
                    v[k][p] = c * kp - s * kq;
                    v[k][q] = s * kp + c * kq;
                }
            }
        }
    }
    return {{a[0][0], a[1][1], a[2][2]}, v};
}

// m x = b by elimination with partial pivoting.
Vector solve(Matrix m, Vector b) {
    for (std::size_t k = 0; k < 3; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < 3; ++i) {
            if (std::abs(m[i][k]) > std::abs(m[pivot][k])) pivot = i;
        }
        std::swap(m[k], m[pivot]);
        std::swap(b[k], b[pivot]);
        for (std::size_t i = k + 1; i < 3; ++i) {
            const double f = m[i][k] / m[k][k];
            for (std::size_t j = k; j < 3; ++j) m[i][j] -= f * m[k][j];
            b[i] -= f * b[k];
        }
    }
    Vector x{};
    for (std::size_t k = 3; k-- > 0;) {
        double sum = b[k];
        for (std::size_t j = k + 1; j < 3; ++j) sum -= m[k][j] * x[j];
        x[k] = sum / m[k][k];
    }
    return x;
}

// The leaky-aquifer solution of the head comment.
struct ThreeAquiferWell {
    Vector mu{};
    Matrix coefficient{};  // [aquifer][mode]: a_j u_ij / sqrt(T_i)

    ThreeAquiferWell() {
        Matrix s{};
        for (std::size_t i = 0; i < 3; ++i) {
            // B = T^-1 K; S(i, j) = sqrt(T_i) B(i, j) / sqrt(T_j) = K(i, j) / sqrt(T_i T_j).
            s[i][i] = (1.0 / kC[i] + (i < 2 ? 1.0 / kC[i + 1] : 0.0)) / kT[i];
            if (i < 2) {
                s[i][i + 1] = -1.0 / (kC[i + 1] * std::sqrt(kT[i] * kT[i + 1]));
                s[i + 1][i] = s[i][i + 1];
            }
        }
        const auto [values, u] = symmetricEigen(s);
        Matrix conditions{};
        for (std::size_t j = 0; j < 3; ++j) {
            mu[j] = std::sqrt(values[j]);
            for (std::size_t i = 0; i < 3; ++i) {
                conditions[i][j] = 2.0 * std::numbers::pi * kRadius * std::sqrt(kT[i]) * u[i][j] *
                                   mu[j] * std::cyl_bessel_k(1.0, mu[j] * kRadius);
            }
        }
        Vector b{};
        b[kWellAquifer] = kQ;
        const Vector a = solve(conditions, b);
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < 3; ++j)
                coefficient[i][j] = a[j] * u[i][j] / std::sqrt(kT[i]);
        }
    }
    double drawdown(std::size_t aquifer, double r) const {
        double s = 0.0;
        for (std::size_t j = 0; j < 3; ++j) {
            s += coefficient[aquifer][j] * std::cyl_bessel_k(0.0, mu[j] * r);
        }
        return s;
    }
};

class WellAreaReach : public ElementTest {
  protected:
    void TearDown() override {
        wareset();
        freshRecord(QvWa);
        ElementTest::TearDown();
    }
    // The three aquifers, their reference heads of 100 at 50 km, an ordinary well and its well
    // area in aquifer 2 with the cut-off r0, solved.
    static void model(double r0) {
        resetModel();
        clearElements();
        wareset();
        freshRecord(QvWa);
        run({"aquifer", "layer 1",      "perm 10",      "thic 20",      "base 60",
             "layer 2", "perm 25",      "thic 20",      "base 30",      "layer 3",
             "perm 20", "thic 25",      "base 0",       "return",       "reference",
             "layer 1", "-50000 0 100", "-50000 0 100", "-50000 0 100", "return"});
        pushPolygon(rectangle(-20000.0, -20000.0, 20000.0, 20000.0), "WA");
        char r0text[32];
        std::snprintf(r0text, sizeof r0text, "r0 %.17g", r0);
        run({"layer 2", "well",      "give",   "0 0 100 0.3", "return",    "ware",   "layer 2",
             r0text,    "poly WA",   "well",   "0 0 100 0.3", "resi 1000", "boun 1", "resi 500",
             "boun 2",  "resi 2000", "boun 3", "retu",        "return",    "solve"});
    }
};

// The README's table: per distance from the well (the first, 0.3, is the screen), the drawdown
// of aquifer 2 relative to the closed form's, in %, for r0 4, 2 and 1, each number to its last
// digit. The other aquifers, which the well does not screen, stay within 0.1 % of the closed form
// near the well, where the cut-off leaves them alone.
TEST_F(WellAreaReach, TheReadmeTableIsWhatTheEngineGives) {
    const auto rows = batch::tableAfter("<!-- measured: the drawdown of a well area in aquifer 2");
    ASSERT_EQ(rows.size(), 6u);
    const ThreeAquiferWell closed;
    const std::array<double, 3> r0{4.0, 2.0, 1.0};
    for (std::size_t k = 0; k < r0.size(); ++k) {
        model(r0[k]);
        for (const std::vector<std::string>& row : rows) {
            ASSERT_EQ(row.size(), 4u);
            const double r = std::stod(row[0]);
            const Complex z(r, 0.0);
            const double relative = (100.0 - mnhead(2, z)) / closed.drawdown(kWellAquifer, r) - 1.0;
            EXPECT_NEAR(std::stod(row[k + 1]), 100.0 * relative, batch::halfLastDigit(row[k + 1]))
                << "r0 " << r0[k] << " at " << r;
            if (r > 10.0) continue;
            for (const int layer : {1, 3}) {
                const auto aquifer = static_cast<std::size_t>(layer - 1);
                EXPECT_NEAR((100.0 - mnhead(layer, z)) / closed.drawdown(aquifer, r), 1.0, 1e-3)
                    << "aquifer " << layer << ", r0 " << r0[k] << " at " << r;
            }
        }
    }
}

}  // namespace
}  // namespace zyfon::test::wellarea_reach
