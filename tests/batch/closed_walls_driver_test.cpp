// Closed walls through zyfon-batch: a well inside a closed impermeable string has no steady
// state, and a command file is told so as the README shows it, with the failed solve's note
// before its results and exit code 3, whatever lies outside, and also when the walls cross at
// the corners of a square or the well lies between two rings; the same wall with nothing inside
// solves, to the closed form of the level inside; walls joined at corners, and a ring that an
// element leaves out of the check, solve with the README's advice and exit code 0, as does a wall
// across the side of an aquifer zone; a head line sink across two closed rings is refused as the
// README shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_process.h"
#include "run_output.h"
#include "solve_notes.h"
#include "tests/elements/curvilinear/closed_wall_model.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;
namespace model = zyfon::test::closed_wall;

using ClosedWallsDriver = CommandFileTest;

const Lines kCheck{"check", "head 50 0", "return"};

TEST_F(ClosedWallsDriver, AWellInsideIsRefusedAsTheReadmeShows) {
    const Lines wall = model::siteModel() + model::wall(16, true) + model::impermeable("W", 6);
    const BatchRun refused = runFile(wall + model::kWellInside + Lines{"solve"} + kCheck);
    EXPECT_EQ(refused.exitCode, 3) << refused.out;
    EXPECT_TRUE(showsBlock(
        refused.out,
        blockAfter("<!-- walls: the refusal of a well inside a closed impermeable string -->")))
        << refused.out;
    EXPECT_THAT(refused.out, HasSubstr("head 50 0\n" + std::string(kFailed) + "\n"));

    const BatchRun solved = runFile(wall + Lines{"solve"} + kCheck);
    EXPECT_EQ(solved.exitCode, 0) << solved.out;
    EXPECT_THAT(solved.out, Not(HasSubstr("+++NO STEADY STATE"))) << solved.out;
    EXPECT_THAT(solved.out, Not(HasSubstr(kFailed))) << solved.out;
    const std::vector<HeadLine> heads = headsOf(solved.out);
    ASSERT_EQ(heads.size(), 1u) << solved.out;
    EXPECT_NEAR(heads[0].head, model::insideLevel(), 5e-4);
}

// A transient well far outside the wall changes nothing inside it, and walls that cross at the
// corners of a square close it as walls joined end to end do: a command file is refused with the
// walls named, its results carry the failed solve's note, and it ends with exit code 3.
TEST_F(ClosedWallsDriver, AWellInsideIsRefusedWhateverLiesOutsideAndWhereverWallsCross) {
    const struct {
        const char* what;
        Lines model;
        Lines walls;
    } cases[] = {
        {"a transient well outside",
         model::wall(16, true) + model::impermeable("W", 6) + model::transientWell({1000, 1000}),
         {"   CURVILINEAR STRING NR    1 W"}},
        {"strings crossing",
         model::squareWalls("SSSS"),
         {"   CURVILINEAR STRING NR    1 S1", "   CURVILINEAR STRING NR    2 S2",
          "   CURVILINEAR STRING NR    3 S3", "   CURVILINEAR STRING NR    4 S4"}},
        {"double-root walls crossing",
         model::squareWalls("DDDD"),
         {"   DROOT NR    1", "   DROOT NR    2", "   DROOT NR    3", "   DROOT NR    4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchRun r =
            runFile(model::siteModel() + c.model + model::kWellInside + Lines{"solve"} + kCheck);
        EXPECT_EQ(r.exitCode, 3) << r.out;
        const Lines refusal = Lines{"+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF"} +
                              c.walls +
                              Lines{"   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01",
                                    "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT "
                                    "CANCELLED+++"};
        EXPECT_TRUE(showsBlock(r.out, refusal)) << r.out;
        EXPECT_THAT(r.out, HasSubstr("head 50 0\n" + std::string(kFailed) + "\n"));
    }
}

TEST_F(ClosedWallsDriver, DoubleRootWallsJoinedAtCornersSolveWithAdvice) {
    const BatchRun r = runFile(model::siteModel() +
                               Lines{"droot", "leak", "-100 -100 100 -100 1e4 1 0.3",
                                     "100 -100 100 100 1e4 1 0.3", "return", "solve"} +
                               kCheck);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("+++WARNING: WALLS MEET OR CROSS, AND WATER PASSES WHERE THEY "
                                 "DO:\n   DROOT NR    1\n   MEETS DROOT NR    2\n"));
    EXPECT_THAT(r.out, Not(HasSubstr(kFailed)));
}

// The ring inside a ring of the README: a well pumping between two closed strings, the only head
// element inside the inner one. The command file is refused, naming the outer string, with exit
// code 3 (it was solved, to a head of 1600 m).
TEST_F(ClosedWallsDriver, AWellBetweenTwoRingsIsRefusedNamingTheOuterOne) {
    const Lines rings =
        Lines{"string"} + model::polylineString("OUT", true, model::squareCorners(200)) +
        model::polylineString("IN", true, model::squareCorners(50)) + Lines{"return"} +
        model::impermeable("OUT", 4, "-200 -200 0") + model::impermeable("IN", 4, "-50 -50 0");
    const BatchRun r =
        runFile(model::stillModel() + rings +
                Lines{"well", "give", "100 100 10 0.3", "return", "linesink", "head",
                      "-10 0 10 0 30", "return", "solve", "check", "head 100 100", "return"});
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_TRUE(showsBlock(r.out, {"+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF",
                                   "   CURVILINEAR STRING NR    1 OUT",
                                   "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01",
                                   "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT "
                                   "CANCELLED+++"}))
        << r.out;
    EXPECT_THAT(r.out, HasSubstr("head 100 100\n" + std::string(kFailed) + "\n"));
}

// The README's two closed rings: a well inside the inner one and a head line sink from inside it
// to between the rings, whose one strength cannot balance both. Refused as the README shows,
// exit code 3, the results noted as no solution (it gave -188.9 m between the rings).
TEST_F(ClosedWallsDriver, ALineSinkAcrossTwoClosedRingsIsRefusedAsTheReadmeShows) {
    const Lines rings =
        Lines{"string"} + model::polylineString("OUT", true, model::squareCorners(200)) +
        model::polylineString("IN", true, model::squareCorners(100)) + Lines{"return"} +
        model::impermeable("OUT", 2, "-200 -200 0") + model::impermeable("IN", 2, "-100 -100 0");
    const BatchRun r =
        runFile(Lines{"aquifer", "perm 10", "thic 20", "base -1000", "return", "reference",
                      "-5000 0 0", "return"} +
                rings +
                Lines{"well", "give", "30 5 10 0.3", "return", "linesink", "head",
                      "40 0 140 0 0.05", "return", "solve", "check", "head 150 50", "return"});
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_TRUE(showsBlock(
        r.out, blockAfter("<!-- walls: the refusal of a line sink across two closed rings -->")))
        << r.out;
    EXPECT_THAT(r.out, HasSubstr("head 150 50\n" + std::string(kFailed) + "\n"));
}

// The README's advice: four strings along the sides of a square whose ends meet at the corners,
// round a head line sink; and a closed string round a given well and a transient well. Both solve,
// exit code 0, with the advice as the README shows it.
TEST_F(ClosedWallsDriver, WallsThatPassWaterAreAdvisedOfAsTheReadmeShows) {
    const std::vector<Complex> corners = model::squareCorners(100);
    Lines sides{"string"};
    Lines sd;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string key = "S" + std::to_string(k + 1);
        sides = sides + model::polylineString(key, false, {corners[k], corners[(k + 1) % 4]});
        sd = sd + model::impermeable(key, 2, model::shortPoint(corners[k]) + " 0");
    }
    const BatchRun meet = runFile(model::stillModel() + sides + Lines{"return"} + sd +
                                  Lines{"linesink", "head", "-10 0 10 0 30", "return", "solve"});
    EXPECT_EQ(meet.exitCode, 0) << meet.out;
    EXPECT_TRUE(showsBlock(
        meet.out, blockAfter("<!-- walls: the advice on strings that meet at the corners of a "
                             "square -->")))
        << meet.out;

    const BatchRun passes =
        runFile(model::stillModel() + Lines{"string"} + model::polylineString("W", true, corners) +
                Lines{"return"} + model::impermeable("W", 4, "-100 -100 0") +
                Lines{"well", "give", "0 0 10 0.3", "return", "time 1", "well", "twell", "20 0",
                      "10 0.3 0 0.1", "return", "solve"});
    EXPECT_EQ(passes.exitCode, 0) << passes.out;
    EXPECT_TRUE(showsBlock(
        passes.out, blockAfter("<!-- walls: the advice on a ring left out of the check -->")))
        << passes.out;
}

// The README's advice on a wall across a zone side: a closed square string centred on the side
// x = 0 of the zone Z crosses it at (0, -100) and (0, 100), between the polygon's nodes; the solve
// goes on, exit code 0.
TEST_F(ClosedWallsDriver, AWallAcrossAZoneSideIsAdvisedAsTheReadmeShows) {
    const BatchRun r = runFile(Lines{"polygon", "input Z", "0 -1000", "1000 -1000", "1000 1000",
                                     "0 1000", "return", "aquifer", "perm 10", "thic 20", "base 0",
                                     "polygon Z", "perm 5 0 12", "global", "return", "reference",
                                     "-5000 0 30", "return", "string"} +
                               model::polylineString("W", true, model::squareCorners(100)) +
                               Lines{"return"} + model::impermeable("W", 2, "-100 -100 0") +
                               Lines{"well", "head", "40 20 25 0.3", "return", "solve"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(
        showsBlock(r.out, blockAfter("<!-- walls: the advice on a wall across a zone side -->")))
        << r.out;
}

}  // namespace
}  // namespace zyfon::batch
