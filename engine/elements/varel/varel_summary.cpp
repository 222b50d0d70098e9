/*
 * Prints the varel counts from a filled VarelSummaryCounts; it counts nothing itself. The totals
 * and the point limit are written on every call, whereas the lines per layer, side, kind and
 * boundary appear only for counts above 0. The kind texts are looked up by the same indices as the
 * counts, so their table has to keep the order of the Kind enumeration.
 */
#include "engine/elements/varel/varel_summary.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {

// The two texts of a kind's line, per side.
constexpr std::array<std::array<std::string_view, 2>, VarelSummaryCounts::kKinds>
    kVarelSummaryTexts{{
        {" WITH GIVEN CONSTANT INFILTRATION  "
         " AT TOP    :",
         " WITH GIVEN CONSTANT INFILTRATION  "
         " AT BOTTOM :"},
        {" WITH GIVEN INFILTRATION SPECIFIED "
         " AT TOP    :",
         " WITH GIVEN INFILTRATION SPECIFIED "
         " AT BOTTOM :"},
        {" WITH RESISTIVITY SPECIFIED AT TOP "
         "           :",
         " WITH RESISTIVITY SPECIFIED AT BOTT"
         "OM         :"},
        {" WITH MULTI-RESISTIVITY SPECIFIED A"
         "T TOP      :",
         " WITH MULTI-RESISTIVITY SPECIFIED A"
         "T BOTTOM   :"},
    }};

// The kind and leakage texts are all 47 characters long, which keeps the counts in one column; a
// new text needs the same padding. The storage text is shorter, so its count stands further left.
std::string varelLayerLine(int layer, std::string_view texts, int count) {
    return "  IN LAYER " + fieldI(layer, 4) + std::string(texts) + fieldI(count, 4);
}

}  // namespace

void qvwritesummary(const VarelSummaryCounts& counts) {
    luwrite(kOutput, {"VAREL SUMMARY",
                      "TOTAL NUMBER OF VAREL ELEMENTS                   "
                      "           :" +
                          fieldI(counts.elements, 4)});
    luwrite(kOutput, {"TOTAL NUMBER OF POLYGONS                          "
                      "           :" +
                      fieldI(counts.polygons, 4)});
    // Layers are numbered from 1 and slot 0 of the arrays stays unused; with seven slots,
    // counts.layers may be at most 6.
    for (int layer = 1; layer <= counts.layers; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        for (std::size_t side = 0; side < 2; ++side) {
            for (std::size_t kind = 0; kind < kVarelSummaryTexts.size(); ++kind) {
                // The counts are indexed side before kind, the texts kind before side.
                const int n = counts.perSide[l][side][kind];
                if (n > 0) {
                    luwrite(kOutput, {varelLayerLine(layer, kVarelSummaryTexts[kind][side], n)});
                }
            }
            // Storage has no side, so it is written once per layer, between the top and the bottom
            // lines.
            if (side == 0 && counts.storage[l] > 0) {
                luwrite(kOutput, {varelLayerLine(layer, " WITH STORAGE :", counts.storage[l])});
            }
        }
    }
    // Boundary s lies under layer s and is reported as the bottom of that layer. Three layers give
    // boundaries 1 and 2; the maximum keeps boundary 1 in the loop for a single layer too.
    for (int s = 1; s <= std::max(counts.layers - 1, 1); ++s) {
        const int n = counts.leaky[static_cast<std::size_t>(s)];
        if (n > 0) {
            luwrite(kOutput, {varelLayerLine(s,
                                             " WITH LEAKAGE SPECIFIED AT BOTTOM  "
                                             "           :",
                                             n)});
        }
    }
    luwrite(kOutput, {"MAXIMUM NUMBER OF VAREL ELEMENTS                 "
                      "           :" +
                      fieldI(kVarelSummaryLimit, 4)});
}

}  // namespace zyfon
