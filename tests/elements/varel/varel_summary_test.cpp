// The VAREL summary's lines: the totals, the per-layer counts in their order, the leaky points
// per separating boundary and the limit.
#include "engine/elements/varel/varel_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

// Fills a VarelSummaryCounts by hand, passes it to qvwritesummary and compares the whole captured
// text, so an extra, absent or misplaced line fails a test. The sided counts are indexed by layer,
// then side (0 for top, 1 for bottom), then kind. A zero count gives no line, while the totals and
// the limit are written even for an empty model.
class VarelSummary : public ElementTest {};

// Stops at the colon; each test appends the count right-aligned in four columns, such as "   3" or
// "  61".
const std::string kVarelTotals =
    "VAREL SUMMARY\nTOTAL NUMBER OF VAREL ELEMENTS                   "
    "           :";
const std::string kVarelPolygons =
    "TOTAL NUMBER OF POLYGONS                          "
    "           :";
const std::string kVarelLimit =
    "MAXIMUM NUMBER OF VAREL ELEMENTS                 "
    "           :2000\n";

TEST_F(VarelSummary, NoVarelsWritesTheTotalsAndTheLimit) {
    qvwritesummary({});
    EXPECT_EQ(text(), kVarelTotals + "   0\n" + kVarelPolygons + "   0\n" + kVarelLimit);
}

TEST_F(VarelSummary, GivenPointsOnTheTopOfLayerOne) {
    VarelSummaryCounts counts;
    counts.elements = 3;
    counts.polygons = 1;
    counts.layers = 2;
    counts.perSide[1][0][VarelSummaryCounts::kGiven] = 3;
    qvwritesummary(counts);
    EXPECT_EQ(text(), kVarelTotals + "   3\n" + kVarelPolygons + "   1\n" +
                          "  IN LAYER    1 WITH GIVEN INFILTRATION SPECIFIED  AT TOP    :   3\n" +
                          kVarelLimit);
}

// The counts are all different, so a swapped side or kind shows up as a wrong number. Within a
// layer the order is top, storage, bottom; the leaky lines follow after the last layer.
TEST_F(VarelSummary, EveryKindInItsPlace) {
    VarelSummaryCounts counts;
    counts.elements = 61;
    counts.polygons = 12;
    counts.layers = 3;
    for (int kind = 0; kind < VarelSummaryCounts::kKinds; ++kind) {
        // Kind 2, for example, puts 3 in the top resistivity line and 7 in the bottom one.
        counts.perSide[2][0][static_cast<std::size_t>(kind)] = 1 + kind;
        counts.perSide[2][1][static_cast<std::size_t>(kind)] = 5 + kind;
    }
    counts.storage[2] = 9;
    // Layer 3 has no sided counts, so its storage line stands alone.
    counts.storage[3] = 10;
    // Boundary 2 separates layers 2 and 3 and is reported as the bottom of layer 2.
    counts.leaky[2] = 11;
    counts.leaky[3] = 99;  // beyond the boundaries of three layers
    qvwritesummary(counts);
    EXPECT_EQ(text(), kVarelTotals + "  61\n" + kVarelPolygons + "  12\n" +
                          "  IN LAYER    2 WITH GIVEN CONSTANT INFILTRATION   AT TOP    :   1\n"
                          "  IN LAYER    2 WITH GIVEN INFILTRATION SPECIFIED  AT TOP    :   2\n"
                          "  IN LAYER    2 WITH RESISTIVITY SPECIFIED AT TOP            :   3\n"
                          "  IN LAYER    2 WITH MULTI-RESISTIVITY SPECIFIED AT TOP      :   4\n"
                          "  IN LAYER    2 WITH STORAGE :   9\n"
                          "  IN LAYER    2 WITH GIVEN CONSTANT INFILTRATION   AT BOTTOM :   5\n"
                          "  IN LAYER    2 WITH GIVEN INFILTRATION SPECIFIED  AT BOTTOM :   6\n"
                          "  IN LAYER    2 WITH RESISTIVITY SPECIFIED AT BOTTOM         :   7\n"
                          "  IN LAYER    2 WITH MULTI-RESISTIVITY SPECIFIED AT BOTTOM   :   8\n"
                          "  IN LAYER    3 WITH STORAGE :  10\n"
                          "  IN LAYER    2 WITH LEAKAGE SPECIFIED AT BOTTOM             :  11\n" +
                          kVarelLimit);
}

// A single layer still reports boundary 1, its own bottom, although with three layers boundary 3
// is left out. A loop that stopped at layers - 1 would lose this line.
TEST_F(VarelSummary, LeakyPointsBelowTheOnlyLayer) {
    VarelSummaryCounts counts;
    counts.elements = 2;
    counts.polygons = 1;
    counts.layers = 1;
    counts.leaky[1] = 2;
    qvwritesummary(counts);
    EXPECT_EQ(text(), kVarelTotals + "   2\n" + kVarelPolygons + "   1\n" +
                          "  IN LAYER    1 WITH LEAKAGE SPECIFIED AT BOTTOM             :   2\n" +
                          kVarelLimit);
}

}  // namespace
}  // namespace zyfon::test
