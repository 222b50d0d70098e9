#include "engine/bridge/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/bridge/stubs.h"

namespace zyfon {
namespace {

struct ReadCase {
    std::string text;
    bool ok;
    double value;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ReadEngineNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadEngineNumberTest, ReadsOneWholeNumber) {
    const ReadCase& c = GetParam();
    double value = 99.0;
    EXPECT_EQ(readEngineNumber(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadEngineNumberTest,
    ::testing::Values(
        ReadCase{"1.5", true, 1.5}, ReadCase{"-7", true, -7.0}, ReadCase{"+.5", true, 0.5},
        ReadCase{"2.5e-3", true, 0.0025}, ReadCase{"2.5E+3", true, 2500.0},
        ReadCase{"5.", true, 5.0}, ReadCase{".5", true, 0.5}, ReadCase{"-.5", true, -0.5},
        ReadCase{"+3", true, 3.0}, ReadCase{"1.e3", true, 1000.0}, ReadCase{"1e+3", true, 1000.0},
        ReadCase{"1E-5", true, 1e-5}, ReadCase{"-0", true, 0.0}, ReadCase{"0.0e5", true, 0.0},
        ReadCase{"0e-999", true, 0.0},
        // The 23-character conversion field holds the word right-justified; a dialog's text may
        // have blanks on either side.
        ReadCase{"                 3.25", true, 3.25}, ReadCase{" 3.25  ", true, 3.25},
        ReadCase{"\t3.25\t", true, 3.25},
        // Exponents written with D, as the engine prints them, read as the user means them.
        ReadCase{"1d3", true, 1000.0}, ReadCase{"1.5D3", true, 1500.0},
        ReadCase{"1.5d-2", true, 0.015}, ReadCase{"   -2D+1", true, -20.0},
        ReadCase{"7.D0", true, 7.0},
        // A double keeps a denormal: nonzero, so not refused as an underflow.
        ReadCase{"1e-320", true, 1e-320},
        // A number followed by anything is a typing slip, not the number it begins with.
        ReadCase{"8OO", false, 0.0}, ReadCase{"12abc", false, 0.0}, ReadCase{"0x10", false, 0.0},
        ReadCase{"1.5.3", false, 0.0}, ReadCase{"3-4", false, 0.0}, ReadCase{"1.5 2", false, 0.0},
        ReadCase{"3,5", false, 0.0}, ReadCase{"3.5,", false, 0.0}, ReadCase{"1e5e", false, 0.0},
        ReadCase{"1e3.5", false, 0.0}, ReadCase{"--1", false, 0.0}, ReadCase{"+-1", false, 0.0},
        ReadCase{"1 000", false, 0.0}, ReadCase{"0x1p3", false, 0.0},
        // No number: false and 0.
        ReadCase{"abc", false, 0.0}, ReadCase{"", false, 0.0},
        ReadCase{"                       ", false, 0.0}, ReadCase{".", false, 0.0},
        ReadCase{"-", false, 0.0}, ReadCase{"-.", false, 0.0}, ReadCase{"e5", false, 0.0},
        ReadCase{"D3", false, 0.0}, ReadCase{".e5", false, 0.0}, ReadCase{"inf", false, 0.0},
        ReadCase{"-inf", false, 0.0}, ReadCase{"infinity", false, 0.0}, ReadCase{"nan", false, 0.0},
        ReadCase{"NaN", false, 0.0},
        // An exponent letter with no exponent.
        ReadCase{"1e", false, 0.0}, ReadCase{"1D", false, 0.0}, ReadCase{"1e+", false, 0.0},
        // A number a double cannot hold: overflow, and a nonzero number that underflows to 0.
        ReadCase{"1e400", false, 0.0}, ReadCase{"-1D400", false, 0.0},
        ReadCase{"1e-400", false, 0.0}, ReadCase{"-0.001e-398", false, 0.0}));

struct IntegerCase {
    std::string text;
    bool ok;
    std::int32_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ReadEngineIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadEngineIntegerTest, ReadsOneWholeNumber) {
    const IntegerCase& c = GetParam();
    std::int32_t value = 99;
    EXPECT_EQ(readEngineInteger(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadEngineIntegerTest,
    ::testing::Values(
        IntegerCase{"12", true, 12}, IntegerCase{"-7", true, -7}, IntegerCase{"+3", true, 3},
        IntegerCase{"0", true, 0}, IntegerCase{"-0", true, 0},
        IntegerCase{"                    060", true, 60}, IntegerCase{" 5 ", true, 5},
        IntegerCase{"2147483647", true, 2147483647},
        IntegerCase{"-2147483648", true, -2147483647 - 1}, IntegerCase{"2147483648", false, 0},
        IntegerCase{"-2147483649", false, 0}, IntegerCase{"99999999999999999999", false, 0},
        IntegerCase{"60x", false, 0}, IntegerCase{"8OO", false, 0}, IntegerCase{"1.5", false, 0},
        IntegerCase{"5.", false, 0}, IntegerCase{"1e3", false, 0}, IntegerCase{"1d3", false, 0},
        IntegerCase{"3-4", false, 0}, IntegerCase{"0x10", false, 0}, IntegerCase{"1 2", false, 0},
        IntegerCase{"3,", false, 0}, IntegerCase{"--1", false, 0}, IntegerCase{"-", false, 0},
        IntegerCase{"", false, 0}, IntegerCase{"   ", false, 0}, IntegerCase{"abc", false, 0}));

struct SingleCase {
    double value;
    bool ok;
};

void PrintTo(const SingleCase& c, std::ostream* os) {
    *os << c.value;
}

class SinglePrecisionTest : public ::testing::TestWithParam<SingleCase> {};

// Single precision holds a value when it is neither beyond its range nor turned into 0; a value it
// holds is the nearest single.
TEST_P(SinglePrecisionTest, HoldsWhatItCan) {
    const SingleCase& c = GetParam();
    float single = 99.0f;
    EXPECT_EQ(toSinglePrecision(c.value, single), c.ok) << c.value;
    EXPECT_EQ(single, c.ok ? static_cast<float>(c.value) : 0.0f) << c.value;
    if (c.ok && c.value != 0.0) {
        EXPECT_NE(single, 0.0f) << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SinglePrecisionTest,
    ::testing::Values(SingleCase{1.5, true}, SingleCase{-2.5e-3, true}, SingleCase{0.0, true},
                      SingleCase{-0.0, true}, SingleCase{3.4e38, true}, SingleCase{-3.4e38, true},
                      SingleCase{1e-38, true},
                      // The smallest denormal single is about 1.4e-45: 1e-45 rounds to it.
                      SingleCase{1e-45, true}, SingleCase{-1e-45, true}, SingleCase{3.5e38, false},
                      SingleCase{-1e39, false}, SingleCase{1e300, false}, SingleCase{1e-46, false},
                      SingleCase{-1e-300, false}));

// A model script's number: the line's own conversion where the engine reads that text back to
// the value it keeps, else the fewest significant digits that read back to it.
struct ScriptNumberCase {
    double value;
    const char* conversion;
    KeptAs kept;
    const char* text;
};

void PrintTo(const ScriptNumberCase& c, std::ostream* os) {
    *os << c.value << " as " << c.conversion
        << (c.kept == KeptAs::kSingle ? " (single)" : " (double)");
}

class ScriptNumberTest : public ::testing::TestWithParam<ScriptNumberCase> {};

// The engine's reading of a command word (of at most 23 characters), as a double, then rounded to
// single precision where it keeps that.
double readBack(const std::string& text, KeptAs kept) {
    const std::string word = text.substr(text.find_first_not_of(' '));
    double value = 0.0;
    EXPECT_LE(word.size(), 23u) << text;
    EXPECT_TRUE(readEngineNumber(word, value)) << text;
    return kept == KeptAs::kSingle ? double(float(value)) : value;
}

TEST_P(ScriptNumberTest, WritesTheLinesFormatWhereItReadsBackElseTheShortestThatDoes) {
    const ScriptNumberCase& c = GetParam();
    const std::string text = scriptNumber(c.value, c.conversion, c.kept);
    EXPECT_EQ(text, c.text);
    const double kept = c.kept == KeptAs::kSingle ? double(float(c.value)) : c.value;
    EXPECT_EQ(readBack(text, c.kept), kept) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptNumberTest,
    ::testing::Values(
        // A single-precision value read back from the engine prints in its line's format.
        ScriptNumberCase{double(0.3f), "%f", KeptAs::kSingle, "0.300000"},
        ScriptNumberCase{double(-0.001f), "%.5le", KeptAs::kSingle, "-1.00000e-03"},
        ScriptNumberCase{double(1.2f), "%lf", KeptAs::kSingle, "1.200000"},
        ScriptNumberCase{-70.0, "%lf", KeptAs::kDouble, "-70.000000"},
        ScriptNumberCase{15.0, "%.5le", KeptAs::kDouble, "1.50000e+01"},
        ScriptNumberCase{100.0, "%.10le", KeptAs::kSingle, "1.0000000000e+02"},
        // Six decimals lose 1e-7, five significant digits a map coordinate's last metres: the
        // fewest digits that read back take their place.
        ScriptNumberCase{1e-7, "%f", KeptAs::kSingle, "1e-07"},
        ScriptNumberCase{double(-1.5e-7f), "%lf", KeptAs::kSingle, "-1.5e-07"},
        ScriptNumberCase{512345.6875, "%.5le", KeptAs::kSingle, "512345.7"},
        ScriptNumberCase{4123456.5, "%.5le", KeptAs::kSingle, "4123456.5"},
        ScriptNumberCase{123.456789012345, "%.10le", KeptAs::kDouble, "123.456789012345"},
        ScriptNumberCase{0.1, "%lf", KeptAs::kDouble, "0.100000"},
        ScriptNumberCase{1.0 / 3.0, "%lf", KeptAs::kDouble, "0.3333333333333333"},
        ScriptNumberCase{1.0 / 3.0, "%lf", KeptAs::kSingle, "0.33333334"},
        // A text longer than the engine's 23-character number word is refused, and so does not
        // read back.
        ScriptNumberCase{1e25, "%f", KeptAs::kDouble, "1e+25"},
        // Of the texts that read back, the shortest: "10" rather than "1e+01".
        ScriptNumberCase{10.0, "%.30le", KeptAs::kDouble, "10"},
        // The field width stays.
        ScriptNumberCase{1.0e-4, "%13.5E", KeptAs::kDouble, "  1.00000E-04"},
        ScriptNumberCase{1234.5678, "%13.5E", KeptAs::kDouble, "    1234.5678"},
        ScriptNumberCase{double(2.5f), "%10le", KeptAs::kSingle, "2.500000e+00"}));

// A negative double beyond 1e99 that needs all 17 significant digits takes 24 characters, one
// more than a number word holds: the script keeps 16 digits, a word the engine reads, within one
// part in 1e15 of the value.
TEST(ScriptNumberTest, ADoubleThatNeedsMoreThanANumberWordKeepsSixteenDigits) {
    const double value = std::nextafter(-1.0e123, 0.0);
    char full[64];
    std::snprintf(full, sizeof full, "%.17g", value);
    ASSERT_EQ(std::string(full).size(), 24u) << full;
    const std::string text = scriptNumber(value, "%f", KeptAs::kDouble);
    EXPECT_LE(text.size(), 23u) << text;
    double read = 0.0;
    ASSERT_TRUE(readEngineNumber(text, read)) << text;
    EXPECT_NEAR(read, value, 1e-15 * std::abs(value)) << text;
}

struct CompareCase {
    double a;
    double b;
    bool same5;
    bool same15;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.a << " and " << c.b;
}

class SameDigitsTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(SameDigitsTest, ComparesThePrintedTexts) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(sameTo5Digits(c.a, c.b), c.same5) << c.a << " " << c.b;
    EXPECT_EQ(sameTo15Digits(c.a, c.b), c.same15) << c.a << " " << c.b;
    EXPECT_EQ(sameTo5Digits(c.b, c.a), c.same5);
    EXPECT_EQ(sameTo15Digits(c.b, c.a), c.same15);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SameDigitsTest,
    ::testing::Values(CompareCase{1.000004, 1.000001, true, false},  // both 1.00000e+00
                      CompareCase{1.00001, 1.00002, false, false},
                      CompareCase{123456.4, 123456.0, true, false},  // 1.23456e+05
                      CompareCase{-0.0, 0.0, false, false},          // the sign is printed
                      CompareCase{0.1 + 0.2, 0.3, true, true},       // equal to 15 digits
                      CompareCase{1.0, 1.0 + 4e-15, true, false},
                      CompareCase{2.5e-300, 2.5e-300, true, true},
                      CompareCase{1e10, 1e11, false, false}));

TEST(SameDigitsTest, PointsCompareBothParts) {
    EXPECT_TRUE(sameTo15Digits(Complex(1.0, 2.0), Complex(1.0, 2.0)));
    EXPECT_FALSE(sameTo15Digits(Complex(1.0, 2.0), Complex(1.0, 2.0 + 1e-12)));
    EXPECT_FALSE(sameTo15Digits(Complex(1.0 + 1e-12, 2.0), Complex(1.0, 2.0)));
    EXPECT_TRUE(sameTo5Digits(Complex(1.0, 2.0), Complex(1.000001, 2.000001)));
}

// The engine's stubs hand the front end's 1/0 back unchanged; both test true by the lowest bit.
TEST(ComparisonStubsTest, AnswerThroughTheEngineLogical) {
    EXPECT_TRUE(isTrue(EQUALGUIREAL5(1.0f, 1.000001f)));
    EXPECT_FALSE(isTrue(EQUALGUIREAL5(1.0f, 1.0001f)));
    EXPECT_TRUE(isTrue(EQUALGUIDOUBLE15(0.1 + 0.2, 0.3)));
    EXPECT_FALSE(isTrue(EQUALGUIDOUBLE15(1.0, 1.0 + 1e-14)));
    EXPECT_TRUE(isTrue(EQUALGUIPOINT(Complex(3.0, -4.0), Complex(3.0, -4.0))));
    EXPECT_FALSE(isTrue(EQUALGUIPOINT(Complex(3.0, -4.0), Complex(-4.0, 3.0))));
}

TEST(ReadRealStubTest, ReturnsAnEngineLogical) {
    double value = 0.0;
    EXPECT_EQ(READGUIREAL("                  1.5D3", value), kTrue);
    EXPECT_DOUBLE_EQ(value, 1500.0);
    EXPECT_EQ(READGUIREAL("word", value), kFalse);
    EXPECT_EQ(value, 0.0);
}

TEST(ReadRealStubTest, ReadsAtMostEightyCharacters) {
    double value = 1.0;
    EXPECT_EQ(READGUIREAL(std::string(80, ' ') + "5", value), kFalse);
    EXPECT_EQ(READGUIREAL(std::string(79, ' ') + "5", value), kTrue);
    EXPECT_EQ(value, 5.0);
}

TEST(OperatingSystemTest, PathsOnThisSystemUseSlashes) {
#ifdef _WIN32
    EXPECT_EQ(GETGUIOPSYS(), 1);
#else
    EXPECT_NE(GETGUIOPSYS(), 1);
#endif
}

}  // namespace
}  // namespace zyfon
