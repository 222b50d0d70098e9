// Transient runs: TSOL solves once per time step with the model time advancing, and writes one
// solution file per step.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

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

// Each test in a folder of its own, where the step files go.
class TransientTest : public ScriptedTest {
  protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        scripted.convergeAfter = 1;
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zyfon-transient-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        ScriptedTest::TearDown();
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

TEST_F(TransientTest, EachStepAdvancesTheTimeAndWritesItsFile) {
    const batch::RunResult r = run({"nste 3", "tste 0.5", "tsav run", "tsol 0.01 4"});
    EXPECT_EQ(count(r, "ITERATION "), 3);
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    for (const char* name : {"run.__1", "run.__2", "run.__3"}) {
        ASSERT_TRUE(std::filesystem::exists(name)) << name;
        EXPECT_EQ(std::filesystem::file_size(name) % 25608, 0u) << name;
        // The model time of the step leads the file.
        double time = 0.0;
        std::ifstream file(name, std::ios::binary);
        file.seekg(4);
        file.read(reinterpret_cast<char*>(&time), sizeof time);
        EXPECT_DOUBLE_EQ(time, 0.5 * (name[6] - '0')) << name;
    }
    EXPECT_DOUBLE_EQ(tmgettime(), 1.5);
    EXPECT_EQ(tmgetstep(), 3);
    EXPECT_EQ(scripted.accuracies, std::vector<double>(3, 0.01));
}

// A step file that cannot be written is reported and the run goes on.
TEST_F(TransientTest, AStepFileThatCannotBeWrittenIsReported) {
    const batch::RunResult r = run({"nste 2", "tsav nofolder/run", "tsol 0.01 4"});
    EXPECT_EQ(count(r, "+++ERROR ENCOUNTERED IN SAVING TRANSIENT SOLUTIONS+++"), 2);
    EXPECT_EQ(count(r, "ITERATION "), 2);
    EXPECT_EQ(tmgetstep(), 2);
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
