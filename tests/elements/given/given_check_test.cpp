// The GIVEN check: ponds, uniform flow, rain and the given-flow summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/check/check_fixture.h"

namespace zyfon::test {
namespace {

using GivenCheck = CheckTest;

// Fills the shared record QvGv directly, runs the check commands through the fixture and compares
// pieces of the printed text down to the column spacing. The word give opens the GIVEN check, and
// each later word is handled from that prompt. Error lines are collected apart from the text
// through errors(r). The tests without ponds or rain set nothing up, so they rely on the record
// being in its reset state when they start.
TEST_F(GivenCheck, HeaderAndNoPonds) {
    const auto r = check({"give", "pond", "uniflo", "wrong"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=CHECK; Layer=   1   Level=2    Routine=GIVEN "
                                  "CHECK'       ///\n<SUMMARY><UNIFLO><RAIN><POND><RETURN>\n"));
    // With no ponds the table stops after its column heads: the backslashes that end the expected
    // text start the next header, so no pond row can stand between them.
    EXPECT_THAT(r.text, HasSubstr("pond\nNUMBER OF PONDS   0\n"
                                  " I        XC            YC        RADIUS    EXTRACTION RATE\n"
                                  "\\\\\\"));
    EXPECT_THAT(r.text, HasSubstr("uniflo\nLAYER         Q0         ANGLE\n"
                                  "  1     0.00000E+00  0.00000E+00\n"));
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN GIVEN CHECK+++"));
}

TEST_F(GivenCheck, PondsUniformFlowAndRainAsStored) {
    QvGv.npond = 2;
    QvGv.pondcentre[1] = {10.0f, -20.0f};
    QvGv.pondradius[1] = 5.0f;
    QvGv.pondrate[1] = 0.25f;
    QvGv.pondcentre[2] = {-1.0f, 2.0f};
    QvGv.pondradius[2] = 1.5f;
    QvGv.pondrate[2] = -0.5f;
    // Putting layer 3 makes the tables below run over layers 1 to 3. Layer 2 gets a row too,
    // although it is not put here.
    aqputlayer(3, -40.0, 1.0, 10.0, 0.3, kTrue);
    QvGv.unirate[1] = 2.0f;
    QvGv.uniangle[1] = 45.0f;
    QvGv.uniangle[2] = 30.0f;  // an angle without a rate adds nothing
    QvGv.unirate[3] = -1.0f;
    QvGv.rainrate = 0.001f;
    QvGv.raincentre = {100.0f, 200.0f};
    // The record holds the squares of the semi-axes and the angle in radians, while the check
    // prints roots and degrees: 4 and 9 come out as 2 and 3, and 0.5235988 as 30.
    QvGv.rainasq = 4.0f;
    QvGv.rainbsq = 9.0f;
    QvGv.rainangle = 0.5235988f;
    const auto r = check({"give", "pond", "unif", "rain", "summ"});
    EXPECT_THAT(r.text, HasSubstr("NUMBER OF PONDS   2\n"
                                  " I        XC            YC        RADIUS    EXTRACTION RATE\n"
                                  "  1  1.00000E+01 -2.00000E+01  5.00000E+00  2.50000E-01\n"
                                  "  2 -1.00000E+00  2.00000E+00  1.50000E+00 -5.00000E-01\n"));
    EXPECT_THAT(r.text, HasSubstr("LAYER         Q0         ANGLE\n"
                                  "  1     2.00000E+00  4.50000E+01\n"
                                  "  2     0.00000E+00  3.00000E+01\n"
                                  "  3    -1.00000E+00  0.00000E+00\n"));
    EXPECT_THAT(r.text,
                HasSubstr("rain\nINFILTRATION  1.00000E-03    XC,YC  1.00000E+02  2.00000E+02\n"
                          " A,B,ANG  2.00000E+00  3.00000E+00  3.00000E+01\n"));
    // YES follows the rate and not the angle: layer 2 has 30 degrees but rate 0 and prints NO,
    // while the negative rate of layer 3 counts as flow.
    EXPECT_THAT(r.text, HasSubstr("summ\nGIVEN SUMMARY\n"
                                  "UNIFORM FLOW ADDED IN AQUIFER     1      : YES\n"
                                  "UNIFORM FLOW ADDED IN AQUIFER     2      :  NO\n"
                                  "UNIFORM FLOW ADDED IN AQUIFER     3      : YES\n"
                                  "RAINFALL ADDED                             : YES\n"
                                  "TOTAL NUMBER OF CIRCULAR PONDS           :   2\n"
                                  "MAXIMUM NUMBER OF CIRCULAR PONDS         :  20\n"));
    EXPECT_THAT(errors(r), IsEmpty());
}

TEST_F(GivenCheck, SummaryWithoutRain) {
    const auto r = check({"give", "summ"});
    // The colon stands two columns further left here than in the RAINFALL line with YES, so the
    // expected text differs in its spacing as well as in the word.
    EXPECT_THAT(r.text, HasSubstr("RAINFALL ADDED                           :  NO\n"
                                  "TOTAL NUMBER OF CIRCULAR PONDS           :   0\n"));
}

}  // namespace
}  // namespace zyfon::test
