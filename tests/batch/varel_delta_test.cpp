// DELT is a keyword of the VAREL menu and of its point prompts that sets nothing for varels: typed
// there it is refused with a message that says so (an error), where it was taken in silence (with
// its value reported as a word not read). At a point prompt the prompt stays, and the element
// entered keeps its points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch::varel_delta {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using VarelDelta = CommandFileTest;

const std::string kRefused = "+++DELTA SETS NOTHING FOR VARELS; THE LINE IS NOT USED+++";
const std::string kSquare = "polygon\ninput SQ\n300 300\n400 300\n400 400\n300 400\nreturn\n";

TEST_F(VarelDelta, DeltaIsRefusedInTheMenuAndAtAPointPrompt) {
    const BatchRun menu = runFile(kOneWellModel + "qvar\ndelta 5\nreturn\n");
    EXPECT_EQ(menu.exitCode, 3) << menu.out;
    EXPECT_THAT(menu.out, HasSubstr("delta 5\n" + kRefused + "\n"));
    EXPECT_THAT(menu.out, HasSubstr(errorCount(1)));
    EXPECT_THAT(menu.out, Not(HasSubstr("WORDS NOT READ")));

    // Two points of a given element with DELT between them: the element keeps both (one alone
    // would be refused, and its point removed).
    const BatchRun prompt = runFile(kOneWellModel + kSquare +
                                    "qvar\npoly SQ\ngive\n325 325 0.001\ndelta 5\n"
                                    "375 325 0.002\nreturn\n");
    EXPECT_EQ(prompt.exitCode, 3) << prompt.out;
    EXPECT_THAT(prompt.out, HasSubstr("delta 5\n" + kRefused + "\n375 325 0.002\n"));
    EXPECT_THAT(prompt.out, HasSubstr(errorCount(1))) << prompt.out;
    EXPECT_THAT(prompt.out, Not(HasSubstr("MORE THAN 1 CONTROL POINT"))) << prompt.out;
}

}  // namespace
}  // namespace zyfon::batch::varel_delta
