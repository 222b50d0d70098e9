// The line gate reading command files: a line is cut at column 80, and text lost at the cut is
// reported on the ERROR stream before the line is used; blank padding is not reported. The
// readers of a go-ahead and of a retry read only at the console, and so does the pass-over of the
// lines a refused command owns.
#include "engine/command/linegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/command/engine_fixture.h"

namespace zyfon {
namespace {

using test::ScratchDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kLongLine =
    "+++LINE LONGER THAN 80 CHARACTERS; CHARACTERS AFTER COLUMN 80 IGNORED+++";

using LineGateTest = test::EngineTest;

// A comment line of 80 characters followed by a tail: the comment itself does nothing, so the
// report is the only error line.
TEST_F(LineGateTest, TextBeyondColumnEightyIsReportedBlankPaddingIsNot) {
    const std::string comment = "*" + std::string(79, 'c');
    struct Case {
        const char* what;
        std::string tail;  // what follows column 80 on the line
        bool reported;
    };
    const std::vector<Case> cases = {
        {"nothing: exactly 80 characters", "", false},
        {"blank padding", std::string(40, ' '), false},
        {"a carriage return of a CR LF line end", "\r", false},
        {"one character", "x", true},
        {"a word after blanks", std::string(30, ' ') + "lost", true},
    };
    for (const Case& c : cases) {
        ScratchDir::write("long.dat", comment + c.tail + "\n");
        const batch::RunResult r = file("long.dat");
        if (c.reported) {
            EXPECT_THAT(errors(r), ElementsAre(kLongLine)) << c.what << "\n" << r.text;
        } else {
            EXPECT_THAT(errors(r), IsEmpty()) << c.what << "\n" << r.text;
        }
    }
}

// The report comes before the line is used, and the line is used as cut: a discharge beyond
// column 80 is lost, so the well line misses a value.
TEST_F(LineGateTest, TheReportPrecedesTheUseOfTheCutLine) {
    ScratchDir::write("well.dat", "well\ngive\n0 0" + std::string(78, ' ') + "800\nreturn\n");
    const batch::RunResult r = file("well.dat");
    EXPECT_THAT(errors(r), ElementsAre(kLongLine, "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++"))
        << r.text;
}

// Every line of a file is checked, also in nested files and after a long line.
TEST_F(LineGateTest, EachLongLineOfNestedFilesIsReportedOnce) {
    const std::string longComment = "*" + std::string(100, 'c');
    ScratchDir::write("inner.dat", longComment + "\n* short\n" + longComment + "\n");
    ScratchDir::write("outer.dat", longComment + "\nswitch inner.dat\n");
    const batch::RunResult r = file("outer.dat");
    EXPECT_THAT(errors(r), ElementsAre(kLongLine, kLongLine, kLongLine)) << r.text;
}

// A go-ahead (after LAYOUT's drawing, here) takes the next line at the console, whatever it is;
// from a command file it takes none: the file's next line is a command of its author's.
TEST_F(LineGateTest, AGoAheadReadsOnlyAtTheConsole) {
    batch::RunResult r = lines({"layout", "xyz", "xyz"});
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN MAIN+++")) << r.text;
    ScratchDir::write("layout.dat", "layout\nxyz\nxyz\n");
    r = file("layout.dat");
    EXPECT_THAT(errors(r),
                ElementsAre("+++ILLEGAL COMMAND IN MAIN+++", "+++ILLEGAL COMMAND IN MAIN+++"))
        << r.text;
}

// A refused line is asked for again at the console (WINDOW's zero extent, here); from a command
// file the command ends and the next line is a command.
TEST_F(LineGateTest, ARetryReadsOnlyAtTheConsole) {
    const std::string zeroBase = "+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++";
    batch::RunResult r = lines({"window 0 0 0 50", "w 0 0 10 10", "xyz"});
    EXPECT_THAT(errors(r), ElementsAre(zeroBase, "+++ILLEGAL COMMAND IN MAIN+++")) << r.text;
    ScratchDir::write("window.dat", "window 0 0 0 50\nwind 0 0 10 10\n");
    r = file("window.dat");
    EXPECT_THAT(errors(r), ElementsAre(zeroBase)) << r.text;
    EXPECT_THAT(r.text, ::testing::HasSubstr("wind 0 0 10 10\n")) << "read as the WIND command";
}

// A command refused before it reads the line it owns (PLOT without a grid, here): from a command
// file its author wrote that line for it, and it is passed over, so that the next line runs as a
// command; typed at the console nothing is read for it, and the next line typed is a command.
TEST_F(LineGateTest, ARefusedCommandPassesOverItsOwedLineOnlyInAFile) {
    const std::string noGrid = "+++ MISSING GRID PARAMETERS +++";
    batch::RunResult r = lines({"plot", "xyz"});
    EXPECT_THAT(errors(r), ElementsAre(noGrid, "+++ILLEGAL COMMAND IN MAIN+++")) << r.text;
    ScratchDir::write("plot.dat", "plot\nxyz\nxyz\n");
    r = file("plot.dat");
    EXPECT_THAT(errors(r), ElementsAre(noGrid, "+++ILLEGAL COMMAND IN MAIN+++")) << r.text;
}

}  // namespace
}  // namespace zyfon
