// The section record QvSec: what a vertical section shows per layer along its horizontal axis.
//
// One curve of values and one curve of base elevations per layer, the range of layers shown in
// the section view of a picked pathline, and whether the horizontal axis is mirrored. The
// abscissae, the point count and the vertical factor live in the cross-section block of the grid
// record. The curves hold as many points as a section may have (kSectionMaxPoints, the capacity
// of the cross-section arrays), so that a section of up to 5000 points fits every layer.
// Nothing resets the record: every section view or SECTION computation overwrites what it uses.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/draw/grid.h"
#include "engine/model/limits.h"

namespace zyfon {

struct QvSecRecord {
    Logical secflip = kFalse;        // the horizontal axis is mirrored (s drawn at x2 - s)
    std::int32_t seclayerstart = 0;  // first layer shown in the section view of a pathline
    std::int32_t seclayerend = 0;    // last layer shown
    // secvalue[L - 1][k - 1], secbase[L - 1][k - 1]: section point k of layer L, layer by layer.
    std::array<std::array<float, kSectionMaxPoints>, kMaxLayers> secvalue{};
    std::array<std::array<float, kSectionMaxPoints>, kMaxLayers> secbase{};
};

extern QvSecRecord QvSec;

}  // namespace zyfon
