// What the aquifer model draws: the aquifer's points with their polygons, the superblock boxes
// (both through the main menu's layout plot) and the layer lines along a section, as the front
// end receives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/display.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/model/dispatchers.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// One pen movement: "M x y" (move), "L x y" (line), "P x y s" (marker of symbol s).
std::string step(const batch::FrontEndCall& call) {
    const std::string at = number(call.values.at(0)) + " " + number(call.values.at(1));
    if (call.name == "MOVEGUIPEN") return "M " + at;
    if (call.name == "DRAWGUILINE") return "L " + at;
    return "P " + at + " " + static_cast<char>(call.values.at(3));
}

bool isStep(const batch::FrontEndCall& call) {
    return call.name == "MOVEGUIPEN" || call.name == "DRAWGUILINE" || call.name == "DRAWGUIMARKER";
}

// The calls the front end received while the layout kind was `kind`.
std::vector<batch::FrontEndCall> callsOfKind(int kind) {
    std::vector<batch::FrontEndCall> found;
    bool inside = false;
    for (const auto& call : batch::headless().drawLog().calls()) {
        if (call.name == "SETGUILAYOUTKIND") {
            inside = call.values.at(0) == kind;
        } else if (inside) {
            found.push_back(call);
        }
    }
    return found;
}

std::vector<std::string> steps(const std::vector<batch::FrontEndCall>& calls) {
    std::vector<std::string> found;
    for (const auto& call : calls) {
        if (isStep(call)) found.push_back(step(call));
    }
    return found;
}

// The closed outline of a rectangle entered corner by corner counter-clockwise.
std::vector<std::string> outline(int x1, int y1, int x2, int y2) {
    auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    return {"M " + at(x1, y1), "L " + at(x2, y1), "L " + at(x2, y2), "L " + at(x1, y2),
            "L " + at(x1, y1)};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

class Drawing : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        plotStart();
    }
    void TearDown() override {
        aqmhreset();
        grstartstate();
        plotStart();
        ModelTest::TearDown();
    }
    static void plotStart() {
        dwstartstate();
        dsstartstate();
        batch::headless().drawLog().clear();
    }
    // The main menu's layout plot of the active layer.
    static void layout() {
        batch::headless().drawLog().clear();
        run({"layo", ""});
    }
};

constexpr int kAquiferKind = 14;
constexpr int kSuperblockKind = 18;

TEST_F(Drawing, AquiferPointsWithTheirPolygonsThenTheMeasuredHeads) {
    pushPolygon(rectangle(0, 0, 100, 100), "zonea");
    pushPolygon(rectangle(200, 0, 300, 100), "zoneb");
    pushPolygon(rectangle(0, 200, 100, 300), "field");
    pushPolygon(rectangle(500, 500, 600, 600), "deep");
    run({"aquifer", "poly zonea", "perm 50 50 20", "perm 60 60 25", "thic 40 40 12", "poly zoneb",
         "perm 250 50 30", "poly field", "mhead", "10 210 5", "20 220 6", "layer 2", "poly deep",
         "perm 550 550 3", "layer 1", "return"});
    // Marker type 8 made recognisable: the pen table gives it the star.
    DwMn.markerTypes.entries[7] = 5;
    layout();
    std::vector<std::string> expected;
    // Conductivity: the first entry's outline before its first point only, then the second's.
    append(expected, outline(0, 0, 100, 100));
    append(expected, {"P 50 50 *", "P 60 60 *"});
    append(expected, outline(200, 0, 300, 100));
    append(expected, {"P 250 50 *"});
    // Thickness: the outline again before the first point of the kind.
    append(expected, outline(0, 0, 100, 100));
    append(expected, {"P 40 40 *"});
    // The measured heads with their set's polygon; layer 2's point is not on layer 1's plot.
    append(expected, outline(0, 200, 100, 300));
    append(expected, {"P 10 210 *", "P 20 220 *"});
    EXPECT_THAT(steps(callsOfKind(kAquiferKind)), ElementsAreArray(expected));

    run({"layer 2"});
    layout();
    std::vector<std::string> second = outline(500, 500, 600, 600);
    second.push_back("P 550 550 *");
    EXPECT_THAT(steps(callsOfKind(kAquiferKind)), ElementsAreArray(second));
}

TEST_F(Drawing, SuperblockBoxesOnlyWhenAsked) {
    // Line colour 4 and marker size 4 made recognisable in the pen tables.
    DwMn.lineColours.entries[3] = 7;
    DwMn.markerSizes.entries[3] = 3;
    run({"supe", "bwin 0 0 100 50", "xbox 2", "return"});
    layout();
    EXPECT_THAT(callsOfKind(kSuperblockKind), IsEmpty());

    run({"supe", "draw on", "return"});
    layout();
    const auto calls = callsOfKind(kSuperblockKind);
    // Two boxes of side 50 over the window: its left edge and each column's right edge, its
    // bottom edge and the row's top edge, then a marker (type 2, the plus) at each centre.
    EXPECT_THAT(steps(calls),
                ElementsAre("M 0 0", "L 0 50", "M 50 0", "L 50 50", "M 100 0", "L 100 50", "M 0 0",
                            "L 100 0", "M 0 50", "L 100 50", "P 25 25 +", "P 75 25 +"));
    std::vector<double> colours;
    std::vector<double> sizes;
    for (const auto& call : calls) {
        if (call.name == "SETGUIPENCOLOR") colours.push_back(call.values.at(0));
        if (call.name == "DRAWGUIMARKER") sizes.push_back(call.values.at(2));
    }
    // Every line and marker in the colour that colour value 7 has on the display; marker-size
    // value 3 is 10 pixels.
    EXPECT_THAT(colours, Each(static_cast<double>(GssSun.colourMap[6])));
    EXPECT_EQ(colours.size(), 7u);
    EXPECT_THAT(sizes, ElementsAre(10.0, 10.0));
}

// Two layers along the x axis. Layer 1: k = 10, base 0, thickness 10, uniform flow 2 in +x and
// the reference head 8 at the origin, so Phi = 320 - 2x. Layer 2: base -30, thickness 15, and
// inside a polygon over 25 <= x <= 200 a base of -28 (the thickness inherited).
class SectionLines : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        pushPolygon(rectangle(25, -50, 200, 50), "zone2");
        const auto result =
            run({"aquifer", "layer 1",  "perm 10", "base 0",     "thic 10",        "layer 2",
                 "perm 5",  "base -30", "thic 15", "poly zone2", "base 100 0 -28", "layer 1",
                 "return",  "given",    "layer 1", "unif 2 0",   "return",         "reference",
                 "layer 1", "0 0 8",    "layer 2", "0 0 -20",    "return",         "solve"});
        ASSERT_FALSE(result.fatalStop) << result.fatalText;
        // The section as the SECTION module leaves it: 7 points, 50 apart, exaggerated twice.
        Grid.NSEC1 = Grid.NSEC2 = Grid.NSEC3 = kPoints;
        for (int i = 0; i < kPoints; ++i) Grid.SEC[0][static_cast<std::size_t>(i)] = 50.0f * i;
        Grid.VFAC = 2.0f;
        batch::headless().drawLog().clear();
    }

    static constexpr int kPoints = 7;

    // The pen's path: for each polyline its points (abscissa, elevation / VFAC).
    static std::vector<std::vector<std::pair<double, double>>> polylines() {
        std::vector<std::vector<std::pair<double, double>>> lines;
        for (const auto& call : batch::headless().drawLog().calls()) {
            if (call.name == "MOVEGUIPEN") lines.emplace_back();
            if (call.name != "MOVEGUIPEN" && call.name != "DRAWGUILINE") continue;
            if (lines.empty()) ADD_FAILURE() << "a line before the first move";
            lines.back().emplace_back(call.values.at(0), call.values.at(1) / Grid.VFAC);
        }
        return lines;
    }

    // Expects one polyline with the given elevations at the section's abscissae.
    static void expectLine(const std::vector<std::pair<double, double>>& line,
                           const std::vector<double>& elevations, const std::string& what) {
        ASSERT_EQ(line.size(), elevations.size()) << what;
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_EQ(line[i].first, 50.0 * static_cast<double>(i)) << what << " point " << i;
            EXPECT_NEAR(line[i].second, elevations[i], 1e-4) << what << " point " << i;
        }
    }
};

TEST_F(SectionLines, BasesAndTopsFromTheHighestLayerDown) {
    // An element pen of colour 3 and line type 2 before the section.
    dwlinecolor(3);
    dwlinetype(2);
    mndrawsection(1, 2, -150, 0, 150, 0, kTrue, kTrue, kTrue, kFalse, kFalse);
    const auto lines = polylines();
    ASSERT_EQ(lines.size(), 6u) << "base, top and looked-up base of layers 2 and 1";
    const std::vector<double> base2{-30, -30, -30, -30, -28, -28, -28};
    expectLine(lines[0], base2, "base of layer 2");
    expectLine(lines[1], {-15, -15, -15, -15, -13, -13, -13}, "top of layer 2");
    expectLine(lines[2], base2, "looked-up base of layer 2");
    expectLine(lines[3], std::vector<double>(kPoints, 0.0), "base of layer 1");
    expectLine(lines[4], std::vector<double>(kPoints, 10.0), "top of layer 1");
    expectLine(lines[5], std::vector<double>(kPoints, 0.0), "looked-up base of layer 1");
    // The lines in the first colour; the element pen back after them.
    std::vector<double> colours;
    for (const auto& call : batch::headless().drawLog().calls("SETGUIPENCOLOR")) {
        colours.push_back(call.values.at(0));
    }
    EXPECT_EQ(colours.size(), 6u * (kPoints - 1));
    EXPECT_THAT(colours, Each(static_cast<double>(GssSun.colourMap[0])));
    EXPECT_EQ(GssSun.attributes[attribute::kLineColour], GssSun.colourMap[2]);
    EXPECT_EQ(GssSun.attributes[attribute::kLineType], 2);
}

TEST_F(SectionLines, SurfaceIsTheHeadUpToTheTopAndReverseRunsBack) {
    // Unconfined where Phi <= k H^2 / 2 = 500: h = sqrt(2 Phi / k); confined above it:
    // h = (Phi + 500) / (k H), cut to the top 10.
    std::vector<double> surface;
    for (int i = 0; i < kPoints; ++i) {
        const double phi = 320.0 - 2.0 * (-150.0 + 50.0 * i);
        const double head = phi <= 500.0 ? std::sqrt(2.0 * phi / 10.0) : (phi + 500.0) / 100.0;
        surface.push_back(std::min(head, 10.0));
    }
    ASSERT_NEAR(surface[6], 2.0, 1e-12);
    mndrawsection(1, 1, -150, 0, 150, 0, kFalse, kFalse, kFalse, kTrue, kFalse);
    auto lines = polylines();
    ASSERT_EQ(lines.size(), 1u);
    expectLine(lines[0], surface, "surface");

    batch::headless().drawLog().clear();
    mndrawsection(1, 1, -150, 0, 150, 0, kFalse, kFalse, kFalse, kTrue, kTrue);
    lines = polylines();
    ASSERT_EQ(lines.size(), 1u);
    expectLine(lines[0], std::vector<double>(surface.rbegin(), surface.rend()), "reversed");
}

TEST_F(SectionLines, NothingWithoutALineOrALayer) {
    mndrawsection(1, 2, -150, 0, 150, 0, kFalse, kFalse, kFalse, kFalse, kFalse);
    EXPECT_TRUE(polylines().empty());
    // A range from the higher number down to the lower holds no layer; numbers beyond the
    // model's six layers are left out.
    mndrawsection(2, 1, -150, 0, 150, 0, kTrue, kFalse, kFalse, kFalse, kFalse);
    EXPECT_TRUE(polylines().empty());
    mndrawsection(0, 9, -150, 0, 150, 0, kTrue, kFalse, kFalse, kFalse, kFalse);
    EXPECT_EQ(polylines().size(), 6u);
    // One point: a single move, no step to divide.
    batch::headless().drawLog().clear();
    Grid.NSEC1 = 1;
    mndrawsection(1, 1, -150, 0, 150, 0, kTrue, kFalse, kFalse, kFalse, kFalse);
    const auto lines = polylines();
    ASSERT_EQ(lines.size(), 1u);
    expectLine(lines[0], {0.0}, "one point");
}

}  // namespace
}  // namespace zyfon::test
