// The LINE-SINK check: ranges by position, listings, the control report and the summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/linesink/linesink_check.h"
#include "engine/elements/linesink/linesink_record.h"
#include "tests/check/check_fixture.h"

namespace zyfon::test {
namespace {

// Drives the line-sink check menu with command words and compares its text with exact listings.
// Tests first store line sinks straight into the shared record QvLs, then pass a script to
// check(), whose result holds the whole transcript for the text and error assertions. Since slots
// fill in storing order, the element numbers expected in listings depend on the order of the store
// calls. The control report and the summary are also called directly, and then the transcript has
// to be cleared first so that older output cannot match.
class LineSinkCheck : public CheckTest {
  protected:
    // The value goes to the rate for a given-strength line sink and to the head for other kinds.
    // Resistance, width and separation head keep their defaults, so tests that need them fill a
    // LineSinkInput themselves.
    static int store(LineSinkKind kind, int layer, ComplexF z1, ComplexF z2, const char* label,
                     float value = 0.0f) {
        LineSinkInput input;
        input.kind = kind;
        input.layer = layer;
        input.z1 = z1;
        input.z2 = z2;
        if (kind == LineSinkKind::kGiven) {
            input.rate = value;
        } else {
            input.head = value;
        }
        const int slot = lsstore(input, LabelText(label));
        EXPECT_GT(slot, 0);
        return slot;
    }
    // n line sinks of a kind in a layer along y = i.
    static void lineSinks(LineSinkKind kind, int layer, int n) {
        // Counting starts at 1 so that label, y and value agree with the position in the list: the
        // second line sink is [L2] at y = 2 with value 2. Each is 10 long, the LEN that DISC
        // prints.
        for (int i = 1; i <= n; ++i) {
            const auto y = static_cast<float>(i);
            store(kind, layer, {0.0f, y}, {10.0f, y}, ("[L" + std::to_string(i) + "]").c_str(),
                  static_cast<float>(i));
        }
    }
    // The menu prints this header again after a command. A header directly behind an echoed
    // command therefore proves that the command listed nothing, which is how the tests check empty
    // ranges.
    static std::string header(int layer) {
        return "\\\\\\  Module=CHECK; Layer=   " + std::to_string(layer) +
               "        Level=2  Routine=LINE-SINK CHECK///\n"
               "<SUMMARY><RANGE>(TYPE,NR1)[NR2] TYPE=<GIVEN>/<HEAD>/<RESISTANCE>/<MRESISTANCE>\n"
               "<LAYER>(NR)<CONTROL><ENDS><BVAL><DISCHARGE><LAYOUT><PAGE><HELP><RETURN>\n";
    }
};

TEST_F(LineSinkCheck, ListingsAndControlNeedARange) {
    lineSinks(LineSinkKind::kHead, 1, 2);
    const auto r = check({"line", "disc", "cont"});
    EXPECT_THAT(r.text, HasSubstr("line\n" + header(1)));
    EXPECT_THAT(errors(r), ElementsAre("+++YOU MUST SET THE RANGE FIRST+++",
                                       "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"));
    EXPECT_THAT(lineAfter(r, "cont"), "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++");
}

TEST_F(LineSinkCheck, RangesArePositionsOfTheLayersList) {
    lineSinks(LineSinkKind::kHead, 1, 5);
    lineSinks(LineSinkKind::kGiven, 1, 3);
    // "head 2 9" is cut to 2..5 with an error. "give 4" starts past the three given ones and
    // leaves an empty range, not an unset one: the four commands after it print no rows and raise
    // no error. "resi 0" fails too, as even position 1 does not exist there.
    const auto r = check({"line", "rang head 2 9", "disc", "rang give 4", "disc", "ends", "bval",
                          "cont", "rang resi 0", "rang head 3 1", "disc"});
    EXPECT_THAT(errors(r),
                ElementsAre("+++END ADDRESS OUT OF RANGE, THERE ARE      5 SUCH LINESINKS+++",
                            "+++START ADDRESS OUT OF RANGE, THERE ARE      3 SUCH LINESINKS+++",
                            "+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH LINESINKS+++"));
    // Positions 2 to 5 of the head list; DISC shows the element numbers.
    EXPECT_THAT(r.text, HasSubstr("disc\nLAYER,NR,LEN,STR,Q  1  2  1.00000E+01  0.00000E+00  "
                                  "0.00000E+00 [L2]\n"));
    EXPECT_THAT(r.text, HasSubstr("LAYER,NR,LEN,STR,Q  1  5"));
    // An empty range: ENDS writes its column header only, CONT nothing.
    EXPECT_THAT(r.text, HasSubstr("ends\nLAYER,EL.NR,     XS            YS           XE     "
                                  "      YE       LABEL\n" +
                                  header(1) + "bval\n" + header(1) + "cont\n" + header(1)));
    // An end before the start is accepted without an error and simply selects nothing.
    EXPECT_THAT(r.text, HasSubstr("rang head 3 1\n" + header(1) + "disc\n" + header(1)));
}

TEST_F(LineSinkCheck, ElementNumbersAndPositions) {
    lineSinks(LineSinkKind::kGiven, 1, 6);
    store(LineSinkKind::kHead, 1, {0.0f, 0.0f}, {3.0f, 4.0f}, "[H1]", 12.0f);
    store(LineSinkKind::kHead, 1, {0.0f, 0.0f}, {3.0f, 4.0f}, "[H2]", 13.5f);
    // The six given line sinks take slots 1 to 6, so [H1] is element 7 and [H2] element 8. The
    // strength is set by hand because no solution is run.
    QvLs.qls[8] = 2.0f;
    const auto r = check({"line", "rang head 2 2", "disc", "ends", "bval"});
    // Element 8 at position 2: length 5, strength 2, discharge 10.
    EXPECT_EQ(lineAfter(r, "disc"),
              "LAYER,NR,LEN,STR,Q  1  8  5.00000E+00  2.00000E+00  1.00000E+01 [H2]");
    // The second line after the command is read because the first is the column header. ENDS and
    // BVAL number the row by its position, 2, where DISC prints the element number, 8.
    EXPECT_EQ(lineAfter(r, "ends", 2),
              "   1      2   0.00000E+00  0.00000E+00  3.00000E+00  4.00000E+00[H2]");
    EXPECT_EQ(lineAfter(r, "bval"), "LAYER,NR,HEAD   1  2  1.350000E+01 [H2]");
}

TEST_F(LineSinkCheck, BoundaryValuesOfEachKind) {
    store(LineSinkKind::kGiven, 1, {0.0f, 0.0f}, {1.0f, 0.0f}, "[G1]", 0.5f);
    LineSinkInput resistance;
    resistance.kind = LineSinkKind::kResistance;
    resistance.z2 = {1.0f, 0.0f};
    resistance.head = 8.0f;
    resistance.resistance = 20.0f;
    resistance.width = 2.5f;
    lsstore(resistance, LabelText("[R1]"));
    // The copy carries head 8, resistance 20 and width 2.5 over to the multi-resistance line sink,
    // so only its second resistance and separation head are new in the expected rows.
    LineSinkInput multi = resistance;
    multi.kind = LineSinkKind::kMultiResistance;
    multi.resistance2 = 40.0f;
    multi.sepHead = 7.0f;
    lsstore(multi, LabelText("[M1]"));
    // The three line sinks are elements 1, 2 and 3, yet each BVAL row shows number 1, its position
    // within the list of its own kind.
    const auto r =
        check({"line", "rang give 1", "bval", "rang resi 1", "bval", "rang mres 1", "bval"});
    EXPECT_THAT(r.text, HasSubstr("bval\nLAYER,NR,STRENGTH [L^2/T]   1  1  5.00000E-01 [G1]\n"));
    EXPECT_THAT(r.text, HasSubstr("bval\nLAYER,I,RESIST,HEAD   1  1  2.000000E+01  8.000000E+00 "
                                  "[R1]\n  WIDTH                     2.500000E+00\n"));
    EXPECT_THAT(r.text, HasSubstr("bval\nLAYER,I,RESIST1,RES2    1  1  2.000000E+01  4.000000E+01 "
                                  "[M1]\n  SEP HEAD,HEAD,WIDTH         7.000000E+00  8.000000E+00  "
                                  "2.500000E+00\n"));
}

TEST_F(LineSinkCheck, LowStartsBecomeOne) {
    LineSinkInput resistance;
    resistance.kind = LineSinkKind::kResistance;
    resistance.z2 = {1.0f, 0.0f};
    lsstore(resistance, LabelText("[R1]"));
    lsstore(resistance, LabelText("[R2]"));
    // A start below 1 is raised to 1 without an error, so "-3 2" lists positions 1 and 2. With the
    // single number 0 the start becomes 1 while the end stays 0, which gives the empty range 1..0.
    const auto r = check({"line", "rang resi -3 2", "disc", "rang resi 0", "disc"});
    EXPECT_THAT(errors(r), IsEmpty());
    EXPECT_THAT(r.text, HasSubstr("disc\nLAYER,NR,LEN,STR,Q  1  1  1.00000E+00  0.00000E+00  "
                                  "0.00000E+00 [R1]\nLAYER,NR,LEN,STR,Q  1  2"));
    EXPECT_THAT(r.text, HasSubstr("rang resi 0\n" + header(1) + "disc\n" + header(1)));
}

TEST_F(LineSinkCheck, LayerFitsTheRangeAndStaysALayer) {
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    lineSinks(LineSinkKind::kHead, 1, 4);
    // Layer 1 took elements 1 to 4, so the two line sinks of layer 2 are elements 5 and 6, the
    // numbers DISC must show after the change of layer.
    lineSinks(LineSinkKind::kHead, 2, 2);
    // The first change of layer cuts 1..4 to 1..2, since the start still exists there. The last
    // one finds start 3 beyond the two line sinks of layer 2 and drops the range, so the final
    // DISC asks for one.
    auto r = check({"line", "rang head 1 4", "laye 2", "disc", "laye x", "laye 1", "rang head 3 4",
                    "laye 2", "disc"});
    // Layer 2 holds two: the range becomes 1..2.
    EXPECT_THAT(r.text, HasSubstr("laye 2\n" + header(2) + "disc\nLAYER,NR,LEN,STR,Q  2  5"));
    EXPECT_THAT(r.text, HasSubstr("LAYER,NR,LEN,STR,Q  2  6"));
    // A word that is no number keeps the layer.
    EXPECT_THAT(r.text, HasSubstr("laye x\n+++ILLEGAL COMMAND IN LINESINK-CHECK++\n" + header(2)));
    // Positions 3 and 4 do not exist in layer 2: the range is gone.
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN LINESINK-CHECK++",
                                       "+++YOU MUST SET THE RANGE FIRST+++"));
    // Layers are clamped to 1..6: 0 becomes 1 and 9 becomes 6. The upper-limit message arrives as
    // two entries in the error list.
    r = check({"line", "laye 0", "laye 9"});
    EXPECT_THAT(errors(r),
                ElementsAre("+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++",
                            "+++LAYER NUMBER MUST BE LESS THAN  7", ": IT IS SET TO  6 NOW+++"));
    EXPECT_EQ(mngetlayer(), 1) << "the menu's layer is its own";
}

TEST_F(LineSinkCheck, AKeptRangeNeverListsBeyondTheLayersLineSinks) {
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    lineSinks(LineSinkKind::kHead, 1, 5);
    // Here the layer changes outside the check menu, so LAYE never adjusts the range 1..5. Layer 2
    // has no line sinks, and the listings must stop at that count instead of reading five
    // positions; the range still counts as set, so no error appears.
    const auto r = check(
        {"line", "rang head 1 5", "return", "return", "layer 2", "check", "line", "disc", "bval"});
    EXPECT_THAT(r.text, HasSubstr("disc\n" + header(2) + "bval\n" + header(2)));
    EXPECT_THAT(errors(r), IsEmpty());
}

TEST_F(LineSinkCheck, ControlSectionsByLayerAndKind) {
    aqputlayer(1, 0.0, 10.0, 10.0, 0.3, kTrue);
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    // Unsolved: no strengths, so each layer's head is its constant's: 20 in layer 1, 0 in 2.
    QvRf.constant[1] = 1500.0f;
    QvRf.constant[2] = 1500.0f;
    store(LineSinkKind::kHead, 2, {0.0f, 0.0f}, {10.0f, 0.0f}, "[H1]", 0.0f);
    store(LineSinkKind::kHead, 2, {0.0f, 5.0f}, {10.0f, 5.0f}, "[H2]", 1.5f);
    LineSinkInput resistance;
    resistance.kind = LineSinkKind::kResistance;
    resistance.z2 = {4.0f, 0.0f};
    resistance.head = 18.0f;
    resistance.resistance = 10.0f;
    resistance.width = 2.0f;
    // The two head line sinks hold slots 1 and 2, so this one is element 3, the number its control
    // row starts with.
    const int r1 = lsstore(resistance, LabelText("[R1]"));
    // No solution yet: the factor is the resistance times the transmissivity at the line sink's
    // head (10 x 100), and the stored head it was linearised about is 0.
    QvLs.lshaveheads = kFalse;
    QvLs.hprev[r1] = 0.0f;
    batch::headless().clearTranscript();
    lscheckcontrol(0);
    const std::string text = batch::headless().transcriptText();
    // The resistance section of layer 1 comes before the head section of layer 2. The
    // resistance row: control point (2, 0), head 20 against 18 over a resistance of 10.
    EXPECT_THAT(text, HasSubstr("CONTROL: LINE-SINK RESISTANCE ELEMENTS IN LAYER   1\n"
                                "NR    XCONTROL   YCONTROL  DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE\n"
                                "  3  2.0000E+00  0.0000E+00"));
    // The substring runs on past the row into the next section, so only the first six numbers are
    // compared.
    const std::vector<double> row = numbersOf(text.substr(text.find("  3  2.0000E+00")));
    // Fourth column: 1500 / 1000 - (18 - 0) / 10 = 1.5 - 1.8 = -0.3. Fifth: (20 - 18) / 10 = 0.2.
    // The leakage is 0 because the line sink has no strength.
    EXPECT_THAT(std::vector<double>(row.begin(), row.begin() + 6),
                ElementsAre(3, 2, 0, -0.3, 0.2, 0));
    EXPECT_THAT(text, HasSubstr("CONTROL: LINE-SINK WITH SPECIFIED HEAD IN LAYER   2\n"
                                "NR    XCONTROL   YCONTROL  COMPUTED RFI SPECIFIED RFI   |ERROR|\n"
                                "  1  5.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00 "
                                "[H1]\n"
                                "  2  5.0000E+00  5.0000E+00  0.0000E+00  1.5000E+00  1.5000E+00 "
                                "[H2]\n"));
    EXPECT_LT(text.find("RESISTANCE ELEMENTS IN LAYER   1"),
              text.find("SPECIFIED HEAD IN LAYER   2"));

    // After a solution the factor is the secant from the stored head, and the linearised
    // condition is the head difference over the resistance again.
    QvLs.lshaveheads = kTrue;
    // Head 15 has potential 1000, so the secant is (1500 - 1000) / (20 - 15) = 100 and the factor
    // 10 x 100 = 1000. The fourth column becomes 500 / 1000 - (18 - 15) / 10 = 0.2, equal to the
    // fifth.
    QvLs.hprev[r1] = 15.0f;
    batch::headless().clearTranscript();
    lscheckcontrol(0);
    const std::string solved = batch::headless().transcriptText();
    const std::vector<double> secant = numbersOf(solved.substr(solved.find("  3  2.0000E+00")));
    EXPECT_THAT(std::vector<double>(secant.begin(), secant.begin() + 6),
                ElementsAre(3, 2, 0, 0.2, 0.2, 0));
    EXPECT_EQ(QvLs.hprev[r1], 15.0f) << "the report keeps the stored head";

    // The menu's window: layer 2, head line sinks, position 2 only.
    const auto r = check({"line", "laye 2", "rang head 2", "cont"});
    EXPECT_THAT(r.text,
                HasSubstr("cont\nCONTROL: LINE-SINK WITH SPECIFIED HEAD IN LAYER   2\n"
                          "NR    XCONTROL   YCONTROL  COMPUTED RFI SPECIFIED RFI   |ERROR|\n"
                          "  2  5.0000E+00  5.0000E+00"));
    EXPECT_THAT(r.text, Not(HasSubstr("  1  5.0000E+00  0.0000E+00  0.0000E+00")));
    // Another mode repeats the windowed choice.
    batch::headless().clearTranscript();
    lscheckcontrol(7);
    EXPECT_THAT(batch::headless().transcriptText(), Not(HasSubstr("RESISTANCE")));
}

TEST_F(LineSinkCheck, SummaryCountsWhatWasEntered) {
    aqputlayer(3, -40.0, 10.0, 10.0, 0.3, kTrue);
    lineSinks(LineSinkKind::kGiven, 1, 2);
    lineSinks(LineSinkKind::kHead, 3, 1);
    const auto r = check({"line", "summ"});
    // The blocks for aquifers 1 and 3 must follow each other directly, so an aquifer without line
    // sinks gets no block. The limit is printed once, after the last block.
    EXPECT_THAT(r.text,
                HasSubstr("summ\nLINE-SINK SUMMARY - TOTAL NUMBER OF LINE-SINKS IN AQUIFER "
                          "NR    1\n"
                          "  WITH GIVEN STRENGTH                :     2\n"
                          "  WITH HEAD SPECIFIED                :     0\n"
                          "  WITH RESISTANCE SPECIFIED          :     0\n"
                          "  WITH MULTI-RESISTANCE SPECIFIED    :     0\n"
                          "LINE-SINK SUMMARY - TOTAL NUMBER OF LINE-SINKS IN AQUIFER NR    3\n"
                          "  WITH GIVEN STRENGTH                :     0\n"
                          "  WITH HEAD SPECIFIED                :     1\n"
                          "  WITH RESISTANCE SPECIFIED          :     0\n"
                          "  WITH MULTI-RESISTANCE SPECIFIED    :     0\n"
                          "MAXIMUM NUMBER OF LINE-SINKS         :  1500\n"));
}

TEST_F(LineSinkCheck, NoLineSinksNoControlAndOnlyTheLimit) {
    batch::headless().clearTranscript();
    lscheckcontrol(0);
    lschecksummary();
    // Equality instead of a substring match shows that the control report printed nothing at all.
    // Both functions are called directly, so no menu header is mixed in.
    EXPECT_EQ(batch::headless().transcriptText(), "MAXIMUM NUMBER OF LINE-SINKS         :  1500\n");
}

}  // namespace
}  // namespace zyfon::test
