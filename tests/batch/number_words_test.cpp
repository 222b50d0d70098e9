// zyfon-batch reading a well's discharge as typed in a command file. A word converts only when
// the number uses it up and fits the 23-character conversion field; a typing slip ("8OO" with the
// letter O, "12abc", "0x10", "1.5.3", "3-4", a 27-character word) was read as the number it
// begins with (8, 12, 0, 1.5, 3, 1), and a nonzero discharge too small for single precision as 0.
// Each is refused with the WELL menu's parameter message, nothing is stored, and the run ends with
// the exit code of a refused line. Every number form a modeller writes is stored as meant.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "batch_process.h"
#include "tests/batch/example_runs.h"

namespace zyfon::batch::number_words {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kRefused = "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++";
constexpr const char* kOneWell = " TOTAL NUMBER OF WELLS               :     1\n";
constexpr const char* kDischargeLine = "NR,DISCHARGE    1 ";

struct Case {
    std::string name;
    std::string line;             // the well line of the GIVE input mode
    bool commaSeparates = true;   // USA ON (the default) or OFF
    std::optional<double> value;  // the discharge stored, none when the line is refused
    double radius = 0.3;          // the radius stored with it
    std::string unread{};         // words the well line leaves unread, reported as an error
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

Case stored(std::string name, const std::string& word, double value) {
    return {std::move(name), "0 0 " + word + " 0.3", true, value};
}
Case refused(std::string name, const std::string& word) {
    return {std::move(name), "0 0 " + word + " 0.3", true, std::nullopt};
}

// One layer (k 10, H 20, base 0) with its reference point, the well line, and the well check:
// its summary and, when the well is stored, its discharge and radius.
std::string script(const Case& c) {
    std::vector<std::string> lines = {"aquifer", "perm 10",   "thic 20",    "base 0",
                                      "return",  "reference", "-3000 0 40", "return"};
    if (!c.commaSeparates) lines.push_back("usa off");
    lines.insert(lines.end(), {"well", "give", c.line, "return", "check", "well", "summ"});
    if (c.value) lines.insert(lines.end(), {"rang give 1", "disc", "inpu"});
    lines.insert(lines.end(), {"return", "return"});
    return commandText(lines);
}

// The value printed after `label` on its line.
double printedAfter(const std::string& out, const std::string& label) {
    const std::size_t at = out.find(label);
    if (at == std::string::npos) return std::nan("");
    return std::strtod(out.c_str() + at + label.size(), nullptr);
}

class NumberWordsDriver : public BatchProcessTest, public ::testing::WithParamInterface<Case> {};

TEST_P(NumberWordsDriver, StoresTheNumberOrRefusesTheLine) {
    const Case& c = GetParam();
    write("case.dat", script(c));
    const BatchRun r = run("case.dat", "");
    if (!c.value) {
        EXPECT_EQ(r.exitCode, 3) << r.out;
        EXPECT_EQ(occurrences(r.out, kRefused), 1) << r.out;
        EXPECT_THAT(r.out, HasSubstr("MAXIMUM NUMBER OF WELLS"));
        EXPECT_THAT(r.out, Not(HasSubstr("WELL SUMMARY"))) << r.out;
        return;
    }
    EXPECT_EQ(r.exitCode, c.unread.empty() ? 0 : 3) << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("+++ILLEGAL"))) << r.out;
    if (!c.unread.empty()) {
        EXPECT_EQ(occurrences(r.out, "+++WORDS NOT READ: " + c.unread + "+++\n"), 1) << r.out;
    }
    EXPECT_THAT(r.out, HasSubstr(kOneWell)) << r.out;
    // The discharge is single precision, printed with six digits: 0.dddddd, so within half a unit
    // of the sixth digit, at most 5e-6 of the value.
    const auto expected = static_cast<double>(static_cast<float>(*c.value));
    EXPECT_NEAR(printedAfter(r.out, kDischargeLine), expected, 5e-6 * std::abs(expected)) << r.out;
    EXPECT_NEAR(printedAfter(r.out, "   1  0.00000E+00  0.00000E+00"), c.radius, 5e-6 * c.radius)
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberWordsDriver,
    ::testing::Values(
        stored("Plain", "800", 800.0), stored("PointAfter", "5.", 5.0),
        stored("PointBefore", ".5", 0.5), stored("NegativePointBefore", "-.5", -0.5),
        stored("PlusSign", "+3", 3.0), stored("PointThenExponent", "1.e3", 1000.0),
        stored("ExponentPlus", "1e+3", 1000.0), stored("CapitalExponent", "1E-5", 1e-5),
        stored("DExponent", "1d3", 1000.0), stored("CapitalDExponent", "1.5D3", 1500.0),
        stored("NegativeZero", "-0", 0.0), stored("ZeroWithExponent", "0.0e5", 0.0),
        // A single-precision denormal: nonzero, kept.
        stored("Denormal", "1e-45", 1e-45),
        // 23 characters fill the conversion field; a longer word would be read cut.
        stored("FullField", "800.0000000000000000000", 800.0),
        refused("LongerThanTheField", "800.00000000000000000000"),
        refused("ReadCutToTheField", "1.00000000000000000000000e5"),
        // A word the number does not use up.
        refused("LetterO", "8OO"), refused("Letters", "12abc"), refused("Hexadecimal", "0x10"),
        refused("TwoPoints", "1.5.3"), refused("Range", "3-4"),
        // Numbers single precision cannot hold, and no numbers.
        refused("Underflow", "1e-400"), refused("BelowSinglePrecision", "1e-46"),
        refused("Overflow", "1e400"), refused("BeyondSinglePrecision", "1e39"),
        refused("Infinity", "inf"), refused("NotANumber", "nan"),
        refused("ExponentWithoutDigits", "1e"),
        // A label may stand in the radius's place (the radius is then the default 0.3); a radius
        // with a slip is no label.
        Case{"LabelForTheRadius", "0 0 800 [W]", true, 800.0},
        Case{"RadiusWithALabelGlued", "0 0 800 2.5[W]", true, std::nullopt},
        // With the comma switch off, one comma may end a complete number, as in a list.
        Case{"TrailingCommaSwitchOff", "0 0 3.5, 0.3", false, 3.5},
        Case{"DecimalCommaSwitchOff", "0 0 3,5 0.3", false, std::nullopt},
        Case{"TwoCommasSwitchOff", "0 0 3.5,, 0.3", false, std::nullopt},
        // With the switch on (the default) a decimal comma splits the value into two words: the
        // discharge 3 and the radius 5, which no refusal can catch; the radius typed is then a
        // word the line does not read, and that is reported.
        Case{"DecimalCommaSwitchOn", "0 0 3,5 0.3", true, 3.0, 5.0, "0.3"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace zyfon::batch::number_words
