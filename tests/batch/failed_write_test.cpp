// A file that one command writes whole keeps the file that was there when the write fails: the
// grid listing and its Surfer, ArcInfo and layout exports, the map, the plot recording, the
// density trace listing and data, the solution, grid and layout files of SAVE and the step files
// of TSOL. Each is written over a file that exists, from a command file, while the driver's files
// may grow only to a limit below the size the file has when it is written without one: the
// failure is reported (the run exits 3), the old file stays as it was, and no temporary is left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Lines = std::vector<std::string>;

// One well in a layer with a reference point, solved, a grid of 61 x 61 points, and files
// replaced without the question.
const std::string kGriddedModel =
    kOneWellModel + commandText({"window -1000 -1000 1000 1000", "grid 60", "switch",
                                 "overwritefiles on", "return"});

const std::string kOldContent = "the old file\n";

// Lines that enter density points and move them four times, listing them when the listing is on.
const Lines kDensityPoints{"inpu", "-50 0 10 1025", "100 300 10 1025", "200 100 10 1025"};

struct Case {
    std::string what;
    Lines lines;           // after the base model
    std::string file;      // the file the lines write, which exists before
    std::uintmax_t limit;  // bytes the driver's files may grow to
    std::string message;   // the failure's report
};

std::vector<Case> cases() {
    Lines wells{"well", "give"};
    for (int i = 1; i <= 20; ++i) wells.push_back(std::to_string(40 * i) + " 300 10 0.3");
    wells.emplace_back("return");
    const Lines pages(10, "page");
    return {
        {"GRID WRITE",
         {"grid", "write", "old.grd", "return"},
         "old.grd",
         32768,
         "+++ERROR     5 IN WRITING FILE old.grd\n"},
        {"GRID SWRITE GRID",
         {"grid", "swrite", "grid", "old.txt", "return", "return"},
         "old.txt",
         32768,
         "+++ERROR     5 IN WRITING FILE old.txt\n"},
        {"GRID SWRITE LAYOUT",
         wells + Lines{"grid", "swrite", "layout", "old.lay", "return", "return"}, "old.lay", 512,
         "+++ERROR     5 IN WRITING FILE old.lay\n"},
        {"GRID AWRITE GRID",
         {"grid", "awrite", "grid", "old.asc", "return", "return"},
         "old.asc",
         32768,
         "+++ERROR     5 IN WRITING FILE old.asc\n"},
        {"MAP SAVE",
         {"map", "curve", "0 0", "10 0", "10 10", "save", "old.map", "return"},
         "old.map",
         8192,
         "+++I/O ERROR IN SAVING MAP+++\n"},
        {"FIPLOT RECORDING",
         Lines{"fipl", "reco on", "old.plt", "return"} + pages +
             Lines{"fipl", "reco off", "return"},
         "old.plt", 512, "+++ERROR IN RECORDING PLOT - FURTHER RECORDING ABORTED+++\n"},
        {"VARDENS WRITE",
         Lines{"vden", "writ on", "old.lst"} + kDensityPoints +
             Lines{"conv 400", "conv 500", "conv 600", "conv 700", "return"},
         "old.lst", 512, "+++ERROR     5 IN WRITING FILE old.lst\n"},
        {"VARDENS SAVE", Lines{"vden"} + kDensityPoints + Lines{"save", "old.vqd", "return"},
         "old.vqd", 8192, "+++ ERROR IN WRITING FILE OF DENSITY DATA +++\n"},
        {"SAVE S",
         {"save", "s", "old.sol"},
         "old.sol",
         8192,
         "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"},
        {"SAVE G",
         {"save", "g", "old.grd"},
         "old.grd",
         8192,
         "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"},
        {"SAVE B",
         {"save", "b", "old.sol"},
         "old.sol",
         8192,
         "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"},
        {"SAVE L",
         {"save", "l", "old.lay"},
         "old.lay",
         8192,
         "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"},
        {"SAVE P",
         {"save", "p", "old.lay"},
         "old.lay",
         8192,
         "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"},
        {"TSOL",
         {"nste 1", "tste 2", "tsol 0.01"},
         "dflttmfn.__1",
         8192,
         "+++ERROR ENCOUNTERED IN SAVING TRANSIENT SOLUTIONS+++\n"},
    };
}

class FailedWriteTest : public BatchProcessTest {
  protected:
    // The base model and the case's lines as the command file "run.dat", over the old file.
    BatchRun runCase(const Case& c, const RunLimits& limits) {
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        write(c.file, kOldContent);
        write("run.dat", kGriddedModel + commandText(c.lines));
        return run("run.dat", "", limits);
    }
};

TEST_F(FailedWriteTest, TheOldFileStandsAndNoTemporaryIsLeft) {
    for (const Case& c : cases()) {
        // Without a limit the file is replaced, by one larger than the limit below.
        const BatchRun unlimited = runCase(c, {});
        EXPECT_THAT(unlimited.out, Not(HasSubstr(c.message))) << c.what;
        EXPECT_NE(read(c.file), kOldContent) << c.what;
        EXPECT_GT(std::filesystem::file_size(dir() / c.file), c.limit) << c.what;

        const BatchRun limited = runCase(c, {.fileBytes = c.limit});
        EXPECT_EQ(limited.exitCode, 3) << c.what << "\n" << limited.out << limited.err;
        EXPECT_THAT(limited.out, HasSubstr(c.message)) << c.what;
        EXPECT_EQ(read(c.file), kOldContent) << c.what;
        EXPECT_THAT(temporaries(), IsEmpty()) << c.what;
    }
}

}  // namespace
}  // namespace zyfon::batch
