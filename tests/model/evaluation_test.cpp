// Quantities derived from the point evaluation: flow across a line, evaluation level, grid values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/model/evaluation.h"
#include "engine/model/registry.h"
#include "fake_families.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

constexpr double kPi = std::numbers::pi;

// Uniform flow of 2 in +x: Omega = -2 z, W = 2.
ComplexF uniformPotential(int, ComplexF z) {
    return -2.0f * z;
}
ComplexF uniformDischarge(int, ComplexF) {
    return {2.0f, 0.0f};
}
// A well of discharge 3 at the origin: Omega = (3/2pi) log z, W = -(3/2pi)/z.
Complex wellPotential(int, Complex z) {
    return 3.0 / (2.0 * kPi) * std::log(z);
}
Complex wellDischarge(int, Complex z) {
    return -3.0 / (2.0 * kPi) / z;
}

constexpr FamilyEntry fieldFamily(FamilyId id, PointHook potential, PointHook discharge) {
    FamilyEntry e = emptyFamily(id);
    e.point.potentialLayer = potential;
    e.point.dischargeLayer = discharge;
    return e;
}

constexpr FamilyEntry kUniform = fieldFamily(FamilyId::kGiven, uniformPotential, uniformDischarge);
constexpr FamilyEntry kWell = fieldFamily(FamilyId::kWellArea, wellPotential, wellDischarge);

using FlowAcrossALine = ModelTest;

TEST_F(FlowAcrossALine, UniformFlow) {
    const FamilyTable table = tableOf(kUniform);
    ScopedFamilyTable scope(table);
    float error = -1.0f;
    // Across the y axis upward the flow in +x runs from the left side to the right: negative.
    EXPECT_NEAR(mnndischarge(1, {0, 0}, {0, 10}, 1e-5f, 0.01f, error, 4), -20.0f, 1e-4);
    EXPECT_LT(error, 0.01f);
    // Parallel to the flow: nothing crosses, the first halving ends the integration.
    EXPECT_EQ(mnndischarge(1, {0, 0}, {10, 0}, 1e-5f, 0.01f, error, 4), 0.0f);
    EXPECT_EQ(error, 0.0f);
}

TEST_F(FlowAcrossALine, PointSinkByTheAngleItSees) {
    const FamilyTable table = tableOf(kWell);
    ScopedFamilyTable scope(table);
    // From (1, -1) to (1, 1): the segment subtends a right angle at the well, so a quarter of
    // the discharge 3 flows towards the well, from the right of the upward segment to its left.
    float error = -1.0f;
    const float q = mnndischarge(1, {1, -1}, {1, 1}, 1e-5f, 1e-4f, error, 12);
    EXPECT_NEAR(q, 0.75, 1e-3);
    EXPECT_LT(error, 1e-4f);
    // One pass: one halving (the end points and the midpoint), and no convergence test.
    const float rough = mnndischarge(1, {1, -1}, {1, 1}, 1e-5f, 1e-4f, error, 1);
    const double g = [](double y) { return 3.0 / (2.0 * kPi) * 2.0 / (1.0 + y * y); }(0.0);
    const double ends = 3.0 / (2.0 * kPi) * 2.0 / 2.0;
    EXPECT_NEAR(rough, (ends + g) / 2.0, 1e-4);
    EXPECT_NEAR(error, std::abs(rough - ends) / std::abs(rough), 1e-4);
}

// Uniform flow whose evaluations are counted: the change between two halvings is exactly 0, so
// with a tolerance of 0 the integration never converges and runs to its halving limit.
int countedEvaluations = 0;
ComplexF countedUniformDischarge(int, ComplexF) {
    ++countedEvaluations;
    return {2.0f, 0.0f};
}
constexpr FamilyEntry kCountedUniform =
    fieldFamily(FamilyId::kGiven, uniformPotential, countedUniformDischarge);

TEST_F(FlowAcrossALine, HalvingsStopAtThePassLimitAndAtSinglePrecision) {
    const FamilyTable table = tableOf(kCountedUniform);
    ScopedFamilyTable scope(table);
    float error = -1.0f;
    // The two end points, then the midpoints of 2, 4, ..., 2^5 intervals: 2^5 + 1 evaluations.
    countedEvaluations = 0;
    EXPECT_NEAR(mnndischarge(1, {0, 0}, {0, 10}, 1e-5f, 0.0f, error, 5), -20.0f, 1e-4);
    EXPECT_EQ(countedEvaluations, (1 << 5) + 1);
    // Any larger pass limit ends at 2^24 intervals, the finest the single-precision sample points
    // resolve, with the result still whole.
    countedEvaluations = 0;
    const float q =
        mnndischarge(1, {0, 0}, {0, 10}, 1e-5f, 0.0f, error, std::numeric_limits<int>::max());
    EXPECT_EQ(countedEvaluations, (1 << 24) + 1);
    EXPECT_NEAR(q, -20.0f, 1e-4);
    EXPECT_EQ(error, 0.0f);
}

// A flow of 5 along the segment x = 0 from (0, 0) to (0, 100), the wall of a model, whose part
// across is only the rounding of single precision: 2e-6 (about 3 units in the last place of 5)
// that wavers with y. Relative to the flow across, itself of that rounding, the halvings would
// never settle; within what single precision resolves of the flow along, the first ones do.
ComplexF alongTheWallDischarge(int, ComplexF z) {
    ++countedEvaluations;
    const float across = 2e-6f * (1.0f + std::sin(7.3f * z.imag()));
    return {across, -5.0f};
}
constexpr FamilyEntry kAlongTheWall =
    fieldFamily(FamilyId::kGiven, uniformPotential, alongTheWallDischarge);

TEST_F(FlowAcrossALine, AlongAWallTheHalvingsStopAtTheRoundingOfTheFlowAlongIt) {
    const FamilyTable table = tableOf(kAlongTheWall);
    ScopedFamilyTable scope(table);
    float error = -1.0f;
    countedEvaluations = 0;
    const float q = mnndischarge(1, {0, 0}, {0, 100}, 1e-5f, 1e-6f, error, 16);
    // The flow across is the rounding's: within 1e-6 of the 500 that flows along.
    EXPECT_LT(std::abs(q), 1e-6 * 500.0);
    EXPECT_LT(error, 1e-6f);
    // Two halvings, the fewest there are: the end points and the midpoints of 2 and 4 intervals.
    EXPECT_EQ(countedEvaluations, (1 << 2) + 1);
}

// A discharge that is no number (the walls of a model whose solve was refused) ends the sum at the
// first sample that is none, with its place, where no number of halvings would give a number.
// Here the discharge is none between y = 2 and y = 3.
ComplexF undefinedBandDischarge(int, ComplexF z) {
    ++countedEvaluations;
    return z.imag() > 2.0f && z.imag() < 3.0f
               ? ComplexF(std::numeric_limits<float>::quiet_NaN(), 0.0f)
               : ComplexF(2.0f, 0.0f);
}
constexpr FamilyEntry kUndefinedBand =
    fieldFamily(FamilyId::kGiven, uniformPotential, undefinedBandDischarge);

TEST_F(FlowAcrossALine, ADischargeThatIsNoNumberEndsTheSumWithItsPlace) {
    const FamilyTable table = tableOf(kUndefinedBand);
    ScopedFamilyTable scope(table);
    clearText();
    float error = -1.0f;
    // From (0, 0) to (0, 10): the two ends, the midpoint, then the quarter 2.5, where the sum ends.
    countedEvaluations = 0;
    EXPECT_TRUE(std::isnan(mnndischarge(1, {0, 0}, {0, 10}, 1e-5f, 1e-6f, error, 20)));
    EXPECT_TRUE(std::isnan(error));
    EXPECT_EQ(countedEvaluations, 4);
    EXPECT_THAT(text(), ::testing::HasSubstr("+++DISCHARGE NOT FINITE AT -1.00000E-04  "
                                             "2.50000E+00; NO FLOW+++"));
    // From (0, 1) to (0, 4) the midpoint is none; from (0, 3) to (0, 4) every sample is a number.
    countedEvaluations = 0;
    EXPECT_TRUE(std::isnan(mnndischarge(1, {0, 1}, {0, 4}, 1e-5f, 1e-6f, error, 20)));
    EXPECT_EQ(countedEvaluations, 3);
    EXPECT_NEAR(mnndischarge(1, {0, 3}, {0, 4}, 1e-5f, 1e-6f, error, 20), -2.0f, 1e-5);
}

using EvaluationLevel = ModelTest;

TEST_F(EvaluationLevel, UserLevelWithinTheAquifer) {
    setLayer(1, 10.0, 0.0, 20.0);
    float level = 0.0f;
    Logical top = kFalse, base = kFalse;
    EXPECT_FALSE(isTrue(lfmnuserlevel(level, top, base)));
    EXPECT_EQ(level, 20.0f);
    EXPECT_TRUE(isTrue(top));
    EXPECT_EQ(mnevallevel(1, {0, 0}), 20.0f);
    mnsetuserlevel(7.5f, kFalse, kFalse);
    EXPECT_EQ(mnevallevel(1, {0, 0}), 7.5f);
    mnsetuserlevel(70.0f, kFalse, kFalse);
    EXPECT_EQ(mnevallevel(1, {0, 0}), 20.0f);
    mnsetuserlevel(-70.0f, kFalse, kFalse);
    EXPECT_EQ(mnevallevel(1, {0, 0}), 0.0f);
    mnsetuserlevel(5.0f, kFalse, kTrue);
    EXPECT_EQ(mnevallevel(1, {0, 0}), 0.0f);
}

TEST_F(EvaluationLevel, GridValuesOfTheActiveLayer) {
    setLayer(1, 10.0, 0.0, 20.0);
    setLayer(2, 5.0, -30.0, 10.0);
    setReference(1, {0, 0}, 12.0);
    setReference(2, {0, 0}, -22.0);
    solveReferenceConstants();
    QvMn.activeLayer = 2;
    EXPECT_NEAR(mngridhead({3, 4}), -22.0f, 1e-4);
    EXPECT_NEAR(mngridphi({3, 4}), 0.5 * 5.0 * 64.0, 1e-3);
    EXPECT_EQ(mngridpsi({3, 4}), 0.0f);
    EXPECT_EQ(mngridbase({3, 4}), -30.0f);
    EXPECT_NEAR(mngridsurface({3, 4}), -22.0f, 1e-4);
    EXPECT_EQ(mngridleakage({3, 4}), 0.0f);
    EXPECT_EQ(mngridmhead({3, 4}), 0.0f);
    EXPECT_NEAR(mngriderhead({3, 4}), -22.0f, 1e-4);
}

}  // namespace
}  // namespace zyfon::test
