// Area sinks in superblock boxes: the five pieces and the inside term of a listed element against
// the exact unit functions (inside, near the sides, at the corners, far), the series of the far
// pieces through the superblock module against the sums with superblocks off, a solved model with
// superblocks on and off, the per-box counts of CHECK AREL BOX, and the overflow of a box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/areasink/areasink_boxes.h"
#include "engine/elements/areasink/areasink_influence.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/evaluation.h"
#include "engine/model/superblock.h"
#include "tests/elements/areasink/areasink_given.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using ArBoxCorners = std::array<ComplexF, 4>;

const ArBoxCorners kArBoxSquare = {ComplexF(0, 0), ComplexF(1, 0), ComplexF(1, 1), ComplexF(0, 1)};
const ArBoxCorners kArBoxQuad = {ComplexF(-3, -2), ComplexF(4, -1), ComplexF(5, 6),
                                 ComplexF(-2, 3)};

// Largest distance from the corners' mean to a corner.
double arBoxReach(const ArBoxCorners& c) {
    Complex mean;
    for (const ComplexF z : c) mean += Complex(z) / 4.0;
    double r = 0.0;
    for (const ComplexF z : c) r = std::max(r, std::abs(Complex(z) - mean));
    return r;
}

// Bound of what a side's series leaves out at the point, summed over the sides that take it
// (|Z| > 2). With r the reach of the corners from the centre, the side coefficients of the
// doublet and sink densities (0.5 x'^2 and x' along a side of length at most 2r) are below
// |C1| + |C2| + |C3| <= 6 r^2; the far coefficients are 2(|C1| + |C2| + |C3|)/j at most, so the
// terms from Z^-9 on add at most (1/2pi) (12 r^2/9) |Z|^-9/(1 - 1/|Z|) to Omega and
// (1/pi)(2/L)(12 r^2) |Z|^-10/(1 - 1/|Z|) to W. Single precision adds 1e-5 of the largest term.
struct ArSeriesBound {
    double potential = 0.0;
    double discharge = 0.0;
};

ArSeriesBound arSeriesBound(const ArBoxCorners& c, Complex z) {
    const double r = arBoxReach(c);
    ArSeriesBound bound{2e-5 * r * r * (1.0 + std::abs(std::log(std::abs(z) + 1.0))), 2e-5 * r};
    for (std::size_t k = 0; k < 4; ++k) {
        const Complex a(c[k]);
        const Complex b(c[(k + 1) % 4]);
        const double zs = std::abs((2.0 * z - a - b) / (b - a));
        if (zs <= 2.0) continue;
        const double tail = std::pow(zs, -9.0) / (1.0 - 1.0 / zs);
        bound.potential += 12.0 * r * r / 9.0 * tail / (2.0 * std::numbers::pi);
        bound.discharge += 24.0 * r * r / std::abs(b - a) * tail / zs / std::numbers::pi;
    }
    return bound;
}

class AreaSinkBoxes : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        // Four boxes: box 1 is a regular box, box 5 the outside pseudo-box.
        QvSb.boxes = 4;
    }

    // Lists every piece of the element as the only entry of the box for layer 1.
    static void listAllPieces(int box, int entry) {
        QvArRecord& s = QvAr;
        const auto b = static_cast<std::size_t>(box);
        s.arboxtotal[b] = 1;
        s.arboxcount[b] = {};
        s.arboxcount[b][1] = 1;
        if (box == sboutside()) {
            s.aroutsidebox = box;
            s.aroutentry[1] = entry;
            s.aroutnpiece[1] = 5;
            s.aroutpiece[1] = {0, 1, 2, 3, 4, 5};
            s.aroutcheck[1] = kTrue;
            return;
        }
        s.arboxentry[b][1] = entry;
        s.arboxnpiece[b][1] = 5;
        for (std::size_t k = 1; k <= 5; ++k) s.arboxpiece[k][b][1] = static_cast<int>(k);
        s.arboxnear[b][1] = kFalse;
        s.arboxcheck[b][1] = kTrue;
    }
};

// Points relative to the element: inside, on the corners, near the sides, near and far outside.
std::vector<Complex> arBoxPoints(const ArBoxCorners& c) {
    Complex mean;
    for (const ComplexF z : c) mean += Complex(z) / 4.0;
    std::vector<Complex> points{mean, mean + 0.1 * (Complex(c[1]) - mean)};
    for (std::size_t k = 0; k < 4; ++k) {
        const Complex a(c[k]);
        const Complex b(c[(k + 1) % 4]);
        const Complex out = (b - a) * Complex(0.0, -1.0) / std::abs(b - a);  // outward (ccw)
        points.push_back(a);                                                 // on the corner
        points.push_back(a + 0.0004 * (b - a) + 0.0002 * (Complex(c[(k + 3) % 4]) - a));
        points.push_back(0.5 * (a + b) + 0.01 * std::abs(b - a) * out);
        points.push_back(0.5 * (a + b) - 0.01 * std::abs(b - a) * out);
        points.push_back(0.3 * a + 0.7 * b + 0.8 * std::abs(b - a) * out);
        points.push_back(mean + 6.0 * (0.5 * (a + b) - mean));
    }
    return points;
}

TEST_F(AreaSinkBoxes, AllPiecesListedGiveTheExactPhiAndDischarge) {
    for (const ArBoxCorners& corners : {kArBoxSquare, kArBoxQuad}) {
        // A regular box and the outside pseudo-box; the stored nine series terms of a side and
        // the twelve the table holds.
        for (const auto& [box, terms] : {std::pair{1, 9}, std::pair{5, 9}, std::pair{1, 12}}) {
            freshRecord(QvAr);
            QvAr.arsbterms = terms;
            ArBoxCorners ordered = corners;
            arcorners(ordered);
            const double sigma = 0.75;
            const int i = addGivenAreaSink(corners, static_cast<float>(sigma));
            arboxsetup();
            listAllPieces(box, i);
            for (const Complex z : arBoxPoints(ordered)) {
                const ComplexF zf(z);
                const std::string what =
                    "box " + std::to_string(box) + ", " + std::to_string(terms) + " terms" + at(z);
                const ArSeriesBound bound = arSeriesBound(ordered, z);
                const double phi = arpotentialbox(box, 1, zf).real();
                const double expected = sigma * arpotentialunit(zf, i).real();
                EXPECT_LE(std::abs(phi - expected), sigma * bound.potential)
                    << "Phi " << what << ": " << phi << " expected " << expected;
                // W is undefined on a corner. Near one it is the small difference of side terms
                // that grow as 1/distance, in single precision: there neither the pieces nor
                // the direct form hold more than two or three digits.
                if (std::any_of(ordered.begin(), ordered.end(), [&](ComplexF c) {
                        return std::abs(Complex(c) - Complex(zf)) < 0.01 * arBoxReach(ordered);
                    })) {
                    continue;
                }
                const Complex w(ardischargebox(box, 1, zf));
                const Complex wExpected = sigma * Complex(ardischargeunit(zf, i));
                const double tolerance = sigma * bound.discharge + 2e-5 * std::abs(wExpected);
                EXPECT_LE(std::abs(w - wExpected), tolerance)
                    << "W " << what << ": " << w << " expected " << wExpected;
            }
        }
    }
}

// A side series of fewer terms than the table holds: the discharge reads one coefficient past
// them, which must not be one of an element set up earlier with more terms.
TEST_F(AreaSinkBoxes, FewerSeriesTermsKeepNoCoefficientOfAnEarlierElement) {
    QvAr.arsbterms = QvArRecord::kSideFarTerms;
    ArBoxCorners large = kArBoxQuad;
    for (ComplexF& z : large) z *= 300.0f;
    addGivenAreaSink(large);
    arboxsetup();
    // The element replaced by the unit square, set up with nine terms.
    QvAr.nar = 0;
    QvAr.arsbterms = 9;
    const int i = addGivenAreaSink(kArBoxSquare);
    ASSERT_EQ(i, 1);
    arboxsetup();
    listAllPieces(1, i);
    ArBoxCorners ordered = kArBoxSquare;
    arcorners(ordered);
    for (const Complex z : {Complex(3.5, 0.5), Complex(0.5, -2.5), Complex(-2.0, 2.0)}) {
        const ComplexF zf(z);
        const Complex w(ardischargebox(1, 1, zf));
        const Complex expected(ardischargeunit(zf, i));
        EXPECT_LE(std::abs(w - expected),
                  arSeriesBound(ordered, z).discharge + 2e-5 * std::abs(expected))
            << "W" << at(z) << ": " << w << " expected " << expected;
    }
}

// A regular box whose count exceeds its row of ten (lists of an earlier layout, where this box
// was the outside pseudo-box) sums the ten entries of its row and nothing beyond.
TEST_F(AreaSinkBoxes, ACountPastTheRowSumsTheRowOnly) {
    const int i = addGivenAreaSink(kArBoxQuad, 1.5f);
    arboxsetup();
    listAllPieces(1, i);
    const ComplexF z(12.0f, 3.0f);
    const ComplexF one = arpotentialbox(1, 1, z);
    QvArRecord& s = QvAr;
    // The last build took box 17 as the outside pseudo-box; box 5 is a regular box now.
    s.aroutsidebox = 17;
    for (std::size_t b : {5, 6}) {
        for (std::size_t e = 0; e <= kMaxNearPerBox; ++e) {
            s.arboxentry[b][e] = e == 0 ? 0 : i;
            s.arboxnpiece[b][e] = e == 0 ? 0 : 5;
            for (std::size_t k = 1; k <= 5; ++k) s.arboxpiece[k][b][e] = static_cast<int>(k);
            s.arboxnear[b][e] = kFalse;
            s.arboxcheck[b][e] = kTrue;
        }
    }
    s.arboxtotal[5] = 12;
    s.arboxcount[5] = {};
    s.arboxcount[5][1] = 12;
    const ComplexF ten = arpotentialbox(5, 1, z);
    EXPECT_NEAR(ten.real(), 10.0f * one.real(), 1e-5f * std::abs(10.0f * one.real()));
}

TEST_F(AreaSinkBoxes, ANegativeEntrySubtractsWhatThePositiveAdds) {
    const int i = addGivenAreaSink(kArBoxQuad, 2.0f);
    arboxsetup();
    for (const Complex z : {Complex(1.0, 1.5), Complex(12.0, 0.0), Complex(-2.5, 0.0)}) {
        listAllPieces(1, i);
        const ComplexF plus = arpotentialbox(1, 1, ComplexF(z));
        const ComplexF wPlus = ardischargebox(1, 1, ComplexF(z));
        listAllPieces(1, -i);
        EXPECT_EQ(arpotentialbox(1, 1, ComplexF(z)), -plus) << at(z);
        EXPECT_EQ(ardischargebox(1, 1, ComplexF(z)), -wPlus) << at(z);
        // Listed for layer 1 only: layer 2 of the box holds nothing.
        EXPECT_EQ(arpotentialbox(1, 2, ComplexF(z)), ComplexF()) << at(z);
    }
}

TEST_F(AreaSinkBoxes, RadiiOfTheUnitSquare) {
    const int i = addGivenAreaSink(kArBoxSquare, 1.0f);
    arboxsetup();
    // The inner radius is the distance from the centre to the sides, the outer one to the corners.
    EXPECT_FLOAT_EQ(QvAr.arrin[i], 0.5f);
    EXPECT_FLOAT_EQ(QvAr.arrout[i], std::sqrt(0.5f));
}

// A layout of 100 x 100 boxes over the window, with the given area sinks entered by AREL.
std::vector<std::string> arBoxModel(const std::vector<std::string>& elements) {
    std::vector<std::string> lines{"aquifer",   "perm 5",     "thic 10", "base 0", "return",
                                   "reference", "-3000 0 20", "return",  "arel"};
    lines.insert(lines.end(), elements.begin(), elements.end());
    const std::vector<std::string> boxes{
        "return", "superblock", "bwin 0 0 400 400", "xbox 4", "term 30", "solve", "return"};
    lines.insert(lines.end(), boxes.begin(), boxes.end());
    return lines;
}

// What the nine-term side series of a listed element leave out of W: at |Z| = 2 the first term
// dropped is 2^-9 of the side's coefficients, whose W is of order sigma x side length.
double arListedDischargeBound() {
    double bound = 0.0;
    for (int i = 1; i <= QvAr.nar; ++i) {
        const auto e = static_cast<std::size_t>(i);
        const auto& sides = QvAr.arsidelen[e];
        const float longest = *std::max_element(sides.begin(), sides.end());
        bound = std::max(bound, 1e-3 * std::abs(QvAr.arsigma[e]) * longest);
    }
    return bound;
}

// Phi and W with superblocks on against those with them off, over points in every box, on element
// corners and centres and outside the window.
void expectBoxesAgreeWithDirectSums(double phiTolerance) {
    ASSERT_TRUE(isTrue(lfsbactive()));
    std::vector<Complex> points;
    for (double x = 10.0; x < 400.0; x += 43.0) {
        for (double y = 7.0; y < 400.0; y += 47.0) points.emplace_back(x, y);
    }
    points.emplace_back(1200.0, -900.0);
    points.emplace_back(-2500.0, 400.0);
    for (int i = 1; i <= QvAr.nar; ++i) {
        points.push_back(Complex(QvAr.arz[static_cast<std::size_t>(i)][1]));
        points.push_back(Complex(QvAr.arzc[static_cast<std::size_t>(i)]));
    }
    const Complex offCorner(0.3, 0.2);
    std::vector<double> on;
    std::vector<Complex> wOn;
    for (const Complex z : points) {
        on.push_back(mnphi(1, z));
        wOn.push_back(mndischarge(1, z + offCorner));
    }
    const double wBound = arListedDischargeBound();
    sbsetactive(kFalse);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Complex z = points[k];
        EXPECT_TRUE(near("Phi" + at(z), on[k], mnphi(1, z), phiTolerance, 1.0));
        const Complex w = mndischarge(1, z + offCorner);
        EXPECT_LE(std::abs(wOn[k] - w), wBound + 1e-5 * std::abs(w))
            << "W" << at(z + offCorner) << ": " << wOn[k] << " expected " << w;
    }
    sbsetactive(kTrue);
}

TEST_F(AreaSinkBoxes, SeriesAndListsGiveTheSumsWithoutSuperblocks) {
    // Elements from a tenth of a box to two boxes across, in and across boxes, on both sides of
    // the layer; one beyond the window.
    const auto r = run(arBoxModel({"give", "10 10 60 10 60 50 10 50 0.002", "give",
                                   "120 30 260 40 250 170 130 160 -0.001", "give",
                                   "320 320 330 320 330 332 320 332 0.01", "bott", "give",
                                   "30 250 160 230 170 390 20 380 0.0005", "top", "give",
                                   "-600 100 -450 100 -450 300 -600 300 0.001"}));
    EXPECT_THAT(r.text, HasSubstr("--INITIALIZING SUPERBLOCK DATA--"));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvAr.nar, 5);
    // Every box lists what is near it: some, not all of the elements.
    int listed = 0;
    for (int box = 1; box <= 16; ++box) listed += QvAr.arboxcount[static_cast<std::size_t>(box)][1];
    EXPECT_GT(listed, 0);
    EXPECT_LT(listed, 16 * 5);
    // The side series of listed elements hold Phi to about 2^-9 of sigma r^2 (0.01 at most
    // here), the box series to single precision.
    expectBoxesAgreeWithDirectSums(1e-4);
}

TEST_F(AreaSinkBoxes, ASolvedModelHasTheSameHeadsWithSuperblocksOnAndOff) {
    const auto r = run(arBoxModel({"resi", "20 20 140 20 140 120 20 120 100 12", "resi",
                                   "220 210 380 230 370 380 230 360 50 16", "give",
                                   "150 250 190 250 190 300 150 300 0.003"}) +
                       std::vector<std::string>{"iterate 0.00001 5"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvAr.nar, 3);
    ASSERT_NE(QvAr.arsigma[1], 0.0f);
    std::vector<Complex> points;
    for (double x = 5.0; x < 400.0; x += 39.0) {
        for (double y = 3.0; y < 400.0; y += 41.0) points.emplace_back(x, y);
    }
    std::vector<double> on;
    for (const Complex z : points) on.push_back(mnhead(1, z));
    sbsetactive(kFalse);
    for (std::size_t k = 0; k < points.size(); ++k) {
        // The side series of listed elements hold Phi to about 2^-9 of sigma r^2 (sigma ~ 0.03,
        // r ~ 100: 0.5 at most, 0.01 in head over T = 50); heads agree to 1e-4.
        EXPECT_TRUE(near("head" + at(points[k]), on[k], mnhead(1, points[k]), 1e-4, 1.0));
    }
    sbsetactive(kTrue);
    expectBoxesAgreeWithDirectSums(1e-3);
}

TEST_F(AreaSinkBoxes, CheckBoxCountsTheElementsListedForTheBox) {
    // Three small elements in box 1 (lower left), one in box 16 (upper right).
    run(arBoxModel({"give", "10 10 30 10 30 30 10 30 0.001", "give",
                    "50 50 70 50 70 70 50 70 0.001", "give", "20 60 40 60 40 80 20 80 0.001",
                    "give", "350 350 370 350 370 370 350 370 0.001"}));
    ASSERT_TRUE(isTrue(lfsbactive()));
    const auto r = run({"check", "arel", "box 1", "box 16", "box 11", "box 2", "box 5", "box 17",
                        "box 0", "box 102", "return", "return"});
    // A side is near a box when its midpoint lies within the box radius 70.7 plus its length 20
    // of the box centre, the element's logarithm when its first corner does.
    EXPECT_THAT(r.text, HasSubstr("LAYER    1 BOX    1 NR. OF ELEMENTS:     3"));
    EXPECT_THAT(r.text, HasSubstr("LAYER    1 BOX   16 NR. OF ELEMENTS:     1"));
    EXPECT_THAT(r.text, HasSubstr("LAYER    1 BOX   11 NR. OF ELEMENTS:     0"));
    // Box 2 (centre 150, 50): the side x = 70 of the second element, 80.6 away.
    EXPECT_THAT(r.text, HasSubstr("LAYER    1 BOX    2 NR. OF ELEMENTS:     1"));
    // Box 5 (centre 50, 150): the top sides of the second and third elements.
    EXPECT_THAT(r.text, HasSubstr("LAYER    1 BOX    5 NR. OF ELEMENTS:     2"));
    // The outside pseudo-box: the elements with a side midpoint within twice its length (40) of
    // the window's edge, all but the second.
    EXPECT_THAT(r.text, HasSubstr("LAYER    1 BOX   17 NR. OF ELEMENTS:     3"));
    EXPECT_THAT(r.text, HasSubstr("LAYER    1 BOX    0 NR. OF ELEMENTS:     0"));
    EXPECT_THAT(r.text, HasSubstr("BOX NUMBER TOO LARGE, THERE ARE ONLY   17 BOXES\n"
                                  "LAYER    1 BOX  102 NR. OF ELEMENTS:     0"));
}

// A layout refused for too many boxes leaves none laid out: CHECK AREL BOX counts nothing in the
// boxes of the layout built before.
TEST_F(AreaSinkBoxes, CheckBoxPastTheLayoutCountsNothing) {
    run(arBoxModel({"give", "10 10 30 10 30 30 10 30 0.001", "give",
                    "50 50 70 50 70 70 50 70 0.001", "give", "20 60 40 60 40 80 20 80 0.001",
                    "give", "350 350 370 350 370 370 350 370 0.001"}));
    ASSERT_EQ(QvAr.arboxcount[17][1], 3);
    const auto refused =
        run({"superblock", "bwin 0 0 400 4400", "xbox 10", "return", "off", "return"});
    ASSERT_THAT(refused.text, HasSubstr("+++THE TOTAL NUMBER OF BOXES 1100 EXCEEDS THE MAXIMUM"));
    ASSERT_EQ(sboutside(), 1);
    const auto r = run({"check", "arel", "box 17", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("BOX NUMBER TOO LARGE, THERE ARE ONLY    1 BOXES\n"
                                  "LAYER    1 BOX   17 NR. OF ELEMENTS:     0"));
    // The menu's OFF lasts for the process: ON again for the tests after this one.
    run({"superblock", "on", "bwin 0 0 400 400", "xbox 4", "return"});
}

TEST_F(AreaSinkBoxes, AnEleventhNearElementOverflowsTheBox) {
    std::vector<std::string> elements;
    for (int k = 0; k < 11; ++k) {
        const int x = 5 + 8 * k;
        elements.push_back("give");
        elements.push_back(std::to_string(x) + " 5 " + std::to_string(x + 6) + " 5 " +
                           std::to_string(x + 6) + " 11 " + std::to_string(x) + " 11 0.001");
    }
    const auto r = run(arBoxModel(elements));
    EXPECT_THAT(r.text,
                HasSubstr("+++THE NR. OF AREA-SINKS IN BOX NR    1,EXCEEDS THE MAXIMUMOF   10+++"));
    EXPECT_THAT(r.text, HasSubstr("+++SUPERBLOCKS SWITCHED OFF: THE BOXES COULD NOT BE BUILT+++"));
    EXPECT_FALSE(isTrue(lfsbactive()));
    EXPECT_EQ(QvAr.arboxtotal[1], kMaxNearPerBox);
    EXPECT_EQ(QvAr.arboxcount[1][1], kMaxNearPerBox);
}

}  // namespace
}  // namespace zyfon::test
