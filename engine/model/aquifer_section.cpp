#include <algorithm>
#include <array>

#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"

namespace zyfon {
namespace {

enum class SectionLine { kBase, kTop, kSurface, kLookupBase };

float lineValue(SectionLine line, int layer, ComplexF p) {
    float base = 0.0f, k = 0.0f, thickness = 0.0f, porosity = 0.0f;
    aqpropertiessp(layer, p, base, k, thickness, porosity);
    const float top = base + thickness;
    switch (line) {
        case SectionLine::kBase:
            return base;
        case SectionLine::kTop:
            return top;
        case SectionLine::kSurface:
            return std::min(aqheadofphisp(mnphisp(layer, p), k, base, thickness), top);
        case SectionLine::kLookupBase:
            return aqbase2sp(layer, p);
    }
    return base;
}

}  // namespace

void aqsectionlines(int lowest, int highest, float x1, float y1, float x2, float y2, Logical base,
                    Logical lookupBase, Logical top, Logical surface, Logical reverse) {
    const std::array<std::pair<SectionLine, bool>, 4> lines{
        {{SectionLine::kBase, isTrue(base)},
         {SectionLine::kTop, isTrue(top)},
         {SectionLine::kSurface, isTrue(surface)},
         {SectionLine::kLookupBase, isTrue(lookupBase)}}};
    // The section's points and their abscissae as the SECTION module leaves them in the grid
    // record; a count read from a damaged grid file cannot reach past the array.
    const int n = std::clamp(Grid.NSEC1, 0, kSectionMaxPoints);
    const auto& abscissae = Grid.SEC[0];
    const float factor = Grid.VFAC;
    // One point has no step to take (and the spacing would divide by zero).
    const float dx = n > 1 ? (x2 - x1) / static_cast<float>(n - 1) : 0.0f;
    const float dy = n > 1 ? (y2 - y1) / static_cast<float>(n - 1) : 0.0f;
    const bool backwards = isTrue(reverse);
    // Layers beyond the model's six have no properties to draw.
    for (int layer = std::min(highest, kMaxLayers); layer >= std::max(lowest, 1); --layer) {
        for (const auto& [line, on] : lines) {
            if (!on) continue;
            float x = backwards ? x2 : x1;
            float y = backwards ? y2 : y1;
            for (int i = 0; i < n; ++i) {
                const float value = lineValue(line, layer, {x, y});
                dwplot({abscissae[static_cast<std::size_t>(i)], factor * value},
                       i == 0 ? kPenMove : kPenLine);
                x += backwards ? -dx : dx;
                y += backwards ? -dy : dy;
            }
        }
    }
}

}  // namespace zyfon
