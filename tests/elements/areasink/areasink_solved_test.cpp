// Models with head-dependent area sinks, solved from command lines and checked against the
// conditions the elements stand for: the head difference across the resistance layer equals
// resistance times leakage, the water entering through a loop equals the extraction, the head
// factor of an element before any solution, and the refusal of a head factor of zero.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/elements/areasink/areasink_equations.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/evaluation.h"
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

}  // namespace
}  // namespace zyfon::test
