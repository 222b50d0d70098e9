// The VARDENS check (CHECK VDEN): summary, ranges and the control listing, head and potential at a
// 3-D point, the 3-D discharge and the streamline crossing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/model/density_menu.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "tests/check/check_fixture.h"

namespace zyfon::test {
namespace {

// Feeds command lines to the density check and compares the printed listing and error lines with
// hand-computed values or with the model's own functions. A test first puts data into the model,
// either directly or through the menus with run(), and then calls vden(), which enters the check
// and returns what was printed. Model data outlives a vden() call, so several calls in one test
// look at the same points. SetUp restores the menu state and gives layer 1 and its reference
// before each test.
class DensityCheck : public CheckTest {
  protected:
    // The base fixture is set up first, then the density menu is reset and layer 1 is filled on
    // top of that state. Its conductivity is 10, base 0 and thickness 20, so the aquifer reaches
    // from elevation 0 to 20; the elevations and discharges expected below depend on these
    // numbers.
    void SetUp() override {
        CheckTest::SetUp();
        vqmenureset();
        setLayer(1, 10.0, 0.0, 20.0);
        setReference(1, {-1000.0, 0.0}, 30.0);
    }
    // n points of layer 1 along the x axis at elevation 5.
    static void points(int n) {
        // Point k lies at x = 100 (k - 1), so the first number of a listed row tells which point
        // it is. A failing ASSERT_TRUE leaves this helper only; the calling test goes on.
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(vqaddpoint(1, {100.0 * i, 0.0}, 1000.0 + i, 5.0, kFalse));
        }
    }
    // The lines are taken by value, so putting the menu command in front leaves the caller's list
    // unchanged.
    static batch::RunResult vden(std::vector<std::string> lines) {
        lines.insert(lines.begin(), "vden");
        return check(std::move(lines));
    }
};

TEST_F(DensityCheck, SummaryOfAnEmptyAndOfAFullModel) {
    auto r = vden({"summ"});
    EXPECT_THAT(r.text,
                HasSubstr("\\\\\\  Module=CHECK; Layer=   1   Level=2    Routine=VARDENS CHECK     "
                          "///\n<SUMMARY><LAYER>(NR)<RANGE>(DATAPT1,DATAPT2)<CONTROL><RETURN>\n"
                          "<HELP><HTPO>(X,Y,Z,HEAD)<POTH>(X,Y,Z,POTENTIAL)\n"));
    // Before any input the scale factor and DELTA are listed as -1, and the full capacity of 1000
    // points is shown.
    EXPECT_THAT(r.text, HasSubstr("summ\nTOTAL   NUMBER OF DATA POINTS                :      0\n"
                                  "MAXIMUM NUMBER OF DATA POINTS                :   1000\n"
                                  "LAYER NUMBER                             :      1\n"
                                  "SCALE FACTOR OF HORIZONTAL COORDINATES   :     -1.00000E+00\n"
                                  "DELTA                                    :     -1.00000E+00\n"
                                  "NUMBER OF DATA POINTS                    :      0\n"));
    // 999 ordinary points and one added with kTrue use up the 1000 slots. The maximum listed below
    // therefore falls from 1000 to 999.
    points(999);
    ASSERT_TRUE(vqaddpoint(1, {0.0, 50.0}, 1000.0, 5.0, kTrue));
    r = vden({"summ"});
    // The lost point is not counted, and its slot is not free either.
    EXPECT_THAT(r.text, HasSubstr("summ\nTOTAL   NUMBER OF DATA POINTS                :    999\n"
                                  "MAXIMUM NUMBER OF DATA POINTS                :    999\n"));
}

TEST_F(DensityCheck, RangesAreCutToTheLayersPoints) {
    points(5);
    // Only the end is out of range: 3 to 10 becomes 3 to 5.
    auto r = vden({"rang 3 10", "cont"});
    EXPECT_THAT(errors(r), ElementsAre("+++END ADDRESS (=  10 OUT OF RANGE; THERE ARE    5 "
                                       "MEASUREMENTS+++"));
    // The first row is point 3, at x = 100 (3 - 1) = 200.
    EXPECT_THAT(r.text, HasSubstr("cont\nVARDENS-CONTROL:\n     X            Y            Z      "
                                  "     DENSITY  MEASURED DENS.\n  2.00000D+02"));
    EXPECT_THAT(lineAfter(r, "cont", 6), HasSubstr("Routine=VARDENS CHECK"));
    r = vden({"rang 7 8", "cont"});
    EXPECT_THAT(errors(r), ElementsAre("+++STARTING ADDRESS (=   7) OUT OF RANGE; THERE ARE    5 "
                                       "MEASUREMENTS+++",
                                       "+++END ADDRESS (=   8 OUT OF RANGE; THERE ARE    5 "
                                       "MEASUREMENTS+++"));
    // With both ends beyond the data, the range shrinks to the last point, number 5 at x = 400.
    EXPECT_THAT(numbersOf(lineAfter(r, "cont", 3)).front(), 400.0);
    // A first position below 1 lists from the first point.
    r = vden({"rang 0 2", "cont"});
    EXPECT_THAT(errors(r), IsEmpty());
    EXPECT_EQ(numbersOf(lineAfter(r, "cont", 3)).front(), 0.0);
    EXPECT_EQ(numbersOf(lineAfter(r, "cont", 4)).front(), 100.0);
    // A range on a layer without points clears it; CONT then reports that there are none.
    setLayer(2, 1.0, -50.0, 20.0);
    // The lines fail in turn, one message each: no points to start from, nothing to list, a
    // missing second number, and a word where a number belongs.
    r = vden({"laye 2", "rang 1 1", "cont", "rang 1", "rang x 2"});
    EXPECT_THAT(errors(r), ElementsAre("+++STARTING ADDRESS (=   1) OUT OF RANGE; THERE ARE    0 "
                                       "MEASUREMENTS+++",
                                       "+++THERE ARE NO MEASUREMENTS IN LAYER    2 +++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN VARDENS-CHECK+++",
                                       "+++ILLEGAL COMMAND IN VARDENS-CHECK++"));
    // The layer chosen inside the check is still the menu layer after the check has ended.
    EXPECT_EQ(mngetlayer(), 2);
}

// After the solve the representation passes through the points: CONT lists the measured density
// twice.
TEST_F(DensityCheck, ControlListsTheFittedDensityAtThePoints) {
    // The points go in through the menu so that the solve runs on them; the first one is given
    // without a density of its own.
    run({"vden", "hsca 0.01", "delt 2", "dens 1010", "inpu", "0 0 5", "200 0 8 1030",
         "0 300 12 1002", "return"});
    const auto r = vden({"cont"});
    for (int k = 3; k <= 5; ++k) {
        const std::vector<double> v = numbersOf(lineAfter(r, "cont", k));
        // The size is asserted because the next line indexes the fourth and fifth numbers.
        ASSERT_EQ(v.size(), 5u);
        EXPECT_NEAR(v[3], v[4], 1e-4) << k;
    }
}

TEST_F(DensityCheck, HeadAndPotentialAtAPoint) {
    run({"vden", "hsca 0.01", "delt 2", "dens 1010", "inpu", "0 0 5", "200 0 8 1030", "return"});
    auto r = vden({"htpo 50 60 7 31.5"});
    const std::vector<double> v = numbersOf(lineAfter(r, "htpo 50 60 7 31.5", 2));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 31.5, 1e-12);
    // The last three arguments are the conductivity, thickness and base of layer 1 as SetUp gave
    // them. The tolerance scales with the potential.
    EXPECT_NEAR(v[1], vqphifromhead(1, 50, 60, 7, 31.5, 10, 20, 0), 1e-6 * std::abs(v[1]));
    EXPECT_THAT(lineAfter(r, "htpo 50 60 7 31.5"),
                "LAYER, X,Y,Z        :    1    5.00000D+01  6.00000D+01  7.00000D+00");
    // The potential printed (six digits) back to the head.
    const std::string poth = "poth 50 60 7 " + std::to_string(v[1]);
    r = vden({poth});
    const std::vector<double> back = numbersOf(lineAfter(r, poth, 2));
    ASSERT_EQ(back.size(), 2u);
    // The tolerance is much wider than the 1e-12 above because the head is recovered from a
    // rounded potential.
    EXPECT_NEAR(back[0], 31.5, 1e-3);
    // Above the aquifer top: no layer, nothing computed.
    r = vden({"poth 50 60 25 100", "sdis 0 0 -3"});
    // Elevation 25 lies above the top at 20 and -3 below the base at 0, so both commands are
    // refused.
    EXPECT_THAT(errors(r), ElementsAre("+++POINT IS NOT INSIDE A LAYER+++",
                                       "+++POINT IS NOT INSIDE A LAYER+++"));
    EXPECT_THAT(r.text, Not(HasSubstr("HEAD    , POTENTIAL")));
}

TEST_F(DensityCheck, MissingCoordinatesKeepThePreviousPoint) {
    run({"given", "unif 2 0", "return"});
    const auto r = vden({"sdis 10 20 5", "sdis 30"});
    EXPECT_THAT(lineAfter(r, "sdis 30"),
                "LAYER, X ,Y ,Z      :    1    3.00000D+01  2.00000D+01  5.00000D+00");
    // The uniform discharge 2 is spread over the thickness 20, which gives QX = 2 / 20 = 0.1.
    EXPECT_THAT(lineAfter(r, "sdis 30", 2),
                "       QX,QY,QZ     :       1.00000D-01  0.00000D+00  0.00000D+00");
    // The short line is computed with the kept Y and Z, and is still reported as incomplete.
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN VARDENS-CHECK+++"));
}

// Uniform flow across a boundary at one point: z_out = b_out + H_out (z_in - b_in)/H_in, the
// normal discharge being the same on both sides.
TEST_F(DensityCheck, AStreamlineCrossesIntoAThickerZone) {
    run({"given", "unif 2 30", "return"});
    for (auto [zIn, angle] : {std::pair{4.0, 0.0}, std::pair{7.5, 60.0}, std::pair{2.0, 180.0}}) {
        // After the angle come conductivity, base and top of the inflow side (1, 0, 10), then of
        // the outflow side (1, 2, 22).
        const std::string line =
            "sjum 0 0 " + std::to_string(zIn) + " " + std::to_string(angle) + " 1 0 10 1 2 22";
        const auto r = vden({line});
        const std::vector<double> v = numbersOf(lineAfter(r, line));
        ASSERT_EQ(v.size(), 4u) << line;
        // The outflow zone is 22 - 2 = 20 thick. For zIn = 4 the streamline leaves at 2 + 20 * 4 /
        // 10 = 10, for 7.5 at 17 and for 2 at 6.
        EXPECT_NEAR(v[3], 2.0 + 20.0 * zIn / 10.0, 1e-4) << line;
        EXPECT_THAT(lineAfter(r, line, 2),
                    "KAPPAIN ,BASEIN ,TOPIN :   1.00000E+00  0.00000E+00  "
                    "1.00000E+01");
    }
    // Nine numbers instead of ten: the top of the outflow side is left out.
    const auto r = vden({"sjum 0 0 4 0 1 0 10 1 2"});
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN VARDENS-CHECK+++"));
}

}  // namespace
}  // namespace zyfon::test
