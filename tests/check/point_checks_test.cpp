// The CHECK menu's point checks on a closed-form flow field: uniform flow and a well in a
// confined layer, with known leakages and resistances at the layer boundaries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/evaluation.h"
#include "tests/check/check_fixture.h"

namespace zyfon::test {
namespace {

constexpr double kConstant = 2500.0;

class PointChecks : public CheckTest {
  protected:
    void SetUp() override {
        CheckTest::SetUp();
        confinedLayer(static_cast<float>(kConstant));
        // The closed-form field stands for the solution of the model, as a solution file read.
        mnsolutionsolved();
    }
    double head(Complex z) const { return confinedHead(closedForm.omega(z).real() + kConstant); }

    FamilyTable table_ = closedFormTable();
    ScopedFamilyTable scope_{table_};
};

struct Point {
    double x;
    double y;
};

class HeadAtPoints : public PointChecks, public ::testing::WithParamInterface<Point> {};

TEST_P(HeadAtPoints, HeadIsTheClosedFormToThePrintedDigits) {
    const Point p = GetParam();
    const std::string line = "head " + std::to_string(p.x) + " " + std::to_string(p.y);
    const auto r = check({line});
    EXPECT_EQ(lineAfter(r, line), "LAYER      X             Y            HEAD");
    const std::vector<double> row = numbersOf(lineAfter(r, line, 2));
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0], 1.0);
    expectPrinted(row[3], head({p.x, p.y}));
}

INSTANTIATE_TEST_SUITE_P(Field, HeadAtPoints,
                         ::testing::Values(Point{50, 30}, Point{-40, 10}, Point{5, -7},
                                           Point{120, 0}, Point{0.5, 0.25}));

TEST_F(PointChecks, MeasuredHeadAddsTheDifferenceAndOneHeaderServesRepeatedLines) {
    const auto r = check({"head 50 30 31", "head -40 10 31", "omega 1 1", "head 50 30"});
    EXPECT_EQ(lineAfter(r, "head 50 30 31"),
              "LAYER      X             Y            HEAD      MEAS.HEAD      DIFF.");
    const std::vector<double> row = numbersOf(lineAfter(r, "head 50 30 31", 2));
    ASSERT_EQ(row.size(), 6u);
    expectPrinted(row[4], 31.0);
    EXPECT_NEAR(row[5], head({50, 30}) - 31.0, 2e-5);
    // The second HEAD prints its row under the same header.
    EXPECT_EQ(numbersOf(lineAfter(r, "head -40 10 31")).size(), 6u);
    // After another command the header comes again.
    EXPECT_EQ(lineAfter(r, "head 50 30"), "LAYER      X             Y            HEAD");
}

TEST_F(PointChecks, OmegaGivesPotentialAndStreamFunction) {
    const auto r = check({"omega 30 40"});
    EXPECT_EQ(lineAfter(r, "omega 30 40"),
              "LAYER        X            Y           POT          PSI");
    const std::vector<double> row = numbersOf(lineAfter(r, "omega 30 40", 2));
    ASSERT_EQ(row.size(), 5u);
    const Complex omega = closedForm.omega({30, 40});
    expectPrinted(row[3], omega.real() + kConstant);
    expectPrinted(row[4], omega.imag());
}

TEST_F(PointChecks, DischargeAgreesWithItsNumericalDerivative) {
    const auto r = check({"disc 30 -20 1", "disc -12 9"});
    const Complex w = closedForm.w({30, -20});
    EXPECT_THAT(numbersOf(lineAfter(r, "disc 30 -20 1")), ElementsAre(1, 30, -20));
    const std::vector<double> q = numbersOf(lineAfter(r, "disc 30 -20 1", 2));
    ASSERT_EQ(q.size(), 2u);
    expectPrinted(q[0], w.real());
    expectPrinted(q[1], -w.imag());
    const std::vector<double> approx = numbersOf(lineAfter(r, "disc 30 -20 1", 3));
    ASSERT_EQ(approx.size(), 3u);
    // Phi is evaluated in single precision around 2.5e3: its rounding over a step of 1 and the
    // third derivative of the well term bound the difference.
    EXPECT_NEAR(approx[0], w.real(), 1e-3);
    EXPECT_NEAR(approx[1], -w.imag(), 1e-3);
    EXPECT_EQ(approx[2], 1.0);
    // The step is kept for later lines without one.
    EXPECT_THAT(lineAfter(r, "disc -12 9", 3), HasSubstr("QX APPROX, QY APPROX "));
    EXPECT_THAT(lineAfter(r, "disc -12 9", 3), HasSubstr(" DELTA   1.00000E+00"));
}

TEST_F(PointChecks, DischargeWithoutAStepPrintsTwoLinesAndAZeroStepIsRefused) {
    auto r = check({"disc 3 4", "time"});
    EXPECT_THAT(lineAfter(r, "disc 3 4"), HasSubstr("LAYER, X , Y        1  3.00000E+00"));
    EXPECT_THAT(lineAfter(r, "disc 3 4", 2), HasSubstr("QX       , QY        "));
    EXPECT_THAT(lineAfter(r, "disc 3 4", 3), HasSubstr("Module=CHECK"));

    r = check({"disc 3 4 2", "disc 3 4 0", "disc 3 4 x", "disc 3 4"});
    EXPECT_THAT(errors(r),
                ElementsAre("DELTA MUST BE UNEQUAL TO ZERO FOR COMPUTING NUMERICAL DERIVATIVE",
                            "DELTA MUST BE UNEQUAL TO ZERO FOR COMPUTING NUMERICAL DERIVATIVE",
                            "+++ILLEGAL COMMAND IN CHECK+++"));
    EXPECT_THAT(lineAfter(r, "disc 3 4 0"),
                "DELTA MUST BE UNEQUAL TO ZERO FOR COMPUTING NUMERICAL DERIVATIVE");
    EXPECT_THAT(lineAfter(r, "disc 3 4", 3), HasSubstr(" DELTA   2.00000E+00"));
}

TEST_F(PointChecks, FlowAcrossALoopAroundTheWellIsItsDischarge) {
    const std::vector<std::string> sides = {
        "ndis -20 -20 20 -20 1e-6 12", "ndis 20 -20 20 20 1e-6 12", "ndis 20 20 -20 20 1e-6 12",
        "ndis -20 20 -20 -20 1e-6 12"};
    const auto r = check(sides);
    double total = 0.0;
    for (const std::string& side : sides) {
        const std::string flux = lineAfter(r, side);
        ASSERT_THAT(flux, HasSubstr("FLUX= "));
        ASSERT_THAT(flux, HasSubstr(" RELATIVE ERROR (IN %) = "));
        total += numbersOf(flux).at(0);
        EXPECT_THAT(lineAfter(r, side, 2), HasSubstr("LINE FROM "));
    }
    // The interior points lie 1e-5 of a side (40) inside the loop while the corners do not: each
    // side is integrated along a parallel line, which misses the flow across its two end caps,
    // at most the cap length times the largest specific discharge on the loop.
    const double caps =
        8 * 1e-5 * 40 * (closedForm.q0 + closedForm.q / (2 * std::numbers::pi * 20));
    // Across a side the uniform flow brings +-40 and the well a quarter of its discharge.
    EXPECT_NEAR(numbersOf(lineAfter(r, sides[1])).at(0), 25.0 - 40.0, caps / 4);
    EXPECT_NEAR(total, closedForm.q, caps);
}

TEST_F(PointChecks, FlowAcrossASegmentAndTheDefaultAccuracy) {
    const auto r = check({"ndis 0 10 30 10 1e-7 14", "ndis 0 10 30", "ndis 0 10 30 10"});
    EXPECT_EQ(lineAfter(r, "ndis 0 10 30 10 1e-7 14", 2),
              "LINE FROM   0.00000E+00  1.00000E+01 TO   3.00000E+01  1.00000E+01");
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++"));
    // The segment runs along the uniform flow; the water it carries to the well crosses it from
    // its left (above) to its right: minus Q / (2 pi) times the angle it subtends at the well.
    const double angle = std::atan2(10.0, 0.0) - std::atan2(10.0, 30.0);
    const double exact = -closedForm.q / (2.0 * std::numbers::pi) * angle;
    // End caps of 1e-5 x 30 at specific discharges below 3 (see the loop above).
    const double fine = numbersOf(lineAfter(r, "ndis 0 10 30 10 1e-7 14")).at(0);
    EXPECT_NEAR(fine, exact, 2 * 1e-5 * 30 * 3);
    // Without EPS and NMAX the next line is back to a change of 1% and at most 16 intervals.
    const std::vector<double> coarse = numbersOf(lineAfter(r, "ndis 0 10 30 10"));
    EXPECT_NEAR(coarse.at(0), exact, 0.01 * std::abs(exact));
    EXPECT_NE(coarse.at(0), fine);
}

// A tolerance below what a sum in double precision resolves (0 and negatives among them) can only
// be met by chance, after every halving: the flow is not computed, and the next line with a
// tolerance it can meet computes it.
TEST_F(PointChecks, FlowAcrossASegmentNeedsATolerance) {
    constexpr const char* kRefused = "+++EPS MUST BE AT LEAST  2.22045E-16; NO FLUX COMPUTED+++";
    EXPECT_EQ(static_cast<double>(kMinFlowTolerance), std::numeric_limits<double>::epsilon());
    for (const char* eps : {"0", "-1e-3", "1e-30", "2e-16"}) {
        const std::string line = std::string("ndis 0 10 30 10 ") + eps + " 24";
        const auto r = check({line});
        EXPECT_THAT(errors(r), ElementsAre(kRefused)) << eps;
        EXPECT_EQ(lineAfter(r, line), kRefused) << eps;
        EXPECT_THAT(r.text, Not(HasSubstr("FLUX="))) << eps;
    }
    const auto r = check({"ndis 0 10 30 10 1e-3"});
    EXPECT_THAT(lineAfter(r, "ndis 0 10 30 10 1e-3"), HasSubstr("FLUX= "));
}

// NMAX beyond the halvings the integration makes (24: the sample points are single precision),
// or below one halving, is replaced by that limit, which the error stream says; the flow is the
// one computed with the limit.
TEST_F(PointChecks, FlowAcrossASegmentKeepsNmaxWithinItsHalvings) {
    struct Case {
        const char* nmax;
        const char* kept;
    };
    for (const Case c : {Case{"31", "24"}, Case{"1000", "24"}, Case{"0", "1"}, Case{"-3", "1"}}) {
        const std::string line = std::string("ndis 0 10 30 10 1e-3 ") + c.nmax;
        const std::string limit = std::string("ndis 0 10 30 10 1e-3 ") + c.kept;
        const auto r = check({line, limit});
        EXPECT_THAT(errors(r), ElementsAre("+++NMAX MUST LIE BETWEEN 1 AND 24; " +
                                           std::string(c.kept) + " IS USED+++"))
            << c.nmax;
        EXPECT_EQ(lineAfter(r, line, 2), lineAfter(r, limit)) << c.nmax;
        EXPECT_THAT(lineAfter(r, limit), HasSubstr("FLUX= ")) << c.nmax;
    }
    const auto r = check({"ndis 0 10 30 10 1e-3 24", "ndis 0 10 30 10 1e-3 1"});
    EXPECT_THAT(errors(r), ::testing::IsEmpty());
}

TEST_F(PointChecks, LeakageThroughTheChosenBoundary) {
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    setReference(2, {1000.0, 0.0}, 5.0);
    mnsolutionsolved();  // the field with its second layer
    const auto r = check({"layer 2", "leak 1 1", "leak 2 2 3", "bottom", "leak 1 1 0.5"});
    EXPECT_EQ(lineAfter(r, "leak 1 1"), "LAYER Top       X           Y         LEAKAGE");
    EXPECT_EQ(lineAfter(r, "leak 1 1", 2), "  2        1.00000E+00  1.00000E+00  1.00000E+00");
    EXPECT_EQ(lineAfter(r, "leak 2 2 3"),
              "  2        2.00000E+00  2.00000E+00  1.00000E+00  3.00000E+00 -2.00000E+00");
    EXPECT_EQ(lineAfter(r, "leak 1 1 0.5"),
              "LAYER Bot       X           Y         LEAKAGE      SPEC.LEK.    DIFFERENCE");
    EXPECT_THAT(numbersOf(lineAfter(r, "leak 1 1 0.5", 2)), ElementsAre(2, 1, 1, 1.5, 0.5, 1.0));
}

TEST_F(PointChecks, ResistancesAtTheChosenBoundary) {
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    setReference(2, {1000.0, 0.0}, 5.0);
    mnsolutionsolved();  // the field with its second layer
    const auto r =
        check({"layer 2", "rres 1 1", "rres 1 1 250", "lres 1 1", "bottom", "mres 3 4", "mres"});
    EXPECT_EQ(lineAfter(r, "rres 1 1"), "LAYER Top       X           Y        RESISTIVITY");
    EXPECT_THAT(numbersOf(lineAfter(r, "rres 1 1", 2)), ElementsAre(2, 1, 1, 202));
    // Specified minus computed.
    EXPECT_THAT(numbersOf(lineAfter(r, "rres 1 1 250")), ElementsAre(2, 1, 1, 202, 250, 48));
    EXPECT_EQ(lineAfter(r, "lres 1 1"), "LAYER Top       X           Y        RESISTIVITY");
    EXPECT_THAT(numbersOf(lineAfter(r, "lres 1 1", 2)), ElementsAre(2, 1, 1, 402));
    EXPECT_EQ(lineAfter(r, "mres 3 4"),
              "LAYER,BOUNDARY,X,Y      2     3    3.00000D+00  4.00000D+00");
    EXPECT_EQ(lineAfter(r, "mres 3 4", 2),
              "MULTI-RESISTANCE   " + std::string(14, ' ') + "  6.03000D+02");
    // The point is kept; the missing words are reported after the lines.
    EXPECT_EQ(lineAfter(r, "mres"), "LAYER,BOUNDARY,X,Y      2     3    3.00000D+00  4.00000D+00");
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++"));
}

TEST_F(PointChecks, MeasuredResistanceHeaderAndDifference) {
    const auto r = check({"rres 1 1 150"});
    EXPECT_EQ(lineAfter(r, "rres 1 1 150"),
              "LAYER Top       X           Y        RESISTIVITY   SPECIFIED    DIFF");
}

TEST_F(PointChecks, HeadAtAnElevationKeepsItsPoint) {
    const auto r = check({"fwhead 50 30 4", "fwhead 50 30 4 31.5", "fwhead"});
    EXPECT_EQ(lineAfter(r, "fwhead 50 30 4"),
              "layer,x,y,z      1  5.00000D+01  3.00000D+01  4.00000D+00");
    const std::vector<double> h = numbersOf(lineAfter(r, "fwhead 50 30 4", 2));
    ASSERT_EQ(h.size(), 1u);
    expectPrinted(h[0], head({50, 30}));
    const std::vector<double> m = numbersOf(lineAfter(r, "fwhead 50 30 4 31.5", 2));
    ASSERT_EQ(m.size(), 3u);
    EXPECT_NEAR(m[2], 31.5 - head({50, 30}), 1e-5) << "measured minus computed";
    EXPECT_EQ(lineAfter(r, "fwhead"), "layer,x,y,z      1  5.00000D+01  3.00000D+01  4.00000D+00");
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++"));
}

TEST_F(PointChecks, ThreeDimensionalDischargeAndDensity) {
    const auto r = check({"sdis 30 -20 2.5", "dens"});
    EXPECT_EQ(lineAfter(r, "sdis 30 -20 2.5"),
              "LAYER, X ,Y ,Z      :    1    3.00000D+01 -2.00000D+01  2.50000D+00");
    const std::vector<double> q = numbersOf(lineAfter(r, "sdis 30 -20 2.5", 2));
    ASSERT_EQ(q.size(), 3u);
    const Complex w = closedForm.w({30, -20});
    expectPrinted(q[0], w.real() / 10.0);
    expectPrinted(q[1], -w.imag() / 10.0);
    // A quarter up the layer: a quarter of the top's leakage (1/2), three quarters of the
    // bottom's (1).
    expectPrinted(q[2], 0.25 * 0.5 + 0.75 * 1.0);
    // DENS takes the last 3-D point; density is off, so it is the reference density.
    EXPECT_EQ(lineAfter(r, "dens"), "density at (x,y,z)    3.00000D+01 -2.00000D+01  2.50000D+00");
    EXPECT_EQ(lineAfter(r, "dens", 2), "is                    1.00000D+03");
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++"));
}

TEST_F(PointChecks, AquiferPropertiesAtAPoint) {
    aqputlayer(1, -3.0, 12.5, 8.0, 0.3, kTrue);
    const auto r = check({"perm 1 2", "base 1 2", "thic 1 2", "lowe 1 2", "perm 1"});
    EXPECT_EQ(lineAfter(r, "perm 1 2"), "X,Y,HYDR.COND.   1.00000E+00  2.00000E+00  1.25000E+01");
    EXPECT_EQ(lineAfter(r, "base 1 2"), "X,Y,BASE ELEV.   1.00000E+00  2.00000E+00 -3.00000E+00");
    EXPECT_EQ(lineAfter(r, "thic 1 2"), "X,Y,THICKNESS    1.00000E+00  2.00000E+00  8.00000E+00");
    EXPECT_EQ(lineAfter(r, "lowe 1 2"), "  1  1.00000E+00  2.00000E+00 -3.00000E+00");
    EXPECT_THAT(lineAfter(r, "perm 1"), HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++"));
}

TEST_F(PointChecks, ModelTime) {
    tmsettime(12.5);
    tmsetstep(3);
    const auto r = check({"tim", "tstep"});
    EXPECT_EQ(lineAfter(r, "tim"), "CURRENT TIME IS   1.25000D+01");
    EXPECT_EQ(lineAfter(r, "tstep"), "TIME STEP IS           3");
}

}  // namespace
}  // namespace zyfon::test
