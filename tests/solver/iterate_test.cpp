// The iteration commands: parameters, stopping at the required accuracy or at the limit, and the
// iteration state the families see.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/model/reference.h"
#include "solver_fixture.h"
#include "test_families.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kLimitReached =
    "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++";
constexpr const char* kBadParameters = "+++MISSING OR ILLEGAL PARAMETERS IN ITERATE+++";
constexpr const char* kCannotReach =
    "+++DESIRED ACCURACY CANNOT BE REACHED: NO IMPROVEMENT IN  50 ITERATIONS";

using IterateTest = ScriptedTest;

TEST_F(IterateTest, StopsAtTheLimitWithItsMessage) {
    scripted.convergeAfter = -1;
    const batch::RunResult r = run({"iter 0.01 5"});
    EXPECT_EQ(count(r, "ITERATION "), 5);
    EXPECT_THAT(r.text, HasSubstr("ITERATION    5"));
    EXPECT_EQ(count(r, kLimitReached), 1);
    EXPECT_EQ(scripted.accuracies, std::vector<double>(5, 0.01));
    EXPECT_EQ(QvSo.iIteration, 5);
}

TEST_F(IterateTest, StopsWhenEveryFamilyConverges) {
    scripted.convergeAfter = 3;
    const batch::RunResult r = run({"iter 0.002 10"});
    EXPECT_EQ(count(r, "ITERATION "), 3);
    EXPECT_THAT(r.text, Not(HasSubstr(kLimitReached)));
    EXPECT_NEAR(scripted.solution.at(0), 1.5, 1e-15);
    EXPECT_THAT(scripted.accuracies, ElementsAre(0.002, 0.002, 0.002));
}

// The count is at least 1 when it is compared with the limit: a limit of 0 is never reached.
TEST_F(IterateTest, LimitZeroRunsUntilConvergence) {
    scripted.convergeAfter = 4;
    const batch::RunResult r = run({"iter 0.01 0"});
    EXPECT_EQ(count(r, "ITERATION "), 4);
    EXPECT_THAT(r.text, Not(HasSubstr(kLimitReached)));
}

// Without a limit (or with 0), an accuracy the conditions never reach ends the command once no
// family has bettered its smallest error for 50 solutions. (The scripted family converges after
// 1000 reports all the same, so that a command without this stop still ends.)
TEST_F(IterateTest, WithoutALimitAnAccuracyOutOfReachEndsTheCommand) {
    scripted.convergeAfter = 1000;
    // Errors 0.1 .. 1e-5 over the first five solutions, then alternating above the best.
    scripted.errors = [](int n) {
        return n <= 5 ? std::pow(10.0, -n) : (n % 2 == 0 ? 2e-5 : 3e-5);
    };
    for (const char* line : {"iter 1e-6", "iter 1e-6 0"}) {
        scripted.accuracies.clear();
        QvSo.iIteration = 0;
        const batch::RunResult r = run({line});
        EXPECT_EQ(count(r, "ITERATION "), 55) << line;
        EXPECT_EQ(count(r, kCannotReach), 1) << line;
        EXPECT_THAT(r.text, HasSubstr(std::string(kCannotReach) +
                                      "\nBEST ACCURACY REACHED  1.00000E-05, REQUIRED  1.00000E-06"
                                      "+++\n"))
            << line;
        EXPECT_THAT(r.text, Not(HasSubstr(kLimitReached))) << line;
    }
}

// A family whose error is never a number has reached no accuracy: the 0 of the families with
// nothing to check (the wells and line sinks here) is not reported as the accuracy reached.
TEST_F(IterateTest, AnAccuracyThatIsNeverANumberIsNotReportedAsReached) {
    scripted.convergeAfter = 1000;
    scripted.errors = [](int) { return std::numeric_limits<double>::quiet_NaN(); };
    const batch::RunResult r = run({"iter 1e-6"});
    EXPECT_EQ(count(r, kCannotReach), 1);
    EXPECT_THAT(r.text, HasSubstr("BEST ACCURACY REACHED"));
    EXPECT_THAT(r.text, Not(HasSubstr("BEST ACCURACY REACHED  0.00000E+00")));
    EXPECT_THAT(r.text, HasSubstr("NaN"));
}

// A limit keeps its meaning: the solutions go on to it, whether they improve or not.
TEST_F(IterateTest, WithALimitTheSolutionsGoOnToIt) {
    scripted.convergeAfter = -1;
    const batch::RunResult r = run({"iter 1e-6 80"});
    EXPECT_EQ(count(r, "ITERATION "), 80);
    EXPECT_EQ(count(r, kLimitReached), 1);
    EXPECT_THAT(r.text, Not(HasSubstr("CANNOT BE REACHED")));
}

// A family that keeps improving is not stopped, however slowly it goes.
TEST_F(IterateTest, ASlowlyImprovingFamilyIsNotStopped) {
    scripted.convergeAfter = 120;
    scripted.errors = [](int n) { return 1.0 / n; };
    const batch::RunResult r = run({"iter 1e-6"});
    EXPECT_EQ(count(r, "ITERATION "), 120);
    EXPECT_THAT(r.text, Not(HasSubstr("CANNOT BE REACHED")));
}

TEST_F(IterateTest, AccuracyNotAboveZeroMeansTheDefault) {
    run({"iter 0 1", "iter -1 1"});
    EXPECT_THAT(scripted.accuracies, ElementsAre(0.05, 0.05));
}

TEST_F(IterateTest, AsksForTheParametersWhenTheyAreAbsent) {
    const batch::RunResult r = run({"iter", "0.02 2"});
    EXPECT_THAT(r.text, HasSubstr("ITERATION ACCURACY: TYPE 0 FOR DEFAULT OF .05\n"
                                  "[OPTIONAL: MAXIMUM NUMBER OF ITERATIONS]"));
    EXPECT_THAT(scripted.accuracies, ElementsAre(0.02));
    EXPECT_EQ(QvSo.nSolMax, 2);
}

TEST_F(IterateTest, BadParametersSolveNothing) {
    for (const char* line : {"iter abc", "iter 0.01 x"}) {
        const batch::RunResult r = run({line});
        EXPECT_EQ(count(r, kBadParameters), 1) << line;
        EXPECT_THAT(r.text, Not(HasSubstr("ITERATION "))) << line;
        EXPECT_THAT(r.text, Not(HasSubstr("ILLEGAL COMMAND IN MAIN"))) << line;
    }
    EXPECT_TRUE(scripted.solution.empty());
}

// An accuracy above 0 below what single precision resolves (kMinAccuracy, 5e-7) is refused with
// the range by every command that reads one, before anything is solved or reset (ZSOL's reset
// included): the accuracy, the limit, the solution and the iteration state stay as the last
// command left them.
TEST_F(IterateTest, AnAccuracyBelowSinglePrecisionIsRefusedWithItsRange) {
    scripted.convergeAfter = -1;
    run({"nste 2", "tste 1"});
    const std::vector<std::vector<std::string>> commands{{"iter 1e-7"},   {"iter 4.9e-7 5"},
                                                         {"reit 1e-7 5"}, {"zsol 2e-7 5"},
                                                         {"tsol 1e-9 5"}, {"iter", "4e-7 5"}};
    for (const std::vector<std::string>& lines : commands) {
        const std::string line = lines.front();
        run({"iter 0.003 2"});
        const std::vector<double> solution = scripted.solution;
        const std::int32_t solutions = QvSo.nSolutions;
        const std::int32_t state = QvSo.iIteration;
        scripted.accuracies.clear();
        const batch::RunResult r = run(lines);
        EXPECT_EQ(
            count(r, "+++ACCURACY MUST BE AT LEAST  5.00000E-07, OR 0 FOR .05; NOT SOLVED+++"), 1)
            << line << r.text;
        EXPECT_THAT(r.text, Not(HasSubstr("ITERATION    "))) << line;
        EXPECT_TRUE(scripted.accuracies.empty()) << line;
        EXPECT_EQ(scripted.solution, solution) << line;
        EXPECT_EQ(QvSo.rAccuracy, 0.003) << line;
        EXPECT_EQ(QvSo.nSolMax, 2) << line;
        EXPECT_EQ(QvSo.nSolutions, solutions) << line;
        // REIT marks the re-iteration before it reads its line, as its sequence has it.
        if (line != "reit 1e-7 5") {
            EXPECT_EQ(QvSo.iIteration, state) << line;
        }
    }
    // The bound itself, as the refusal prints it, is taken.
    run({"iter 5e-7 1"});
    EXPECT_THAT(scripted.accuracies, ElementsAre(5e-7));
}

// SOLV: three solutions, the accuracy untouched, and the limit of 3 stays for a later ITER
// without a limit.
TEST_F(IterateTest, SolveRunsThreeSolutionsAndKeepsTheAccuracy) {
    scripted.convergeAfter = -1;
    run({"iter 0.003 1"});
    scripted.accuracies.clear();
    batch::RunResult r = run({"solve"});
    EXPECT_EQ(count(r, "ITERATION "), 3);
    EXPECT_EQ(count(r, kLimitReached), 1);
    EXPECT_THAT(scripted.accuracies, ElementsAre(0.003, 0.003, 0.003));
    EXPECT_THAT(r.text, HasSubstr("ITERATION    4"));
    scripted.accuracies.clear();
    r = run({"iter 0.004"});
    EXPECT_EQ(scripted.accuracies.size(), 3u);
}

// The counts of solutions go on from one command to the next until a reset; ZSOL restarts them
// and asks for the preliminary solution again.
TEST_F(IterateTest, CountersAndTheZeroSolution) {
    scripted.convergeAfter = -1;
    run({"iter 0.01 2"});
    batch::RunResult r = run({"iter 0.01 2"});
    EXPECT_THAT(r.text, HasSubstr("ITERATION    4"));
    EXPECT_EQ(QvSo.iIteration, 4);
    r = run({"zsol 0.01 2"});
    EXPECT_THAT(r.text, HasSubstr("SOLVING    1 EQUATIONS"));
    EXPECT_THAT(r.text, HasSubstr("ITERATION    2"));
    EXPECT_THAT(r.text, Not(HasSubstr("ITERATION    3")));
    r = run({"iter 0.01 2"});
    EXPECT_THAT(r.text, Not(HasSubstr("SOLVING    1 EQUATIONS")));
}

// ZSOL starts afresh: the limit SOLV left is forgotten unless the line gives one.
TEST_F(IterateTest, TheZeroSolutionForgetsTheLimitOfAnEarlierSolve) {
    scripted.convergeAfter = 5;
    run({"solve"});
    ASSERT_EQ(QvSo.nSolMax, 3);
    scripted.accuracies.clear();
    batch::RunResult r = run({"zsol 0.01"});
    EXPECT_EQ(scripted.accuracies.size(), 5u);
    EXPECT_THAT(r.text, Not(HasSubstr(kLimitReached)));
    EXPECT_EQ(QvSo.nSolMax, -1);
    scripted.accuracies.clear();
    r = run({"zsol 0.01 2"});
    EXPECT_EQ(scripted.accuracies.size(), 2u);
    EXPECT_EQ(QvSo.nSolMax, 2);
}

TEST_F(IterateTest, ReiterationContinuesFromStateMinusOne) {
    scripted.convergeAfter = 1;
    run({"iter 0.01 3"});
    EXPECT_EQ(QvSo.iIteration, 1);
    run({"reit 0.01 3"});
    EXPECT_EQ(QvSo.iIteration, 1);
    EXPECT_EQ(QvSo.nSolutions, 2);
}

TEST_F(IterateTest, IncompleteLayersSolveNothing) {
    aqputlayer(2, -20.0, 1.0, 10.0, 0.3, kTrue);
    const batch::RunResult r = run({"solve"});
    EXPECT_THAT(r.text, HasSubstr("+++LAYER  2 HAS NOT BEEN INITIALIZED"));
    EXPECT_THAT(r.text, Not(HasSubstr("ITERATION")));
}

}  // namespace
}  // namespace zyfon::test
