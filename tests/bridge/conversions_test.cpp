#include "engine/bridge/conversions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "front_end_fixture.h"

namespace zyfon::batch {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Runs the converter with the bridge's capacity and returns what it filled, as text.
std::string converted(const std::string& text, std::int32_t capacity = 1000) {
    std::array<std::int32_t, 1000> codes{};
    std::int32_t count = capacity;
    CONVERTASTRINGTOISTRING(text, codes.data(), count);
    std::string result;
    for (std::int32_t i = 0; i < count; ++i) result.push_back(static_cast<char>(codes[i]));
    return result;
}

struct TrimCase {
    std::string text;
    std::string sent;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ConvertToIntStringTest : public FrontEndTest,
                               public ::testing::WithParamInterface<TrimCase> {};

TEST_P(ConvertToIntStringTest, TrimsTheBlankTailKeepingOneBlank) {
    EXPECT_EQ(converted(GetParam().text), GetParam().sent);
    EXPECT_THAT(messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EndOfText, ConvertToIntStringTest,
    ::testing::Values(TrimCase{"ABC" + blanks(77), "ABC "},    // a word in an 80-character line
                      TrimCase{blanks(80), " "},               // all blanks: one blank
                      TrimCase{"", ""},                        // declared length zero
                      TrimCase{"A" + blanks(11) + "B", "A "},  // eleven blanks end the text
                      TrimCase{"A" + blanks(10) + "B",
                               "A" + blanks(10) + "B"},  // ten blanks do not
                      TrimCase{"A" + blanks(10) + "B" + blanks(68), "A" + blanks(10) + "B "},
                      TrimCase{"A" + blanks(5) + "B" + blanks(73), "A" + blanks(5) + "B "},
                      TrimCase{"XYZ", "XYZ"},               // no blank at all
                      TrimCase{"X ", "X "},                 // a last blank is kept
                      TrimCase{"AB" + blanks(3), "AB "}));  // blanks only to the end

TEST_F(FrontEndTest, ConverterKeepsCharacterCodesAbove127Unsigned) {
    std::array<std::int32_t, 4> codes{};
    std::int32_t count = 4;
    CONVERTASTRINGTOISTRING("\xe9t\xe9", codes.data(), count);
    EXPECT_EQ(count, 3);
    EXPECT_THAT(codes, ElementsAre(0xe9, 't', 0xe9, 0));
}

TEST_F(FrontEndTest, TextLongerThanTheCapacityIsReportedAndCut) {
    const std::string text(1200, 'x');
    EXPECT_EQ(converted(text), std::string(1000, 'x'));
    // The report itself is a 200-character engine text, so it arrives with one blank.
    EXPECT_THAT(messages(), ElementsAre("+++ ISTRING < ASTRING IN CONVERTASTRINGTOISTRING +++ "));
}

TEST_F(FrontEndTest, CapacityBelowTheTextCutsBeforeTrimming) {
    // 256 characters into 200 elements: cut to 200, then the blank tail of those is trimmed.
    const std::string text = "NAME" + blanks(252);
    EXPECT_EQ(converted(text, 200), "NAME ");
    EXPECT_EQ(messages().size(), 1u);
}

TEST(ConvertToTextTest, CopiesTheLowestByteAndLeavesTheRestAlone) {
    const std::array<std::int32_t, 3> codes{'a', 0x100 + 'b', -256 + 'c'};
    std::string text = "......";
    CONVERTISTRINGTOASTRING(codes.data(), text, 3);
    EXPECT_EQ(text, "abc...");
}

}  // namespace
}  // namespace zyfon::batch
