/*
 * Pins down text helpers that work on blank-padded character buffers with explicit lengths.
 * Buffers belong to the caller and are changed in place, so the tests look at what stays untouched
 * as well as at what is written. Lengths stop at the last non-blank character, text positions
 * count from 1, and 0 stands for nothing found. Yes-or-no answers come back as Logical values,
 * which isTrue turns into bool for the assertions. The tests share no state and can run in any
 * order.
 */
#include "engine/base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyfon {
namespace {

TEST(CharacterClasses, LettersNumbersAndCase) {
    EXPECT_TRUE(isTrue(lfmatchletter('q')));
    EXPECT_TRUE(isTrue(lfmatchletter('Q')));
    EXPECT_FALSE(isTrue(lfmatchletter('1')));
    EXPECT_FALSE(isTrue(lfmatchletter('_')));
    EXPECT_FALSE(isTrue(lfmatchletter(static_cast<char>(0xE9))));  // no locale letters
    EXPECT_TRUE(isTrue(lfmatchnumchar('-')));
    EXPECT_TRUE(isTrue(lfmatchnumchar('7')));
    EXPECT_TRUE(isTrue(lfmatchnumchar('.')));
    // The exponent letters of numbers such as 1e5 or 1D5 do not count as number characters.
    EXPECT_FALSE(isTrue(lfmatchnumchar('e')));
    EXPECT_FALSE(isTrue(lfmatchnumchar('D')));
    EXPECT_EQ(matchupchar('a'), 'A');
    EXPECT_EQ(matchupchar('z'), 'Z');
    EXPECT_EQ(matchupchar('A'), 'A');
    EXPECT_EQ(matchupchar('['), '[');
    EXPECT_EQ(matchlowchar('M'), 'm');
    EXPECT_EQ(matchlowchar('m'), 'm');
}

TEST(Packing, FourCharactersLowestFirst) {
    EXPECT_EQ(matchpack4("ABCD"), 65 + 256 * 66 + 65536 * 67 + 16777216 * 68);
    auto four = matchunpack4(matchpack4("ABCD"));
    EXPECT_EQ(std::string(four.begin(), four.end()), "ABCD");

    std::string high = "xyz";
    // The fourth character lands in the top byte, so a code of 128 or more sets the sign bit: 200
    // * 16777216 does not fit a positive 32-bit integer. Unpacking must still give 200 back.
    high.push_back(static_cast<char>(200));
    std::int32_t packed = matchpack4(high);
    EXPECT_LT(packed, 0);
    auto back = matchunpack4(packed);
    EXPECT_EQ(std::string(back.begin(), back.end()), high);

    // Every code survives the round trip.
    for (int code = 0; code < 256; ++code) {
        std::string s(4, static_cast<char>(code));
        auto r = matchunpack4(matchpack4(s));
        EXPECT_EQ(std::string(r.begin(), r.end()), s) << code;
    }
}

TEST(TrimmedLengths, LastNonBlankAndWordLength) {
    std::string ab = "AB" + std::string(8, ' ');
    EXPECT_EQ(matchlentrim(10, ab), 2);
    EXPECT_EQ(matchlentrimb(10, ab), 2);
    EXPECT_EQ(matchlentrim(10, std::string(10, ' ')), 0);
    EXPECT_EQ(matchlentrim(0, ab), 0);
    EXPECT_EQ(matchlentrim(-3, ab), 0);
    // The count limits the search: only the "A" of "AB" is looked at.
    EXPECT_EQ(matchlentrim(1, ab), 1);

    EXPECT_EQ(matchlenword("KEY1 KEY2", 9), 4);
    // A leading blank ends the word before it starts, so the length is 0, not that of the next
    // word.
    EXPECT_EQ(matchlenword(" X", 2), 0);
    EXPECT_EQ(matchlenword("ABC", 3), 3);
}

TEST(GetWord, PicksTheKthBlankSeparatedWord) {
    std::string text = "  alpha beta  gamma";
    std::string buffer(10, ' ');
    std::int32_t length = -1;
    Logical found = kFalse;
    matchgetword(static_cast<std::int32_t>(text.size()), text, length, buffer, 2, found);
    EXPECT_TRUE(isTrue(found));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(buffer.substr(0, 4), "beta");

    // The text has three words. Asking for a fourth must also reset the length, which still holds
    // 4 from "beta".
    matchgetword(static_cast<std::int32_t>(text.size()), text, length, buffer, 4, found);
    EXPECT_FALSE(isTrue(found));
    EXPECT_EQ(length, 0);

    // Only the first n characters are searched.
    std::string first(10, ' ');
    matchgetword(4, "abcdef", length, first, 1, found);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(first.substr(0, 5), "abcd ");
}

TEST(Blanking, FirstNCharacters) {
    std::string s = "abcdef";
    matchblank(3, s);
    EXPECT_EQ(s, "   def");
    matchblank(0, s);
    matchblank(-2, s);
    EXPECT_EQ(s, "   def");
}

TEST(IntegerText, CodesWithoutTrimming) {
    std::vector<std::int32_t> codes(5, -1);
    std::string text = "A b";
    text.push_back(static_cast<char>(233));
    matchtoistring(text, codes, 4);
    // Code 233 must not come out negative where char is signed, and the fifth element keeps its -1
    // because only four codes are asked for.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{65, 32, 98, 233, -1}));
}

TEST(TextEnd, BlankFollowedByTenBlanks) {
    EXPECT_EQ(matchtextend("ABC" + std::string(77, ' ')), 4);
    EXPECT_EQ(matchtextend(std::string(80, ' ')), 1);
    // A, five blanks, B, blanks: the end is after B.
    EXPECT_EQ(matchtextend("A     B" + std::string(73, ' ')), 8);
    // Eleven blanks inside the text cut it; ten do not.
    EXPECT_EQ(matchtextend("A" + std::string(11, ' ') + "B"), 2);
    // The blank at position 2 has only nine blanks after it before the B, one too few.
    EXPECT_EQ(matchtextend("A" + std::string(10, ' ') + "B"), 0);
    // Fewer than ten positions left: blanks to the end suffice.
    EXPECT_EQ(matchtextend("ABCDE "), 6);
    EXPECT_EQ(matchtextend("ABCDEF"), 0);
    EXPECT_EQ(matchtextend(""), 0);
}

TEST(AppendLine, GathersLinesSeparatedByOneBlank) {
    std::string block(1000, ' ');
    std::string first = "FIRST" + std::string(75, ' ');
    std::string second = "SECOND" + std::string(74, ' ');
    EXPECT_TRUE(isTrue(matchappendline(block, first)));
    EXPECT_TRUE(isTrue(matchappendline(block, second)));
    EXPECT_EQ(block.substr(0, 14), " FIRST SECOND ");
    // One leading blank, FIRST, one blank and SECOND make 1 + 5 + 1 + 6 = 13; the padding of the
    // 80-character lines is not carried over.
    EXPECT_EQ(matchlentrim(1000, block), 13);

    // A line that would reach past the block is dropped and leaves it unchanged.
    std::string small(20, ' ');
    EXPECT_TRUE(isTrue(matchappendline(small, "ABCDEFGHIJ")));
    std::string before = small;
    // The first line fills positions 2 to 11, so this one would run from 13 to 22 in a block of
    // 20.
    EXPECT_FALSE(isTrue(matchappendline(small, "KLMNOPQRST")));
    EXPECT_EQ(small, before);
}

TEST(FixedText, PadsCutsAndTrims) {
    FixedText<6> t("abc");
    EXPECT_EQ(t.view(), "abc   ");
    EXPECT_EQ(t.trimmed(), "abc");
    t.assign("abcdefgh");
    EXPECT_EQ(t.view(), "abcdef");
    t.blank();
    EXPECT_EQ(t.trimmed(), "");
}

}  // namespace
}  // namespace zyfon
