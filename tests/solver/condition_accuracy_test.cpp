// The measure of the resistance-type accuracy reports: the largest mismatch over the mean
// absolute leakage, floored where the mean lies at the leakage that the heads' resolution can
// show, and the heads' resolution itself.
#include "engine/solver/condition_accuracy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zyfon::test {
namespace {

TEST(ConditionAccuracy, HeadResolutionIsAFewUnitsInTheLastPlaceOfTheHeads) {
    // One unit in the last place of a float near 20 is 2^-19; of the sum 40 of two such heads,
    // 2^-18. A difference of two heads near 20 is resolved to a few of those, far below 1 mm.
    const double unit = std::ldexp(1.0, -18);
    EXPECT_GE(headresolution(20.0, 20.0), unit);
    EXPECT_LE(headresolution(20.0, 20.0), 8.0 * unit);
    EXPECT_EQ(headresolution(-20.0, 20.0), headresolution(20.0, 20.0));
    EXPECT_EQ(headresolution(0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(headresolution(200.0, 200.0), 10.0 * headresolution(20.0, 20.0));
}

TEST(ConditionAccuracy, MeasureIsTheRatioToTheMeanOrToTheResolutionsLeakage) {
    const double c = 500.0;                           // resistance
    const double h = 20.0;                            // both heads
    const double floorAt = headresolution(h, h) / c;  // the leakage of the heads' resolution
    struct Case {
        const char* name;
        double mismatch1, mismatch2;  // of two points
        double leakage1, leakage2;
        double accuracy;
        double expected;
    };
    const double acc = 0.01;
    const Case cases[] = {
        // Water flows through the resistances: the plain ratio of the largest mismatch to the
        // mean, whatever the accuracy asked.
        {"flowing", 1e-5, 3e-5, 2e-3, -4e-3, acc, 3e-5 / 3e-3},
        {"flowing, other accuracy", 1e-5, 3e-5, 2e-3, -4e-3, 0.2, 3e-5 / 3e-3},
        // Nothing flows: the mean is the solution's rounding and the mismatches are measured
        // against the resolution's leakage over the accuracy; one within the resolution's
        // leakage meets the accuracy, one twice as large does not.
        {"still, within the resolution", floorAt, 0.5 * floorAt, 1e-12, -3e-12, acc, acc},
        {"still, beyond the resolution", 2.0 * floorAt, 0.0, 1e-12, -3e-12, acc, 2.0 * acc},
        {"still, exact", 0.0, 0.0, 1e-12, 0.0, acc, 0.0},
        // No accuracy asked (0): no floor.
        {"no accuracy", 1e-12, 0.0, 1e-12, 1e-12, 0.0, 1.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ConditionMismatch m;
        m.add(k.mismatch1, k.leakage1, c, h, h);
        m.add(k.mismatch2, k.leakage2, -c, -h, h);
        EXPECT_EQ(m.points(), 2);
        EXPECT_DOUBLE_EQ(m.meanLeakage(), (std::abs(k.leakage1) + std::abs(k.leakage2)) / 2.0);
        EXPECT_NEAR(m.measure(k.accuracy), k.expected, 1e-12 * k.expected);
    }
}

TEST(ConditionAccuracy, EachPointHasTheFloorOfItsOwnResistance) {
    // The same mismatch at a point of resistance 10 and one of 1000, nothing flowing: the head
    // difference it stands for is a hundred times larger behind the larger resistance.
    ConditionMismatch m;
    const double mismatch = 1e-9;
    m.add(mismatch, 0.0, 10.0, 30.0, 30.0);
    m.add(mismatch, 0.0, 1000.0, 30.0, 30.0);
    const double accuracy = 0.05;
    EXPECT_DOUBLE_EQ(m.measure(accuracy),
                     mismatch * 1000.0 * accuracy / headresolution(30.0, 30.0));
}

// A group without points, or whose points carry no leakage at all, writes no report; any other
// reports its measure.
TEST(ConditionAccuracy, AReportIsMadeOfGroupsThatCarryLeakage) {
    EXPECT_FALSE(ConditionMismatch{}.reported(0.05).has_value());
    ConditionMismatch none;
    none.add(1e-3, 0.0, 10.0, 5.0, 5.0);
    EXPECT_FALSE(none.reported(0.05).has_value());
    ConditionMismatch some;
    some.add(1e-3, 0.5, 10.0, 5.0, 5.0);
    ASSERT_TRUE(some.reported(0.05).has_value());
    EXPECT_EQ(*some.reported(0.05), some.measure(0.05));
    ConditionMismatch undefined;
    undefined.add(1e-3, std::numeric_limits<double>::quiet_NaN(), 10.0, 5.0, 5.0);
    ASSERT_TRUE(undefined.reported(0.05).has_value());
    EXPECT_TRUE(std::isnan(*undefined.reported(0.05)));
}

TEST(ConditionAccuracy, UndefinedValuesGiveAnUndefinedMeasure) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ConditionMismatch undefinedMismatch;
    undefinedMismatch.add(nan, 1.0, 10.0, 5.0, 5.0);
    EXPECT_TRUE(std::isnan(undefinedMismatch.measure(0.05)));
    ConditionMismatch undefinedLeakage;
    undefinedLeakage.add(0.1, nan, 10.0, 5.0, 5.0);
    EXPECT_TRUE(std::isnan(undefinedLeakage.measure(0.05)));
    ConditionMismatch infinite;
    infinite.add(inf, 1.0, 10.0, 5.0, 5.0);
    EXPECT_EQ(infinite.measure(0.05), inf);
    // A resistance of 0: the mismatch dh/c - q has no value, nor has the floor; never converged.
    ConditionMismatch noResistance;
    noResistance.add(inf, 1.0, 0.0, 5.0, 5.0);
    EXPECT_FALSE(noResistance.measure(0.05) <= 0.05);
    EXPECT_EQ(ConditionMismatch{}.measure(0.05), 0.0);
    EXPECT_EQ(ConditionMismatch{}.meanLeakage(), 0.0);
}

}  // namespace
}  // namespace zyfon::test
