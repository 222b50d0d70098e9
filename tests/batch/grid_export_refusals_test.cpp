// Every writer of the grid's values from a command file: the listing (GRID WRITE), the Surfer and
// ArcInfo grids, and the engine grid file and the grid parts of the combined files of SAVE (G, B,
// P). Where there is no grid to write (after a solve that cleared it, and after READ S, which
// brings the settings of a grid without its values) each reads its file name, says "+++ MISSING
// GRID PARAMETERS +++" and leaves the file of that name as it was, the run exiting 3. With a grid
// each writes its file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch::grid_exports {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Lines = std::vector<std::string>;

const std::string kOldContent = "the old file\n";

struct Export {
    std::string what;
    Lines lines;       // from the main menu back to it
    std::string file;  // the file the lines name
};

const std::vector<Export>& exports() {
    static const std::vector<Export> kExports = {
        {"GRID WRITE", {"grid", "write", "ng.txt", "return"}, "ng.txt"},
        {"GRID SWRITE GRID", {"grid", "swrite", "grid", "ng.grd", "return", "return"}, "ng.grd"},
        {"GRID AWRITE GRID", {"grid", "awrite", "grid", "ng.asc", "return", "return"}, "ng.asc"},
        {"SAVE G", {"save", "g", "ng.bin"}, "ng.bin"},
        {"SAVE B", {"save", "b", "ng.sol"}, "ng.sol"},
        {"SAVE P", {"save", "p", "ng.lpg"}, "ng.lpg"},
    };
    return kExports;
}

// The model of one well, solved (which leaves no grid), with files replaced without the question.
const std::string kSolvedModel =
    "switch\noverwritefiles on\nreturn\n" + kOneWellModel + "window -1000 -1000 1000 1000\n";

struct State {
    std::string what;
    Lines lines;  // after the solved model: the state the exports meet
};

class GridExportRefusals : public BatchProcessTest {
  protected:
    // The solved model, the lines, then every export over a file that exists.
    BatchRun exportAfter(Lines lines) {
        for (const Export& e : exports()) {
            write(e.file, kOldContent);
            lines = lines + e.lines;
        }
        write("model.dat", kSolvedModel + commandText(lines));
        return run("model.dat", "");
    }
};

TEST_F(GridExportRefusals, WithoutAGridNoFileIsReplaced) {
    const std::vector<State> states = {
        {"after a solve", {}},
        // The settings of the grid of the model saved, with the values of the grid computed
        // after it.
        {"after READ S",
         {"grid 10", "save", "s", "r.sol", "well", "give", "300 0 100 0.3", "return", "solve",
          "grid 12", "read", "s", "r.sol"}},
    };
    for (const State& state : states) {
        const BatchRun r = exportAfter(state.lines);
        EXPECT_EQ(r.exitCode, 3) << state.what << "\n" << r.out;
        for (const Export& e : exports()) {
            EXPECT_THAT(r.out, HasSubstr(e.file + "\n+++ MISSING GRID PARAMETERS +++\n"))
                << state.what << ", " << e.what;
            EXPECT_EQ(read(e.file), kOldContent) << state.what << ", " << e.what;
        }
        EXPECT_THAT(r.out, Not(HasSubstr("HAS BEEN WRITTEN"))) << state.what;
        EXPECT_THAT(r.out, Not(HasSubstr("HAVE BEEN WRITTEN"))) << state.what;
        EXPECT_THAT(temporaries(), IsEmpty()) << state.what;
    }
}

// The same lines with a grid: every file is written.
TEST_F(GridExportRefusals, WithAGridEveryFileIsWritten) {
    const BatchRun r = exportAfter({"grid 10"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("MISSING GRID PARAMETERS"))) << r.out;
    for (const Export& e : exports()) {
        EXPECT_NE(read(e.file), kOldContent) << e.what;
        EXPECT_GT(read(e.file).size(), 100u) << e.what;
    }
}

// The layout file (GRID SWRITE LAYO) of a layer with nothing to lay out reads its file name, says
// so and leaves the file of that name as it was; with an element in the layer it is written.
TEST_F(GridExportRefusals, WithNothingToLayOutTheLayoutFileIsKept) {
    const std::string layout = "grid\nswrite\nlayo\nlay.txt\nreturn\nreturn\n";
    const std::string empty =
        "switch\noverwritefiles on\nreturn\naquifer\nperm 10\nthic 20\nbase 0\nreturn\n";
    write("lay.txt", kOldContent);
    write("empty.dat", empty + layout);
    const BatchRun r = run("empty.dat", "");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(r.out,
                HasSubstr("lay.txt\n+++NOTHING TO LAY OUT IN LAYER   1; NO FILE IS WRITTEN+++"))
        << r.out;
    EXPECT_EQ(read("lay.txt"), kOldContent);
    EXPECT_THAT(temporaries(), IsEmpty());

    write("well.dat", empty + "well\ngive\n100 50 10 0.3\nreturn\n" + layout);
    const BatchRun well = run("well.dat", "");
    EXPECT_EQ(well.exitCode, 0) << well.out;
    EXPECT_THAT(read("lay.txt"), HasSubstr("  1.00000E+02  5.00000E+01"));
}

}  // namespace
}  // namespace zyfon::batch::grid_exports
