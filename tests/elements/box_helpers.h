// A superblock box for the box-builder tests, with the far tests of the superblock module:
// inside the window an element is far when its distance from the box centre exceeds the box
// radius plus its reach (factor x size); for the outside pseudo-box when it lies within half
// the outside radius of the centre by more than its reach.
#pragma once

#include <cmath>
#include <complex>

#include "engine/model/superblock_box.h"

namespace zyfon::test {

inline SuperblockBox makeBox(int number, bool outside, ComplexF centre, float radius, float r2) {
    SuperblockBox box;
    box.number = number;
    box.outside = outside;
    box.centre = centre;
    box.radius = radius;
    box.outsideRadius = r2;
    const auto far = [=](Complex z, double reach) {
        const double d = std::abs(z - Complex(centre));
        return outside ? d + reach < 0.5 * r2 : d > radius + reach;
    };
    box.farPoint = [=](ComplexF z, float factor, float size) {
        return far(Complex(z), static_cast<double>(factor) * size);
    };
    box.farLine = [=](ComplexF z1, ComplexF z2, float factor, float size) {
        return far(0.5 * (Complex(z1) + Complex(z2)), static_cast<double>(factor) * size);
    };
    return box;
}

}  // namespace zyfon::test
