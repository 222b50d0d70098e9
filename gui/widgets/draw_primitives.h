// The shapes every drawer on the canvas uses: circles and markers in world coordinates, drawn on
// the canvas the drawer hands in, with its current pen through Canvas::MoveTo and DrawTo. Marker
// sizes are in screen pixels (u is the canvas's units per pixel), so a marker keeps its size at
// every zoom.
#pragma once

#include <complex>

namespace aem {

class Canvas;

// A closed polyline of max(n, 3) segments around the centre; nothing for a radius that is 0 to
// five significant digits.
void DrawCirclePolyline(Canvas& canvas, std::complex<double> centre, double radius, int segments);
// A circle with a segment per two pixels of its circumference, at most kMaxCircleSegments.
void DrawCircle(Canvas& canvas, std::complex<double> centre, double radius);
// Zoomed far in, a segment per two pixels would give a circle of the model millions of segments
// every frame and stall the window; with this many, the chords stay within a pixel of the circle
// for radii up to 2E7 pixels (the sagitta is r * pi^2 / (2 n^2)).
inline constexpr int kMaxCircleSegments = 10000;
// The segments DrawCircle draws a circle of the radius with at the canvas's scale.
int CircleSegments(const Canvas& canvas, double radius);
// A circle of radius u * size / 2.
void DrawCircleMarker(Canvas& canvas, std::complex<double> centre, int size);
void DrawCircleMarker6(Canvas& canvas, std::complex<double> centre);
// A disc of radius u * size / 2 drawn as diameters with pen width code 4.
void DrawBoldCircleMarker(Canvas& canvas, std::complex<double> centre, int size);
// The closed square of half side h around the centre.
void DrawSquare(Canvas& canvas, std::complex<double> centre, double halfSide);
void DrawSquareMarker(Canvas& canvas, std::complex<double> centre, int size);
// Concentric squares from half side u * size / 2 down in steps of u / 2.
void DrawFilledSquareMarker(Canvas& canvas, std::complex<double> centre, int size);
// Strokes from the centre: four for the plus, eight for the star (h = u * size / 2).
void DrawPlusMarker(Canvas& canvas, std::complex<double> centre, int size);
void DrawStarMarker(Canvas& canvas, std::complex<double> centre, int size);
// Four strokes from the centre to the corners (h = u * size / 2).
void DrawOverspecifiedMarker(Canvas& canvas, std::complex<double> centre, int size);
// A circle marker, a plus of 2 * size - 1 and four strokes from h to 5h along the axes.
void DrawReferenceMarker(Canvas& canvas, std::complex<double> centre, int size);
void DrawLine(Canvas& canvas, std::complex<double> a, std::complex<double> b);
// The triangle through the points at distance h and 90, 210 and -30 degrees.
void DrawTriangleMarker(Canvas& canvas, std::complex<double> centre, int size);

// The engine's marker: the symbol is the lowest byte of its code; the half size is size / 2
// truncated. "O" and "o" draw a circle of 5 pixels, "+" a plus, "x" and "*" a star, "#" a
// square, "T" a triangle, "Q" a filled square; every other symbol draws nothing.
void DrawEngineMarker(Canvas& canvas, std::complex<double> point, int size, int code);

}  // namespace aem
