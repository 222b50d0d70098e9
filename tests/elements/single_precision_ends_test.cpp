// Ends and corners that single precision makes one point. Line sinks, double-root elements, area
// sinks and the corners of a Bessel-well boundary are kept in single precision, whose spacing is
// 8 near 1e8: two ends typed 1 apart there become one point. Such an element is refused with its
// menu's message and a second message that says why, and nothing of it is stored; ends typed as
// one point get the menu's message alone, and ends a whole spacing apart are taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/elements/linesink/linesink_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Lines = std::vector<std::string>;

std::string e13(double v) {
    char field[32];
    std::snprintf(field, sizeof field, "%13.5E", v);
    return field;
}

// The message at the point (x, y), with the spacing of single precision at the larger
// coordinate: 2^(e - 23) for its float's exponent e.
std::string merged(double x, double y) {
    const double spacing =
        std::ldexp(1.0, std::ilogb(static_cast<float>(std::max(std::abs(x), std::abs(y)))) - 23);
    return "+++THE ELEMENT'S ENDS OR CORNERS BECOME ONE POINT IN SINGLE PRECISION, IN\n"
           "   WHICH IT IS KEPT: AT" +
           e13(x) + e13(y) + " THE SPACING IS" + e13(spacing) +
           ";\n"
           "   SHIFT THE MODEL TO A LOCAL ORIGIN+++\n";
}

constexpr double kFar = 1e8;  // the spacing there is 8

struct Case {
    std::string name;
    Lines refused;                // the element typed with ends or corners 1 apart
    Lines same;                   // the same element with ends or corners typed as one
    Lines apart;                  // the same element 16 apart, which is taken
    std::string message;          // the menu's own message
    std::function<int()> stored;  // what the family holds of such elements
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

// "x y" of (1e8 + dx, 1e8 + dy).
std::string far(int dx, int dy) {
    return std::to_string(100000000 + dx) + " " + std::to_string(100000000 + dy);
}

// An area sink from (1e8, 1e8), 16 wide and d high, in the menu's form of one corner a line (the
// corners of 1e8 and more make one line too long), its strength last.
Lines quadrilateral(int d) {
    return {"arel", "give", far(0, 0), far(16, 0), far(16, d), far(0, d), "0.001", "return"};
}

// A Bessel-well boundary whose second side is d long, then a corner 16 above the first.
Lines boundary(int d) {
    return {"warel",    "manu",     "lamb 100", "boun", far(0, 0), far(16, 0),
            far(16, d), far(0, 16), "retu",     "retu", "retu"};
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"LineSinkOnOneLine",
         {"linesink", "give", far(0, 0) + " " + far(1, 0) + " 5", "return"},
         {"linesink", "give", far(0, 0) + " " + far(0, 0) + " 5", "return"},
         {"linesink", "give", far(0, 0) + " " + far(16, 0) + " 5", "return"},
         "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++\n",
         [] { return QvLs.nls; }},
        {"LineSinkOnSeveralLines",
         {"linesink", "head", far(0, 0), far(0, 1), "5", "return"},
         {"linesink", "head", far(0, 0), far(0, 0), "5", "return"},
         {"linesink", "head", far(0, 0), far(0, 16), "5", "return"},
         "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++\n",
         [] { return QvLs.nls; }},
        {"DoubleRootElement",
         {"droo", "leak", far(0, 0) + " " + far(1, 0) + " 5 1 0.3", "retu"},
         {"droo", "leak", far(0, 0) + " " + far(0, 0) + " 5 1 0.3", "retu"},
         {"droo", "leak", far(0, 0) + " " + far(16, 0) + " 5 1 0.3", "retu"},
         "+++ILLEGAL OR MISSING PARAMETERS IN DROOT+++\n",
         [] { return QvDr.count; }},
        {"AreaSink", quadrilateral(1), quadrilateral(0), quadrilateral(16),
         "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++\n", [] { return QvAr.nar; }},
        // The corner is refused and the boundary goes on with the next one.
        {"BesselWellCorner", boundary(1), boundary(0), boundary(16),
         "+++LAST NODE ENTERED, AT " + std::string("  1.00000D+08  1.00000D+08") +
             " COINCIDES\n   WITH NODE NUMBER      2; PLEASE RE-ENTER+++\n",
         [] { return QvBw.ncorner; }},
    };
    return all;
}

class SinglePrecisionEnds : public ElementTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SinglePrecisionEnds, AreRefusedWithAMessageThatSaysSoAndNothingStored) {
    const Case& c = GetParam();
    const std::string refused = run(twoLayerAquifer(45, 44) + c.refused).text;
    EXPECT_THAT(refused, HasSubstr(c.message + merged(kFar, kFar)));
    const int storedRefused = c.stored();

    resetModel();
    clearElements();
    const std::string same = run(twoLayerAquifer(45, 44) + c.same).text;
    EXPECT_THAT(same, HasSubstr(c.message));
    EXPECT_THAT(same, Not(HasSubstr("SINGLE PRECISION")));
    EXPECT_EQ(c.stored(), storedRefused) << "what is refused stores as much as ends typed as one";

    resetModel();
    clearElements();
    const std::string apart = run(twoLayerAquifer(45, 44) + c.apart).text;
    EXPECT_THAT(apart, Not(HasSubstr(c.message)));
    EXPECT_GT(c.stored(), storedRefused) << apart;
}

INSTANTIATE_TEST_SUITE_P(Cases, SinglePrecisionEnds, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

using SinglePrecisionFrontEnd = ElementTest;

// The front end hands an area sink's corners in double precision: the same refusal.
TEST_F(SinglePrecisionFrontEnd, RefusesAnAreaSinkWhoseCornersBecomeOnePoint) {
    const std::array<Complex, 4> corners{Complex(kFar, kFar), Complex(kFar + 16, kFar),
                                         Complex(kFar + 16, kFar + 1), Complex(kFar, kFar + 1)};
    const std::array<std::int32_t, 16> label{};
    clearText();
    EXPECT_FALSE(lfarput(1, 1, 1, 1, Complex(kFar + 8, kFar), corners, 0.3, 1, 0, 0, 0, 0, 0, 0.001,
                         std::span<const std::int32_t, 16>(label)));
    EXPECT_EQ(text(), "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++\n" + merged(kFar, kFar));
    EXPECT_EQ(QvAr.nar, 0);
}

// A head line sink's new ends (FCHANGE) that become one point leave it as it was.
TEST_F(SinglePrecisionFrontEnd, KeepsAHeadLineSinkWhoseNewEndsBecomeOnePoint) {
    run(twoLayerAquifer(45, 44) +
        Lines{"linesink", "head", far(0, 0) + " " + far(160, 0) + " 45", "return"});
    ASSERT_EQ(QvLs.nls, 1);
    const auto ends = QvLs.zls[1];
    const std::string changed =
        run({"linesink", "fcha 1", far(0, 0) + " " + far(1, 0) + " 46", "return"}).text;
    EXPECT_THAT(changed, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++\n" +
                                   merged(kFar, kFar)));
    EXPECT_EQ(QvLs.zls[1], ends);
    EXPECT_EQ(QvLs.hls[1], 45.0f);
}

}  // namespace
}  // namespace zyfon::test
