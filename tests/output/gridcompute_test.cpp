// Grid set-up and filling: the lattice for the window and the number of increments, its bounds,
// the values against the function gridded, the extremes and what the front end is told.
#include "engine/output/gridcompute.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/command/match.h"
#include "engine/commands/gridmenu.h"
#include "engine/draw/window.h"
#include "engine/files/defaultgrid.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;

// Checks how a grid is built, first in single steps and then as a whole command. The lattice tests
// call grsetup for a window and a point count, then grfill to add a function at each node and
// grminmax to find the extremes; they share storage() and the global Grid record, and the order
// matters because each step uses what the one before left there. The command tests put a typed
// line into Match and let grcompute do all of it, checking the refusals, the saved default grid
// and the calls to the front end.
struct Lattice {
    std::string name;
    float x1, y1, x2, y2;
    // Increments as a user asks for them; the test passes one more, the number of points, to
    // grsetup.
    std::int32_t increments;
    std::int32_t nx, ny;
    // Whether grsetup has to report that it changed the requested count.
    bool message;
};

class LatticeTest : public test::OutputTest, public ::testing::WithParamInterface<Lattice> {};

TEST_P(LatticeTest, FitsTheWindowWithinTheBounds) {
    const Lattice& c = GetParam();
    grputwindow(c.x1, c.y1, c.x2, c.y2);
    clear();
    Grid.NX = c.increments + 1;
    std::int32_t nxout = 0;
    grsetup(storage(), nxout, kGridSide);
    EXPECT_EQ(Grid.NX, c.nx);
    EXPECT_EQ(Grid.NY, c.ny);
    // The row length handed back equals the number of columns, so rows are packed without gaps,
    // even when a side is longer than the 1769 of the square case.
    EXPECT_EQ(nxout, Grid.NX);
    EXPECT_LE(static_cast<std::int64_t>(Grid.NX) * Grid.NY, kMaxGridValues);
    EXPECT_EQ(text().find("NUMBER OF INCREMENTS IS SET TO") != std::string::npos, c.message);
    // The first node has to sit exactly on the window edge. The last may miss it by rounding, at
    // most about 1e-5 of the width, or 0.004 for a window 400 wide.
    EXPECT_EQ(Grid.X[0], c.x1);
    EXPECT_NEAR(Grid.X[static_cast<std::size_t>(Grid.NX - 1)], c.x2,
                1e-5 * std::fabs(c.x2 - c.x1) + 1e-6);
    EXPECT_NEAR(Grid.Y[static_cast<std::size_t>(Grid.NY - 1)], c.y2,
                1e-5 * std::fabs(c.y2 - c.y1) + 1e-6);
    EXPECT_EQ(Grid.GX2, c.x2);
}

// The spacing across also sets the rows: Wide has 1000 / 4999, about 0.2, so a height of 10 gives
// 50 steps and 51 rows. In TallCappedAtTenThousandRows the limit of 10000 rows makes the spacing
// about 10, leaving one step across the width of 10 and so two columns. TallAndNarrow meets the
// row limit first and then gives up one column, 313 to 312, to stay within the storage.
INSTANTIATE_TEST_SUITE_P(
    Windows, LatticeTest,
    ::testing::Values(Lattice{"Default", -200, -200, 200, 200, 20, 21, 21, false},
                      Lattice{"NoIncrements", -200, -200, 200, 200, 0, 2, 2, true},
                      Lattice{"NegativeIncrements", -200, -200, 200, 200, -5, 2, 2, true},
                      Lattice{"BeyondTheStorage", -200, -200, 200, 200, 2000, 1769, 1769, true},
                      Lattice{"TallCappedAtTenThousandRows", 0, 0, 10, 100000, 99, 2, 10000, true},
                      Lattice{"Wide", 0, 0, 1000, 10, 4999, 5000, 51, false},
                      // 10000 rows with the columns of the aspect ratio would be 3,130,000 values.
                      Lattice{"TallAndNarrow", 0, 0, 1, 32.07f, 1999, 312, 10000, true}),
    [](const auto& info) { return info.param.name; });

// The spacing and the aspect ratio come from width and height, so a zero in either could lead to a
// division by zero. Whatever the window, both counts have to end up between 2 and kGridMaxSide.
TEST_F(LatticeTest, AWindowWithoutWidthOrHeightStillGivesALattice) {
    for (auto [x2, y2] : {std::pair{0.0f, 50.0f}, {50.0f, 0.0f}, {0.0f, 0.0f}}) {
        Grid.X1 = Grid.Y1 = 0.0f;
        Grid.X2 = x2;
        Grid.Y2 = y2;
        Grid.NX = 21;
        std::int32_t nxout = 0;
        grsetup(storage(), nxout, kGridSide);
        EXPECT_GE(Grid.NX, 2);
        EXPECT_GE(Grid.NY, 2);
        EXPECT_LE(Grid.NX, kGridMaxSide);
        EXPECT_LE(Grid.NY, kGridMaxSide);
    }
}

TEST_F(LatticeTest, TheMessageNamesThePointCounts) {
    grputwindow(-200, -200, 200, 200);
    Grid.NX = 2001;
    std::int32_t nxout = 0;
    grsetup(storage(), nxout, kGridSide);
    // The 31 spaces put the second count right under the first. Both figures are points, 1769
    // each, cut down from the 2001 requested.
    EXPECT_EQ(text(), "NUMBER OF INCREMENTS IS SET TO   1769 IN X-DIRECTION AND TO\n" +
                          std::string(31, ' ') + "  1769 IN Y-DIRECTION\n");
}

// The product term ties x to y, so swapped or mirrored axes would change the values at the nodes.
float saddle(ComplexF p) {
    return p.real() * p.real() - 0.5f * p.imag() * p.real() + 3.0f;
}
float notANumber(ComplexF p) {
    return p.real() > 0.0f ? std::nanf("") : p.real();
}

TEST_F(LatticeTest, FillingAddsTheFunctionAtEveryNode) {
    grputwindow(-10, -5, 10, 5);
    Grid.NX = 11;
    std::int32_t nxout = 0;
    grsetup(storage(), nxout, kGridSide);
    // The width 20 in 10 steps gives a spacing of 2, and the height 10 then has 5 steps, so 6
    // rows.
    ASSERT_EQ(Grid.NY, 6);
    grfill(storage(), nxout, saddle);
    // The second pass has to add to the first, not replace it. The expected 2 * saddle also holds
    // only if grsetup left the storage at zero.
    grfill(storage(), nxout, saddle);
    for (std::int32_t j = 1; j <= Grid.NY; ++j) {
        for (std::int32_t i = 1; i <= Grid.NX; ++i) {
            ComplexF p(Grid.X[static_cast<std::size_t>(i - 1)],
                       Grid.Y[static_cast<std::size_t>(j - 1)]);
            EXPECT_EQ(storage()[static_cast<std::size_t>((j - 1) * nxout + i - 1)], 2 * saddle(p));
        }
    }
    // The extremes are searched here independently of grminmax. On this lattice the doubled values
    // run from 4, at (2, 5), to 256, at (10, -5).
    float low = 1e30f;
    float high = -1e30f;
    for (std::int32_t i = 0; i < Grid.NX; ++i) {
        for (std::int32_t j = 0; j < Grid.NY; ++j) {
            float v = 2 * saddle({Grid.X[static_cast<std::size_t>(i)],
                                  Grid.Y[static_cast<std::size_t>(j)]});
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    grminmax(storage(), nxout);
    EXPECT_EQ(Grid.ZMIN, low);
    EXPECT_EQ(Grid.ZMAX, high);
    // One progress step per column: ten dots and a row of one.
    EXPECT_THAT(text(), HasSubstr("   0 ..........\n  10 .\n"));
}

TEST_F(LatticeTest, ValuesThatAreNotNumbersNeverBecomeExtremes) {
    grputwindow(-10, -5, 10, 5);
    Grid.NX = 11;
    std::int32_t nxout = 0;
    grsetup(storage(), nxout, kGridSide);
    grfill(storage(), nxout, notANumber);
    grminmax(storage(), nxout);
    // The columns from x = -10 to 0 hold their own x and those to the right hold no number, so the
    // range is -10 to 0 although the last columns scanned have nothing to compare.
    EXPECT_EQ(Grid.ZMIN, -10.0f);
    EXPECT_EQ(Grid.ZMAX, 0.0f);
}

class GridComputeTest : public test::OutputTest {
  protected:
    void SetUp() override {
        test::OutputTest::SetUp();
        readyLayerOne();
    }
    static GridFunctions headsOnly(GridValueFn head) {
        // The braces set every slot to null, so the head function in slot 0 is the only one the
        // caller supplies.
        std::array<GridValueFn, kCallerGridFunctions> caller{};
        caller[0] = head;
        return grfunctions(caller);
    }
    static bool compute(const std::string& line, const GridFunctions& functions) {
        Match.ALINE.assign(line);
        // The line has to be split into words before grcompute, which reads the number of
        // increments from them.
        matchsplit();
        std::int32_t nxout = 0;
        return grcompute(storage(), nxout, kGridSide, functions);
    }
};

TEST_F(GridComputeTest, AComputedGridIsSavedAndAnnounced) {
    grreset();
    clear();
    // The count is taken beforehand and compared as a difference, so earlier announcements do not
    // matter.
    std::size_t announced = test::events("GUIGRIDCHANGED").size();
    ASSERT_TRUE(compute("grid 20", headsOnly(saddle)));
    EXPECT_EQ(Grid.NX, 21);
    EXPECT_EQ(Grid.NY, 21);
    EXPECT_EQ(Grid.DX, 20.0f);
    EXPECT_EQ(Grid.DY, 20.0f);
    // The front end is told the increments, 20, not the 21 points.
    EXPECT_EQ(batch::headless().gridSize, 20);
    EXPECT_EQ(test::events("GUIGRIDCHANGED").size(), announced + 1);
    EXPECT_EQ(test::drawCalls("CLEARGUICONTOURS").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(kDefaultGridFile));
    EXPECT_EQ(std::filesystem::file_size(kDefaultGridFile), 25608u);
    EXPECT_FALSE(isTrue(lfgrnogrid()));
}

TEST_F(GridComputeTest, NothingIsComputedWithoutAWindowANumberOrAFunction) {
    grreset();
    // A scale of 0 stands for a window that was never set; the grreset below brings a usable one
    // back for the next cases.
    Grid.SCALE = 0.0f;
    EXPECT_FALSE(compute("grid 20", headsOnly(saddle)));
    EXPECT_THAT(errorLines(), ::testing::ElementsAre("+++MISSING WINDOW PARAMETERS+++"));
    grreset();
    // An unreadable number and a missing one are told apart by separate flags in Match, and
    // neither computes a grid.
    EXPECT_FALSE(compute("grid x", headsOnly(saddle)));
    EXPECT_TRUE(isTrue(Match.LERROR));
    EXPECT_FALSE(compute("grid", headsOnly(saddle)));
    EXPECT_TRUE(isTrue(Match.LMISSING));
    clear();
    // The caller hands no stream-function function here.
    grsetkind(3);
    EXPECT_FALSE(compute("grid 20", headsOnly(saddle)));
    EXPECT_THAT(errorLines(),
                ::testing::ElementsAre(
                    "+++GRIDS OF Stream Function ARE NOT AVAILABLE YET; NO GRID COMPUTED+++"));
    EXPECT_TRUE(isTrue(lfgrnogrid()));
}

TEST_F(GridComputeTest, SeveralKindsFromAGridFileAreSummed) {
    grreset();
    Grid.LPSI = kTrue;  // with LHEAD
    std::array<GridValueFn, kCallerGridFunctions> caller{};
    caller[0] = saddle;
    caller[2] = saddle;
    ASSERT_TRUE(compute("grid 4", grfunctions(caller)));
    // Node 0 is the lower left corner, where saddle is 40000 - 20000 + 3 = 20003. Both selected
    // kinds use the same function, so their sum is 40006; a kind left out, or one overwriting the
    // other, would give half of it.
    EXPECT_EQ(storage()[0], 2 * saddle({-200.0f, -200.0f}));
}

}  // namespace
}  // namespace zyfon
