// A given-strength area sink stored and prepared as the AREL menu does it, for the influence and
// box tests.
#pragma once

#include <array>

#include "engine/elements/areasink/areasink_record.h"

namespace zyfon::test {

// The element's number; the corners are reordered as the menu does unless `reorder` is false
// (for the local geometry of the corners as they stand).
inline int addGivenAreaSink(std::array<ComplexF, 4> corners, float sigma = 1.0f, int layer = 1,
                            int side = 1, bool reorder = true) {
    if (reorder) arcorners(corners);
    AreaSinkInput in;
    in.layer = layer;
    in.side = side;
    in.corners = corners;
    in.sigma = sigma;
    const int i = arstore(in, lfarconvexcorners(corners), 1.0f, nullptr);
    arsetup(i);
    return i;
}

}  // namespace zyfon::test
