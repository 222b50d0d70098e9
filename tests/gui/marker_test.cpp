// The engine's markers and circles on the canvas: the shapes the marker callback draws for each
// symbol, and base-map markers and ponds in captured frames at the pixels their world points
// project to.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/bridge/callbacks.h"
#include "engine/draw/pens.h"
#include "gui/DrawPrimitives.h"
#include "gui/External.h"
#include "view_fixture.h"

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
        EXPECT_EQ(CircleSegments(c.radius), c.segments) << c.unitsPerPixel << " " << c.radius;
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
    typing.key(SDL_SCANCODE_F8, SDLK_F8);
    typing.line("map").line("plot on").line("point").line("-600 500").line("return");
    typing.line("given").line("pond").line("-300 600 150 0.1").line("return").wait(5);
    typing.key(SDL_SCANCODE_F8, SDLK_F8).line("stop").wait(20);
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
