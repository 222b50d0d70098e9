// The varel accuracy measures: per kind the largest mismatch over the mean absolute leakage,
// its report texts, and the decision, including measures that are infinite or undefined.
#include "engine/elements/varel/varel_accuracy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/command/format.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class VarelAccuracy : public ElementTest {};

std::string varelRatio(double r) {
    return format::exponent(r, 13, 5, {.letter = 'D', .scale = 1});
}

// The points below have a resistance of 1 between heads of 0: heads of 0 resolve any difference,
// so no floor applies and the measures are the plain ratios (the floor: condition_accuracy_test).
TEST_F(VarelAccuracy, FourKindsReportInOrderWithTheirTexts) {
    VarelAccuracyTally tally;
    tally.add(VarelMeasure::kStorage, 0.5, -4.0, 1.0, 0.0, 0.0);
    tally.add(VarelMeasure::kResistance, 0.01, 2.0, 1.0, 0.0, 0.0);
    tally.add(VarelMeasure::kResistance, 0.03, -4.0, 1.0, 0.0, 0.0);
    tally.add(VarelMeasure::kMultiResistance, 0.0, 1.0, 1.0, 0.0, 0.0);
    tally.add(VarelMeasure::kLeaky, 0.2, 1.0, 1.0, 0.0, 0.0);
    Logical converged = kTrue;
    EXPECT_DOUBLE_EQ(tally.report(0.05, converged), 0.2);
    EXPECT_FALSE(isTrue(converged));
    // Resistance: 0.03 over the mean 3; storage 0.5 over 4; leaky 0.2 over 1.
    EXPECT_EQ(text(),
              "resistance qv-elements with given head:\n"
              "(diff in head/resistance-leakage)/average leakage=" +
                  varelRatio(0.01) +
                  "\n"
                  "multi-resistance qv-elements with given head:\n"
                  "(diff in head/resistance-leakage)/average leakage=" +
                  varelRatio(0.0) +
                  "\n"
                  "leaky elements :\n"
                  "(diff in head/resistance-leakage)/average leakage=" +
                  varelRatio(0.2) +
                  "\n"
                  "transient storage elements :\n"
                  "(diff in head/eq. resistance-(storage-given extr)=" +
                  varelRatio(0.125) + "\n");
}

TEST_F(VarelAccuracy, DecisionAgainstTheRequiredAccuracy) {
    struct Case {
        const char* name;
        double mismatch;
        double leakage;
        double accuracy;
        bool converged;
        bool reported;
        bool undefined;  // the measure returned is NaN
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"exactly the accuracy", 0.25, 5.0, 0.05, true, true, false},
        {"above the accuracy", 0.3, 5.0, 0.05, false, true, false},
        {"conditions met, accuracy 0", 0.0, 5.0, 0.0, true, true, false},
        {"no leakage: no report", 0.3, 0.0, 0.05, true, false, false},
        // A resistivity of 0: the mismatch dh/c - q is infinite or undefined.
        {"infinite mismatch", inf, 5.0, 0.05, false, true, false},
        {"undefined mismatch", nan, 5.0, 0.05, false, true, true},
        {"undefined mismatch, no leakage", nan, 0.0, 1e30, true, false, false},
        {"undefined leakage", 0.1, nan, 1e30, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearText();
        VarelAccuracyTally tally;
        tally.add(VarelMeasure::kLeaky, c.mismatch, c.leakage, 1.0, 0.0, 0.0);
        Logical converged = kFalse;
        const double measure = tally.report(c.accuracy, converged);
        EXPECT_EQ(isTrue(converged), c.converged);
        EXPECT_EQ(std::isnan(measure), c.undefined);
        if (c.reported) {
            EXPECT_THAT(text(), HasSubstr("leaky elements :\n"));
        } else {
            EXPECT_EQ(text(), "");
        }
    }
}

TEST_F(VarelAccuracy, NoPointsNoReportAndConverged) {
    const VarelAccuracyTally tally;
    Logical converged = kFalse;
    EXPECT_EQ(tally.report(0.0, converged), 0.0);
    EXPECT_TRUE(isTrue(converged));
    EXPECT_THAT(text(), Not(HasSubstr("elements")));
}

}  // namespace
}  // namespace zyfon::test
