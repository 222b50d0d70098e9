// The solution state a solve command leaves, and a strength that is not a finite number.
//
// A solve that ends without failure (converged or not) makes the solution current; one that
// stopped short of its accuracy is marked so. A solution that could not be obtained (its message
// given) or whose strengths are not all finite numbers marks the last solve failed. Every CHECK
// point check, GRID and TRACE then says so before its output, until a solve succeeds (converges)
// or the model is reset. The strengths are asked after every
// solution of SOLV, ITER, REIT, ZSOL and TSOL; the first one that is no number stops the command
// with a warning that names its family and element.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/command/warnings.h"
#include "engine/model/mainstate.h"
#include "engine/model/reference.h"
#include "solver_fixture.h"
#include "test_families.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kChanged = "+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++";
constexpr const char* kFailed =
    "+++THE LAST SOLVE FAILED; RESULTS ARE NOT A SOLUTION OF THE MODEL+++";
constexpr const char* kNotConverged =
    "+++THE LAST SOLVE DID NOT CONVERGE; ITERATE CONTINUES THE ITERATION+++";
constexpr const char* kStopped = "+++SOLUTION STOPPED: A STRENGTH IS NOT A FINITE NUMBER AT";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class SolutionStateTest : public ScriptedTest {
  protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        regularPair();
    }
    // The notes two point checks write.
    std::string notes() {
        const batch::RunResult r = run({"check", "head 10 0", "omega 10 0", "return"});
        std::string found;
        for (const batch::TranscriptLine& line : r.lines) {
            if (line.text == kChanged || line.text == kFailed || line.text == kNotConverged) {
                found += line.text + "\n";
            }
        }
        return found;
    }
    static std::vector<std::string> errors(const batch::RunResult& r) {
        return r.linesOf(batch::Channel::Error);
    }
    static std::string times(int n, const std::string& line) {
        std::string all;
        for (int i = 0; i < n; ++i) all += line + "\n";
        return all;
    }
};

TEST_F(SolutionStateTest, ASolveMakesTheSolutionCurrent) {
    EXPECT_EQ(notes(), times(1, kChanged));  // never solved: once
    EXPECT_EQ(notes(), "");
    run({"solve"});
    EXPECT_TRUE(isTrue(lfmnsolutioncurrent()));
    EXPECT_EQ(notes(), "");
}

// The limit reached before the accuracy is no failure: the last solution stands, with the warning
// on the error stream, and every result says that it did not converge until a solve converges;
// a reset forgets it too.
TEST_F(SolutionStateTest, ASolveThatDidNotConvergeIsNoFailure) {
    scripted.convergeAfter = -1;
    const batch::RunResult r = run({"iter 0.01 2"});
    EXPECT_EQ(count(r, "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"),
              1);
    EXPECT_THAT(errors(r),
                ::testing::Contains(
                    "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"));
    EXPECT_TRUE(isTrue(lfmnsolutioncurrent()));
    EXPECT_FALSE(isTrue(lfmnsolutionfailed()));
    EXPECT_TRUE(isTrue(lfmnsolutionunconverged()));
    EXPECT_EQ(notes(), times(2, kNotConverged));
    EXPECT_EQ(notes(), times(2, kNotConverged));
    // An edit adds the model-changed note, once.
    run({"given", "unif 0.5 0", "return"});
    EXPECT_EQ(notes(), times(1, kNotConverged) + kChanged + "\n" + kNotConverged + "\n");

    scripted.convergeAfter = 1;
    run({"iter 0.01 2"});
    EXPECT_FALSE(isTrue(lfmnsolutionunconverged()));
    EXPECT_EQ(notes(), "");

    scripted.convergeAfter = -1;
    run({"iter 0.01 2"});
    ASSERT_TRUE(isTrue(lfmnsolutionunconverged()));
    soreset();
    EXPECT_FALSE(isTrue(lfmnsolutionunconverged()));
    EXPECT_EQ(notes(), times(1, kChanged));
}

struct Failure {
    std::string name;
    std::function<void()> arrange;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const Failure& f) {
    return out << f.name;
}

class FailedSolve : public SolutionStateTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailedSolve, IsNotedBeforeEveryResultUntilASolveSucceeds) {
    const Failure& f = GetParam();
    run({"solve"});
    f.arrange();
    const batch::RunResult r = run({"solve"});
    EXPECT_EQ(count(r, f.message), 1) << r.text;
    EXPECT_TRUE(isTrue(lfmnsolutionfailed()));
    EXPECT_FALSE(isTrue(lfmnsolutioncurrent()));
    EXPECT_EQ(notes(), times(2, kFailed));
    EXPECT_EQ(notes(), times(2, kFailed));
    const batch::RunResult grid = run({"window -10 -10 10 10", "grid 2"});
    EXPECT_THAT(grid.text, HasSubstr(std::string("grid 2\n") + kFailed + "\n"));
    // An edit does not make the failed solve a solution.
    run({"given", "unif 0.5 0", "return"});
    EXPECT_EQ(notes(), times(2, kFailed));

    scripted = Scripted{};
    scripted.unknowns = 2;
    scripted.points = {{.coefficients = {1.0, 1.0}, .known = 3.0, .z = {1.0, 0.0}},
                       {.coefficients = {1.0, -1.0}, .known = 1.0, .z = {2.0, 0.0}}};
    scripted.convergeAfter = 1;
    run({"solve"});
    EXPECT_TRUE(isTrue(lfmnsolutioncurrent()));
    EXPECT_FALSE(isTrue(lfmnsolutionfailed()));
    EXPECT_EQ(notes(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Solves, FailedSolve,
    ::testing::Values(Failure{"Singular",
                              [] {
                                  scripted.points[1].coefficients = {2.0, 2.0};
                              },
                              "SINGULAR SYSTEM OF EQUATIONS!"},
                      Failure{"IllConditioned",
                              [] {
                                  scripted.points[0].coefficients = {1e-11, 0.0};
                                  scripted.points[1].coefficients = {0.0, 1.0};
                              },
                              "ILL-CONDITIONED MATRIX!"},
                      Failure{"Underspecified", [] { scripted.points.pop_back(); },
                              "+++THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED+++"},
                      Failure{"KnownVectorShort", [] { scripted.knownShort = true; },
                              "+++ SOLUT: ERROR IN KNOWN VECTOR +++"},
                      Failure{"StoreShort", [] { scripted.storeShort = true; },
                              "+++ SOLUT: ERROR IN SUBSTITUTION OF SOLUTION +++"},
                      // An overspecified block of more rows than the block store holds: the
                      // solution is abandoned with the error flag, and ITERATE's abort message.
                      Failure{"Aborted", [] { scripted.extraPoints = 5000; },
                              "PROCESS ABORTED.+++"},
                      Failure{"NotFinite", [] { scripted.points[0].known = kNaN; }, kStopped}),
    [](const ::testing::TestParamInfo<Failure>& info) { return info.param.name; });

// A reset of the model forgets the failure: the model has changed since, and says so once.
TEST_F(SolutionStateTest, AResetForgetsAFailedSolve) {
    scripted.points[1].coefficients = {2.0, 2.0};
    run({"solve"});
    ASSERT_TRUE(isTrue(lfmnsolutionfailed()));
    soreset();
    EXPECT_FALSE(isTrue(lfmnsolutionfailed()));
    EXPECT_EQ(notes(), times(1, kChanged));
    EXPECT_EQ(notes(), "");
}

// A strength that is no number stops the command after the solution that gave it: no accuracy
// report, no second solution, the iteration starts afresh; the warning names the family and the
// element, on the error stream.
TEST_F(SolutionStateTest, AStrengthThatIsNotANumberStopsEverySolveCommand) {
    for (const std::string command : {"solve", "iter 0.01 5", "reit 0.01 5", "zsol 0.01 5"}) {
        scripted.solution.clear();
        scripted.accuracies.clear();
        scripted.points[1].known = kNaN;
        const batch::RunResult r = run({command});
        EXPECT_EQ(count(r, "ITERATION "), 1) << command << "\n" << r.text;
        EXPECT_TRUE(scripted.accuracies.empty()) << command;
        EXPECT_THAT(errors(r), ::testing::ElementsAre(kStopped, "SCRIPTED NR    1+++"))
            << command << "\n"
            << r.text;
        EXPECT_EQ(QvSo.iIteration, 0) << command;
        EXPECT_TRUE(isTrue(lfmnsolutionfailed())) << command;
    }
}

TEST_F(SolutionStateTest, AStrengthThatIsNotANumberEndsATransientRunAtItsStep) {
    scripted.points[0].known = kNaN;
    const batch::RunResult r = run({"nste 3", "tste 1", "tsol 0.01 4"});
    EXPECT_EQ(count(r, "ITERATION "), 1) << r.text;
    EXPECT_EQ(count(r, kStopped), 1);
    EXPECT_EQ(tmgetstep(), 1);
    EXPECT_TRUE(isTrue(lfmnsolutionfailed()));
}

// The warning is one of the error stream's solve reports: a front end that counts only failed
// solves among the warnings can tell it from advice.
TEST_F(SolutionStateTest, TheStopIsAWarningOfAFailedSolve) {
    scripted.points[0].known = kNaN;
    const batch::RunResult r = run({"solve"});
    ASSERT_FALSE(errors(r).empty());
    const std::optional<Warning> warning = luwarningof(errors(r).front());
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(*warning, Warning::kStrengthNotFinite);
    EXPECT_TRUE(lfwarningsolvefailed(*warning));
}

}  // namespace
}  // namespace zyfon::test
