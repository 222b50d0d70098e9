// The engine's ERROR stream in zyfon-batch: on standard output with the other two streams, where a
// script finds it by the exit code and the "+++" of its lines; SWITCH sends it to a file of its own
// or copies it there. Standard error carries the driver's own lines only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "batch_process.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kIllegalInMain = "+++ILLEGAL COMMAND IN MAIN+++";

using ErrorStream = BatchProcessTest;

TEST_F(ErrorStream, IsOnStandardOutputAndTheExitCodeTellsOfIt) {
    write("bad.dat", "xyz\n");
    const BatchRun r = run("bad.dat", "");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_THAT(r.out, HasSubstr(std::string(kIllegalInMain) + "\n"));
    EXPECT_EQ(r.err, "");
}

TEST_F(ErrorStream, GoesToAFileOfItsOwnAfterSwitchError) {
    write("bad.dat", "switch\nerror errors.txt\nreturn\nxyz\n");
    const BatchRun r = run("bad.dat", "");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_THAT(r.out, Not(HasSubstr(kIllegalInMain)));
    EXPECT_EQ(read("errors.txt"), std::string(kIllegalInMain) + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(ErrorStream, IsCopiedToAFileAfterSwitchErrorEchoOn) {
    write("bad.dat", "switch\nerror echo on errors.txt\nreturn\nxyz\n");
    const BatchRun r = run("bad.dat", "");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_THAT(r.out, HasSubstr(std::string(kIllegalInMain) + "\n"));
    EXPECT_EQ(read("errors.txt"), std::string(kIllegalInMain) + "\n");
}

}  // namespace
}  // namespace zyfon::batch
