// The WELL check: ranges, listings, the control report and the summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/elements/well/well_check.h"
#include "engine/elements/well/well_record.h"
#include "tests/check/check_fixture.h"

namespace zyfon::test {
namespace {

// Runs the WELL check from command scripts. Wells go into the shared record QvWl through wlstore,
// check() plays a list of commands that starts by entering the menu, and the tests match the
// returned text and its error lines. Some tests write to QvWl directly after storing, since no
// solution is run here that would fill in the discharges.
class WellCheck : public CheckTest {
  protected:
    // Returns the slot of the well, which is its index in QvWl.qw. A multi-aquifer well takes
    // nlayers slots in a row, and the first of them is returned.
    static int store(WellKind kind, int layer, ComplexF z, float value, const char* label,
                     int nlayers = 1, float startTime = 0.0f) {
        WellInput input;
        input.kind = kind;
        input.layer = layer;
        input.nlayers = nlayers;
        input.z = z;
        // Tests rely on this radius: it is listed as 2.50000E-01, and it puts the control point
        // 0.25 to the right of the centre, so a well at x = 1 is checked at x = 1.25.
        input.radius = 0.25f;
        input.value = value;
        input.startTime = startTime;
        input.storage = 0.1;
        const WellStoreResult stored = wlstore(input, LabelText(label));
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void. After a failed store the test therefore goes on with the returned slot.
        EXPECT_EQ(stored.status, WellStoreStatus::kStored);
        return stored.slot;
    }
    // Well i lies at x = i in layer 1 with discharge 100 i and label [Gi], so a listed line tells
    // which well it came from: the second one shows 200 and [G2].
    static void givenWells(int n) {
        for (int i = 1; i <= n; ++i) {
            store(WellKind::kGiven, 1, {static_cast<float>(i), 0.0f}, 100.0f * i,
                  ("[G" + std::to_string(i) + "]").c_str());
        }
    }
};

// Two wells are stored first, so the messages can only come from the missing range and not from an
// empty list.
TEST_F(WellCheck, ListingsAndControlNeedARange) {
    givenWells(2);
    const auto r = check({"well", "disc", "inpu", "cont"});
    // The escaped text stands for three backslashes, the start of the menu header. The header is
    // printed again after a command, so later tests end a match with it to show that a listing
    // stopped there.
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=CHECK  Layer    1   Level=2    Routine=WELL CHECK"
                                  "        ///\n"
                                  "<SUMMARY><LAYER>(NR)<RANGE>(<GIVEN>/<HEAD>/<TIME><MULTI>),NR1)"
                                  "[NR2]<HELP>\n"
                                  "<CONTROL><INPUT><DISCHARGE><LAYOUT><PAGE><RETURN>\n"));
    EXPECT_THAT(errors(r), ElementsAre("+++YOU MUST SET THE RANGE FIRST+++",
                                       "+++YOU MUST SET THE RANGE FIRST+++",
                                       "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"));
    // Ties the longer message to CONT; the two shorter ones belong to DISC and INPU.
    EXPECT_THAT(lineAfter(r, "cont"), "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++");
    EXPECT_THAT(r.text, Not(HasSubstr("LAYER NUMBER")));
}

TEST_F(WellCheck, RangesBeyondTheListAreCut) {
    givenWells(6);
    QvWl.wlfactor = 10.0f;  // a later factor does not change the discharges stored before
    const auto r =
        check({"well", "rang give 4 9", "disc", "rang give 8 9", "disc", "rang give 2", "inpu"});
    EXPECT_THAT(errors(r),
                ElementsAre("+++END ADDRESS OUT OF RANGE, THERE ARE      6 SUCH WELLS+++",
                            "+++START ADDRESS OUT OF RANGE, THERE ARE      6 SUCH WELLS+++"));
    // Well 4 was stored as 400 while the factor was 1. The listing divides by the factor in force
    // when it is printed, so it shows 400 / 10 = 40. The end 9 is cut to 6, the last well.
    EXPECT_THAT(r.text, HasSubstr("disc\nLAYER NUMBER    1\n"
                                  "NR,DISCHARGE    4  0.400000E+02 [G4]\n"
                                  "NR,DISCHARGE    5  0.500000E+02 [G5]\n"
                                  "NR,DISCHARGE    6  0.600000E+02 [G6]\n\\\\\\"));
    EXPECT_THAT(r.text, HasSubstr("rang give 8 9\n+++START ADDRESS OUT OF RANGE, THERE ARE      6 "
                                  "SUCH WELLS+++\n"));
    // A start beyond the list leaves a range that is set but empty: the heading is printed with no
    // wells, wells 4 to 6 do not come back, and there is no message about a missing range.
    EXPECT_THAT(r.text, HasSubstr("disc\nLAYER NUMBER    1\n\\\\\\"));
    // A single number selects one well, so only number 2 is listed.
    EXPECT_THAT(r.text, HasSubstr("inpu\nLAYER NUMBER =    1\n"
                                  "   2  2.00000E+00  0.00000E+00  2.50000E-01 [G2]\n\\\\\\"));
}

TEST_F(WellCheck, KindsAndTheirListings) {
    store(WellKind::kHead, 1, {10.0f, 20.0f}, 12.5f, "[H1]");
    store(WellKind::kHead, 1, {-10.0f, 20.0f}, 13.5f, "[H2]");
    // Set after the head wells and before the transient one, so only the latter is stored
    // multiplied. The heads are listed as 12.5 and 13.5, undivided by the factor.
    QvWl.wlfactor = 10.0f;
    store(WellKind::kTransient, 1, {1.0f, 2.0f}, 50.0f, "[T1]", 1, 7.5f);
    const auto r = check({"well", "rang head 0 5", "inpu", "rang time 1", "inpu", "disc"});
    // A start of 0 begins at the first well without a message; only the end 5 is reported and cut
    // to 2.
    EXPECT_THAT(errors(r),
                ElementsAre("+++END ADDRESS OUT OF RANGE, THERE ARE      2 SUCH WELLS+++"));
    EXPECT_THAT(r.text,
                HasSubstr("inpu\nLAYER NUMBER =    1\n"
                          " NR             XW            YW          HEAD        RADIUS      "
                          "LABEL\n"
                          "   1  1.00000E+01  2.00000E+01  1.25000E+01  2.50000E-01 [H1]\n"
                          "   2 -1.00000E+01  2.00000E+01  1.35000E+01  2.50000E-01 [H2]\n"));
    // Stored as 10 x 50; shown as entered.
    EXPECT_EQ(QvWl.qw[3], 500.0f);
    EXPECT_THAT(r.text,
                HasSubstr("inpu\nLAYER NUMBER =    1\n"
                          " NR           XW          YW   DISCHARGE    START T     RADIUS      "
                          "LABEL\n"
                          "   1  1.0000E+00  2.0000E+00  5.0000E+01 7.5000E+00 2.5000E-01 [T1]\n"));
    // The transient well sits in slot 3 of the record but is number 1 here, because ranges and
    // listings count within a kind.
    EXPECT_THAT(r.text,
                HasSubstr("disc\nLAYER NUMBER    1\nNR,DISCHARGE    1  0.500000E+02 [T1]\n"));
}

TEST_F(WellCheck, MultiAquiferWellsAreListedUnderTheirTopLayer) {
    // The well reaches from layer 2 through 2 + 3 - 1 = 4, so layer 4 is put in before the well is
    // stored.
    aqputlayer(4, -60.0, 1.0, 10.0, 0.3, kTrue);
    const int n = store(WellKind::kMultiAquifer, 2, {5.0f, 6.0f}, 300.0f, "[M1]", 3);
    // The parts get their discharges by hand, as a solution would leave them. They add up to the
    // 300 entered for the whole well: 100 + 150 + 50.
    QvWl.qw[n] = 100.0f;
    QvWl.qw[n + 1] = 150.0f;
    QvWl.qw[n + 2] = 50.0f;
    const auto r = check({"well", "laye 2", "rang mult 1", "inpu", "disc"});
    EXPECT_THAT(r.text, HasSubstr("inpu\nMULTI-AQUIFER WELL IN LAYERS    2 THROUGH    4\n"
                                  "AT   5.00000E+00  6.00000E+00 OF RADIUS   2.50000E-01\n"
                                  "AND WITH LABEL               [M1]\n"));
    // The first line carries the total and the number of layers, then one line follows for each
    // layer. The matches stop after the discharge and leave the computed head open.
    EXPECT_THAT(r.text, HasSubstr("disc\nLAYER NUMBER    2\n"
                                  "NR,NR OF AQUIFERS,DISCHARGE    1   3  3.00000E+02  [M1]\n"
                                  "LAYER,DISCHARGE,HEAD    2  1.00000E+02"));
    EXPECT_THAT(r.text, HasSubstr("LAYER,DISCHARGE,HEAD    3  1.50000E+02"));
    EXPECT_THAT(r.text, HasSubstr("LAYER,DISCHARGE,HEAD    4  5.00000E+01"));
    EXPECT_EQ(mngetlayer(), 2) << "LAYER sets the active layer";
}

TEST_F(WellCheck, ARangeNeverListsBeyondTheLayersWells) {
    givenWells(3);
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    // The layer is changed outside the check here, after two RETURNs. The range survives leaving
    // and entering the menu again, so the listings must guard against its old bounds themselves.
    auto r = check(
        {"well", "rang give 1 3", "return", "return", "layer 2", "check", "well", "disc", "inpu"});
    // The range was checked in layer 1; layer 2 has no given well to list.
    EXPECT_THAT(r.text, HasSubstr("disc\nLAYER NUMBER    2\n\\\\\\"));
    EXPECT_THAT(r.text, HasSubstr("inpu\nLAYER NUMBER =    2\n\\\\\\"));
    EXPECT_THAT(errors(r), IsEmpty());
    // LAYER fits the range to the new layer, and clears it when nothing is left.
    r = check({"well", "laye 1", "rang give 2 3", "laye 2", "disc"});
    // LAYE inside the check does what the outer LAYER did not: with no given well in layer 2 the
    // range is gone, and DISC refuses instead of printing an empty listing.
    EXPECT_THAT(errors(r), ElementsAre("+++YOU MUST SET THE RANGE FIRST+++"));
}

TEST_F(WellCheck, RefusedRangesKeepTheRangeThatWasSet) {
    givenWells(3);
    // With a head well present, the refused head ranges fail on their parameters and not for want
    // of a well.
    store(WellKind::kHead, 1, {0.0f, 50.0f}, 20.0f, "[H1]");
    const auto r = check(
        {"well", "rang give 2 3", "rang nothing 1", "rang", "rang head x", "rang head", "disc"});
    // In script order: an unknown kind, no parameters at all, a word where a number belongs, and a
    // kind without a number.
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN WELL-CHECK+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN WELL-CHECK+++",
                                       "+++ILLEGAL COMMAND IN WELL-CHECK+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN WELL-CHECK+++"));
    EXPECT_THAT(r.text, HasSubstr("disc\nLAYER NUMBER    1\nNR,DISCHARGE    2  0.200000E+03 [G2]\n"
                                  "NR,DISCHARGE    3  0.300000E+03 [G3]\n\\\\\\"));
}

// A head-specified well in the closed-form field whose head at its control point is the head
// the field gives there: the control report shows the two equal.
TEST_F(WellCheck, ControlComparesComputedAndSpecifiedHeads) {
    // Declared before the scope object that takes it, so the table is destroyed after it.
    const FamilyTable table = closedFormTable();
    ScopedFamilyTable scope(table);
    confinedLayer(2500.0f);
    const ComplexF zw(0.0f, 0.0f);
    const double r0 = 0.25;
    // The control point lies on the well's radius, so r0 must equal the radius that store() uses.
    // The constant 2500 matches the one given to confinedLayer.
    const double specified = confinedHead(closedForm.omega({r0, 0.0}).real() + 2500.0);
    // Stored first so that the head well lands in slot 2. The report prints that slot, although
    // the range calls the same well head well 1.
    store(WellKind::kGiven, 1, {40.0f, 0.0f}, 10.0f, "[G1]");
    const int n = store(WellKind::kHead, 1, zw, static_cast<float>(specified), "[H1]");
    const auto r = check({"well", "rang head 1", "cont"});
    EXPECT_THAT(r.text, HasSubstr("cont\nCONTROL: WELL - LAYER NUMBER    1\n"
                                  "WELL NR, CONTROL POINT,LABEL       2  2.50000E-01  0.00000E+00  "
                                  "[H1]\n"));
    const std::vector<double> heads = numbersOf(
        lineAfter(r, "WELL NR, CONTROL POINT,LABEL       2  2.50000E-01  0.00000E+00  [H1]"));
    // Fatal, because the lines below index the three numbers: two heads and their absolute
    // difference.
    ASSERT_EQ(heads.size(), 3u);
    expectPrinted(heads[0], specified);
    expectPrinted(heads[1], specified);
    // Both heads are single-precision values near 31.
    EXPECT_LE(heads[2], 4e-6);
    EXPECT_EQ(n, 2);
}

TEST_F(WellCheck, ControlOfEveryLayerAndOfMultiAquiferWells) {
    aqputlayer(1, 0.0, 10.0, 10.0, 0.3, kTrue);
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    aqputlayer(3, -40.0, 10.0, 10.0, 0.3, kTrue);
    rfput(1, 5.0, {0, 0}, kTrue);
    // No element gives any potential: each layer's head is its constant's head, confined.
    QvRf.constant[1] = 1500.0f;  // head 20 in layer 1 (base 0)
    // The same constant as in layer 1 over a base 20 lower gives a head 20 lower, hence 0.
    QvRf.constant[2] = 1500.0f;  // head 0 in layer 2 (base -20)
    QvRf.constant[3] = 0.0f;     // the base itself: dry in layer 3
    store(WellKind::kMultiAquifer, 1, {1.0f, 1.0f}, 30.0f, "[M1]", 3);
    batch::headless().clearTranscript();
    wlcheckcontrol(0);
    // All three parts are reported under layer 1, the well's top layer, and layers 2 and 3 print
    // only their title. Upper parts are compared with the bottom head of -40: 20 + 40 = 60 and 0 +
    // 40 = 40. The bottom part is compared with its base.
    EXPECT_EQ(batch::headless().transcriptText(),
              "CONTROL: WELL - LAYER NUMBER    1\n"
              "LAYER,WELL NR,COORDINATES(X,Y)   1    1  1.25000E+00  1.00000E+00\n"
              "LABEL                          [M1]\n"
              "HEAD,HEADBOTTOM,ABS DIFF         2.00000E+01 -4.00000E+01  6.00000E+01\n"
              "LAYER,WELL NR,COORDINATES(X,Y)   2    2  1.25000E+00  1.00000E+00\n"
              "LABEL                          [M1]\n"
              "HEAD,HEADBOTTOM,ABS DIFF         0.00000E+00 -4.00000E+01  4.00000E+01\n"
              "LAYER,WELL NR,COORDINATES(X,Y)   3    3  1.25000E+00  1.00000E+00\n"
              "LABEL                          [M1]\n"
              "HEAD,BASE (DRY CONDITIONS)      -4.00000E+01 -4.00000E+01\n"
              "CONTROL: WELL - LAYER NUMBER    2\n"
              "CONTROL: WELL - LAYER NUMBER    3\n");
    // The window of the menu's CONTROL: head wells only, so nothing but the layer line.
    const auto r = check({"well", "rang head 1", "cont"});
    EXPECT_THAT(r.text, HasSubstr("cont\nCONTROL: WELL - LAYER NUMBER    1\n\\\\\\"));
}

TEST_F(WellCheck, SummaryCountsWhatWasEntered) {
    aqputlayer(3, -40.0, 10.0, 10.0, 0.3, kTrue);
    givenWells(3);
    store(WellKind::kHead, 1, {0.0f, 50.0f}, 20.0f, "[H1]");
    store(WellKind::kTransient, 3, {0.0f, 60.0f}, 20.0f, "[T1]");
    store(WellKind::kMultiAquifer, 1, {0.0f, 70.0f}, 20.0f, "[M1]", 2);
    QvWl.wlfactor = 2.5f;
    const auto r = check({"well", "summ"});
    // The two-layer well counts once, in its top layer, which gives 3 + 1 + 1 = 5 there. Layer 2
    // holds only its lower part and gets no block.
    EXPECT_THAT(r.text, HasSubstr("summ\nMAXIMUM NUMBER OF WELLS              :  1500\n"
                                  "FACTOR FOR GIVEN DISCHARGE =   0.250000E+01\n"
                                  " WELL SUMMARY - AQUIFER NR    1\n"
                                  " TOTAL NUMBER OF WELLS               :     5\n"
                                  " WITH GIVEN STRENGTH                 :     3\n"
                                  " WITH HEAD SPECIFIED                 :     1\n"
                                  " TIME DEPENDENT                      :     0\n"
                                  " MULTI-AQUIFER                       :     1\n"
                                  " WELL SUMMARY - AQUIFER NR    3\n"
                                  " TOTAL NUMBER OF WELLS               :     1\n"
                                  " WITH GIVEN STRENGTH                 :     0\n"
                                  " WITH HEAD SPECIFIED                 :     0\n"
                                  " TIME DEPENDENT                      :     1\n"
                                  " MULTI-AQUIFER                       :     0\n\\\\\\"));
}

TEST_F(WellCheck, NoWellsNoControlAndAShortSummary) {
    batch::headless().clearTranscript();
    wlcheckcontrol(0);
    wlchecksummary();
    // The exact match shows that the control report prints nothing without wells, not even a layer
    // title.
    EXPECT_EQ(batch::headless().transcriptText(),
              "MAXIMUM NUMBER OF WELLS              :  1500\n"
              "FACTOR FOR GIVEN DISCHARGE =   0.100000E+01\n");
}

TEST_F(WellCheck, LayoutWaitsForTheGoAheadOnlyWithWells) {
    // Emptied so that a drawing call found below can only come from this script.
    batch::headless().drawLog().clear();
    auto r = check({"well", "layo", "summ", "page"});
    EXPECT_THAT(r.text, HasSubstr("summ\nMAXIMUM NUMBER OF WELLS")) << "a new page only";
    EXPECT_FALSE(batch::headless().drawLog().calls().empty());
    givenWells(1);
    // With a well to draw, LAYO takes the next command as its go-ahead. SUMM is used up by that
    // and prints no summary, whereas without wells it ran as a command.
    r = check({"well", "layo", "summ", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("MAXIMUM NUMBER OF WELLS"))) << "SUMM was the go-ahead";
    EXPECT_THAT(errors(r), IsEmpty());
}

}  // namespace
}  // namespace zyfon::test
