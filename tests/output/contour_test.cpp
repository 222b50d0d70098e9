// Contour levels and the contour plot: default levels rounded to two digits in single precision,
// explicit levels, the start brought into range, the count messages, the confirmation above 100
// levels, and what the front end receives.
#include "engine/output/contour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/draw/window.h"
#include "engine/files/defaultgrid.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class ContourTest : public test::OutputTest {
  protected:
    // A 2 x 2 ramp from zmin (left) to zmax (right): every level strictly between gives one line.
    void ramp(float zmin, float zmax) {
        grputwindow(0.0f, 0.0f, 10.0f, 10.0f);
        Grid.NX = Grid.NY = 2;
        Grid.GX1 = Grid.GY1 = 0.0f;
        Grid.DX = Grid.DY = 10.0f;
        auto v = storage();
        v[0] = v[2] = zmin;
        v[1] = v[3] = zmax;
        Grid.ZMIN = zmin;
        Grid.ZMAX = zmax;
        mngridsavedefault();  // as the grid computation leaves it
        clear();
    }
    // Lines drawn since the last clear.
    static std::size_t lines() { return test::drawCalls("MOVEGUIPEN").size(); }
    static std::vector<double> contours() {
        auto all = test::events("SETGUICONTOURS");
        return all.empty() ? std::vector<double>{} : all.back().values;
    }
};

TEST_F(ContourTest, DefaultLevelsAreRoundedToTwoSignificantDigits) {
    ramp(0.0f, 7.0f);
    auto result = run({"plot", "d"});
    EXPECT_THAT(result.text,
                HasSubstr("PLOTTED START LEVEL   3.500000E-01 WITH INCREMENT   7.000000E-01\n"));
    EXPECT_THAT(result.text, Not(HasSubstr(" LEVELS\n")));
    EXPECT_EQ(lines(), 10u);
    EXPECT_THAT(contours(), ElementsAre(1, 10, 0.35f, 0.7f, 7));

    ramp(3.0f, 1237.0f);
    result = run({"plot", "d"});
    EXPECT_EQ(ContourLevels.CLINC, 120.0f);
    EXPECT_EQ(ContourLevels.CLSTART, 60.0f);
    EXPECT_THAT(result.text, Not(HasSubstr(" LEVELS\n")));
    EXPECT_EQ(lines(), 10u);

    ramp(0.0f, 1.999f);
    result = run({"plot", "d"});
    EXPECT_EQ(ContourLevels.CLINC, 0.19f);
    EXPECT_EQ(ContourLevels.CLSTART, 0.09f);
    EXPECT_THAT(result.text, HasSubstr("PLOTTED     11 LEVELS\n"));
    EXPECT_EQ(lines(), 11u);
}

TEST_F(ContourTest, RangesTooSmallToRoundKeepTheirLevels) {
    // An increment of 1e-39 would need the factor 1e41, beyond single precision: it stays as it is.
    ramp(0.0f, 1.0e-38f);
    auto result = run({"plot", "d"});
    EXPECT_EQ(ContourLevels.CLINC, 1.0e-38f / 10.0f);
    EXPECT_EQ(lines(), 10u);
    // An increment that is no longer a number apart from 0 gives the one level at the start.
    ramp(0.0f, 1.0e-44f);
    result = run({"plot", "d 100"});
    EXPECT_EQ(ContourLevels.CLINC, 0.0f);
    EXPECT_THAT(result.text, HasSubstr("PLOTTED A SINGLE LEVEL\n"));
    EXPECT_EQ(lines(), 1u);
}

TEST_F(ContourTest, ADefaultCountOfOneIsASingleMidLevel) {
    ramp(0.0f, 30.0f);
    auto result = run({"plot", "d 1"});
    EXPECT_THAT(result.text, HasSubstr("PLOTTED A SINGLE LEVEL AT   1.500000E+01\n"));
    EXPECT_EQ(lines(), 1u);
}

TEST_F(ContourTest, TheDefaultCountIsReportedUntilTheNextDefaultRequest) {
    ramp(0.0f, 30.0f);
    run({"plot", "d 5"});
    EXPECT_THAT(contours(), ElementsAre(1, 5, 3, 6, 30));
    run({"plot", "0 5 30"});
    EXPECT_THAT(contours(), ElementsAre(0, 5, 0, 5, 30));
}

TEST_F(ContourTest, ExplicitLevels) {
    ramp(0.0f, 30.0f);
    auto result = run({"plot", "5"});
    EXPECT_THAT(result.text, HasSubstr("PLOTTED A SINGLE LEVEL\n"));
    EXPECT_EQ(lines(), 1u);

    ramp(0.0f, 30.0f);
    run({"plot", "5 0 8"});
    EXPECT_EQ(lines(), 1u);
    EXPECT_THAT(contours(), ElementsAre(0, 0, 5, 0, 0));

    ramp(0.0f, 30.0f);
    result = run({"plot", "-20 5"});
    EXPECT_THAT(result.text, HasSubstr("NOTE: MIN. LEVEL RAISED TO   0.000000E+00\n"));
    EXPECT_THAT(result.text, HasSubstr("PLOTTED      7 LEVELS\n"));
    EXPECT_EQ(lines(), 6u);  // the level 30 is the maximum: no node lies above it

    ramp(0.0f, 30.0f);
    result = run({"plot", "30 -5"});
    EXPECT_THAT(result.text, HasSubstr("PLOTTED      7 LEVELS\n"));
    EXPECT_THAT(contours(), ElementsAre(0, 0, 30, -5, 0));
    EXPECT_EQ(ContourLevels.CLSTART, 30.0f);
}

TEST_F(ContourTest, ABadReplyIsReportedAndAskedAgain) {
    ramp(0.0f, 30.0f);
    auto result = run({"plot", "x 2", "d 0", "", "10"});
    EXPECT_THAT(result.linesOf(batch::Channel::Error),
                ElementsAre("+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++",
                            "+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++"));
    EXPECT_EQ(lines(), 1u);
}

TEST_F(ContourTest, ReturnOrClearAbandonsThePlot) {
    ramp(0.0f, 30.0f);
    auto result = run({"plot", "return"});
    EXPECT_THAT(result.text, HasSubstr("+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++\n"));
    EXPECT_EQ(lines(), 0u);
    EXPECT_TRUE(test::drawCalls("BEGINGUICONTOURS").empty());
    grcontour(storage());
    EXPECT_EQ(lines(), 0u);
    run({"plot", "c"});
    EXPECT_EQ(test::drawCalls("CLEARGUICONTOURS").size(), 1u);
    EXPECT_EQ(lines(), 0u);
}

TEST_F(ContourTest, MoreThanAHundredLevelsAskForConfirmation) {
    ramp(0.0f, 30.0f);
    auto result = run({"plot", "0 0.1", "", "r"});
    EXPECT_THAT(result.text,
                HasSubstr("PLOTTED    301 LEVELS\n"
                          "IF YOU WANT THESE PLOTTED, ENTER YES; OTHERWISE PRESS ENTER\n"));
    EXPECT_EQ(lines(), 0u);
    result = run({"plot", "0 0.1", "yes"});
    EXPECT_GT(lines(), 290u);
}

TEST_F(ContourTest, AStartFarBelowTheGridDoesNotRunAway) {
    ramp(0.0f, 30.0f);
    auto result = run({"plot", "-1e9 1", "", "r"});
    EXPECT_FALSE(result.inputExhausted);
    EXPECT_THAT(result.text, HasSubstr("IF YOU WANT THESE PLOTTED"));
}

TEST_F(ContourTest, StreamFunctionsAreDrawnInTheirOwnPen) {
    ramp(0.0f, 30.0f);
    grsetkind(3);
    run({"plot", "10"});
    // Colour value 2 through the start palette is index 5; other grids take value 3, index 3.
    auto colours = test::drawCalls("SETGUIPENCOLOR");
    EXPECT_EQ(colours[colours.size() - 1].values[0], 5);
    ramp(0.0f, 30.0f);
    grsetkind(1);
    run({"plot", "10"});
    EXPECT_EQ(test::drawCalls("SETGUIPENCOLOR").back().values[0], 3);
}

TEST_F(ContourTest, NoGridOrNoWindowDrawsNothing) {
    ramp(0.0f, 30.0f);
    Grid.NY = 0;
    EXPECT_THAT(run({"plot"}).text, HasSubstr("+++ MISSING GRID PARAMETERS +++\n"));
    ramp(0.0f, 30.0f);
    Grid.SCALE = 0.0f;
    EXPECT_THAT(run({"plot"}).text,
                HasSubstr("+++ MISSING WINDOW PARAMETERS IN CONTOUR PLOT +++\n"));
    EXPECT_EQ(lines(), 0u);
}

// A grid whose values are all no numbers (or infinite) has the empty range 1E+20 .. -1E+20 the
// range search starts from: nothing is asked and nothing drawn.
TEST_F(ContourTest, AGridWithoutAFiniteValueHasNothingToContour) {
    constexpr const char* kNoValues = "+++ GRID HAS NO VALUES TO CONTOUR +++";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const std::vector<float>& values :
         std::vector<std::vector<float>>{{nan, nan, nan, nan}, {inf, nan, -inf, inf}}) {
        ramp(0.0f, 30.0f);
        std::copy(values.begin(), values.end(), storage().begin());
        Grid.ZMIN = 1.0e20f;
        Grid.ZMAX = -1.0e20f;
        mngridsavedefault();
        clear();
        const std::size_t reported = test::events("SETGUICONTOURS").size();
        auto result = run({"plot"});
        EXPECT_THAT(result.linesOf(batch::Channel::Error), ElementsAre(kNoValues));
        EXPECT_THAT(result.text, Not(HasSubstr("MIN. LEVEL=")));
        EXPECT_THAT(result.text, Not(HasSubstr("ILLEGAL COMMAND")));
        EXPECT_EQ(lines(), 0u);
        EXPECT_TRUE(test::drawCalls("BEGINGUICONTOURS").empty());
        EXPECT_EQ(test::events("SETGUICONTOURS").size(), reported);

        std::int32_t count = 5, status = 0;
        float start = 1, increment = 1, end = 1;
        grcontourgui(storage(), kTrue, count, start, increment, end, status, 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(lines(), 0u);
        EXPECT_TRUE(test::drawCalls("BEGINGUICONTOURS").empty());
    }
    // One finite value is enough to contour around it.
    ramp(0.0f, 30.0f);
    storage()[0] = nan;
    mngridsavedefault();
    clear();
    auto result = run({"plot", "10"});
    EXPECT_THAT(result.text, Not(HasSubstr(kNoValues)));
    EXPECT_THAT(result.text, HasSubstr("PLOTTED A SINGLE LEVEL"));
}

TEST_F(ContourTest, TheFrontEndsPlotDialog) {
    ramp(0.0f, 30.0f);
    Grid.NY = 0;
    std::int32_t count = 4, status = 0;
    float start = 1, increment = 1, end = 1;
    grcontourgui(storage(), kTrue, count, start, increment, end, status, 0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count, 0);

    ramp(0.0f, 30.0f);
    count = 5;
    grcontourgui(storage(), kTrue, count, start, increment, end, status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(start, 3.0f);
    EXPECT_EQ(increment, 6.0f);
    EXPECT_EQ(end, 27.0f);
    EXPECT_EQ(lines(), 5u);
    EXPECT_THAT(contours(), ElementsAre(1, 5, 3, 6, 30));

    ramp(0.0f, 30.0f);
    start = 7.0f;
    grcontourgui(storage(), kFalse, count, start, increment, end, status, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(end, 7.0f);
    EXPECT_EQ(lines(), 1u);

    // A count that is not positive takes the default count rather than dividing by it.
    ramp(0.0f, 30.0f);
    count = 0;
    grcontourgui(storage(), kTrue, count, start, increment, end, status, 0);
    EXPECT_EQ(count, 10);
}

// The plot dialog asks how many levels a plot would draw before it draws them: the count is the
// one the plot then draws, for default and for given levels, and asking draws nothing, clears
// nothing and leaves the levels of the last plot as they were.
TEST_F(ContourTest, TheFrontEndLearnsTheLevelCountBeforeThePlot) {
    struct Case {
        bool defaults;
        std::int32_t count;
        float start, increment, end;
        std::int32_t given;
        std::int32_t levels;  // in closed form on the ramp from 0 to 30
    };
    const Case cases[] = {
        {true, 5, 0, 0, 0, 0, 5},  // 3, 9, ..., 27
        {false, 0, 7, 0, 0, 1, 1},
        // From 0.999 up by 0.002 to the grid's 30: 14500.5 steps, so 14501 levels.
        {false, 0, 0.999f, 0.002f, 0, 2, 14501},
        // From 1 up to 21.001: 10000.5 steps, so 10001 levels.
        {false, 0, 1, 0.002f, 21.001f, 3, 10001},
        // A start below the grid moves into it: 0.5, 1.5, 2.5, 3.5.
        {false, 0, -0.5f, 1, 3.5f, 3, 4},
    };
    for (const Case& c : cases) {
        ramp(0.0f, 30.0f);
        const ContourLevelsRecord before{11.0f, 12.0f, 13.0f};
        ContourLevels = before;
        const Logical defaults = c.defaults ? kTrue : kFalse;
        const std::int32_t counted =
            mncontourcount(defaults, c.count, c.start, c.increment, c.end, c.given);
        EXPECT_EQ(counted, c.levels) << c.start << " " << c.increment << " " << c.end;
        EXPECT_EQ(ContourLevels.CLSTART, before.CLSTART);
        EXPECT_EQ(ContourLevels.CLINC, before.CLINC);
        EXPECT_EQ(ContourLevels.CLEND, before.CLEND);
        EXPECT_TRUE(test::drawCalls("BEGINGUICONTOURS").empty());
        EXPECT_TRUE(test::drawCalls("CLEARGUICONTOURS").empty());

        std::int32_t count = c.count, status = 0;
        float start = c.start, increment = c.increment, end = c.end;
        mncontourwork(defaults, count, start, increment, end, status, c.given);
        EXPECT_EQ(count, counted);
        EXPECT_EQ(test::drawCalls("BEGINGUICONTOURS").size(), 1u);
    }
    // Nothing to draw: no grid, and default levels on a flat grid.
    ramp(0.0f, 30.0f);
    Grid.NY = 0;
    EXPECT_EQ(mncontourcount(kTrue, 5, 0, 0, 0, 0), 0);
    ramp(4.0f, 4.0f);
    EXPECT_EQ(mncontourcount(kTrue, 5, 0, 0, 0, 0), 0);
    EXPECT_TRUE(test::drawCalls("CLEARGUICONTOURS").empty());
}

}  // namespace
}  // namespace zyfon
