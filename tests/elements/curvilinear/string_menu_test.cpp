// The STRING menu: string records, keys, tolerance, drawing switch, open and closed strings,
// refusals, and the limits refused with a message instead of the fatal stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kStringParameters = "+++ILLEGAL OR MISSING PARAMETERS IN STRING+++";
constexpr const char* kStringInputError = "+++ERROR IN STRING INPUT FILE;  INPUT IGNORED+++";

using StringMenu = ElementTest;

std::string keyOf(int s) {
    StringKey key;
    ststgetkey(s, key);
    return key.str();
}

// An open chain: a straight first segment and an arc.
std::vector<std::string> riverRecords(const std::string& key) {
    return {"input " + key, "tip", "0 0", "100 0", "cu", "150 20", "200 0", "return"};
}

TEST_F(StringMenu, HeaderAndAStringOfTipAndCuRecords) {
    const auto r = run(std::vector<std::string>{"string"} + riverRecords("RIVER1") +
                       std::vector<std::string>{"return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=STRING     Level=1     Routine=INPUT        ///\n"
                                  "<INPUT>(/KEY)<OPEN><CLOSED><STOL>[TOL]<DRAW>[<ON>/<OFF>]"
                                  "<HELP><RESET><RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr("<TIP><CU><RETURN>\ntip\n(X,Y)\n0 0\n(X,Y)\n"));
    ASSERT_EQ(ststgetnstr(), 1);
    EXPECT_EQ(keyOf(1), "RIVER1");
    EXPECT_TRUE(isTrue(ststgetopen(1)));
    EXPECT_EQ(ststgetnseg(1), 2);
    EXPECT_EQ(ststgetz(1), Complex(0.0, 0.0));
    EXPECT_EQ(ststgetz(2), Complex(100.0, 0.0));
    EXPECT_EQ(ststgetz(3), Complex(200.0, 0.0));
    EXPECT_TRUE(isTrue(ststgettip(1)));
    EXPECT_FALSE(isTrue(ststgetstraight(2)));
    EXPECT_EQ(ststgetanchor(2), Complex(150.0, 20.0));
    EXPECT_EQ(QvSt.stol, 0.0001);  // the menu took up the default tolerance
    EXPECT_TRUE(isTrue(stgetsync()));
}

TEST_F(StringMenu, CommentAndEmptyLinesBetweenRecordsAndPointsAreSkipped) {
    run({"string", "input K", "", "* a comment", "tip", "", "0 0", "; another", "10 0", "",
         "return", "return"});
    ASSERT_EQ(ststgetnstr(), 1) << text();
    EXPECT_EQ(ststgetz(2), Complex(10.0, 0.0));
}

TEST_F(StringMenu, RefusedKeysAndStrings) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> messages;
        int strings;  // strings stored after RIVER1 was entered first
    };
    const std::vector<Case> cases{
        {{"input"}, {kStringParameters}, 1},
        {{"input 1abc", "input -x", "input +y", "input .z"},
         {"+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++"},
         1},
        {{"input RIVER1"},
         {"+++THE KEY RIVER1" + std::string(26, ' ') + " IS A DUPLICATE;",
          "IT MATCHES WITH STRING NR        1+++"},
         1},
        {{"input EMPTY", "return"}, {}, 1},
        {{"input BAD", "tip", "0 0", "10 0", "line", "0 0"}, {kStringInputError}, 1},
        {{"input BADPOINT", "cu", "0 0", "x y"}, {kStringInputError}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        resetModel();
        const auto r = run(std::vector<std::string>{"string"} + riverRecords("RIVER1") + c.lines +
                           std::vector<std::string>{"return"});
        for (const std::string& m : c.messages) EXPECT_THAT(r.text, HasSubstr(m));
        EXPECT_EQ(ststgetnstr(), c.strings);
        EXPECT_EQ(keyOf(1), "RIVER1");
        EXPECT_EQ(ststgetnpoint(1), 3);
    }
}

TEST_F(StringMenu, ALongKeyIsTruncatedTo32Characters) {
    const std::string key(40, 'Q');
    const auto r = run({"string", "input " + key, "tip", "0 0", "1 1", "return", "return"});
    EXPECT_THAT(r.text,
                HasSubstr("+++MAXIMUM LENGTH OF KEY IS    32 CHARACTERS; ENTRY TRUNCATED+++"));
    ASSERT_EQ(ststgetnstr(), 1);
    EXPECT_EQ(keyOf(1), std::string(32, 'Q'));
}

TEST_F(StringMenu, ToleranceDrawingAndOpenFlag) {
    const auto r =
        run({"string", "stol -0.01", "draw", "draw on", "draw off", "draw maybe", "closed",
             "input C1", "cu", "0 0", "1 1", "2 0", "cu", "1 -1", "0 0", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("TOLERANCE FOR STRAIGHT LINE SEGMENTS:  1.00000E-02\n"));
    EXPECT_EQ(QvSt.stol, 0.01);
    EXPECT_THAT(r.text, HasSubstr("PLOTTING OF STRINGS IN LAYOUT DISABLED\n"
                                  "\\\\\\  Module=STRING"));
    EXPECT_THAT(r.text, HasSubstr("PLOTTING OF STRINGS IN LAYOUT ENABLED\n"));
    EXPECT_THAT(r.text, HasSubstr(kStringParameters));  // DRAW MAYBE
    EXPECT_FALSE(isTrue(QvSt.draw));
    EXPECT_FALSE(isTrue(ststgetopen(1)));
    // The flag holds in a later visit of the menu, until OPEN.
    run({"string", "input C2", "cu", "0 0", "1 1", "2 0", "cu", "1 -1", "0 0", "return", "open",
         "input O3", "tip", "0 0", "1 0", "return", "return"});
    EXPECT_FALSE(isTrue(ststgetopen(2)));
    EXPECT_TRUE(isTrue(ststgetopen(3)));
}

TEST_F(StringMenu, ResetEmptiesStringsAndCurvilinearElements) {
    run(std::vector<std::string>{"string"} + riverRecords("R") +
        std::vector<std::string>{"reset", "yes", "return"});
    EXPECT_EQ(ststgetnstr(), 0);
    EXPECT_EQ(custgetnstr(), 0);
    EXPECT_TRUE(isTrue(cugetsync()));
    EXPECT_EQ(QvSt.stol, 0.0001);
}

// The limits refuse the string with a message and keep the engine running; the records of the
// refused string are read to its RETURN, so the lines after it are commands again.
TEST_F(StringMenu, LimitsRefuseTheStringWithoutStopping) {
    std::vector<std::string> lines{"string"};
    for (int s = 1; s <= QvStStorRecord::kMaxStrings; ++s) {
        lines.insert(lines.end(), {"input S" + std::to_string(s), "tip", "0 0", "1 0", "return"});
    }
    lines.insert(lines.end(), {"input EXTRA", "tip", "0 0", "1 0", "cu", "2 1", "3 0", "return",
                               "stol 0.5", "return"});
    const auto r = run(lines);
    EXPECT_FALSE(r.fatalStop) << r.fatalText;
    EXPECT_THAT(r.text, HasSubstr("+++MAXIMUM NUMBER OF STRINGS,   250 EXCEEDED; STRING "
                                  "IGNORED+++"));
    EXPECT_EQ(ststgetnstr(), QvStStorRecord::kMaxStrings);
    EXPECT_EQ(keyOf(250), "S250");
    EXPECT_EQ(QvSt.stol, 0.5);
    EXPECT_THAT(r.text, Not(HasSubstr("+++ILLEGAL COMMAND IN STRING+++")));

    // 2500 points in all: a string of 2499 segments fits, one more point does not.
    resetModel();
    std::vector<std::string> points{"string", "input FIRST", "tip", "0 0", "1 0"};
    for (int i = 2; i <= 2497; ++i) {
        points.insert(points.end(),
                      {"cu", std::to_string(i - 1) + ".5 0", std::to_string(i) + " 0"});
    }
    points.insert(points.end(),
                  {"return", "input EDGE", "tip", "0 5", "1 5", "return", "input OVER", "tip",
                   "0 9", "1 9", "tip", "2 9", "return", "stol 0.25", "return"});
    const auto p = run(points);
    EXPECT_FALSE(p.fatalStop) << p.fatalText;
    EXPECT_THAT(p.text, HasSubstr("+++MAXIMUM NUMBER OF STRING POINTS,  2500 EXCEEDED; STRING "
                                  "IGNORED+++"));
    ASSERT_EQ(ststgetnstr(), 2);
    EXPECT_EQ(ststgetnpoint(1) + ststgetnpoint(2), QvStStorRecord::kMaxPoints);
    EXPECT_EQ(QvSt.stol, 0.25);
}

// --- Segments without length, TIP segments out of place, closed strings left open -------------

// The cases below run at the origin and shifted by (1e5, -1e5): a point typed as "x y" at the
// origin is typed as "x+1e5 y-1e5".
constexpr Complex kStringShift(1.0e5, -1.0e5);

std::string pointAt(const Complex& shift, double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g %.17g", x + shift.real(), y + shift.imag());
    return text;
}

constexpr const char* kTipRefused =
    "   ONLY AN OPEN STRING'S FIRST OR LAST SEGMENT IS A TIP; STRING IGNORED+++";

TEST_F(StringMenu, ASegmentWithoutLengthIsRefusedAndTheStringGoesOnFromTheSamePoint) {
    for (const Complex& d : {Complex(0.0, 0.0), kStringShift}) {
        SCOPED_TRACE("shift " + pointAt(d, 0.0, 0.0));
        const std::string where = "+++END OF SEGMENT, AT " + std::string(format::e13(d.real())) +
                                  format::e13(d.imag()) + " COINCIDES WITH ITS START";
        // The one segment of a closed string, an arc back to its start, and a segment of three
        // equal points: refused, and with them the string (it has no segment left).
        for (const auto& segment : {std::vector<std::string>{"cu", pointAt(d, 0, 0),
                                                             pointAt(d, 50, 50), pointAt(d, 0, 0)},
                                    std::vector<std::string>{"cu", pointAt(d, 0, 0),
                                                             pointAt(d, 0, 0), pointAt(d, 0, 0)}}) {
            resetModel();
            const auto r = run(std::vector<std::string>{"string", "closed", "input g1"} + segment +
                               std::vector<std::string>{"return", "open", "return"});
            EXPECT_THAT(r.text, HasSubstr(where + "\n   IN STRING g1; PLEASE RE-ENTER+++\n"));
            EXPECT_EQ(ststgetnstr(), 0);
        }
        // Inside an open string: the refused segment is left out, the next one starts from the
        // same point, the earlier string stays.
        resetModel();
        const auto r =
            run(std::vector<std::string>{"string"} + riverRecords("RIVER1") +
                std::vector<std::string>{"input K", "tip", pointAt(d, 0, 0), pointAt(d, 10, 0),
                                         "tip", pointAt(d, 10, 0), "cu", pointAt(d, 15, 5),
                                         pointAt(d, 20, 0), "return", "return"});
        EXPECT_THAT(r.text, HasSubstr("IN STRING K; PLEASE RE-ENTER+++"));
        ASSERT_EQ(ststgetnstr(), 2);
        EXPECT_EQ(ststgetnpoint(1), 3);
        EXPECT_EQ(ststgetnseg(2), 2);
        EXPECT_EQ(ststgetnpoint(2), 3);
        const std::int32_t k = ststgetptr(2);
        EXPECT_EQ(ststgetz(k + 1), Complex(10.0, 0.0) + d);
        EXPECT_EQ(ststgetz(k + 2), Complex(20.0, 0.0) + d);
        EXPECT_FALSE(isTrue(ststgettip(k + 1)));
    }
}

// A first segment without length is refused, but its point stays the string's start: the next
// record continues from it, as after a later refused segment, and its lines are read as the
// records they are (not one of them as a start point, with every line after it out of step).
TEST_F(StringMenu, AFirstSegmentWithoutLengthKeepsItsPointAsTheStart) {
    for (const Complex& d : {Complex(0.0, 0.0), kStringShift}) {
        SCOPED_TRACE("shift " + pointAt(d, 0.0, 0.0));
        const auto p = [&d](double x, double y) { return pointAt(d, x, y); };
        for (const auto& first : {std::vector<std::string>{"tip", p(0, 0), p(0, 0)},
                                  std::vector<std::string>{"cu", p(0, 0), p(0, 0), p(0, 0)}}) {
            SCOPED_TRACE(first.front());
            resetModel();
            const auto r = run(std::vector<std::string>{"string", "input F"} + first +
                               std::vector<std::string>{"tip", p(10, 0), "cu", p(15, 5), p(20, 0),
                                                        "return", "input G", "tip", p(0, 50),
                                                        p(10, 50), "return", "return"});
            EXPECT_THAT(r.text, HasSubstr("IN STRING F; PLEASE RE-ENTER+++"));
            EXPECT_THAT(r.text, Not(HasSubstr(kStringInputError)));
            EXPECT_THAT(r.text, Not(HasSubstr("ILLEGAL")));
            ASSERT_EQ(ststgetnstr(), 2);
            EXPECT_EQ(keyOf(1), "F");
            ASSERT_EQ(ststgetnseg(1), 2);
            EXPECT_EQ(ststgetz(1), Complex(0.0, 0.0) + d);
            EXPECT_EQ(ststgetz(2), Complex(10.0, 0.0) + d);
            EXPECT_EQ(ststgetz(3), Complex(20.0, 0.0) + d);
            EXPECT_TRUE(isTrue(ststgettip(1)));
            EXPECT_EQ(keyOf(2), "G");
        }
    }
}

TEST_F(StringMenu, ARefusedSegmentWithoutLengthLeavesTheModelToSolve) {
    // The reproducer of a head of NaN everywhere: the string of one segment back to its start
    // is not stored, nor the given-strength string on it, and the head is that of the uniform
    // flow alone, 100 - (x - x_ref)/T with T = 100.
    for (const Complex& d : {Complex(0.0, 0.0), kStringShift}) {
        SCOPED_TRACE("shift " + pointAt(d, 0.0, 0.0));
        resetModel();
        clearElements();
        std::vector<std::string> lines{"aquifer", "perm 10", "thic 10", "base 0", "return"};
        lines = lines + std::vector<std::string>{"reference", pointAt(d, -3000, 0) + " 100",
                                                 "return",    "given",
                                                 "unif 1 0",  "return"};
        lines =
            lines + std::vector<std::string>{
                        "string",           "closed",         "input g1", "cu",   pointAt(d, 0, 0),
                        pointAt(d, 50, 50), pointAt(d, 0, 0), "return",   "open", "return"};
        lines = lines + std::vector<std::string>{
                            "sd",     "string g1", "given", "boundary", pointAt(d, 0, 0) + " 1 1",
                            "return", "return",    "solve"};
        const auto r = run(lines);
        EXPECT_THAT(r.text, HasSubstr("COINCIDES WITH ITS START"));
        EXPECT_EQ(ststgetnstr(), 0);
        EXPECT_EQ(custgetnstr(), 0);
        EXPECT_NEAR(mnhead(1, Complex(500.0, 500.0) + d), 65.0, 1e-6);
    }
}

TEST_F(StringMenu, ATipIsOnlyTheFirstOrLastSegmentOfAnOpenString) {
    struct Case {
        std::string key;
        bool closed;
        std::vector<std::string> records;
        int refusedSegment;  // 0: stored
    };
    for (const Complex& d : {Complex(0.0, 0.0), kStringShift}) {
        SCOPED_TRACE("shift " + pointAt(d, 0.0, 0.0));
        const auto p = [&d](double x, double y) { return pointAt(d, x, y); };
        const std::vector<Case> cases{
            // A TIP inside an open string (the reproducer of heads far from the given head).
            {"om",
             false,
             {"cu", p(-100, 0), p(0, 0), p(100, 0), "tip", p(100, 100), "cu", p(0, 100),
              p(-100, 100)},
             2},
            // A TIP first or last in a closed string.
            {"cl", true, {"tip", p(0, 0), p(10, 0), "cu", p(5, 5), p(0, 0)}, 1},
            {"cl2", true, {"cu", p(0, 0), p(5, -5), p(10, 0), "tip", p(0, 0)}, 2},
            // TIPs at both ends of an open string, and one TIP alone.
            {"ends",
             false,
             {"tip", p(0, 0), p(10, 0), "cu", p(15, 5), p(20, 0), "tip", p(30, 0)},
             0},
            {"one", false, {"tip", p(0, 0), p(10, 0)}, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            resetModel();
            std::vector<std::string> lines{"string", "open"};
            lines = lines + riverRecords("RIVER1");
            lines =
                lines + std::vector<std::string>{c.closed ? "closed" : "open", "input " + c.key};
            lines = lines + c.records;
            lines = lines + std::vector<std::string>{"return", "stol 0.5", "open", "return"};
            const auto r = run(lines);
            // The records after a refusal are read to the string's RETURN, not as commands.
            EXPECT_THAT(r.text, Not(HasSubstr("ILLEGAL")));
            EXPECT_EQ(QvSt.stol, 0.5);
            if (c.refusedSegment == 0) {
                EXPECT_THAT(r.text, Not(HasSubstr("TIP SEGMENT")));
                ASSERT_EQ(ststgetnstr(), 2);
                EXPECT_EQ(keyOf(2), c.key);
                continue;
            }
            char head[64];
            std::snprintf(head, sizeof head, "+++TIP SEGMENT %5d OF STRING ", c.refusedSegment);
            EXPECT_THAT(r.text,
                        HasSubstr(std::string(head) + c.key + " REFUSED;\n" + kTipRefused + "\n"));
            ASSERT_EQ(ststgetnstr(), 1);
            EXPECT_EQ(keyOf(1), "RIVER1");
            EXPECT_EQ(ststgetnpoint(1), 3);
        }
    }
}

TEST_F(StringMenu, AClosedStringWhoseEndsDifferIsStoredWithAWarning) {
    for (const Complex& d : {Complex(0.0, 0.0), kStringShift}) {
        SCOPED_TRACE("shift " + pointAt(d, 0.0, 0.0));
        const auto p = [&d](double x, double y) { return pointAt(d, x, y); };
        resetModel();
        std::vector<std::string> lines{"string", "closed"};
        lines = lines + std::vector<std::string>{"input gap", "cu",     p(0, 0), p(5, 5), p(10, 0),
                                                 "cu",        p(5, -5), p(1, 0), "return"};
        lines = lines + std::vector<std::string>{"input ring", "cu",     p(0, 0), p(5, 5), p(10, 0),
                                                 "cu",         p(5, -5), p(0, 0), "return"};
        lines = lines + std::vector<std::string>{"open", "return"};
        const auto r = run(lines);
        EXPECT_THAT(r.text, HasSubstr("+++THE LAST POINT OF CLOSED STRING gap\n"
                                      "   IS NOT ITS FIRST; NO SEGMENT JOINS THEM; STORED AS "
                                      "ENTERED+++\n"));
        EXPECT_THAT(r.text, Not(HasSubstr("CLOSED STRING ring")));
        ASSERT_EQ(ststgetnstr(), 2);
        EXPECT_EQ(ststgetnseg(1), 2);
        EXPECT_EQ(ststgetz(3), Complex(1.0, 0.0) + d);
        EXPECT_FALSE(isTrue(ststgetopen(1)));
    }
}

// A point beyond the coordinate bound refuses its whole string, once, wherever it stands: with one
// segment left out the string took another course (its next segment ran from the last point kept
// to the next end, past an anchor typed for the refused point), and a refused first end refused
// every later segment with a message of its own. The records after it are read to the string's
// RETURN; the strings before and after it are stored.
TEST_F(StringMenu, APointBeyondTheCoordinateBoundRefusesItsWholeString) {
    const std::string far = "2e9";
    for (const Complex& d : {Complex(0.0, 0.0), kStringShift}) {
        SCOPED_TRACE("shift " + pointAt(d, 0.0, 0.0));
        const auto p = [&d](double x, double y) { return pointAt(d, x, y); };
        const std::vector<std::vector<std::string>> refused{
            // the first start point, the first end, a later end, a later anchor, a TIP's end
            {"cu", far + " 0", p(50, 10), p(100, 0), "cu", p(100, 50), p(200, 100)},
            {"cu", p(0, 0), p(50, 10), far + " 0", "cu", p(100, 50), p(200, 100)},
            {"cu", p(0, 0), p(50, 10), p(100, 0), "cu", p(100, 50), far + " 100", "cu", p(0, 150),
             p(-100, 100)},
            {"cu", p(0, 0), p(50, 10), p(100, 0), "cu", "0 " + far, p(200, 100)},
            {"cu", p(0, 0), p(50, 10), p(100, 0), "tip", far + " 0"},
        };
        for (const auto& records : refused) {
            SCOPED_TRACE(records[1] + " " + records[2] + " " + records[3]);
            resetModel();
            std::vector<std::string> lines{"string"};
            lines = lines + riverRecords("RIVER1") + std::vector<std::string>{"input K"} + records +
                    std::vector<std::string>{"return"} + riverRecords("RIVER2") +
                    std::vector<std::string>{"stol 0.5", "return"};
            const auto r = run(lines);
            const std::string bound =
                "+++OUT OF RANGE: A COORDINATE MUST LIE BETWEEN -1E9 AND 1E9;";
            std::size_t messages = 0;
            for (std::size_t at = r.text.find(bound); at != std::string::npos;
                 at = r.text.find(bound, at + 1)) {
                ++messages;
            }
            EXPECT_EQ(messages, 1U) << r.text;
            EXPECT_THAT(r.text, Not(HasSubstr("ILLEGAL")));
            EXPECT_EQ(QvSt.stol, 0.5);
            ASSERT_EQ(ststgetnstr(), 2);
            EXPECT_EQ(keyOf(1), "RIVER1");
            EXPECT_EQ(keyOf(2), "RIVER2");
            EXPECT_EQ(ststgetnpoint(1) + ststgetnpoint(2), 6);
        }
    }
}

}  // namespace
}  // namespace zyfon::test
