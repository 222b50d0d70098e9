// Whole models of wells, line sinks and given flow entered through their menus and solved through
// the solve commands: closed forms and the conditions at every control point.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/evaluation.h"
#include "solver_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using WholeModelTest = SolverTest;

// A well screened in both layers with the reference heads h1 and h2 at distance R: each layer
// alone gives h_l(rw) = h_l - Q_l L / T_l with L = ln(R / rw) / 2 pi; equal heads at the screen
// and Q1 + Q2 = Q give Q1 = ((h1 - h2) / L + Q / T2) / (1 / T1 + 1 / T2).
TEST_F(WholeModelTest, MultiAquiferWellEqualisesTheHeadsOfItsLayers) {
    const double h1 = 60.0, h2 = 58.0, q = 1000.0, t1 = 200.0, t2 = 625.0;
    const double l = std::log(3000.0 / 0.3) / (2.0 * std::numbers::pi);
    const double q1 = ((h1 - h2) / l + q / t2) / (1.0 / t1 + 1.0 / t2);
    const batch::RunResult r =
        run(twoLayerAquifer(h1, h2) + std::vector<std::string>{"well", "layer 1", "mult 2",
                                                               "0 0 1000 0.3 [MW1]", "return",
                                                               "iterate 0.0001 10"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_THAT(r.text, HasSubstr("     1 MAQ-WELLS:"));
    EXPECT_TRUE(near("layer 1 part", QvWl.qw[1], q1, 1e-4));
    EXPECT_TRUE(near("layer 2 part", QvWl.qw[2], q - q1, 1e-4));
    const double screen = h1 - q1 * l / t1;
    EXPECT_NEAR(mnhead(1, {0.3, 0.0}), screen, 1e-4);
    EXPECT_NEAR(mnhead(2, {0.3, 0.0}), screen, 1e-4);
}

// Head wells, a given well, a head-specified river, a multi-aquifer well and uniform flow in two
// layers: after the iteration every condition holds at its control point.
TEST_F(WholeModelTest, EveryConditionHoldsAtItsControlPoint) {
    std::vector<std::string> lines = twoLayerAquifer(60.0, 58.0);
    lines.insert(lines.end(), {"given", "unif 0.02 30", "return", "linesink", "head"});
    for (int k = 0; k < 10; ++k) {
        lines.push_back("500 " + std::to_string(-1000 + 200 * k) + " 500 " +
                        std::to_string(-800 + 200 * k) + " 59");
    }
    lines.insert(lines.end(), {"return", "well", "layer 1", "head", "0 0 57 0.3", "give",
                               "100 200 300 0.3", "mult 2", "300 -300 800 0.3", "layer 2", "head",
                               "-200 -100 56 0.25", "return", "iterate 0.00001 20"});
    const batch::RunResult r = run(lines);
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_THAT(r.text, HasSubstr("WELLS,LINE-SINKS,ARELS     3    10     0"));
    ASSERT_EQ(QvWl.nhead[1] + QvWl.nhead[2], 2);
    ASSERT_EQ(QvWl.nmulti[1], 1);
    ASSERT_EQ(QvLs.nls, 10);

    for (int layer = 1; layer <= 2; ++layer) {
        for (int k = 1; k <= QvWl.nhead[static_cast<std::size_t>(layer)]; ++k) {
            const int s =
                QvWl.lsthead[static_cast<std::size_t>(layer)][static_cast<std::size_t>(k)];
            const Complex z(QvWl.zw[s].real() + QvWl.rw[s], QvWl.zw[s].imag());
            EXPECT_NEAR(mnhead(layer, z), QvWl.hw[s], 2e-4) << "head well " << s;
        }
    }
    for (int i = 1; i <= QvLs.nls; ++i) {
        EXPECT_NEAR(mnhead(1, Complex(QvLs.zcls[i])), 59.0, 2e-4) << "line sink " << i;
    }
    EXPECT_NEAR(mnhead(1, {-3000.0, 0.0}), 60.0, 1e-4);
    EXPECT_NEAR(mnhead(2, {-3000.0, 0.0}), 58.0, 1e-4);
    const int m = QvWl.lstmulti[1][1];
    const Complex screen(QvWl.zw[m].real() + QvWl.rw[m], QvWl.zw[m].imag());
    EXPECT_NEAR(mnhead(1, screen), mnhead(2, screen), 2e-4);
    EXPECT_NEAR(QvWl.qw[m] + QvWl.qw[m + 1], 800.0, 1e-3);
}

}  // namespace
}  // namespace zyfon::test
