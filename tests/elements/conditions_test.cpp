// Solved models checked against what the solution must satisfy, independent of how the equations
// were built: every head-specified control point meets its head, resistance line sinks meet
// h - hls = c (q/w + leakage), and the flow across a closed contour balances the extractions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using SolvedConditions = ElementTest;

std::string segment(double x1, double y1, double x2, double y2) {
    return std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
           std::to_string(y2);
}

// The point at the radius east of a well, where its head condition is set.
Complex screen(int slot) {
    return {static_cast<double>(QvWl.zw[slot].real() + QvWl.rw[slot]), QvWl.zw[slot].imag()};
}

constexpr double kRain = 0.0001;

// Two layers: layer 1 unconfined (base 30, top 50, heads around 44), layer 2 confined (base 0,
// top 25). Every kind of well and line sink, uniform flow in both layers, rain over layer 1.
std::vector<std::string> twoLayerModel() {
    std::vector<std::string> lines = twoLayerAquifer(45.0, 44.0);
    lines.insert(lines.end(),
                 {"given", "layer 1", "unif 0.02 30",
                  "rain " + std::to_string(kRain) + " 200 -300 4000 2500 20", "layer 2",
                  "unif 0.03 -10", "return", "linesink", "layer 1", "head"});
    for (int k = 0; k < 3; ++k)
        lines.push_back(segment(800, -600 + 400 * k, 800, -200 + 400 * k) + " 44");
    lines.push_back("resistance");
    for (int k = 0; k < 3; ++k) {
        lines.push_back(segment(-700, -300 + 300 * k, -700, 300 * k) + " 5 43 10");
    }
    lines.insert(lines.end(), {"layer 2", "head"});
    for (int k = 0; k < 2; ++k)
        lines.push_back(segment(-400 + 400 * k, -800, 400 * k, -800) + " 43.5");
    lines.push_back("mresistance");
    for (int k = 0; k < 2; ++k) {
        lines.push_back(segment(-300 + 300 * k, 700, 300 * k, 700) + " 8 2 43.5 44.2 15");
    }
    lines.insert(lines.end(),
                 {"given", segment(600, 300, 700, 400) + " 0.05", "return", "well", "layer 1",
                  "give", "100 200 150", "head", "-200 -100 42 0.3", "mult 2", "0 0 600 0.3",
                  "layer 2", "head", "300 -250 41 0.2", "return", "iterate 0.00005 40"});
    return lines;
}

TEST_F(SolvedConditions, EveryHeadConditionHoldsAfterTheIteration) {
    const auto r = run(twoLayerModel());
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvLs.nhead[1] + QvLs.nhead[2] + QvLs.nres[1] + QvLs.nmres[2], 10);
    ASSERT_EQ(QvWl.nhead[1] + QvWl.nhead[2] + QvWl.nmulti[1], 3);

    EXPECT_TRUE(near("reference head, layer 1", mnhead(1, {-3000.0, 0.0}), 45.0, 1e-6));
    EXPECT_TRUE(near("reference head, layer 2", mnhead(2, {-3000.0, 0.0}), 44.0, 1e-6));
    for (int layer = 1; layer <= 2; ++layer) {
        for (int k = 1; k <= QvWl.nhead[layer]; ++k) {
            const int s = QvWl.lsthead[layer][k];
            EXPECT_TRUE(
                near("head well " + std::to_string(s), mnhead(layer, screen(s)), QvWl.hw[s], 1e-6));
        }
        for (int k = 1; k <= QvLs.nhead[layer]; ++k) {
            const int s = QvLs.lsthead[layer][k];
            EXPECT_TRUE(near("head line sink " + std::to_string(s),
                             mnhead(layer, Complex(QvLs.zcls[s])), QvLs.hls[s], 1e-6));
        }
    }
    // The multi-aquifer well: one head at its screen in both layers, its parts add up to Q.
    const int m = QvWl.lstmulti[1][1];
    EXPECT_TRUE(
        near("multi-aquifer screen heads", mnhead(1, screen(m)), mnhead(2, screen(m)), 1e-5));
    EXPECT_TRUE(near("multi-aquifer total", QvWl.qw[m] + QvWl.qw[m + 1], 600.0, 1e-6));
}

TEST_F(SolvedConditions, ResistanceLineSinksMeetTheirOutflowCondition) {
    const auto r = run(twoLayerModel());
    EXPECT_THAT(r.text, Not(HasSubstr("MAXIMUM ITERATIONS REACHED"))) << r.text;
    // h - hls = c (q/w + leakage): the rain (infiltration kRain) leaves layer 1 as leakage -kRain;
    // nothing leaks through the top of layer 2. A multi-resistance line sink takes its second
    // resistance above its separating head.
    struct Kind {
        int layer;
        const QvLsRecord::SlotList& list;
        const QvLsRecord::PerLayer<int>& count;
        double leakage;
    };
    const std::array kinds = {Kind{1, QvLs.lstres, QvLs.nres, -kRain},
                              Kind{2, QvLs.lstmres, QvLs.nmres, 0.0}};
    int checked = 0;
    for (const Kind& kind : kinds) {
        for (int k = 1; k <= kind.count[kind.layer]; ++k) {
            const int s = kind.list[kind.layer][k];
            const double h = mnhead(kind.layer, Complex(QvLs.zcls[s]));
            const double c =
                kind.list == QvLs.lstmres && h > QvLs.hsep[s] ? QvLs.cls2[s] : QvLs.cls1[s];
            const double outflow = QvLs.qls[s] / QvLs.wls[s] + kind.leakage;
            EXPECT_GT(std::abs(h - QvLs.hsep[s]), 1e-3) << "line sink " << s << " is settled";
            EXPECT_TRUE(near("resistance condition of line sink " + std::to_string(s),
                             (h - QvLs.hls[s]) / c, outflow, 1e-4, 1e-4));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5);
    // The second resistance is in use somewhere, so both branches are checked.
    EXPECT_TRUE(mnhead(2, Complex(QvLs.zcls[QvLs.lstmres[2][1]])) > QvLs.hsep[QvLs.lstmres[2][1]]);
}

TEST_F(SolvedConditions, FlowIntoAClosedContourBalancesTheExtractions) {
    // A pumping well, a head well and a river of head line sinks in uniform flow. The flow across
    // a square around all of them, integrated along its sides, equals what they extract.
    std::vector<std::string> lines = {"aquifer",   "perm 10",    "thic 20", "base 0", "return",
                                      "reference", "-5000 0 45", "return",  "given",  "unif 0.4 25",
                                      "return",    "linesink",   "head"};
    for (int k = 0; k < 8; ++k)
        lines.push_back(segment(400, -1000 + 250 * k, 400, -750 + 250 * k) + " 44");
    lines.insert(lines.end(), {"return", "well", "give", "0 0 500 0.3", "head", "-300 400 40 0.3",
                               "return", "solve"});
    const auto r = run(lines);
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;

    double extracted = QvWl.qw[1] + QvWl.qw[2];
    for (int s = 1; s <= QvLs.nls; ++s) extracted += QvLs.qls[s] * QvLs.lslength[s];
    ASSERT_GT(std::abs(QvLs.qls[1]), 0.0f) << "the river takes part";

    // Counter-clockwise: the inside lies to the left, so the flow from right to left flows in.
    const std::array<ComplexF, 5> corners = {ComplexF(-2000, -2000), ComplexF(2000, -2000),
                                             ComplexF(2000, 2000), ComplexF(-2000, 2000),
                                             ComplexF(-2000, -2000)};
    double inflow = 0.0;
    for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
        float error = 0.0f;
        inflow += mnndischarge(1, corners[k], corners[k + 1], 0.0f, 1e-6f, error, 20);
        EXPECT_LT(error, 1e-5f) << "side " << k;
    }
    EXPECT_TRUE(near("inflow across the contour", inflow, extracted, 1e-4));
}

}  // namespace
}  // namespace zyfon::test
