// zyfon-batch with area sinks and varels, from a command file and from standard input alike:
// degenerate geometry refused at entry with nothing stored (also far from the origin), the
// discharge at the corners of both families finite and in balance with the strength inside, and
// a varel reset followed by as many new elements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch_process.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class AreaElementsDriver : public BatchProcessTest {
  protected:
    // Runs the script as a command file and as standard input; both outputs. A script with a
    // refused element has an engine error, and the driver ends with 3.
    std::vector<std::string> runBoth(const std::string& script, int exitCode = 0) {
        write("case.dat", script);
        const BatchRun file = run("case.dat", "");
        const BatchRun typed = runAtTerminal("", script);
        EXPECT_EQ(file.exitCode, exitCode) << file.err;
        EXPECT_EQ(typed.exitCode, exitCode) << typed.err;
        return {file.out, typed.out};
    }
};

// The numbers after `label` on the first line that holds it.
std::vector<double> numbersAfter(const std::string& text, const std::string& label,
                                 std::size_t from = 0) {
    const std::size_t at = text.find(label, from);
    if (at == std::string::npos) return {};
    const std::size_t start = at + label.size();
    std::istringstream line(text.substr(start, text.find('\n', start) - start));
    std::vector<double> values;
    for (double v = 0.0; line >> v;) values.push_back(v);
    return values;
}

// The result lines of LEAK and HEAD (layer 1) after the last "leak 25 25".
std::string results(const std::string& out) {
    std::istringstream in(out.substr(out.rfind("leak 25 25")));
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("  1 ")) kept += line + "\n";
    }
    return kept;
}

const std::vector<std::string> kOneLayer = {"aquifer", "perm 10",   "thic 20",    "base 0",
                                            "return",  "reference", "5000 0 100", "return"};

TEST_F(AreaElementsDriver, CrossingAndFlatAreaSinksAreRefusedAndNothingIsStored) {
    for (const double dx : {0.0, 1e5}) {
        std::vector<std::string> script = kOneLayer;
        script.insert(script.end(),
                      {"arel", "give",
                       shiftedPoint(0, 0, dx) + " " + shiftedPoint(100, 100, dx) + " " +
                           shiftedPoint(100, 0, dx) + " " + shiftedPoint(0, 100, dx) + " 0.001",
                       "resi",
                       shiftedPoint(0, 0, dx) + " " + shiftedPoint(100, 60, dx) + " " +
                           shiftedPoint(100, 0, dx) + " " + shiftedPoint(0, 100, dx) + " 100 30",
                       "leak",
                       shiftedPoint(0, 0, dx) + " " + shiftedPoint(100, 0, dx) + " " +
                           shiftedPoint(200, 0, dx) + " " + shiftedPoint(300, 0, dx) + " 100",
                       "return", "check", "arel", "summ", "return", "return"});
        for (const std::string& out : runBoth(commandText(script), 3)) {
            EXPECT_EQ(occurrences(out, "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++"), 3) << out;
            EXPECT_THAT(out,
                        HasSubstr("TOTAL NUMBER OF AREA ELEMENTS                               "
                                  ":   0\n"));
        }
    }
}

TEST_F(AreaElementsDriver, DegenerateVarelsAreRefusedAndNothingIsStored) {
    for (const double dx : {0.0, 1e5}) {
        std::vector<std::string> script = kOneLayer;
        const std::vector<std::pair<std::string, std::vector<std::vector<double>>>> polygons = {
            {"/SQ", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
            {"/P", {{0, 0}, {100, 0}, {200, 0}}},
            {"/BT", {{-100, -100}, {100, 100}, {100, -100}, {-100, 100}}}};
        for (const auto& [key, nodes] : polygons) {
            script.insert(script.end(), {"polygon", "input " + key});
            for (const auto& node : nodes) script.push_back(shiftedPoint(node[0], node[1], dx));
            script.push_back("return");
        }
        script.insert(script.end(), {"varel",
                                     "layer 1",
                                     "top",
                                     "given poly",
                                     "/SQ " + shiftedPoint(50, 50, dx) + " 0.001",
                                     "/SQ " + shiftedPoint(50, 50.0002, dx) + " 0.002",
                                     "return",
                                     "varel",
                                     "given cons poly",
                                     "/P " + shiftedPoint(100, 0, dx) + " -0.001",
                                     "return",
                                     "varel",
                                     "given cons poly",
                                     "/BT " + shiftedPoint(50, 0, dx) + " -0.001",
                                     "return",
                                     "check",
                                     "varel",
                                     "summ",
                                     "return",
                                     "return"});
        for (const std::string& out : runBoth(commandText(script), 3)) {
            EXPECT_EQ(occurrences(out,
                                  "+++VAREL POINT WITHIN THE NODE TOLERANCE OF ANOTHER "
                                  "POINT OF ITS\n   POLYGON; LAST ENTRY VOID+++"),
                      1)
                << out;
            EXPECT_THAT(out, HasSubstr("+++POLYGON WITH KEY /P CROSSES ITSELF OR ENCLOSES NO "
                                       "AREA;\n   THE ENTRY IS VOID+++"));
            EXPECT_THAT(out, HasSubstr("+++POLYGON WITH KEY /BT CROSSES ITSELF OR ENCLOSES NO "
                                       "AREA;\n   THE ENTRY IS VOID+++"));
            EXPECT_THAT(out, Not(HasSubstr("SINGULAR")));
            // Only the first point of /SQ is stored.
            EXPECT_THAT(out,
                        HasSubstr("TOTAL NUMBER OF VAREL ELEMENTS                              "
                                  ":   1\n"
                                  "TOTAL NUMBER OF POLYGONS                                     "
                                  ":   1\n"));
        }
    }
}

// One layer k 10, H 20, reference (-3000, 0) head 40, uniform flow 0.2; a resistance area sink
// and a resistance varel on the square 0..100. DISC at the corners is finite, and the flow across
// the four sides, each from corner to corner, is the extraction inside: LEAK times the area for
// the area sink, its integral for the varel (the strength varies over the polygon).
TEST_F(AreaElementsDriver, AtTheCornersTheDischargeIsFiniteAndTheSidesBalanceTheStrength) {
    const std::vector<std::string> model = {"aquifer", "perm 10",    "thic 20",    "base 0",
                                            "return",  "reference",  "-3000 0 40", "return",
                                            "given",   "unif 0.2 0", "return"};
    const std::vector<std::string> arel = {"arel", "resi", "0 0 100 0 100 100 0 100 100 30",
                                           "return"};
    const std::vector<std::string> varel = {"polygon",
                                            "input /SQ",
                                            "0 0",
                                            "100 0",
                                            "100 100",
                                            "0 100",
                                            "return",
                                            "varel",
                                            "resi poly",
                                            "/SQ 50 50 100 30",
                                            "/SQ 20 30 100 30",
                                            "/SQ 70 80 100 30",
                                            "return"};
    for (const auto* family : {&arel, &varel}) {
        std::vector<std::string> script = model;
        script.insert(script.end(), family->begin(), family->end());
        script.insert(script.end(), {"solve", "check", "disc 0 0", "disc 100 100",
                                     "ndis 0 0 100 0 1e-6 14", "ndis 100 0 100 100 1e-6 14",
                                     "ndis 100 100 0 100 1e-6 14", "ndis 0 100 0 0 1e-6 14"});
        // The leakage on a 20 x 20 midpoint grid.
        for (int ix = 0; ix < 20; ++ix) {
            for (int iy = 0; iy < 20; ++iy) {
                script.push_back("leak " + std::to_string(2.5 + 5 * ix) + " " +
                                 std::to_string(2.5 + 5 * iy));
            }
        }
        script.push_back("return");
        for (const std::string& out : runBoth(commandText(script))) {
            EXPECT_THAT(out, Not(HasSubstr("NaN"))) << out;
            for (const char* corner :
                 {"0.00000E+00  0.00000E+00\nQX", "1.00000E+02  1.00000E+02\nQX"}) {
                const std::size_t at = out.find(corner);
                ASSERT_NE(at, std::string::npos) << corner;
                const std::vector<double> q = numbersAfter(out, "QX       , QY", at);
                ASSERT_EQ(q.size(), 2u);
                EXPECT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]));
                EXPECT_GT(std::hypot(q[0], q[1]), 0.1);  // the regional flow and the sink
            }
            double inflow = 0.0;
            for (std::size_t at = out.find("FLUX="); at != std::string::npos;
                 at = out.find("FLUX=", at + 1)) {
                inflow += numbersAfter(out, "FLUX=", at).at(0);
            }
            double extraction = 0.0;
            for (std::size_t at = out.find("\n  1        "); at != std::string::npos;
                 at = out.find("\n  1        ", at + 1)) {
                extraction += numbersAfter(out, "\n  1        ", at).at(2) * 25.0;
            }
            EXPECT_GT(extraction, 100.0);
            EXPECT_NEAR(inflow, extraction, 2e-3 * extraction);
        }
    }
}

// VAREL RESET and as many new elements in the same visit: the set-up runs again at RETURN. The
// given varel's leakage at its points is its given values, and resistance points that replace
// given ones solve without a row of the wrong length, with the heads of a model that never had the
// given ones.
TEST_F(AreaElementsDriver, AVarelResetThenAsManyNewElementsIsSetUpAgain) {
    const std::vector<std::string> model = {
        "aquifer", "perm 10",   "thic 20", "base 0", "return",  "reference", "1000 0 30", "return",
        "polygon", "input /SQ", "0 0",     "100 0",  "100 100", "0 100",     "return"};
    const std::vector<std::string> first = {
        "varel",           "layer 1",          "top",    "given poly", "/SQ 25 25 0.001",
        "/SQ 75 25 0.002", "/SQ 50 75 0.0015", "return", "solve"};
    const std::vector<std::string> reset = {"varel", "reset", "yes", "layer 1", "top"};
    const std::vector<std::string> given = {"given poly",      "/SQ 25 25 0.003", "/SQ 75 25 0.001",
                                            "/SQ 50 75 0.002", "return",          "solve"};
    const std::vector<std::string> resistance = {
        "resi poly", "/SQ 25 25 100 25", "/SQ 75 25 100 25", "/SQ 50 75 100 25", "return", "solve"};
    const std::vector<std::string> check = {"check",      "leak 25 25", "leak 75 25", "leak 50 75",
                                            "leak 50 50", "head 50 50", "return"};
    for (const auto* second : {&given, &resistance}) {
        std::vector<std::string> fresh = model;
        fresh.insert(fresh.end(), reset.begin(), reset.end());
        fresh.insert(fresh.end(), second->begin(), second->end());
        fresh.insert(fresh.end(), check.begin(), check.end());
        std::vector<std::string> again = model;
        again.insert(again.end(), first.begin(), first.end());
        again.insert(again.end(), reset.begin(), reset.end());
        again.insert(again.end(), second->begin(), second->end());
        again.insert(again.end(), check.begin(), check.end());
        write("fresh.dat", commandText(fresh));
        const std::string expected = results(run("fresh.dat", "").out);
        ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 5) << expected;
        for (const std::string& out : runBoth(commandText(again))) {
            EXPECT_THAT(out, Not(HasSubstr("ROW OF INCORRECT LENGTH")));
            EXPECT_EQ(results(out), expected);
            if (second == &given) {
                EXPECT_THAT(out, HasSubstr("  1        2.50000E+01  2.50000E+01  3.00000E-03\n"));
                EXPECT_THAT(out, HasSubstr("  1        7.50000E+01  2.50000E+01  1.00000E-03\n"));
                EXPECT_THAT(out, HasSubstr("  1        5.00000E+01  7.50000E+01  2.00000E-03\n"));
            }
        }
    }
}

}  // namespace
}  // namespace zyfon::batch
