// The model of the closed-wall tests, as command lines: a circular wall of radius 100 round the
// origin in uniform flow (one layer, k 25, thickness 15, base -15, the reference head 20 at
// (-3000, 0), Q0 0.75 along x), and the closed form of its level inside with nothing inside.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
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

// The wall W as n segments round the circle: arcs (anchors where the end tangents meet) or
// straight sides (anchors on the chords), closed; `open` splits it into two open strings W1 and
// W2 of n/2 segments each.
inline std::vector<std::string> wall(int n, bool arcs, bool open = false) {
    std::vector<std::string> lines{"string", open ? "open" : "closed"};
    const double step = 2.0 * std::numbers::pi / n;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || (open && k == n / 2)) {
            lines.push_back(std::string("input W") + (open ? (k == 0 ? "1" : "2") : ""));
        }
        const Complex z1 = std::polar(kRadius, k * step);
        const Complex z2 = k + 1 == n ? Complex(kRadius, 0.0) : std::polar(kRadius, (k + 1) * step);
        const Complex anchor =
            arcs ? std::polar(kRadius / std::cos(step / 2.0), (k + 0.5) * step) : (z1 + z2) / 2.0;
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

inline std::vector<std::string> impermeable(const std::string& key, int dof) {
    return {"sd",
            "dof " + std::to_string(dof),
            "string " + key,
            "impermeable",
            "boundary",
            "100 0 1",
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

}  // namespace zyfon::test::closed_wall
