/*
 * Tests the readers built on the split line: numbers and points with defaults, stepping readers,
 * ON or OFF, labels, and the yes or no question. Most cases load a line with line(), call a reader
 * on a word number, and then check both the value and the shared LMISSING and LERROR flags. Those
 * flags carry over from one reader to the next, so the order of calls matters. The question reads
 * further lines by itself and is therefore tested by running whole commands.
 */
#include "engine/command/readers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/command/match.h"
#include "tests/command/engine_fixture.h"

namespace zyfon {
namespace {

class ReadersTest : public test::EngineTest {
  protected:
    // Clears the flags after the split by default, so that an error from an earlier line does not
    // turn the next values into 0.
    void line(const std::string& text, bool clearFlags = true) {
        Match.ALINE.assign(text);
        matchsplit();
        if (clearFlags) {
            Match.LMISSING = kFalse;
            Match.LERROR = kFalse;
        }
    }
    static bool missing() { return isTrue(Match.LMISSING); }
    static bool error() { return isTrue(Match.LERROR); }
};

// The two flags act differently on the value. An absent word leaves it alone: "WELL 5" gives 5 and
// keeps 9. A word that does not convert stores 0, and its LERROR makes the next value 0 too, so
// "WELL abc 7" gives 0 and 0. With both flags already set, both values stay at 9 although the
// words are there.
TEST_F(ReadersTest, DefaultingKeepsTheValueOfAnAbsentWord) {
    // Each row: the line, the values before, the values after, LMISSING, LERROR.
    struct Case {
        const char* line;
        bool errorBefore;
        bool missingBefore;
        float after2;
        float after3;
        bool missing;
        bool error;
    };
    const Case cases[] = {
        {"WELL 5", false, false, 5.0f, 9.0f, true, true},
        {"WELL abc 7", false, false, 0.0f, 0.0f, false, true},
        // A value beyond single precision does not convert either.
        {"WELL 1e39 7", false, false, 0.0f, 0.0f, false, true},
        {"WELL 7 -2e39", false, false, 7.0f, 0.0f, false, true},
        {"WELL 4 6", false, false, 4.0f, 6.0f, false, false},
        {"WELL 4 6", true, true, 9.0f, 9.0f, true, true},
        {"WELL 4 6", true, false, 0.0f, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        line(c.line);
        // Set after line(), which would otherwise clear them.
        Match.LERROR = toLogical(c.errorBefore);
        Match.LMISSING = toLogical(c.missingBefore);
        float a = 9.0f;
        float b = 9.0f;
        matchsetreal(a, 2);
        matchsetreal(b, 3);
        EXPECT_EQ(a, c.after2) << c.line;
        EXPECT_EQ(b, c.after3) << c.line;
        EXPECT_EQ(missing(), c.missing) << c.line;
        EXPECT_EQ(error(), c.error) << c.line;
    }
    line("N 17");
    std::int32_t n = 3;
    matchsetint(n, 2);
    EXPECT_EQ(n, 17);
    double d = 1.0;
    matchsetdouble(d, 3);
    EXPECT_EQ(d, 1.0);
}

// A point takes two words. If the second is absent the result is (0, 0), not (1.5, 0), and
// matchsetpoint keeps the old point. If the second is present but does not convert, the first
// coordinate stands and the other is 0.
TEST_F(ReadersTest, Points) {
    line("X 1.5");
    EXPECT_EQ(matchpoint(2), ComplexF(0, 0));
    EXPECT_TRUE(missing());
    line("X 1.5");
    ComplexF kept{7, 8};
    matchsetpoint(kept, 2);
    EXPECT_EQ(kept, ComplexF(7, 8));
    line("X 1.5 abc 4");
    EXPECT_EQ(matchpoint(2), ComplexF(1.5f, 0));
    EXPECT_TRUE(error());
    line("X 1.5 -2");
    Complex d{};
    matchsetdpoint(d, 2);
    EXPECT_EQ(d, Complex(1.5, -2));

    line("P 1 2 3 4");
    std::int32_t n = 2;
    ComplexF p;
    matchnextpoint(p, n);
    EXPECT_EQ(p, ComplexF(1, 2));
    matchnextpoint(p, n);
    EXPECT_EQ(p, ComplexF(3, 4));
    matchnextpoint(p, n);
    EXPECT_EQ(p, ComplexF(0, 0));
    EXPECT_TRUE(missing());
    // The index moves by two for each point, 2 to 4 to 6 to 8, even when the last read found no
    // words, so n alone does not tell how many points were read.
    EXPECT_EQ(n, 8);

    line("V 2.5 7");
    n = 2;
    EXPECT_EQ(matchnextreal(n), 2.5f);
    EXPECT_EQ(matchnextdouble(n), 7.0);
    EXPECT_EQ(n, 4);
}

TEST_F(ReadersTest, LineInspection) {
    line("* a comment");
    // The star is still found, although splitting leaves a comment out of the words.
    EXPECT_EQ(matchchar(1), '*');
    line("AB cd");
    EXPECT_EQ(matchchar(2), 'c');
    EXPECT_EQ(matchchar(3), ' ');
    EXPECT_TRUE(missing());
    EXPECT_EQ(matchnwords(), 2);

    std::int32_t word = -1;
    std::int32_t result = -1;
    std::int32_t count = -1;
    line("X Y LKUP");
    matchfindkey("BASE LKUP $", word, result, count);
    EXPECT_EQ(word, 3);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(count, 3);
    line("X Y");
    matchfindkey("BASE LKUP $", word, result, count);
    // Word 0 is what marks the failure; result is 2 here, just as it was when LKUP was found.
    EXPECT_EQ(word, 0);
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(error());
}

// A word that is neither, such as "OX", reads as off with LERROR set, so false alone does not mean
// that OFF was typed.
TEST_F(ReadersTest, OnOff) {
    struct Case {
        const char* word;
        bool on;
        bool error;
    };
    const Case cases[] = {{"on", true, false},   {"O", true, false},       {"ONE", true, false},
                          {"off", false, false}, {"OFFSET", false, false}, {"OX", false, true}};
    for (const Case& c : cases) {
        line(std::string("LKUP ") + c.word);
        std::int32_t result = 0;
        EXPECT_EQ(isTrue(lfmatchon(result, 2)), c.on) << c.word;
        EXPECT_EQ(error(), c.error) << c.word;
    }
    line("LKUP");
    std::int32_t result = 77;
    EXPECT_FALSE(isTrue(lfmatchon(result, 2)));
    // An absent word leaves the caller's number as it was.
    EXPECT_EQ(result, 77);
    EXPECT_TRUE(missing());
    EXPECT_TRUE(error());
}

// A label fills 16 characters: "[", up to 14 characters, "]", then blanks. Eighteen letters are
// cut to 14 and closed with "]", an underscore becomes a blank, and of two labels the last is
// taken. The empty "[]" counts as found but leaves just "[".
TEST_F(ReadersTest, Labels) {
    struct Case {
        const char* line;
        bool found;
        const char* label;
    };
    const Case cases[] = {
        {"well 1 2 [North_well]", true, "[North well]    "},
        {"w [ABCDEFGHIJKLMNOPQR]", true, "[ABCDEFGHIJKLMN]"},
        {"w []", true, "[               "},
        {"w 1 2", false, "                "},
        {"w [a][b]", true, "[b]             "},
        // Without "]" the label runs to the 14-character limit through the rest of the line as
        // it stands after splitting: the packed words, then the raw tail ("n" here).
        {"w [open", true, "[openn         ]"},
    };
    for (const Case& c : cases) {
        line(c.line);
        Logical found = kFalse;
        LabelText label;
        PackedLabel packed{};
        matchlabel(found, label, packed);
        EXPECT_EQ(isTrue(found), c.found) << c.line;
        EXPECT_EQ(label.view(), c.label) << c.line;
        // Unpacking has to give the same text back, including the blank label of a line without
        // one.
        LabelText back;
        matchlabeltext(back, packed);
        EXPECT_EQ(back, label) << c.line;
    }
    Logical found = kFalse;
    LabelText label;
    PackedLabel packed{};
    matchlabelstring("[A]             ", found, label, packed);
    EXPECT_EQ(packed[0], matchpack4("[A] "));
    EXPECT_EQ(packed[1], matchpack4("    "));
    // Four characters go into each integer, so a label takes four of them and this table holds two
    // labels. The first stays blank, and entry 2 starts at offset 4.
    std::vector<std::int32_t> table(8, matchpack4("    "));
    std::copy(packed.begin(), packed.end(), table.begin() + 4);
    LabelText entry;
    matchlabelentry(2, entry, table);
    EXPECT_EQ(entry.view(), "[A]             ");
}

// The answer readers read their own lines; they are driven through commands that ask.
TEST_F(ReadersTest, ConfirmationAsksUntilYesOrNo) {
    // "maybe" and the empty line each bring the question back, which makes three askings; "yes
    // please" is accepted by its first word.
    batch::RunResult r = lines({"reset", "maybe", "", "yes please"});
    std::string question = "ARE YOU SURE? PLEASE ANSWER YES OR NO";
    std::size_t asked = 0;
    for (const auto& l : r.lines) asked += l.text == question;
    EXPECT_EQ(asked, 3u) << r.text;
    EXPECT_TRUE(r.contains("ACTION TAKEN")) << r.text;

    r = lines({"reset", "never"});
    EXPECT_TRUE(r.contains("NO ACTION TAKEN")) << r.text;
}

TEST_F(ReadersTest, AQuestionLeftOpenAtTheEndOfTheInputIsNo) {
    // The front end's return path cannot answer: the question ends as no (silently, as the path
    // is fed) instead of asking forever, and the engine goes on.
    batch::RunResult r = lines({"reset"});
    EXPECT_FALSE(r.inputExhausted) << r.text;
    // Compared whole, to show that the question appears once and that no "NO ACTION TAKEN"
    // follows, unlike after a typed refusal.
    EXPECT_EQ(r.text, "reset\nARE YOU SURE? PLEASE ANSWER YES OR NO\n");
}

}  // namespace
}  // namespace zyfon
