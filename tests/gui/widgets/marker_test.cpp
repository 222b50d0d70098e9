// The engine's markers and circles on the canvas: the shapes the marker callback draws for each
// symbol, and base-map markers and ponds in captured frames at the pixels their world points
// project to.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/bridge/callbacks.h"
#include "engine/draw/pens.h"
#include "gui/bridge/external.h"
#include "gui/widgets/draw_primitives.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

class MarkerTest : public ViewTest {};

// Where the pen stops after one marker tells its shape: the last stroke of each shape ends at a
// point the shape's definition fixes (h is u times the half size over 2; the half size is the
// engine's size over 2, truncated).
TEST_F(MarkerTest, EachSymbolDrawsItsShapeAtItsSize) {
    start();
    frames(2);
    struct Case {
        int code;
        int size;
        std::complex<double> end;  // last pen point relative to the centre, in pixels
    };
    const Case cases[] = {
        {'O', 20, {2.5, 0.0}},       // always the 5-pixel circle, closed at angle 0
        {'o' + 256, 7, {2.5, 0.0}},  // only the lowest byte of the code counts
        {'+', 7, {0.0, -1.5}},       // half size 3: strokes of 1.5 pixels, the last downwards
        {'x', 8, {2.0, -2.0}},       // half size 4: the eighth stroke of the star
        {'*', 8, {2.0, -2.0}},       //
        {'#', 8, {2.0, 2.0}},        // the square closes at its upper right corner
        {'T', 8, {0.0, 2.0}},        // the triangle closes at 90 degrees
        {'Q', 8, {0.5, 0.5}},        // squares of half side 2, 1.5, 1, 0.5 pixels
    };
    const double u = 4.0;
    const std::complex<double> centre(1000.0, -500.0);
    int lineType = 1;
    EBEGINGUICONTOURS(&lineType);
    for (const Case& c : cases) {
        g_graphicsWindow->SetUnitsPerPixel(u);
        std::complex<double> start(0.0, 0.0);
        EMOVEGUIPEN(&start);
        std::complex<double> point = centre;
        int size = c.size;
        int code = c.code;
        EDRAWGUIMARKER(&point, &size, &code);
        const std::complex<double> end = centre + u * c.end;
        EXPECT_NEAR(g_graphicsWindow->CurrentPoint()[0], end.real(), 1e-3) << char(c.code & 0xFF);
        EXPECT_NEAR(g_graphicsWindow->CurrentPoint()[1], end.imag(), 1e-3) << char(c.code & 0xFF);
    }
    // "D" and unknown symbols draw nothing: the pen stays where it was.
    for (int code : {int('D'), int('?')}) {
        std::complex<double> start(7.0, 8.0);
        EMOVEGUIPEN(&start);
        std::complex<double> point = centre;
        int size = 20;
        EDRAWGUIMARKER(&point, &size, &code);
        EXPECT_EQ(g_graphicsWindow->CurrentPoint()[0], 7.0f) << char(code);
        EXPECT_EQ(g_graphicsWindow->CurrentPoint()[1], 8.0f) << char(code);
    }
    // A circle closes where it started, at angle 0.
    float circleCentre[2] = {100.0f, 200.0f};
    float radius = 30.0f;
    EDRAWGUICIRCLE(circleCentre, &radius);
    EXPECT_NEAR(g_graphicsWindow->CurrentPoint()[0], 130.0, 1e-3);
    EXPECT_NEAR(g_graphicsWindow->CurrentPoint()[1], 200.0, 1e-3);
    EENDGUICONTOURS();
}

// The segments each shape draws, recorded in a contour set of their own (u = 4 world units per
// pixel, h = u times the half size over 2; the half size is the engine's size over 2, truncated).
class MarkerShapeTest : public ViewTest {
  protected:
    using Point = std::complex<double>;
    struct Segment {
        Point a;
        Point b;
    };
    static constexpr double kShapeU = 4.0;
    static constexpr double kShapeTol = 1e-3;

    void SetUp() override {
        ViewTest::SetUp();
        start();
        frames(2);
        g_graphicsWindow->SetUnitsPerPixel(kShapeU);
    }
    // The segments relative to the centre drawn by the engine's marker callback.
    std::vector<Segment> engineMarker(int code, int size) {
        return drawn([&] {
            Point point = centre_;
            EDRAWGUIMARKER(&point, &size, &code);
        });
    }
    std::vector<Segment> drawn(const std::function<void()>& draw) {
        auto set = std::make_shared<sre::LineContainer>();
        g_graphicsWindow->AddContourSet(set);
        g_graphicsWindow->BeginContourLines(1);
        draw();
        g_graphicsWindow->EndContourLines();
        const std::vector<glm::vec3> v = set->vertices();
        std::vector<Segment> segments;
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
            segments.push_back(
                {Point(v[i].x, v[i].y) - centre_, Point(v[i + 1].x, v[i + 1].y) - centre_});
        }
        return segments;
    }
    static bool near(Point p, Point q) { return std::abs(p - q) < kShapeTol; }
    // Strokes from the centre to h times each offset, in this order.
    static void expectStrokes(const std::vector<Segment>& segments, double h,
                              const std::vector<Point>& offsets, const std::string& what) {
        ASSERT_EQ(segments.size(), offsets.size()) << what;
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            EXPECT_TRUE(near(segments[k].a, 0.0)) << what << " stroke " << k;
            EXPECT_TRUE(near(segments[k].b, h * offsets[k])) << what << " stroke " << k;
        }
    }
    // A closed polyline through the corners, in this order, back to the first.
    static void expectClosed(const std::vector<Segment>& segments,
                             const std::vector<Point>& corners, const std::string& what) {
        ASSERT_EQ(segments.size(), corners.size()) << what;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            EXPECT_TRUE(near(segments[k].a, corners[k])) << what << " side " << k;
            EXPECT_TRUE(near(segments[k].b, corners[(k + 1) % corners.size()]))
                << what << " side " << k;
        }
    }
    static std::vector<Point> squareCorners(double h) {
        return {Point(h, h), Point(-h, h), Point(-h, -h), Point(h, -h)};
    }

    const Point centre_{1000.0, -500.0};
};

TEST_F(MarkerShapeTest, StrokeMarkersDrawTheirStrokesFromTheCentreAndOtherSymbolsNothing) {
    // Size 7: half size 3, h = 1.5u.
    expectStrokes(engineMarker('+', 7), 1.5 * kShapeU, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, "+");
    const std::vector<Point> star = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                     {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    // Size 8: half size 4, h = 2u; "x" draws the star as well.
    expectStrokes(engineMarker('*', 8), 2.0 * kShapeU, star, "*");
    expectStrokes(engineMarker('x', 8), 2.0 * kShapeU, star, "x");
    // "D" and unknown symbols draw nothing.
    for (int code : {int('D'), int('?'), 0}) EXPECT_TRUE(engineMarker(code, 20).empty()) << code;
}

TEST_F(MarkerShapeTest, OutlineMarkersAreClosedPolylines) {
    const double h = 2.0 * kShapeU;  // size 8
    expectClosed(engineMarker('#', 8), squareCorners(h), "#");
    const double r = std::numbers::pi / 180.0;
    expectClosed(engineMarker('T', 8),
                 {std::polar(h, 90 * r), std::polar(h, 210 * r), std::polar(h, -30 * r)}, "T");
    // The engine's circle is always the 5-pixel circle marker: 7 segments of radius 2.5u; only
    // the code's lowest byte counts.
    for (int code : {int('O'), int('o'), int('o') + 256}) {
        const std::vector<Segment> circle = engineMarker(code, 20);
        ASSERT_EQ(circle.size(), 7u) << code;
        for (const Segment& s : circle) {
            EXPECT_NEAR(std::abs(s.a), 2.5 * kShapeU, kShapeTol) << code;
            EXPECT_NEAR(std::abs(s.b), 2.5 * kShapeU, kShapeTol) << code;
        }
        EXPECT_TRUE(near(circle.front().a, circle.back().b)) << code;
    }
    // A circle marker of size 6 has 9 segments of radius 3u, a segment per 40 degrees.
    const std::vector<Segment> six = drawn([&] { DrawCircleMarker(*gui().canvas, centre_, 6); });
    ASSERT_EQ(six.size(), 9u);
    for (std::size_t k = 0; k < six.size(); ++k) {
        EXPECT_TRUE(near(six[k].a, std::polar(3.0 * kShapeU, 40.0 * k * r))) << k;
        EXPECT_TRUE(near(six[k].b, std::polar(3.0 * kShapeU, 40.0 * (k + 1) * r))) << k;
    }
}

TEST_F(MarkerShapeTest, FilledSquaresAreRingsHalfAPixelApart) {
    struct Case {
        std::function<void()> draw;
        std::vector<double> halfSides;  // in pixels
        const char* what;
    };
    const Case cases[] = {
        {[&] { DrawFilledSquareMarker(*gui().canvas, centre_, 6); },
         {3.0, 2.5, 2.0, 1.5, 1.0, 0.5},
         "size 6"},
        {[&] {
             Point point = centre_;
             int size = 8, code = 'Q';
             EDRAWGUIMARKER(&point, &size, &code);
         },
         {2.0, 1.5, 1.0, 0.5},
         "Q of size 8"},
    };
    for (const Case& c : cases) {
        const std::vector<Segment> segments = drawn(c.draw);
        ASSERT_EQ(segments.size(), 4 * c.halfSides.size()) << c.what;
        for (std::size_t ring = 0; ring < c.halfSides.size(); ++ring) {
            const std::vector<Segment> sides(segments.begin() + 4 * ring,
                                             segments.begin() + 4 * ring + 4);
            expectClosed(sides, squareCorners(c.halfSides[ring] * kShapeU),
                         std::string(c.what) + " ring " + std::to_string(ring));
        }
    }
}

// A segment per two pixels of the circumference, but never so many that a circle zoomed far in
// stalls every frame.
TEST_F(MarkerTest, ACircleHasASegmentPerTwoPixelsUpToTheLimit) {
    start();
    frames(2);
    struct Case {
        double unitsPerPixel;
        double radius;
        int segments;
    };
    const Case cases[] = {
        {1.0, 30.0, 94},                       // 2 pi 30 / 2 = 94.2
        {0.5, 30.0, 188},                      // twice the pixels
        {1.0e-6, 150.0, kMaxCircleSegments},   // 4.7E8 by the pixels
        {1.0e-12, 150.0, kMaxCircleSegments},  // beyond the range of an int by the pixels
    };
    for (const Case& c : cases) {
        g_graphicsWindow->SetUnitsPerPixel(c.unitsPerPixel);
        EXPECT_EQ(CircleSegments(*gui().canvas, c.radius), c.segments)
            << c.unitsPerPixel << " " << c.radius;
    }
}

// A base-map point series is drawn with the engine's plus marker and a pond as a circle: a frame
// captured after they were entered shows the map pen's colour where the point projects and the
// pen of the ponds on the pond's rim, not at its centre; one captured before shows neither.
TEST_F(MarkerTest, BaseMapMarkersAndPondsAppearWhereTheirPointsProject) {
    Settings settings = testSettings();
    settings.width = 1200;
    settings.height = 900;
    Typing typing;
    typing.line("window -1000 -1000 1000 1000").wait(5);
    typing.capture();
    typing.line("map").line("plot on").line("point").line("-600 500").line("return");
    typing.line("given").line("pond").line("-300 600 150 0.1").line("return").wait(5);
    typing.capture().line("stop").wait(20);
    ASSERT_EQ(play(typing, settings), 0);

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    g_graphicsWindow->Coordinates().GetWindow(x1, y1, x2, y2);
    auto pixel = [&](double x, double y) {
        return std::make_pair(int((x - x1) / (x2 - x1) * settings.width),
                              int((y2 - y) / (y2 - y1) * settings.height));
    };
    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(before.width, settings.width);
    ASSERT_EQ(after.width, settings.width);

    const sre::Color mapColour =
        RGB_Color::FromEngine(zyfon::DwMn.lineColours.value(zyfon::kPenMap)).ToRGBA();
    const auto [mx, my] = pixel(-600, 500);
    EXPECT_EQ(before.pixelsOfColour(mx - 8, my - 8, 17, 17, mapColour), 0);
    EXPECT_GE(after.pixelsOfColour(mx - 8, my - 8, 17, 17, mapColour), 8) << mx << ", " << my;

    const sre::Color pondColour = RGB_Color::FromEngine(6).ToRGBA();
    const auto [rx, ry] = pixel(-150, 600);
    const auto [cx, cy] = pixel(-300, 600);
    EXPECT_EQ(before.pixelsOfColour(rx - 3, ry - 3, 7, 7, pondColour), 0);
    EXPECT_GE(after.pixelsOfColour(rx - 3, ry - 3, 7, 7, pondColour), 3) << rx << ", " << ry;
    EXPECT_EQ(after.pixelsOfColour(cx - 3, cy - 3, 7, 7, pondColour), 0);
}

// The base map is redrawn every frame while a plot recording runs, but those frames are not the
// user's plots: after many idle frames the recording holds its settings and its end code only,
// one record of 128 words.
TEST_F(MarkerTest, IdleFramesAddNothingToAPlotRecording) {
    Typing typing;
    typing.line("window -1000 -1000 1000 1000");
    typing.line("map").line("plot on").line("point").line("-600 500").line("return");
    typing.line("fiplot").line("reco on").line("idle.rec").line("return").wait(20);
    typing.line("fiplot").line("reco off").line("return").line("stop").wait(5);
    ASSERT_EQ(play(typing), 0);
    std::ifstream file("idle.rec", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 264u);
    std::int32_t afterSettings = 0;
    std::memcpy(&afterSettings, bytes.data() + 4 + 22 * 4, 4);
    EXPECT_EQ(afterSettings, -1000);
}

}  // namespace
}  // namespace aem::test
