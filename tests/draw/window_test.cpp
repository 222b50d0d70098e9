// The plot window, the viewport and device coordinates: WINDOW and VIEW as typed, degenerate
// windows, conversions, rounding and the in-window test.
#include "engine/draw/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/draw/drawset.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Commands typed through run and direct calls such as grputwindow work on the same Grid record, so
// tests set the window with one and read it with the other.
class WindowTest : public test::OutputTest {};

TEST_F(WindowTest, WindowSendsTheCornersToTheCanvas) {
    run({"window 0 0 100 50"});
    auto windows = test::drawCalls("SETGUIWINDOW");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_THAT(windows[0].values, ElementsAre(0.0, 0.0, 100.0, 50.0));
    EXPECT_EQ(Grid.SCALE, 1.0f);
    float x1, y1, x2, y2;
    grgetwindow(x1, y1, x2, y2);
    EXPECT_EQ(x2, 100.0f);
    EXPECT_EQ(y2, 50.0f);
}

TEST_F(WindowTest, AZeroBaseAsksForANewLine) {
    // The first line leaves a question open and the second answers it. Exactly one error is
    // expected, so the answer itself must be accepted.
    const auto result = run({"window 0 0 0 50", "w 0 0 10 10"});
    EXPECT_THAT(result.linesOf(batch::Channel::Error),
                ElementsAre("+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++"));
    EXPECT_EQ(Grid.X2, 10.0f);
    EXPECT_THAT(test::drawCalls("SETGUIWINDOW").back().values, ElementsAre(0.0, 0.0, 10.0, 10.0));
}

TEST_F(WindowTest, ALineWithoutCornersEndsTheQuestionInsteadOfAskingForEver) {
    grputwindow(-5.0f, -5.0f, 5.0f, 5.0f);
    // Equal corners fail both tests, and both messages appear, base first. "ret" then holds no
    // corners and ends the question; inputExhausted would be true if the menu had gone on asking
    // until the lines ran out.
    const auto result = run({"window 3 3 3 3", "ret"});
    EXPECT_FALSE(result.inputExhausted);
    EXPECT_THAT(result.text, HasSubstr("+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++\n"
                                       "+++ WINDOW OF ZERO HEIGHT, PLEASE RE-ENTER+++\n"));
    EXPECT_EQ(Grid.X1, -5.0f);
}

TEST_F(WindowTest, ANegativeWindowIsStoredButNotEstablished) {
    grputwindow(0.0f, 0.0f, 10.0f, 10.0f);
    clear();
    // The base is 0 - 10 = -10. The corners are stored even so, which means that code reading Grid
    // can meet X2 below X1 while the canvas still shows the earlier window.
    const auto result = run({"window 10 0 0 50"});
    EXPECT_THAT(result.linesOf(batch::Channel::Error),
                ElementsAre("+++ WINDOW OF NEGATIVE BASE, PLEASE RE-ENTER+++"));
    EXPECT_TRUE(test::drawCalls("SETGUIWINDOW").empty());
    float x1, y1, x2, y2;
    grgetwindow(x1, y1, x2, y2);
    EXPECT_EQ(x1, 10.0f);
    EXPECT_EQ(x2, 0.0f);
    EXPECT_EQ(y2, 50.0f);
}

TEST_F(WindowTest, WindowAlonePrintsAndResendsTheWindow) {
    grputwindow(-200.0f, -200.0f, 200.0f, 200.0f);
    clear();
    const auto result = run({"window"});
    EXPECT_THAT(result.text, HasSubstr("WINDOW X1 Y1 X2 Y2 = -2.00000E+02 -2.00000E+02  "
                                       "2.00000E+02  2.00000E+02\n"));
    EXPECT_EQ(test::drawCalls("SETGUIWINDOW").size(), 1u);
}

TEST_F(WindowTest, ABadNumberStoresNothing) {
    grputwindow(0.0f, 0.0f, 10.0f, 10.0f);
    // The third corner is the bad one. X2 must keep its 10, so nothing may be stored until the
    // whole line has been read.
    const auto result = run({"window 0 0 x 20"});
    EXPECT_THAT(result.text, HasSubstr("+++ILLEGAL COMMAND IN MAIN+++"));
    EXPECT_EQ(Grid.X2, 10.0f);
}

TEST_F(WindowTest, ViewSetsTheViewportOriginAsFractionsOfTheDevice) {
    // The first number is VPSIZE and the others are fractions of 32767, rounded: 0.5 gives 16383.5
    // and so 16384, 0.25 gives 8191.75 and so 8192.
    run({"view 1 0.5 0.25"});
    EXPECT_EQ(Grid.IX1, 16384);
    EXPECT_EQ(Grid.IY1, 8192);
    std::int32_t ix = 0;
    std::int32_t iy = 0;
    // The lower left corner of the window has no offset of its own and must land exactly on the
    // viewport origin.
    grtodevice(Grid.X1, Grid.Y1, ix, iy);
    EXPECT_EQ(ix, 16384);
    EXPECT_EQ(iy, 8192);
    // A missing origin is taken as 0, which also replaces the 16384 left by the line before. The
    // unreadable size in the next command changes nothing.
    run({"view 2 0.5"});
    EXPECT_EQ(Grid.IX1, 0);
    EXPECT_EQ(Grid.VPSIZE, 2.0f);
    run({"view z 0.5 0.5"});
    EXPECT_EQ(Grid.IX1, 0);
    EXPECT_EQ(Grid.VPSIZE, 2.0f);
}

TEST_F(WindowTest, DeviceCoordinatesRoundTripThroughTheWindow) {
    grputwindow(100.0f, 200.0f, 300.0f, 500.0f);
    Grid.IX1 = 10;
    Grid.IY1 = 20;
    std::int32_t ix = 0;
    std::int32_t iy = 0;
    // The offset from the window corner is added to the viewport origin and rounded: 150.4 - 100 +
    // 10 = 60.4 gives 60, and 249.6 - 200 + 20 = 69.6 gives 70.
    grworldtodevice({150.4f, 249.6f}, ix, iy);
    EXPECT_EQ(ix, 60);
    EXPECT_EQ(iy, 70);
    ComplexF back;
    grdevicetoworld(ix, iy, back);
    // The way back starts from whole device units, so it returns 60 - 10 + 100 = 150 and not the
    // original 150.4.
    EXPECT_EQ(back, ComplexF(150.0f, 250.0f));
}

TEST_F(WindowTest, DeviceCoordinatesStayInTheIntegerRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    run({"view 1 1e10 -1e10"});
    ASSERT_EQ(Grid.IX1, kMax);
    ASSERT_EQ(Grid.IY1, -kMax);
    std::int32_t ix = 0;
    std::int32_t iy = 0;
    // Both origins are already at the limit, so adding the offset in 32-bit integers would
    // overflow. The sums have to be limited: y would be -kMax - 100 and stops at the lowest
    // integer.
    grtodevice(Grid.X2, Grid.Y1 - 100.0f, ix, iy);
    EXPECT_EQ(ix, kMax);
    EXPECT_EQ(iy, std::numeric_limits<std::int32_t>::min());
    float x = 0.0f;
    float y = 0.0f;
    // Subtracting the origin gives twice kMax in size, which no 32-bit integer holds, so the
    // difference must be formed in a wider type.
    grdevicetoworldxy(-kMax, kMax, x, y);
    EXPECT_EQ(x, static_cast<float>(-2.0 * kMax) + Grid.X1);
    EXPECT_EQ(y, static_cast<float>(2.0 * kMax) + Grid.Y1);

    // A device width of 1 (a grid file can bring one in) scales the viewport origin by 32767.
    Grid.IDEVX = 1;
    Grid.IX1 = 100000;
    Grid.IY1 = -3;
    DRAWIN();
    // 100000 * 32767 = 3276700000 is above the integer limit of 2147483647 and is held there,
    // while -3 * 32767 = -98301 fits.
    EXPECT_EQ(Grid.IX1, kMax);
    EXPECT_EQ(Grid.IY1, -3 * 32767);
}

TEST(DwroundTest, RoundsHalvesAwayFromZeroAndStaysInRange) {
    EXPECT_EQ(dwround(2.5f), 3);
    EXPECT_EQ(dwround(-2.5f), -3);
    EXPECT_EQ(dwround(2.49f), 2);
    EXPECT_EQ(dwround(-0.5f), -1);
    EXPECT_EQ(dwround(0.49f), 0);
    // Converting a float outside the integer range, or a NaN, to an integer is undefined in C++,
    // so both have to be caught before the conversion.
    EXPECT_EQ(dwround(1.0e30f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(dwround(std::nanf("")), 0);
}

TEST_F(WindowTest, TheDiagonalScalesLengthsAndTheEdgesAreInside) {
    grputwindow(0.0f, 0.0f, 30.0f, 40.0f);
    // The sides 30 and 40 give sqrt(900 + 1600) = 50. A tenth of that is 5, and a length of 25 is
    // half of it.
    EXPECT_EQ(grdiagonal(), 50.0f);
    EXPECT_EQ(grdiagfrac(0.1f), 5.0f);
    EXPECT_EQ(grdiagratio(25.0f), 0.5f);
    EXPECT_TRUE(isTrue(lfgrinwindow({0.0f, 40.0f})));
    EXPECT_TRUE(isTrue(lfgrinwindow({30.0f, 0.0f})));
    EXPECT_FALSE(isTrue(lfgrinwindow({30.0001f, 0.0f})));
    // Each comparison with a NaN is false, so the test must ask whether the point is inside;
    // asking whether it is outside would let a NaN through.
    EXPECT_FALSE(isTrue(lfgrinwindow({std::nanf(""), 1.0f})));
    EXPECT_EQ(rtiny(), 1.0e-25f);
    // 1.0e50 lies far beyond the range of a float, so this limit has to stay a double.
    EXPECT_EQ(dhuge(), 1.0e50);
}

}  // namespace
}  // namespace zyfon
