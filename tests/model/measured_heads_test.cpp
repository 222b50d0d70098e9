// Measured heads: the fitted surfaces reproduce their data and enter the head.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "engine/command/workspace.h"
#include "engine/model/measured_heads.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;

// A head measured at one place; a brace list of these makes one set, whose points addSet gives the
// same layer, polygon and delta.
struct Data {
    Complex at;
    double head;
};

// Tests fill the measured-head record through addSet, call solve to fit all stored sets together,
// then read the result as coefficients, set constants or the correction at a point.
class MeasuredHeads : public ModelTest {
  protected:
    // Opens a set in the polygon and adds the points.
    static int addSet(int layer, int polygon, const std::vector<Data>& points, double delta = 0.0) {
        // Set numbers start at 1, as the point numbers do. The count goes up before the points are
        // added, so each point is stored under the new set's number.
        const int set = ++QvAqMh.setCount;
        for (const Data& p : points) {
            EXPECT_TRUE(aqmhadd(layer, set, polygon, p.at, p.head, delta, kFalse, {}));
        }
        return set;
    }
    // A smaller maxEquations lets a test reach the refusal for too many equations without storing
    // many points.
    static int solve(int maxEquations = kMatrixSide) {
        std::vector<double> storage(static_cast<std::size_t>(kEliminationLength));
        std::vector<double> row(kWorkQuarter);
        std::vector<double> reduced(kWorkQuarter);
        // Starts at a value no test expects, so that a result of 0 shows that aqmhsolve set it.
        int error = -1;
        aqmhsolve(storage, maxEquations, row, reduced, error);
        return error;
    }
};

TEST_F(MeasuredHeads, OnePointGivesItsHeadEverywhereInThePolygon) {
    const int polygon = pushPolygon(rectangle(0, 0, 100, 100), "field");
    const int set = addSet(1, polygon, {{{50, 50}, 12.5}});
    EXPECT_EQ(solve(), 0);
    // One equation for the point's coefficient and one for the set's constant make 2.
    EXPECT_THAT(text(), HasSubstr("solving for measured head data points;      2 equations\n"));
    // The coefficients of a set sum to zero, so a single one must be 0 and the constant carries
    // the whole 12.5.
    EXPECT_NEAR(QvAqMh.points[1].coefficient, 0.0, 1e-12);
    EXPECT_NEAR(QvAqMh.sets[static_cast<std::size_t>(set)].constant, 12.5, 1e-12);
    EXPECT_NEAR(aqmhcorrection(1, {10, 90}), 12.5, 1e-12);
    // Outside the polygon, or in another layer, the correction is exactly 0, hence the comparison
    // without a tolerance.
    EXPECT_EQ(aqmhcorrection(1, {150, 50}), 0.0);
    EXPECT_EQ(aqmhcorrection(2, {10, 90}), 0.0);
}

TEST_F(MeasuredHeads, SurfaceReproducesEveryDataPoint) {
    const int polygon = pushPolygon(rectangle(0, 0, 100, 100), "field");
    const std::vector<Data> data = {
        {{10, 10}, 3.0}, {{80, 20}, 4.5}, {{55, 70}, 2.0}, {{20, 85}, 6.0}, {{45, 40}, 3.3}};
    for (double delta : {0.0, 15.0}) {
        // Without the reset the second pass would add its set over the first one in the same
        // polygon, and the two surfaces would sum.
        aqmhreset();
        addSet(1, polygon, data, delta);
        ASSERT_EQ(solve(), 0);
        double sum = 0.0;
        for (int i = 1; i <= QvAqMh.count; ++i)
            sum += QvAqMh.points[static_cast<std::size_t>(i)].coefficient;
        EXPECT_NEAR(sum, 0.0, 1e-9) << "the coefficients sum to zero";
        for (const Data& p : data) {
            EXPECT_NEAR(aqmhcorrection(1, p.at), p.head, 1e-9) << p.at << " delta " << delta;
        }
    }
}

TEST_F(MeasuredHeads, DisjointSetsCorrectOnlyTheirOwnPolygon) {
    const int west = pushPolygon(rectangle(0, 0, 100, 100), "west");
    const int east = pushPolygon(rectangle(200, 0, 300, 100), "east");
    addSet(1, west, {{{50, 50}, 7.0}});
    addSet(1, east, {{{250, 20}, 1.0}, {{260, 80}, 2.0}});
    ASSERT_EQ(solve(), 0);
    EXPECT_NEAR(aqmhcorrection(1, {10, 10}), 7.0, 1e-12);
    EXPECT_NEAR(aqmhcorrection(1, {250, 20}), 1.0, 1e-12);
    EXPECT_NEAR(aqmhcorrection(1, {260, 80}), 2.0, 1e-12);
    EXPECT_EQ(aqmhcorrection(1, {150, 50}), 0.0);
}

TEST_F(MeasuredHeads, OverlappingSetsAddTheirSurfaces) {
    const int field = pushPolygon(rectangle(0, 0, 100, 100), "field");
    const int pond = pushPolygon(rectangle(40, 40, 60, 60), "pond");
    // One point per set: each surface is its set's head, constant over its polygon. The field
    // holds two sets, entered before and after the pond's.
    addSet(1, field, {{{10, 10}, 7.0}});
    addSet(1, pond, {{{50, 50}, 2.0}});
    addSet(1, field, {{{90, 90}, 1.0}});
    ASSERT_EQ(solve(), 0);
    // 7 + 1 from the field's two sets and 2 from the pond's give 10; outside the pond 7 + 1 = 8
    // remain.
    EXPECT_NEAR(aqmhcorrection(1, {50, 45}), 10.0, 1e-12) << "in the pond and the field";
    EXPECT_NEAR(aqmhcorrection(1, {20, 70}), 8.0, 1e-12) << "in the field only";
    EXPECT_EQ(aqmhcorrection(1, {150, 50}), 0.0);
}

TEST_F(MeasuredHeads, HeadIncludesTheCorrectionAndTheUncorrectedHeadDoesNot) {
    setLayer(1, 10.0, 0.0, 20.0);
    setReference(1, {1000, 0}, 15.0);
    solveReferenceConstants();
    const int polygon = pushPolygon(rectangle(0, 0, 100, 100), "field");
    addSet(1, polygon, {{{50, 50}, 0.75}});
    ASSERT_EQ(solve(), 0);
    // The reference head 15 plus the set's constant 0.75. Heads computed from the potential get
    // the wider tolerance of 1e-5.
    EXPECT_NEAR(mnhead(1, {20, 20}), 15.75, 1e-5);
    EXPECT_NEAR(mnheaduncorrected(1, {20, 20}), 15.0, 1e-5);
    EXPECT_NEAR(mnheadcorrection(1, {20, 20}), 0.75, 1e-12);
    EXPECT_NEAR(mnhead(1, {200, 20}), 15.0, 1e-5);
}

TEST_F(MeasuredHeads, RefusedSetsKeepTheirCoefficients) {
    const int polygon = pushPolygon(rectangle(0, 0, 100, 100), "field");
    // Two points at one place: no unique surface. The solver's message, no stop.
    addSet(1, polygon, {{{50, 50}, 1.0}, {{50, 50}, 2.0}});
    EXPECT_EQ(solve(), 1);
    EXPECT_THAT(text(), HasSubstr("SINGULAR SYSTEM OF EQUATIONS!"));
    // The text is compared whole below, so the singular system's message must go first; the reset
    // removes its set.
    clearText();
    aqmhreset();
    addSet(1, polygon, {{{10, 10}, 1.0}, {{20, 20}, 2.0}, {{30, 30}, 3.0}});
    // Three points and one constant need 4 equations, one more than the 3 allowed.
    EXPECT_EQ(solve(3), 1);
    EXPECT_EQ(text(), "+++maximum number of measured-head eqs,      3 exceeded+++\n");
    EXPECT_EQ(QvAqMh.points[1].coefficient, 0.0);
}

TEST_F(MeasuredHeads, NoPointsNoWork) {
    // With no points the solver still sets the error to 0, and writes no line about equations.
    EXPECT_EQ(solve(), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(aqmhcorrection(1, {0, 0}), 0.0);
}

}  // namespace
}  // namespace zyfon::test
