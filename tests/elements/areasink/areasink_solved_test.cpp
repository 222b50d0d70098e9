// Models with head-dependent area sinks, solved from command lines and checked against the
// conditions the elements stand for: the head difference across the resistance layer equals
// resistance times leakage, the water entering through a loop equals the extraction, the head
// factor of an element before any solution, and the refusal of a head factor of zero.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/areasink/areasink_equations.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/evaluation.h"
#include "engine/solver/condition_accuracy.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kArSolvedPi = std::numbers::pi;

using AreaSinkSolved = ElementTest;

// k = 5, thickness 10, base 0: confined (T = 50) for heads above 10.
std::vector<std::string> arAquifer(double referenceHead) {
    return {"aquifer",
            "perm 5",
            "thic 10",
            "base 0",
            "return",
            "reference",
            "-3000 0 " + std::to_string(referenceHead),
            "return"};
}

// Water entering through a circle around z0 (radius r), from the model's discharge.
double arInflow(int layer, Complex z0, double r) {
    constexpr int kArInflowPoints = 2000;
    double flow = 0.0;
    for (int k = 0; k < kArInflowPoints; ++k) {
        const double t = 2.0 * kArSolvedPi * k / kArInflowPoints;
        const Complex n(std::cos(t), std::sin(t));
        const Complex w = mndischarge(layer, z0 + r * n);
        flow -= w.real() * n.real() - w.imag() * n.imag();
    }
    return flow * 2.0 * kArSolvedPi * r / kArInflowPoints;
}

TEST_F(AreaSinkSolved, HeadFactorBeforeAnySolution) {
    run(arAquifer(11.0) +
        std::vector<std::string>{"arel", "resi", "0 0 100 0 100 100 0 100 100 12", "return"});
    ASSERT_EQ(QvAr.nar, 1);
    // Head 12 above the top 10: the saturated thickness is capped at 10, T = 5 x 10.
    EXPECT_FLOAT_EQ(arheadfactor(1, 1, 2, 2), 50.0f);
    EXPECT_FLOAT_EQ(QvAr.arheadlast[1][0], 12.0f);
}

TEST_F(AreaSinkSolved, ResistanceElementsMeetTheirCondition) {
    // Top: resistance (head 12, c = 100); bottom: multi-resistance above its separating head.
    const auto r =
        run(arAquifer(11.0) +
            std::vector<std::string>{"arel", "resi", "0 0 100 0 100 100 0 100 100 12", "bott",
                                     "mres", "300 0 400 0 400 100 300 100 80 40 5 9 14", "return",
                                     "iterate 0.00001 5"});
    EXPECT_THAT(r.text, HasSubstr("RESISTANCE ELEMENTS WITH GIVEN HEAD:\n"
                                  "(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE="));
    EXPECT_THAT(r.text, HasSubstr("MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD:\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvAr.nar, 2);
    // Top element: h - hs = c * leakage through the top.
    const Complex z1(QvAr.arzc[1]);
    const double leak1 = mnleakagesp(1, 1, ComplexF(z1), 0.0f);
    EXPECT_TRUE(near("head difference, top", mnhead(1, z1) - 12.0, 100.0 * leak1, 1e-3, 0.01));
    EXPECT_TRUE(near("leakage is the strength", leak1, QvAr.arsigma[1], 1e-5, 1e-6));
    // Bottom element, head above 5: RES2 = 40 and HD2 = 14, hs - h = c * leakage.
    const Complex z2(QvAr.arzc[2]);
    const double leak2 = mnleakagesp(1, 2, ComplexF(z2), 0.0f);
    EXPECT_GT(mnhead(1, z2), 5.0);
    EXPECT_TRUE(near("head difference, bottom", 14.0 - mnhead(1, z2), 40.0 * leak2, 1e-3, 0.01));
    // Water balance: what enters through a loop around the top element is what it extracts.
    EXPECT_TRUE(near("inflow", arInflow(1, z1, 120.0), QvAr.arsigma[1] * 10000.0, 1e-3, 1e-3));
}

TEST_F(AreaSinkSolved, LeakyElementMeetsItsCondition) {
    const auto r = run(std::vector<std::string>{"aquifer",    "layer 1",
                                                "perm 5",     "thic 10",
                                                "base 20",    "layer 2",
                                                "perm 10",    "thic 15",
                                                "base 0",     "return",
                                                "reference",  "layer 1",
                                                "-3000 0 40", "-3000 0 35",
                                                "return",     "arel",
                                                "leak",       "-50 -50 50 -50 50 50 -50 50 200",
                                                "return",     "iterate 0.00001 5"});
    EXPECT_THAT(r.text, HasSubstr("LEAKY ELEMENTS :\n"
                                  "(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE="));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvAr.nar, 1);
    const Complex z(QvAr.arzc[1]);
    const double h1 = mnhead(1, z);
    const double h2 = mnhead(2, z);
    // Water leaves layer 1 downwards at rate (h1 - h2)/c where the heads differ.
    EXPECT_GT(h1, h2);
    EXPECT_TRUE(near("leakage", QvAr.arsigma[1], -(h1 - h2) / 200.0, 1e-3, 1e-6));
    // What layer 2 loses through a loop around the element is what the element extracts.
    EXPECT_TRUE(
        near("inflow of layer 2", arInflow(2, z, 80.0), QvAr.arsigma[1] * 10000.0, 1e-3, 1e-3));
}

TEST_F(AreaSinkSolved, AZeroHeadFactorStopsTheSolution) {
    // First a solution with good factors: the resistance element exchanges water, and a heavy
    // given extraction dries the aquifer around (1200, 200).
    const auto good = run(arAquifer(11.0) +
                          std::vector<std::string>{"arel", "resi", "0 0 100 0 100 100 0 100 100 12",
                                                   "give", "1000 0 1400 0 1400 400 1000 400 0.05",
                                                   "return", "iterate 0.00001 5"});
    ASSERT_THAT(good.text, HasSubstr("RESISTANCE ELEMENTS WITH GIVEN HEAD:"));
    ASSERT_LT(mnphi(1, {1200, 200}), 0.0);
    const float solved = QvAr.arsigma[1];
    ASSERT_NE(solved, 0.0f);
    // A resistance element in the dry area with its head at the base: no saturated thickness.
    const auto r = run(
        {"arel", "resi", "1100 100 1300 100 1300 300 1100 300 100 0", "return", "iterate 0.001 5"});
    EXPECT_THAT(
        r.text,
        HasSubstr("+++AREA-SINK NR    3 IN LAYER 1: NO SATURATED THICKNESS; NO SOLUTION+++"));
    EXPECT_EQ(QvAr.arsigma[1], solved);
    EXPECT_EQ(QvAr.arsigma[3], 0.0f);
    EXPECT_THAT(r.text, Not(HasSubstr("RESISTANCE ELEMENTS WITH GIVEN HEAD:")));
}

TEST_F(AreaSinkSolved, AZeroHeadFactorBeforeAnySolution) {
    // Unconfined: the given head 0 lies at the base, no saturated thickness.
    const auto r = run(arAquifer(8.0) + std::vector<std::string>{"arel", "resi",
                                                                 "0 0 100 0 100 100 0 100 100 0",
                                                                 "return", "iterate 0.001 5"});
    EXPECT_THAT(
        r.text,
        HasSubstr("+++AREA-SINK NR    1 IN LAYER 1: NO SATURATED THICKNESS; NO SOLUTION+++"));
    EXPECT_EQ(QvAr.arsigma[1], 0.0f);
    EXPECT_THAT(r.text, Not(HasSubstr("RESISTANCE ELEMENTS WITH GIVEN HEAD:")));
}

// Two layers (k 10, H 10, base 0 over k 20, H 20, base -30) joined by nine leaky squares of 200 m
// (c = 500) from (-200, -200) to (400, 400), both reference heads `head` at (-5000, 0), and the
// wells' lines.
std::vector<std::string> arLeakySquares(const std::string& head,
                                        const std::vector<std::string>& wells) {
    const std::string reference = "-5000 0 " + head;
    std::vector<std::string> lines{"aquifer", "perm 10", "thic 10",  "base 0", "layer 2",
                                   "perm 20", "thic 20", "base -30", "return", "reference",
                                   "layer 1", reference, reference,  "return"};
    lines.insert(lines.end(), wells.begin(), wells.end());
    lines.insert(lines.end(), {"layer 1", "arel", "leak"});
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int x = -200 + 200 * j;
            const int y = -200 + 200 * i;
            std::ostringstream square;
            square << x << ' ' << y << ' ' << x + 200 << ' ' << y << ' ' << x + 200 << ' '
                   << y + 200 << ' ' << x << ' ' << y + 200 << " 500";
            lines.push_back(square.str());
        }
    }
    lines.insert(lines.end(), {"return", "return"});
    return lines;
}

// The leaky measure of the last report: the largest mismatch between (h2 - h1)/c and the water
// that crosses the squares, over their mean absolute strength.
double arLeakyMeasure(const std::string& text) {
    const std::string label =
        "LEAKY ELEMENTS :\n(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE=";
    const std::size_t at = text.rfind(label);
    return at == std::string::npos
               ? -1.0
               : std::strtod(text.substr(at + label.size(), 13).c_str(), nullptr);
}

// Water flows through the squares, the upper layer unconfined (heads near 8 below its top 10),
// the lower pumped at (100, 100): the report is the largest mismatch over the mean absolute
// strength, computed here from the heads and the leakage of the solution, after a first solution
// (linearised about the given heads, far off in the unconfined layer) and after a second.
TEST_F(AreaSinkSolved, FlowingLeakyElementsReportTheLargestMismatchOverTheMeanStrength) {
    run(arLeakySquares("8", {"well", "layer 2", "given", "100 100 200 0.3", "return"}));
    ASSERT_EQ(QvAr.nar, 9);
    for (int solution = 1; solution <= 2; ++solution) {
        const auto r = run({"iterate 0.01 1"});
        double largest = 0.0;
        double mean = 0.0;
        double floor = 0.0;  // the largest leakage of the heads' resolution, at 0.01
        for (int i = 1; i <= QvAr.nar; ++i) {
            const ComplexF z = QvAr.arzc[i];
            const double h1 = mnhead(1, Complex(z));
            const double h2 = mnhead(2, Complex(z));
            const double crossing = mnleakagesp(1, 2, z, 0.0f) + mnleakagesp(2, 2, z, 0.0f);
            largest = std::max(largest, std::abs((h2 - h1) / 500.0 - (crossing - QvAr.arsigma[i])));
            mean += std::abs(QvAr.arsigma[i]) / QvAr.nar;
            floor = std::max(floor, headresolution(h1, h2) / (500.0 * 0.01));
        }
        // The mean stands far above every floor: the measure is the plain ratio.
        EXPECT_GT(mean, 50.0 * floor);
        EXPECT_TRUE(near("measure after solution " + std::to_string(solution),
                         arLeakyMeasure(r.text), largest / mean, 1e-4));
        EXPECT_GT(arLeakyMeasure(r.text), solution == 1 ? 1.0 : 1e-3);
    }
}

// The same squares, both layers confined (heads 20) and nothing pumped: every head is 20 and
// nothing crosses them, so the strengths are the solution's rounding. The report measures the
// mismatches against the leakage of the heads' resolution and finds the conditions met: the
// solve converges at once.
TEST_F(AreaSinkSolved, LeakyElementsThatCarryNoWaterConvergeAtOnce) {
    run(arLeakySquares("20", {}));
    const auto r = run({"iterate 0.01 10"});
    EXPECT_THAT(r.text, HasSubstr("ITERATION    1"));
    EXPECT_THAT(r.text, Not(HasSubstr("ITERATION    2")));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_LE(arLeakyMeasure(r.text), 0.01);
    for (int i = 1; i <= QvAr.nar; ++i) {
        EXPECT_NEAR(mnhead(1, Complex(QvAr.arzc[i])), 20.0, 1e-5);
        EXPECT_NEAR(mnhead(2, Complex(QvAr.arzc[i])), 20.0, 1e-5);
        EXPECT_LT(std::abs(QvAr.arsigma[i]), 1e-9);
    }
}

}  // namespace
}  // namespace zyfon::test
