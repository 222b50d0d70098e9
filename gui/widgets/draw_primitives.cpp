/*
 * Turns circles, squares, strokes and triangles given in world coordinates into MoveTo and DrawTo
 * calls on the caller's canvas. The marker functions first convert a pixel size into a world half
 * size with the canvas's current scale, then hand over to the shape functions, so a marker has to
 * be drawn again after a zoom. No state is kept here between calls; what a shape changes is the
 * canvas's pen position and, for the bold circle while it draws, the pen width.
 */
#include "gui/widgets/draw_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/bridge/numbers.h"
#include "gui/widgets/canvas.h"

namespace aem {

namespace {

double unitsPerPixel(const Canvas& canvas) {
    return canvas.GetUnitsPerPixel();
}

// Half the marker's size in world units.
double halfSize(const Canvas& canvas, int size) {
    // The product is a double before the division, so an odd size keeps its half pixel: size 5 at
    // 0.2 units per pixel gives 0.5.
    return unitsPerPixel(canvas) * size / 2.0;
}

// Strokes from the centre to each offset (in units of h).
void DrawStrokes(Canvas& canvas, std::complex<double> centre, double h,
                 std::initializer_list<std::complex<double>> offsets) {
    // Each stroke starts again at the centre. An offset such as (1, 1) ends at a corner, so
    // diagonal strokes are longer than h by a factor of the square root of 2.
    for (std::complex<double> offset : offsets) {
        canvas.MoveTo(centre);
        canvas.DrawTo(centre + h * offset);
    }
}

}  // namespace

void DrawCirclePolyline(Canvas& canvas, std::complex<double> centre, double radius, int segments) {
    if (zyfon::sameTo5Digits(radius, 0.0)) return;
    // A tiny circle can ask for 0 segments; the minimum of 3 also keeps the division below valid.
    const int n = std::max(segments, 3);
    const double step = 2.0 * std::numbers::pi / n;
    canvas.MoveTo(centre + std::polar(radius, 0.0));
    // Stops short of the full turn, which the last DrawTo closes. If rounding leaves n * step just
    // under 2 pi, the closing stroke merely has almost no length.
    for (int k = 1; k * step < 2.0 * std::numbers::pi; ++k) {
        canvas.DrawTo(centre + std::polar(radius, k * step));
    }
    canvas.DrawTo(centre + std::polar(radius, 2.0 * std::numbers::pi));
}

int CircleSegments(const Canvas& canvas, double radius) {
    const double perTwoPixels = 2.0 * std::numbers::pi * radius / (2.0 * unitsPerPixel(canvas));
    // The limit is applied while the count is still a double, since converting one too large for
    // an int is undefined. Radius 50 at 0.5 units per pixel gives 314 segments.
    return static_cast<int>(std::min(perTwoPixels, double{kMaxCircleSegments}));
}

void DrawCircle(Canvas& canvas, std::complex<double> centre, double radius) {
    DrawCirclePolyline(canvas, centre, radius, CircleSegments(canvas, radius));
}

void DrawCircleMarker(Canvas& canvas, std::complex<double> centre, int size) {
    // The count depends on the pixel size alone: size 6 gives 9 segments.
    DrawCirclePolyline(canvas, centre, halfSize(canvas, size),
                       static_cast<int>(std::numbers::pi * size / 2.0));
}

void DrawCircleMarker6(Canvas& canvas, std::complex<double> centre) {
    DrawCircleMarker(canvas, centre, 6);
}

void DrawBoldCircleMarker(Canvas& canvas, std::complex<double> centre, int size) {
    const double u = unitsPerPixel(canvas);
    const double r = halfSize(canvas, size);
    if (zyfon::sameTo5Digits(r, 0.0)) return;
    const int savedWidth = canvas.GetPenWidth();
    canvas.SetPenWidth(4);
    // Doubling the rounded half count keeps n even, so that n / 2 diameters cover the whole disc.
    // Size 6 has r / u = 3, hence n = 10 and five diameters.
    const int n = std::max(2 * static_cast<int>(std::round(std::numbers::pi * r / (2.0 * u))), 4);
    const double step = 2.0 * std::numbers::pi / n;
    for (int k = 0; k < n / 2; ++k) {
        const double theta = k * step;
        canvas.MoveTo(centre + std::polar(r, theta));
        canvas.DrawTo(centre + std::polar(r, theta + std::numbers::pi));
    }
    canvas.SetPenWidth(savedWidth);
}

void DrawSquare(Canvas& canvas, std::complex<double> centre, double halfSide) {
    const double h = halfSide;
    canvas.MoveTo(centre + std::complex<double>(h, h));
    canvas.DrawTo(centre + std::complex<double>(-h, h));
    canvas.DrawTo(centre + std::complex<double>(-h, -h));
    canvas.DrawTo(centre + std::complex<double>(h, -h));
    canvas.DrawTo(centre + std::complex<double>(h, h));
}

void DrawSquareMarker(Canvas& canvas, std::complex<double> centre, int size) {
    DrawSquare(canvas, centre, halfSize(canvas, size));
}

void DrawFilledSquareMarker(Canvas& canvas, std::complex<double> centre, int size) {
    const double u = unitsPerPixel(canvas);
    // Size 3 draws half sides of 1.5, 1 and 0.5 pixels. The bound of a quarter pixel ends the loop
    // there even if rounding leaves h slightly above 0.
    for (double h = halfSize(canvas, size); h > u / 4.0; h -= u / 2.0)
        DrawSquare(canvas, centre, h);
}

void DrawPlusMarker(Canvas& canvas, std::complex<double> centre, int size) {
    DrawStrokes(canvas, centre, halfSize(canvas, size), {{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
}

void DrawStarMarker(Canvas& canvas, std::complex<double> centre, int size) {
    DrawStrokes(canvas, centre, halfSize(canvas, size),
                {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}});
}

void DrawOverspecifiedMarker(Canvas& canvas, std::complex<double> centre, int size) {
    DrawStrokes(canvas, centre, halfSize(canvas, size), {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}});
}

void DrawReferenceMarker(Canvas& canvas, std::complex<double> centre, int size) {
    DrawCircleMarker(canvas, centre, size);
    DrawPlusMarker(canvas, centre, 2 * size - 1);
    const double h = halfSize(canvas, size);
    for (std::complex<double> axis : {std::complex<double>{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
        // For size 5 the circle's radius is 2.5 pixels, the plus reaches 4.5 and these strokes run
        // from 2.5 to 12.5.
        DrawLine(canvas, centre + h * axis, centre + 5.0 * h * axis);
    }
}

void DrawLine(Canvas& canvas, std::complex<double> a, std::complex<double> b) {
    canvas.MoveTo(a);
    canvas.DrawTo(b);
}

void DrawTriangleMarker(Canvas& canvas, std::complex<double> centre, int size) {
    const double h = halfSize(canvas, size);
    auto at = [&](double degrees) {
        return centre + std::polar(h, degrees * std::numbers::pi / 180.0);
    };
    canvas.MoveTo(at(90.0));
    canvas.DrawTo(at(210.0));
    canvas.DrawTo(at(-30.0));
    canvas.DrawTo(at(90.0));
}

void DrawEngineMarker(Canvas& canvas, std::complex<double> point, int size, int code) {
    // The markers below take this as their full size and halve it again: size 9 gives 4, so the
    // plus has arms of 2 pixels.
    const int half = static_cast<int>(size / 2.0);
    switch (static_cast<char>(code & 0xFF)) {
        case 'O':
        case 'o':
            DrawCircleMarker(canvas, point, 5);
            break;
        case '+':
            DrawPlusMarker(canvas, point, half);
            break;
        case 'x':
        case '*':
            DrawStarMarker(canvas, point, half);
            break;
        case '#':
            DrawSquareMarker(canvas, point, half);
            break;
        case 'T':
            DrawTriangleMarker(canvas, point, half);
            break;
        case 'Q':
            DrawFilledSquareMarker(canvas, point, half);
            break;
        default:
            break;
    }
}

}  // namespace aem
