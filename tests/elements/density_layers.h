// Variable density for the element tests: a representation put straight into a layer, and the
// fresh-water head at an elevation computed from the discharge potential by the representation's
// own integrals, independently of the conversions the elements call.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/base/types.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "engine/model/evaluation.h"

namespace zyfon::test {

// Density on for the layer: base relative density e and one data point at (x, y, z) whose radial
// term (linear form, HSCALE 1, DELTA 10) makes the density vary in all three directions.
inline bool densityLayerOn(int layer, double e, Complex point, double z, double coefficient) {
    const auto l = vqindex(layer);
    QvVq.linear = kTrue;
    QvVq.hscale[l] = 1.0;
    QvVq.hscale2[l] = 1.0;
    QvVq.delta[l] = 10.0;
    QvVq.delta2[l] = 100.0;
    QvVq.base[l] = e;
    if (!vqaddpoint(layer, point, 1000.0 * (1.0 + e), z, kFalse)) return false;
    QvVq.coefficient[vqindex(QvVq.npoints)] = coefficient;
    QvVq.on[l] = kTrue;
    return true;
}

// Head at elevation `elevation` of a confined layer (k, H, base b) from the solved potential:
// with density on Phi/(kH) + (F(b + H) - F(b))/H - G(elevation); without it
// (Phi + kH^2/2)/(kH) + b.
inline double densityFaceHead(int layer, Complex z, double elevation, double k, double thickness,
                              double base) {
    const double phi = mnphi(layer, z);
    const double kh = k * thickness;
    if (!isTrue(lfvqactive(layer))) return (phi + 0.5 * kh * thickness) / kh + base;
    const double x = z.real();
    const double y = z.imag();
    return phi / kh +
           (vqintdouble(layer, x, y, base + thickness) - vqintdouble(layer, x, y, base)) /
               thickness -
           vqintsingle(layer, x, y, elevation);
}

// The control-report rows of a CHECK CONTROL listing (lines holding `marker`, the start of their
// label): FIDIF (columns 25-37) equals LEAK*RESIS (columns 38-50), which is not 0, within
// relative + absolute. Returns the number of rows.
inline int expectFidifIsTheProduct(const std::string& text, const std::string& marker,
                                   double relative, double absolute) {
    int rows = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(marker) == std::string::npos || line.size() < 50) continue;
        ++rows;
        const double fidif = std::strtod(line.substr(24, 13).c_str(), nullptr);
        const double product = std::strtod(line.substr(37, 13).c_str(), nullptr);
        EXPECT_NE(product, 0.0) << line;
        EXPECT_NEAR(fidif, product, relative * std::abs(product) + absolute) << line;
    }
    return rows;
}

}  // namespace zyfon::test
