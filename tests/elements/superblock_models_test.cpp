// Superblocks on solved models: the outside series against the closed form of a well near the
// window, and what a build that overflows a box leaves switched on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/evaluation.h"
#include "engine/model/superblock.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Head of one well of discharge q at zw in a single aquifer of conductivity k, base 0 and
// thickness H, with head h0 at the reference point zr: the discharge potential (k H h - k H^2/2
// where h >= H, k h^2/2 below) is q/(2 pi) ln|z - zw| plus the constant that gives h0 at zr.
double wellHead(double k, double H, double h0, Complex zr, Complex zw, double q, Complex z) {
    const auto potential = [&](double h) {
        return h >= H ? k * H * h - 0.5 * k * H * H : 0.5 * k * h * h;
    };
    const double phi = potential(h0) + q / (2.0 * std::numbers::pi) *
                                           std::log(std::abs(z - zw) / std::abs(zr - zw));
    const double confinedBelow = potential(H);
    return phi >= confinedBelow ? (phi + 0.5 * k * H * H) / (k * H) : std::sqrt(2.0 * phi / k);
}

class SuperblockModels : public ElementTest {
  protected:
    void TearDown() override {
        sbsetactive(kFalse);
        ElementTest::TearDown();
    }
};

TEST_F(SuperblockModels, OutsideSeriesGivesWayToTheDirectSumWithinItsReach) {
    // A well inside a window of 8 x 8 boxes goes into the series about the window centre, which
    // converges only farther from the centre than the well (|(1800, 1700)| = 2476). The points
    // within that distance but outside the window must still give the closed form.
    const Complex zr(-2500.0, 0.0);
    const Complex zw(1800.0, 1700.0);
    struct Case {
        const char* aquifer;
        double thickness;
    };
    for (const Case c : {Case{"confined", 20.0}, Case{"unconfined", 40.0}}) {
        resetModel();
        clearElements();
        const auto r = run({"aquifer",
                            "perm 10",
                            "thic " + std::to_string(c.thickness),
                            "base 0",
                            "return",
                            "reference",
                            "-2500 0 30",
                            "return",
                            "well",
                            "given",
                            "1800 1700 250 0.3",
                            "return",
                            "superblock",
                            "on",
                            "bwin -2000 -2000 2000 2000",
                            "xbox 8",
                            "term 30",
                            "solve",
                            "return",
                            "solve"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << c.aquifer;
        ASSERT_TRUE(isTrue(lfsbactive())) << c.aquifer;
        const int outside = sboutside();
        for (const Complex z : {Complex(2100.0, 0.0), Complex(0.0, -2300.0),
                                Complex(-2050.0, 900.0), Complex(1000.0, 2150.0)}) {
            EXPECT_FALSE(isTrue(lfsbseriesholds(outside, 1, ComplexF(z)))) << z;
            EXPECT_TRUE(near(std::string(c.aquifer) + " head within the reach" + at(z),
                             mnhead(1, z), wellHead(10.0, c.thickness, 30.0, zr, zw, 250.0, z),
                             1e-6));
        }
        // Beyond the reach the series stands for the well: (2476/3000)^30 leaves a head error
        // of about 1e-4 m.
        for (const Complex z :
             {Complex(3000.0, 0.0), Complex(-2600.0, 1500.0), Complex(400.0, -4000.0)}) {
            EXPECT_TRUE(isTrue(lfsbseriesholds(outside, 1, ComplexF(z)))) << z;
            EXPECT_TRUE(near(std::string(c.aquifer) + " head beyond the reach" + at(z),
                             mnhead(1, z), wellHead(10.0, c.thickness, 30.0, zr, zw, 250.0, z),
                             1e-5));
        }
    }
}

// Eleven wells of radius 0.01 (reach 4) along y = 50 in the window (0,0)-(100,100): one box lists
// them all and overflows; four columns of boxes list at most eight.
std::vector<std::string> crowdedWells() {
    std::vector<std::string> lines = {"aquifer",   "perm 10",    "thic 20", "base 0", "return",
                                      "reference", "-500 50 30", "return",  "well",   "given"};
    for (int i = 0; i < 11; ++i) lines.push_back(std::to_string(10 + 8 * i) + " 50 20 0.01");
    lines.push_back("return");
    return lines;
}

constexpr const char* kOverflow = "+++THE NUMBER OF WELLS IN BOX NR    1 EXCEEDS THE MAXIMUMOF";
constexpr const char* kSwitchedOff = "+++SUPERBLOCKS SWITCHED OFF: THE BOXES COULD NOT BE BUILT+++";
constexpr const char* kStayOff =
    "+++SUPERBLOCKS STAY OFF UNTIL SOLV OF THE SUPERBLOCK MENU BUILDS ALL BOXES+++";

TEST_F(SuperblockModels, AFailedBuildSwitchesSuperblocksOffUntilABuildCompletes) {
    const std::vector<std::string> oneBox = {"superblock", "on", "bwin 0 0 100 100", "xbox 1"};
    struct Road {
        const char* what;
        std::vector<std::string> lines;
    };
    const Road roads[] = {
        {"SOLV then ON", oneBox + std::vector<std::string>{"solve", "on", "return"}},
        {"SOLV then RETURN", oneBox + std::vector<std::string>{"solve", "return"}},
        {"on when the main solve rebuilds", oneBox + std::vector<std::string>{"return", "solve"}},
    };
    const Complex z(47.0, 53.0);
    for (const Road& road : roads) {
        resetModel();
        clearElements();
        run(crowdedWells() + std::vector<std::string>{"solve"});
        ASSERT_FALSE(isTrue(lfsbactive()));
        const double direct = mnhead(1, z);
        clearText();
        const auto r = run(road.lines);
        EXPECT_THAT(r.text, HasSubstr(kOverflow)) << road.what;
        EXPECT_THAT(r.text, HasSubstr(kSwitchedOff)) << road.what;
        EXPECT_FALSE(isTrue(lfsbactive())) << road.what;
        EXPECT_TRUE(isTrue(lfsbbuildfailed())) << road.what;
        // Neither ON, a layout nor another solve switches them on again.
        clearText();
        const auto again = run({"superblock", "on", "return", "solve"});
        EXPECT_THAT(again.text, HasSubstr(kStayOff)) << road.what;
        EXPECT_FALSE(isTrue(lfsbactive())) << road.what;
        EXPECT_THAT(again.text, Not(HasSubstr("INITIALIZING"))) << road.what;
        // A build that completes ends it.
        clearText();
        const auto fixed = run({"superblock", "xbox 4", "solve", "return"});
        EXPECT_THAT(fixed.text, Not(HasSubstr("+++"))) << road.what;
        EXPECT_TRUE(isTrue(lfsbactive())) << road.what;
        EXPECT_FALSE(isTrue(lfsbbuildfailed())) << road.what;
        EXPECT_TRUE(near(std::string(road.what) + ": head with complete boxes", mnhead(1, z),
                         direct, 1e-6));
    }
}

}  // namespace
}  // namespace zyfon::test
