// Wells in superblock boxes: the far-field series against the direct sums, the near lists and
// their limit, and the work series bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/elements/well/well_boxes.h"
#include "engine/elements/well/well_influence.h"
#include "engine/elements/well/well_record.h"
#include "tests/elements/box_helpers.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon {
namespace {

using test::near;

// Compares two ways of getting a well's potential and discharge: directly, and through a
// superblock box. wlboxcoef expands one well into series terms; wlboxes goes through one layer,
// adding far wells to that layer's series and putting near ones on the box's list in QvWl.boxes.
// wlpotentialbox and wldischargebox then sum that list directly, so they need wlboxes to have run
// for the same box and layer. Series plus near sum must equal the sum over the whole layer.
class WellBoxes : public test::ElementTest {
  protected:
    // Returns the slot wlstore assigned. Slots count up from 1 in the order of storing, which the
    // overflow test relies on.
    static int given(int layer, Complex z, float q, float rw = 0.3f) {
        WellInput in;
        in.layer = layer;
        in.z = ComplexF(z);
        in.radius = rw;
        in.value = q;
        return wlstore(in).slot;
    }
};

// The well is about 474 from the centre and the farthest point 99, a ratio near 0.21, so 25 terms
// leave a truncation error far below the tolerance.
TEST_F(WellBoxes, TaylorSeriesMatchesTheWellInsideTheBox) {
    const int slot = given(1, {400.0, -250.0}, 1.0f, 0.4f);
    const SuperblockBox box = test::makeBox(1, false, ComplexF(10.0f, 20.0f), 100.0f, 5000.0f);
    std::vector<Complex> a(25);
    wlboxcoef(slot, box, a);
    for (const Complex z :
         {Complex(10.0, 20.0), Complex(90.0, 60.0), Complex(-60.0, -40.0), Complex(10.0, 119.0)}) {
        EXPECT_TRUE(near("Phi" + test::at(z), test::boxPotential(a, {10.0, 20.0}, 100.0, z).real(),
                         wlpotentialunit(ComplexF(z), slot).real(), 2e-6));
        EXPECT_TRUE(near("W" + test::at(z), test::boxDischarge(a, {10.0, 20.0}, 100.0, z),
                         Complex(wldischargeunit(ComplexF(z), QvWl.zw[slot], QvWl.rw[slot])),
                         1e-5));
    }
}

// Outside, the expansion is scaled by the window radius 2000, not the box radius 100. The well
// lies about 361 from the centre and the points at 2476 or more, so the series in inverse powers
// converges.
TEST_F(WellBoxes, OutsideSeriesMatchesTheWellBeyondTheWindow) {
    const int slot = given(1, {300.0, 200.0}, 1.0f);
    const SuperblockBox box = test::makeBox(5, true, ComplexF(0.0f, 0.0f), 100.0f, 2000.0f);
    std::vector<Complex> a(30);
    wlboxcoef(slot, box, a);
    for (const Complex z :
         {Complex(2500.0, 0.0), Complex(-1800.0, 1700.0), Complex(0.0, -4000.0)}) {
        EXPECT_TRUE(near("Phi" + test::at(z), test::outsidePotential(a, {}, 2000.0, z).real(),
                         wlpotentialunit(ComplexF(z), slot).real(), 2e-6));
    }
}

TEST_F(WellBoxes, SeriesWriteNothingPastTheirWork) {
    const int slot = given(1, {400.0, 0.0}, 1.0f);
    constexpr double kGuard = 12345.0;
    for (const bool outside : {false, true}) {
        for (const std::size_t n :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{kMaxBoxTerms}}) {
            // Four guard entries follow the span handed over. The short lengths 1 to 3 catch code
            // that sets its first terms without looking at the size.
            std::vector<Complex> store(n + 4, Complex(kGuard, kGuard));
            wlboxcoef(slot, test::makeBox(1, outside, {}, 100.0f, 2000.0f),
                      std::span<Complex>(store).first(n));
            for (std::size_t k = n; k < store.size(); ++k) {
                EXPECT_EQ(store[k], Complex(kGuard, kGuard)) << "entry " << k << " of " << n;
            }
        }
    }
}

TEST_F(WellBoxes, SeriesAndNearWellsTogetherGiveTheDirectSum) {
    // Reach of a 0.3 m well: 400 x 0.3 = 120; the box has radius 50 around the origin, so wells
    // within 170 of it are near.
    given(1, {20.0, 10.0}, 150.0f);
    // Distance from the origin is about 117: outside the box but within 170, so it is listed as
    // near. The next two, at about 671 and 985, go into the series.
    given(1, {-100.0, 60.0}, 80.0f);
    given(1, {600.0, -300.0}, 200.0f);
    given(1, {-900.0, 400.0}, -50.0f);
    given(2, {30.0, 30.0}, 70.0f);
    given(2, {1000.0, 1000.0}, 90.0f);
    const SuperblockBox box = test::makeBox(3, false, {}, 50.0f, 3000.0f);
    std::vector<Complex> work(kMaxBoxTerms);
    std::vector<Complex> series1(20), series2(20);
    ASSERT_TRUE(wlboxes(1, box, work, series1));
    ASSERT_TRUE(wlboxes(2, box, work, series2));
    // Counted per box and layer, while nboxall adds up the layers: 2 + 1 = 3.
    EXPECT_EQ(QvWl.boxes.nbox[3][1], 2);
    EXPECT_EQ(QvWl.boxes.nbox[3][2], 1);
    EXPECT_EQ(QvWl.boxes.nboxall[3], 3);
    for (const Complex z : {Complex(0.0, 0.0), Complex(30.0, -20.0), Complex(-25.0, 40.0)}) {
        const ComplexF zf(z);
        for (const int layer : {1, 2}) {
            const auto& series = layer == 1 ? series1 : series2;
            // Each well must be in exactly one of the two parts; one in both would count double
            // and one in neither would be lost.
            const double viaBoxes = test::boxPotential(series, {}, 50.0, z).real() +
                                    wlpotentialbox(3, layer, zf).real();
            EXPECT_TRUE(near("layer " + std::to_string(layer) + test::at(z), viaBoxes,
                             wlpotentiallayer(layer, zf).real(), 2e-6));
            const Complex wBoxes =
                test::boxDischarge(series, {}, 50.0, z) + Complex(wldischargebox(3, layer, zf));
            EXPECT_TRUE(near("W layer " + std::to_string(layer) + test::at(z), wBoxes,
                             Complex(wldischargelayer(layer, zf)), 2e-5, 0.01));
        }
    }
}

// The limit of ten holds for all layers of a box together: layer 1 takes six places, so layer 2
// gets four of its five wells in and the call reports failure.
TEST_F(WellBoxes, EleventhNearWellOverflowsTheBox) {
    for (int i = 0; i < 6; ++i) given(1, {static_cast<double>(i), 0.0}, 1.0f);
    for (int i = 0; i < 5; ++i) given(2, {0.0, static_cast<double>(i)}, 2.0f);
    const SuperblockBox box = test::makeBox(1, false, {}, 10.0f, 500.0f);
    std::vector<Complex> work(20), series(20);
    ASSERT_TRUE(wlboxes(1, box, work, series));
    clearText();
    EXPECT_FALSE(wlboxes(2, box, work, series));
    EXPECT_EQ(text(), "+++THE NUMBER OF WELLS IN BOX NR    1 EXCEEDS THE MAXIMUMOF   10+++\n");
    // The lists hold what fitted; the near sums stay within them.
    EXPECT_EQ(QvWl.boxes.nboxall[1], kMaxNearPerBox);
    EXPECT_EQ(QvWl.boxes.nbox[1][2], 4);
    const double sum = wlpotentialbox(1, 2, ComplexF(50.0f, 0.0f)).real();
    double expected = 0.0;
    // Slots 1 to 6 are layer 1, so 7 to 10 are the four layer 2 wells that fitted, each with
    // strength 2.
    for (int slot = 7; slot <= 10; ++slot) {
        expected += 2.0 * wlpotentialunit(ComplexF(50.0f, 0.0f), slot).real();
    }
    EXPECT_TRUE(near("near sum", sum, expected, 1e-6));
}

// Wells beyond the window radius 1000 cannot enter the outside series, so all thirty are listed,
// well past the ten an ordinary box may hold. With none left for the series, the near sum alone
// equals the layer sum.
TEST_F(WellBoxes, OutsidePseudoBoxHasNoLimit) {
    for (int i = 0; i < 30; ++i) given(1, {5000.0 + i, 0.0}, 1.0f);
    const SuperblockBox box = test::makeBox(7, true, {}, 10.0f, 1000.0f);
    std::vector<Complex> work(20), series(20);
    ASSERT_TRUE(wlboxes(1, box, work, series));
    EXPECT_EQ(QvWl.boxes.nbox[7][1], 30);
    EXPECT_TRUE(near("outside near sum", wlpotentialbox(7, 1, ComplexF(4000.0f, 10.0f)).real(),
                     wlpotentiallayer(1, ComplexF(4000.0f, 10.0f)).real(), 1e-6));
}

// Being an outside box lifts the limit on wells but not the one on box numbers. The evaluation
// with the same number gives zero.
TEST_F(WellBoxes, BoxNumberBeyondTheListsIsRefused) {
    given(1, {0.0, 0.0}, 1.0f);
    std::vector<Complex> work(20), series(20);
    EXPECT_FALSE(
        wlboxes(1, test::makeBox(kMaxBoxSlots + 1, true, {}, 10.0f, 100.0f), work, series));
    EXPECT_EQ(wlpotentialbox(kMaxBoxSlots + 1, 1, ComplexF(1.0f, 1.0f)), ComplexF());
}

}  // namespace
}  // namespace zyfon
