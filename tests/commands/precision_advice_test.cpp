// A solve's advice on single precision: wells, line sinks, double-root elements, area sinks and
// given flow keep their positions in single precision, whose spacing grows with the coordinate.
// When half the spacing at an element's largest coordinate exceeds 1/100 of its smallest size (a
// radius, a length, a side), the solve names the element whose share is largest, with that
// coordinate and the spacing there, on the ERROR stream as advice: once per solve, and no error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/command/engine_fixture.h"
#include "tests/commands/shifted_model.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The spacing of single precision at |x|: 2^(e - 23) for the float's exponent e (normal floats).
double spacingAt(double x) {
    return std::ldexp(1.0, std::ilogb(static_cast<float>(std::abs(x))) - 23);
}

std::string e13(double v) {
    char field[32];
    std::snprintf(field, sizeof field, "%13.5E", v);
    return field;
}

// The element the advice names: as the reports name it, its largest coordinate, its smallest size
// and what that size is.
struct Named {
    std::string element;
    double coordinate;
    double size;
    std::string sizeName;
};

struct AdviceCase {
    std::string name;
    Shift where;     // where the elements lie
    Lines elements;  // typed after a layer and its reference point 3000 west of there
    Named coarsest;  // the element with the largest share: named when the criterion holds
};

std::ostream& operator<<(std::ostream& out, const AdviceCase& c) {
    return out << c.name;
}

// The advice's lines for the element.
std::vector<std::string> advice(const Named& n) {
    return {
        "+++WARNING: ELEMENT POSITIONS ARE KEPT IN SINGLE PRECISION, TOO COARSE FOR",
        "   " + n.element,
        "   AT COORDINATE" + e13(n.coordinate) + " THE SPACING OF SINGLE PRECISION IS" +
            e13(spacingAt(n.coordinate)),
        "   MORE THAN 2/100 OF ITS " + n.sizeName + e13(n.size) + ": HEADS NEAR IT LOSE ACCURACY;",
        "   SHIFT THE MODEL TO A LOCAL ORIGIN+++"};
}

// Whether the criterion holds for the element: half the spacing above 1/100 of the size.
bool due(const Named& n) {
    return spacingAt(n.coordinate) / 2 > n.size / 100;
}

const Shift kAt1e4{1e4, 1e4, "At1e4"};
const Shift kAt5e5{5e5, 5e5, "At5e5"};
const Shift kAt5e6{5e6, 5e6, "At5e6"};
const Shift kUtm{5e5, 5e6, "Utm"};

const std::vector<AdviceCase>& adviceCases() {
    static const std::vector<AdviceCase> all{
        // 0.00049 against 0.003: no advice.
        {"WellOfRadius03At1e4",
         kAt1e4,
         {"well", "give", kAt1e4.p(0, 0) + " 100 0.3 [W]", "return"},
         {"WELL NR    1 [W]", 1e4, 0.3, "RADIUS"}},
        // 0.25 against 0.003.
        {"WellOfRadius03At5e6",
         kAt5e6,
         {"well", "give", kAt5e6.p(0, 0) + " 100 0.3 [W]", "return"},
         {"WELL NR    1 [W]", 5e6, 0.3, "RADIUS"}},
        // The northing is the largest coordinate.
        {"WellInUtmCoordinates",
         kUtm,
         {"well", "give", kUtm.p(0, 0) + " 100 0.3", "return"},
         {"WELL NR    1", 5e6, 0.3, "RADIUS"}},
        // At 5e5 the spacing is 1/32: half of it is 0.0156, below 1/100 of 2 m, above 1/100 of
        // 1 m.
        {"LineSinkOf2mAt5e5",
         kAt5e5,
         {"linesink", "give", kAt5e5.p(0, 0) + " " + kAt5e5.p(2, 0) + " 1", "return"},
         {"LINESINK NR    1", 500002, 2, "LENGTH"}},
        {"LineSinkOf1mAt5e5",
         kAt5e5,
         {"linesink", "give", kAt5e5.p(0, 0) + " " + kAt5e5.p(1, 0) + " 1 [LS]", "return"},
         {"LINESINK NR    1 [LS]", 500001, 1, "LENGTH"}},
        {"DoubleRootOf1mAt5e5",
         kAt5e5,
         {"droo", "leak", kAt5e5.p(0, 0) + " " + kAt5e5.p(1, 0) + " 5 1 0.3", "return"},
         {"DROOT NR    1", 500001, 1, "LENGTH"}},
        {"AreaSinkOf10By10At5e5",
         kAt5e5,
         {"arel", "give",
          kAt5e5.p(0, 0) + " " + kAt5e5.p(10, 0) + " " + kAt5e5.p(10, 10) + " " + kAt5e5.p(0, 10) +
              " 0.001",
          "return"},
         {"AREL NR    1", 500010, 10, "SIDE"}},
        // The shortest side counts.
        {"AreaSinkOf10By1At5e5",
         kAt5e5,
         {"arel", "give",
          kAt5e5.p(0, 0) + " " + kAt5e5.p(10, 0) + " " + kAt5e5.p(10, 1) + " " + kAt5e5.p(0, 1) +
              " 0.001",
          "return"},
         {"AREL NR    1", 500010, 1, "SIDE"}},
        {"PondOfRadius1At5e5",
         kAt5e5,
         {"given", "pond", kAt5e5.p(0, 0) + " 1 0.01", "return"},
         {"POND NR    1", 5e5, 1, "RADIUS"}},
        // Of several elements due, the one with the largest share: the smaller well.
        {"TheCoarsestOfSeveral",
         kAt5e6,
         {"well", "give", kAt5e6.p(0, 0) + " 100 0.3", kAt5e6.p(100, 0) + " 100 0.1 [SMALL]",
          "return", "linesink", "give", kAt5e6.p(50, 50) + " " + kAt5e6.p(51, 50) + " 1", "return"},
         {"WELL NR    2 [SMALL]", 5000100, 0.1, "RADIUS"}},
    };
    return all;
}

// One layer and its reference point 3000 west of where the elements lie.
Lines layer(const Shift& where) {
    return {
        "aquifer", "perm 10", "thic 10", "base 0", "return", "reference", where.p(-3000, 0) + " 20",
        "return"};
}

class PrecisionAdvice : public EngineTest, public ::testing::WithParamInterface<AdviceCase> {};

// The lines of the run from the advice's first line on, as many as it has.
std::vector<std::string> adviceIn(const batch::RunResult& result) {
    const std::vector<std::string> errors = result.linesOf(batch::Channel::Error);
    const auto first = std::find_if(errors.begin(), errors.end(), [](const std::string& line) {
        return line.starts_with("+++WARNING: ELEMENT POSITIONS ARE KEPT IN SINGLE PRECISION");
    });
    if (first == errors.end()) return {};
    return {first, first + std::min<std::ptrdiff_t>(5, errors.end() - first)};
}

TEST_P(PrecisionAdvice, NamesTheCoarsestElementWhereTheCriterionHolds) {
    const AdviceCase& c = GetParam();
    const batch::RunResult result = lines(layer(c.where) + c.elements + Lines{"solve"});
    if (due(c.coarsest)) {
        EXPECT_THAT(adviceIn(result), ElementsAreArray(advice(c.coarsest))) << result.text;
    } else {
        EXPECT_THAT(adviceIn(result), IsEmpty()) << result.text;
    }
    // Advice is no error.
    EXPECT_EQ(result.exitCode(), 0) << result.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrecisionAdvice, ::testing::ValuesIn(adviceCases()),
                         [](const ::testing::TestParamInfo<AdviceCase>& info) {
                             return info.param.name;
                         });

using PrecisionAdviceOnce = EngineTest;

// Once per solve command: the three steps of a transient solve give it once, each SOLVE again.
TEST_F(PrecisionAdviceOnce, OncePerSolveCommand) {
    const auto count = [](const batch::RunResult& result) {
        return std::count_if(result.lines.begin(), result.lines.end(), [](const auto& line) {
            return line.text.starts_with("+++WARNING: ELEMENT POSITIONS ARE KEPT IN SINGLE");
        });
    };
    lines(layer(kAt5e6) + Lines{"well", "give", kAt5e6.p(0, 0) + " 100 0.3", "return"});
    EXPECT_EQ(count(lines({"nste 3", "tsol"})), 1);
    EXPECT_EQ(count(lines({"solve", "solve"})), 2);
}

}  // namespace
}  // namespace zyfon::test
