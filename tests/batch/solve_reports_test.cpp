// What a modeller who runs a command file sees of a solve that failed, did not converge or no
// longer belongs to the model: build/zyfon-batch run as its own process, the commands from a file
// and from standard input. Every case also runs with its coordinates shifted by (1e5, -1e5).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch_process.h"
#include "engine/command/warnings.h"
#include "solve_notes.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Shift {
    double dx = 0.0;
    double dy = 0.0;
    std::string p(double x, double y) const {
        std::ostringstream out;
        out << std::setprecision(10) << x + dx << " " << y + dy;
        return out.str();
    }
};

class SolveReports : public BatchProcessTest, public ::testing::WithParamInterface<Shift> {
  protected:
    // The lines as a command file, and the same lines typed on standard input.
    std::vector<BatchRun> fileAndInput(const std::vector<std::string>& lines) {
        write("model.dat", commandText(lines));
        return {run("model.dat", ""), run("", commandText(lines))};
    }
    // One layer (k 10, H 10, base 0), its reference point 3000 west of the origin at head 30 and
    // a uniform flow of 1 towards +x.
    std::vector<std::string> layer() const {
        const Shift& s = GetParam();
        return {"aquifer",
                "perm 10",
                "thic 10",
                "base 0",
                "return",
                "reference",
                s.p(-3000, 0) + " 30",
                "return",
                "given",
                "unif 1 0",
                "return"};
    }
};

// Two adjacent zones whose iteration has not converged after the three solutions of SOLV: the
// warning shows, and counts, while the file is read.
TEST_P(SolveReports, ASolveThatDidNotConvergeSaysSoFromAFile) {
    const Shift& s = GetParam();
    const std::vector<std::string> lines{"aquifer",
                                         "perm 10",
                                         "thic 10",
                                         "base 0",
                                         "poly",
                                         "input a",
                                         s.p(-100, -50),
                                         s.p(0, -50),
                                         s.p(0, 50),
                                         s.p(-100, 50),
                                         "return",
                                         "perm " + s.p(-50, 0) + " 50",
                                         "poly",
                                         "input b",
                                         s.p(0, -50),
                                         s.p(100, -50),
                                         s.p(100, 50),
                                         s.p(0, 50),
                                         "return",
                                         "perm " + s.p(50, 0) + " 2",
                                         "return",
                                         "reference",
                                         s.p(-3000, 0) + " 100",
                                         "return",
                                         "given",
                                         "unif 1 0",
                                         "return",
                                         "solv"};
    const std::vector<BatchRun> runs = fileAndInput(lines);
    for (const BatchRun& r : runs) {
        EXPECT_EQ(r.exitCode, 3) << r.err;  // a solve that did not converge is a failed script
        EXPECT_EQ(occurrences(r.out, kMaximumIterations), 1) << r.out;
        EXPECT_EQ(occurrences(r.out, "ITERATION "), 3) << r.out;
    }
    EXPECT_THAT(runs[0].out, HasSubstr("1 error(s) occured while opening file"));
}

// After a change the first result says once that it does not belong to the changed model; the
// note is no error of the file.
TEST_P(SolveReports, AChangeSinceTheLastSolveIsNotedOnceBeforeTheNextResult) {
    const Shift& s = GetParam();
    const std::vector<std::string> lines =
        layer() + std::vector<std::string>{"solve",
                                           "check",
                                           "head " + s.p(-3000, 0),
                                           "return",
                                           "given",
                                           "unif 2 0",
                                           "return",
                                           "check",
                                           "head " + s.p(-3000, 0),
                                           "head " + s.p(-3000, 0),
                                           "return"};
    for (const BatchRun& r : fileAndInput(lines)) {
        EXPECT_EQ(occurrences(r.out, kChanged), 1) << r.out;
        const std::size_t note = r.out.find(kChanged);
        ASSERT_NE(note, std::string::npos);
        // Solved, the head at the reference point is its head, 30; after the change it no longer
        // is, and the note comes before it.
        EXPECT_THAT(r.out.substr(0, note), HasSubstr("  3.00000E+01\n")) << r.out;
        EXPECT_THAT(r.out.substr(note), HasSubstr(std::string(kChanged) + "\nLAYER      X"));
        EXPECT_THAT(r.out.substr(note), Not(HasSubstr("3.00000E+01"))) << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr("error(s) occured")));
    }
}

// Two head wells at one place with different heads: their control points coincide with
// conflicting conditions ("PROCESS ABORTED"), or, without the coincidence check, the system is
// singular. Every result after either says that the last solve failed, until a solve succeeds.
TEST_P(SolveReports, AFailedSolveIsNotedBeforeEveryResultUntilASolveSucceeds) {
    const Shift& s = GetParam();
    for (const std::string coincidence : {"coin on", "coin off"}) {
        const std::vector<std::string> lines =
            layer() + std::vector<std::string>{coincidence,
                                               "well",
                                               "head",
                                               s.p(200, 0) + " 25 0.3",
                                               s.p(200, 0) + " 26 0.3",
                                               "return",
                                               "solve",
                                               "check",
                                               "head " + s.p(0, 0),
                                               "return",
                                               "window " + s.p(-100, -100) + " " + s.p(100, 100),
                                               "grid 4",
                                               "check",
                                               "head " + s.p(0, 0),
                                               "return",
                                               "well",
                                               "reset",
                                               "yes",
                                               "return",
                                               "solve",
                                               "check",
                                               "head " + s.p(0, 0),
                                               "return"};
        for (const BatchRun& r : fileAndInput(lines)) {
            const std::string failure = coincidence == std::string("coin on")
                                            ? "PROCESS ABORTED.+++"
                                            : "SINGULAR SYSTEM OF EQUATIONS!";
            EXPECT_EQ(occurrences(r.out, failure), 1) << r.out;
            // The two heads and the grid after the failure; none after the second solve.
            EXPECT_EQ(occurrences(r.out, kFailed), 3) << r.out;
            EXPECT_EQ(occurrences(r.out, kChanged), 0) << r.out;
            const std::size_t last = r.out.rfind(kFailed);
            EXPECT_NE(r.out.find("grid 4\n" + std::string(kFailed)), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("LAYER      X", last), std::string::npos);
        }
    }
}

// Head-dependent elements of every family whose accuracy report is relative (area sinks, line
// sinks, curvilinear strings, varels), given the heads the aquifer has where they are: no water
// crosses their resistances and every head stays 20. Their strengths are the solution's rounding
// and the reports measure the mismatches against the leakage the heads resolve: each model is
// reported converged after its first solution, and the file runs without an error.
TEST_P(SolveReports, ElementsThatCarryNoWaterAreReportedConverged) {
    const Shift& s = GetParam();
    const std::vector<std::string> aquifer{"aquifer", "perm 10", "thic 10", "base 0", "return"};
    const std::vector<std::string> reference{"reference", s.p(-5000, 0) + " 20", "return"};
    // Nine leaky squares of 200 m between two layers with equal heads (the issue's model).
    std::vector<std::string> leaky{"aquifer",
                                   "perm 10",
                                   "thic 10",
                                   "base 0",
                                   "layer 2",
                                   "perm 20",
                                   "thic 20",
                                   "base -30",
                                   "return",
                                   "reference",
                                   "layer 1",
                                   s.p(-5000, 0) + " 20",
                                   s.p(-5000, 0) + " 20",
                                   "return",
                                   "layer 1",
                                   "arel",
                                   "leak"};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double x = -200.0 + 200.0 * j;
            const double y = -200.0 + 200.0 * i;
            leaky.push_back(s.p(x, y) + " " + s.p(x + 200, y) + " " + s.p(x + 200, y + 200) + " " +
                            s.p(x, y + 200) + " 500");
        }
    }
    leaky.insert(leaky.end(), {"return", "return"});
    const auto with = [&](std::vector<std::string> elements) {
        std::vector<std::string> lines = aquifer;
        lines.insert(lines.end(), reference.begin(), reference.end());
        lines.insert(lines.end(), elements.begin(), elements.end());
        return lines;
    };
    const std::vector<std::pair<const char*, std::vector<std::string>>> models{
        {"leaky area sinks", leaky},
        {"resistance area sinks", with({"arel", "resi",
                                        s.p(-100, -100) + " " + s.p(100, -100) + " " +
                                            s.p(100, 100) + " " + s.p(-100, 100) + " 500 20",
                                        "return"})},
        {"resistance line sinks",
         with({"linesink", "resistance", s.p(-100, -100) + " " + s.p(100, -100) + " 50 20 2",
               s.p(100, -100) + " " + s.p(100, 100) + " 50 20 2", "return"})},
        {"resistance string", with({"string", "open", "input R", "cu", s.p(-100, 0), s.p(0, 0),
                                    s.p(100, 0), "return", "return", "sd", "string R", "resistance",
                                    "boundary", s.p(0, 0) + " 2 20 1", "return", "return"})},
        {"resistance varels",
         with({"polygon", "input SQ", s.p(0, 0), s.p(100, 0), s.p(100, 100), s.p(0, 100), "return",
               "qvar", "poly SQ", "resi", s.p(20, 20) + " 100 20", s.p(80, 30) + " 100 20",
               s.p(50, 80) + " 200 20", "return"})}};
    for (const auto& [name, elements] : models) {
        std::vector<std::string> lines = elements;
        lines.insert(lines.end(), {"iterate 0.01 10", "stop"});
        write("still.dat", commandText(lines));
        const BatchRun r = run("still.dat", "");
        EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.out;
        EXPECT_EQ(occurrences(r.out, "ITERATION "), 1) << name << "\n" << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr(kMaximumIterations))) << name;
        EXPECT_THAT(r.out, Not(HasSubstr("+++"))) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SolveReports, ::testing::Values(Shift{0.0, 0.0}, Shift{1e5, -1e5}),
                         [](const ::testing::TestParamInfo<Shift>& info) {
                             return info.param.dx == 0.0 ? "AtTheOrigin" : "Shifted";
                         });

}  // namespace
}  // namespace zyfon::batch
