// The SD/CUREL-CHECK menu: its header, the range and its messages, the node, boundary-value,
// strength, function, geometry and pool listings, the strength edits, the control report (the
// conditions of solved head, drain and impermeable strings) and the summary.
#include "engine/elements/curvilinear/curvilinear_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/check/check_fields.h"
#include "engine/check/check_menu.h"
#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Fixture for the tests of the curvilinear CHECK menu. The chosen range lives in the shared QvCu
// and outlasts the menu, so a range left by one test could otherwise answer NODE or CONT in the
// next.
class CurvilinearCheck : public CurvilinearTest {
  protected:
    // The base fixture is set up first and the check state is reset on top of it; TearDown undoes
    // the two in the opposite order.
    void SetUp() override {
        CurvilinearTest::SetUp();
        cucheckreset();
    }
    void TearDown() override {
        cucheckreset();
        CurvilinearTest::TearDown();
    }
    // Runs the lines inside the menu: CHECK and CURE enter it, RETU leaves it and RETURN leaves
    // the CHECK module. The model and the range stay between calls, so a test can build its
    // strings with run, then call check several times and look at what a previous session left.
    // The vector is taken by value because the framing lines are inserted into it.
    static batch::RunResult check(std::vector<std::string> lines) {
        lines.insert(lines.begin(), {"check", "cure"});
        lines.insert(lines.end(), {"retu", "return"});
        return run(lines);
    }
};

// k = 10, thickness 20, base 0, the reference point far west; a straight string RIVER from (0, 20)
// to (100, 20), a string TIPPY of a tip, an arc and a tip, and a closed ring POND.
std::vector<std::string> checkGeometries() {
    // RIVER is one element, straight because its middle point (50, 20) lies on the chord. In TIPPY
    // the first tip takes two points and each later element starts where the last ended, which
    // gives three elements and the nodes (0, 0), (5, 0), (15, 0) and (20, 1), with (10, 3) as the
    // arc's anchor. POND is two arcs with anchors at (210, -10) and (210, 10).
    return {"aquifer", "perm 10", "thic 20",     "base 0",      "return", "reference", "-3000 0 40",
            "return",  "string",  "open",        "input RIVER", "cu",     "0 20",      "50 20",
            "100 20",  "return",  "input TIPPY", "tip",         "0 0",    "5 0",       "cu",
            "10 3",    "15 0",    "tip",         "20 1",        "return", "closed",    "input POND",
            "cu",      "200 0",   "210 -10",     "220 0",       "cu",     "210 10",    "200 0",
            "return",  "open",    "return"};
}

// Two head strings (RIVER, TIPPY) and an impermeable ring.
std::vector<std::string> checkStrings() {
    // The order of assignment fixes the string numbers: RIVER is 1, TIPPY 2 and POND 3. A head
    // line reads x, y, head, width, so "10 20 30 1" sets head 30 and width 1 at (10, 20); the
    // impermeable line has no head. A geometry with no condition under SD is not counted as a
    // string, so tests that assign only RIVER expect a count of 1.
    return checkGeometries() +
           std::vector<std::string>{"sd",     "string RIVER", "head", "boundary", "10 20 30 1",
                                    "return", "string TIPPY", "head", "boundary", "5 0 32 2",
                                    "return", "string POND",  "impe", "boundary", "210 -10 1",
                                    "return", "return"};
}

// The header the menu prints at each prompt, with the current layer in a field of four. It ends
// with its newline, so it can be joined directly to the output expected before it.
std::string cuCheckHeader(int layer) {
    return "\\\\\\  Module=CHECK; Layer=" + fieldI(layer, 4) +
           "     Level=2  Routine=SD/CUREL-CHECK   ///\n"
           "<SUMMARY><LAYER>(NR)<LAYOUT><PAGE><HELP><RETURN>\n"
           "<RANGE>{<LEAKY>/<IMPERM>/<CRACK>/<DRAIN>/<QDRAIN>/<HEAD>/<GIVEN>/<LDISCH>/\n"
           "        <RESISTANCE>/<MRESISTANCE>}STRING1[STRING2]\n"
           "<CONTROL><STRENGTH><NODES><BVAL>\n";
}

// Number column of the BVAL listing, 12 characters wide.
std::string cucE12(double v) {
    return fieldE(v, 12, 4);
}
// Wider number column, 16 characters, used for node coordinates, strengths, coefficients and the
// total discharge.
std::string cucE16(double v) {
    return fieldE(v, 16, 8);
}

// No model is built here, so NODE and CONT can only answer that the range is missing.
TEST_F(CurvilinearCheck, HeaderAndTheMessagesOfBadLines) {
    // Seven lines give six messages, as the empty one is passed over silently. RANG without words
    // lacks parameters, while an unknown kind (foo) or an address that is no number (x) counts as
    // an illegal command. NODE and CONT word the missing range differently.
    const auto r = check({"nonsense", "rang", "rang foo 1", "rang head x", "node", "cont", ""});
    EXPECT_THAT(r.text, HasSubstr("cure\n" + cuCheckHeader(1)));
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++",
                                       "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                                       "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                                       "+++YOU MUST SET THE RANGE FIRST+++",
                                       "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"));
    // The range message comes before the header of the next prompt.
    EXPECT_THAT(r.text, HasSubstr("node\n+++YOU MUST SET THE RANGE FIRST+++\n" + cuCheckHeader(1)));
}

// RANG counts positions among the strings of one kind, not string numbers: with two head strings
// and one impermeable one, HEAD runs from 1 to 2 and IMPE from 1 to 1.
TEST_F(CurvilinearCheck, RangeChecksWriteTheirMessagesAndKeepWhatTheyRead) {
    run(checkStrings());
    ASSERT_EQ(custgetnstr(), 3) << text();
    const auto r = check(
        {"rang head 2 9", "node", "rang give 1", "rang impe 0", "rang impe 3 1", "rang head -3 2"});
    // A lone address is both start and end. HEAD 2 9 fails on its end only, and the NODE after it
    // finds no range. GIVE 1 fails on both ends, as there are no such strings. IMPE 0 has its
    // start raised to 1 but keeps end 0, hence "1 must be less or equal to 0". IMPE 3 1 breaks the
    // upper limit and the order. HEAD -3 2 is silent, its start raised to 1.
    EXPECT_THAT(errors(r),
                ElementsAre("+++END ADDRESS OUT OF RANGE, THERE ARE      2 SUCH STRINGS+++",
                            "+++YOU MUST SET THE RANGE FIRST+++",
                            "+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH STRINGS+++",
                            "+++END ADDRESS OUT OF RANGE, THERE ARE      0 SUCH STRINGS+++",
                            "+++START ADDRESS    1 MUST BE LESS OR EQUAL TO END ADDRESS    0+++",
                            "+++START ADDRESS OUT OF RANGE, THERE ARE      1 SUCH STRINGS+++",
                            "+++START ADDRESS    3 MUST BE LESS OR EQUAL TO END ADDRESS    1+++"));
    // RANG HEAD -3 2: positions 1 to 2, set.
    EXPECT_EQ(QvCu.checkKind, 6);
    // The kind is the keyword's place in the header's list, where HEAD comes sixth after LEAKY,
    // IMPERM, CRACK, DRAIN and QDRAIN.
    EXPECT_EQ(QvCu.checkFirst, 1);
    EXPECT_EQ(QvCu.checkLast, 2);
    // A new session lists with the range of the previous one, and reaching TIPPY shows that the
    // end position 2 was kept.
    const auto again = check({"node"});
    EXPECT_THAT(again.text, HasSubstr("LAYER  1 HEAD SINK        STRING #   2 KEY TIPPY"));
    EXPECT_THAT(errors(again), IsEmpty());
}

// TIPPY mixes tips and an arc, so the listing must show an anchor for the middle element and none
// for the tips.
TEST_F(CurvilinearCheck, NodesOfTheRangeWithTheirAnchors) {
    run(checkStrings());
    // One letter is enough for RANG and NODE.
    const auto r = check({"r head 2", "n"});
    // The transcript drops the key's trailing blanks.
    const std::string key = "TIPPY";
    // Label of 13 characters, number in 4 and 3 blanks make 20, the same as the 13-character START
    // and END labels followed by 7 blanks, so the coordinates line up.
    const auto node = [](const std::string& name, int j) {
        return name + fieldI(j, 4) + blanks(3);
    };
    // Nodes are numbered within the string. The anchor carries the number of the node before it,
    // here 2, and the first and last nodes show no number.
    EXPECT_THAT(r.text, HasSubstr("LAYER  1 HEAD SINK        STRING #   2 KEY " + key + "\n" +
                                  "                            X               Y\n"
                                  "START  NODE  " +
                                  blanks(7) + cucE16(0.0) + cucE16(0.0) + "\n" +
                                  node("NODE         ", 2) + cucE16(5.0) + cucE16(0.0) + "\n" +
                                  node("ANCHOR POINT ", 2) + cucE16(10.0) + cucE16(3.0) + "\n" +
                                  node("NODE         ", 3) + cucE16(15.0) + cucE16(0.0) + "\n" +
                                  "END    NODE  " + blanks(7) + cucE16(20.0) + cucE16(1.0) + "\n"));
}

// The listing has two tables: the boundary data as entered, then the values carried over to the
// control points.
TEST_F(CurvilinearCheck, BoundaryValuesAtDataAndControlPoints) {
    run(checkStrings());
    const auto r = check({"rang head 1", "bval"});
    // The expected text grows into one string, so the final match also proves the order of the
    // rows and that nothing stands between them.
    std::string expected =
        "EL.NR. XBOUNDARY   YBOUNDARY    ARCLENGTH      HEAD     THICKNESS\n   1 " + cucE12(10.0) +
        cucE12(20.0) + " " + cucE12(10.0) + cucE12(30.0) + cucE12(1.0) +
        "\nEL.NR.  XCONTROL    YCONTROL    ARCLENGTH      HEAD     THICKNESS\n";
    // RIVER runs along y = 20 from x = 0: a control point's arc length is its x; the one data
    // point gives every control point its head and width.
    for (std::int32_t c = custgetstrcpptr(1); c < custgetstrcpptr(1) + custgetstrncp(1); ++c) {
        // The positions come from the record, since the number and spacing of control points
        // follow from the solver settings rather than from the input.
        const Complex z = custgetcpz(c);
        // Guards the shortcut below: x equals the arc length only while the point lies on the line
        // y = 20.
        EXPECT_NEAR(z.imag(), 20.0, 1e-12);
        expected += "   1 " + cucE12(z.real()) + cucE12(z.imag()) + " " + cucE12(z.real()) +
                    cucE12(30.0) + cucE12(1.0) + "\n";
    }
    EXPECT_THAT(r.text, HasSubstr(expected));
}

// A multi-resistance line has five values after its point, too many for one row.
TEST_F(CurvilinearCheck, MultiResistanceValuesTakeTwoLines) {
    // The values after the point (10, 20) are resistance 1, resistance 2, separating head, head
    // and width: 2, 4, 25, 30 and 1.
    run(checkGeometries() + std::vector<std::string>{"sd", "string RIVER", "mres", "boundary",
                                                     "10 20 2 4 25 30 1", "return", "return"});
    ASSERT_EQ(custgetnstr(), 1) << text();
    const auto r = check({"rang mres 1", "bval"});
    // The second row starts after 42 blanks, the width of the element number, x, y and arc length
    // (5 + 12 + 12 + 1 + 12), which puts the head beneath resistance 1 and the width beneath
    // resistance 2.
    EXPECT_THAT(r.text,
                HasSubstr("EL.NR. XBOUNDARY   YBOUNDARY    ARCLENGTH   RESISTANCE1 RESISTANCE2  "
                          "SEP.HEAD\n" +
                          blanks(44) + "   HEAD     THICKNESS\n   1 " + cucE12(10.0) +
                          cucE12(20.0) + " " + cucE12(10.0) + cucE12(2.0) + cucE12(4.0) +
                          cucE12(25.0) + "\n" + blanks(42) + cucE12(30.0) + cucE12(1.0) + "\n"));
    EXPECT_THAT(r.text, HasSubstr("EL.NR.  XCONTROL    YCONTROL    ARCLENGTH   RESISTANCE1 "
                                  "RESISTANCE2  SEP.HEAD\n" +
                                  blanks(44) + "   HEAD     THICKNESS\n"));
}

// Each accepted edit must both reach the record and print the table it changed.
TEST_F(CurvilinearCheck, StrengthEditsAndTheirListing) {
    run(checkStrings());
    // ENTE takes a node and its strengths, TCOE an element, an order and a coefficient, QENT the
    // string's total discharge. Nodes and elements count within the string, so 2 means the
    // record's first index for the string plus 1.
    const auto r = check({"rang head 2", "st ente 2 1.5", "st tcoe 2 2 0.25", "st qent 7"});
    // TIPPY: its first and last elements are tips, so START and END NODE show the slope only.
    EXPECT_EQ(custgetnodestrength(1, custgetstrelptr(2) + 1), 1.5);
    // With one value given, ENTE writes it to both strengths of the node.
    EXPECT_EQ(custgetnodestrength(2, custgetstrelptr(2) + 1), 1.5);
    EXPECT_EQ(custgetelcoef(2, custgetstrelptr(2) + 1), 0.25);
    EXPECT_EQ(custgetstrtotaldischarge(2), 7.0);
    // The 23 blanks are the 7 of the missing node number and the 16 of an empty STRENGTH 1 column.
    EXPECT_THAT(r.text, HasSubstr("             NODE      STRENGTH 1      STRENGTH 2\n"
                                  "START  NODE " +
                                  std::string(23, ' ')));
    EXPECT_THAT(r.text, HasSubstr("\nNODE        " + fieldI(2, 4) + blanks(3) + cucE16(1.5) +
                                  cucE16(1.5) + "\n"));
    EXPECT_THAT(r.text, HasSubstr("CHEBYSHEV POLYNOMIAL\n  ELEMENT  ORDER      COEFFICIENT\n"));
    EXPECT_THAT(r.text, HasSubstr("\n    2       2    " + cucE16(0.25) + "\n"));
    EXPECT_THAT(r.text, HasSubstr("TOTAL DISCHARGE OF STRING:" + cucE16(7.0) + "\n"));
    EXPECT_THAT(errors(r), IsEmpty());
}

// RIVER has one element and two nodes, so node 9 does not exist; order 9 is refused for its
// element too.
TEST_F(CurvilinearCheck, StrengthEditsThatNameNoNodeAreRefused) {
    run(checkStrings());
    const double before = custgetnodestrength(1, custgetstrelptr(1));
    // Missing words and numbers out of range share the parameter message; only the unknown word
    // after ST is an illegal command.
    const auto r =
        check({"rang head 1", "st ente", "st ente 9 1", "st tcoe 1 9 1", "st tcoe 1", "st bogus"});
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++",
                                       "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++"));
    EXPECT_EQ(custgetnodestrength(1, custgetstrelptr(1)), before);
    // A refused edit prints no strength table, so its column heading must be absent from the whole
    // output.
    EXPECT_THAT(r.text, Not(HasSubstr("STRENGTH 1")));
}

// A strength, discharge or coefficient word that is no number, a typing slip among them, would be
// stored as 0: the edit is refused with the menu's message and changes nothing.
TEST_F(CurvilinearCheck, StrengthEditsWithAWordThatIsNoNumberAreRefused) {
    run(checkStrings());
    // Puts non-zero values in place first: a bad word stored as 0 would then show as a change.
    check({"rang head 2", "st ente 2 1.5", "st tcoe 2 2 0.25", "st qent 7"});
    // In "2.5 1.5.3" the first strength is a good number and only the second is bad. Both must
    // stay at 1.5, so the words have to be checked before the first is stored. "8OO" is an 8
    // followed by two letters.
    const auto r = check({"rang head 2", "st ente 2 2.5x", "st ente 2 2.5 1.5.3", "st ente 2 abc",
                          "st qent 8OO", "st tcoe 2 2 0.5e", "st tcoe 2 2 3-4"});
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                                       "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                                       "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                                       "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                                       "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                                       "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++"));
    // The values of the first session are still there after six refused edits.
    EXPECT_EQ(custgetnodestrength(1, custgetstrelptr(2) + 1), 1.5);
    EXPECT_EQ(custgetnodestrength(2, custgetstrelptr(2) + 1), 1.5);
    EXPECT_EQ(custgetelcoef(2, custgetstrelptr(2) + 1), 0.25);
    EXPECT_EQ(custgetstrtotaldischarge(2), 7.0);
    EXPECT_THAT(r.text, Not(HasSubstr("STRENGTH 1")));
}

// FUNC prints the functions of each element in the range at the point, then the string's own
// potential.
TEST_F(CurvilinearCheck, FunctionsAtAPointAgainstTheirClosedForms) {
    run(checkStrings());
    // RIVER from (0, 20) to (100, 20): at (50, 70) the local coordinate is Z = i, LAMBDA = Z and
    // LN = ln((i - 1)/(i + 1)) = i pi/2.
    const auto r = check({"rang head 1", "func 50 70"});
    // A complex value as printed: real and imaginary part, each 13 wide.
    const auto pair0 = [](double x, double y) {
        return format::exponent(x, 13, 5, {'E', 0}) + format::exponent(y, 13, 5, {'E', 0});
    };
    // The derivative of the logarithm is 2/(Z^2 - 1), which at Z = i is 2/(-2) = -1, with no
    // imaginary part.
    EXPECT_THAT(r.text, HasSubstr("COMPUTED VALUES FOR STRING #    1 ELEMENT #    1\n"
                                  "PFPBIGG          = " +
                                  pair0(0.0, 0.0) + "\nLAMBDA:  " + pair0(0.0, 1.0) +
                                  " AT BIGZ = " + pair0(0.0, 1.0) +
                                  "\nLN(Z-1)/(Z+1)    = " + pair0(0.0, std::numbers::pi / 2.0) +
                                  "\nDERIVATIVE OF LN = " + pair0(-1.0, 0.0) + "\n"));
    // The expected potential comes from cupotential rather than a closed form, so this match
    // covers the listing and not the potential itself.
    const Complex omega = Complex(static_cast<ComplexF>(cupotential(1, {50.0, 70.0})));
    EXPECT_THAT(r.text, HasSubstr("COMPUTED VALUES FOR STRING #    1\nCOMPLEX POTENTIAL = " +
                                  pair0(omega.real(), omega.imag()) + "\n"));
    // A tip, an arc and a tip: 5 + 3 + 3 lines per tip, 5 + 4 + 4 for the arc.
    const auto tips = check({"rang head 2", "func 7 5"});
    EXPECT_THAT(tips.text, HasSubstr("CHI^.5                     = "));
    EXPECT_THAT(tips.text, HasSubstr("PWTPBG (IMU=2)             = "));
    EXPECT_THAT(tips.text, HasSubstr("COMPUTED VALUES FOR STRING #    2 ELEMENT #    3\nCHI:  "));
    EXPECT_THAT(tips.text, HasSubstr("PWCUBG (IMU=2)   = "));
}

// LAMB lists the geometry of the strings in the range and COEF their place in the real and complex
// pools.
TEST_F(CurvilinearCheck, GeometryAndPoolListings) {
    run(checkStrings());
    const auto r = check({"rang impe 1", "lamb", "coef"});
    // POND is closed, so its open flag is F; as an impermeable string it is of the doublet type
    // and not of the sink type.
    EXPECT_THAT(r.text, HasSubstr("STRING OPEN TYPE:                F\n"
                                  "STRING DOUBLET TYPE:             T\n"
                                  "STRING SINK TYPE:                F\n"));
    // The first impermeable string is string 3 of the model: the range counts within a kind, while
    // the record's functions take the overall number.
    const std::int32_t e0 = custgetstrelptr(3);
    // A closed string: every element has both neighbours.
    EXPECT_THAT(r.text, HasSubstr("ICUELTPREV,ICUELTNEXT:        " + fieldI(e0 + 1, 4) +
                                  fieldI(e0, 4) + fieldI(e0, 4) + fieldI(e0 + 1, 4) + "\n"));
    // Both arcs span the chord from (200, 0) to (220, 0).
    EXPECT_THAT(r.text, HasSubstr("STRAIGHT LENGTH,ARC LENGTH:   " + fieldE(20.0, 14, 6)));
    // Pointers and totals depend on what the strings before POND take from the pools, so they are
    // read from the record instead of being written as constants.
    EXPECT_THAT(r.text,
                HasSubstr("POINTER TO FIRST REAL,COMPLEX:" + fieldI(custgetstrrealptr(3), 6) +
                          fieldI(custgetstrcomplexptr(3), 6) + "\n"));
    EXPECT_THAT(r.text, HasSubstr("  ORDER,NEAR-FIELD POINTER,          COUNT:     1"));
    EXPECT_THAT(r.text, HasSubstr("TOTAL NUMBER REAL, COMPLEX:   " + fieldI(custgetnreal(), 6) +
                                  fieldI(custgetncomplex(), 6) + "\n"));
}

// SUMM needs no range. In an empty model the total is followed directly by the next header, with
// no table per layer.
TEST_F(CurvilinearCheck, SummaryCountsTheStringsPerLayerAndKind) {
    const auto empty = check({"summ"});
    EXPECT_THAT(empty.text, HasSubstr("TOTAL NUMBER OF CURVILINEAR ELEMENT STRINGS   :   0\n" +
                                      cuCheckHeader(1)));
    run(checkStrings());
    const auto r = check({"s"});
    // The total of 3 is the sum of the kinds, one impermeable and two head strings; kinds without
    // strings are listed with 0.
    EXPECT_THAT(r.text, HasSubstr("TOTAL NUMBER OF CURVILINEAR ELEMENT STRINGS   :   3\n"
                                  "CURVILINEAR ELEMENT SUMMARY - AQUIFER NR    1\n"
                                  "   TYPE LEAKY                                 :   0\n"
                                  "   TYPE IMPERMEABLE                           :   1\n"
                                  "   TYPE CRACK                                 :   0\n"
                                  "   TYPE DRAIN                                 :   0\n"
                                  "   TYPE DISCHARGE SPECIFIED DRAIN             :   0\n"
                                  "   TYPE HEAD SPECIFIED SINK                   :   2\n"
                                  "   TYPE GIVEN DISCHARGE SINK                  :   0\n"
                                  "   TYPE LEFT DISCHARGE SPECIFIED SINK         :   0\n"
                                  "   TYPE RESISTANCE SINK                       :   0\n"
                                  "   TYPE MULTI-RESISTANCE SINK                 :   0\n"));
}

// The range is tied to a layer as well as a kind, so changing the layer must check it again.
TEST_F(CurvilinearCheck, LayerFitsTheRangeAndTheRangeOutlivesTheMenu) {
    run(checkStrings());
    // Sets the range and leaves the menu without listing anything.
    auto r = check({"rang head 1 2"});
    // Back in the menu the range still lists.
    r = check({"node"});
    EXPECT_THAT(r.text, HasSubstr("STRING #   2 KEY TIPPY"));
    EXPECT_THAT(errors(r), IsEmpty());
    // Layer 2 holds no head strings: the range is cleared.
    r = check({"laye 2", "node", "laye"});
    // The layer of the header changes with the command, even though the range did not survive it.
    EXPECT_THAT(r.text, HasSubstr(cuCheckHeader(2)));
    EXPECT_THAT(errors(r), ElementsAre("+++YOU MUST SET THE RANGE FIRST+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++"));
    // Both ends at 0 stand for no range, which is why NODE asked for one.
    EXPECT_EQ(QvCu.checkFirst, 0);
    EXPECT_EQ(QvCu.checkLast, 0);
}

// OVERSPEC 1 gives as many control points as unknowns, so the solved condition can be met at the
// points themselves instead of in a least-squares sense.
TEST_F(CurvilinearCheck, ControlReportOfSolvedStrings) {
    // The two head strings alone (a closed impermeable ring on its own leaves its constant
    // strength undetermined).
    run(checkGeometries() + std::vector<std::string>{"sd", "overspec 1", "string RIVER", "head",
                                                     "boundary", "10 20 30 1", "return",
                                                     "string TIPPY", "head", "boundary", "5 0 32 2",
                                                     "return", "return", "solve"});
    ASSERT_EQ(custgetnstr(), 2) << text();
    // Head position 1 is RIVER. TIPPY has the same kind and is solved too, so its absence shows
    // that CONT keeps to the range.
    const auto r = check({"rang head 1", "cont"});
    EXPECT_THAT(r.text, HasSubstr("CONTROL: CURVILINEAR HEAD SPECIFIED SINK\n"
                                  "LAYER  1 STRING #   1 KEY RIVER"));
    EXPECT_THAT(r.text,
                HasSubstr("EL.NR.   XCONTROL     YCONTROL   SPECIFIED HEAD  COMPUTED HEAD\n"));
    // The windowed report holds RIVER only.
    EXPECT_THAT(r.text, Not(HasSubstr("KEY TIPPY")));
    // Both values agree where the head condition holds: the computed head at each control point
    // is the specified one (as many control points as unknowns).
    for (std::int32_t c = custgetstrcpptr(1); c < custgetstrcpptr(1) + custgetstrncp(1); ++c) {
        const Complex z = custgetcpz(c);
        // The head is evaluated from the whole model at the control point, independently of the
        // report.
        const double h = mnhead(1, z);
        EXPECT_TRUE(near("head at a control point", h, 30.0, 1e-8));
        // The printed row must hold this same computed head, not just the specified one.
        EXPECT_THAT(r.text, HasSubstr("   1  " + fieldE(z.real()) + fieldE(z.imag()) + "  " +
                                      fieldE(30.0) + fieldE(h) + "\n"));
    }
    // Mode 0 (the CHECK module's CONTROL sequence) reports every string.
    const auto all = run({"check", "cont", "return"});
    // The range is still head 1 to 1 from the session before, so finding TIPPY here proves that
    // the module's own CONTROL does not look at it.
    EXPECT_THAT(all.text, HasSubstr("KEY RIVER"));
    EXPECT_THAT(all.text, HasSubstr("CONTROL: CURVILINEAR HEAD SPECIFIED SINK\n"
                                    "LAYER  1 STRING #   2 KEY TIPPY"));
}

// A drain has one potential all along it whose level is not given. The first control point sets
// the level for the others, so comparing it with itself would say nothing and its row is left out.
TEST_F(CurvilinearCheck, DrainControlSkipsItsReferencePoint) {
    // A drain's boundary line has only the point and the width, as there is no head to specify.
    run(checkGeometries() + std::vector<std::string>{"sd", "string RIVER", "drain", "boundary",
                                                     "10 20 1", "return", "return", "solve"});
    ASSERT_EQ(custgetnstr(), 1) << text();
    const auto r = check({"rang drai 1", "cont"});
    EXPECT_THAT(r.text, HasSubstr("CONTROL: CURVILINEAR DRAIN\n"));
    EXPECT_THAT(r.text,
                HasSubstr("EL.NR.   XCONTROL     YCONTROL     CONTROL HEAD  COMPUTED HEAD\n"));
    const std::int32_t first = custgetstrcpptr(1);
    const Complex z1 = custgetcpz(first);
    // Matches on the row's element number and coordinates alone, so the reference point must not
    // appear with any values.
    EXPECT_THAT(r.text, Not(HasSubstr("   1  " + fieldE(z1.real()) + fieldE(z1.imag()))));
    // Potential at the first control point, which the solved string must keep at the others.
    const double reference = mnpotential(1, z1).real();
    // Starts one past the reference point.
    for (std::int32_t c = first + 1; c < first + custgetstrncp(1); ++c) {
        const Complex z = custgetcpz(c);
        EXPECT_TRUE(near("potential along the drain", mnpotential(1, z).real(), reference, 1e-8));
        // The value under CONTROL HEAD is the reference potential, the same in each row. The
        // computed column is not matched here.
        EXPECT_THAT(r.text, HasSubstr("   1  " + fieldE(z.real()) + fieldE(z.imag()) + "  " +
                                      fieldE(reference)));
    }
}

// The string is straight along y = 0 and the flow crosses it towards +y, its left side, so part of
// the 0.5 has to be extracted for only 0.2 to pass.
TEST_F(CurvilinearCheck, LeftDischargeControlShowsTheDischargeOnTheLeft) {
    // Uniform flow 0.5 across a straight string that passes 0.2 to its left (y > 0).
    run({"aquifer",    "perm 10",    "thic 20", "base 0",      "return",      "reference",
         "0 -2000 50", "return",     "given",   "unif 0.5 90", "return",      "string",
         "open",       "input WALL", "cu",      "-10 0",       "0 0",         "10 0",
         "return",     "return",     "sd",      "dof 3",       "string WALL", "ldis",
         "boundary",   "0 0 0.2 1",  "return",  "return",      "solve"});
    ASSERT_EQ(custgetnstr(), 1) << text();
    const auto r = check({"rang ldis 1", "cont"});
    const std::string header =
        "CONTROL: CURVILINEAR LEFT DISCHARGE SPECIFIED SINK\n"
        "LAYER  1 STRING #   1 KEY WALL\n"
        "EL.NR.   XCONTROL     YCONTROL    SPECIFIED,COMPUTED DISCHARGE\n";
    // The rows are read in turn from the end of the header, because the computed value is only
    // known to a tolerance and cannot be part of a fixed text.
    const std::size_t at = r.text.find(header);
    ASSERT_NE(at, std::string::npos) << r.text;
    // One line per control point: the specified discharge, then the one 5e-4 chord lengths left
    // of the string, where the uniform line sink's ends shift it by less than 0.005.
    std::size_t line = at + header.size();
    for (std::int32_t c = custgetstrcpptr(1); c < custgetstrcpptr(1) + custgetstrncp(1); ++c) {
        const std::size_t end = r.text.find('\n', line);
        const std::string text = r.text.substr(line, end - line);
        const Complex z = custgetcpz(c);
        // The first 47 characters are the element number with its gap (6), x and y (13 each), two
        // blanks and the specified discharge (13). They must match exactly; the computed discharge
        // follows them.
        EXPECT_EQ(text.substr(0, 47),
                  "   1  " + fieldE(z.real()) + fieldE(z.imag()) + "  " + fieldE(0.2));
        EXPECT_NEAR(std::stod(text.substr(47)), 0.2, 5e-3) << text;
        // Moves to the start of the next row, past the newline.
        line = end + 1;
    }
}

// The first three kinds have no strings. Each lone address 1 is then start and end, which gives
// two range messages but no message about their order: six in all.
TEST_F(CurvilinearCheck, AbbreviationsFollowTheKeywordOrder) {
    run(checkStrings());
    const auto r = check({"rang r 1", "rang m 1", "rang qdrain 1", "rang imperm 1", "lam"});
    // IMPERM is second in the header's list. The failed RANG commands before it do not stop it
    // from setting the range that LAM then uses.
    EXPECT_EQ(QvCu.checkKind, 2);
    EXPECT_THAT(r.text, HasSubstr("STRING OPEN TYPE:"));
    EXPECT_THAT(errors(r),
                ElementsAre("+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH STRINGS+++",
                            "+++END ADDRESS OUT OF RANGE, THERE ARE      0 SUCH STRINGS+++",
                            "+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH STRINGS+++",
                            "+++END ADDRESS OUT OF RANGE, THERE ARE      0 SUCH STRINGS+++",
                            "+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH STRINGS+++",
                            "+++END ADDRESS OUT OF RANGE, THERE ARE      0 SUCH STRINGS+++"));
}

}  // namespace
}  // namespace zyfon::test
