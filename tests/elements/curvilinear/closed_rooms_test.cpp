// Closed rooms and the strengths that balance them, through the command language: a square closed
// string OUT of half side 200 round a square closed string IN of half side 100 (one straight CU a
// side, DOF 2, impermeable), in one layer (k 10, thickness 20, base -1000, the reference head 0 at
// (-5000, 0)), with a well pumping 10 inside IN.
//
// Each strength the solve finds is fixed by one condition at a point and is shared among the
// closed areas its element lies in. An element of one strength that lies across IN's wall into
// the area between the rings cannot balance both: the solve is refused naming IN and the element,
// and nothing is solved, for every family whose elements have such a strength (the heads it gave
// were those of no steady state: -188.9 m between the rings for a head line sink, -251 m for a
// leaky area sink in layer 3 of 3). Where each strength has its area (the outside open, a head
// element between the rings, a strength for each room) the model solves, and the strengths take
// what the rooms' balances ask of them. A given varel balances nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "tests/elements/curvilinear/closed_wall_model.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;
using namespace closed_wall;

class ClosedRooms : public CurvilinearTest {};

// The layer (or three layers, the rings in layer 3) and the reference head 0 far off.
Lines aquifer(int layers) {
    Lines lines{"aquifer"};
    for (int layer = 1; layer <= layers; ++layer) {
        lines.insert(lines.end(), {"layer " + std::to_string(layer), "perm 10", "thic 20",
                                   "base " + std::to_string(-1000 - 40 * (layer - 1))});
    }
    lines.insert(lines.end(), {"return", "reference", "layer 1"});
    for (int layer = 1; layer <= layers; ++layer) lines.push_back("-5000 0 0");
    lines.insert(lines.end(), {"return", "layer " + std::to_string(layers)});
    return lines;
}

// The rings IN (and OUT round it) in the active layer.
Lines rings(bool outer = true) {
    Lines lines{"string"};
    if (outer) lines = lines + polylineString("OUT", true, squareCorners(200));
    lines = lines + polylineString("IN", true, squareCorners(100)) + Lines{"return"};
    if (outer) lines = lines + impermeable("OUT", 2, "-200 -200 0");
    return lines + impermeable("IN", 2, "-100 -100 0");
}

const Lines kWell{"well", "give", "30 5 10 0.3", "return"};
const Lines kHeadLine{"linesink", "head", "40 0 140 0 0.05", "return"};
const std::string kFailed = "+++THE LAST SOLVE FAILED; RESULTS ARE NOT A SOLUTION OF THE MODEL+++";

// The refusal naming IN in the layer, with the net given extraction when there is one, and the
// elements of solved strength that lie in it.
Lines refusal(const std::string& ring, int layer, bool extraction,
              const std::vector<std::string>& elements) {
    Lines lines{"+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF", "   " + ring};
    const std::string encloses = "   IN LAYER " + std::to_string(layer) + " ENCLOSES";
    if (extraction) {
        lines.push_back(encloses + " A NET GIVEN EXTRACTION OF  1.00000E+01");
        lines.push_back("   AND ELEMENTS WHOSE STRENGTHS THE SOLVE FINDS BY CONDITIONS AT POINTS:");
    } else {
        lines.push_back(encloses + " ELEMENTS WHOSE STRENGTHS THE SOLVE FINDS BY CONDITIONS");
        lines.push_back("   AT POINTS:");
    }
    for (const std::string& e : elements) lines.push_back("   " + e);
    return lines + Lines{
                       "   TOO FEW OF THEIR STRENGTHS ARE FREE TO BALANCE THE CLOSED AREAS THEY "
                       "LIE IN",
                       "   (ONE STRENGTH, ONE AREA); SPLIT AN ELEMENT WHERE IT CROSSES A CLOSED "
                       "WALL;",
                       "   SOLUTION ATTEMPT CANCELLED+++"};
}

const std::string kIn = "CURVILINEAR STRING NR    2 IN";
const std::string kOut = "CURVILINEAR STRING NR    1 OUT";

TEST_F(ClosedRooms, AnElementOfOneStrengthAcrossTwoClosedRoomsIsRefused) {
    // The polygon of the varel: across IN's east side, its one point inside IN.
    const Lines varelPolygon{"polygon", "input /V", "50 -20", "150 -20",
                             "150 20",  "50 20",    "return"};
    const struct {
        const char* what;
        int layers;
        Lines elements;
        std::string named;
    } cases[] = {
        {"a head line sink", 1, kHeadLine, "LINESINK NR    1"},
        {"a resistance line sink",
         1,
         {"linesink", "resi", "40 0 140 0 10 0.05 1", "return"},
         "LINESINK NR    1"},
        {"a multi-resistance line sink",
         1,
         {"linesink", "mres", "40 0 140 0 10 20 0.03 0.05 1", "return"},
         "LINESINK NR    1"},
        {"a head well whose screen reaches across the wall",
         1,
         {"well", "head", "97 0 0.05 5", "return"},
         "WELL NR    2"},
        {"a resistance area sink",
         1,
         {"arel", "resi", "50 -20 150 -20 150 20 50 20 100 0.05", "return"},
         "AREL NR    1"},
        {"a multi-resistance area sink",
         1,
         {"arel", "mres", "50 -20 150 -20 150 20 50 20 100 200 0.03 0.05 0.05", "return"},
         "AREL NR    1"},
        {"a canal of one control point",
         1,
         {"droot", "cana", "40 0 140 0 0.05 1", "return"},
         "DROOT NR    1"},
        {"a resistance varel of one point", 1,
         varelPolygon + Lines{"varel", "resi poly", "/V 80 0 100 0.05", "return"},
         "VAREL POLYGON NR    1"},
        // The aquitard between layers 2 and 3 as a leaky area sink on the bottom of layer 2,
        // under the rings of layer 3: one leakage in both layers.
        {"a leaky area sink over the rings of layer 3 of 3",
         3,
         {"layer 2", "arel", "leak", "50 -20 150 -20 150 20 50 20 100", "return", "layer 3"},
         "AREL NR    1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(aquifer(c.layers) + rings() + kWell + c.elements + Lines{"solve"});
        EXPECT_THAT(errors(r), ElementsAreArray(refusal(kIn, c.layers, true, {c.named}))) << r.text;
        EXPECT_EQ(r.exitCode(), 3);
        // Nothing solved: refused before the system is built, and the results say so.
        const std::size_t refused = r.text.find("+++NO STEADY STATE");
        ASSERT_NE(refused, std::string::npos) << r.text;
        EXPECT_THAT(r.text.substr(refused), Not(HasSubstr("SOLVING"))) << r.text;
        const auto check = run({"check", "head 150 50", "return"});
        EXPECT_THAT(check.text, HasSubstr(kFailed)) << check.text;
        resetModel();
    }
}

// A strength whose condition lies outside every closed area is fixed there, and its share inside
// is given water nothing takes up (a head line sink reaching into IN from the open aquifer, its
// middle outside: 406 m inside it, 1619 m at DOF 4); one whose condition lies in IN, beside a head
// well there, is taken by IN's conditions, and its share between the rings is too; a strength
// between two closed rooms with nothing given either needs a room each (the level between the
// rings came out of the rounding: 0.030 to 0.104 by DOF).
TEST_F(ClosedRooms, AStrengthFixedInOneAreaBalancesNoOther) {
    const struct {
        const char* what;
        Lines model;
        Lines refused;
    } cases[] = {
        {"a head line sink into one ring, its middle outside",
         rings(false) + kWell + Lines{"linesink", "head", "60 0 200 0 0.05", "return"},
         refusal("CURVILINEAR STRING NR    1 IN", 1, true, {"LINESINK NR    1"})},
        {"a head line sink across IN's wall beside a head well in IN",
         rings() + Lines{"well", "head", "-50 -50 0.07 0.3", "return"} + kHeadLine,
         refusal(kOut, 1, false, {"LINESINK NR    1"})},
        {"a head line sink across IN's wall and nothing given", rings() + kHeadLine,
         refusal(kOut, 1, false, {"LINESINK NR    1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(aquifer(1) + c.model + Lines{"solve"});
        EXPECT_THAT(errors(r), ElementsAreArray(c.refused)) << r.text;
        EXPECT_EQ(r.exitCode(), 3);
        EXPECT_EQ(QvLs.qls[1], 0.0f) << "the line sink's strength is not solved";
        resetModel();
    }
}

// Where each strength has its area the model solves, and the balances are met: a head line sink
// from inside IN to the open aquifer, its middle inside, takes in IN what the well takes out, so
// its strength is -10 over its length inside (60); the same into the area between the rings, with
// a head well there, which takes up the line sink's share there (its 40 m at that strength).
// Elements of several strengths share them among the rooms they lie in: a canal with a control
// point in each room, a head string across the wall.
TEST_F(ClosedRooms, WhereEachStrengthHasItsAreaTheModelSolves) {
    auto r = run(aquifer(1) + rings(false) + kWell + kHeadLine + Lines{"solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++NO STEADY STATE"))) << r.text;
    EXPECT_EQ(r.exitCode(), 0);
    // The wall's own leak at DOF 2 is a few tenths of a per cent of what crosses it.
    EXPECT_TRUE(near("line sink's strength", static_cast<double>(QvLs.qls[1]), -10.0 / 60.0, 5e-3));
    resetModel();

    r = run(aquifer(1) + rings() + kWell + Lines{"well", "head", "150 -50 0.07 0.3", "return"} +
            kHeadLine + Lines{"solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++NO STEADY STATE"))) << r.text;
    EXPECT_EQ(r.exitCode(), 0);
    const double strength = -10.0 / 60.0;
    EXPECT_TRUE(near("line sink's strength", static_cast<double>(QvLs.qls[1]), strength, 2e-3));
    EXPECT_TRUE(
        near("head well's discharge", static_cast<double>(QvWl.qw[2]), -strength * 40.0, 2e-3));
    resetModel();

    const Lines headString = Lines{"string"} +
                             polylineString("HS", false, {Complex(40, 0), Complex(140, 0)}) +
                             Lines{"return",   "sd",          "dof 2",  "string HS", "head",
                                   "boundary", "90 0 0.05 1", "return", "return"};
    const struct {
        const char* what;
        Lines elements;
    } several[] = {
        {"a canal with a control point in each room",
         {"droot", "cana", "40 0 140 0 0.05 2", "return"}},
        {"a head string across IN's wall", headString},
    };
    for (const auto& c : several) {
        SCOPED_TRACE(c.what);
        r = run(aquifer(1) + rings() + kWell + c.elements + Lines{"solve"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++NO STEADY STATE"))) << r.text;
        EXPECT_EQ(r.exitCode(), 0);
        resetModel();
    }
}

// A given varel's strengths are given: it balances nothing, and the check does not sum what it
// takes out. Across IN's wall beside the well, the rings are left out of the check with the advice
// that its water may pass their walls, and the solve goes on (it was counted as balancing them).
TEST_F(ClosedRooms, AGivenVarelBalancesNothing) {
    const auto r = run(aquifer(1) + rings() + kWell +
                       Lines{"polygon", "input /V", "50 -20", "150 -20", "150 20", "50 20",
                             "return", "varel", "given poly", "/V 80 0 0.001", "/V 120 5 0.001",
                             "/V 90 -10 0.002", "return", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++NO STEADY STATE"))) << r.text;
    EXPECT_EQ(r.exitCode(), 0);
    for (const std::string& ring : {kOut, kIn}) {
        EXPECT_THAT(
            r.text,
            HasSubstr("+++WARNING: WATER PASSES THE CLOSED IMPERMEABLE WALL OF\n   " + ring +
                      "\n   IN LAYER 1 IS LEFT OUT OF THE CHECK FOR A STEADY STATE "
                      "BY\n   VAREL POLYGON NR    1\n"))
            << r.text;
    }
}

}  // namespace
}  // namespace zyfon::test
