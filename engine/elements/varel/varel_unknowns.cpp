/*
 * Counts and zeroes the unknown varel strengths and integrates varel strengths over a keyed
 * polygon. Counting and zeroing share one walk over the lists of head-dependent points. For the
 * integral, qvpolygonflux intersects the keyed polygon with one varel polygon at a time, and
 * qvpieceflux reads the resulting piece from the shared cut outline. qvpieceflux is therefore
 * valid only while that piece is the current one.
 */
#include "engine/elements/varel/varel_unknowns.h"

#include <cmath>

#include "engine/draw/pens.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_relations.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

// Calls each(point) for the resistance, multi-resistance and leaky points, list by list, with
// start() at the beginning of each list.
template <class Start, class Each>
void unknownsWalkHeadDependent(const Start& start, const Each& each) {
    for (std::int32_t layer = 1; layer <= aqnlayers(); ++layer) {
        for (std::int32_t b = 1; b <= 2; ++b) {
            start();
            for (std::int32_t n = 1; n <= qvgetnptrr(layer, b); ++n)
                each(qvgetjqvptrr(n, layer, b));
        }
        for (std::int32_t b = 1; b <= 2; ++b) {
            start();
            for (std::int32_t n = 1; n <= qvgetnptrmr(layer, b); ++n) {
                each(qvgetjqvptrmr(n, layer, b));
            }
        }
        // The leaky lists belong to boundaries, not layers: layer 2 takes boundary 1, layer 3
        // boundary 2, so each boundary is walked once.
        if (layer >= 2) {
            start();
            for (std::int32_t n = 1; n <= qvgetnptrl(layer - 1); ++n) {
                each(qvgetjqvptrl(n, layer - 1));
            }
        }
    }
}

}  // namespace

// A polygon's constant is counted when its number differs from the previous one, which relies on
// the points of a polygon standing together in a list. Three unmarked points give 4 unknowns, a
// single point gives 1. A polygon whose points are all marked adds nothing, because the mark is
// tested first.
int qvnunknowns() {
    int count = 0;
    std::int32_t previous = 0;
    unknownsWalkHeadDependent([&previous] { previous = 0; },
                              [&](std::int32_t i) {
                                  if (isTrue(lfqvptflag(i))) return;
                                  const std::int32_t k = qvgetjqvcont(i);
                                  if (!isTrue(lfqvsingle(i)) && k != previous) {
                                      ++count;
                                      previous = k;
                                  }
                                  ++count;
                              });
    return count;
}

void qvzerostrengths() {
    if (QvQv.nunknown == 0) return;
    unknownsWalkHeadDependent([] {},
                              [](std::int32_t i) {
                                  // The polygon's constant is rewritten for each of its points,
                                  // which is harmless as the value is 0 every time.
                                  lfqvputstrength(i, 0.0);
                                  lfqvputcontstrength(qvgetjqvcont(i), 0.0);
                              });
}

double qvconefluxterm(double end, Complex zLocal, double length) {
    const double y = zLocal.imag();
    if (y * y <= 1e-50) return 0.0;
    const double u = end - zLocal.real();
    const double root = std::hypot(u, y);
    const double half = length / 2.0;
    // For negative u the sum u + root would cancel, so the equal quotient is used: u = -3 and y =
    // 4 give root 5 and 16 / 8 = 2.
    const double sum = u >= 0.0 ? u + root : y * y / (root - u);
    return -(1.0 / 6.0) * y * half * half * half * (u * root + y * y * std::log(sum));
}

double qvpieceflux(std::int32_t k) {
    const std::int32_t count = bncutcount();
    const std::int32_t constant = qvgetjqvadconstcont(k);
    const Complex reference = constant != 0 ? qvgetconstpos(constant) : qvgetcontcentre(k);
    double area = 0.0;
    for (std::int32_t s = 1; s <= count; ++s) {
        const Complex a = bncutpoint(s);
        const Complex b = bncutpoint(s + 1);
        const double half = std::abs(b - a) / 2.0;
        if (half == 0.0) continue;
        // Signed area of the triangle between the reference point and the side, Y being in units
        // of half the side. A side of length 4 with the point 3 above it has Y = 1.5 and gives 4 *
        // 1.5 = 6.
        area += half * half * zlocal(reference, a, b).imag();
    }
    if (constant != 0) return area * qvgetconstvalue(constant);
    double flux = area * qvgetcontstrength(k);
    const double perimeter = bnperimeter(qvgetjqvbnptrcont(k));
    for (std::int32_t m = 1; m <= qvgetnctrl(k); ++m) {
        const std::int32_t i = qvgetjqvaddelcont(qvrowindex(m, k));
        // The cone's slope is its strength divided by the perimeter of the whole varel polygon,
        // not of the cut piece.
        flux += qvgetstrength(i) / perimeter * qvconeintegral(qvgetpos(i), count, bncutpoint);
    }
    return flux;
}

double qvpolygonflux(std::int32_t p) {
    double total = 0.0;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        bncutclear();
        Logical found = kFalse;
        Logical done = kFalse;
        // Two polygons can meet in several pieces, fetched one per call until done is set. A call
        // may find nothing, and a piece found together with done is still added.
        for (int piece = 1; !isTrue(done); ++piece) {
            int call = piece;
            bnintersect(call, p, qvgetjqvbnptrcont(k), found, done);
            if (!isTrue(found)) continue;
            bndrawcut(dwplot);
            total += qvpieceflux(k);
        }
    }
    return total;
}

}  // namespace zyfon
