/*
 * Tests how a command line is split into words and how those words become keyword numbers,
 * integers, reals and strings. The text goes into Match.ALINE, matchsplit cuts it up, and the
 * readers then take words by number, counting from 1. Results come back together with the shared
 * flags LMISSING, LERROR and LEMPTY. A set LERROR makes the number readers return 0, so the loops
 * clear it before a read. The comma setting also outlasts a line, so a test that turns it off
 * turns it on again.
 */
#include "engine/command/match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/command/readers.h"
#include "engine/commands/mainmenu.h"
#include "tests/command/engine_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Built on the engine fixture because stop and function keys are handed to the session's front
// end, where the tests look for them.
class MatchTest : public test::EngineTest {
  protected:
    // Returns copies of the words, but also leaves the line split in Match, so a reader can be
    // called on it afterwards. It asks for the words one by one until one is absent, which counts
    // them as consulted for matchtakeunread.
    std::vector<std::string> split(const std::string& line) {
        Match.ALINE.assign(line);
        matchsplit();
        std::vector<std::string> words;
        for (std::int32_t n = 1; matchhasword(n); ++n) words.emplace_back(matchword(n));
        return words;
    }

    // Keyword number of word n against the list, with the flags afterwards as "MEL" letters.
    struct KeyResult {
        std::int32_t result;
        std::string flags;
    };
    KeyResult key(const std::string& line, std::string_view list, std::int32_t n = 1) {
        split(line);
        // No row expects -99, so a matcher that leaves the result untouched is noticed.
        std::int32_t result = -99;
        matchkey(list, n, result);
        return {result, flags()};
    }
    // The letters come in the fixed order M, E, L, so "ME" means missing and error, and an empty
    // string means that the three flags are clear.
    static std::string flags() {
        std::string f;
        if (isTrue(Match.LMISSING)) f += 'M';
        if (isTrue(Match.LERROR)) f += 'E';
        if (isTrue(Match.LEMPTY)) f += 'L';
        return f;
    }
};

// A keyword's number is its position in the list, counted from 1: AQUI is 1, SAVE is 6 and SWIT is
// 17. The "$" closes the list and is no keyword itself.
constexpr std::string_view kMain1 =
    "AQUI GIVE HELP WELL AREL SAVE WIND GRID PLOT READ SOLV VIEW LAYO CHEC REFE TITL SWIT ITER $";

struct KeyCase {
    const char* line;
    std::string_view list;
    std::int32_t result;
    const char* flags;
};

// The first keyword that fits wins: "A" is AQUI (1) rather than AREL (5), and "s" is SAVE (6)
// rather than SOLV or SWIT. An unmatched word gives 2 with LERROR, the same number as a true match
// of the second keyword, and an empty line gives 1 with LEMPTY. The number therefore means nothing
// until the flags have been looked at. Extra letters after AQUI or OFF are accepted, but YES is
// not taken for Y, nor RETURNS for RETURN.
TEST_F(MatchTest, KeywordsMatchByLeadingPartInAnyCase) {
    const KeyCase cases[] = {
        {"aquifer", kMain1, 1, ""},     {"aq", kMain1, 1, ""},     {"AQUIXYZ", kMain1, 1, ""},
        {"A", kMain1, 1, ""},           {"s", kMain1, 6, ""},      {"Switch", kMain1, 17, ""},
        {"xyz", kMain1, 2, "E"},        {"$", kMain1, 2, "E"},     {"Y", "YES Y $", 1, ""},
        {"y", "Y NO $", 1, ""},         {"YES", "Y NO $", 2, "E"}, {"n", "Y NO $", 2, ""},
        {"OFFSET", "ON OFF $", 2, ""},  {"o", "ON OFF $", 1, ""},  {"RETURN", "RETURN$", 1, ""},
        {"RETURNS", "RETURN$", 2, "E"}, {"", kMain1, 1, "L"},      {"* a comment", kMain1, 1, "L"},
        {"; also", kMain1, 1, "L"},
    };
    for (const KeyCase& c : cases) {
        KeyResult r = key(c.line, c.list);
        EXPECT_EQ(r.result, c.result) << "'" << c.line << "' in " << c.list;
        EXPECT_EQ(r.flags, c.flags) << "'" << c.line << "' in " << c.list;
    }
}

// The result for an absent word is 1, which is also the number of ON, so a caller has to test the
// flags before acting on it.
TEST_F(MatchTest, AbsentWordOnALineWithWordsIsMissing) {
    KeyResult r = key("LKUP", "ON OFF $", 2);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.flags, "ME");
    // A later successful match clears both.
    r = key("LKUP on", "ON OFF $", 2);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.flags, "");
}

// A shared abbreviation goes to one fixed keyword: "S" is 6, although "SE" (31), "ST" (50) and
// "sd" (63) have numbers of their own. Unlike matchkey, mnmatchmain returns 0 for a word that fits
// nothing, as "XX" shows.
TEST_F(MatchTest, LMainKeywordAbbreviationsFollowTheListOrder) {
    Match.ALINE.assign("L");
    matchsplit();
    EXPECT_EQ(mnmatchmain(), 13);  // LAYO
    for (auto [word, number] : std::vector<std::pair<std::string, int>>{{"S", 6},
                                                                        {"RE", 10},
                                                                        {"TI", 16},
                                                                        {"C", 14},
                                                                        {"ST", 50},
                                                                        {"DU", 64},
                                                                        {"USA", 56},
                                                                        {"sd", 63},
                                                                        {"SE", 31},
                                                                        {"XX", 0}}) {
        Match.ALINE.assign(word);
        matchsplit();
        EXPECT_EQ(mnmatchmain(), number) << word;
    }
}

// Blanks, "=" and round brackets separate words, and a tab does not. A star or semicolon opens a
// comment only at the start of a word: "AQUI* X" keeps its star, and "a;b ;c" loses just ";c".
TEST_F(MatchTest, SeparatorsAndComments) {
    EXPECT_THAT(split("X=10 Y=(5)"), ElementsAre("X", "10", "Y", "5"));
    EXPECT_THAT(split("AQUI 3.5, 2"), ElementsAre("AQUI", "3.5", "2"));
    // With the comma setting off, the comma stays attached to the word before it, giving "3.5,".
    mnsetcommasep(kFalse);
    EXPECT_THAT(split("AQUI 3.5, 2"), ElementsAre("AQUI", "3.5,", "2"));
    mnsetcommasep(kTrue);
    EXPECT_THAT(split("AQUI *comment"), ElementsAre("AQUI"));
    EXPECT_THAT(split("AQUI* X"), ElementsAre("AQUI*", "X"));
    EXPECT_THAT(split("a;b ;c"), ElementsAre("a;b"));
    EXPECT_THAT(split("tab\tseparated words"), ElementsAre("tab\tseparated", "words"));
    split("* only a comment");
    EXPECT_TRUE(isTrue(Match.LEMPTY));
    EXPECT_TRUE(split("").empty());
    EXPECT_FALSE(isTrue(Match.LEMPTY));  // a blank line is found empty by the matcher
}

// The table holds where each packed word starts, followed by one end mark. In "abcde" the starts
// are 1, 3 and 5 and the mark is 6, so a word's length is the next entry less its own: "cd" has 5
// - 3 = 2 letters. The entry after the mark is 0.
TEST_F(MatchTest, WordsArePackedToTheLeftOfTheLine) {
    split("  ab  cd=e");
    EXPECT_EQ(Match.ALINE.view().substr(0, 5), "abcde");
    EXPECT_EQ(iword(1), 1);
    EXPECT_EQ(iword(2), 3);
    EXPECT_EQ(iword(3), 5);
    EXPECT_EQ(iword(4), 6);
    EXPECT_EQ(iword(5), 0);
}

// Forty one-letter words with their blanks make exactly 80 characters, the column at which the
// line gate cuts a line. They pack into columns 1 to 40, so the end mark in entry 41 is 41 and the
// table needs one entry more than there are words.
TEST_F(MatchTest, FortyWordsFillTheTable) {
    std::string line;
    for (int i = 0; i < 40; ++i) line += "x ";
    std::vector<std::string> words = split(line);
    EXPECT_EQ(words.size(), 40u);
    EXPECT_EQ(iword(40), 40);
    EXPECT_EQ(iword(41), 41);
    EXPECT_EQ(flags(), "");
    // A shorter line afterwards leaves nothing of the long one behind.
    EXPECT_EQ(split("a b").size(), 2u);
    // A mark left over from the long line could make its words seem to be present still.
    EXPECT_EQ(iword(41), 0);
    EXPECT_FALSE(matchhasword(40));
}

// To the caller of matchkey, a stop or a handled function key looks like an empty line: result 1
// with LEMPTY. The action itself shows up at the front end, as a stop request or a named event.
// STOP has to be spelled out: "STO" is matched against the list like other words and stops
// nothing.
TEST_F(MatchTest, StopAndFunctionKeysGoToTheFrontEnd) {
    for (const char* stop : {"stop", "STOP", "Stop now"}) {
        // Without this reset, the stop requested by one row would satisfy the check of the next.
        session_->frontEnd().reset();
        KeyResult r = key(stop, kMain1);
        EXPECT_EQ(r.result, 1) << stop;
        EXPECT_EQ(r.flags, "L") << stop;
        EXPECT_TRUE(session_->stopRequested()) << stop;
    }
    session_->frontEnd().reset();
    KeyResult r = key("STO", "STOP $");
    EXPECT_EQ(r.flags, "");
    EXPECT_FALSE(session_->stopRequested());

    struct Key {
        const char* line;
        const char* event;
    };
    // A modifier or a second word selects another action of the same key: "F7+S" and "F7" give
    // different events, and so do "F1 2" and "f1".
    const Key keys[] = {
        {"F12+s", "HIDEGUIALL"},      {"F1 2", "HIDEGUIWINDOWS"}, {"f1", "TOGUIINPUTMODE"},
        {"F13", "TOGUIINPUTMODE"},    {"F2", "TOGUIRESULTSMODE"}, {"F3", "TOGGLEGUILAYERDIALOG"},
        {"F5", "TOGGLEGUICONSOLE"},   {"F6+S", "TOGGLEGUIDEMO"},  {"F6", "TOGGLEGUISHORTCUTS"},
        {"F7+S", "TOGGLEGUIMENUBAR"}, {"F7", "TOGGLEGUIBASEMAP"}, {"F8", "CAPTUREGUIFRAME"}};
    for (const Key& k : keys) {
        session_->frontEnd().reset();
        KeyResult result = key(k.line, kMain1);
        EXPECT_EQ(result.flags, "L") << k.line;
        // An assertion rather than an expectation, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(session_->frontEnd().events().empty()) << k.line;
        EXPECT_EQ(session_->frontEnd().events().back().name, k.event) << k.line;
    }
    // F10 and F11 have no action but are taken as handled, so nothing runs again; F4, F9 and
    // ordinary F-words are matched as usual.
    for (const char* handled : {"F10", "F11"}) {
        KeyResult result = key(handled, kMain1);
        EXPECT_EQ(result.result, 1) << handled;
        EXPECT_EQ(result.flags, "L") << handled;
    }
    // The list holds F4 as its second keyword, so result 2 shows that the word reached ordinary
    // matching.
    EXPECT_EQ(key("F4", "FILE F4 $").result, 2);
    EXPECT_EQ(key("FILE", "FILE $").result, 1);
}

// Case is ignored but length is not: "A" finds the third key, where an abbreviation would have
// stopped at ALPHA. A failed search gives 2 with LERROR, the same number as BETA, so here too the
// flag decides.
TEST_F(MatchTest, ExactKeyListMatchesWholeKeysOnly) {
    // Keys of at most 8 characters, one blank after each.
    std::string keys = "ALPHA BETA A GAMMAXYZ ";
    auto exact = [&](const std::string& line) {
        split(line);
        std::int32_t result = -1;
        matchkeylist(8, static_cast<std::int32_t>(keys.size()), keys, 1, result);
        return std::pair{result, flags()};
    };
    EXPECT_EQ(exact("beta"), std::pair(2, std::string()));
    EXPECT_EQ(exact("A"), std::pair(3, std::string()));
    EXPECT_EQ(exact("GAMMAXYZ"), std::pair(4, std::string()));
    EXPECT_EQ(exact("BET"), std::pair(2, std::string("E")));  // no abbreviations
    EXPECT_EQ(exact("ALPHAS"), std::pair(2, std::string("E")));
    EXPECT_EQ(exact(""), std::pair(1, std::string("L")));
}

struct IntCase {
    const char* word;
    std::int32_t value;
    bool error;
};

TEST_F(MatchTest, IntegerWords) {
    // The limits are those of 32 bits: 2147483647 is read and 2147483648 is refused with 0. The
    // lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    const IntCase cases[] = {
        {"12", 12, false},
        {"-7", -7, false},
        {"+3", 3, false},
        {"1.5", 0, true},
        {"1e3", 0, true},
        {"abc", 0, true},
        {"2147483647", 2147483647, false},
        {"2147483648", 0, true},
        {"-2147483648", -2147483647 - 1, false},
        {"-", 0, true},
        {"1-2", 0, true},
        // The word fills the 23-character conversion field; a longer one would be read cut.
        {"00000000000000000000042", 42, false},
        {"000000000000000000000000000042", 0, true},
        {"12abc", 0, true},
        {"8OO", 0, true},
        {"0x10", 0, true},
        {"3-4", 0, true},
        {"1d3", 0, true},
    };
    for (const IntCase& c : cases) {
        split(std::string("N ") + c.word);
        // Cleared before the read, since an error still standing from the row before would make a
        // good word read as 0.
        Match.LERROR = kFalse;
        EXPECT_EQ(matchint(2), c.value) << c.word;
        EXPECT_EQ(isTrue(Match.LERROR), c.error) << c.word;
    }
}

// The error of word 2 blocks word 3: "12" reads as 0 until LERROR is cleared, and then as 12.
// Several numbers can so be read in a row and the flag tested once at the end. Word 4 does not
// exist, which raises LMISSING as well.
TEST_F(MatchTest, ErrorsAreStickyUntilCleared) {
    split("N 1.5 12");
    EXPECT_EQ(matchint(2), 0);
    EXPECT_TRUE(isTrue(Match.LERROR));
    EXPECT_EQ(matchint(3), 0);  // still 0 until LERROR is cleared
    Match.LERROR = kFalse;
    EXPECT_EQ(matchint(3), 12);
    EXPECT_EQ(matchint(4), 0);
    EXPECT_EQ(flags(), "ME");
}

// The exponent letter may be D as well as E, in either case, so "1.5D3" is 1500. In "3.5," the
// comma separates here, so the reader sees just "3.5".
TEST_F(MatchTest, RealWords) {
    struct RealCase {
        const char* word;
        double value;
        bool error;
    };
    const RealCase cases[] = {
        {"2.5e-3", 0.0025, false},
        {"abc", 0.0, true},
        {"-4", -4.0, false},
        {"1.5D3", 1500.0, false},
        {"2d-2", 0.02, false},
        {"3.5,", 3.5, false},
        {".5", 0.5, false},
        {"1e", 0.0, true},
        {"5.", 5.0, false},
        {"-.5", -0.5, false},
        {"+3", 3.0, false},
        {"1.e3", 1000.0, false},
        {"1e+3", 1000.0, false},
        {"1E-5", 1e-5, false},
        // A word the number does not use up is refused, not read as the number it begins with.
        {"8OO", 0.0, true},
        {"12abc", 0.0, true},
        {"0x10", 0.0, true},
        {"1.5.3", 0.0, true},
        {"3-4", 0.0, true},
        {"inf", 0.0, true},
        {"nan", 0.0, true},
        {"1e-400", 0.0, true},
        // The word fills the 23-character conversion field; a longer one would be read cut
        // (1.00000000000000000000000e5 as 1) and is refused.
        {"12345678901234567890123", 12345678901234567890123.0, false},
        {"-1.2345678901234567e-05", -1.2345678901234567e-05, false},
        {"123456789012345678901234", 0.0, true},
        {"1.00000000000000000000000e5", 0.0, true},
    };
    for (const RealCase& c : cases) {
        split(std::string("X ") + c.word);
        Match.LERROR = kFalse;
        double value = matchdouble(2);
        EXPECT_DOUBLE_EQ(value, c.value) << c.word;
        EXPECT_EQ(isTrue(Match.LERROR), c.error) << c.word;
        // Cleared so that matchreal judges the word itself instead of returning 0 for the error
        // that matchdouble may have left.
        Match.LERROR = kFalse;
        EXPECT_EQ(matchreal(2), static_cast<float>(c.value)) << c.word;
    }
}

// A real beyond single precision would be stored as infinity: the real reader refuses it as it
// refuses "inf" and "nan" (0 with LERROR, LMISSING clear); the double reader keeps it.
TEST_F(MatchTest, RealWordsBeyondSinglePrecisionAreRefusedLikeInfinity) {
    struct Case {
        const char* word;
        bool refused;
    };
    // The rows sit on both sides of the float limits. The largest float is about 3.4028e38, so
    // 3.4e38 is kept and 3.5e38 refused. The smallest is about 1.4e-45: 1e-45 rounds up to it,
    // while 1e-46 would round to 0.
    const Case cases[] = {
        {"inf", true},
        {"nan", true},
        {"-inf", true},
        {"1e39", true},
        {"-1e39", true},
        {"1D39", true},
        {"3.5e38", true},
        {"1e300", true},
        {"3.4e38", false},
        {"-3.4e38", false},
        {"1e38", false},
        {"1e-30", false},
        // Nonzero but too small for single precision: it would be stored as 0.
        {"1e-46", true},
        {"-1e-300", true},
        {"1e-320", true},
        {"1e-45", false},
    };
    for (const Case& c : cases) {
        split(std::string("X ") + c.word);
        Match.LERROR = kFalse;
        // Set on purpose: the flags expected below hold no "M", so matchreal has to clear LMISSING
        // when the word is present, even if it refuses the word.
        Match.LMISSING = kTrue;
        const float value = matchreal(2);
        EXPECT_EQ(flags(), c.refused ? "E" : "") << c.word;
        if (c.refused) {
            EXPECT_EQ(value, 0.0f) << c.word;
        } else {
            EXPECT_TRUE(std::isfinite(value)) << c.word;
            EXPECT_NE(value, 0.0f) << c.word;
        }
    }
    for (const char* word : {"1e39", "1e-46"}) {
        split(std::string("X ") + word);
        Match.LERROR = kFalse;
        EXPECT_EQ(matchdouble(2), std::stod(word));
        EXPECT_EQ(flags(), "");
    }
}

// While the comma separates no words (USA OFF), a real may end with one comma, as after a number
// in a list; any other comma is part of a word the number does not use up. An integer takes none.
TEST_F(MatchTest, ACommaAfterARealWhileTheCommaSeparatesNoWords) {
    struct Case {
        const char* word;
        double value;
        bool error;
    };
    const Case cases[] = {
        {"3.5,", 3.5, false}, {"5.,", 5.0, false}, {"1d3,", 1000.0, false}, {"3,5", 0.0, true},
        {"3.5,,", 0.0, true}, {",", 0.0, true},    {",3.5", 0.0, true},     {"1e,", 0.0, true},
    };
    mnsetcommasep(kFalse);
    for (const Case& c : cases) {
        split(std::string("X ") + c.word);
        // Two words show that the comma stayed inside the second; had it separated, "3,5" would
        // have made three words and word 2 would have been a valid 3.
        EXPECT_EQ(matchnwords(), 2) << c.word;
        Match.LERROR = kFalse;
        EXPECT_EQ(matchdouble(2), c.value) << c.word;
        EXPECT_EQ(isTrue(Match.LERROR), c.error) << c.word;
        Match.LERROR = kFalse;
        EXPECT_EQ(matchreal(2), static_cast<float>(c.value)) << c.word;
        EXPECT_EQ(isTrue(Match.LERROR), c.error) << c.word;
    }
    split("N 3,");
    EXPECT_EQ(matchint(2), 0);
    EXPECT_EQ(flags(), "E");
    mnsetcommasep(kTrue);
}

// The field is 23 characters wide, so "abc" stands after 20 blanks. An absent word blanks the
// whole field instead of leaving "abc" there, and sets LMISSING and LERROR.
TEST_F(MatchTest, RightJustifiedConversionField) {
    split("X abc");
    matchrjust(2);
    EXPECT_EQ(matchfield(), std::string(20, ' ') + "abc");
    matchrjust(3);
    EXPECT_EQ(matchfield(), std::string(23, ' '));
    EXPECT_EQ(flags(), "ME");
}

// The word keeps its letter case, and NFILE holds its length. An absent string sets LMISSING
// alone, whereas an absent number sets LERROR too.
TEST_F(MatchTest, StringWordsAndFrontEndText) {
    split("FILE My.Dat");
    matchstring(2);
    EXPECT_EQ(Match.AFILE.trimmed(), "My.Dat");
    EXPECT_EQ(Match.NFILE, 6);
    Match.LERROR = kFalse;
    matchstring(3);
    EXPECT_EQ(Match.AFILE.trimmed(), "");
    EXPECT_EQ(Match.NFILE, 0);
    EXPECT_EQ(flags(), "M");  // LERROR unchanged

    // 300 codes are more than AFILE holds, so the text is cut at 256. The differing first code
    // shows that the beginning is what survives.
    std::vector<std::int32_t> codes(300, 'z');
    codes[0] = 'a';
    matchsetfile(codes.data(), 300);
    EXPECT_EQ(Match.NFILE, 256);
    EXPECT_EQ(Match.AFILE.view()[0], 'a');
    EXPECT_EQ(Match.AFILE.view()[255], 'z');
    // The shorter text has to blank what the longer one left, or the trimmed result would carry
    // more z's.
    matchsetfile(codes.data(), 2);
    EXPECT_EQ(Match.AFILE.trimmed(), "az");
}

// The words a line's readers leave unread: those after the highest word asked for (word 1 is the
// menu's keyword), the line's label in brackets left out: the last one, which matchlabel keeps.
// Text glued to a label, and a label before the last, are read by nobody. A line is judged once;
// a line read whole, or taken by a function key, leaves none.
TEST_F(MatchTest, WordsAfterTheHighestOneConsultedAreUnread) {
    struct Case {
        const char* line;
        std::function<void()> read;
        const char* unread;
    };
    // Asking for a word counts even if it is absent, as matchhasword(5) shows, and matchdpoint(2)
    // counts words 2 and 3. Counting the words or testing for a label consults nothing. A label
    // ends at its first "]", so "[a]b] 3" leaves "b] 3". matchkeytail takes "C" as a short form of
    // CONDITIONS, but leaves a word that does not fit unread.
    const Case cases[] = {
        {"WELL 1 2 3", [] { matchreal(2); }, "2 3"},
        {"WELL 1 2 3", [] { matchdouble(3); }, "3"},
        {"WELL 1 2 3", [] { matchhasword(5); }, ""},
        {"WELL 1 2", [] { matchdpoint(2); }, ""},
        {"WELL 1 2 3", [] { matchnwords(); }, "1 2 3"},
        {"WELL 1 2 3", [] { matchislabel(2); }, "1 2 3"},
        {"WELL 1 [a b] 3", [] { matchint(2); }, "3"},
        {"WELL 1 [a_b] 3", [] { matchint(2); }, "3"},
        {"WELL 1 [open to the end", [] { matchint(2); }, ""},
        {"WELL 1 x[a] 3", [] { matchint(2); }, "x 3"},
        {"WELL 1 2 junk[w]", [] { matchint(3); }, "junk"},
        {"WELL 1 2 [w]junk", [] { matchint(3); }, "junk"},
        {"WELL 1 2 a[w]b", [] { matchint(3); }, "a b"},
        {"WELL 1 2 [w] [v]", [] { matchint(3); }, "[w]"},
        {"WELL 1 2 [w][v]", [] { matchint(3); }, "[w]"},
        {"WELL 1 2 [North well] [v]", [] { matchint(3); }, "[North well]"},
        {"WELL 1 2 [w] 3 [v]", [] { matchint(3); }, "[w] 3"},
        {"WELL 1 2 [open [v]", [] { matchint(3); }, "[open"},
        {"WELL [w] [v]", [] { matchislabel(2); }, "[w]"},
        {"WELL [a b] 3",
         [] {
             matchislabel(2);
             matchhasword(2);
         },
         "3"},
        {"WELL [a]b] 3", [] { matchint(1); }, "b] 3"},
        {"WELL 1 2 * a comment", [] { matchint(3); }, ""},
        {"DRAW ON",
         [] {
             std::int32_t r = 0;
             lfmatchon(r, 2);
         },
         ""},
        {"BOUNDARY CONDITION", [] { matchkeytail("CONDITIONS", 2); }, ""},
        {"BOUNDARY C", [] { matchkeytail("CONDITIONS", 2); }, ""},
        {"BOUNDARY XYZ", [] { matchkeytail("CONDITIONS", 2); }, "XYZ"},
        {"YES PLEASE", [] { matchreadwhole(); }, ""},
        {"F1 2",
         [] {
             std::int32_t r = 0;
             matchkey("AQUI $", 1, r);
         },
         ""},
    };
    for (const Case& c : cases) {
        // The line is split directly here, because the fixture's split asks for every word and
        // would leave none unread.
        Match.ALINE.assign(c.line);
        matchsplit();
        matchhasword(1);  // the menu's keyword
        c.read();
        EXPECT_EQ(matchtakeunread(), c.unread) << c.line;
        EXPECT_EQ(matchtakeunread(), "") << c.line;
    }
}

}  // namespace
}  // namespace zyfon
