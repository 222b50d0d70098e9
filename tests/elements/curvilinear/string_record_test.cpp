// Segment geometry and the string store: arcs end at their nodes, their end tangents meet at the
// anchor, the arc map round-trips, straight-line tolerance, the store's layout, hand-over to the
// front end, reset and the fatal limits.
#include "engine/elements/curvilinear/string_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/elements/curvilinear/curvilinear_geometry.h"
#include "engine/numerics/polynomial.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

// The test input is two nodes with the anchor between them. The anchor is where the end tangents
// cross, so it normally lies off the arc and is not a third point to pass through.
struct ArcCase {
    Complex z1;
    Complex anchor;
    Complex z2;
};

// Gentle and strong bends on both sides, on chords of several directions and lengths.
const std::array<ArcCase, 5> kArcCases{{
    {{0.0, 0.0}, {50.0, 20.0}, {100.0, 0.0}},
    {{0.0, 0.0}, {30.0, -10.0}, {100.0, 0.0}},
    {{10.0, 5.0}, {-20.0, 60.0}, {40.0, 90.0}},
    {{-3.0, 2.0}, {1.0, 4.5}, {2.0, -1.0}},
    {{0.0, 0.0}, {0.5, 0.45}, {1.0, 0.0}},  // close to the limit |G| = 1/2
}};

// Runs along the arc from z1 at t = -1 to z2 at t = 1. The anchor of the case plays no part here:
// its effect is already held in bigG and dymima, which must come from cuarcthrough for the same
// nodes.
Complex arcPoint(const ArcCase& c, const Complex& bigG, double dymima, double t) {
    return cusegmentpoint(Complex(t, 0.0), false, bigG, dymima, c.z1, c.z2);
}

// Zero for parallel vectors, but also for opposite ones, so a direction check needs the dot
// product as well.
double cross(Complex a, Complex b) {
    return a.real() * b.imag() - a.imag() * b.real();
}

TEST(SegmentGeometry, AnArcEndsAtItsNodesAndItsEndTangentsMeetAtTheAnchor) {
    for (const ArcCase& c : kArcCases) {
        SCOPED_TRACE(std::to_string(c.anchor.real()) + "," + std::to_string(c.anchor.imag()));
        Complex g;
        double dymima = 0.0;
        double a1 = 0.0;
        double a2 = 0.0;
        cuarcthrough(c.z1, c.anchor, c.z2, g, dymima, a1, a2);
        const double size = std::abs(c.z2 - c.z1);
        // The tolerance grows with the chord, because the cases run from a chord of length 1 to
        // one of 100.
        EXPECT_NEAR(std::abs(arcPoint(c, g, dymima, -1.0) - c.z1), 0.0, 1e-9 * size);
        EXPECT_NEAR(std::abs(arcPoint(c, g, dymima, 1.0) - c.z2), 0.0, 1e-9 * size);
        // Tangent directions from numerical derivatives of the arc at its ends.
        const double h = 1e-6;
        // Both differences step inwards from the ends, so the arc is never evaluated outside -1 to
        // 1, and both point towards increasing t.
        const Complex t1 = arcPoint(c, g, dymima, -1.0 + h) - arcPoint(c, g, dymima, -1.0);
        const Complex t2 = arcPoint(c, g, dymima, 1.0) - arcPoint(c, g, dymima, 1.0 - h);
        const Complex toAnchor1 = c.anchor - c.z1;
        // Taken from the anchor to z2, not the reverse, so that it runs in the direction of travel
        // like t2.
        const Complex toAnchor2 = c.z2 - c.anchor;
        // Divided by both lengths, the cross product is the sine of the angle between tangent and
        // anchor line, so 1e-4 is a bound in radians whatever the chord length.
        EXPECT_NEAR(cross(t1, toAnchor1) / (std::abs(t1) * std::abs(toAnchor1)), 0.0, 1e-4);
        EXPECT_NEAR(cross(t2, toAnchor2) / (std::abs(t2) * std::abs(toAnchor2)), 0.0, 1e-4);
        EXPECT_GT((t1 * std::conj(toAnchor1)).real(), 0.0);  // the same way, not opposite
        EXPECT_GT((t2 * std::conj(toAnchor2)).real(), 0.0);
    }
}

TEST(SegmentGeometry, TheArcMapRoundTrips) {
    for (const ArcCase& c : kArcCases) {
        Complex g;
        double dymima = 0.0;
        double a1 = 0.0;
        double a2 = 0.0;
        cuarcthrough(c.z1, c.anchor, c.z2, g, dymima, a1, a2);
        for (const double lambda : {-1.0, -0.7, -0.2, 0.0, 0.35, 0.9, 1.0}) {
            SCOPED_TRACE(lambda);
            const Complex z = cuarcpoint(Complex(lambda, 0.0), g, dymima, c.z1, c.z2);
            const Complex zl = zlocal(z, c.z1, c.z2);
            // The inverse of the arc map is a plain quadratic and needs no dymima. At the nodes zl
            // is -1 or 1, so the G term vanishes and lambda equals zl. In the last case G = 0.45i,
            // and lambda = 0 gives zl = 0.627i: 0.627i + 0.45i * (-0.393 - 1) = 0.
            const Complex back = zl + g * (zl * zl - 1.0);
            EXPECT_NEAR(back.real(), lambda, 1e-9);
            EXPECT_NEAR(back.imag(), 0.0, 1e-9);
        }
    }
}

TEST(SegmentGeometry, AnchorEdgeCases) {
    Complex g;
    double dymima = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    // On the chord: the small arc of Y = 0.00001.
    cuarcthrough({0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, g, dymima, a1, a2);
    // The anchor is the chord midpoint, X = 0, so the angle at z1 is atan(Y / (1 + X)) with Y
    // raised from 0 to 0.00001.
    EXPECT_DOUBLE_EQ(a1, std::atan(0.00001));
    EXPECT_TRUE(std::isfinite(g.real()) && std::isfinite(g.imag()));
    // X = 1 or -1 exactly both become 1.00001.
    cuarcthrough({-1.0, 0.0}, {1.0, 1.0}, {1.0, 0.0}, g, dymima, a1, a2);
    // With X = 1.00001 and Y = 1 the angle is atan(1 / (1 + 1.00001)). The next case has X = -1,
    // where 1 + X would be 0 without the replacement, and it must give the same angle.
    EXPECT_DOUBLE_EQ(a1, std::atan(1.0 / 2.00001));
    cuarcthrough({-1.0, 0.0}, {-1.0, 1.0}, {1.0, 0.0}, g, dymima, a1, a2);
    EXPECT_DOUBLE_EQ(a1, std::atan(1.0 / 2.00001));
    // A symmetric anchor: equal angles, G = i y/2, DYMIMA 1 once y exceeds 1.
    for (const double y : {0.3, 0.9, 1.5}) {
        // The nodes are -1 and 1, so local and global coordinates coincide and y is directly the
        // local height of the anchor.
        cuarcthrough({-1.0, 0.0}, {0.0, y}, {1.0, 0.0}, g, dymima, a1, a2);
        EXPECT_DOUBLE_EQ(a1, a2);
        EXPECT_NEAR(g.real(), 0.0, 1e-12);
        EXPECT_NEAR(g.imag(), y / 2.0, 1e-12);
        if (y > 1.0) {
            EXPECT_EQ(dymima, 1.0);
        }
    }
}

TEST(SegmentGeometry, NearPastEndAngleAndSectorTests) {
    Complex g;
    double dymima = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    const Complex z1(0.0, 0.0);
    const Complex z2(10.0, 0.0);
    cuarcthrough(z1, {5.0, 2.0}, z2, g, dymima, a1, a2);
    Complex nearest;
    double distance = 0.0;
    // The point lies beyond z2, so the nearest point is the node itself, at sqrt(3*3 + 4*4) = 5,
    // inside the limit of 6.
    EXPECT_TRUE(isTrue(lfcunearelement({13.0, 4.0}, z1, z2, g, dymima, nearest, distance, 6.0)));
    EXPECT_EQ(nearest, z2);
    EXPECT_DOUBLE_EQ(distance, 5.0);
    // The distance to z1 is again 5 but the limit is now 5 too: the comparison is strict. The
    // nearest point is still filled in when the answer is false.
    EXPECT_FALSE(isTrue(lfcunearelement({-3.0, -4.0}, z1, z2, g, dymima, nearest, distance, 5.0)));
    EXPECT_EQ(nearest, z1);

    // A marker value, to show that a false answer leaves the projected point untouched.
    Complex projected(-1.0, -1.0);
    EXPECT_FALSE(isTrue(lfcupastend({10.0004, 3.0}, z1, z2, projected)));  // Re Z = 1.00008
    EXPECT_EQ(projected, Complex(-1.0, -1.0));
    // Here Re Z = 2 * 10.001 / 10 - 1 = 1.0002, so the threshold lies between 1.00008 and 1.0002.
    // The result is the foot of the point on the chord's extension.
    EXPECT_TRUE(isTrue(lfcupastend({10.001, 3.0}, z1, z2, projected)));
    EXPECT_NEAR(std::abs(projected - Complex(10.001, 0.0)), 0.0, 1e-12);

    // The limit is compared with the angle in radians between the two segments at z2: pi when
    // going straight on, and pi/2 = 1.571 for the turn below, which falls just short of 1.6.
    EXPECT_TRUE(isTrue(lfcuangleok({20.0, 0.0}, z1, z2, 1.6)));   // straight on
    EXPECT_FALSE(isTrue(lfcuangleok({10.0, 5.0}, z1, z2, 1.6)));  // a right-angle turn

    struct SectorCase {
        Complex zb;
        std::int32_t sector;
    };
    // The samples fit sectors of 45 degrees around za, measured from the direction z1 to z2: 5, 4,
    // 3, 2 going up from 0 to 180 degrees and 6, 7, 8, 1 going down. Two cases stand apart: zb
    // equal to za gives 1, and zb straight behind gives 3, although its neighbours at 153 and -153
    // degrees give 2 and 1.
    const Complex za(3.0, 0.0);
    for (const SectorCase& s : std::vector<SectorCase>{{za, 1},
                                                       {{5.0, 0.0}, 5},
                                                       {{1.0, 0.0}, 3},
                                                       {{3.0 + std::cos(-1.0), std::sin(-1.0)}, 7},
                                                       {{3.0, 1.0}, 3},
                                                       {{4.0, 1.5}, 4},
                                                       {{2.0, 0.5}, 2},
                                                       {{4.0, -0.5}, 6},
                                                       {{2.0, -2.0}, 8},
                                                       {{2.0, -0.5}, 1}}) {
        EXPECT_EQ(cusector(z1, z2, za, s.zb), s.sector) << s.zb;
    }
}

// Some tests turn the draw flag on, which a reset keeps: back off, as a run starts with it.
class StringStore : public ElementTest {
  protected:
    void TearDown() override {
        QvSt.draw = kFalse;
        ElementTest::TearDown();
    }
};

std::vector<std::int32_t> codesOf(const std::string& key) {
    return {key.begin(), key.end()};
}

// Opens a new string without segments; the lfstaddsegment calls that follow add to it until the
// next newString.
void newString(const std::string& key, Logical open = kTrue) {
    const auto codes = codesOf(key);
    lfstsetstring(codes, static_cast<std::int32_t>(codes.size()), open);
}

TEST_F(StringStore, SegmentsChainAndTheFirstTipStoresTwoPoints) {
    QvSt.stol = 0.0001;
    newString("A");
    Complex start(0.0, 0.0);
    Complex anchor(99.0, 99.0);
    lfstaddsegment(kTrue, start, {10.0, 0.0}, anchor);
    EXPECT_EQ(anchor, Complex(5.0, 0.0));  // a TIP's anchor is the chord midpoint
    // The start is an in-out argument: it counts only for a string's first segment, and later ones
    // get it overwritten.
    Complex wrongStart(-50.0, 7.0);
    Complex arcAnchor(15.0, 5.0);
    lfstaddsegment(kFalse, wrongStart, {20.0, 0.0}, arcAnchor);
    EXPECT_EQ(wrongStart, Complex(10.0, 0.0));  // replaced by the previous end
    // Neighbouring segments share a node, so two segments need three points.
    EXPECT_EQ(ststgetnpoint(1), 3);
    EXPECT_EQ(ststgetnseg(1), 2);
    EXPECT_TRUE(isTrue(ststgettip(1)));
    EXPECT_TRUE(isTrue(ststgetstraight(1)));
    EXPECT_FALSE(isTrue(ststgettip(2)));
    EXPECT_FALSE(isTrue(ststgetstraight(2)));
    EXPECT_NE(ststgetbigg(2), Complex(0.0, 0.0));

    newString("B");
    // Points of all strings lie in one sequence: A holds 1 to 3, so B begins at 4. Segment data
    // are addressed by the segment's start point, hence 4 and 5 below, not 1 and 2.
    EXPECT_EQ(ststgetptr(2), 4);
    Complex s2(0.0, 100.0);
    Complex onLine(5.0, 100.0 + 0.009);  // offset 0.0009 chord lengths
    lfstaddsegment(kFalse, s2, {10.0, 100.0}, onLine);
    EXPECT_TRUE(isTrue(ststgetstraight(4)));
    EXPECT_EQ(ststgetbigg(4), Complex(0.0, 0.0));
    EXPECT_EQ(ststgetdymima(4), 0.0);
    EXPECT_NEAR(std::abs(onLine - Complex(5.0, 100.0)), 0.0, 1e-12);  // moved onto the chord
    Complex offLine(15.0, 100.0 + 0.011);                             // 0.0011 chord lengths
    // Left at its default, since the call replaces it with (10, 100); the chord is therefore 10
    // long and the offset 0.011 / 10.
    Complex s3;
    lfstaddsegment(kFalse, s3, {20.0, 100.0}, offLine);
    EXPECT_FALSE(isTrue(ststgetstraight(5)));
    EXPECT_EQ(offLine, Complex(15.0, 100.011));
}

TEST_F(StringStore, NegativeToleranceKeepsEveryCuSegmentCurved) {
    QvSt.stol = QvStRecord::kToleranceAtStart;
    ASSERT_LT(QvSt.stol, 0.0);
    newString("C");
    Complex start(0.0, 0.0);
    // The anchor is practically on the chord, yet no offset can be below a negative limit.
    Complex anchor(5.0, 1e-9);
    lfstaddsegment(kFalse, start, {10.0, 0.0}, anchor);
    EXPECT_FALSE(isTrue(ststgetstraight(1)));
    std::array<std::int32_t, 32> codes{};
    std::int32_t length = 0;
    Logical open = kFalse;
    double tolerance = 0.0;
    std::int32_t segments = 0;
    stsendstring(1, codes, length, open, tolerance, segments);
    EXPECT_EQ(tolerance, -0.0001);
    EXPECT_EQ(length, 1);
    EXPECT_TRUE(isTrue(open));
    EXPECT_EQ(segments, 1);
    EXPECT_EQ(codes[0], 'C');
    // Places after the key's length come back as blanks.
    EXPECT_EQ(codes[1], ' ');
}

TEST_F(StringStore, StrongArcsKeysResetAndRemoval) {
    QvSt.stol = 0.0001;
    newString(std::string(32, 'K'), kFalse);
    Complex start(0.0, 0.0);
    // Local height 2 * 8 / 10 = 1.6, above 1, which makes this a strong arc.
    Complex anchor(5.0, 8.0);
    lfstaddsegment(kFalse, start, {10.0, 0.0}, anchor);
    EXPECT_EQ(ststgetdymima(1), 1.0);
    std::array<std::int32_t, 32> codes{};
    std::int32_t length = 0;
    // Preset to the opposite of the expected answer, so that the check fails if the call leaves it
    // alone.
    Logical open = kTrue;
    double tolerance = 0.0;
    std::int32_t segments = 0;
    stsendstring(1, codes, length, open, tolerance, segments);
    EXPECT_EQ(length, 32);
    EXPECT_FALSE(isTrue(open));
    Logical tip = kTrue;
    Complex a;
    Complex b;
    Complex c;
    stsendsegment(1, 1, tip, a, b, c);
    EXPECT_FALSE(isTrue(tip));
    EXPECT_EQ(b, Complex(10.0, 0.0));
    std::int32_t n = 0;
    EXPECT_TRUE(isTrue(lfstfindkey(StringKey(std::string(32, 'K')), n)));
    EXPECT_EQ(n, 1);
    // Keys match as a whole; a shorter key of the same letters is not found.
    EXPECT_FALSE(isTrue(lfstfindkey(StringKey("K"), n)));

    stremovelast();
    // The second removal meets an empty store and must leave the count at 0, not -1.
    stremovelast();
    EXPECT_EQ(ststgetnstr(), 0);
    stsetsync(kFalse);
    QvSt.draw = kTrue;
    streset();
    EXPECT_TRUE(isTrue(stgetsync()));
    EXPECT_TRUE(isTrue(QvSt.draw));
    // The starting tolerance is -0.0001, so this shows that a reset does not bring that value
    // back.
    EXPECT_EQ(stgettol(), 0.0001);
}

// A straight segment is a move and a line; an arc 201 points from its start to its end, all on
// the arc; nothing is drawn while the draw flag is off.
TEST_F(StringStore, DrawingFollowsTheSegments) {
    QvSt.stol = 0.0001;
    QvSt.draw = kFalse;  // a reset keeps the flag: an earlier test may have left it on
    newString("D");
    Complex start(0.0, 0.0);
    Complex anchor;
    lfstaddsegment(kTrue, start, {10.0, 0.0}, anchor);
    Complex arcAnchor(15.0, 4.0);
    lfstaddsegment(kFalse, start, {20.0, 0.0}, arcAnchor);
    auto& log = batch::headless().drawLog();
    // The log is shared by the whole run, so it is emptied before each drawing that is counted.
    log.clear();
    stdraw(1);
    EXPECT_TRUE(log.calls("MOVEGUIPEN").empty() && log.calls("DRAWGUILINE").empty());
    QvSt.draw = kTrue;
    log.clear();
    stdraw(1);
    const auto moves = log.calls("MOVEGUIPEN");
    const auto lines = log.calls("DRAWGUILINE");
    // These are ASSERTs because the element accesses below rely on the sizes. The arc's first
    // point is its move, which leaves 200 of its 201 points as lines.
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_EQ(lines.size(), 1u + 200u);
    EXPECT_EQ(moves[1].values, (std::vector<double>{10.0, 0.0}));
    EXPECT_EQ(lines.back().values, (std::vector<double>{20.0, 0.0}));
    const Complex g = ststgetbigg(2);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Complex zl =
            zlocal({lines[i].values[0], lines[i].values[1]}, {10.0, 0.0}, {20.0, 0.0});
        // The inverse arc map turns a point of the arc into a real lambda, so the imaginary part
        // measures the departure from the arc.
        EXPECT_NEAR((zl + g * (zl * zl - 1.0)).imag(), 0.0, 1e-5) << i;  // on the arc
    }
}

TEST_F(StringStore, TheStoreLimitsEndInTheFatalReport) {
    for (int s = 1; s <= QvStStorRecord::kMaxStrings; ++s) newString("S" + std::to_string(s));
    EXPECT_THROW(newString("ONE MORE"), batch::FatalStop);
    EXPECT_EQ(ststgetnstr(), QvStStorRecord::kMaxStrings + 1);  // counted before the key failed
    // Clears the count left one too high by the failed string before the point limit is tried.
    streset();
    newString("LONG");
    Complex start(0.0, 0.0);
    Complex anchor;
    // The first segment stores two points and each later one a single point, so kMaxPoints - 1
    // segments fill the store exactly and the next one must fail.
    for (int i = 1; i < QvStStorRecord::kMaxPoints; ++i) {
        lfstaddsegment(kTrue, start, {static_cast<double>(i), 0.0}, anchor);
    }
    EXPECT_EQ(ststgetnpoint(1), QvStStorRecord::kMaxPoints);
    EXPECT_THROW(lfstaddsegment(kTrue, start, {-1.0, 0.0}, anchor), batch::FatalStop);
}

}  // namespace
}  // namespace zyfon::test
