// Walls across the sides of aquifer zones: the advice before a solve where an impermeable or leaky
// wall crosses a side of an aquifer polygon of its layer between the polygon's nodes, and the
// heads that it is about. A closed square string (half side 100) centred on the side x = 0 of a
// zone of conductivity 5 in a layer of 10, round a head well of head 25: nothing inside draws
// water, so the heads inside are 25 everywhere; with one doublet along the side across the wall
// they are not, with nodes of the polygon where the wall crosses they are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/command/warnings.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/model/evaluation.h"
#include "engine/solver/enclosure_check.h"
#include "tests/elements/curvilinear/closed_wall_model.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// The zone Z: the half plane x > 0 within 1000 of the origin, with the given nodes on the side
// x = 0 besides its corners (from the top down); the layer of conductivity 10, the zone 5.
Lines zone(const Lines& sideNodes = {}) {
    Lines lines{"polygon", "input Z", "0 -1000", "1000 -1000", "1000 1000", "0 1000"};
    lines.insert(lines.end(), sideNodes.begin(), sideNodes.end());
    return lines + Lines{"return", "aquifer",   "perm 10",     "thic 20",
                         "base 0", "polygon Z", "perm 5 0 12", "global",
                         "return", "reference", "-5000 0 30",  "return"};
}

// Within STRING and SD: a closed impermeable string W through the corners, one segment a side.
Lines square(const std::vector<Complex>& corners, const std::string& kind = "impermeable",
             const std::string& values = "1") {
    return Lines{"string"} + closed_wall::polylineString("W", true, corners) +
           Lines{"return",
                 "sd",
                 "dof 2",
                 "string W",
                 kind,
                 "boundary",
                 closed_wall::shortPoint(corners[0]) + " " + values,
                 "return",
                 "return"};
}

const Lines kHeadWell{"well", "head", "40 20 25 0.3", "return"};

const std::vector<std::string> kAdvice{
    "   THE ZONE'S JUMP ALONG A SIDE HAS NO STEP WHERE THE HEAD STEPS ACROSS A",
    "   WALL: PUT A NODE OF THE POLYGON WHERE THE WALL CROSSES ITS SIDE+++"};

class ZoneSides : public CurvilinearTest {};

// The advice names the first place where a wall crosses a side between the nodes, with the wall,
// the polygon and the point, and counts the others; a node there, a wall that ends on the side or
// only touches it, or a wall in another layer, is no such place.
TEST_F(ZoneSides, AdvisedWhereAWallCrossesASideBetweenItsNodes) {
    const std::vector<Complex> centred = closed_wall::squareCorners(100);
    const std::vector<std::string> first{
        "+++WARNING: A WALL CROSSES A SIDE OF AN AQUIFER POLYGON BETWEEN ITS NODES:",
        "   CURVILINEAR STRING NR    1 W", "   CROSSES A SIDE OF POLYGON Z"};
    const struct {
        const char* what;
        Lines model;
        std::string at;  // the line of the first place; empty: no advice
        int layer = 1;   // the string's
    } cases[] = {
        {"a closed string across the side", zone() + square(centred),
         "   AT  0.00000E+00 -1.00000E+02 IN LAYER 1; AND AT   1 MORE PLACES"},
        {"a leaky string across the side", zone() + square(centred, "leaky", "1000 1 0.3"),
         "   AT  0.00000E+00 -1.00000E+02 IN LAYER 1; AND AT   1 MORE PLACES"},
        {"a string with nodes of the polygon where it crosses",
         zone({"0 100", "0 -100"}) + square(centred), ""},
        {"a string whose corner touches the side",
         zone() + square({{-200, 0}, {-100, -100}, {0, 0}, {-100, 100}}), ""},
        {"a string that ends on the side",
         zone() + Lines{"string"} + closed_wall::polylineString("W", false, {{-100, 0}, {0, 0}}) +
             Lines{"return", "sd", "dof 2", "string W", "impermeable", "boundary", "-100 0 1",
                   "return", "return"},
         ""},
        {"a string across the side in layer 2",
         zone() +
             Lines{"aquifer", "layer 2", "perm 10", "thic 20", "base -30", "return", "reference",
                   "layer 1", "-5000 0 30", "-5000 0 30", "return", "layer 2"} +
             square(centred) + Lines{"layer 1"},
         "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.model);
        ASSERT_EQ(custgetnstr(), 1);
        EXPECT_EQ(custgetstrlayer(1), c.layer);
        clearText();
        soadvisewalls();
        std::vector<std::string> lines;
        for (const batch::TranscriptLine& line : batch::headless().transcript()) {
            lines.push_back(line.text);
        }
        if (c.at.empty()) {
            EXPECT_THAT(lines, IsEmpty());
        } else {
            std::vector<std::string> expected = first;
            expected.push_back(c.at);
            expected.insert(expected.end(), kAdvice.begin(), kAdvice.end());
            EXPECT_EQ(lines, expected);
            EXPECT_EQ(luwarningof(expected.front()), Warning::kWallAcrossZoneSide);
            EXPECT_FALSE(lfwarningsolvefailed(Warning::kWallAcrossZoneSide));
        }
        resetModel();
    }
}

// The model: the heads inside are 25 m within 1 cm only with nodes where the wall crosses
// the side; with one doublet along the side they are half a metre off on the side of
// conductivity 10, and the solve says why.
TEST_F(ZoneSides, WithNodesWhereTheWallCrossesTheSideTheHeadsInsideAreRight) {
    const std::vector<Complex> inside{{-50, 50}, {-50, -50}, {-90, 0},
                                      {50, 50},  {50, -50},  {90, 0}};
    const auto worst = [&] {
        double error = 0.0;
        for (const Complex z : inside) error = std::max(error, std::abs(mnhead(1, z) - 25.0));
        return error;
    };
    const auto across =
        run(zone() + square(closed_wall::squareCorners(100)) + kHeadWell + Lines{"solve"});
    EXPECT_THAT(errors(across),
                ElementsAre(testing::StartsWith("+++WARNING: A WALL CROSSES"), testing::_,
                            testing::_, testing::_, testing::_, testing::_));
    EXPECT_GT(worst(), 0.1);
    resetModel();

    const auto noded = run(zone({"0 100", "0 -100"}) + square(closed_wall::squareCorners(100)) +
                           kHeadWell + Lines{"solve"});
    EXPECT_THAT(errors(noded), IsEmpty());
    EXPECT_LT(worst(), 0.01);
}

}  // namespace
}  // namespace zyfon::test
