// The MAP module: curves and point series as typed, the limits, the drawing, and map files saved,
// read back and refused when damaged.
#include "engine/output/map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/draw/window.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test starts from an empty map, because the base fixture's set-up puts the map and drawing
// state back to their start.
class MapTest : public test::OutputTest {
  protected:
    // Enters one curve of three points and one series of a single point, switches plotting on and
    // leaves the menu. Tests that count items, values or drawing calls rely on exactly this input.
    static batch::RunResult enterMap() {
        return run({"map", "curve", "0 0", "10 0", "10 10", "point", "5 5", "plot on", "return"});
    }
};

TEST_F(MapTest, CurvesAndPointSeriesAreStoredAsTyped) {
    grputwindow(-20, -20, 20, 20);
    enterMap();
    EXPECT_EQ(Map.items, 2);
    EXPECT_EQ(Map.curves, 1);
    EXPECT_EQ(Map.pointSeries, 1);
    // Four points of two numbers each.
    EXPECT_EQ(Map.valueCount, 8);
    EXPECT_EQ(Map.itemCounts[0], 3);
    // The sign tells the kinds apart: a curve stores its point count as it is, a point series
    // stores it negated, so -1 is a series of one point.
    EXPECT_EQ(Map.itemCounts[1], -1);
    EXPECT_THAT(Map.window, ElementsAre(-20, -20, 20, 20));
    // Empties the draw log so that the counts below come from mapdraw alone.
    clear();
    mapdraw();
    EXPECT_EQ(test::drawCalls("MOVEGUIPEN").size(), 1u);
    // Three points give one move to the first and a line to each of the other two.
    EXPECT_EQ(test::drawCalls("DRAWGUILINE").size(), 2u);
    auto markers = test::drawCalls("DRAWGUIMARKER");
    ASSERT_EQ(markers.size(), 1u);
    // The marker starts with the point's position and ends with the character code of the plus
    // sign.
    EXPECT_THAT(markers[0].values, ElementsAre(5.0, 5.0, 17.0, double{'+'}));
    EXPECT_EQ(GssSun.attributes[attribute::kLineType], 4);
    EXPECT_EQ(Pens.currentColour, 4);
}

TEST_F(MapTest, APointOfOneNumberIsRefusedAndTheHeaderShownAgain) {
    // The lone 7 is refused, but curve input goes on, so the pair after it is still accepted.
    auto result = run({"map", "curve", "7", "1 2", "retu"});
    EXPECT_THAT(result.text, HasSubstr("7\n+++ILLEGAL COMMAND IN MAP+++\n\\\\\\  Module=MAP" +
                                       std::string(17, ' ') + "Level=1    Routine=INPUT CURVE"));
    EXPECT_EQ(Map.valueCount, 2);
}

TEST_F(MapTest, TheLimitsAreShownAndKept) {
    auto result = run({"map", "maxi", "retu"});
    EXPECT_THAT(result.text, HasSubstr("MAXIMUM NUMBER OF COORDINATES:    10000\n"
                                       "MAXIMUM NUMBER OF ITEMS      :     5000\n"));
    // The limit is set directly instead of typing thousands of curves. Both fields change together
    // because items are the sum of curves and point series.
    Map.items = Map.curves = kMapMaxItems;
    result = run({"map", "curve", "retu"});
    EXPECT_THAT(result.text, HasSubstr("+++MAXIMUM NUMBER OF ITEMS (=CURVES + POINT SERIES) "
                                       "EXCEEDED;\nTHE MAXIMUM IS   5000+++\n"));
    // Without this the item limit would refuse the next curve before the coordinate limit could be
    // reached.
    mapreset();
    run({"map", "curve", "retu"});
    Map.valueCount = kMapMaxValues;
    result = run({"map", "curve", "1 1", "retu"});
    EXPECT_THAT(result.text, HasSubstr("+++MAXIMUM NUMBER OF COORDINATE PAIRS EXCEEDED, THE "
                                       "MAXIMUM IS\n 10000+++\n"));
    // The refused pair must not be counted in the item it was typed for.
    EXPECT_EQ(Map.itemCounts[1], 0);
}

TEST_F(MapTest, TheMapWindowIsShownWithALeadingZero) {
    grputwindow(-200, -200, 200, 200);
    auto result = run({"map", "mapw", "retu"});
    EXPECT_THAT(result.text, HasSubstr("X1,Y1,X2,Y2= -0.200000E+03 -0.200000E+03  0.200000E+03  "
                                       "0.200000E+03\n"));
}

TEST_F(MapTest, SavedMapsReadBackWithoutTheirPlotSetting) {
    enterMap();
    // The reset follows the save in the same run, so the items found after the later read can only
    // come from the file.
    run({"map", "save", "base.map", "rese", "retu"});
    EXPECT_EQ(Map.items, 0);
    EXPECT_FALSE(isTrue(Map.plot));
    // Emptied so that the window check at the end passes only if the window is filled again.
    Map.window = {};
    run({"map", "read", "base.map", "retu"});
    EXPECT_EQ(Map.items, 2);
    EXPECT_EQ(Map.valueCount, 8);
    // Coordinates are stored as x, y pairs, so index 4 is the x of the third point, 10 10.
    EXPECT_EQ(Map.coordinates[4], 10.0f);
    EXPECT_EQ(Map.itemCounts[1], -1);
    // The map was saved with plotting on, yet reading it leaves plotting off.
    EXPECT_FALSE(isTrue(Map.plot));
    EXPECT_THAT(Map.window, ElementsAre(-200, -200, 200, 200));
}

TEST_F(MapTest, ADamagedMapFileIsRefusedAndTheMapKept) {
    enterMap();
    run({"map", "save", "base.map", "retu"});
    std::string bytes = readFile("base.map");
    std::int32_t items = 3;  // three items but the counts of two
    // Overwrites four bytes in place, so the file keeps its length and only the stated count
    // disagrees with the data.
    std::memcpy(bytes.data() + 4 + 28, &items, 4);
    writeFile("bad.map", bytes);
    std::int32_t values = 40002;
    // The same buffer is changed further, so huge.map carries the item count of 3 as well as this
    // value count.
    std::memcpy(bytes.data() + 4 + 16, &values, 4);
    writeFile("huge.map", bytes);
    for (const char* name : {"bad.map", "huge.map"}) {
        auto result = run({"map", "read", name, "retu"});
        EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR IN READING MAP+++\n")) << name;
        // A refused read leaves the entered map in place: still two items and eight values.
        EXPECT_EQ(Map.items, 2);
        EXPECT_EQ(Map.valueCount, 8);
    }
}

TEST_F(MapTest, DrawingNeedsTheSettingItemsAndAWindow) {
    Grid.SCALE = 0.0f;
    mapdraw();
    enterMap();
    // Set again after the commands, so that the draws below see a zero scale whatever the run left
    // there.
    Grid.SCALE = 0.0f;
    Map.plot = kFalse;
    mapdraw();
    EXPECT_TRUE(errorLines().empty());
    Map.plot = kTrue;
    mapdraw();
    // Only the last of the three draws reports an error. With no items, or with plotting off,
    // mapdraw returns silently even though the scale is zero.
    EXPECT_THAT(errorLines(), ElementsAre("+++MISSING WINDOW PARAMETERS IN MAP PLOT+++"));
}

TEST_F(MapTest, LayoutOpensThePlotDrawsTheBaseMapAndWaitsForALine) {
    grputwindow(-20, -20, 20, 20);
    enterMap();
    clear();
    // The second line answers the layout's wait. If it were taken as a command, it would bring up
    // an error with +++.
    auto result = run({"layo", "go on"});
    EXPECT_THAT(result.text, ::testing::Not(HasSubstr("+++")));
    auto names = batch::headless().drawLog().calls();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front().name, "CLOSEGUIDISPLAY");
    EXPECT_EQ(test::drawCalls("DRAWGUILINE").size(), 2u);
    EXPECT_EQ(test::drawCalls("DRAWGUIMARKER").size(), 1u);
    // The pens are reset afterwards: colour 1 and line type 1.
    EXPECT_EQ(Pens.currentColour, 1);
    EXPECT_EQ(GssSun.attributes[attribute::kLineType], 1);
}

TEST_F(MapTest, LayoutDrawsThePolygonOutlinesWhenAsked) {
    run({"polygon", "input square", "0 0", "10 0", "10 10", "0 10", "draw on", "return"});
    clear();
    // The empty line ends the layout's wait.
    run({"layo", ""});
    // The closed outline: a move to the first node and a line to each further node and back.
    EXPECT_EQ(test::drawCalls("MOVEGUIPEN").size(), 1u);
    auto lines = test::drawCalls("DRAWGUILINE");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines.back().values, ElementsAre(0.0, 0.0));
    // The polygon stays in the model; only its drawing is switched off, so the next layout has no
    // lines.
    run({"polygon", "draw off", "return"});
    clear();
    run({"layo", ""});
    EXPECT_TRUE(test::drawCalls("DRAWGUILINE").empty());
}

}  // namespace
}  // namespace zyfon
