// Whole models with wells, line sinks and given flow, solved by the solver and checked against
// closed-form solutions and against the conditions at their own control points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/superblock.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using SolvedModel = ElementTest;

// A confined aquifer: k = 10, thickness 20, base 0 (heads stay above the top at 20).
std::vector<std::string> confinedAquifer() {
    return {"aquifer", "perm 10", "thic 20", "base 0", "return"};
}

TEST_F(SolvedModel, HeadWellGivesTheThiemDischarge) {
    // Reference head 40 at R = 1000; well head 30 at radius 0.2: Q = 2 pi T (40 - 30)/ln(R/rw).
    const auto r =
        run(confinedAquifer() + std::vector<std::string>{"reference", "1000 0 40", "return", "well",
                                                         "head", "0 0 30 0.2", "return", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    const double expected = 2.0 * std::numbers::pi * 200.0 * 10.0 / std::log(1000.0 / 0.2);
    EXPECT_TRUE(near("Q", QvWl.qw[1], expected, 2e-5));
    // The conditions hold at both control points.
    EXPECT_TRUE(near("h at the screen", mnhead(1, {0.2, 0.0}), 30.0, 1e-5));
    EXPECT_TRUE(near("h at the reference", mnhead(1, {1000.0, 0.0}), 40.0, 1e-5));
}

TEST_F(SolvedModel, WellInUniformFlowHasItsStagnationPoint) {
    // Uniform flow Q0 = 0.5 in +x, a well extracting Q = 300: W = 0 at x = Q/(2 pi Q0).
    const auto r = run(confinedAquifer() +
                       std::vector<std::string>{"reference", "-2000 0 50", "return", "given",
                                                "unif 0.5 0", "return", "well", "given",
                                                "0 0 300 0.3 [W1]", "return", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    const double xs = 300.0 / (2.0 * std::numbers::pi * 0.5);
    EXPECT_TRUE(near("W at the stagnation point", mndischarge(1, {xs, 0.0}), Complex(), 1e-4));
    EXPECT_GT(mndischarge(1, {xs * 1.1, 0.0}).real(), 0.0);
    EXPECT_LT(mndischarge(1, {xs * 0.9, 0.0}).real(), 0.0);
    // The discharge is minus the gradient of the potential of the whole model.
    const auto phi = [](Complex z) { return mnphi(1, z); };
    for (const Complex z : {Complex(50.0, 30.0), Complex(-120.0, -60.0)}) {
        EXPECT_TRUE(near("W = -grad Phi" + at(z), mndischarge(1, z), gradientDischarge(phi, z, 0.5),
                         1e-3, 0.01));
    }
    EXPECT_TRUE(near("reference head", mnhead(1, {-2000.0, 0.0}), 50.0, 1e-5));
}

TEST_F(SolvedModel, WellBesideALongRiverApproachesTheImageWell) {
    // River along x = 100 from y = -2000 to 2000 at head 30, in 80 head line sinks; a well of
    // Q = 500 at the origin. The image solution: Phi = Phi(30) + (Q/2pi) ln(r / r'), r' from the
    // image (recharge) well at (200, 0). The reference point takes the image solution's head.
    const double q = 500.0;
    const double kh = 200.0;
    const auto imageHead = [&](Complex z) {
        const double phi = kh * 30.0 - kh * 20.0 / 2.0 +
                           q / (2.0 * std::numbers::pi) *
                               std::log(std::abs(z) / std::abs(z - Complex(200.0, 0.0)));
        return (phi + kh * 20.0 / 2.0) / kh;
    };
    const Complex reference(-3000.0, 0.0);
    std::vector<std::string> lines = confinedAquifer();
    lines.insert(lines.end(), {"reference", "-3000 0 " + std::to_string(imageHead(reference)),
                               "return", "linesink", "head"});
    for (int k = 0; k < 80; ++k) {
        lines.push_back("100 " + std::to_string(-2000 + 50 * k) + " 100 " +
                        std::to_string(-1950 + 50 * k) + " 30");
    }
    lines.insert(lines.end(), {"return", "well", "give", "0 0 500 0.3", "return", "solve"});
    const auto r = run(lines);
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvLs.nhead[1], 80);
    // The river takes up what the well extracts (its ends reach far beyond the well).
    double river = 0.0;
    for (int i = 1; i <= QvLs.nls; ++i) river += QvLs.qls[i] * QvLs.lslength[i];
    EXPECT_TRUE(near("river inflow", -river, q, 0.05));
    // Heads between the well and the river and around the well: the drawdown of the image
    // solution within a few percent.
    for (const Complex z :
         {Complex(50.0, 0.0), Complex(-100.0, 50.0), Complex(20.0, -150.0), Complex(0.0, 300.0)}) {
        const double drawdown = 30.0 - imageHead(z);
        EXPECT_TRUE(near("drawdown" + at(z), 30.0 - mnhead(1, z), drawdown, 0.03));
    }
    // The head condition holds at every control point.
    for (int i = 1; i <= QvLs.nls; ++i) {
        EXPECT_TRUE(near("river head", mnhead(1, Complex(QvLs.zcls[i])), 30.0, 1e-5));
    }
}

TEST_F(SolvedModel, MultiAquiferWellSplitsItsDischargeByTransmissivity) {
    // Two confined aquifers of T = 200 and 625, the same reference head at the same distance:
    // the parts take Q T_l / sum T, and the heads at the screen are equal.
    const auto r = run(twoLayerAquifer(60.0, 60.0) +
                       std::vector<std::string>{"well", "layer 1", "mult 2", "0 0 1000 0.3 [MW1]",
                                                "return", "iterate 0.001 10"});
    EXPECT_THAT(r.text, HasSubstr("     1 MAQ-WELLS:"));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_TRUE(near("layer 1 part", QvWl.qw[1], 1000.0 * 200.0 / 825.0, 1e-4));
    EXPECT_TRUE(near("layer 2 part", QvWl.qw[2], 1000.0 * 625.0 / 825.0, 1e-4));
    EXPECT_TRUE(near("equal heads", mnhead(1, {0.3, 0.0}), mnhead(2, {0.3, 0.0}), 1e-5));
}

TEST_F(SolvedModel, ResistanceRiverMeetsItsConditionWhenConverged) {
    // A river with a resistance bed (c = 5, stage 35, width 20) and a pumping well in an
    // unconfined aquifer (the condition is linearised about the previous heads); iterated to
    // 0.001: h - hls = c q/w at every control point, to the required accuracy of the outflow.
    std::vector<std::string> lines = {"aquifer", "perm 10", "thic 100", "base 0", "return"};
    lines.insert(lines.end(), {"reference", "-3000 0 40", "return", "linesink", "resistance"});
    for (int k = 0; k < 6; ++k) {
        lines.push_back("300 " + std::to_string(-1500 + 500 * k) + " 300 " +
                        std::to_string(-1000 + 500 * k) + " 5 35 20");
    }
    lines.insert(lines.end(),
                 {"return", "well", "give", "0 0 800 0.3", "return", "iterate 0.001 10"});
    const auto r = run(lines);
    EXPECT_THAT(r.text, HasSubstr("ITERATION    2"));
    EXPECT_THAT(r.text,
                HasSubstr("LS REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH  1.00000E-03"));
    EXPECT_THAT(r.text, Not(HasSubstr("MAXIMUM ITERATIONS REACHED")));
    double average = 0.0;
    for (int i = 1; i <= QvLs.nls; ++i) average += std::abs(QvLs.qls[i] / QvLs.wls[i]);
    average /= QvLs.nls;
    for (int i = 1; i <= QvLs.nls; ++i) {
        const double h = mnhead(1, Complex(QvLs.zcls[i]));
        const double outflow = QvLs.qls[i] / QvLs.wls[i];
        EXPECT_TRUE(near("condition of line sink " + std::to_string(i), (h - 35.0) / 5.0, outflow,
                         0.002 * average / std::max(std::abs(outflow), 1e-12), 0.0));
    }
}

// A multi-aquifer well's heads agree in single precision only, whose spacing at heads near 1000
// is 6.1e-5: an accuracy of 1e-6 (in metres, the wells' error) is never met. Without a limit the
// command ends 50 solutions after the smallest error it reported, and names that error as the
// accuracy reached.
TEST_F(SolvedModel, AnAccuracyBeyondSinglePrecisionEndsTheIteration) {
    const auto r =
        run(twoLayerAquifer(1000.0, 998.0) +
            std::vector<std::string>{"well", "multi 2", "0 0 800 0.3", "return", "iter 0.000001"});
    // The wells' largest errors in the order reported, as printed.
    std::vector<std::string> errors;
    const std::string report = "MAX ERR, RQRD ACC, AV ERR ";
    for (std::size_t at = r.text.find(report); at != std::string::npos;
         at = r.text.find(report, at + 1)) {
        errors.push_back(r.text.substr(at + report.size(), 13));
    }
    ASSERT_FALSE(errors.empty());
    const auto best =
        std::min_element(errors.begin(), errors.end(),
                         [](const auto& a, const auto& b) { return std::stod(a) < std::stod(b); });
    EXPECT_GT(std::stod(*best), 1e-6);
    EXPECT_LT(std::stod(*best), 2.0 * 6.1e-5);
    EXPECT_EQ(static_cast<std::size_t>(best - errors.begin()) + 1 + 50, errors.size());
    const std::size_t solutions = errors.size();
    EXPECT_THAT(r.text, HasSubstr("ITERATION " + format::integer(static_cast<int>(solutions), 4)));
    EXPECT_THAT(r.text,
                Not(HasSubstr("ITERATION " + format::integer(static_cast<int>(solutions) + 1, 4))));
    EXPECT_THAT(r.text, HasSubstr("+++DESIRED ACCURACY CANNOT BE REACHED: NO IMPROVEMENT IN  50 "
                                  "ITERATIONS\nBEST ACCURACY REACHED" +
                                  *best + ", REQUIRED  1.00000E-06+++\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("MAXIMUM ITERATIONS REACHED")));
}

TEST_F(SolvedModel, SuperblocksReproduceTheDirectSums) {
    // Wells and line sinks of every kind spread over a window of 4 x 4 boxes; with 30 series
    // terms the box path must give the direct potential and discharge.
    std::vector<std::string> lines = confinedAquifer();
    lines.insert(lines.end(), {"reference", "-5000 0 45", "return", "well", "give"});
    for (int i = 0; i < 12; ++i) {
        lines.push_back(std::to_string(-900 + 170 * i) + " " + std::to_string(-800 + 140 * i) +
                        " " + std::to_string(50 + 10 * i));
    }
    lines.insert(lines.end(), {"head", "150 -420 30 0.3", "return", "linesink", "head"});
    for (int i = 0; i < 8; ++i) {
        lines.push_back(std::to_string(700 - 200 * i) + " 900 " + std::to_string(500 - 200 * i) +
                        " 880 32");
    }
    lines.insert(lines.end(), {"give", "-950 -900 -900 -950 0.2", "return", "solve"});
    run(lines);
    std::vector<Complex> points;
    for (const Complex z : {Complex(-333.0, 127.0), Complex(412.0, -655.0), Complex(-801.0, 801.0),
                            Complex(90.0, 880.0), Complex(5.0, -5.0), Complex(-1500.0, 2200.0)}) {
        points.push_back(z);
    }
    std::vector<Complex> direct;
    std::vector<Complex> discharge;
    for (const Complex z : points) {
        direct.push_back(mnpotential(1, z));
        discharge.push_back(mndischarge(1, z));
    }
    QvSb.x1 = -1000.0f;
    QvSb.y1 = -1000.0f;
    QvSb.x2 = 1000.0f;
    QvSb.y2 = 1000.0f;
    QvSb.nx = 4;
    QvSb.terms = 30;
    int status = -1;
    sblayout(status);
    ASSERT_EQ(status, 0);
    sbboxing();
    ASSERT_TRUE(isTrue(lfsbactive()));
    // Every box holds some elements in its series and lists a few near ones.
    for (int box = 1; box <= 16; ++box) {
        EXPECT_LT(QvWl.boxes.nbox[box][1], QvWl.nwl) << "box " << box;
        EXPECT_LT(QvLs.boxes.nbox[box][1], QvLs.nls) << "box " << box;
        EXPECT_NE(QvSb.coefficients[1][box][1], Complex()) << "box " << box;
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_TRUE(near("Phi with boxes" + at(points[k]), mnpotential(1, points[k]).real(),
                         direct[k].real(), 1e-5));
        EXPECT_TRUE(near("W with boxes" + at(points[k]), mndischarge(1, points[k]), discharge[k],
                         1e-3, 1e-3));
    }
    sbsetactive(kFalse);
}

TEST_F(SolvedModel, TransientWellDrawsDownAsTheis) {
    // A transient well of Q = 100 from t0 = 0 with S = 0.001 in T = 200: at time 1 the drawdown
    // is Q/(4 pi T) E1(S r^2/(4 T t)); the reference point lies where the well has no effect yet.
    const auto r =
        run(confinedAquifer() + std::vector<std::string>{"reference", "5000 0 40", "return", "well",
                                                         "twel", "0 0", "100 0.3 0 0.001", "return",
                                                         "time 1", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    for (const double radius : {20.0, 50.0, 120.0}) {
        const double u = 0.001 * radius * radius / (4.0 * 200.0 * 1.0);
        const double drawdown = 100.0 / (4.0 * std::numbers::pi * 200.0) * -std::expint(-u);
        EXPECT_TRUE(near("drawdown at r = " + std::to_string(radius),
                         40.0 - mnhead(1, {0.0, radius}), drawdown, 1e-4, 1e-3));
    }
}

TEST_F(SolvedModel, DemoCommandFileSolves) {
    const auto r = session().runFile(ZYFON_SOURCE_DIR "/examples/demo.dat");
    EXPECT_THAT(r.text, Not(HasSubstr("ILLEGAL")));
    EXPECT_THAT(r.text, Not(HasSubstr("NOT AVAILABLE")));
    EXPECT_THAT(r.text, HasSubstr("SOLVING      5 EQUATIONS"));
    ASSERT_EQ(QvLs.nhead[1], 4);
    ASSERT_EQ(QvWl.ngiven[1], 1);
    EXPECT_EQ(QvWl.wllabel[1].view(), "[PW1]           ");
    EXPECT_EQ(QvLs.lslabel[2].view(), "[river 2]       ");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(near("river head", mnhead(1, Complex(QvLs.zcls[i])), 32.0, 1e-5));
    }
    EXPECT_TRUE(near("reference head", mnhead(1, {-3000.0, 0.0}), 40.0, 1e-5));
    EXPECT_LT(mnhead(1, {0.3, 0.0}), mnhead(1, {-300.0, 0.0})) << "the well draws the head down";
    // The file ends by reporting the head it asks for and the river's control points.
    EXPECT_THAT(r.text, HasSubstr("CONTROL: LINE-SINK WITH SPECIFIED HEAD IN LAYER   1"));
    EXPECT_THAT(r.text, HasSubstr("  1  3.00000E+02  0.00000E+00"));
}

}  // namespace
}  // namespace zyfon::test
