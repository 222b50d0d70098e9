// Pens, markers and primitives, the display driver and the plot settings: what reaches the front
// end's canvas for each pen operation, the colour map and palettes, DRAWSET's refusals and the
// display opening without a reported display size.
#include "engine/draw/pens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/draw/display.h"
#include "engine/draw/drawset.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Opens the display before each test and then reads what the headless front end logged. Tests
// compare whole lists of calls, so the log has to hold nothing but their own.
class PenTest : public test::OutputTest {
  protected:
    void SetUp() override {
        // The order counts: the base set-up prepares the state, DRAWIN opens the display on it,
        // and clear comes last to drop the calls of that opening from the log.
        test::OutputTest::SetUp();
        DRAWIN();
        clear();
    }
    // Returns the names in the order of the calls and leaves none out, so a comparison fails on an
    // extra or misplaced call as well as on a missing one.
    static std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& call : batch::headless().drawLog().calls()) found.push_back(call.name);
        return found;
    }
    // Needs at least one SETGUIPENCOLOR in the log, because back() on an empty vector is
    // undefined. Tests therefore draw a line before they ask for the colour.
    static double lastColour() { return test::drawCalls("SETGUIPENCOLOR").back().values[0]; }
};

TEST_F(PenTest, APolylineIsOneMoveAndAColouredLinePerPoint) {
    // The second argument is the pen operation: 0 moves, 1 draws a line to the point, -1 sets a
    // marker there and 2 sends nothing.
    dwplot({1.5f, 2.25f}, 0);
    dwplot({3.0f, -4.0f}, 1);
    dwplot({0.1f, 0.2f}, 1);
    EXPECT_THAT(names(), ElementsAre("MOVEGUIPEN", "SETGUIPENCOLOR", "DRAWGUILINE",
                                     "SETGUIPENCOLOR", "DRAWGUILINE"));
    auto lines = test::drawCalls("DRAWGUILINE");
    // The expected values are widened from float, since 0.1f as a double is not equal to 0.1. The
    // values 1.5 and 2.25 are exact in both types and can be written plainly.
    EXPECT_THAT(lines[1].values, ElementsAre(double{0.1f}, double{0.2f}));
    EXPECT_THAT(test::drawCalls("MOVEGUIPEN")[0].values, ElementsAre(1.5, 2.25));
    dwplot({0.0f, 0.0f}, 2);
    EXPECT_EQ(names().size(), 5u);
}

TEST_F(PenTest, MarkersTakeTheTypeAndSizeOfTheirTables) {
    // The logged values are x, y, size and character, so type 2 at the starting size appears as 12
    // and a plus sign.
    dwmarkertype(2);
    dwplot({5.0f, 6.0f}, -1);
    auto markers = test::drawCalls("DRAWGUIMARKER");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_THAT(markers[0].values, ElementsAre(5.0, 6.0, 12.0, double{'+'}));
    dwmarkersize(2);
    // Types count from 1, so entries[0] belongs to type 1. Its new code 9 has no character of its
    // own and comes out as a question mark, while size 2 gives 17.
    DwMn.markerTypes.entries[0] = 9;
    dwmarkertype(1);
    dwplot({5.0f, 6.0f}, -1);
    EXPECT_THAT(test::drawCalls("DRAWGUIMARKER")[1].values, ElementsAre(5.0, 6.0, 17.0, '?'));
}

TEST_F(PenTest, ColourValuesMapToTheFrontEndsColourIndices) {
    // The start palette (palette 3) gives colour value 1 the index 8, 2 the index 5, 3 the 3.
    for (auto [value, index] : {std::pair{1, 8}, {2, 5}, {3, 3}, {4, 4}, {7, 7}}) {
        dwlinecolor(value);
        // Each line drawn sends its colour first, which gives lastColour a fresh call to read.
        dwplot({0.0f, 0.0f}, 1);
        EXPECT_EQ(lastColour(), index) << value;
    }
    // With paletteSet off, reopening the display leaves the palette out, and colour value 1 gives
    // index 3 where the palette gave 8.
    DwMn.paletteSet = kFalse;
    DRAWIN();
    dwlinecolor(1);
    dwplot({0.0f, 0.0f}, 1);
    EXPECT_EQ(lastColour(), 3);
}

TEST_F(PenTest, ANegativeColourIsUsedButNotRemembered) {
    dwlinecolor(3);
    // Gives line colour 2 a value that differs from the remembered 3, so the two can be told apart
    // in the log.
    DwMn.lineColours.entries[1] = 6;
    dwlinecolor(-2);
    dwplot({0.0f, 0.0f}, 1);
    EXPECT_EQ(lastColour(), 6);
    // Pen -1 goes back to the remembered colour. Had the call with -2 been remembered, the index
    // would be 6 again.
    dwsetpen(-1);
    dwplot({0.0f, 0.0f}, 1);
    EXPECT_EQ(lastColour(), 3);
    EXPECT_EQ(dwtableindex(11, DwMn.lineColours.entries), 1);
    // Positions count from 1, so the 6 stored in entries[1] is found at 2.
    EXPECT_EQ(dwtableindex(6, DwMn.lineColours.entries), 2);
}

TEST_F(PenTest, BlackAndWhiteIgnoresColoursButRestoringAPenDoesNot) {
    run({"pset", "bw", "retu"});
    EXPECT_EQ(DwMn.deviceName.view(), "DISPLAY ");
    clear();
    dwlinecolor(5);
    dwplot({0.0f, 0.0f}, 1);
    EXPECT_EQ(lastColour(), 1);  // the opening's raw attribute, untouched
    // The request for colour 5 must leave the pen state alone too, not just the canvas. Otherwise
    // a later restore would bring the refused colour back.
    EXPECT_EQ(Pens.currentColour, 1);
    // Restoring a pen takes a path without the black-and-white test, so the colour is mapped again
    // and the index changes from 1 to 8.
    dwsetpen(12);
    dwplot({0.0f, 0.0f}, 1);
    EXPECT_EQ(lastColour(), 8);  // colour value 1 through the palette applied at the opening
}

TEST_F(PenTest, ManualColoursPromptOncePerChangeAndLeaveTheCanvasColour) {
    // Zero differs from colour type 1, so the first page has to prompt. The second page finds type
    // 1 already prompted for and asks nothing.
    Pens.lastPrompted = 0;
    const auto result = run({"pset", "manc on", "retu", "page", "any answer", "page"});
    // First and last occurrence at the same place means at most one prompt. With no prompt both
    // searches return npos and are equal as well, so the next check is needed to prove that there
    // is one.
    EXPECT_EQ(result.text.find("CHANGE PEN (COLOR TYPE=  1), THEN PRESS ENTER\n"),
              result.text.rfind("CHANGE PEN (COLOR TYPE=  1), THEN PRESS ENTER\n"));
    EXPECT_THAT(result.text, HasSubstr("CHANGE PEN (COLOR TYPE=  1), THEN PRESS ENTER\n"));
    // The line "any answer" must be consumed by the prompt. If it were left over, the main menu
    // would read it as a command and complain.
    EXPECT_THAT(result.text, ::testing::Not(HasSubstr("+++ILLEGAL COMMAND IN MAIN+++")));
    // Only the display openings set a canvas colour (the text colour).
    EXPECT_EQ(test::drawCalls("SETGUIPENCOLOR").size(), test::drawCalls("OPENGUIDISPLAY").size());
}

TEST_F(PenTest, TheDisplayTakesItsExtentFromTheReportedSize) {
    Inquiry inquiry{};
    // The longer side takes the full 32767 and the shorter one its share: 32767 * 600 / 800 =
    // 24575.25, cut to 24575. Turning the display on its side swaps the two.
    GssSun.pixelWidth = 800;
    GssSun.pixelHeight = 600;
    dsopen(DwMn.description, inquiry);
    EXPECT_EQ(inquiry[inquiry::kExtentX], 32767);
    EXPECT_EQ(inquiry[inquiry::kExtentY], 24575);
    GssSun.pixelWidth = 600;
    GssSun.pixelHeight = 800;
    dsopen(DwMn.description, inquiry);
    EXPECT_EQ(inquiry[inquiry::kExtentX], 24575);
    EXPECT_EQ(inquiry[inquiry::kExtentY], 32767);
}

TEST_F(PenTest, WithoutADisplaySizeTheDeviceSpansTheWholeExtent) {
    Grid.IDEVX = 0;  // as a grid file can bring it in
    Grid.IX1 = 5;
    // Asks for three text lines, which would normally take height from the plot. Without a display
    // size they get none: lineHeight is 0 and IDEVY keeps the whole extent.
    run({"pset", "text on 3", "retu"});
    clear();
    DRAWIN();
    EXPECT_EQ(Grid.IDEVX, 32767);
    EXPECT_EQ(Grid.IDEVY, 32767);
    // Opening the display rescales the viewport origin by the ratio of new to old device width. An
    // old width of 0 gives no ratio, so the origin stays as it was.
    EXPECT_EQ(Grid.IX1, 5);
    EXPECT_EQ(DwMn.lineHeight, 0);
    // The old display is closed before the new one opens, and the window is set between a save and
    // a restore.
    EXPECT_THAT(names(), ElementsAre("CLOSEGUIDISPLAY", "OPENGUIDISPLAY", "SETGUIPENCOLOR",
                                     "SAVEGUIWINDOW", "SETGUIWINDOW", "RESTOREGUIWINDOW"));
    dwnewpage();
    EXPECT_EQ(Grid.IDEVX, 32767);
}

TEST_F(PenTest, ClosingTwiceClosesTheFrontEndsDisplayOnce) {
    dsclose();
    // The second call finds the display closed and must send nothing.
    dsclose();
    EXPECT_EQ(test::drawCalls("CLOSEGUIDISPLAY").size(), 1u);
}

TEST(PaletteTest, ComponentsAreQuantisedToTheTwelveNamedColours) {
    std::array<std::int32_t, 3> copy{};
    // These values sit at the edges of the levels: 333 is still level 1 and 334 already level 2,
    // while 501 and 751 fall in levels 3 and 4.
    EXPECT_EQ(dslevel(333), 1);
    EXPECT_EQ(dslevel(334), 2);
    EXPECT_EQ(dslevel(501), 3);
    EXPECT_EQ(dslevel(751), 4);
    // Colour numbers count from 1, so colour 2 is held in colourMap[1].
    dspalettecolor(2, {1000, 0, 0}, copy);
    EXPECT_EQ(GssSun.colourMap[1], 1);
    dspalettecolor(2, {1000, 1000, 400}, copy);
    EXPECT_EQ(GssSun.colourMap[1], 14);
    // The copy gets the components as given, with 400 unrounded; the quantised result goes to the
    // colour map alone.
    EXPECT_THAT(copy, ElementsAre(1000, 1000, 400));
}

// Unlike PenTest, this fixture does not open the display in its set-up.
class DrawsetTest : public test::OutputTest {};

TEST_F(DrawsetTest, ThePaletteCodeChoosesTheColoursOfTheNextPage) {
    run({"pset", "palette 2", "retu"});
    // The command only records the palette code. The new page applies it, so without this call the
    // lines below would still show the old colours, such as 8 for value 1 instead of 14.
    dwnewpage();
    clear();
    for (auto [value, index] : {std::pair{1, 14}, {2, 4}, {3, 10}}) {
        dwlinecolor(value);
        dwplot({0.0f, 0.0f}, 1);
        EXPECT_EQ(test::drawCalls("SETGUIPENCOLOR").back().values[0], index);
    }
    // A code above the last palette acts as the last, and the error stream says so.
    const auto beyond = run({"pset", "palette 9", "retu"});
    EXPECT_EQ(Pens.paletteCode, 4);
    EXPECT_EQ(DwMn.palette[0], 1000);
    EXPECT_THAT(beyond.linesOf(batch::Channel::Error),
                ::testing::ElementsAre("+++MAX PALETTE NUMBER (=  4) EXCEEDED; RESET TO MAX+++"));
}

TEST_F(DrawsetTest, OutOfRangeCodesAndTypesAreRefusedAndNothingIsStored) {
    // Within PMHI the code is limited to 2 and the size to 5, so two lines are needed to test
    // both. "lcty 2 5" is in range and is accepted, which shows that the refused "lcty 2 8" before
    // it did not end the menu. "text on 9" is reduced to 7 instead of being dropped.
    const auto result = run({"pset", "pmhi 3 1", "pmhi 1 6", "lcty 2 8", "pmty 1 7", "lcty 2 5",
                             "ldty 0 2", "text on 9", "printer", "", "palette 0", "retu"});
    EXPECT_THAT(result.text, HasSubstr("+++ONLY    2 CODES SUPPORTED+++\n"));
    EXPECT_THAT(result.text, HasSubstr("+++ONLY 5 SIZES SUPPORTED+++\n"));
    EXPECT_THAT(result.text, HasSubstr("+++MAX NUMBER OF TYPES (=7) EXCEEDED+++\n"));
    EXPECT_THAT(result.text, HasSubstr("+++MAX NUMBER OF TYPES (=6) EXCEEDED+++\n"));
    EXPECT_THAT(result.text, HasSubstr("+++ONLY    4 CODES SUPPORTED+++\n"));
    EXPECT_THAT(result.text,
                HasSubstr("+++MAX NUMBER OF LINES (=  7) EXCEEDED; RESET TO MAX+++\n"));
    EXPECT_THAT(result.text, HasSubstr("+++THIS COMMAND IS NO LONGER SUPPORTED+++\n"));
    EXPECT_THAT(result.text, HasSubstr("+++ILLEGAL COMMAND IN DRAWSET+++\n"));
    EXPECT_EQ(DwMn.lineColours.entries[1], 5);
    EXPECT_EQ(DwMn.markerSizes.entries[0], 1);
    EXPECT_EQ(DwMn.markerTypes.entries[0], 1);
    // LDTY was given code 0, which lies below the first of the 4 codes, so the count of line types
    // must not have changed to 2.
    EXPECT_EQ(DwMn.lineTypes.count, 4);
    EXPECT_EQ(DwMn.maxTextLines, 7);
    EXPECT_EQ(Pens.paletteCode, 0);
    // Six refusals, the command no longer carried out and the palette: the empty line shows the
    // menu again without a message.
    EXPECT_EQ(result.linesOf(batch::Channel::Error).size(), 8u);
    EXPECT_THAT(result.linesOf(batch::Channel::Error),
                Contains("+++THIS COMMAND IS NO LONGER SUPPORTED+++"));
}

TEST_F(DrawsetTest, OnOffSettingsAndTheDeviceDescription) {
    run({"pset", "auto off", "page off", "long off", "mouse off", "bw", "retu"});
    EXPECT_FALSE(isTrue(lfdwautoclear()));
    EXPECT_FALSE(isTrue(DwMn.pagePause));
    EXPECT_EQ(DwMn.description[attribute::kFormat], 3);
    EXPECT_EQ(DwMn.description[attribute::kName + 7], ' ');
    EXPECT_FALSE(isTrue(GssSun.mouse));
    // The settings outlast a run, so this starts with auto off. A word that is neither ON nor OFF
    // must leave it there.
    run({"pset", "auto maybe", "retu"});
    EXPECT_FALSE(isTrue(lfdwautoclear()));
}

}  // namespace
}  // namespace zyfon
