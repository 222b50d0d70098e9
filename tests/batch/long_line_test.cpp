// zyfon-batch and lines longer than 80 characters: the engine cuts a command file's line at
// column 80 and reports lost text; the console cuts a line of standard input and reports it
// with its own message. A line padded with blanks is reported by neither.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "batch_process.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kEngineMessage =
    "+++LINE LONGER THAN 80 CHARACTERS; CHARACTERS AFTER COLUMN 80 IGNORED+++";
const std::string kConsoleMessage = "The engine accepts incoming text of at most 80 characters";

// A comment of 80 characters, which does nothing when it is read.
const std::string kComment = "*" + std::string(79, 'c');

using LongLineTest = BatchProcessTest;

TEST_F(LongLineTest, ACommandFileLineWithTextBeyondColumnEightyIsReported) {
    write("long.dat", kComment + " lost\n");
    const BatchRun r = run("long.dat", "");
    EXPECT_EQ(r.exitCode, 3) << r.err;  // text was lost: an engine error
    // The echo of the line (78 columns, as every engine line), then the message.
    EXPECT_THAT(r.out, HasSubstr(kComment.substr(0, 78) + "\n" + kEngineMessage + "\n"));
}

TEST_F(LongLineTest, AStandardInputLineWithTextBeyondColumnEightyIsReported) {
    const BatchRun r = runAtTerminal("", kComment + " lost\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(kConsoleMessage));
    EXPECT_THAT(r.out, HasSubstr(kComment + " lost"));  // the message shows what was cut
}

TEST_F(LongLineTest, BlankPaddingIsNotReported) {
    const std::string padded = kComment + std::string(60, ' ') + "\n";
    write("padded.dat", padded);
    const BatchRun r = run("padded.dat", padded);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr(kEngineMessage)));
    EXPECT_THAT(r.out, Not(HasSubstr(kConsoleMessage)));
    EXPECT_THAT(r.out, Not(HasSubstr("error(s) occured")));
}

}  // namespace
}  // namespace zyfon::batch
