// The STRING menu: string records, keys, tolerance, drawing switch, open and closed strings,
// refusals, and the limits refused with a message instead of the fatal stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_record.h"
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
    const auto r = run({"string", "stol -0.01", "draw", "draw on", "draw off", "draw maybe",
                        "closed", "input C1", "tip", "0 0", "1 0", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("TOLERANCE FOR STRAIGHT LINE SEGMENTS:  1.00000E-02\n"));
    EXPECT_EQ(QvSt.stol, 0.01);
    EXPECT_THAT(r.text, HasSubstr("PLOTTING OF STRINGS IN LAYOUT DISABLED\n"
                                  "\\\\\\  Module=STRING"));
    EXPECT_THAT(r.text, HasSubstr("PLOTTING OF STRINGS IN LAYOUT ENABLED\n"));
    EXPECT_THAT(r.text, HasSubstr(kStringParameters));  // DRAW MAYBE
    EXPECT_FALSE(isTrue(QvSt.draw));
    EXPECT_FALSE(isTrue(ststgetopen(1)));
    // The flag holds in a later visit of the menu, until OPEN.
    run({"string", "input C2", "tip", "0 0", "1 0", "return", "open", "input O3", "tip", "0 0",
         "1 0", "return", "return"});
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
    for (int i = 2; i <= 2497; ++i) points.insert(points.end(), {"tip", std::to_string(i) + " 0"});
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

}  // namespace
}  // namespace zyfon::test
