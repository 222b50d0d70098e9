// The model of the closed-wall tests, as command lines: a circular wall of radius 100 round the
// origin in uniform flow (one layer, k 25, thickness 15, base -15, the reference head 20 at
// (-3000, 0), Q0 0.75 along x), and the closed form of its level inside with nothing inside.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/command/format.h"

namespace zyfon::test::closed_wall {

constexpr double kK = 25.0;
constexpr double kH = 15.0;
constexpr double kBase = -15.0;
constexpr double kQ0 = 0.75;
constexpr double kRadius = 100.0;
constexpr double kRefX = -3000.0;
constexpr double kRefHead = 20.0;

// Potential of a confined head in the layer and its inverse.
inline double potentialOf(double head) {
    return kK * kH * (head - kBase) - 0.5 * kK * kH * kH;
}
inline double headOf(double phi) {
    return (phi + 0.5 * kK * kH * kH) / (kK * kH) + kBase;
}

// The level inside the wall with nothing inside: C of the cylinder's potential, fixed by the
// reference head.
inline double insideLevel() {
    const double constant = potentialOf(kRefHead) + kQ0 * (kRefX + kRadius * kRadius / kRefX);
    return headOf(constant);
}

inline std::string pointText(Complex z) {
    return format::fixed(z.real(), 20, 12) + " " + format::fixed(z.imag(), 20, 12);
}

// The wall W as n segments round the circle of the radius about the origin: arcs (anchors where
// the end tangents meet) or straight sides (anchors on the chords), closed; `open` splits it into
// two open strings W1 and W2 of n/2 segments each.
inline std::vector<std::string> wall(int n, bool arcs, bool open = false, double radius = kRadius) {
    std::vector<std::string> lines{"string", open ? "open" : "closed"};
    const double step = 2.0 * std::numbers::pi / n;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || (open && k == n / 2)) {
            lines.push_back(std::string("input W") + (open ? (k == 0 ? "1" : "2") : ""));
        }
        const Complex z1 = std::polar(radius, k * step);
        const Complex z2 = k + 1 == n ? Complex(radius, 0.0) : std::polar(radius, (k + 1) * step);
        const Complex anchor =
            arcs ? std::polar(radius / std::cos(step / 2.0), (k + 0.5) * step) : (z1 + z2) / 2.0;
        lines.push_back("cu");
        if (k == 0 || (open && k == n / 2)) lines.push_back(pointText(z1));
        lines.push_back(pointText(anchor));
        lines.push_back(pointText(z2));
        if (k + 1 == n || (open && k + 1 == n / 2)) lines.push_back("return");
    }
    // The menu's open flag lasts: back to its start value.
    lines.insert(lines.end(), {"open", "return"});
    return lines;
}

// The point at the parameter lambda (-1 at z1, 1 at z2) of the arc from z1 to z2 whose end
// tangents meet at the anchor: in the chord's local coordinate Z (z1 at -1, z2 at 1) the arc is
// where Z + G (Z^2 - 1) is real, G = (A - B)/(2 (A + B)) + i A B/(A + B) with A and B the tangents
// of the end angles; of the two roots of G Z^2 + Z - (G + lambda) = 0 the arc's is the one near
// the chord.
inline Complex arcPoint(Complex z1, Complex anchor, Complex z2, double lambda) {
    const Complex zc = (2.0 * anchor - z1 - z2) / (z2 - z1);
    const double a = zc.imag() / (zc.real() + 1.0);
    const double b = -zc.imag() / (zc.real() - 1.0);
    const Complex g(0.5 * (a - b) / (a + b), a * b / (a + b));
    const Complex root = std::sqrt(1.0 + 4.0 * g * (g + lambda));
    Complex z = (-1.0 + root) / (2.0 * g);
    if (std::abs((-1.0 - root) / (2.0 * g)) < std::abs(z)) z = (-1.0 - root) / (2.0 * g);
    return ((z2 - z1) * z + z1 + z2) / 2.0;
}

// The point at the parameter lambda of segment k (from 0) of wall(n, true).
inline Complex wallArcPoint(int n, int k, double lambda) {
    const double step = 2.0 * std::numbers::pi / n;
    return arcPoint(std::polar(kRadius, k * step),
                    std::polar(kRadius / std::cos(step / 2.0), (k + 0.5) * step),
                    std::polar(kRadius, (k + 1) * step), lambda);
}

// The string of the key made an impermeable wall of the DOF; its boundary line: a point of the
// wall and its width.
inline std::vector<std::string> impermeable(const std::string& key, int dof,
                                            const std::string& boundary = "100 0 1") {
    return {"sd",
            "dof " + std::to_string(dof),
            "string " + key,
            "impermeable",
            "boundary",
            boundary,
            "return",
            "return"};
}

inline std::vector<std::string> siteModel() {
    return {"aquifer",
            "perm 25",
            "thic 15",
            "base -15",
            "return",
            "reference",
            format::fixed(kRefX, 8, 1) + " 0 20",
            "return",
            "given",
            "unif 0.75 0",
            "return"};
}

inline const std::vector<std::string> kWellInside{"well", "give", "0 0 10 0.15", "return"};

// The four sides of the square of side 200 about the origin, each reaching 10 m past the corners
// at both ends (less than 0: stopping short of the next side's line), as ends x1 y1 x2 y2.
inline std::vector<std::string> squareSides(double past = 10.0) {
    const double h = 100.0;
    const double e = h + past;
    const std::vector<std::array<double, 4>> sides{
        {-h - 10.0, -h, e, -h}, {h, -h - 10.0, h, e}, {h + 10.0, h, -e, h}, {-h, h + 10.0, -h, -e}};
    std::vector<std::string> lines;
    for (const auto& s : sides) {
        lines.push_back(format::fixed(s[0], 12, 6) + format::fixed(s[1], 12, 6) +
                        format::fixed(s[2], 12, 6) + format::fixed(s[3], 12, 6));
    }
    return lines;
}

// The sides as impermeable walls, side k (from 1) of kind kinds[k - 1]: 'S' a string Sk of one CU
// segment with its anchor and its boundary line at its midpoint, 'D' a double-root wall.
inline std::vector<std::string> squareWalls(const std::string& kinds, double past = 10.0) {
    std::vector<std::string> strings{"string"};
    std::vector<std::string> elements;
    std::vector<std::string> roots{"droot"};
    const std::vector<std::string> sides = squareSides(past);
    for (std::size_t k = 0; k < sides.size(); ++k) {
        if (kinds[k] == 'D') {
            roots.insert(roots.end(), {"impe", sides[k]});
            continue;
        }
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::istringstream(sides[k]) >> x1 >> y1 >> x2 >> y2;
        const Complex z1(x1, y1), z2(x2, y2);
        const std::string key = "S" + std::to_string(k + 1);
        strings.insert(strings.end(), {"input " + key, "cu", pointText(z1),
                                       pointText((z1 + z2) / 2.0), pointText(z2), "return"});
        const std::vector<std::string> sd = impermeable(key, 6, pointText((z1 + z2) / 2.0) + " 1");
        elements.insert(elements.end(), sd.begin(), sd.end());
    }
    strings.push_back("return");
    roots.push_back("return");
    std::vector<std::string> lines;
    if (strings.size() > 2) lines.insert(lines.end(), strings.begin(), strings.end());
    lines.insert(lines.end(), elements.begin(), elements.end());
    if (roots.size() > 2) lines.insert(lines.end(), roots.begin(), roots.end());
    return lines;
}

// A transient well at z (the issue's: Q 5, radius 0.3, from t 0, S 0.1), at model time 10.
inline std::vector<std::string> transientWell(Complex z) {
    return {"time 10", "well", "twell", pointText(z), "5 0.3 0 0.1", "return"};
}

// A square polygon of the half side about the centre under the key.
inline std::vector<std::string> squarePolygon(const std::string& key, Complex centre, double h) {
    std::vector<std::string> lines{"polygon", "input " + key};
    for (const Complex corner : {Complex(-h, -h), Complex(h, -h), Complex(h, h), Complex(-h, h)}) {
        lines.push_back(pointText(centre + corner));
    }
    lines.push_back("return");
    return lines;
}

// A well area in the polygon of the key (a layer 1 under a resistance c to a fixed head: a leakage
// factor sqrt(k H c)), with its ordinary well: a leaky well of discharge Q at z.
inline std::vector<std::string> wellArea(const std::string& key, Complex z, double q, double c) {
    const std::string well = pointText(z) + " " + format::fixed(q, 10, 4) + " 0.15";
    return {"ware",       "layer 1", "polygon " + key,
            "well",       well,      "resistance " + format::fixed(c, 12, 4),
            "boundary 1", "return",  "return",
            "well",       "give",    well,
            "return"};
}

// A Bessel-well element with the leakage factor lambda inside the square boundary of the half side
// h about z, with its ordinary well: a leaky well of discharge Q at z.
inline std::vector<std::string> besselWell(Complex z, double q, double lambda, double h) {
    std::vector<std::string> lines{"ware", "manual", "lambda " + format::fixed(lambda, 12, 4),
                                   "boundary"};
    for (const Complex corner : {Complex(-h, -h), Complex(h, -h), Complex(h, h), Complex(-h, h)}) {
        lines.push_back(pointText(z + corner));
    }
    const std::string well = pointText(z) + " " + format::fixed(q, 10, 4) + " 0.1";
    lines.insert(lines.end(), {"given", well, "return", "return", "well", "give", well, "return"});
    return lines;
}

// The aquifer of the square rings: one layer (k 10, thickness 20, base 0), the head 40 at
// (-5000, 0), no regional flow: with nothing else the head is 40 everywhere.
inline std::vector<std::string> stillModel() {
    return {"aquifer", "perm 10",   "thic 20",    "base 0",
            "return",  "reference", "-5000 0 40", "return"};
}

// z as two numbers of up to 10 digits, for lines that hold several points.
inline std::string shortPoint(Complex z) {
    std::ostringstream out;
    out.precision(10);
    out << z.real() << ' ' << z.imag();
    return out.str();
}

// Within STRING: an open or closed string of the key through the corners, n CU segments from
// each corner to the next, each with its anchor at its middle.
inline std::vector<std::string> polylineString(const std::string& key, bool closed,
                                               const std::vector<Complex>& corners, int n = 1) {
    std::vector<std::string> lines{closed ? "closed" : "open", "input " + key};
    const std::size_t sides = closed ? corners.size() : corners.size() - 1;
    for (std::size_t k = 0; k < sides; ++k) {
        const Complex a = corners[k];
        const Complex b = corners[(k + 1) % corners.size()];
        for (int j = 0; j < n; ++j) {
            const Complex z1 = a + (b - a) * (static_cast<double>(j) / n);
            const Complex z2 = j + 1 == n ? b : a + (b - a) * (static_cast<double>(j + 1) / n);
            lines.push_back("cu");
            if (k == 0 && j == 0) lines.push_back(pointText(z1));
            lines.push_back(pointText((z1 + z2) / 2.0));
            lines.push_back(pointText(z2));
        }
    }
    lines.push_back("return");
    return lines;
}

// Within STRING: a closed string of the key round the circle of the radius about the centre, n
// arcs from the angle 0 on (anchors where the end tangents meet).
inline std::vector<std::string> circleString(const std::string& key, Complex centre, double radius,
                                             int n) {
    std::vector<std::string> lines{"closed", "input " + key};
    const double step = 2.0 * std::numbers::pi / n;
    for (int k = 0; k < n; ++k) {
        lines.push_back("cu");
        if (k == 0) lines.push_back(pointText(centre + radius));
        lines.push_back(
            pointText(centre + std::polar(radius / std::cos(step / 2.0), (k + 0.5) * step)));
        lines.push_back(
            pointText(k + 1 == n ? centre + radius : centre + std::polar(radius, (k + 1) * step)));
    }
    lines.push_back("return");
    return lines;
}

// The corners of the square of the half side about the centre, counter-clockwise from the lower
// left.
inline std::vector<Complex> squareCorners(double h, Complex centre = {}) {
    return {centre + Complex(-h, -h), centre + Complex(h, -h), centre + Complex(h, h),
            centre + Complex(-h, h)};
}

// CHECK's NDISCHARGE along the sides of the square, counter-clockwise: the four flows add up to
// the net inflow of the square.
inline std::vector<std::string> ndischargeSquare(double h, Complex centre = {}) {
    const std::vector<Complex> c = squareCorners(h, centre);
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < c.size(); ++k) {
        lines.push_back("ndischarge " + shortPoint(c[k]) + " " + shortPoint(c[(k + 1) % 4]) +
                        " 1e-4 12");
    }
    return lines;
}

// The net inflows of the squares of ndischargeSquare in a run's text, in order.
inline std::vector<double> netInflows(const std::string& text) {
    std::vector<double> nets;
    double sum = 0.0;
    int sides = 0;
    const std::string flux = "FLUX=";
    for (std::size_t at = text.find(flux); at != std::string::npos; at = text.find(flux, at + 1)) {
        sum += std::stod(text.substr(at + flux.size(), 14));
        if (++sides == 4) {
            nets.push_back(sum);
            sum = 0.0;
            sides = 0;
        }
    }
    return nets;
}

}  // namespace zyfon::test::closed_wall
