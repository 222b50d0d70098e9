// Models read from command files, as zyfon-batch reads them.
#include "engine/model/evaluation.h"
#include "solver_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;

class CommandFileTest : public SolverTest {
  protected:
    // The name is taken relative to the test data directory. The result holds only the run's
    // outcome and text; the solved model stays behind for calls such as mnhead.
    batch::RunResult runFile(const std::string& name) {
        return session().runFile(std::string(ZYFON_TEST_DATA_DIR) + "/" + name);
    }
};

// One equation is solved, and the head must come out as 25 at three scattered points, so it may
// not vary with position.
TEST_F(CommandFileTest, ReferencePointOnly) {
    const batch::RunResult r = runFile("reference_only.dat");
    EXPECT_FALSE(r.fatalStop);
    EXPECT_THAT(r.text, HasSubstr("SOLVING      1 EQUATIONS"));
    EXPECT_THAT(r.text, ::testing::Not(HasSubstr("+++")));
    for (Complex z : {Complex(100.0, 50.0), Complex(-250.0, 800.0), Complex(5e3, -5e3)}) {
        EXPECT_NEAR(mnhead(1, z), 25.0, 1e-5) << z;
    }
}

}  // namespace
}  // namespace zyfon::test
