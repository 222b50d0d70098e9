// The VAREL summary: the counts of varel points and constant-strength elements, of varel
// polygons, of every kind per layer and side, of storage points per layer and of leaky points per
// separating boundary, and the limit on varel points.
#pragma once

#include <array>

namespace zyfon {

inline constexpr int kVarelSummaryLimit = 2000;  // maximum number of varel points

struct VarelSummaryCounts {
    // The four kinds counted per layer and side, in the order of the summary's lines.
    enum Kind { kConstant, kGiven, kResistance, kMultiResistance, kKinds };

    int elements = 0;  // varel points plus constant-strength elements
    int polygons = 0;
    int layers = 1;  // layers in use
    // [layer][side - 1][kind], layer 1..6
    std::array<std::array<std::array<int, kKinds>, 2>, 7> perSide{};
    std::array<int, 7> storage{};  // storage points per layer 1..6
    std::array<int, 6> leaky{};    // leaky points per separating boundary 1..5
};

// Writes the summary of the counts on the output unit.
void qvwritesummary(const VarelSummaryCounts& counts);

}  // namespace zyfon
