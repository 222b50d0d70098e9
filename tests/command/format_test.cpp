/*
 * Pins down the exact text of fixed-width number and text fields, in the style of Fortran edit
 * descriptors. Most tests are tables: a row gives a value, a field shape and the string expected,
 * blanks included, and the loop compares the formatter's result with it. One test checks the
 * digits independently by parsing the field back. No engine session is needed, so these are plain
 * tests without the fixture.
 */
#include "engine/command/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace zyfon::format {
namespace {

struct IntegerCase {
    std::int64_t value;
    int width;
    const char* expected;
};

// The minus sign takes a column like a digit: -7 fits width 3, but -100 needs four columns and
// becomes three asterisks.
TEST(IntegerField, RightAlignedWithAsterisksOnOverflow) {
    const IntegerCase cases[] = {
        {2500, 6, "  2500"}, {1769 * 1769, 10, "   3129361"},
        {-7, 3, " -7"},      {12345, 4, "****"},
        {-100, 3, "***"},    {0, 1, "0"},
        {7, 3, "  7"},       {999, 3, "999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(integer(c.value, c.width), c.expected) << c.value << " I" << c.width;
    }
}

struct FixedCase {
    double value;
    int width;
    int decimals;
    const char* expected;
};

// The zero before the point is given up when its column is needed, so 0.5 with 3 decimals is
// "0.500" in width 5 and ".500" in width 4. With 0 decimals the point itself stays.
TEST(FixedField, RoundsAndAligns) {
    const FixedCase cases[] = {
        {3.14159, 8, 3, "   3.142"}, {-2.5, 6, 1, "  -2.5"}, {0.5, 5, 3, "0.500"},
        {0.5, 4, 3, ".500"},         {-0.5, 5, 3, "-.500"},  {123456.0, 6, 1, "******"},
        {1e30, 10, 2, "**********"}, {2.0, 4, 0, "  2."},    {0.0, 6, 2, "  0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed(c.value, c.width, c.decimals), c.expected)
            << c.value << " F" << c.width << "." << c.decimals;
    }
}

struct ExponentCase {
    double value;
    int width;
    int decimals;
    ExponentStyle style;
    const char* expected;
};

// Scale is the number of digits before the point, and the exponent falls to match: 123.456 at
// scale 2 is 12.3456E+01. The leading zero is dropped before asterisks are used, so -1.0 fits 11
// columns but not 10.
TEST(ExponentField, LetterScaleAndWidth) {
    const ExponentCase cases[] = {
        {25.0, 13, 5, {'D', 0}, "  0.25000D+02"},
        {1e-8, 13, 5, {'D', 1}, "  1.00000D-08"},
        {0.01, 13, 5, {'E', 1}, "  1.00000E-02"},
        {-0.5, 13, 5, {}, " -0.50000E+00"},
        {0.0, 13, 5, {}, "  0.00000E+00"},
        {0.0, 13, 5, {'D', 1}, "  0.00000D+00"},
        {1.0, 11, 5, {}, "0.10000E+01"},
        {1.0, 10, 5, {}, ".10000E+01"},
        {-1.0, 11, 5, {}, "-.10000E+01"},
        {-1.0, 10, 5, {}, "**********"},
        {9.999996, 13, 5, {}, "  0.10000E+02"},  // rounding carries into the exponent
        {9.999996, 13, 5, {'E', 1}, "  1.00000E+01"},
        {1e100, 12, 5, {}, " 0.10000+101"},  // three exponent digits drop the letter
        {1e-100, 12, 5, {'D', 0}, " 0.10000D-99"},
        {1e300, 13, 5, {}, "  0.10000+301"},
        {std::numeric_limits<double>::denorm_min(), 13, 5, {}, "  0.49407-323"},
        {1e-100, 10, 5, {}, ".10000E-99"},
        {1e-100, 9, 5, {}, "*********"},
        {1.0 / 3.0, 23, 15, {'D', 1}, "  3.333333333333333D-01"},
        {123.456, 13, 5, {'E', 2}, "  12.3456E+01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exponent(c.value, c.width, c.decimals, c.style), c.expected)
            << c.value << " " << c.style.scale << "P" << c.style.letter << c.width << "."
            << c.decimals;
    }
}

TEST(ExponentField, ListingFieldIsOnePE13Point5) {
    EXPECT_EQ(e13(-1234.5678), " -1.23457E+03");
    EXPECT_EQ(e13(0.0), "  0.00000E+00");
    EXPECT_EQ(e13(2.5e-12), "  2.50000E-12");
}

TEST(ExponentField, ReadsBackToTheRoundedValue) {
    // An independent check of the digits: the field parses back to the value within half a unit
    // of its last shown digit.
    const double values[] = {1.0, 0.1, 123.456, -98765.4321, 6.02214076e23, 1.602e-19, 2500.0};
    for (double v : values) {
        for (int scale : {0, 1}) {
            std::string field = exponent(v, 15, 6, {'E', scale});
            double back = std::strtod(field.c_str(), nullptr);
            int digits = scale > 0 ? 7 : 6;
            // The worth of the last shown digit: for 123.456 it is 0.0001 at scale 1 (7 digits)
            // and 0.001 at scale 0 (6 digits).
            double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - digits + 1);
            EXPECT_NEAR(back, v, 0.5 * unit + 1e-12 * std::fabs(v)) << field;
        }
    }
}

TEST(NonFinite, ShownByName) {
    EXPECT_EQ(fixed(std::nan(""), 6, 2), "   NaN");
    EXPECT_EQ(exponent(std::numeric_limits<double>::infinity(), 13, 5), "     Infinity");
    // "-Infinity" needs nine columns, so width 5 gets the short form.
    EXPECT_EQ(exponent(-std::numeric_limits<double>::infinity(), 5, 2), " -Inf");
}

// Unlike numbers, text is left aligned, and an overlong text is cut instead of becoming asterisks.
TEST(TextField, PadsOrCuts) {
    EXPECT_EQ(text("AB", 4), "AB  ");
    EXPECT_EQ(text("ABCDEF", 4), "ABCD");
    EXPECT_EQ(text("", 2), "  ");
}

}  // namespace
}  // namespace zyfon::format
