// Shared set-up of the polygon tests: an empty store with its default tolerances, polygons pushed
// with a key, and independent geometry (shoelace area, winding number) to test the store against.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/polygon_sides.h"
#include "engine/model/polygon_store.h"

namespace zyfon::test {

using Nodes = std::vector<Complex>;

inline std::vector<std::int32_t> keyCodes(const std::string& key) {
    return {key.begin(), key.end()};
}

// Pushes a polygon as the front end does; its number, or 0 when the store refused it.
inline int putPolygon(const Nodes& nodes, const std::string& key) {
    const auto codes = keyCodes(key);
    if (!isTrue(bnputpolygon(nodes, static_cast<int>(nodes.size()), codes,
                             static_cast<int>(codes.size())))) {
        return 0;
    }
    return bnnpolygons();
}

inline Nodes square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

// Twice the signed area by the shoelace formula: positive for counter-clockwise nodes.
inline double shoelace(const Nodes& nodes) {
    double sum = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Complex& a = nodes[i];
        const Complex& b = nodes[(i + 1) % nodes.size()];
        sum += a.real() * b.imag() - b.real() * a.imag();
    }
    return 0.5 * sum;
}

// Winding number of the closed node list around z, by counting signed upward and downward
// crossings of the ray to the right of z.
inline int winding(const Complex& z, const Nodes& nodes) {
    int w = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Complex& a = nodes[i];
        const Complex& b = nodes[(i + 1) % nodes.size()];
        const double side = (b.real() - a.real()) * (z.imag() - a.imag()) -
                            (z.real() - a.real()) * (b.imag() - a.imag());
        if (a.imag() <= z.imag() && b.imag() > z.imag() && side > 0) ++w;
        if (a.imag() > z.imag() && b.imag() <= z.imag() && side < 0) --w;
    }
    return w;
}

// Distance from z to the nearest side of the closed node list.
inline double boundaryDistance(const Complex& z, const Nodes& nodes) {
    double best = 1e300;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Complex& a = nodes[i];
        const Complex& b = nodes[(i + 1) % nodes.size()];
        const double t =
            std::clamp(std::real((z - a) * std::conj(b - a)) / std::norm(b - a), 0.0, 1.0);
        best = std::min(best, std::abs(z - (a + t * (b - a))));
    }
    return best;
}

// An empty store with its default tolerances and switches.
inline void resetPolygonStore() {
    bnreset();
    // The side lists are built from the polygons and a reset of the store keeps them.
    bninitsides(0);
    qvbnstate().nodeTolerance[0] = 1e-7;
    qvbnstate().sideTolerance[0] = 0.0;
    qvbn().draw = kFalse;
}

// An empty store before every test.
class PolygonStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { resetPolygonStore(); }
    void TearDown() override {
        bnreset();
        bninitsides(0);
    }
};

}  // namespace zyfon::test
