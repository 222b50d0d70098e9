// The STRING-CHECK menu: range checks and their messages, the node and segment listings, the
// summary, abbreviations, and a range that outlives removed string geometries.
#include "engine/elements/curvilinear/string_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/curvilinear/string_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The range lives in QvSt and lasts from one run to the next, so the fixture clears it around each
// test. The helpers enter the strings and wrap the commands under test in a complete visit of the
// menu.
class StringCheck : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        stcheckreset();
    }
    // The check settings are cleared before the base class tears down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        stcheckreset();
        ElementTest::TearDown();
    }
    // Three geometries; the second is TIP, CU, TIP.
    static void threeStrings() {
        // Only a string's first segment gives its start point; later ones continue from the last
        // end. TWO thus has four points and three segments, and its CU record gives the anchor 15
        // 12 before the end 20 10.
        const auto r = run({"string",    "input ONE", "tip",    "0 0",    "1 0",         "return",
                            "input TWO", "tip",       "0 10",   "10 10",  "cu",          "15 12",
                            "20 10",     "tip",       "30 10",  "return", "input THREE", "tip",
                            "5 5",       "6 6",       "return", "return"});
    }
    // The lines are taken by value because the helper adds to them: {"node"} becomes check, stri,
    // node, retu, return. The two returns leave STRING-CHECK and then CHECK.
    static batch::RunResult check(std::vector<std::string> lines) {
        lines.insert(lines.begin(), {"check", "stri"});
        lines.insert(lines.end(), {"retu", "return"});
        return run(lines);
    }
};

TEST_F(StringCheck, RangeChecksWriteTheirMessagesAtOnce) {
    threeStrings();
    // All the commands go through one visit, so a refused range must not end the menu. NODE comes
    // right after the refused 2 5 to show that no range was set by it.
    const auto r = check({"rang 2 5", "node", "rang 4", "rang 0", "rang", "rang x"});
    EXPECT_THAT(r.text, HasSubstr("+++END ADDRESS OUT OF RANGE, THERE ARE    3 STRINGS+++\n"));
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++\n"));
    // A lone number serves as both start and end, so 4 breaks both limits and gives two messages
    // in a row.
    EXPECT_THAT(r.text, HasSubstr("+++START ADDRESS OUT OF RANGE, THERE ARE    3 STRINGS+++\n"
                                  "+++END ADDRESS OUT OF RANGE, THERE ARE    3 STRINGS+++\n"));
    // For RANG 0 the start is reported as 1 while the end stays 0, which leaves the pair in
    // reverse order.
    EXPECT_THAT(r.text, HasSubstr("+++START ADDRESS    1 MUST BE LESS OR EQUAL TO END ADDRESS    "
                                  "0+++\n"));
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN STRING-CHECK+++\n"));
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL COMMAND IN STRING-CHECK++\n"));
    EXPECT_EQ(QvSt.checkFirst, 1);  // RANG 0 stored, not set
    EXPECT_EQ(QvSt.checkLast, 0);
}

TEST_F(StringCheck, NodesAndSegmentDataOfTheRange) {
    threeStrings();
    const auto r = check({"r 2", "n", "m", "s"});
    const std::string e16 = "  0.00000000E+00  1.00000000E+01";
    // The first and last points are listed by name and the inner ones by their position in the
    // string. An anchor carries the number of its segment, so anchor 2 stands between nodes 2 and
    // 3.
    EXPECT_THAT(r.text, HasSubstr("STRING NUMBER:   2  KEY:TWO"
                                  "\n                            X               Y\n"
                                  "START  NODE         " +
                                  e16 +
                                  "\n"
                                  "NODE            2     1.00000000E+01  1.00000000E+01\n"
                                  "ANCHOR POINT    2     1.50000000E+01  1.20000000E+01\n"
                                  "NODE            3     2.00000000E+01  1.00000000E+01\n"
                                  "END    NODE           3.00000000E+01  1.00000000E+01\n"));
    // The first number is the string, the second the value. ONE occupies points 1 and 2, so TWO
    // starts at 3; segments are numbered by their start points, which makes them 3, 4 and 5.
    EXPECT_THAT(r.text, HasSubstr("POINTER TO FIRST ELEMENT:   2   3\n"
                                  "NUMBER OF END NODES:        2   4\n"
                                  "NUMBER OF ELEMENTS:         2   3\n"
                                  "OPEN ELEMENT:               2   T\n"));
    EXPECT_THAT(r.text, HasSubstr("TIP ELEMENT:                2   3   T\n"
                                  "STRAIGHT ELEMENT:           2   3   T\n"
                                  "TIP ELEMENT:                2   4   F\n"
                                  "STRAIGHT ELEMENT:           2   4   F\n"
                                  "BIG G:                      2   4"));
    // Segments 3 and 5 are the straight tips; BIG G is listed for the arc, segment 4, alone.
    EXPECT_THAT(r.text, Not(HasSubstr("BIG G:                      2   3")));
    EXPECT_THAT(r.text, Not(HasSubstr("BIG G:                      2   5")));
    // The summary counts all the strings, although the range holds just the second.
    EXPECT_THAT(r.text, HasSubstr("NUMBER OF STRINGS ENTERED:    3\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("STRING NUMBER:   1")));
    EXPECT_THAT(r.text, Not(HasSubstr("STRING NUMBER:   3")));
}

TEST_F(StringCheck, ARangeBeyondTheGeometriesLeftListsNothing) {
    threeStrings();
    // The range is accepted while three strings exist; the reset in the next run then removes them
    // all.
    check({"rang 1 3"});
    run({"string", "reset", "yes", "return"});
    // RE leaves STRING-CHECK for CHECK and STRI enters it again, so the two returns added by the
    // helper still match the menu levels.
    const auto r = check({"node", "misc", "summ", "layo", "re", "stri"});
    EXPECT_THAT(r.text, Not(HasSubstr("STRING NUMBER:")));
    EXPECT_THAT(r.text, Not(HasSubstr("POINTER TO FIRST ELEMENT:")));
    EXPECT_THAT(r.text, HasSubstr("NUMBER OF STRINGS ENTERED:    0\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("+++ILLEGAL COMMAND IN STRING-CHECK++")));
    EXPECT_THAT(r.text, HasSubstr("\nre\n\\\\\\  Module=CHECK; Layer"));  // RE is RETURN
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=CHECK;  Level=2  Routine=STRING-CHECK   ///\n"
                                  "<SUMMARY><RANGE>STRING1[STRING2]<NODES><LAYOUT><PAGE><HELP>"
                                  "<RETURN>\n"));
}

}  // namespace
}  // namespace zyfon::test
