// Closed impermeable walls through the command language, on the circular wall of
// closed_wall_model.h.
//
// With nothing inside the inside level is the limit of a leaky wall as its resistance grows, the
// mean of the outside level along the wall: outside the potential is that of the impermeable
// cylinder, -Q0 Re(z + R^2/z) + C, whose mean on the circle is C, with C from the reference head.
// With a given discharge inside and nothing inside to balance it no steady state exists: the solve
// is refused, names the wall and the net discharge, stores nothing, and the results say they are
// no solution. With a head well inside the model solves and the head well gives back what the
// given well takes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/curvilinear/closed_wall_model.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace closed_wall;

class ClosedImpermeableWall : public CurvilinearTest {};

TEST_F(ClosedImpermeableWall, WithNothingInsideTheLevelInsideIsTheMeanOfTheLevelOutside) {
    const struct {
        int n;
        int dof;
    } cases[] = {{16, 6}, {32, 6}, {16, 0}, {16, 2}};
    const double expected = insideLevel();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " arcs, DOF " + std::to_string(c.dof));
        const auto r = run(siteModel() + wall(c.n, true) + impermeable("W", c.dof) +
                           std::vector<std::string>{"solve"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
        for (const Complex z : {Complex(0, 0), Complex(50, 0), Complex(0, 50), Complex(-30, -40)}) {
            EXPECT_TRUE(near("inside level" + at(z), mnhead(1, z), expected, 5e-4 / expected));
        }
        resetModel();
    }
    // With the reference point inside, the level outside is what the wall leaves open: the mean
    // of the outside level along the wall is the reference head.
    std::vector<std::string> model = siteModel();
    std::replace(model.begin(), model.end(), model[6], std::string("0 0 20"));
    const auto r =
        run(model + wall(16, true) + impermeable("W", 6) + std::vector<std::string>{"solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_TRUE(near("inside level", mnhead(1, {50, 0}), kRefHead, 5e-4 / kRefHead));
    const double x = 1000.0;
    const double outside = headOf(potentialOf(kRefHead) - kQ0 * (x + kRadius * kRadius / x));
    EXPECT_TRUE(near("outside level", mnhead(1, {x, 0}), outside, 5e-4 / outside));
}

// A head well at the origin (radius 0.3) in one layer (k 10, thickness 20, base -1000: T = 200)
// whose head is 30 at (-5000, 0), inside a closed impermeable circle of radius 300. Nothing inside
// but the well takes water, so the well's discharge is what crosses the wall: none, or under rain
// N the rain inside, N pi 300^2. Without the wall the well draws 2 pi T (30 - hw)/ln(5000/0.3).
// The wall's jump is T (30 - hw) all round, a jump that carries no water; an element whose form
// misses a fixed share of it where the wall's other elements take their conditions lets that share
// through, so the leak must stay at the solve's rounding however many elements the wall has. (A
// suite of its own: its solves of up to 770 equations run beside the other suites.)
class ClosedImpermeableWallRefined : public CurvilinearTest {};

TEST_F(ClosedImpermeableWallRefined, HoldsTheWaterOutHoweverFinelyItIsDrawn) {
    constexpr double kT = 200.0;
    constexpr double kWallRadius = 300.0;
    const auto unblocked = [](double wellHead) {
        return 2.0 * std::numbers::pi * kT * (30.0 - wellHead) / std::log(5000.0 / 0.3);
    };
    const auto model = [](double wellHead) {
        return std::vector<std::string>{"aquifer", "perm 10",   "thic 20",    "base -1000",
                                        "return",  "reference", "-5000 0 30", "return"} +
               std::vector<std::string>{"well", "head",
                                        "0 0 " + format::fixed(wellHead, 12, 4) + " 0.3", "return"};
    };
    const double rain = 0.001;
    const struct {
        const char* what;
        int n;
        bool arcs;
        int dof;
        double wellHead;
        bool rain;
        bool refined;  // a row of the refinement by arcs of DOF 2
    } cases[] = {
        {"12 arcs", 12, true, 2, 0.05, false, true},
        {"24 arcs", 24, true, 2, 0.05, false, true},
        {"48 arcs", 48, true, 2, 0.05, false, true},
        {"96 arcs", 96, true, 2, 0.05, false, true},
        {"192 arcs", 192, true, 2, 0.05, false, true},
        {"24 chords of DOF 4", 24, false, 4, 0.05, false, false},
        {"48 chords of DOF 4", 48, false, 4, 0.05, false, false},
        {"48 arcs, a head difference ten times larger", 48, true, 2, 30.0 - 299.5, false, false},
        {"48 arcs under rain", 48, true, 2, 0.05, true, false},
    };
    double previousLeak = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double flow = unblocked(c.wellHead);
        std::vector<std::string> lines = model(c.wellHead);
        if (c.rain) {
            lines = lines +
                    std::vector<std::string>{
                        "given", "rain " + format::fixed(rain, 8, 4) + " 0 0 100 100 0", "return"};
        }
        const auto r = run(lines + wall(c.n, c.arcs, false, kWallRadius) +
                           impermeable("W", c.dof, "300 0 1") + std::vector<std::string>{"solve"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
        ASSERT_EQ(QvWl.nwl, 1);
        const double expected = c.rain ? rain * std::numbers::pi * kWallRadius * kWallRadius : 0.0;
        const double leak = static_cast<double>(QvWl.qw[1]) - expected;
        EXPECT_LT(std::abs(leak), 1e-5 * flow) << "the well's discharge " << QvWl.qw[1];
        if (c.refined) {
            if (c.n > 12) {
                EXPECT_LE(std::abs(leak), std::max(previousLeak, 1e-9 * flow));
            }
            previousLeak = std::abs(leak);
        }
        // No water moves inside but the rain's: the head is the well's.
        if (!c.rain) {
            for (const Complex z : {Complex(150, 0), Complex(-60, 200), Complex(0, -290)}) {
                EXPECT_NEAR(mnhead(1, z), c.wellHead, 1e-4) << "head inside" << at(z);
            }
        }
        resetModel();
    }
}

TEST_F(ClosedImpermeableWall, AGivenDischargeInsideWithNothingToBalanceItIsRefused) {
    const auto lineSink = std::vector<std::string>{"line", "give", "-200 0 0 0 0.1", "return"};
    const auto rain = std::vector<std::string>{"given", "rain 0.001 0 0 100 100 0", "return"};
    const struct {
        const char* what;
        std::vector<std::string> model;
        std::vector<std::string> walls;  // the names of the wall's strings
        const char* net;                 // the net discharge named
        double amount;
    } cases[] = {
        {"16 arcs",
         wall(16, true) + impermeable("W", 6) + kWellInside,
         {"CURVILINEAR STRING NR    1 W"},
         "EXTRACTION",
         10.0},
        {"32 arcs",
         wall(32, true) + impermeable("W", 6) + kWellInside,
         {"CURVILINEAR STRING NR    1 W"},
         "EXTRACTION",
         10.0},
        {"16 straight sides",
         wall(16, false) + impermeable("W", 6) + kWellInside,
         {"CURVILINEAR STRING NR    1 W"},
         "EXTRACTION",
         10.0},
        {"two open strings joined end to end",
         wall(16, true, true) + impermeable("W1", 4) + impermeable("W2", 4) + kWellInside,
         {"CURVILINEAR STRING NR    1 W1", "CURVILINEAR STRING NR    2 W2"},
         "EXTRACTION",
         10.0},
        {"the part of a line sink inside",
         wall(16, true) + impermeable("W", 6) + lineSink,
         {"CURVILINEAR STRING NR    1 W"},
         "EXTRACTION",
         0.1 * kRadius},
        // The rain infiltrates the whole plane, so every enclosure of layer 1 gets N times its
        // area (the arcs bulge a little beyond the circle).
        {"rain",
         wall(16, true) + impermeable("W", 6) + rain,
         {"CURVILINEAR STRING NR    1 W"},
         "INFLOW",
         0.001 * std::numbers::pi * kRadius * kRadius},
        // Elements whose storage or leakage reaches only where they are change nothing inside
        // from outside: a transient well 1300 m off, a well area and a Bessel well 1300 m off
        // (their leakage within R0 lambda, 775 m and 200 m, of the well), a well area in a polygon
        // round the wall whose R0 lambda stops 540 m short of it.
        {"a transient well outside",
         wall(16, true) + impermeable("W", 6) + kWellInside + transientWell({1000, 1000}),
         {"CURVILINEAR STRING NR    1 W"},
         "EXTRACTION",
         10.0},
        {"a well area outside",
         wall(16, true) + impermeable("W", 6) + kWellInside +
             squarePolygon("/WA", {1000, 1000}, 300) + wellArea("/WA", {1000, 1000}, 100, 100),
         {"CURVILINEAR STRING NR    1 W"},
         "EXTRACTION",
         10.0},
        {"a well area in a polygon round the wall, far off",
         wall(16, true) + impermeable("W", 6) + kWellInside + squarePolygon("/WA", {0, 0}, 5000) +
             wellArea("/WA", {1000, 1000}, 100, 100),
         {"CURVILINEAR STRING NR    1 W"},
         "EXTRACTION",
         10.0},
        {"a Bessel well outside",
         wall(16, true) + impermeable("W", 6) + kWellInside +
             besselWell({1000, 1000}, 100, 50, 300),
         {"CURVILINEAR STRING NR    1 W"},
         "EXTRACTION",
         10.0},
        // Walls that cross close a ring as walls that meet end to end do.
        {"four strings crossing at the corners of a square",
         squareWalls("SSSS") + kWellInside,
         {"CURVILINEAR STRING NR    1 S1", "CURVILINEAR STRING NR    2 S2",
          "CURVILINEAR STRING NR    3 S3", "CURVILINEAR STRING NR    4 S4"},
         "EXTRACTION",
         10.0},
        {"four double-root walls crossing at the corners of a square",
         squareWalls("DDDD") + kWellInside,
         {"DROOT NR    1", "DROOT NR    2", "DROOT NR    3", "DROOT NR    4"},
         "EXTRACTION",
         10.0},
        {"strings and double-root walls crossing at the corners of a square",
         squareWalls("SDSD") + kWellInside,
         {"CURVILINEAR STRING NR    1 S1", "DROOT NR    1", "CURVILINEAR STRING NR    2 S3",
          "DROOT NR    2"},
         "EXTRACTION",
         10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(siteModel() + c.model + std::vector<std::string>{"solve"});
        // Walls that meet are advised of first (WallsThatMeetOrCrossPassWaterAndSaySo).
        std::vector<std::string> e = errors(r);
        const auto refusal =
            std::find(e.begin(), e.end(), "+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF");
        EXPECT_EQ(refusal != e.begin(), c.walls.size() > 1) << r.text;
        e.erase(e.begin(), refusal);
        std::vector<std::string> expected{"+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF"};
        for (const std::string& name : c.walls) expected.push_back("   " + name);
        ASSERT_EQ(e.size(), expected.size() + 2) << r.text;
        for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(e[k], expected[k]);
        const std::string net = "   IN LAYER 1 ENCLOSES A NET GIVEN " + std::string(c.net) + " OF";
        ASSERT_THAT(e[expected.size()], testing::StartsWith(net));
        EXPECT_TRUE(near("net discharge", std::stod(e[expected.size()].substr(net.size())),
                         c.amount, 1e-3));
        EXPECT_EQ(e.back(), "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT CANCELLED+++");
        EXPECT_EQ(r.exitCode(), 3);
        // Nothing solved: no string has a strength, and the results say they are no solution.
        for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
            const std::int32_t first = custgetstrelptr(s);
            for (std::int32_t n = first; n < first + custgetstrnnode(s); ++n) {
                EXPECT_EQ(custgetnodestrength(1, n), 0.0);
                EXPECT_EQ(custgetnodestrength(2, n), 0.0);
            }
        }
        const auto check = run({"check", "head 50 0", "return"});
        EXPECT_THAT(
            check.text,
            HasSubstr("+++THE LAST SOLVE FAILED; RESULTS ARE NOT A SOLUTION OF THE MODEL+++"));
        resetModel();
    }
}

// What the families put inside: given area sinks and ponds take out their strength over their
// area inside, area elements round the wall over the wall's area; a head line sink or a resistance
// area sink inside balances a given well; a well whose screen reaches the wall, and transient
// wells, well areas and Bessel wells whose storage or leakage reaches inside, are not reckoned
// with, so the check lets the solve go on.
TEST_F(ClosedImpermeableWall, TheFamiliesTellWhatTheirElementsDoInside) {
    const std::vector<std::string> square{"arel", "given", "-10 -10 10 -10 10 10 -10 10 0.001",
                                          "return"};
    const std::vector<std::string> around{"arel", "given",
                                          "-200 -200 200 -200 200 200 -200 200 1e-4", "return"};
    const std::vector<std::string> pond{"given", "pond", "0 0 10 0.01", "return"};
    const std::vector<std::string> headLine{"line", "head", "-10 0 10 0 14", "return"};
    const std::vector<std::string> resistanceArea{"arel", "resistance",
                                                  "-10 -10 10 -10 10 10 -10 10 100 14", "return"};
    const std::vector<std::string> wellOnWall{"well", "give", "99.9 0 10 0.15", "return"};
    // Elements whose storage or leakage reaches inside: a transient well inside; a well area in a
    // polygon inside, across the wall, or round it with R0 lambda (2450 m) reaching it; a Bessel
    // well inside.
    const std::vector<std::string> transientInside = kWellInside + transientWell({30, 0});
    const std::vector<std::string> wellAreaInside =
        squarePolygon("/WA", {0, 0}, 60) + wellArea("/WA", {0, 0}, 10, 100);
    const std::vector<std::string> wellAreaAcross =
        kWellInside + squarePolygon("/WA", {150, 0}, 75) + wellArea("/WA", {150, 0}, 10, 100);
    const std::vector<std::string> wellAreaReaching =
        kWellInside + squarePolygon("/WA", {0, 0}, 5000) + wellArea("/WA", {1000, 1000}, 100, 1000);
    const std::vector<std::string> besselInside = besselWell({0, 0}, 10, 10, 60);
    const struct {
        const char* what;
        std::vector<std::string> inside;
        double extraction;  // the net given extraction named; 0: not refused
        bool aroundWall;    // the extraction is the strength over the wall's area
    } cases[] = {
        {"a given area sink inside", square, 0.001 * 400.0, false},
        {"a given area sink round the wall", around, 1e-4, true},
        {"a pond inside", pond, 0.01 * std::numbers::pi * 100.0, false},
        {"a head line sink and a given well", headLine + kWellInside, 0.0, false},
        {"a resistance area sink and a given well", resistanceArea + kWellInside, 0.0, false},
        {"a well whose screen reaches the wall", wellOnWall, 0.0, false},
        {"a transient well inside", transientInside, 0.0, false},
        {"a well area inside", wellAreaInside, 0.0, false},
        {"a well area across the wall", wellAreaAcross, 0.0, false},
        {"a well area round the wall reaching it", wellAreaReaching, 0.0, false},
        {"a Bessel well inside", besselInside, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(siteModel() + wall(16, true) + impermeable("W", 6) + c.inside +
                           std::vector<std::string>{"solve"});
        const std::vector<std::string> e = errors(r);
        if (c.extraction == 0.0) {
            EXPECT_THAT(r.text, Not(HasSubstr("+++NO STEADY STATE"))) << r.text;
            resetModel();
            continue;
        }
        const std::string net = "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF";
        ASSERT_EQ(e.size(), 4u) << r.text;
        ASSERT_THAT(e[2], testing::StartsWith(net));
        // The arcs bulge a little beyond the circle: its area to 1e-3.
        const double area = c.aroundWall ? std::numbers::pi * kRadius * kRadius : 1.0;
        EXPECT_TRUE(
            near("net discharge", std::stod(e[2].substr(net.size())), c.extraction * area, 1e-3));
        resetModel();
    }
}

TEST_F(ClosedImpermeableWall, AGivenDischargeOutsideOrBalancedInsideSolves) {
    // A well outside: the wall turns its water round it.
    auto r = run(siteModel() + wall(16, true) + impermeable("W", 6) +
                 std::vector<std::string>{"well", "give", "300 0 10 0.15", "return", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    resetModel();

    // A head well inside takes back what the given well takes out, at its head.
    r = run(siteModel() + wall(16, true) + impermeable("W", 6) + kWellInside +
            std::vector<std::string>{"well", "head", "30 0 14 0.15", "return", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvWl.nwl, 2);
    EXPECT_TRUE(near("head well's discharge", static_cast<double>(QvWl.qw[2]), -10.0, 1e-3));
    EXPECT_TRUE(near("head at the screen", mnhead(1, {30.15, 0.0}), 14.0, 1e-4));
    resetModel();

    // Walls that cross close a ring: with a head well inside it solves; walls that stop 1 m
    // short of one another close none, and the given well's water passes the gaps.
    const std::vector<std::string> headInside{"well", "head", "30 0 14 0.15", "return", "solve"};
    const struct {
        const char* what;
        std::vector<std::string> model;
    } cases[] = {
        {"strings crossing, a head well inside", squareWalls("SSSS") + kWellInside + headInside},
        {"double-root walls crossing, a head well inside",
         squareWalls("DDDD") + kWellInside + headInside},
        {"strings stopping short",
         squareWalls("SSSS", -1.0) + kWellInside + std::vector<std::string>{"solve"}},
        {"double-root walls stopping short",
         squareWalls("DDDD", -1.0) + kWellInside + std::vector<std::string>{"solve"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r = run(siteModel() + c.model);
        EXPECT_THAT(r.text, Not(HasSubstr("+++NO STEADY STATE"))) << r.text;
        EXPECT_EQ(r.exitCode(), 0) << r.text;
        resetModel();
    }
}

// Three layers, the wall in layer 1: what lies in other layers counts where it acts. A leaky area
// sink on the bottom of layer 1 inside the wall lets the water of layer 2 take up the well's
// (its strength comes from the solution); the same outside the wall, or one between layers 2 and
// 3, does not; a well in layer 2 takes nothing out of the wall of layer 1.
TEST_F(ClosedImpermeableWall, ElementsOfOtherLayersCountWhereTheyAct) {
    const std::vector<std::string> layers{
        "aquifer", "perm 25",   "thic 15", "base -15",    "layer 2",    "perm 25",
        "thic 15", "base -45",  "layer 3", "perm 25",     "thic 15",    "base -75",
        "return",  "reference", "layer 1", "-3000 0 20",  "-3000 0 20", "-3000 0 20",
        "return",  "layer 1",   "given",   "unif 0.75 0", "return"};
    // A leaky area sink of resistance 100, the square of side 100 about (x, 0), on the bottom of
    // the layer.
    const auto leaky = [](int layer, int x) {
        const std::string left = std::to_string(x - 50);
        const std::string right = std::to_string(x + 50);
        return std::vector<std::string>{
            "layer " + std::to_string(layer),
            "arel",
            "leak",
            left + " -50 " + right + " -50 " + right + " 50 " + left + " 50 100",
            "return",
            "layer 1"};
    };
    const std::vector<std::string> wellInLayer2{"layer 2",     "well",   "give",
                                                "0 0 10 0.15", "return", "layer 1"};
    const struct {
        const char* what;
        std::vector<std::string> model;
        bool refused;
    } cases[] = {
        {"a leaky area sink under the well", kWellInside + leaky(1, 0), false},
        {"a leaky area sink outside the wall", kWellInside + leaky(1, 300), true},
        {"a leaky area sink between layers 2 and 3", kWellInside + leaky(2, 0), true},
        {"the well in layer 2", wellInLayer2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(layers + wall(16, true) + impermeable("W", 6) + c.model +
                           std::vector<std::string>{"solve"});
        EXPECT_EQ(r.text.find("+++NO STEADY STATE") != std::string::npos, c.refused) << r.text;
        EXPECT_EQ(r.exitCode(), c.refused ? 3 : 0) << r.text;
        resetModel();
    }
}

// A leaky well inside: a Bessel well or a well area with its ordinary well, whose kernel ends
// (with no flow) R0 lambda from the well, inside its boundary. The well's water is the leakage
// within R0 lambda; beyond, the flow is that of the wall with nothing inside, and the level there
// is the mean of the level outside along the wall. The check leaves the model to the solve, and
// the level inside is pinned as with nothing inside.
TEST_F(ClosedImpermeableWall, ALeakyWellInsideDrawsItsWaterFromTheLeakageThere) {
    const double expected = insideLevel();
    const struct {
        const char* what;
        std::vector<std::string> inside;
    } cases[] = {
        // lambda 10: R0 lambda 40 m.
        {"a Bessel well", besselWell({0, 0}, 10, 10, 60)},
        // lambda = sqrt(k H c) = 6.1 m: R0 lambda 24.5 m.
        {"a well area", squarePolygon("/WA", {0, 0}, 60) + wellArea("/WA", {0, 0}, 10, 0.1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(siteModel() + wall(16, true) + impermeable("W", 6) + c.inside +
                           std::vector<std::string>{"solve"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++NO STEADY STATE"))) << r.text;
        // Its water is the leakage inside: none passes the wall.
        EXPECT_THAT(r.text, Not(HasSubstr("+++WARNING"))) << r.text;
        EXPECT_EQ(r.exitCode(), 0) << r.text;
        for (const Complex z :
             {Complex(50, 0), Complex(90, 0), Complex(0, -90), Complex(-50, 50)}) {
            EXPECT_TRUE(near("level inside" + at(z), mnhead(1, z), expected, 5e-4 / expected));
        }
        resetModel();
    }
}

// A ring inside a ring (squares of half sides 200 and 50, one segment a side, DOF 4) in an
// aquifer without regional flow: each ring is judged by what lies between it and the ring inside
// it. A well between the rings is refused, naming the outer ring, whatever lies inside the inner
// one; a well inside the inner ring with a head line sink between them is refused naming the inner
// one. With both between the model solves, and no water crosses either wall: the net inflow of a
// square just inside and just outside each is nought, while that of a square round the well is
// its discharge. With a head element inside the inner ring and nothing given between, the level
// between is that of the wall with nothing inside, the level outside.
TEST_F(ClosedImpermeableWall, ARingInsideARingIsJudgedByWhatLiesBetweenThem) {
    const std::vector<std::string> rings =
        std::vector<std::string>{"string"} + polylineString("OUT", true, squareCorners(200)) +
        polylineString("IN", true, squareCorners(50)) + std::vector<std::string>{"return"} +
        impermeable("OUT", 4, "-200 -200 0") + impermeable("IN", 4, "-50 -50 0");
    const Complex between(100, 100);
    const Complex inside(0, 0);
    const auto well = [](Complex z) {
        return std::vector<std::string>{"well", "give", shortPoint(z) + " 10 0.3", "return"};
    };
    const auto headLine = [](Complex z) {
        return std::vector<std::string>{"linesink", "head",
                                        shortPoint(z - 10.0) + " " + shortPoint(z + 10.0) + " 30",
                                        "return"};
    };
    const struct {
        const char* what;
        std::vector<std::string> elements;
        const char* refused;  // the ring named; none: it solves
    } refusals[] = {
        {"a well between, the head line sink inside the inner ring",
         well(between) + headLine(inside), "OUT"},
        {"a well between, a head well inside the inner ring",
         well(between) + std::vector<std::string>{"well", "head", "20 0 30 0.3", "return"}, "OUT"},
        {"a well inside the inner ring, the head line sink between",
         well(inside) + headLine(between + Complex(0, -40)), "IN"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        const auto r = run(stillModel() + rings + c.elements + std::vector<std::string>{"solve"});
        EXPECT_THAT(errors(r),
                    ElementsAre("+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF",
                                std::string("   CURVILINEAR STRING NR    ") +
                                    (c.refused == std::string("OUT") ? "1 OUT" : "2 IN"),
                                "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01",
                                "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT "
                                "CANCELLED+++"));
        EXPECT_EQ(r.exitCode(), 3);
        resetModel();
    }

    auto r = run(stillModel() + rings + well(between) + headLine(between + Complex(0, -40)) +
                 std::vector<std::string>{"solve", "check"} + ndischargeSquare(45) +
                 ndischargeSquare(55) + ndischargeSquare(195) + ndischargeSquare(205) +
                 ndischargeSquare(20, between) + std::vector<std::string>{"return"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_EQ(r.exitCode(), 0);
    const std::vector<double> nets = netInflows(r.text);
    ASSERT_EQ(nets.size(), 5u) << r.text;
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(nets[k], 0.0, 0.05) << "square " << k;
    EXPECT_TRUE(near("inflow round the well", nets[4], 10.0, 1e-4));
    resetModel();

    run(stillModel() + rings + headLine(inside) + std::vector<std::string>{"solve"});
    for (const Complex z : {between, Complex(-150, 20), Complex(300, 0)}) {
        EXPECT_TRUE(near("level between" + at(z), mnhead(1, z), 40.0, 1e-5));
    }
    EXPECT_TRUE(near("level inside the inner ring", mnhead(1, {0, 30}), 30.0, 1e-5));
}

// A head line sink (head 30) inside a square of side 200 in an aquifer whose head is 40 without
// it: a closed string round it holds the water out, four strings along the sides whose ends meet
// at the corners, or that cross 20 m past them, do not; each place where two meet or cross is
// advised of, naming the strings and the point, and the solve goes on.
TEST_F(ClosedImpermeableWall, WallsThatMeetOrCrossPassWaterAndSaySo) {
    const std::vector<Complex> corners = squareCorners(100);
    const auto sides = [&](double past) {
        std::vector<std::string> lines{"string"};
        std::vector<std::string> sd;
        for (std::size_t k = 0; k < 4; ++k) {
            const Complex a = corners[k];
            const Complex b = corners[(k + 1) % 4];
            const Complex along = (b - a) / std::abs(b - a);
            const std::string key = "S" + std::to_string(k + 1);
            lines = lines + polylineString(key, false, {a - past * along, b + past * along});
            sd = sd + impermeable(key, 2, shortPoint(a - past * along) + " 0");
        }
        return lines + std::vector<std::string>{"return"} + sd;
    };
    const std::vector<std::string> closed =
        std::vector<std::string>{"string"} + polylineString("W", true, corners) +
        std::vector<std::string>{"return"} + impermeable("W", 2, "-100 -100 0");
    const std::vector<std::string> inflow =
        std::vector<std::string>{"linesink", "head", "-10 0 10 0 30", "return", "solve", "check"} +
        ndischargeSquare(90) + std::vector<std::string>{"return"};

    const auto open = run(stillModel() + inflow);
    const std::vector<double> unblocked = netInflows(open.text);
    ASSERT_EQ(unblocked.size(), 1u) << open.text;
    ASSERT_GT(unblocked[0], 100.0);
    resetModel();

    const auto held = run(stillModel() + closed + inflow);
    EXPECT_THAT(held.text, Not(HasSubstr("+++WARNING"))) << held.text;
    EXPECT_NEAR(netInflows(held.text).at(0), 0.0, 1e-9 * unblocked[0]);
    resetModel();

    const std::vector<std::string> advice{
        "   A WALL'S JUMP IS ZERO AT ITS ENDS AND HAS NO STEP WHERE ANOTHER CROSSES IT;",
        "   FOR A CORNER USE ONE STRING THROUGH IT, FOR AN ENCLOSURE A CLOSED STRING+++"};
    for (const double past : {0.0, 20.0}) {
        SCOPED_TRACE(past == 0.0 ? "ends meeting at the corners" : "crossing past the corners");
        const auto r = run(stillModel() + sides(past) + inflow);
        EXPECT_THAT(errors(r),
                    ElementsAre("+++WARNING: WALLS MEET OR CROSS, AND WATER PASSES WHERE THEY DO:",
                                "   CURVILINEAR STRING NR    1 S1",
                                "   MEETS CURVILINEAR STRING NR    2 S2",
                                "   AT  1.00000E+02 -1.00000E+02 IN LAYER 1; WALLS MEET AT   3 "
                                "MORE PLACES",
                                advice[0], advice[1]));
        EXPECT_EQ(r.exitCode(), 0);
        EXPECT_GT(std::abs(netInflows(r.text).at(0)), 0.05 * unblocked[0]) << r.text;
        resetModel();
    }
}

// Every place where walls meet is found, whatever their sampling. The check samples an arc by
// points along it, and the line through them lies inside the arc, up to the arc's fuzz. A wall
// outside a circle of 8 arcs that ends on two of them between those points, and so closes a room
// between them, meets the circle there: each solve names the first place and counts the others,
// and with a given well in the room and nothing to balance it, it is refused naming the walls. So
// do double-root walls, a string with TIP segments at its ends, and a leaky string (advised; it
// closes no room).
TEST_F(ClosedImpermeableWall, AWallEndingOnAnArcBetweenItsPointsMeetsIt) {
    // On the arcs from 45 to 90 degrees and from 90 to 135, at the parameters 0.3 and -0.3 (the
    // check's points lie at 0.25 and 0.375, -0.25 and -0.375), and half as far again from the
    // centre.
    const Complex right = wallArcPoint(8, 1, 0.3);
    const Complex left = wallArcPoint(8, 2, -0.3);
    const Complex rightOut = 1.5 * right;
    const Complex leftOut = 1.5 * left;
    const auto cu = [](Complex a, Complex b) {
        return std::vector<std::string>{"cu", pointText((a + b) / 2.0), pointText(b)};
    };
    const std::vector<std::string> string =
        std::vector<std::string>{"string",           "open",
                                 "input S",          "cu",
                                 pointText(right),   pointText((right + rightOut) / 2.0),
                                 pointText(rightOut)} +
        cu(rightOut, leftOut) + cu(leftOut, left) + std::vector<std::string>{"return", "return"};
    const std::vector<std::string> tips =
        std::vector<std::string>{"string", "open",           "input S",
                                 "tip",    pointText(right), pointText(rightOut)} +
        cu(rightOut, leftOut) +
        std::vector<std::string>{"tip", pointText(left), "return", "return"};
    const std::string middle = pointText((rightOut + leftOut) / 2.0);
    const std::vector<std::string> well{"well", "give", "0 120 10 0.3", "return", "solve"};
    const std::string s = "CURVILINEAR STRING NR    2 S";
    const struct {
        const char* what;
        std::vector<std::string> walls;
        std::vector<std::string> named;  // the walls besides W, in order round the room (in W's
                                         // sense), the last the first that W meets
        std::string more;                // the other places where walls meet
        bool closes;                     // they close the room
        Complex first;                   // the first place as the family keeps the wall's end
    } cases[] = {
        {"an impermeable string",
         string + impermeable("S", 2, middle + " 1"),
         {s},
         "   1",
         true,
         left},
        // A double-root element keeps its ends in single precision.
        {"double-root walls",
         {"droot", "impe", shortPoint(right) + " " + shortPoint(rightOut),
          shortPoint(rightOut) + " " + shortPoint(leftOut),
          shortPoint(leftOut) + " " + shortPoint(left), "return"},
         {"DROOT NR    3", "DROOT NR    2", "DROOT NR    1"},
         "   3",
         true,
         Complex(std::complex<float>(right))},
        {"a string with TIP segments at its ends",
         tips + impermeable("S", 2, middle + " 1"),
         {s},
         "   1",
         true,
         left},
        {"a leaky string",
         string + std::vector<std::string>{"sd", "dof 2", "string S", "leaky", "boundary",
                                           middle + " 100 1 0.3", "return", "return"},
         {s},
         "   1",
         false,
         left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(stillModel() + wall(8, true) + impermeable("W", 2) + c.walls + well);
        std::vector<std::string> expected{
            "+++WARNING: WALLS MEET OR CROSS, AND WATER PASSES WHERE THEY DO:",
            "   CURVILINEAR STRING NR    1 W",
            "   MEETS " + c.named.back(),
            "   AT" + format::e13(c.first.real()) + format::e13(c.first.imag()) +
                " IN LAYER 1; WALLS MEET AT" + c.more + " MORE PLACES",
            "   A WALL'S JUMP IS ZERO AT ITS ENDS AND HAS NO STEP WHERE ANOTHER CROSSES IT;",
            "   FOR A CORNER USE ONE STRING THROUGH IT, FOR AN ENCLOSURE A CLOSED STRING+++"};
        if (c.closes) {
            expected.insert(expected.end(), {"+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF",
                                             "   CURVILINEAR STRING NR    1 W"});
            for (const std::string& name : c.named) expected.push_back("   " + name);
            expected.insert(expected.end(),
                            {"   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01",
                             "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT "
                             "CANCELLED+++"});
        }
        EXPECT_EQ(errors(r), expected) << r.text;
        resetModel();
    }
}

// A wall that meets itself: the square string of the README's experiment left open, its last
// point its first, meets itself there and lets the water through, as four strings meeting at the
// corners do; so advised. Closed strings that touch at a node of both, one inside the other, do
// not meet: each holds its water (a head well in each, 5 m apart, takes nothing from the other)
// and is judged alone (a given well inside the inner one is refused naming it only).
TEST_F(ClosedImpermeableWall, AWallMeetsItselfWhereItsEndsMeetAndRingsThatTouchDoNot) {
    const std::vector<Complex> corners = squareCorners(100);
    std::vector<Complex> round = corners;
    round.push_back(corners.front());
    const auto open = run(
        stillModel() + std::vector<std::string>{"string"} + polylineString("W", false, round) +
        std::vector<std::string>{"return"} + impermeable("W", 2, "-100 -100 0") +
        std::vector<std::string>{"linesink", "head", "-10 0 10 0 30", "return", "solve", "check"} +
        ndischargeSquare(90) + std::vector<std::string>{"return"});
    EXPECT_EQ(open.exitCode(), 0);
    EXPECT_THAT(
        errors(open),
        ElementsAre("+++WARNING: WALLS MEET OR CROSS, AND WATER PASSES WHERE THEY DO:",
                    "   CURVILINEAR STRING NR    1 W", "   MEETS CURVILINEAR STRING NR    1 W",
                    "   AT -1.00000E+02 -1.00000E+02 IN LAYER 1",
                    "   A WALL'S JUMP IS ZERO AT ITS ENDS AND HAS NO STEP WHERE ANOTHER "
                    "CROSSES IT;",
                    "   FOR A CORNER USE ONE STRING THROUGH IT, FOR AN ENCLOSURE A CLOSED "
                    "STRING+++"));
    // Hundreds come through, where the closed string lets through less than one.
    ASSERT_EQ(netInflows(open.text).size(), 1u) << open.text;
    EXPECT_GT(netInflows(open.text)[0], 100.0) << open.text;
    resetModel();

    const std::vector<std::string> rings =
        std::vector<std::string>{"string"} + circleString("A", 0.0, 100.0, 8) +
        circleString("B", 50.0, 50.0, 8) + std::vector<std::string>{"return"} +
        impermeable("A", 2, "-100 0 1") + impermeable("B", 2, "0 0 1");
    const std::vector<std::string> heads{"well",        "head",   "-60 0 35 0.3", "head",
                                         "60 0 30 0.3", "return", "solve"};
    run(stillModel() + heads);
    ASSERT_EQ(QvWl.nwl, 2);
    const double unblocked[] = {static_cast<double>(QvWl.qw[1]), static_cast<double>(QvWl.qw[2])};
    resetModel();
    const auto touching = run(stillModel() + rings + heads);
    EXPECT_THAT(errors(touching), testing::IsEmpty());
    ASSERT_EQ(QvWl.nwl, 2);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_LT(std::abs(QvWl.qw[static_cast<std::size_t>(k)]), 1e-3 * std::abs(unblocked[k - 1]))
            << "head well " << k;
    }
    resetModel();
    const auto refused = run(stillModel() + rings +
                             std::vector<std::string>{"well", "head", "-60 0 35 0.3", "give",
                                                      "60 0 10 0.3", "return", "solve"});
    EXPECT_THAT(
        errors(refused),
        ElementsAre("+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF",
                    "   CURVILINEAR STRING NR    2 B",
                    "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01",
                    "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT CANCELLED+++"));
}

// One closed impermeable string (a square of side 200, DOF 4) round a given well of 10, with an
// element whose water the check cannot reckon with: a transient well inside, or a Bessel-well
// element whose well lies 50 m outside and whose R0 lambda reaches in. The ring is left out of the
// refusal, and with nothing inside to balance them the wall lets the water through, as the advice
// says; a head well inside balances what would pass, and the advice is not given.
TEST_F(ClosedImpermeableWall, ARingLeftOutOfTheCheckSaysWhyAndPassesWater) {
    const std::vector<std::string> ring =
        std::vector<std::string>{"string"} + polylineString("W", true, squareCorners(100)) +
        std::vector<std::string>{"return"} + impermeable("W", 4, "-100 -100 0") +
        std::vector<std::string>{"well", "give", "0 0 10 0.3", "return"};
    const std::vector<std::string> transient{"time 1", "well",         "twell",
                                             "20 0",   "10 0.3 0 0.1", "return"};
    const std::vector<std::string> headWell{"well", "head", "-30 0 30 0.3", "return"};
    const std::vector<std::string> across = std::vector<std::string>{"solve", "check"} +
                                            ndischargeSquare(95) + ndischargeSquare(105) +
                                            std::vector<std::string>{"return"};
    const struct {
        const char* what;
        std::vector<std::string> elements;
        const char* element;  // the element named; none: no advice
    } cases[] = {
        // lambda 30 m: R0 lambda 120 m reaches 70 m into the ring.
        {"a transient well inside", transient, "WELL NR    2"},
        {"a Bessel-well element reaching in", besselWell({150, 0}, 10, 30, 200),
         "BESSEL WELL NR    1"},
        {"a transient well and a head well inside", transient + headWell, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(stillModel() + ring + c.elements + across);
        EXPECT_EQ(r.exitCode(), 0) << r.text;
        const std::vector<double> nets = netInflows(r.text);
        ASSERT_EQ(nets.size(), 2u) << r.text;
        if (c.element == nullptr) {
            EXPECT_THAT(errors(r), testing::IsEmpty());
            for (const double net : nets) EXPECT_NEAR(net, 0.0, 0.5);
            resetModel();
            continue;
        }
        EXPECT_THAT(
            errors(r),
            ElementsAre("+++WARNING: WATER PASSES THE CLOSED IMPERMEABLE WALL OF",
                        "   CURVILINEAR STRING NR    1 W",
                        "   IN LAYER 1 IS LEFT OUT OF THE CHECK FOR A STEADY STATE BY",
                        std::string("   ") + c.element,
                        "   WHOSE WATER THERE IS NOT RECKONED WITH, AND NOTHING INSIDE BALANCES",
                        "   WHAT PASSES: THE HEADS INSIDE ARE NOT THOSE OF A CLOSED WALL+++"));
        // Most of the given well's water comes through the wall.
        for (const double net : nets) EXPECT_GT(net, 5.0);
        resetModel();
    }
}

}  // namespace
}  // namespace zyfon::test
