// Closed walls through zyfon-batch: a well inside a closed impermeable string has no steady
// state, and a command file is told so as the README shows it, with the failed solve's note
// before its results and exit code 3, whatever lies outside, and also when the walls cross at
// the corners of a square; the same wall with nothing inside solves, to the closed form of the
// level inside; double-root walls joined at corners solve with the README's advice and exit code
// 0.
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
    EXPECT_THAT(r.out, HasSubstr("+++WARNING: DOUBLE-ROOT WALLS SHARE AN END POINT:\n"
                                 "   DROOT NR    1 AND DROOT NR    2\n"));
    EXPECT_THAT(r.out, Not(HasSubstr(kFailed)));
}

}  // namespace
}  // namespace zyfon::batch
