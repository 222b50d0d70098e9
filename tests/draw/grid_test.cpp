// The grid record: reset, the no-grid test, quantity kinds and names, the title, the saved window
// and the fit-to-canvas switch.
#include "engine/draw/grid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/draw/window.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tests write fields of the global Grid record directly, next to the functions under test. The
// saved-window test also relies on starting with a saved window of zeros.
class GridRecordTest : public test::OutputTest {};

TEST_F(GridRecordTest, TheResetLeavesNoGridAndEstablishesTheDefaultWindow) {
    // Each field starts at a value that the reset must either change or keep, so a pass cannot
    // come from the starting state: NY has to go from 41 to 0 while ZMAX stays 9.
    Grid.NX = 51;
    Grid.NY = 41;
    Grid.ZMAX = 9.0f;
    Grid.GX1 = 3.0f;
    Grid.LFITCANVAS = kTrue;
    // Moves the selection away from heads, so that LHEAD found set afterwards is the work of the
    // reset.
    grsetkind(3);
    grreset();
    EXPECT_EQ(Grid.NX, 20);
    EXPECT_EQ(Grid.NY, 0);
    // NX is 20 at this point, so a nonzero NX alone does not mean that a grid exists.
    EXPECT_TRUE(isTrue(lfgrnogrid()));
    EXPECT_EQ(Grid.SCALE, 1.0f);
    EXPECT_TRUE(isTrue(Grid.LHEAD));
    EXPECT_FALSE(isTrue(Grid.LPSI));
    // What the reset leaves alone.
    EXPECT_EQ(Grid.ZMAX, 9.0f);
    EXPECT_EQ(Grid.GX1, 3.0f);
    EXPECT_TRUE(isTrue(Grid.LFITCANVAS));
    std::string_view name;
    std::int32_t length = 0;
    getgridstring(name, length);
    EXPECT_EQ(name, "No Grid");
    EXPECT_EQ(length, 7);
    auto windows = test::drawCalls("SETGUIWINDOW");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_THAT(windows[0].values, ElementsAre(-200.0, -200.0, 200.0, 200.0));
    // The front end must hear of the kind as well: it was last told 3 and has to be back at 1.
    EXPECT_EQ(batch::headless().gridType, 1);
}

TEST_F(GridRecordTest, EveryKindSelectsOneFlagAndItsName) {
    // Without sizes the name would be "No Grid" for any kind, so the names can only be tested once
    // a grid exists.
    Grid.NX = 21;
    Grid.NY = 21;
    // The order matters, because kind codes count from 1 and code c is compared with names[c - 1].
    // The loop runs to kGridKinds, so a new kind needs its name here or the loop reads past the
    // end.
    const std::string_view names[] = {"Hydraulic Head",
                                      "Potential",
                                      "Stream Function",
                                      "Surface",
                                      "Base",
                                      "Leakage",
                                      "R-Resistance",
                                      "L-Resistance",
                                      "Surface Head (fistar)",
                                      "Leakage Error",
                                      "Measured Head",
                                      "Error in Head",
                                      "Density",
                                      "Fresh Water Head",
                                      "qx",
                                      "qy",
                                      "qz",
                                      "M-Resistance",
                                      "M-Head"};
    for (std::int32_t code = 1; code <= kGridKinds; ++code) {
        grsetkind(code);
        std::int32_t set = 0;
        // Counting over all kinds shows that the previous flag was cleared: if code 2 left the
        // flag of code 1 standing, the sum would be 2.
        for (std::int32_t k = 1; k <= kGridKinds; ++k) set += isTrue(grkindflag(k)) ? 1 : 0;
        EXPECT_EQ(set, 1) << code;
        std::string_view name;
        std::int32_t length = 0;
        getgridstring(name, length);
        EXPECT_EQ(name, names[code - 1]);
        // The length has no padding in it: "Hydraulic Head" gives 14.
        EXPECT_EQ(length, static_cast<std::int32_t>(names[code - 1].size()));
    }
    // Several flags (only a grid file brings them): the highest code names the grid.
    Grid.LHEAD = kTrue;
    std::string_view name;
    std::int32_t length = 0;
    getgridstring(name, length);
    // The loop ended with the last kind selected, and that flag is still set beside LHEAD, so two
    // flags compete here.
    EXPECT_EQ(name, "M-Head");
}

TEST_F(GridRecordTest, ACodeOutsideTheKindsSelectsHeadsButTheFrontEndHearsIt) {
    for (std::int32_t code : {0, 25}) {
        // Kind 7 is selected first so that LRRES is set and the invalid code has something to
        // clear.
        grsetkind(7);
        grsetkind(code);
        EXPECT_TRUE(isTrue(Grid.LHEAD));
        EXPECT_FALSE(isTrue(Grid.LRRES));
        // The code goes out as given, so the record and the front end can differ: for 25 the
        // record says heads while the front end holds 25.
        EXPECT_EQ(batch::headless().gridType, code);
    }
}

TEST_F(GridRecordTest, TheTitleIsSixteenBlankPaddedCharacters) {
    grsettitle("Dune lake");
    // The buffer is filled with x so that the seven blanks after the nine characters of the name
    // must have been written by grgettitle.
    std::string title(16, 'x');
    grgettitle(title);
    EXPECT_EQ(title, "Dune lake       ");
    // Four characters share one integer, the first in the lowest byte: 68 + 256 * 117 + 65536 *
    // 110 + 16777216 * 101 = 1701737796.
    EXPECT_EQ(Grid.TITLE[0], 'D' + 256 * 'u' + 65536 * 'n' + 16777216 * 'e');
    // The cut after 16 characters falls just behind a blank. That blank stays in the stored title
    // but is dropped when the title is printed.
    grsettitle("A TITLE THAT IS FAR TOO LONG");
    grgettitle(title);
    EXPECT_EQ(title, "A TITLE THAT IS ");

    grprinttitle(1);
    EXPECT_EQ(text(), "PROJECT:  A TITLE THAT IS\n");
    clear();
    grprinttitle(2);
    EXPECT_EQ(text(), "PROJECT:  A TITLE THAT IS\nPROJECT:  A TITLE THAT IS\n");
}

TEST_F(GridRecordTest, TheSavedWindowStartsEmptyAndComesBackWithoutBeingEstablished) {
    // A restore before any save overwrites the current window with zeros.
    grrestorewindow();
    EXPECT_EQ(Grid.X1, 0.0f);
    EXPECT_EQ(Grid.Y2, 0.0f);
    grputwindow(1.0f, 2.0f, 3.0f, 4.0f);
    grsavewindow();
    grputwindow(-1.0f, -2.0f, 30.0f, 40.0f);
    // Empties the call log, so that a SETGUIWINDOW found below could only come from the restore.
    clear();
    grrestorewindow();
    EXPECT_EQ(Grid.X1, 1.0f);
    EXPECT_EQ(Grid.Y2, 4.0f);
    EXPECT_TRUE(test::drawCalls("SETGUIWINDOW").empty());
}

TEST_F(GridRecordTest, ClearingTheGridKeepsEverythingButItsSizes) {
    Grid.NX = 11;
    Grid.NY = 12;
    Grid.ZMAX = 5.0f;
    grcleargrid();
    EXPECT_TRUE(isTrue(lfgrnogrid()));
    EXPECT_EQ(Grid.ZMAX, 5.0f);
}

TEST_F(GridRecordTest, TheWindowFollowsTheCanvasOnlyWhenAsked) {
    const auto result = run({"fitw on", "fitw off", "fitw", "fitw maybe"});
    EXPECT_THAT(result.text, HasSubstr("ZYFON WINDOW WILL BE SYNCRONIZED TO FIT GUI CANVAS\n"));
    EXPECT_THAT(result.text,
                HasSubstr("ZYFON WINDOW WILL REMAIN FIXED (IT WILL NOT BE FIT TO GUI CANVAS)\n"));
    // OFF was the last explicit setting, and the two lines after it must not change the switch.
    EXPECT_FALSE(isTrue(lfgrfitcanvas()));
    // Without ON or OFF the canvas window is taken once and shown, with no error.
    EXPECT_THAT(result.text, HasSubstr("WINDOW X1 Y1 X2 Y2 ="));
    EXPECT_THAT(result.text, ::testing::Not(HasSubstr("+++ILLEGAL")));
    // Four commands give three calls: the two lines without ON or OFF take one each, which leaves
    // one for ON and OFF together.
    EXPECT_EQ(test::drawCalls("FITGUIWINDOW").size(), 3u);
}

}  // namespace
}  // namespace zyfon
