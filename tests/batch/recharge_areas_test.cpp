// Recharge entered as a modeller enters it, balanced round a square box: GIVEN's RAIN infiltrates
// its rate on the whole of layer 1, so that the water leaving the box is the rate times the box's
// area whatever ellipse the RAIN line names; a pond of negative rate, an area sink and a varel of
// given strength recharge their own area only. The help of GIVEN tells the two apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "batch_process.h"
#include "run_output.h"

namespace zyfon::batch::recharge {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kRate = 0.001;      // recharge per unit area
constexpr double kHalfSide = 500;    // of the box, centred on the origin
constexpr double kSquareSide = 200;  // of the area sink and the varel
constexpr double kPondRadius = 100;

struct Case {
    const char* name;
    std::string lines;  // the recharge's input
    double inflow;      // what it puts into layer 1 inside the box
};

std::vector<Case> cases() {
    const double box = 4 * kHalfSide * kHalfSide;
    const double square = kSquareSide * kSquareSide;
    const double pond = std::numbers::pi * kPondRadius * kPondRadius;
    const std::string corners = "-100 -100\n100 -100\n100 100\n-100 100\n";
    return {
        {"rain named on a circle of radius 100", "given\nrain 0.001 0 0 100 100\nreturn\n",
         kRate * box},
        {"rain named on a thin turned ellipse off the centre",
         "given\nrain 0.001 200 -100 300 20 30\nreturn\n", kRate * box},
        {"rain named on a circle far outside the box",
         "given\nrain 0.001 5000 5000 10 10\nreturn\n", kRate * box},
        {"a pond of negative rate", "given\npond\n0 0 100 -0.001\nreturn\n", kRate * pond},
        {"an area sink of given strength", "arel\ngiven\n" + corners + "-0.001\nreturn\n",
         kRate * square},
        {"a varel of given strength",
         "polygon\ninput field\n" + corners +
             "return\nqvar\npoly field\ngive cons\n0 0 -0.001\n"
             "return\n",
         kRate * square},
    };
}

// One confined layer, the recharge, and the flows into the box across its four sides, taken
// counterclockwise so that the inside is on the left of each.
std::string modelWith(const std::string& recharge) {
    std::ostringstream text;
    text << "aquifer\nperm 10\nthic 20\nbase 0\nreturn\nreference\n2000 0 40\nreturn\n"
         << recharge << "solve\ncheck\n";
    const double h = kHalfSide;
    const double corners[5][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
    for (int side = 0; side < 4; ++side) {
        text << "ndischarge " << corners[side][0] << " " << corners[side][1] << " "
             << corners[side + 1][0] << " " << corners[side + 1][1] << " 1e-4 20\n";
    }
    text << "return\n";
    return text.str();
}

// The FLUX values of NDISCHARGE, in order.
std::vector<double> boxFlows(const std::string& output) {
    std::vector<double> flows;
    for (const std::string& line : linesOf(output)) {
        std::istringstream in(line);
        std::string label;
        double value = 0;
        if (in >> label >> value && label == "FLUX=") flows.push_back(value);
    }
    return flows;
}

using RechargeAreas = BatchProcessTest;

// Each side is integrated to a relative change of 1e-4 of its own flow.
TEST_F(RechargeAreas, RainCoversTheWholeLayerAndTheOtherElementsTheirOwnArea) {
    for (const Case& c : cases()) {
        write("recharge.dat", modelWith(c.lines));
        const BatchRun r = run("recharge.dat", "");
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err << r.out;
        const std::vector<double> flows = boxFlows(r.out);
        ASSERT_EQ(flows.size(), 4u) << c.name << "\n" << r.out;
        double into = 0;
        double magnitude = 0;
        for (double flow : flows) {
            into += flow;
            magnitude += std::abs(flow);
        }
        EXPECT_NEAR(-into, c.inflow, 4e-4 * magnitude) << c.name;
    }
}

TEST_F(RechargeAreas, TheHelpOfGivenSaysWhereRainFallsAndWhatRechargesAnArea) {
    const BatchRun r = runAtTerminal("", "given\nhelp\nreturn\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("infiltration N on the whole of layer 1"));
    EXPECT_THAT(r.out, Not(HasSubstr("on an ellipse")));
    EXPECT_THAT(r.out, HasSubstr("Recharge on a bounded area"));
    for (const char* element : {"a pond", "AREL GIVEN", "QVAR"}) {
        EXPECT_THAT(r.out, HasSubstr(element)) << element;
    }
}

}  // namespace
}  // namespace zyfon::batch::recharge
