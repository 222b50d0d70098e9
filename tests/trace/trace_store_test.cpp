// The pathline store: its layer range, the section bounds it records while it is drawn in a
// section, the drawing of one stored point (moves, lines and the cross mark of a marker), the map
// point at a distance along the picked pathline, and the capacity the store reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/range.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/trace/trace_store.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// One stored point as the pathline-file reader writes it.
struct StoredPoint {
    int pen = 1;
    float x = 0.0f, y = 0.0f, s = 0.0f, z = 0.0f;
    int layer = 1;
};

// Lays the points end to end, eight floats each: pen, x, y, s, z, a fixed 0, a fixed 1 and the
// layer. Three points give 24 values, and the layer of the second is at index 15. The tests pass
// the point count separately, so it must match the number of points given here.
std::vector<float> storeOf(const std::vector<StoredPoint>& points) {
    std::vector<float> s;
    for (const StoredPoint& p : points) {
        s.insert(s.end(), {static_cast<float>(p.pen), p.x, p.y, p.s, p.z, 0.0f, 1.0f,
                           static_cast<float>(p.layer)});
    }
    return s;
}

// The pen moves and lines the front end was given.
std::vector<batch::FrontEndCall> penStrokes() {
    // Only these two names are kept, so other calls in the log, such as a change of pen or line
    // type, cannot shift the indices the tests use. The order of drawing is preserved.
    std::vector<batch::FrontEndCall> calls;
    for (const batch::FrontEndCall& c : batch::headless().drawLog().calls()) {
        if (c.name == "MOVEGUIPEN" || c.name == "DRAWGUILINE") calls.push_back(c);
    }
    return calls;
}

// Each test starts with the drawing state of a new run and an empty draw log, because the stroke
// of a cross mark depends on the point drawn before it. The tests write to the global Grid, so it
// is put back afterwards.
class TraceStore : public TraceTest {
  protected:
    // Copied when the fixture is constructed, which is before SetUp runs, so it holds the grid as
    // it was before any change by the set-up or the test.
    GridRecord keptGrid = Grid;

    void SetUp() override {
        TraceTest::SetUp();
        trstorestartstate();
        batch::headless().drawLog().clear();
    }
    void TearDown() override {
        Grid = keptGrid;
        TraceTest::TearDown();
    }
};

TEST_F(TraceStore, LayerRangeSkipsPointsInsideSeparatingBoundaries) {
    struct Case {
        std::vector<int> layers;
        int lmin, lmax;
    };
    // Layers of zero or less mark points inside a separating boundary and do not count: 3, -2, 2,
    // 3 gives the range 2 to 3. When no point lies in a layer, both limits are 0.
    const std::vector<Case> cases{
        {{1, 0, 2, 0}, 1, 2}, {{3, -2, 2, 3}, 2, 3}, {{4}, 4, 4}, {{0, -1, 0}, 0, 0}};
    for (const Case& c : cases) {
        std::vector<StoredPoint> points;
        for (const int layer : c.layers) points.push_back({1, 0.0f, 0.0f, 0.0f, 0.0f, layer});
        const std::vector<float> s = storeOf(points);
        // Neither limit can be -7, so a call that leaves an output unwritten fails, also in the
        // case where 0 is expected.
        std::int32_t lmin = -7;
        std::int32_t lmax = -7;
        trlayerrange(s, static_cast<std::int32_t>(points.size()), lmin, lmax);
        EXPECT_EQ(lmin, c.lmin) << c.layers.size() << " points";
        EXPECT_EQ(lmax, c.lmax) << c.layers.size() << " points";
    }
}

TEST_F(TraceStore, SectionBoundsWhereThePathlineChangesLayer) {
    run({"aquifer", "layer 3", "return"});
    ASSERT_EQ(aqnlayers(), 3);
    Grid.VFAC = 1.0f;
    // From layer 2 through the boundary below it (layer 0) into layer 3 at s = 40.
    const std::vector<float> s = storeOf({{0, 0.0f, 0.0f, 0.0f, 30.0f, 2},
                                          {1, 10.0f, 0.0f, 10.0f, 28.0f, 2},
                                          {1, 30.0f, 0.0f, 30.0f, 25.0f, 0},
                                          {1, 40.0f, 0.0f, 40.0f, 22.0f, 3},
                                          {1, 60.0f, 0.0f, 60.0f, 20.0f, 3}});
    // The change of layer counts from the first point in the new layer, at s = 40, and not from
    // the boundary point at s = 30. Layer 2 therefore runs from 0 to 40 and layer 3 starts at 40.
    trdrawstoredpath(s, 5, kFalse);
    const TraceRecording& b = QvTr.block2;
    EXPECT_EQ(b.sectionhigh[2], 40.0f);
    EXPECT_EQ(b.sectionlow[3], 40.0f);
    EXPECT_EQ(b.sectionlow[2], 0.0f);
    // Layer 3 is not left before the path ends and layer 1 is never entered, so their upper bounds
    // stay at the huge value that stands for no limit.
    EXPECT_EQ(b.sectionhigh[3], rhuge());
    EXPECT_EQ(b.sectionhigh[1], rhuge());
}

TEST_F(TraceStore, StoredPathIsDrawnAtDistanceAndScaledElevationMirroredWhenFlipped) {
    run({"aquifer", "layer 1", "return"});
    Grid.X1 = 0.0f;
    Grid.X2 = 100.0f;
    Grid.VFAC = 3.0f;
    const std::vector<float> s = storeOf({{0, 5.0f, 6.0f, 0.0f, 10.0f, 1},
                                          {1, 7.0f, 8.0f, 25.0f, 12.0f, 1},
                                          {1, 9.0f, 9.0f, 60.0f, 11.0f, 1}});
    for (const Logical flip : {kFalse, kTrue}) {
        batch::headless().drawLog().clear();
        trdrawstoredpath(s, 3, flip);
        // Flipping mirrors the distance within the window, X1 + X2 - s, which is 100 - s here: 25
        // becomes 75. The elevation is not mirrored, only multiplied by VFAC, so 12 is drawn at
        // 36. The stored x and y play no part in either direction.
        const auto h = [&](double d) { return isTrue(flip) ? 100.0 - d : d; };
        EXPECT_THAT(penStrokes(), ElementsAre(batch::FrontEndCall{"MOVEGUIPEN", {h(0.0), 30.0}},
                                              batch::FrontEndCall{"DRAWGUILINE", {h(25.0), 36.0}},
                                              batch::FrontEndCall{"DRAWGUILINE", {h(60.0), 33.0}}))
            << "flip " << flip;
    }
}

// The stroke of a cross mark: the line to P, then a move and a line across it, then back to P.
struct Mark {
    std::complex<double> p, from, to;
};
// Reads four calls starting at index first, so that many must be in the list. The last move has to
// return to P, otherwise the next line of the pathline would start from the end of the cross
// stroke.
Mark markOf(const std::vector<batch::FrontEndCall>& calls, std::size_t first) {
    const auto at = [&](std::size_t i) {
        return std::complex<double>(calls[i].values[0], calls[i].values[1]);
    };
    EXPECT_EQ(calls[first].name, "DRAWGUILINE");
    EXPECT_EQ(calls[first + 1].name, "MOVEGUIPEN");
    EXPECT_EQ(calls[first + 2].name, "DRAWGUILINE");
    EXPECT_EQ(calls[first + 3].name, "MOVEGUIPEN");
    EXPECT_EQ(at(first + 3), at(first));
    return {at(first), at(first + 1), at(first + 2)};
}

TEST_F(TraceStore, CrossMarkIsAStrokeOfTheMarkerSizeAcrossTheLastSegment) {
    Grid.X1 = -200.0f;
    Grid.X2 = 200.0f;
    // 0.03 of a window 400 wide: a stroke 12 long, centred on the point, square to the segment.
    trdrawpoint({10.0f, 20.0f}, kPathPenMove, 0.03f);
    trdrawpoint({40.0f, 60.0f}, kPathPenMark, 0.03f);
    const auto calls = penStrokes();
    // One call for the opening move and four for the mark. The count is asserted because markOf
    // indexes up to the fifth call.
    ASSERT_EQ(calls.size(), 5u);
    const Mark m = markOf(calls, 1);
    EXPECT_EQ(m.p, std::complex<double>(40.0, 60.0));
    EXPECT_NEAR(std::abs(m.to - m.from), 12.0, 1e-4);
    EXPECT_NEAR(std::abs(0.5 * (m.to + m.from) - m.p), 0.0, 1e-4);
    // The product conj(a) * b has the dot product of a and b as its real part and their cross
    // product as its imaginary part. Here the stroke is 12 i (0.6 + 0.8i) = (-9.6, 7.2), so the
    // real part is -288 + 288 = 0 and the imaginary part is 216 + 384 = 600, positive for a left
    // turn.
    const std::complex<double> segment(30.0, 40.0);
    const std::complex<double> across = m.to - m.from;
    EXPECT_NEAR((std::conj(segment) * across).real(), 0.0, 1e-3) << "square to the segment";
    // Turned to the left of the segment: from P - (L/2) u to P + (L/2) u with u = i (P - P0)/d.
    EXPECT_GT((std::conj(segment) * across).imag(), 0.0);
}

TEST_F(TraceStore, PathlineGoesOnInItsLineTypeAfterACrossMark) {
    dwlinetype(5);
    // The value is read back from Pens instead of being taken as 5, so the test holds whatever
    // number is stored for that line type.
    const std::int32_t before = Pens.currentLineType;
    trdrawpoint({1.0f, 2.0f}, kPathPenDraw, 0.03f);
    trdrawpoint({3.0f, 4.0f}, kPathPenMark, 0.03f);
    EXPECT_EQ(Pens.currentLineType, before);
    // The pens are global and the fixture does not restore them, so the line type is reset here
    // for the tests that follow.
    dwresetpens();
}

TEST_F(TraceStore, FirstCrossMarkOfTheRunMeasuresFromTheOrigin) {
    Grid.X1 = 0.0f;
    Grid.X2 = 100.0f;
    // The mark lies on the origin itself, so the segment has no length and gives no direction; the
    // stroke is then upright. Its length is 0.1 x 100 = 10, hence 5 below and 5 above the point.
    trdrawpoint({0.0f, 0.0f}, kPathPenMark, 0.1f);
    Mark m = markOf(penStrokes(), 0);
    EXPECT_NEAR(std::abs(m.from - std::complex<double>(0.0, -5.0)), 0.0, 1e-6) << "upright";
    EXPECT_NEAR(std::abs(m.to - std::complex<double>(0.0, 5.0)), 0.0, 1e-6);

    trstorestartstate();
    batch::headless().drawLog().clear();
    trdrawpoint({30.0f, 0.0f}, kPathPenMark, 0.1f);
    m = markOf(penStrokes(), 0);
    EXPECT_NEAR(std::abs(m.from - std::complex<double>(30.0, -5.0)), 0.0, 1e-6)
        << "across the line from the origin";
    EXPECT_NEAR(std::abs(m.to - std::complex<double>(30.0, 5.0)), 0.0, 1e-6);
}

TEST_F(TraceStore, PenCodesAboveOneOtherThanTheMarkMove) {
    trdrawpoint({1.0f, 2.0f}, kPathPenDraw, 0.03f);
    // Code 2 is neither the draw code nor the mark code and still has to move the pen without
    // drawing.
    trdrawpoint({3.0f, 4.0f}, 2, 0.03f);
    trdrawpoint({5.0f, 6.0f}, kPathPenMove, 0.03f);
    EXPECT_THAT(penStrokes(), ElementsAre(batch::FrontEndCall{"DRAWGUILINE", {1.0, 2.0}},
                                          batch::FrontEndCall{"MOVEGUIPEN", {3.0, 4.0}},
                                          batch::FrontEndCall{"MOVEGUIPEN", {5.0, 6.0}}));
}

class TraceSectionStart : public TraceStore {
  protected:
    // A pathline along (0,0) -> (30,40) -> (30,100): abscissae 0, 50, 110.
    std::vector<float> xs{0.0f, 30.0f, 30.0f}, ys{0.0f, 40.0f, 100.0f};

    void SetUp() override {
        TraceStore::SetUp();
        // The abscissae are set by hand and must stay the cumulative lengths of xs and ys: the
        // segments are 50 and 60 long, giving 0, 50 and 110. If one set is changed, the other has
        // to follow.
        Grid.NSEC1 = 3;
        Grid.SEC[0][0] = 0.0f;
        Grid.SEC[0][1] = 50.0f;
        Grid.SEC[0][2] = 110.0f;
    }
};

TEST_F(TraceSectionStart, MapPointAtADistanceAlongThePathline) {
    struct Case {
        float s;
        ComplexF p;
        float sused;
    };
    // Between two points the position is interpolated linearly on the abscissa: s = 80 gives (80 -
    // 50)/60 = 0.5, so y = 40 + 0.5 x 60 = 70. A distance before the start is replaced by that of
    // the first point, which is why sused is 0 for s = -20.
    const std::vector<Case> cases{{50.0f, {30.0f, 40.0f}, 50.0f},   // the second point exactly
                                  {0.0f, {0.0f, 0.0f}, 0.0f},       // the first point
                                  {-20.0f, {0.0f, 0.0f}, 0.0f},     // before it: the first point
                                  {25.0f, {15.0f, 20.0f}, 25.0f},   // half way along segment 1
                                  {80.0f, {30.0f, 70.0f}, 80.0f}};  // half way along segment 2
    clearText();
    for (const Case& c : cases) {
        // All three outputs start at values no case expects, so success must write each of them.
        ComplexF p{-1.0f, -1.0f};
        float sused = -1.0f;
        std::int32_t error = 7;
        trsectionstart(p, xs, ys, 3, c.s, sused, error);
        EXPECT_EQ(error, 0) << "s " << c.s;
        EXPECT_NEAR(p.real(), c.p.real(), 1e-5f) << "s " << c.s;
        EXPECT_NEAR(p.imag(), c.p.imag(), 1e-5f) << "s " << c.s;
        EXPECT_EQ(sused, c.sused) << "s " << c.s;
    }
    EXPECT_THAT(text(), Not(HasSubstr("+++")));
}

TEST_F(TraceSectionStart, DistanceBeyondThePathlineOrBeyondTheArraysIsRefused) {
    ComplexF p{};
    float sused = 0.0f;
    std::int32_t error = 0;
    clearText();
    // The last abscissa is 110, so 111 lies just past the end; unlike a distance before the start,
    // it is not moved to the nearest point.
    trsectionstart(p, xs, ys, 3, 111.0f, sused, error);
    EXPECT_EQ(error, -1);
    EXPECT_THAT(text(), HasSubstr("+++STARTING POINT NOT FOUND+++"));
    clearText();
    // The section still has three abscissae, so 80 is found between the second and third, but the
    // arrays are declared to hold only two points and the end of that segment is not among them.
    trsectionstart(p, xs, ys, 2, 80.0f, sused, error);
    EXPECT_EQ(error, -1);
    EXPECT_THAT(text(), HasSubstr("+++STARTING POINT OUT OF RANGE; MOVE FIRST POINT FORWARD+++"));
}

TEST(TraceStoreCapacity, RoomForTheSpecifiedNumberOfPoints) {
    // A point is stored while its first position p = 8k - 7 satisfies p <= n^2 - 8.
    const std::int64_t n = kStoreSide;
    EXPECT_EQ(n, 1769);
    std::int64_t k = 0;
    while (8 * (k + 1) - 7 <= n * n - 8) ++k;
    // The square of 1769 is 3129361, so the last admissible first position is 3129353. Point
    // 391170 starts at 8 x 391170 - 7 = 3129353, exactly on the limit, and one float of the array
    // is left over.
    EXPECT_EQ(k, 391170);
    EXPECT_EQ(n * n / 8, 391170);
    const PathlineStore& store = trpathstore();
    EXPECT_EQ(store.values.size(), static_cast<std::size_t>(n * n));
    EXPECT_EQ(store.side, kStoreSide);
}

}  // namespace
}  // namespace zyfon::test
