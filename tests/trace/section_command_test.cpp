// The SECTION menu from command lines: abscissae and point counts, the computed curves against
// closed forms of a well in uniform flow, the vertical factor and its recorded window, the layer
// range, refused section lines, and what PLOT and RETURN hand the front end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/bridge/stubs.h"
#include "engine/draw/grid.h"
#include "engine/draw/range.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/evaluation.h"
#include "engine/trace/section_command.h"
#include "engine/trace/section_record.h"
#include "tests/elements/numeric_checks.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Head of the test model (confined, T = kH) at (x, y): the reference head 50 at (-2000, 0) plus
// the change of the uniform flow and, with the well, of Thiem's potential.
double modelHead(double x, double y, bool withWell) {
    double phi = -kTraceQ0 * (x + 2000.0);
    if (withWell) phi += kTraceA * std::log(std::hypot(x, y) / 2000.0);
    return 50.0 + phi / (kTraceK * kTraceH);
}

class SectionCommand : public TraceTest {
  protected:
    void SetUp() override {
        TraceTest::SetUp();
        grstartstate();
        secstartstate();
        freshRecord(QvSec);
        batch::headless().drawLog().clear();
    }
    void TearDown() override {
        // Out of the menu (a typed RETURN), so that the next test starts at the main menu.
        run({"return"});
        secstartstate();
        grstartstate();
        TraceTest::TearDown();
    }

    static std::vector<std::string> errors(const batch::RunResult& r) { return traceErrors(r); }

    static std::span<const float> values(int layer) {
        return QvSec.secvalue[static_cast<std::size_t>(layer - 1)];
    }
};

TEST_F(SectionCommand, MenuHeaderAndBadLines) {
    const auto r = run({"section", "frobnicate", "comp x", "sect 1 2 3", "base", "help"});
    EXPECT_THAT(
        r.text,
        HasSubstr("\\\\\\  Module=SECTION             Level=1    Routine=INPUT             "
                  "///\n"
                  "<SECTION>[RX1,RY1,RX2,RY2]<WINDOW>[RX1,RY1,RX2,RY2]<VFAC>[FAC][<W>]\n"
                  "<LAYER>(NR.START,NR.END)<COMPUTE>(NR. OF POINTS)<HEAD><POTENTIAL><PSI>"
                  "<LEAK>\n"
                  "<LOWBOUN>(<ON>/<OFF>)<BASE>(<ON>/<OFF>)<TOP>(<ON>/<OFF>)'<SURFACE>(<ON>/"
                  "<OFF>)\n"
                  "<LKUP>(<ON>/<OFF>)<PLOT><VIEWPORT>(FACTOR)[X1,Y1]<HELP><PAGE><RETURN>\n"));
    const auto e = errors(r);
    EXPECT_EQ(std::count(e.begin(), e.end(), "+++ILLEGAL COMMAND IN SECTION+++"), 2);
    EXPECT_EQ(std::count(e.begin(), e.end(), "+++ILLEGAL OR MISSING PARAMETERS IN SECTION+++"), 2);
    EXPECT_THAT(r.text, Not(HasSubstr("NOT AVAILABLE")));
    // The menu's help file is listed.
    EXPECT_THAT(r.text, HasSubstr("SECTION: CROSS-SECTIONS\n"));
}

TEST_F(SectionCommand, PlotRightAfterEnteringComputesFiveHundredEvenlySpacedPoints) {
    buildModel(false);
    const auto r = run({"section", "sect 0 0 300 400", "plot"});
    EXPECT_THAT(errors(r), IsEmpty());
    ASSERT_EQ(Grid.NSEC1, 500);
    EXPECT_EQ(Grid.NSEC2, 500);
    EXPECT_EQ(Grid.NSEC3, 500);
    EXPECT_FLOAT_EQ(Grid.SECLEN, 500.0f);
    EXPECT_FLOAT_EQ(Grid.SECCOS, 0.6f);
    EXPECT_FLOAT_EQ(Grid.SECSIN, 0.8f);
    for (int k = 1; k <= 500; ++k) {
        const double expected = (k - 1) * 500.0 / 499.0;
        EXPECT_NEAR(Grid.SEC[0][static_cast<std::size_t>(k - 1)], expected, 1e-6 * 500.0) << k;
        EXPECT_EQ(Grid.SEC[1][static_cast<std::size_t>(k - 1)], 0.0f);
    }
    EXPECT_EQ(Grid.X1, 0.0f);
    EXPECT_NEAR(Grid.X2, 500.0f, 1e-4f);
    EXPECT_TRUE(isTrue(GETGUISECTIONMODE()));
    const auto windows = batch::headless().drawLog().calls("SETGUIWINDOW");
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.back().values[0], 0.0);
    EXPECT_NEAR(windows.back().values[2], 500.0, 1e-4);
}

TEST_F(SectionCommand, PointCountsAreClampedToTwoAndFiveThousand) {
    buildModel(true);
    auto r = run({"section", "sect -300 0 500 0", "comp 6000"});
    EXPECT_THAT(errors(r), Contains("+++MAX NR. OF POINTS EXCEEDED; IT IS SET TO 5000"));
    ASSERT_EQ(Grid.NSEC1, 5000);
    // Every one of the 5000 points holds the head there, the last one included.
    for (const int k : {1, 2500, 4999, 5000}) {
        const float t = Grid.SEC[0][static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(values(1)[static_cast<std::size_t>(k - 1)], modelHead(-300.0 + t, 0.0, true),
                    2e-3)
            << k;
    }
    EXPECT_NEAR(Grid.SEC[0][4999], 800.0f, 1e-3f);

    r = run({"comp 1"});
    EXPECT_THAT(errors(r), Contains("NR OF POINTS SHOULD BE GREATER THAN OR EQUAL TO TWO"));
    ASSERT_EQ(Grid.NSEC1, 2);
    EXPECT_EQ(Grid.SEC[0][0], 0.0f);
    EXPECT_FLOAT_EQ(Grid.SEC[0][1], 800.0f);
    EXPECT_THAT(r.text, HasSubstr("YOU MAY ENTER WINDOW AND/OR VFAC PRIOR TO PLOTTING"));
}

TEST_F(SectionCommand, HeadAlongALineThroughAWellIsThiemPlusUniformFlow) {
    buildModel(true);
    const auto r = run({"section", "sect -300 0 500 0", "head", "comp 499"});
    EXPECT_THAT(errors(r), IsEmpty());
    ASSERT_EQ(Grid.NSEC1, 499);
    float lowest = rhuge();
    float highest = -rhuge();
    for (int k = 1; k <= 499; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const double x = -300.0 + Grid.SEC[0][i];
        EXPECT_NEAR(values(1)[i], modelHead(x, 0.0, true), 2e-3) << "x = " << x;
        lowest = std::min(lowest, values(1)[i]);
        highest = std::max(highest, values(1)[i]);
    }
    // The vertical extent covers 0 (the second array), the heads, the base 0 and the top 20.
    EXPECT_FLOAT_EQ(Grid.Y1, std::min(0.0f, lowest));
    EXPECT_FLOAT_EQ(Grid.Y2, std::max(20.0f, highest));
}

TEST_F(SectionCommand, PsiAlongTheFlowChangesByTheAngleSeenFromTheWell) {
    buildModel(false);
    auto r = run({"section", "sect -400 50 400 50", "psi", "comp 101"});
    EXPECT_THAT(errors(r), IsEmpty());
    for (int k = 2; k <= 101; ++k) {
        EXPECT_NEAR(values(1)[static_cast<std::size_t>(k - 1)], values(1)[0], 1e-3) << k;
    }
    run({"return", "return"});
    buildModel(true);
    r = run({"section", "sect -400 50 400 50", "psi", "comp 101"});
    EXPECT_THAT(errors(r), IsEmpty());
    const auto angle = [](std::size_t i) { return std::atan2(50.0, -400.0 + Grid.SEC[0][i]); };
    for (std::size_t i = 1; i < 101; ++i) {
        const double change = values(1)[i] - values(1)[0];
        EXPECT_NEAR(change, kTraceA * (angle(i) - angle(0)), 2e-3) << i;
    }
}

TEST_F(SectionCommand, LeakageOfAOneLayerModelIsZero) {
    buildModel(true);
    std::ranges::fill(QvSec.secvalue[0], 7.0f);
    for (const char* boundary : {"lkup off", "lkup on"}) {
        const auto r = run({"section", "sect -300 10 500 10", boundary, "leak", "comp 50"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++")));
        for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(values(1)[i], 0.0f) << boundary << i;
    }
}

TEST_F(SectionCommand, VerticalFactorWithWScalesTheFirstRecordedWindow) {
    auto r = run({"section", "window 0 -10 500 30", "vfac 5 w"});
    EXPECT_EQ(Grid.VFAC, 5.0f);
    EXPECT_EQ(Grid.X1, 0.0f);
    EXPECT_EQ(Grid.Y1, -50.0f);
    EXPECT_EQ(Grid.X2, 500.0f);
    EXPECT_EQ(Grid.Y2, 150.0f);
    r = run({"vfac 2 W"});
    EXPECT_EQ(Grid.Y1, -20.0f);
    EXPECT_EQ(Grid.Y2, 60.0f);
    // A later window does not change the recording; VFAC alone changes only the factor.
    r = run({"window 1 1 2 2", "vfac 3"});
    EXPECT_EQ(Grid.VFAC, 3.0f);
    EXPECT_EQ(Grid.Y2, 2.0f);
    r = run({"vfac 1 w", "vfac"});
    EXPECT_EQ(Grid.X1, 0.0f);
    EXPECT_EQ(Grid.Y1, -10.0f);
    EXPECT_EQ(Grid.X2, 500.0f);
    EXPECT_EQ(Grid.Y2, 30.0f);
    EXPECT_THAT(r.text, HasSubstr("CURRENT VALUE OF VFAC IS:   1.00000E+00\n"));
    // An unreadable factor is reported and the factor stays.
    r = run({"vfac x w"});
    EXPECT_THAT(errors(r), Contains("+++ILLEGAL COMMAND IN SECTION+++"));
    EXPECT_EQ(Grid.VFAC, 1.0f);
}

TEST_F(SectionCommand, ComputeScalesItsWindowByTheVerticalFactor) {
    buildModel(false);
    run({"section", "sect -300 0 500 0", "base off", "top off", "vfac 2", "comp 20"});
    // Heads 50 - (x + 2000)/200 along the line: from 41.5 down to 37.5, and 0 from the second
    // array.
    EXPECT_FLOAT_EQ(Grid.Y1, 0.0f);
    EXPECT_NEAR(Grid.Y2, 2.0 * modelHead(-300.0, 0.0, false), 1e-3);
    EXPECT_NEAR(values(1)[19], modelHead(500.0, 0.0, false), 1e-4);
}

TEST_F(SectionCommand, LayerNumbersAreBroughtIntoTheLayerRange) {
    buildModel(false);
    std::ranges::fill(QvSec.secvalue[0], 7.0f);
    auto r = run({"section", "laye 0 9", "comp 10"});
    EXPECT_THAT(errors(r),
                Contains("+++layer number must be greater than 1; it is set to 1now+++"));
    EXPECT_THAT(errors(r),
                Contains("+++layer number must be less than   6; it is set to   6 now+++"));
    // Layers 1 to 6: the model has one layer, so nothing is computed, and the first layer beyond
    // it is named.
    EXPECT_THAT(errors(r), Contains("+++LAYER  2 IS NOT IN THE MODEL (NUMBER OF LAYERS:  1); "
                                    "NOTHING EVALUATED+++"));
    EXPECT_THAT(r.text, Not(HasSubstr("MIN VAL AND MAX VAL")));
    EXPECT_EQ(values(1)[0], 7.0f);
}

TEST_F(SectionCommand, OneLayerNumberOutOfRangeIsReportedOnceForBothEnds) {
    buildModel(false);
    const auto r = run({"section", "laye 9", "plot"});
    const auto e = errors(r);
    EXPECT_EQ(std::count(e.begin(), e.end(),
                         "+++layer number must be less than   6; it is set to   6 now+++"),
              1);
    // Layer 6 alone, which the model does not have: nothing is drawn.
    EXPECT_THAT(e, Contains("+++LAYER  6 IS NOT IN THE MODEL (NUMBER OF LAYERS:  1); NOTHING "
                            "EVALUATED+++"));
    EXPECT_FALSE(isTrue(GETGUISECTIONMODE()));
}

// A second layer below the test model's, with its reference point; not solved, which the section
// does not ask for.
const std::vector<std::string> kSecondLayer = {"aquifer",    "layer 2", "perm 10",   "thic 20",
                                               "base -30",   "return",  "reference", "layer 2",
                                               "-2000 0 20", "return",  "layer 1"};

TEST_F(SectionCommand, AReversedLayerRangeComputesNothing) {
    buildModel(false);
    run(kSecondLayer);
    std::ranges::fill(QvSec.secvalue[0], 7.0f);
    std::ranges::fill(QvSec.secvalue[1], 7.0f);
    const auto r = run({"section", "laye 2 1", "comp 10"});
    EXPECT_THAT(errors(r), IsEmpty());
    EXPECT_EQ(values(1)[0], 7.0f);
    EXPECT_EQ(values(2)[0], 7.0f);
    EXPECT_EQ(Grid.Y1, rhuge());
    EXPECT_EQ(Grid.Y2, -rhuge());
}

TEST_F(SectionCommand, EveryLayerOfTheRangeMustBeReady) {
    buildModel(false);
    run({"aquifer", "layer 2", "return", "layer 1"});
    std::ranges::fill(QvSec.secvalue[0], 7.0f);
    // Layer 2 has no reference point: neither COMPUTE nor PLOT gives a value, also through a
    // reversed range.
    for (const char* layers : {"laye 1 2", "laye 2 1"}) {
        const auto r = run({"section", layers, "comp 10", "plot", "return"});
        const auto e = errors(r);
        EXPECT_EQ(std::count(e.begin(), e.end(),
                             "+++LAYER  2 HAS NOT BEEN INITIALIZED; NOTHING EVALUATED+++"),
                  2)
            << layers;
        EXPECT_EQ(values(1)[0], 7.0f) << layers;
        EXPECT_THAT(r.text, Not(HasSubstr("MIN VAL AND MAX VAL"))) << layers;
    }
    // Given its reference point, the range computes both layers.
    run(kSecondLayer);
    const auto r = run({"section", "sect -300 0 500 0", "laye 1 2", "comp 10"});
    EXPECT_THAT(errors(r), IsEmpty());
    EXPECT_NEAR(values(1)[9], modelHead(500.0, 0.0, false), 1e-4);
    EXPECT_NE(values(2)[9], 7.0f);
}

TEST_F(SectionCommand, RefusedSectionLinesKeepTheOldLine) {
    run({"section", "sect 10 20 110 20"});
    const float length = Grid.SECLEN;
    ASSERT_FLOAT_EQ(length, 100.0f);
    for (const char* line : {"sect 5 5 5 5", "sect 1 2 x 4"}) {
        const auto r = run({line, "sect"});
        EXPECT_THAT(errors(r), Not(IsEmpty())) << line;
        EXPECT_EQ(Grid.RX1S, 10.0f) << line;
        EXPECT_EQ(Grid.RY1S, 20.0f) << line;
        EXPECT_EQ(Grid.RX2S, 110.0f) << line;
        EXPECT_EQ(Grid.RY2S, 20.0f) << line;
        EXPECT_EQ(Grid.SECLEN, length) << line;
        EXPECT_TRUE(std::isfinite(Grid.SECCOS) && std::isfinite(Grid.SECSIN)) << line;
    }
    const auto r = run({"sect 5 5 5 5"});
    EXPECT_THAT(errors(r), Contains("+++ILLEGAL OR MISSING PARAMETERS IN SECTION+++"));
    const auto shown = run({"sect"});
    EXPECT_THAT(shown.text, HasSubstr("RX1S,RY1S,RX2S,RY2S=  0.100000E+02  0.200000E+02  "
                                      "0.110000E+03  0.200000E+02\n"));
}

// A section of round spacing across a zone has points on its sides: there the head, the top of
// the saturated zone and the potential are their limits from the zone (the square, which holds
// its sides), as the heads of CHECK and of the grids are. The head is continuous across the sides
// (it was 19.99 and 17.30 on them, 38.05 a metre to either side).
TEST_F(SectionCommand, ValuesOnTheSidesOfAZoneAreTheLimitsFromTheZone) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        SCOPED_TRACE("shift " + std::to_string(shift.real()));
        const auto r = run(squareZoneLines(shift));
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
        ASSERT_GT(QvDb.count, 0);
        const std::string line = "sect " + std::to_string(shift.real() - 100.0) + " " +
                                 std::to_string(shift.imag() + 30.0) + " " +
                                 std::to_string(shift.real() + 200.0) + " " +
                                 std::to_string(shift.imag() + 30.0);
        // The points x = -100, -99, ..., 200 at y = 30, and on the sides x = 0 and x = 100 the
        // point a hundredth of a millimetre into the square.
        const auto inside = [&](std::size_t i) {
            const double x = -100.0 + static_cast<double>(i);
            const double into = x == 0.0 ? 1e-5 : x == 100.0 ? -1e-5 : 0.0;
            return shift + Complex(x + into, 30.0);
        };
        for (const std::string quantity : {"head", "pote", "surf"}) {
            SCOPED_TRACE(quantity);
            const auto c = run({"section", line, quantity, "comp 301", "return"});
            EXPECT_THAT(errors(c), IsEmpty());
            ASSERT_EQ(Grid.NSEC1, 301);
            for (std::size_t i : {std::size_t{100}, std::size_t{200}}) {
                const Complex z = inside(i);
                const double expected = quantity == "head"   ? mnhead(1, z)
                                        : quantity == "pote" ? mnpotential(1, z).real()
                                                             : std::min(mnhead(1, z), 25.0);
                EXPECT_TRUE(near(quantity + " on a side", values(1)[i], expected, 1e-5, 1.0))
                    << "x = " << i;
            }
            if (quantity != "pote") {
                for (std::size_t i = 1; i + 1 < 301; ++i) {
                    EXPECT_NEAR(values(1)[i], 0.5 * (values(1)[i - 1] + values(1)[i + 1]), 0.01)
                        << quantity << " at x = " << inside(i).real() - shift.real();
                }
            }
        }
        run({"rese", "yes"});
    }
}

TEST_F(SectionCommand, LinesBeyondTheCoordinateRangeAreRefusedWithIt) {
    // Ends 2e20 apart overflowed the length in single precision: an infinite window and NaN pen
    // positions. Refused with the range, at the origin and shifted by (1e5, -1e5), the line kept;
    // lines up to the range's edge plot at finite positions.
    buildModel(false);
    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, std::pair{1.0e5f, -1.0e5f}}) {
        SCOPED_TRACE("shift " + std::to_string(dx));
        const auto line = [&](float x1, float y1, float x2, float y2) {
            char text[96];
            std::snprintf(text, sizeof text, "sect %.9g %.9g %.9g %.9g", x1 + dx, y1 + dy, x2 + dx,
                          y2 + dy);
            return std::string(text);
        };
        run({"section", line(10, 20, 110, 20)});
        for (const std::string& refused :
             {line(1e20f, 0, -1e20f, 0), line(0, 0, 0, 2e9f), line(-1.5e9f, 0, 0, 0)}) {
            SCOPED_TRACE(refused);
            const auto r = run({refused});
            EXPECT_THAT(errors(r), ::testing::ElementsAre("+++THE SECTION LINE'S COORDINATES MUST "
                                                          "LIE BETWEEN -1.0E+09 AND 1.0E+09;",
                                                          "   THE LINE IS NOT CHANGED+++"));
            EXPECT_EQ(Grid.RX1S, 10.0f + dx);
            EXPECT_EQ(Grid.RY1S, 20.0f + dy);
            EXPECT_EQ(Grid.RX2S, 110.0f + dx);
            EXPECT_EQ(Grid.RY2S, 20.0f + dy);
        }
        batch::headless().drawLog().clear();
        run({"plot"});
        ASSERT_FALSE(batch::headless().drawLog().calls("DRAWGUILINE").empty());
        for (const batch::FrontEndCall& c : batch::headless().drawLog().calls()) {
            for (double v : c.values) EXPECT_TRUE(std::isfinite(v)) << c.name;
        }
        EXPECT_FLOAT_EQ(Grid.SECLEN, 100.0f);
        run({"return"});
    }
    // The edge of the range is inside it.
    const auto r = run({"section", "sect -1e9 -1e9 1e9 1e9", "comp 5"});
    EXPECT_THAT(errors(r), IsEmpty()) << r.text;
    EXPECT_FLOAT_EQ(Grid.RX2S, 1.0e9f);
    EXPECT_TRUE(std::isfinite(Grid.SECLEN) && std::isfinite(Grid.X2));
}

TEST_F(SectionCommand, ReturnRestoresThePlanWindowAndLeavesSectionMode) {
    buildModel(false);
    run({"window -100 -50 300 250"});
    run({"section", "sect 0 0 100 0", "plot"});
    ASSERT_TRUE(isTrue(GETGUISECTIONMODE()));
    batch::headless().drawLog().clear();
    run({"return"});
    EXPECT_FALSE(isTrue(GETGUISECTIONMODE()));
    EXPECT_EQ(Grid.X1, -100.0f);
    EXPECT_EQ(Grid.Y1, -50.0f);
    EXPECT_EQ(Grid.X2, 300.0f);
    EXPECT_EQ(Grid.Y2, 250.0f);
    const auto& log = batch::headless().drawLog();
    EXPECT_THAT(log.calls("SHOWGUICONTOURS"),
                Contains(batch::FrontEndCall{"SHOWGUICONTOURS", {1}}));
    EXPECT_FALSE(log.calls("CLEARGUISECTION").empty());
}

TEST_F(SectionCommand, PlotDrawsTheCurvesScaledByTheVerticalFactor) {
    buildModel(false);
    run({"section", "sect -300 0 500 0", "base off", "top off", "vfac 3", "comp 5"});
    batch::headless().drawLog().clear();
    run({"plot"});
    // The pen calls of the section line set; its last five draw the curve of layer 1.
    std::vector<batch::FrontEndCall> pen;
    bool inSet = false;
    for (const batch::FrontEndCall& c : batch::headless().drawLog().calls()) {
        if (c.name == "BEGINGUISECTION") inSet = true;
        if (c.name == "ENDGUISECTION") inSet = false;
        if (inSet && (c.name == "MOVEGUIPEN" || c.name == "DRAWGUILINE")) pen.push_back(c);
    }
    ASSERT_GE(pen.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        const batch::FrontEndCall& c = pen[pen.size() - 5 + k];
        EXPECT_EQ(c.name, k == 0 ? "MOVEGUIPEN" : "DRAWGUILINE") << k;
        const double t = 200.0 * static_cast<double>(k);
        EXPECT_NEAR(c.values[0], t, 1e-3) << k;
        EXPECT_NEAR(c.values[1], 3.0 * modelHead(-300.0 + t, 0.0, false), 1e-3) << k;
    }
}

}  // namespace
}  // namespace zyfon::test
