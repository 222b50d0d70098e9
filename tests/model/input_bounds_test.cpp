// The input bounds: which values each kind of bound takes (its edges, 0, the sign, NaN and
// infinity), the one message form that names the kind and gives the range, and the check of an
// entry's values that reports the first one outside and no other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/model/input_bounds.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;

struct Edge {
    const InputBound* bound;
    double value;
    bool within;
};

TEST(InputBounds, EachKindTakesItsRangeAndNothingElse) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::vector<Edge> edges{
        {&kCoordinateBound, 1e9, true},
        {&kCoordinateBound, -1e9, true},
        {&kCoordinateBound, 1.000001e9, false},
        {&kCoordinateBound, -1.000001e9, false},
        {&kCoordinateBound, 0.0, true},
        {&kCoordinateBound, kNaN, false},
        {&kHeadBound, 1e15, true},
        {&kHeadBound, -1.000001e15, false},
        {&kRateBound, -1e15, true},
        {&kStrengthBound, 1e38, false},
        {&kStrengthBound, 1e300, false},
        {&kDischargeBound, kInfinity, false},
        {&kResistanceBound, 0.0, true},
        {&kResistanceBound, 1e-30, true},
        {&kResistanceBound, 0.999999e-30, false},
        {&kResistanceBound, 1e30, true},
        {&kResistanceBound, 1.000001e30, false},
        {&kResistanceBound, -1e-300, false},
        {&kResistanceBound, -5.0, true},
        {&kResistanceBound, kNaN, false},
        {&kLeakageFactorBound, 1e-31, false},
        {&kConductivityBound, 1e31, false},
        {&kTransmissivityBound, 1e-29, true},
        {&kPorosityBound, 0.0, true},
        {&kPorosityBound, 1.0, true},
        {&kPorosityBound, 1.000001, false},
        {&kPorosityBound, -1e-9, false},
        {&kPorosityBound, kNaN, false},
    };
    for (const Edge& e : edges) {
        EXPECT_EQ(lfwithinbound(*e.bound, e.value), e.within) << e.bound->name << " " << e.value;
    }
}

// A bound typed into a field kept in single precision is held as the single value nearest to it,
// which may lie beyond it (1e30 as 1.0000000150e30; 1e-30 as 1.0000000032e-30 lies inside): that
// value is the bound the message names and is taken; the single value next to it, away from the
// range, is not.
TEST(InputBounds, EachBoundIsTakenAsSinglePrecisionHoldsIt) {
    const auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    // The single value after v's, away from 0.
    const auto outward = [](double v) {
        const float f = static_cast<float>(v);
        return static_cast<double>(std::nextafter(f, 2.0f * f));
    };
    // The single value before v's, towards 0.
    const auto inward = [](double v) {
        return static_cast<double>(std::nextafter(static_cast<float>(v), 0.0f));
    };
    EXPECT_EQ(single(1e30), 1.0000000150474662e30);
    for (const InputBound* b :
         {&kCoordinateBound, &kRadiusBound, &kWidthBound, &kLengthBound, &kThicknessBound,
          &kHeadBound, &kElevationBound, &kRateBound, &kDischargeBound, &kStrengthBound,
          &kDensityBound, &kResistanceBound, &kLeakageFactorBound, &kConductivityBound,
          &kTransmissivityBound, &kPorosityBound}) {
        SCOPED_TRACE(b->name);
        std::vector<double> highest{b->highest};
        if (b->kind != InputBound::Kind::kRange) highest.push_back(-b->highest);
        for (const double edge : highest) {
            EXPECT_TRUE(lfwithinbound(*b, edge)) << edge;
            EXPECT_TRUE(lfwithinbound(*b, single(edge))) << edge;
            EXPECT_FALSE(lfwithinbound(*b, outward(edge))) << edge;
        }
        if (b->kind == InputBound::Kind::kCoefficient) {
            for (const double edge : {b->lowest, -b->lowest}) {
                EXPECT_TRUE(lfwithinbound(*b, edge)) << edge;
                EXPECT_TRUE(lfwithinbound(*b, single(edge))) << edge;
                EXPECT_FALSE(lfwithinbound(*b, inward(edge))) << edge;
            }
        }
    }
}

TEST(InputBounds, TheMessageNamesTheKindAndGivesItsRange) {
    EXPECT_THAT(boundmessage(kCoordinateBound, 1e30),
                ElementsAre("+++OUT OF RANGE: A COORDINATE MUST LIE BETWEEN -1E9 AND 1E9;",
                            "   IT IS  1.00000E+30; NOTHING IS STORED+++"));
    EXPECT_THAT(boundmessage(kHeadBound, -2e15),
                ElementsAre("+++OUT OF RANGE: A HEAD MUST LIE BETWEEN -1E15 AND 1E15;",
                            "   IT IS -2.00000E+15; NOTHING IS STORED+++"));
    EXPECT_THAT(boundmessage(kLeakageFactorBound, 1e-40),
                ElementsAre("+++OUT OF RANGE: A LEAKAGE FACTOR MUST BE 0 OR LIE BETWEEN 1E-30 AND "
                            "1E30",
                            "   IN MAGNITUDE; IT IS  1.00000E-40; NOTHING IS STORED+++"));
    EXPECT_THAT(boundmessage(kElevationBound, 1e16).front(),
                "+++OUT OF RANGE: AN ELEVATION MUST LIE BETWEEN -1E15 AND 1E15;");
    EXPECT_THAT(boundmessage(kPorosityBound, 2.0).front(),
                "+++OUT OF RANGE: A POROSITY MUST LIE BETWEEN 0 AND 1;");
    // Every line fits the 80 columns of the engine's lines.
    for (const InputBound* b :
         {&kCoordinateBound, &kRadiusBound, &kWidthBound, &kLengthBound, &kThicknessBound,
          &kHeadBound, &kElevationBound, &kRateBound, &kDischargeBound, &kStrengthBound,
          &kDensityBound, &kResistanceBound, &kLeakageFactorBound, &kConductivityBound,
          &kTransmissivityBound, &kPorosityBound}) {
        for (const std::string& line : boundmessage(*b, -1.5e300)) {
            EXPECT_LE(line.size(), 80U) << line;
        }
    }
}

// The check runs on the model tests' one engine (a fixture that starts the engine afresh would
// take the help prefix from the other model tests of the process).
class BoundsCheckTest : public ModelTest {
  protected:
    // The lines the check wrote through the engine's error unit.
    static std::vector<std::string> errors() {
        std::vector<std::string> lines;
        for (const batch::TranscriptLine& line : batch::headless().transcript()) {
            if (line.channel == batch::Channel::Error) lines.push_back(line.text);
        }
        return lines;
    }
};

TEST_F(BoundsCheckTest, TheFirstValueOutsideIsReportedOnTheErrorStreamAndNoOther) {
    bool passed = BoundsCheck()
                      .point(Complex(50.0, 2e9))
                      .value(kHeadBound, 1e20)
                      .value(kResistanceBound, 1e-40)
                      .passed();
    EXPECT_FALSE(passed);
    EXPECT_THAT(errors(), ElementsAre(boundmessage(kCoordinateBound, 2e9)[0],
                                      boundmessage(kCoordinateBound, 2e9)[1]));
    clearText();
    passed = BoundsCheck().point(ComplexF(1e9f, -1e9f)).value(kHeadBound, -1e15).passed();
    EXPECT_TRUE(passed);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace zyfon::test
