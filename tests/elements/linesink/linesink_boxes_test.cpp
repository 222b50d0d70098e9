// Line sinks in superblock boxes: the Taylor and outside series against the direct formula,
// the near lists and their limit, and the work series bounds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/elements/linesink/linesink_boxes.h"
#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/linesink/linesink_record.h"
#include "tests/elements/box_helpers.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon {
namespace {

using test::near;

// Checks the series that stand in for line sinks in superblock boxes against the direct formulas.
// lsboxcoef expands a single element, as a Taylor series inside a box or as an outside series
// beyond its window. lsboxes builds the series of one layer and lists the line sinks too close for
// it in QvLs.boxes; lspotentialbox and lsdischargebox then sum that list directly. Series and list
// together must equal the full sum of the layer, so lsboxes has to run for a box and layer before
// the box sums are used.
class LineSinkBoxes : public test::ElementTest {
  protected:
    // The returned slot is the index into QvLs for the end points and the length.
    static int given(int layer, Complex z1, Complex z2, float rate) {
        LineSinkInput in;
        in.layer = layer;
        in.z1 = ComplexF(z1);
        in.z2 = ComplexF(z2);
        in.rate = rate;
        return lsstore(in);
    }

    // Gives the potential for unit rate and does not look at the stored rate, so the elements
    // compared with it are all given rate 1.
    static Complex direct(int slot, Complex z) {
        return Complex(lspotentialunit(ComplexF(z), QvLs.zls[slot][0], QvLs.zls[slot][1]));
    }
    static Complex directW(int slot, Complex z) {
        ComplexF point(z);
        return Complex(lsdischargeunit(point, QvLs.zls[slot][0], QvLs.zls[slot][1]));
    }
};

TEST_F(LineSinkBoxes, TaylorSeriesMatchesTheElementInsideTheBox) {
    const Complex centre(100.0, 50.0);
    const double radius = 40.0;
    // Elements well away from the box, on several sides (their cut beyond z1 stays away too).
    const int a = given(1, {300.0, 0.0}, {350.0, 80.0}, 1.0f);
    const int b = given(1, {-60.0, 200.0}, {-140.0, 150.0}, 1.0f);
    const int c = given(1, {100.0, -150.0}, {160.0, -170.0}, 1.0f);
    const SuperblockBox box = test::makeBox(1, false, ComplexF(centre), radius, 5000.0f);
    for (const int slot : {a, b, c}) {
        std::vector<Complex> coef(30);
        lsboxcoef(slot, box, coef);
        // The points reach up to 39 from the centre, just inside the radius of 40, where the
        // powers in the series die out most slowly.
        for (const Complex z : {centre, centre + Complex(30.0, 20.0), centre - Complex(25.0, -10.0),
                                centre + Complex(0.0, -39.0)}) {
            const std::string what = "slot " + std::to_string(slot) + test::at(z);
            // Only the real part of the potential is compared, as the imaginary part jumps across
            // the element's cut. The discharge has no such jump there and is compared as a complex
            // number.
            EXPECT_TRUE(near("Phi " + what, test::boxPotential(coef, centre, radius, z).real(),
                             direct(slot, z).real(), 5e-6, 1.0));
            EXPECT_TRUE(near("W " + what, test::boxDischarge(coef, centre, radius, z),
                             directW(slot, z), 2e-5, 0.01));
        }
    }
}

TEST_F(LineSinkBoxes, OutsideSeriesMatchesTheElementBeyondTheWindow) {
    // Both ends lie within 233 of the box centre, well inside the window of 1500, while the test
    // points are 1850 or more away, where the outside series holds.
    const int slot = given(1, {-200.0, 100.0}, {150.0, -50.0}, 1.0f);
    const SuperblockBox box = test::makeBox(9, true, ComplexF(10.0f, 0.0f), 50.0f, 1500.0f);
    std::vector<Complex> coef(30);
    lsboxcoef(slot, box, coef);
    // The first coefficient belongs to the logarithm: the length is sqrt(350^2 + 150^2) = 380.8,
    // so it must be 60.6. Seen from far away the line sink acts like a well with its total
    // discharge.
    EXPECT_TRUE(near("log coefficient L/2pi", coef[0],
                     Complex(QvLs.lslength[slot] / (2.0 * 3.14159265358979), 0.0), 1e-6));
    EXPECT_TRUE(near("constant term", coef[1], Complex(), 1e-6, 1.0));
    for (const Complex z :
         {Complex(2000.0, 0.0), Complex(-1200.0, 1400.0), Complex(0.0, -3000.0)}) {
        EXPECT_TRUE(near("Phi" + test::at(z),
                         test::outsidePotential(coef, {10.0, 0.0}, 1500.0, z).real(),
                         direct(slot, z).real(), 2e-6, 1.0));
    }
}

TEST_F(LineSinkBoxes, SeriesWriteNothingPastTheirWork) {
    const int slot = given(1, {400.0, 0.0}, {420.0, 30.0}, 1.0f);
    constexpr double kGuard = -777.0;
    for (const bool outside : {false, true}) {
        for (const std::size_t n :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{kMaxBoxTerms}}) {
            // Four marked entries follow the n that the span lets the series use. Sizes 1 and 2
            // matter most, since they leave hardly any room beyond the leading terms.
            std::vector<Complex> store(n + 4, Complex(kGuard, kGuard));
            lsboxcoef(slot, test::makeBox(1, outside, {}, 100.0f, 2000.0f),
                      std::span<Complex>(store).first(n));
            for (std::size_t k = n; k < store.size(); ++k) {
                EXPECT_EQ(store[k], Complex(kGuard, kGuard)) << "entry " << k << " of " << n;
            }
        }
    }
}

TEST_F(LineSinkBoxes, SeriesAndNearElementsTogetherGiveTheDirectSum) {
    // Reach 1.5 x length; the box has radius 30 around the origin.
    given(1, {-10.0, 5.0}, {10.0, 5.0}, 2.0f);          // near
    // Length 42.4 gives a reach of 63.6, and the nearest end is 206 from the origin, far beyond
    // reach plus box radius.
    given(1, {200.0, -50.0}, {230.0, -20.0}, 1.5f);     // far
    given(1, {-300.0, 250.0}, {-280.0, 200.0}, -0.7f);  // far
    // Length 20.6 gives a reach of 30.9; the nearest end is 40 from the origin, which is less than
    // 30.9 + 30.
    given(2, {0.0, 40.0}, {5.0, 60.0}, 1.0f);           // near in layer 2
    given(2, {500.0, 500.0}, {520.0, 520.0}, 3.0f);     // far in layer 2
    const SuperblockBox box = test::makeBox(4, false, {}, 30.0f, 5000.0f);
    std::vector<Complex> work(kMaxBoxTerms);
    std::vector<Complex> series1(25), series2(25);
    // Both calls share one work array, so nothing left in it by layer 1 may leak into the series
    // of layer 2.
    ASSERT_TRUE(lsboxes(1, box, work, series1));
    ASSERT_TRUE(lsboxes(2, box, work, series2));
    EXPECT_EQ(QvLs.boxes.nbox[4][1], 1);
    EXPECT_EQ(QvLs.boxes.nbox[4][2], 1);
    for (const Complex z : {Complex(0.0, 0.0), Complex(20.0, -15.0), Complex(-12.0, 25.0)}) {
        const ComplexF zf(z);
        for (const int layer : {1, 2}) {
            const auto& series = layer == 1 ? series1 : series2;
            // The series carries the far line sinks and the box sum adds the near one. An element
            // counted in both, or in neither, would break the match with the layer sum.
            const double viaBoxes = test::boxPotential(series, {}, 30.0, z).real() +
                                    lspotentialbox(4, layer, zf).real();
            EXPECT_TRUE(near("layer " + std::to_string(layer) + test::at(z), viaBoxes,
                             lspotentiallayer(layer, zf).real(), 5e-6, 1.0));
            const Complex wBoxes =
                test::boxDischarge(series, {}, 30.0, z) + Complex(lsdischargebox(4, layer, zf));
            EXPECT_TRUE(near("W layer " + std::to_string(layer) + test::at(z), wBoxes,
                             Complex(lsdischargelayer(layer, zf)), 2e-5, 0.01));
        }
    }
}

TEST_F(LineSinkBoxes, EleventhNearLineSinkOverflowsTheBox) {
    // Even i goes to layer 1 and odd i to layer 2, so slots 1, 3, 5, 7, 9 and 11 are in layer 1
    // and slots 2, 4, 6, 8 and 10 in layer 2.
    for (int i = 0; i < 11; ++i) {
        given(1 + i % 2, {static_cast<double>(i), 0.0}, {static_cast<double>(i), 1.0}, 1.0f);
    }
    const SuperblockBox box = test::makeBox(2, false, {}, 20.0f, 500.0f);
    std::vector<Complex> work(20), series(20);
    ASSERT_TRUE(lsboxes(1, box, work, series));
    clearText();
    // The limit of 10 is shared by all layers of a box. Layer 1 has already taken 6 places, so
    // layer 2 gets 4 and fails on its fifth line sink, slot 10.
    EXPECT_FALSE(lsboxes(2, box, work, series));
    EXPECT_EQ(text(), "+++THE NUMBER OF LINESINKS IN BOX NR    2 EXCEEDS THE MAXIMUMOF   10+++\n");
    EXPECT_EQ(QvLs.boxes.nboxall[2], kMaxNearPerBox);
    EXPECT_EQ(QvLs.boxes.nbox[2][2], 4);
    double expected = 0.0;
    // The four line sinks listed before the overflow stay in the list and are still summed; slot
    // 10 is left out.
    for (const int slot : {2, 4, 6, 8}) expected += direct(slot, {50.0, 0.0}).real();
    EXPECT_TRUE(
        near("near sum", lspotentialbox(2, 2, ComplexF(50.0f, 0.0f)).real(), expected, 1e-6));
}

}  // namespace
}  // namespace zyfon
