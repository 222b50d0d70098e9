// The GRID menu as typed: quantity keywords, title, grid elevation, the error messages, the
// Surfer and ArcInfo submenus and the unit pool after abandoned file names.
#include "engine/commands/gridmenu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/command/match.h"
#include "engine/draw/window.h"
#include "engine/model/mainstate.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The two slopes differ so that swapped axes show: (40, 20) gives 40 + 2 * 20 = 80, while (20, 40)
// would give 100.
float plane(ComplexF p) {
    return p.real() + 2.0f * p.imag();
}

class GridMenuTest : public test::OutputTest {
  protected:
    void SetUp() override {
        test::OutputTest::SetUp();
        readyLayerOne();
    }
    // QvMn is global and the elevation test leaves 12.5 in it, so it is put back to its defaults
    // before the base fixture is torn down; otherwise the next test would start with an elevation
    // set.
    void TearDown() override {
        QvMn = QvMnRecord{};
        test::OutputTest::TearDown();
    }
    // A computed grid of the plane over (0, 0)-(40, 20), saved as the default grid.
    static void computePlane() {
        std::array<GridValueFn, kCallerGridFunctions> caller{};
        caller[0] = plane;
        grputwindow(0, 0, 40, 20);
        // The count of 4 is not an argument of grcompute: it is put in the shared Match line as if
        // typed, and matchsplit has to split that line before the call.
        Match.ALINE.assign("grid 4");
        matchsplit();
        std::int32_t nxout = 0;
        ASSERT_TRUE(grcompute(storage(), nxout, kGridSide, grfunctions(caller)));
        clear();
    }
};

TEST_F(GridMenuTest, KeywordsSelectTheQuantityIncludingTheUnlistedBott) {
    auto result = run({"grid", "pote", "bott"});
    EXPECT_THAT(result.text, HasSubstr("\\\\\\  Module=GRID                Level=1    "
                                       "Routine=INPUT             ///\n"));
    EXPECT_TRUE(isTrue(Grid.LBASE));
    // Both checks belong before the next run, which selects another quantity.
    EXPECT_EQ(batch::headless().gridType, 5);
    run({"grid", "mfhe"});
    EXPECT_TRUE(isTrue(Grid.LMFHEAD));
}

// The four lines between entering the menu and retu leave three messages. The list is compared
// whole, so an extra message or another order fails too.
TEST_F(GridMenuTest, BadLinesAreReportedAtTheNextPrompt) {
    auto result = run({"grid", "grid", "grid x", "xyz", "", "retu"});
    EXPECT_EQ(result.linesOf(batch::Channel::Error),
              (std::vector<std::string>{"+++ILLEGAL OR MISSING PARAMETERS IN GRID+++",
                                        "+++ILLEGAL COMMAND IN GRID+++",
                                        "+++ILLEGAL COMMAND IN GRID+++"}));
}

TEST_F(GridMenuTest, TheTitleIsTypedOnItsOwnLine) {
    auto result = run({"grid", "titl", "  Meadow Creek and its long name", "titl", ""});
    EXPECT_THAT(result.text,
                HasSubstr("++++TITLE MUST BE LESS THAN 17 CHARACTERS; HAS BEEN TRUNCATED+++\n"));
    // The cut counts the leading blanks: two of them and "Meadow Creek a" make the 16 characters
    // kept, and they follow the two blanks the menu writes after the colon.
    EXPECT_THAT(result.text, HasSubstr("PROJECT:    Meadow Creek a\n"));
    run({"titl", "Dune lake"});
    // An empty title line keeps the title, so the one typed in the run before is shown again.
    EXPECT_THAT(run({"titl", ""}).text, HasSubstr("PROJECT:  Dune lake\n"));
}

TEST_F(GridMenuTest, TheGridElevationIsShownAsItWasSet) {
    // Enters GRID, types the given lines and ends with a bare elev, which shows the setting. The
    // setting lasts from one call to the next, so the order of the checks below matters.
    auto shown = [&](std::vector<std::string> lines) {
        lines.insert(lines.begin(), "grid");
        lines.push_back("elev");
        return run(lines).text;
    };
    EXPECT_THAT(shown({}), HasSubstr("ELEVATION FOR GRID IS NOT SET\n"));
    EXPECT_THAT(shown({"elev top"}),
                HasSubstr("ELEVATION FOR GRID IS SET TO THE TOP OF THE LAYER\n"));
    EXPECT_THAT(shown({"elev b"}),
                HasSubstr("ELEVATION FOR GRID IS SET TO THE BASE OF THE LAYER\n"));
    EXPECT_THAT(shown({"elev 12.5"}), HasSubstr("ELEVATION FOR GRID IS SET TO:  1.25000E+01\n"));
    auto bad = shown({"elev twelve", "elev x12"});
    EXPECT_THAT(bad, HasSubstr("+++ILLEGAL COMMAND IN GRID+++"));
    // The refused lines leave the 12.5 set by the call before.
    EXPECT_EQ(QvMn.userLevel, 12.5f);
}

TEST_F(GridMenuTest, GridNComputesAtOnceAndReturnsToTheCaller) {
    computePlane();
    // Four steps over the width of 40 make a spacing of 10, hence 5 points across and 20 / 10 + 1
    // = 3 up. The last of the 15 values, index 14, is the corner (40, 20).
    EXPECT_EQ(Grid.NX, 5);
    EXPECT_EQ(Grid.NY, 3);
    EXPECT_EQ(storage()[14], plane({40.0f, 20.0f}));
}

TEST_F(GridMenuTest, TheSubmenusWriteTheGrids) {
    computePlane();
    // Overwrites all 5 x 3 values, so the 80 expected at the far corner can reach the files only
    // if the grid is brought back first.
    std::fill(storage().begin(), storage().begin() + 15, -1.0f);  // a solve used the storage
    auto result = run({"grid", "swri", "grid", "plane.grd", "retu", "awri", "layo", "grid",
                       "plane.asc", "retu", "writ", "plane.txt", "retu"});
    EXPECT_THAT(result.text, HasSubstr("Routine=SURFER INPUT               ///\n"
                                       "<LAYOUT><GRID><RETURN>\n"));
    EXPECT_THAT(result.text, HasSubstr("Routine=ARCINFO INPUT              ///\n<GRID><RETURN>\n"));
    EXPECT_THAT(result.text, Not(HasSubstr("+++")));
    // The default grid brought the values back before writing.
    EXPECT_THAT(readFile("plane.grd"), HasSubstr("  8.00000E+01\n"));
    EXPECT_THAT(readFile("plane.asc"), HasSubstr("cellsize   1.00000E+01\n"));
    EXPECT_THAT(readFile("plane.txt"), HasSubstr("  4.00000E+01  2.00000E+01  8.00000E+01\n"));
}

TEST_F(GridMenuTest, AbandonedFileNamesGiveTheirUnitsBack) {
    computePlane();
    std::vector<std::string> lines{"grid"};
    // Each round asks for a file name and leaves the question with r. The write after the loop
    // must still get a unit and create its file.
    for (int k = 0; k < 6; ++k) {
        lines.push_back("writ");
        lines.push_back("r");
    }
    lines.insert(lines.end(), {"writ", "last.txt"});
    auto result = run(lines);
    EXPECT_THAT(result.text, Not(HasSubstr("TOO MANY TEMPORARY")));
    EXPECT_TRUE(std::filesystem::exists("last.txt"));
}

}  // namespace
}  // namespace zyfon
