// A value asked for in a layer the model does not have is refused, through the driver: every
// CHECK command that evaluates at a point of the check layer (CHECK LAYER 3 in a model of one
// layer), and, with the active layer left beyond the model's layers by AQUIFER's RESET, CHECK's
// point checks, GRID and the queries of TRACE's cursor menu. Each says which layer and how many
// the model has, counts as an error and prints no value; in a layer of the model the same lines
// print their values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch::missing_layer {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using MissingLayer = CommandFileTest;

std::string refusal(int layer, int layers) {
    return "+++LAYER  " + std::to_string(layer) +
           " IS NOT IN THE MODEL (NUMBER OF LAYERS:  " + std::to_string(layers) +
           "); NOTHING EVALUATED+++";
}

// The CHECK commands that evaluate at a point of the check layer.
const std::vector<std::string> kPointChecks = {
    "omega 100 0",       "discharge 100 0",     "head 100 0",
    "leakage 100 0",     "lowerboundary 100 0", "ndischarge 0 -100 0 100",
    "perm 100 0",        "base 100 0",          "thickness 100 0",
    "rresistance 100 0", "lresistance 100 0",   "density 100 0 5",
    "fwhead 100 0 5",    "mres 100 0",          "sdischarge 100 0 5"};

// The model of the issue: one layer, its reference point, no element; solved.
const std::string kOneLayer =
    "aquifer\nperm 10\nthic 20\nbase 0\nreturn\nreference\n-3000 0 40\nreturn\nsolve\n";

TEST_F(MissingLayer, ThePointChecksOfACheckLayerBeyondTheModelAreRefused) {
    const BatchRun issue = runFile(kOneLayer + "check\nlayer 3\nhead 100 0\nreturn\n");
    EXPECT_EQ(issue.exitCode, 3) << issue.out;
    EXPECT_THAT(issue.out, HasSubstr("head 100 0\n" + refusal(3, 1) + "\n")) << issue.out;
    EXPECT_THAT(issue.out, Not(HasSubstr("HEAD"))) << "no head is printed\n" << issue.out;

    std::string lines;
    for (const std::string& line : kPointChecks) lines += line + "\n";
    const BatchRun r = runFile(kOneWellModel + "check\nlayer 3\n" + lines + "return\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    for (const std::string& line : kPointChecks) {
        EXPECT_THAT(r.out, HasSubstr(line + "\n" + refusal(3, 1) + "\n")) << line;
    }
    EXPECT_THAT(r.out, HasSubstr(errorCount(static_cast<int>(kPointChecks.size()))));

    // In the model's layer the same lines print their values: the head of the well, 800 at the
    // origin in a layer of transmissivity 200 with the head 40 at 3000 from it, among them.
    const BatchRun inModel = runFile(kOneWellModel + "check\nlayer 1\n" + lines + "return\n");
    EXPECT_EQ(inModel.exitCode, 0) << inModel.out;
    EXPECT_THAT(inModel.out, Not(HasSubstr("IS NOT IN THE MODEL")));
    const std::string row = "  1  1.00000E+02  0.00000E+00";
    const std::size_t at = inModel.out.find("HEAD\n" + row);
    ASSERT_NE(at, std::string::npos) << inModel.out;
    const double head = std::stod(inModel.out.substr(at + 5 + row.size(), 13));
    const double expected =
        40.0 + 800.0 / (2.0 * std::numbers::pi * 200.0) * std::log(100.0 / 3000.0);
    EXPECT_NEAR(head, expected, 1e-5 * expected);
}

// LAYER 2 makes a second layer and the active layer; AQUIFER's RESET leaves one layer and the
// active layer where it was. CHECK's point checks, GRID and TRACE's cursor queries are refused
// there; the cursor's COOR, which evaluates nothing, is not.
TEST_F(MissingLayer, AnActiveLayerLeftBeyondTheModelIsRefusedWhereValuesAreAskedFor) {
    const BatchRun r = runFile(kOneWellModel +
                               "window -100 -100 100 100\nlayer 2\nyes\naquifer\nreset\nyes\n"
                               "return\ncheck\nhead 100 0\nreturn\ngrid 10\nreturn\ntrace\nstart\n"
                               "cursor off\n100 0\nhead\npote\ncoor\nreturn\nnste 7\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    for (const std::string& line : {"head 100 0", "grid 10", "head", "pote"}) {
        EXPECT_THAT(r.out, HasSubstr(std::string(line) + "\n" + refusal(2, 1) + "\n")) << line;
    }
    EXPECT_THAT(r.out, HasSubstr("coor\nCURSOR POSITION (X,Y):")) << r.out;
    EXPECT_THAT(r.out, HasSubstr(errorCount(4))) << r.out;
    EXPECT_THAT(r.out, HasSubstr("CURRENT NUMBER OF TIMESTEPS IS      7")) << r.out;
}

}  // namespace
}  // namespace zyfon::batch::missing_layer
