// Solutions that cannot be obtained: each gives its message, leaves the strengths as they were and
// stops the iteration without an accuracy report; the engine goes on with the next command.
#include "engine/model/reference.h"
#include "solver_fixture.h"
#include "test_families.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Drives the solver through a scripted family of equations, spoiling one property of a solvable
// two-unknown system per test and checking how the command ends. Setup fills the strengths with
// -7, a value the system does not yield, so a later comparison shows whether anything was stored.
// Most tests pass the result of one run to a shared check, which then issues a second command to
// show that the engine still reads input. The last tests probe the size limits instead.
class FailureTest : public ScriptedTest {
  protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        regularPair();
        scripted.solution = {-7.0, -7.0};
    }

    // The run reports the message once, stores nothing and reports no accuracy.
    void expectFailed(const batch::RunResult& r, const std::string& message) {
        EXPECT_EQ(count(r, message), 1) << r.text;
        EXPECT_EQ(scripted.solution, (std::vector<double>{-7.0, -7.0}));
        EXPECT_TRUE(scripted.accuracies.empty());
        // The heading is printed before the failure, so a count of one means no further solution
        // was tried, although SOLV allows three.
        EXPECT_EQ(count(r, "ITERATION "), 1) << r.text;
        EXPECT_FALSE(r.fatalStop);
        EXPECT_THAT(run({"xyz"}).text, HasSubstr("+++ILLEGAL COMMAND IN MAIN+++"));
    }
};

// The control case: the unspoiled pair solves to (2, 1), so the failures below come from what each
// test changes. One accuracy report under a limit of 4 shows that it converged at the first
// solution.
TEST_F(FailureTest, TheRegularSystemSolves) {
    run({"iter 0.01 4"});
    ASSERT_EQ(scripted.solution.size(), 2u);
    EXPECT_NEAR(scripted.solution[0], 2.0, 1e-14);
    EXPECT_NEAR(scripted.solution[1], 1.0, 1e-14);
    EXPECT_EQ(scripted.accuracies, (std::vector<double>{0.01}));
}

TEST_F(FailureTest, SingularSystem) {
    scripted.points[1].coefficients = {2.0, 2.0};
    expectFailed(run({"solve"}), "SINGULAR SYSTEM OF EQUATIONS!");
}

TEST_F(FailureTest, IllConditionedSystem) {
    // The rows stay independent, with determinant 1e-11, but their scales differ by a factor of
    // 1e11, so this is reported apart from a singular system.
    scripted.points[0].coefficients = {1e-11, 0.0};
    scripted.points[1].coefficients = {0.0, 1.0};
    expectFailed(run({"solve"}), "ILL-CONDITIONED MATRIX!");
}

TEST_F(FailureTest, UnderspecifiedBlock) {
    // One row is left for two unknowns.
    scripted.points.pop_back();
    expectFailed(run({"solve"}), "+++THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED+++");
}

TEST_F(FailureTest, KnownVectorOfTheWrongLength) {
    scripted.knownShort = true;
    expectFailed(run({"solve"}), "+++ SOLUT: ERROR IN KNOWN VECTOR +++");
}

TEST_F(FailureTest, RowOfTheWrongLength) {
    scripted.rowShort = true;
    expectFailed(run({"solve"}), "+++ SOLUT: ROW OF INCORRECT LENGTH +++");
}

TEST_F(FailureTest, SubstitutionOfTheWrongLengthStopsTheIteration) {
    scripted.storeShort = true;
    // With a limit of 5, four more solutions would be allowed; the single heading checked below
    // shows that none follows the failure.
    const batch::RunResult r = run({"iter 0.01 5"});
    EXPECT_EQ(count(r, "+++ SOLUT: ERROR IN SUBSTITUTION OF SOLUTION +++"), 1);
    EXPECT_TRUE(scripted.accuracies.empty());
    EXPECT_EQ(count(r, "ITERATION "), 1);
}

TEST_F(FailureTest, EquationLimitCountsEveryFamilyButTheVarels) {
    scripted.reportedUnknowns = 2499;  // with the reference constant: 2500
    const batch::RunResult r = run({"solve"});
    // A total equal to the maximum is already refused: 2499 + 1 = 2500.
    EXPECT_THAT(r.text,
                HasSubstr("+++THE NUMBER OF EQUATIONS (IN 2ND ITERATION) WILL EXCEED THE "
                          "MAXIMUM.\nTHIS NUMBER OF EQUATIONS IS   2500 AND THE MAXIMUM IS  "
                          " 2500 +++"));
    // The refusal comes before the solving message, so no elimination is started.
    EXPECT_THAT(r.text, Not(HasSubstr("SOLVING      ")));
    EXPECT_EQ(scripted.solution, (std::vector<double>{-7.0, -7.0}));
}

TEST_F(FailureTest, ControlPointLimit) {
    // 2 scripted points, the reference point and 9997 more: 10000 are accepted.
    scripted.extraPoints = 9997;
    scripted.points.pop_back();
    // The number of unknowns and the row length must change together, or the row would be refused
    // for its length.
    scripted.unknowns = 1;
    scripted.points[0].coefficients = {1.0};
    batch::RunResult r = run({"solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("CONTROL POINTS (IN ITERATION)")));
    // One scripted point, the reference point and 9999 more make 10001, one above the maximum.
    scripted.extraPoints = 9999;
    r = run({"solve"});
    EXPECT_THAT(r.text,
                HasSubstr("+++THE NUMBER OF CONTROL POINTS (IN ITERATION) WILL EXCEED THE "
                          "MAXIMUM.\nTHE NUMBER OF CONTROL POINTS IS  10001 AND THE MAXIMUM "
                          "IS  10000 +++"));
}

// The rows of an overspecified block are kept for its normal equations: 5000 at the most.
TEST_F(FailureTest, OverspecifiedBlockLimit) {
    scripted.unknowns = 1;
    scripted.points.clear();
    for (int k = 0; k < kMaxBlockRows; ++k) {
        scripted.points.push_back({.coefficients = {1.0},
                                   .known = k % 2 == 0 ? 1.0 : 2.0,
                                   .z = {static_cast<double>(k), 0.0}});
    }
    batch::RunResult r = run({"solve"});
    ASSERT_EQ(scripted.solution.size(), 1u) << r.text;
    // Half the rows ask for 1 and half for 2, so least squares gives their mean: 7500 / 5000 =
    // 1.5.
    EXPECT_NEAR(scripted.solution[0], 1.5, 1e-12);
    // Row 5001 lies at x = -1, apart from the earlier points at 0 to 4999, so only the row count
    // changes the outcome.
    scripted.points.push_back({.coefficients = {1.0}, .known = 1.0, .z = {-1.0, 0.0}});
    r = run({"solve"});
    EXPECT_THAT(r.text, HasSubstr("+++THE NUMBER OF OVERSPECIFIED CONTROL POINTS IS LARGER THAN   "
                                  "5000\n+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION\n"
                                  "PROCESS ABORTED.+++"));
    // The abort leaves the iteration state at 0, even after the successful solve above.
    EXPECT_EQ(QvSo.iIteration, 0);
}

}  // namespace
}  // namespace zyfon::test
