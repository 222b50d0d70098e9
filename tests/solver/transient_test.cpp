// Transient runs: TSOL solves once per time step with the model time advancing, and names one
// solution file per step.
#include "engine/model/mainstate.h"
#include "engine/solver/iterate.h"
#include "solver_fixture.h"
#include "test_families.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(TransientName, StepNumberInThreeCharactersWithBlanksAsUnderscores) {
    QvMnTm = QvMnTmRecord{};
    struct Case {
        std::int32_t step;
        const char* name;
    };
    for (const Case& c :
         {Case{7, "dflttmfn.__7"}, Case{12, "dflttmfn._12"}, Case{999, "dflttmfn.999"},
          Case{1000, "dflttmfn.1000"}, Case{12345, "dflttmfn.12345"}}) {
        EXPECT_EQ(sotransientname(c.step), c.name);
    }
    tmsetname(5, "wells");
    EXPECT_EQ(sotransientname(3), "wells.__3");
}

class TransientTest : public ScriptedTest {
  protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        scripted.convergeAfter = 1;
    }
};

TEST_F(TransientTest, EachStepAdvancesTheTimeAndNamesItsFile) {
    const batch::RunResult r = run({"nste 3", "tste 0.5", "tsav run", "tsol 0.01 4"});
    EXPECT_EQ(count(r, "ITERATION "), 3);
    for (const char* name : {"run.__1", "run.__2", "run.__3"}) {
        EXPECT_THAT(r.text, HasSubstr(std::string("+++TRANSIENT SOLUTION FILE ") + name +
                                      " NOT WRITTEN:\nMODULE IO IS NOT AVAILABLE+++"));
    }
    EXPECT_DOUBLE_EQ(tmgettime(), 1.5);
    EXPECT_EQ(tmgetstep(), 3);
    EXPECT_EQ(scripted.accuracies, std::vector<double>(3, 0.01));
}

// Once the run is over, steady solves and ZSOL save no transient files.
TEST_F(TransientTest, LaterSteadySolvesWriteNoStepFiles) {
    run({"nste 2", "tste 1", "tsol 0.01"});
    EXPECT_FALSE(isTrue(lftmadvanced()));
    const batch::RunResult r = run({"iter 0.01", "zsol 0.01", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("TRANSIENT SOLUTION FILE")));
    EXPECT_EQ(count(r, "ITERATION "), 3);
}

// The parameters are asked for once for the whole run.
TEST_F(TransientTest, ParametersAreReadOnce) {
    const batch::RunResult r = run({"nste 2", "tsol", "0.02 3"});
    EXPECT_EQ(count(r, "ITERATION ACCURACY: TYPE 0 FOR DEFAULT OF .05"), 1);
    EXPECT_EQ(scripted.accuracies, std::vector<double>(2, 0.02));
}

TEST_F(TransientTest, NoStepsSolveNothing) {
    const batch::RunResult r = run({"nste 0", "tsol 0.01"});
    EXPECT_THAT(r.text, Not(HasSubstr("ITERATION")));
    EXPECT_DOUBLE_EQ(tmgettime(), 0.0);
}

}  // namespace
}  // namespace zyfon::test
