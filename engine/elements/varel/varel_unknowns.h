// Varel bookkeeping for the solver and the check menu: the count of unknown strengths, the
// zeroing of computed strengths (main-menu ZSOL) and the areal discharge of the varel polygons
// inside a keyed polygon.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

// Unknown strengths: per head-dependent polygon one for its constant and one per point (a single
// point's one unknown is its polygon's constant); EXTRA-marked points are not counted, every
// leaky point once (with the layer below its separating boundary).
int qvnunknowns();
// The strengths of the head-dependent points, EXTRA-marked ones included, and the constants of
// their polygons to 0.
void qvzerostrengths();

// The strength of every varel polygon integrated over its part inside keyed polygon p, summed
// (each piece of the intersection drawn); of polygon k over the current intersection piece.
double qvpolygonflux(std::int32_t p);
double qvpieceflux(std::int32_t k);
// Side term of the area integral of a cone: 0 for Y^2 <= 1e-50, else
// -(1/6) Y (d/2)^3 (u R + Y^2 ln(u + R)), u = end - X, R = sqrt(u^2 + Y^2).
double qvconefluxterm(double end, Complex zLocal, double length);

// The integral of |z - apex| over the outline of `count` counter-clockwise nodes, node(s) giving
// node s and node(count + 1) the first again: minus the sum over its sides of the side terms at
// the side's two ends.
template <class Node>
double qvconeintegral(Complex apex, std::int32_t count, const Node& node) {
    double integral = 0.0;
    for (std::int32_t s = 1; s <= count; ++s) {
        const Complex a = node(s);
        const Complex b = node(s + 1);
        const double length = std::abs(b - a);
        if (length == 0.0) continue;
        const Complex local = zlocal(apex, a, b);
        integral -= qvconefluxterm(1.0, local, length) - qvconefluxterm(-1.0, local, length);
    }
    return integral;
}

}  // namespace zyfon
