// Closed walls through zyfon-batch: a well inside a closed impermeable string has no steady
// state, and a command file is told so as the README shows it, with the failed solve's note
// before its results and exit code 3; the same wall with nothing inside solves, to the closed
// form of the level inside; double-root walls joined at corners solve with the README's advice
// and exit code 0.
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
