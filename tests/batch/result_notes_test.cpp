// What a command file is told about the results it gets, through zyfon-batch: a grid whose number
// of increments was changed says so on the output stream; after a solve that stopped short of its
// accuracy every CHECK point check, GRID and TRACE says so before its output, until a solve
// converges, a solution file is read or the model is reset; a setting that changes what a solve
// computes leaves the solution no longer current; and CHECK NDISCHARGE refuses a tolerance it
// could never meet. The examples print none of these messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/solve_notes.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

constexpr const char* kOutOfReach = "+++DESIRED ACCURACY CANNOT BE REACHED";
constexpr const char* kEpsRefused = "+++EPS MUST BE AT LEAST  2.22045E-16; NO FLUX COMPUTED+++";

// A layer of conductivity 10 with a reference point and a well, and beside the well a square zone
// of the given conductivity, whose sides carry doublets.
Lines zoneModel(const std::string& conductivity) {
    return {"aquifer",      "perm 10",
            "thic 20",      "base 0",
            "return",       "reference",
            "-3000 0 40",   "return",
            "well",         "give",
            "0 0 800 0.3",  "return",
            "polygon",      "input zone",
            "200 -200",     "600 -200",
            "600 200",      "200 200",
            "return",       "aquifer",
            "polygon zone", "perm 400 0 " + conductivity,
            "return"};
}

const Lines kCheckHead{"check", "head 100 100", "return"};

class ResultNotesTest : public CommandFileTest {
  protected:
    // The output after the first line `line` of the run.
    static std::string after(const BatchRun& r, const std::string& line) {
        const std::size_t at = r.out.find(line + "\n");
        return at == std::string::npos ? std::string() : r.out.substr(at + line.size() + 1);
    }
};

// The number of grid points the set-up had to change, in a command file as at the console: at
// least 2 in each direction, and at most 1769 x 1769 in all.
TEST_F(ResultNotesTest, AChangedNumberOfIncrementsIsReported) {
    struct Case {
        Lines lines;
        std::string last;  // the line after which the grid is computed
        int points;
    };
    const Lines model{"aquifer",     "perm 10",
                      "thic 20",     "base 0",
                      "return",      "reference",
                      "-3000 0 40",  "return",
                      "well",        "give",
                      "0 0 800 0.3", "return",
                      "solve",       "window -500 -500 500 500"};
    const std::vector<Case> cases{
        {{"grid 0"}, "grid 0", 2},
        {{"grid -5"}, "grid -5", 2},
        {{"grid 100000"}, "grid 100000", 1769},
        {{"grid", "grid 0", "return"}, "grid 0", 2},
    };
    for (const Case& c : cases) {
        const BatchRun r = runFile(model + c.lines);
        const std::string n =
            std::string(6 - std::to_string(c.points).size(), ' ') + std::to_string(c.points);
        EXPECT_THAT(after(r, c.last),
                    HasSubstr("NUMBER OF INCREMENTS IS SET TO " + n + " IN X-DIRECTION AND TO\n" +
                              std::string(31, ' ') + n + " IN Y-DIRECTION\n"))
            << c.last << "\n"
            << r.out;
    }
    // A number of increments the grid takes as it is is not reported.
    EXPECT_THAT(runFile(model + Lines{"grid 20"}).out, Not(HasSubstr("NUMBER OF INCREMENTS")));
}

// A zone of conductivity 1e-6 beside the well: no solve meets the accuracy of 0.05 (the doublets'
// average error stays in the thousands). The note stands before the output of every CHECK point
// check, GRID and TRACE's pathlines, after SOLV's limit and after ITERATE without a limit gave up,
// until a solve converges (one that asks only for an accuracy of 1e6), a solution file is read or
// the model is reset; after the reset the model is not solved, which is said once. The solves
// between ask for 0.05 again, in 3 solutions.
TEST_F(ResultNotesTest, ASolveThatDidNotConvergeIsNotedBeforeEveryResult) {
    const Lines results{
        "check",  "head 100 100", "head 400 0", "return", "window -500 -500 500 500",
        "grid 4", "trace",        "start",      "return", "return"};
    const BatchRun r = runFile(zoneModel("1e-6") + Lines{"solve"} + results + Lines{"iter 1e-6 0"} +
                               kCheckHead + Lines{"iter 1e6 5", "save", "s", "converged.sol"} +
                               kCheckHead + Lines{"iter 0.05 3", "read", "s", "converged.sol"} +
                               kCheckHead + Lines{"iter 0.05 3", "reset", "yes"} + kCheckHead);
    const auto notesBetween = [&](const std::string& from, const std::string& to) {
        const std::string part = after(r, from);
        return occurrences(part.substr(0, part.find(to + "\n")), kNotConverged);
    };
    // SOLV: its limit of 3 solutions came first.
    const std::string solved = after(r, "solve");
    ASSERT_THAT(solved.substr(0, solved.find("check\n")), HasSubstr(kMaximumIterations)) << r.out;
    EXPECT_THAT(after(r, "head 100 100"), testing::StartsWith(std::string(kNotConverged) + "\n"));
    EXPECT_THAT(after(r, "head 400 0"), testing::StartsWith(std::string(kNotConverged) + "\n"));
    EXPECT_THAT(after(r, "grid 4"), testing::StartsWith(std::string(kNotConverged) + "\n"));
    EXPECT_THAT(after(r, "start"), testing::StartsWith(std::string(kNotConverged) + "\n"));
    EXPECT_EQ(notesBetween("solve", "iter 1e-6 0"), 4);
    // ITERATE without a limit: no better error in 50 solutions.
    EXPECT_THAT(after(r, "iter 1e-6 0"), HasSubstr(kOutOfReach));
    EXPECT_EQ(notesBetween("iter 1e-6 0", "iter 1e6 5"), 1);
    // Converged, and the solution file read: no note, the solution is current.
    EXPECT_EQ(notesBetween("iter 1e6 5", "read"), 0);
    EXPECT_EQ(occurrences(after(r, "iter 1e6 5"), kMaximumIterations), 2) << "the two solves after";
    EXPECT_EQ(notesBetween("converged.sol", "reset"), 0);
    // After the reset the model's layer has no reference point: its head is refused, with no
    // note before the refusal.
    EXPECT_EQ(occurrences(after(r, "converged.sol"), kChanged), 0);
    EXPECT_THAT(after(r, "reset"), HasSubstr("+++LAYER  1 HAS NOT BEEN INITIALIZED; NOTHING "
                                             "EVALUATED+++"));
    EXPECT_EQ(occurrences(after(r, "reset"), kNotConverged), 0);
    EXPECT_EQ(occurrences(r.out, kNotConverged), 5);
}

// Settings of the menus that change what a solve computes (the kernels' tolerances, terms and
// far fields, the form of the density terms, a density representation given by hand) leave the
// solution no longer current: the next result says so once. A menu entered and left, or a setting
// only shown, changes nothing. (The time, the time step and the aquifer's SOLVE switch are among
// the inputs of tests/commands/solution_state_test.cpp.)
TEST_F(ResultNotesTest, ASettingThatChangesASolveClearsTheSolution) {
    struct Case {
        Lines lines;
        bool changes;
    };
    const std::vector<Case> cases{
        {{"doublet", "tole 1e-7", "return"}, true},
        {{"doublet", "far 3", "return"}, true},
        {{"doublet", "term 20", "return"}, true},
        {{"doublet", "mint 3", "return"}, true},
        {{"doublet", "tole", "far", "term", "mint", "return"}, false},
        {{"ware", "manual", "term 50", "return", "return"}, true},
        {{"ware", "manual", "far 3 10", "return", "return"}, true},
        {{"ware", "manual", "sing 0.2", "return", "return"}, true},
        {{"ware", "manual", "return", "return"}, false},
        {{"ware", "far 3", "return"}, true},
        {{"ware", "return"}, false},
        {{"droot", "rad 3", "return"}, true},
        {{"droot", "tol 0.01", "return"}, true},
        {{"droot", "return"}, false},
        {{"polygon", "tol 1e-6", "return"}, true},
        {{"polygon", "tol", "return"}, false},
        {{"arel", "rart 0.002", "return"}, true},
        {{"arel", "rarf 3", "return"}, true},
        {{"arel", "return"}, false},
        {{"qvar", "rmlt 0.002", "return"}, true},
        {{"qvar", "far 3", "return"}, true},
        {{"qvar", "cfar 3", "return"}, true},
        {{"qvar", "node 0.01", "return"}, true},
        {{"qvar", "node", "return"}, false},
        {{"vden", "cubic", "return"}, true},
        {{"vden", "manu 0 0 0 -10 1", "return"}, true},
        {{"vden", "return"}, false},
    };
    for (const Case& c : cases) {
        const BatchRun r = runFile(zoneModel("1") + Lines{"solve"} + c.lines + kCheckHead);
        const std::string what = c.lines.size() > 1 ? c.lines[0] + " " + c.lines[1] : c.lines[0];
        ASSERT_THAT(r.out, Not(HasSubstr(kMaximumIterations))) << what;
        EXPECT_EQ(occurrences(after(r, "head 100 100"), kChanged), c.changes ? 1 : 0)
            << what << "\n"
            << r.out;
    }
}

// A tolerance below what a sum in double precision resolves can never be met (0 or less), or only
// by chance after every halving (1e-30 with NMAX 1000 took 2^24 evaluations): refused before any
// halving, the next line runs.
TEST_F(ResultNotesTest, NdischargeRefusesAToleranceItCannotMeet) {
    const BatchRun r =
        runFile(zoneModel("1") + Lines{"solve", "check", "ndis 0 100 50 100 0 24",
                                       "ndis 0 100 50 100 -1 24", "ndis 0 100 50 100 1e-30 1000",
                                       "ndis 0 100 50 100", "return"});
    EXPECT_EQ(occurrences(r.out, kEpsRefused), 3) << r.out;
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(occurrences(r.out, "FLUX= "), 1);
    EXPECT_THAT(after(r, "ndis 0 100 50 100 -1 24"), testing::StartsWith(kEpsRefused));
}

}  // namespace
}  // namespace zyfon::batch
