// Superblocks: layout, box search, far tests, series and the building through the registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/registry.h"
#include "engine/model/superblock.h"
#include "fake_families.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;

class Superblocks : public ModelTest {
  protected:
    // This sets the parameters directly, without the menu, and returns the status of the layout: 0
    // when accepted and -1 when refused.
    static int layout(float x1, float y1, float x2, float y2, int nx, float tolerance = 1e-5f) {
        QvSb.x1 = x1;
        QvSb.y1 = y1;
        QvSb.x2 = x2;
        QvSb.y2 = y2;
        QvSb.nx = nx;
        QvSb.tolerance = tolerance;
        // The 99 is neither of the statuses expected below, so a layout that never set its status
        // would be noticed.
        int status = 99;
        sblayout(status);
        return status;
    }
};

TEST_F(Superblocks, LayoutOfTwoColumns) {
    ASSERT_EQ(layout(0, 0, 10, 5, 2), 0);
    EXPECT_TRUE(isTrue(lfsbactive()));
    EXPECT_EQ(sbnboxes(), 2);
    // Two columns over a width of 10 give square boxes of side 5, and one row of them fills the
    // height of 5.
    EXPECT_EQ(QvSb.ny, 1);
    EXPECT_EQ(QvSb.w, 5.0f);
    EXPECT_EQ(QvSb.centre[1], ComplexF(2.5f, 2.5f));
    EXPECT_EQ(QvSb.centre[2], ComplexF(7.5f, 2.5f));
    // The outside pseudo-box has the number after the last real box, here 3, and its data sit at
    // that index.
    EXPECT_EQ(QvSb.centre[3], ComplexF(5.0f, 2.5f)) << "the window centre";
    // The radius reaches from the centre of a box to its corner: half the diagonal of a square of
    // side 5, about 3.54.
    EXPECT_NEAR(QvSb.radius, 5.0 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(QvSb.outsideRadius, std::hypot(10.0, 5.0) / 2.0, 1e-5);
    EXPECT_EQ(text(),
              "THE COORDINATES OF THE UPPER RIGHT CORNER OF THE BOX WINDOW\n"
              "ARE   1.00000E+01  5.00000E+00\n");
}

TEST_F(Superblocks, WindowGrowsUpwardToWholeBoxes) {
    ASSERT_EQ(layout(0, 0, 10, 7, 2), 0);
    // A height of 7 needs 7 / 5 = 1.4 rows, rounded up to 2, so the upper edge moves from 7 to 10.
    EXPECT_EQ(QvSb.ny, 2);
    EXPECT_EQ(QvSb.y2, 10.0f);
    EXPECT_THAT(text(), HasSubstr("ARE   1.00000E+01  1.00000E+01"));
    // Boxes are numbered along each row from the bottom: column 2 of row 2 is 2 + 2 = 4. Column 0
    // is outside the window and gives the pseudo-box, 4 + 1 = 5.
    EXPECT_EQ(sbboxindex(2, 2), 4);
    EXPECT_EQ(sbboxindex(0, 2), 5);
}

TEST_F(Superblocks, LayoutRefusals) {
    EXPECT_EQ(layout(0, 0, 10, 5, 0), -1);
    EXPECT_EQ(text(), "+++THE NUMBER OF BOXES MUST BE POSITIVE+++\n");
    EXPECT_FALSE(isTrue(lfsbactive()));

    clearText();
    // Ten columns over 100 make boxes of side 10, and a height of 150 then needs 15 rows, or 150
    // boxes.
    EXPECT_EQ(layout(0, 0, 100, 150, 10), -1);
    EXPECT_EQ(text(), "+++THE TOTAL NUMBER OF BOXES  150 EXCEEDS THE MAXIMUM OF  101\n");
    // A refusal also clears the column and box counts, so no half-made layout remains.
    EXPECT_EQ(QvSb.nx, 0);
    EXPECT_EQ(sbnboxes(), 0);

    // More rows than the row table holds, although the total is allowed.
    clearText();
    // One column of width 1 needs 20 rows, which is within the total of 101 but beyond the 10 rows
    // allowed.
    EXPECT_EQ(layout(0, 0, 1, 20, 1), -1);
    EXPECT_EQ(text(), "+++THE NUMBER OF BOX COLUMNS AND ROWS MUST NOT EXCEED   10+++\n");
    clearText();
    EXPECT_EQ(layout(0, 0, 20, 1, 20), -1);
    EXPECT_THAT(text(), HasSubstr("MUST NOT EXCEED"));

    clearText();
    // A window of zero width is refused with the same message as a negative one.
    EXPECT_EQ(layout(5, 0, 5, 10, 2), -1);
    EXPECT_THAT(text(), HasSubstr("NEGATIVE AREA"));
    EXPECT_FALSE(isTrue(lfsbactive()));
}

TEST_F(Superblocks, BoxOfAPoint) {
    EXPECT_EQ(sbfindbox({3.0f, 3.0f}), 1) << "nothing laid out: the outside pseudo-box";
    // The tolerance is widened to 0.01 so that the points near a border below lie clearly within
    // it or beyond it.
    ASSERT_EQ(layout(0, 0, 10, 7, 2, 0.01f), 0);
    EXPECT_EQ(sbfindbox({2.0f, 2.0f}), 1);
    EXPECT_EQ(sbfindbox({7.0f, 2.0f}), 2);
    EXPECT_EQ(sbfindbox({7.0f, 9.0f}), 4);
    EXPECT_EQ(sbfindbox({5.0f, 2.0f}), 1) << "on the border: the lower column";
    EXPECT_EQ(sbfindbox({5.005f, 2.0f}), 1) << "within the tolerance: still the lower column";
    // This point is 0.02 left of the window, twice the tolerance, and so counts as outside.
    EXPECT_EQ(sbfindbox({-0.02f, 2.0f}), 5);
    EXPECT_EQ(sbfindbox({3.0f, 12.0f}), 5);
}

TEST_F(Superblocks, FarTests) {
    ASSERT_EQ(layout(0, 0, 10, 5, 2), 0);
    const float r = QvSb.radius;
    // Box 1 (centre 2.5, 2.5): far when beyond R + factor * size.
    EXPECT_FALSE(isTrue(lfsbfarpoint(1, {2.5f + r + 0.9f, 2.5f}, 1.0f, 1.0f)));
    EXPECT_TRUE(isTrue(lfsbfarpoint(1, {2.5f + r + 1.1f, 2.5f}, 1.0f, 1.0f)));
    // Outside pseudo-box: far when inside the window by more than the reach.
    EXPECT_TRUE(isTrue(lfsbfarpoint(3, {5.0f, 2.5f}, 1.0f, 1.0f)));
    // The point is 0.5 from the left edge, less than the reach of 1.
    EXPECT_FALSE(isTrue(lfsbfarpoint(3, {0.5f, 2.5f}, 1.0f, 1.0f)));
    // A line by its midpoint; for the outside pseudo-box the central square of side 5.
    EXPECT_TRUE(isTrue(lfsbfarline(1, {9.0f, 0.0f}, {9.0f, 5.0f}, 1.0f, 1.0f)));
    // The midpoint (3, 2.5) is only 0.5 from the centre of box 1.
    EXPECT_FALSE(isTrue(lfsbfarline(1, {3.0f, 0.0f}, {3.0f, 5.0f}, 1.0f, 1.0f)));
    EXPECT_TRUE(isTrue(lfsbfarline(3, {4.5f, 2.5f}, {5.5f, 2.5f}, 0.5f, 1.0f)));
    // The central square runs from x = 2.5 to 7.5, and the midpoint at 1.25 lies outside it.
    EXPECT_FALSE(isTrue(lfsbfarline(3, {1.0f, 2.5f}, {1.5f, 2.5f}, 0.5f, 1.0f)));
}

TEST_F(Superblocks, PolygonAgainstABox) {
    ASSERT_EQ(layout(0, 0, 10, 5, 2), 0);
    Logical in = kFalse;
    Logical contains = kFalse;
    // This polygon lies across x = 5, the border between the two boxes.
    const std::vector<ComplexF> crossing{{4, 1}, {6, 1}, {6, 2}, {4, 2}};
    EXPECT_TRUE(isTrue(sbpolygonbox(1, 4, crossing, {5, 1.5f}, 1.2f, 0.0f, in, contains)));
    const std::vector<ComplexF> small{{2, 2}, {3, 2}, {3, 3}, {2, 3}};
    EXPECT_FALSE(isTrue(sbpolygonbox(1, 4, small, {2.5f, 2.5f}, 0.8f, 0.0f, in, contains)));
    // When the result is false, the two flags tell the cases apart: the polygon lies in the box,
    // or the box lies in the polygon.
    EXPECT_TRUE(isTrue(in));
    EXPECT_FALSE(isTrue(contains));
    // Centre 3.5 from the box's: neither near enough to lie in it nor beyond its radius.
    const std::vector<ComplexF> huge{{-19, -22.5f}, {31, -22.5f}, {31, 27.5f}, {-19, 27.5f}};
    EXPECT_FALSE(isTrue(sbpolygonbox(1, 4, huge, {6, 2.5f}, 35.0f, 0.0f, in, contains)));
    EXPECT_FALSE(isTrue(in));
    EXPECT_TRUE(isTrue(contains));
}

TEST_F(Superblocks, SeriesAndTheirDischarge) {
    ASSERT_EQ(layout(0, 0, 10, 5, 2), 0);
    QvSb.terms = 20;
    auto& box = QvSb.coefficients[1][1];
    auto& outside = QvSb.coefficients[1][3];
    box.fill(Complex());
    outside.fill(Complex());
    // Coefficient 0 is the constant of a real box but the factor of the logarithm for the
    // pseudo-box, so the same 1 gives no discharge in one and -1/d in the other.
    box[0] = 1.0;
    outside[0] = 1.0;
    EXPECT_EQ(sbpotential(1, 1, {1.0, 4.0}), Complex(1.0, 0.0));
    EXPECT_EQ(sbdischarge(1, 1, {1.0, 4.0}), Complex());
    const Complex z(30.0, -12.0);
    const Complex d = z - Complex(5.0, 2.5);
    EXPECT_NEAR(std::abs(sbpotential(3, 1, z) - std::log(d)), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(sbdischarge(3, 1, z) + 1.0 / d), 0.0, 1e-12);

    // W = -dOmega/dz for a full set of coefficients, by a numerical derivative.
    for (int k = 0; k < 20; ++k) {
        // The coefficients are complex, differ from term to term and differ between the two
        // series, so a mixed-up index or a lost imaginary part would change the result.
        box[static_cast<std::size_t>(k)] = Complex(1.0 / (k + 1), 0.5 / (k + 2));
        outside[static_cast<std::size_t>(k)] = Complex(0.3 / (k + 1), -1.0 / (k + 3));
    }
    // A central difference has an error that shrinks with the square of the step, which leaves it
    // well within the bound of 1e-6.
    const double step = 1e-5;
    for (auto [b, at] : {std::pair{1, Complex(1.5, 3.0)}, std::pair{3, Complex(-40.0, 25.0)}}) {
        const Complex derivative =
            (sbpotential(b, 1, at + step) - sbpotential(b, 1, at - step)) / (2.0 * step);
        // The discharge is minus the derivative, so the two must add up to nearly zero.
        EXPECT_NEAR(std::abs(sbdischarge(b, 1, at) + derivative), 0.0,
                    1e-6 * (1.0 + std::abs(derivative)))
            << "box " << b;
    }
}

std::vector<std::string> built;

bool recordBox(int layer, const SuperblockBox& box, std::span<Complex>, std::span<Complex> series) {
    // An entry reads layer/box, with an o for the pseudo-box, as in 1/3o.
    built.push_back(std::to_string(layer) + "/" + std::to_string(box.number) +
                    (box.outside ? "o" : ""));
    series[0] += Complex(box.number, layer);
    // False reports an overflow, here in box 2 of layer 2.
    return !(layer == 2 && box.number == 2);
}

TEST_F(Superblocks, BuildingWalksEveryBoxAndLayerAndStopsAtAnOverflow) {
    static constexpr FamilyEntry kWells = [] {
        FamilyEntry e = emptyFamily(FamilyId::kWell);
        e.boxes.build = recordBox;
        return e;
    }();
    const FamilyTable table = tableOf(kWells);
    ScopedFamilyTable scope(table);
    setLayer(2, 1.0, -20.0, 10.0);
    ASSERT_EQ(layout(0, 0, 10, 5, 2), 0);
    built.clear();
    clearText();
    sbboxing();
    // The false result from 2/2 ends the walk, so 2/3o is missing; the boxes of layer 1 had all
    // been built by then.
    EXPECT_EQ(built, (std::vector<std::string>{"1/1", "1/2", "1/3o", "2/1", "2/2"}));
    // The indices are layer, box and term. The hook adds to the series, so exactly (3, 1) also
    // shows that it began at zero.
    EXPECT_EQ(QvSb.coefficients[1][3][0], Complex(3, 1));
    EXPECT_THAT(text(), HasSubstr("--INITIALIZING SUPERBLOCK DATA--\n"
                                  "  LAYER    1 FOR    3 BOXES\n"));
    // The line for layer 2 is printed although its boxes are not finished.
    EXPECT_THAT(text(), HasSubstr("  LAYER    2 FOR    3 BOXES\n"));
}

}  // namespace
}  // namespace zyfon::test
