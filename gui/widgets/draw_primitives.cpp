#include "gui/widgets/draw_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/bridge/numbers.h"
#include "gui/bridge/gui.h"
#include "gui/widgets/canvas.h"

namespace aem {

namespace {

double unitsPerPixel() {
    return gui().canvas->GetUnitsPerPixel();
}

// Half the marker's size in world units.
double halfSize(int size) {
    return unitsPerPixel() * size / 2.0;
}

// Strokes from the centre to each offset (in units of h).
void DrawStrokes(std::complex<double> centre, double h,
                 std::initializer_list<std::complex<double>> offsets) {
    for (std::complex<double> offset : offsets) {
        gui().canvas->MoveTo(centre);
        gui().canvas->DrawTo(centre + h * offset);
    }
}

}  // namespace

void DrawCirclePolyline(std::complex<double> centre, double radius, int segments) {
    if (zyfon::sameTo5Digits(radius, 0.0)) return;
    const int n = std::max(segments, 3);
    const double step = 2.0 * std::numbers::pi / n;
    gui().canvas->MoveTo(centre + std::polar(radius, 0.0));
    for (int k = 1; k * step < 2.0 * std::numbers::pi; ++k) {
        gui().canvas->DrawTo(centre + std::polar(radius, k * step));
    }
    gui().canvas->DrawTo(centre + std::polar(radius, 2.0 * std::numbers::pi));
}

int CircleSegments(double radius) {
    const double perTwoPixels = 2.0 * std::numbers::pi * radius / (2.0 * unitsPerPixel());
    return static_cast<int>(std::min(perTwoPixels, double{kMaxCircleSegments}));
}

void DrawCircle(std::complex<double> centre, double radius) {
    DrawCirclePolyline(centre, radius, CircleSegments(radius));
}

void DrawCircleMarker(std::complex<double> centre, int size) {
    DrawCirclePolyline(centre, halfSize(size), static_cast<int>(std::numbers::pi * size / 2.0));
}

void DrawCircleMarker6(std::complex<double> centre) {
    DrawCircleMarker(centre, 6);
}

void DrawBoldCircleMarker(std::complex<double> centre, int size) {
    const double u = unitsPerPixel();
    const double r = halfSize(size);
    if (zyfon::sameTo5Digits(r, 0.0)) return;
    const int savedWidth = gui().canvas->GetPenWidth();
    gui().canvas->SetPenWidth(4);
    const int n = std::max(2 * static_cast<int>(std::round(std::numbers::pi * r / (2.0 * u))), 4);
    const double step = 2.0 * std::numbers::pi / n;
    for (int k = 0; k < n / 2; ++k) {
        const double theta = k * step;
        gui().canvas->MoveTo(centre + std::polar(r, theta));
        gui().canvas->DrawTo(centre + std::polar(r, theta + std::numbers::pi));
    }
    gui().canvas->SetPenWidth(savedWidth);
}

void DrawSquare(std::complex<double> centre, double halfSide) {
    const double h = halfSide;
    gui().canvas->MoveTo(centre + std::complex<double>(h, h));
    gui().canvas->DrawTo(centre + std::complex<double>(-h, h));
    gui().canvas->DrawTo(centre + std::complex<double>(-h, -h));
    gui().canvas->DrawTo(centre + std::complex<double>(h, -h));
    gui().canvas->DrawTo(centre + std::complex<double>(h, h));
}

void DrawSquareMarker(std::complex<double> centre, int size) {
    DrawSquare(centre, halfSize(size));
}

void DrawFilledSquareMarker(std::complex<double> centre, int size) {
    const double u = unitsPerPixel();
    for (double h = halfSize(size); h > u / 4.0; h -= u / 2.0) DrawSquare(centre, h);
}

void DrawPlusMarker(std::complex<double> centre, int size) {
    DrawStrokes(centre, halfSize(size), {{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
}

void DrawStarMarker(std::complex<double> centre, int size) {
    DrawStrokes(centre, halfSize(size),
                {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}});
}

void DrawOverspecifiedMarker(std::complex<double> centre, int size) {
    DrawStrokes(centre, halfSize(size), {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}});
}

void DrawReferenceMarker(std::complex<double> centre, int size) {
    DrawCircleMarker(centre, size);
    DrawPlusMarker(centre, 2 * size - 1);
    const double h = halfSize(size);
    for (std::complex<double> axis : {std::complex<double>{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
        DrawLine(centre + h * axis, centre + 5.0 * h * axis);
    }
}

void DrawLine(std::complex<double> a, std::complex<double> b) {
    gui().canvas->MoveTo(a);
    gui().canvas->DrawTo(b);
}

void DrawTriangleMarker(std::complex<double> centre, int size) {
    const double h = halfSize(size);
    auto at = [&](double degrees) {
        return centre + std::polar(h, degrees * std::numbers::pi / 180.0);
    };
    gui().canvas->MoveTo(at(90.0));
    gui().canvas->DrawTo(at(210.0));
    gui().canvas->DrawTo(at(-30.0));
    gui().canvas->DrawTo(at(90.0));
}

void DrawEngineMarker(std::complex<double> point, int size, int code) {
    const int half = static_cast<int>(size / 2.0);
    switch (static_cast<char>(code & 0xFF)) {
        case 'O':
        case 'o':
            DrawCircleMarker(point, 5);
            break;
        case '+':
            DrawPlusMarker(point, half);
            break;
        case 'x':
        case '*':
            DrawStarMarker(point, half);
            break;
        case '#':
            DrawSquareMarker(point, half);
            break;
        case 'T':
            DrawTriangleMarker(point, half);
            break;
        case 'Q':
            DrawFilledSquareMarker(point, half);
            break;
        default:
            break;
    }
}

}  // namespace aem
