// The AREL check: the control report of a solved model (the head difference across each
// element's resistance layer equals resistance times leakage), the summary, the menu's listings,
// ranges and messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/areasink/areasink_check.h"
#include "engine/elements/areasink/areasink_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Each test feeds menu commands to run() and reads the printed text. What a test selects in CHECK
// AREL stays in engine state after the menu returns, so it has to be cleared between tests.
class AreaSinkCheck : public ElementTest {
  protected:
    void TearDown() override {
        // The check's own state is reset first, while the base fixture is still set up.
        archeckreset();
        ElementTest::TearDown();
    }
};

// Two layers with a resistance element on the top of layer 1, a multi-resistance element on
// the bottom of layer 2 (above its separating head) and a leaky element between them.
std::vector<std::string> arCheckModel() {
    // The last two entries, leaving AREL and solving, must stay last: a test below inserts another
    // element in front of them with end() - 2. At that point the menu still stands at layer 2,
    // bottom. The labels in square brackets are what the tests search for in the reports.
    return {"aquifer",    "layer 1",
            "perm 5",     "thic 10",
            "base 20",    "layer 2",
            "perm 10",    "thic 15",
            "base 0",     "return",
            "reference",  "layer 1",
            "-3000 0 40", "-3000 0 35",
            "return",     "arel",
            "resi",       "0 0 100 0 100 100 0 100 100 42 [r1]",
            "leak",       "-50 -300 50 -300 50 -200 -50 -200 200 [l1]",
            "layer 2",    "bott",
            "mres",       "300 0 400 0 400 100 300 100 80 40 5 9 30 [m1]",
            "return",     "iterate 0.00001 5"};
}

TEST_F(AreaSinkCheck, ControlReportShowsTheConditionsMet) {
    run(arCheckModel());
    ASSERT_EQ(QvAr.nar, 3);
    // Drops the text of building and solving the model, because the loop below counts any line
    // that carries one of the three labels.
    batch::headless().clearTranscript();
    const auto r = run({"check", "control", "return"});
    // The expected text runs over several lines, so it also fixes the order: report title, first
    // block heading, then the column names directly below.
    EXPECT_THAT(r.text, HasSubstr("CONTROL POINTS FOR AREA ELEMENTS\n"
                                  "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    1 BOUNDARY= "
                                  "TOP\n"
                                  "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK\n"));
    EXPECT_THAT(r.text, HasSubstr("MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD  LAYER=    2 "
                                  "BOUNDARY= BOTTOM\n"));
    // The leaky element lies between the layers and is reported once, as the bottom of layer 1.
    EXPECT_THAT(r.text, HasSubstr("LEAKY ELEMENTS;  LAYER=    1 BOUNDARY= BOTTOM\n"));
    // Each element's line: x, y (12 columns), FIDIF, LEAK*RESIS, LEAK (13 columns), label.
    int rows = 0;
    std::istringstream lines(r.text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[r1]") == std::string::npos && line.find("[l1]") == std::string::npos &&
            line.find("[m1]") == std::string::npos) {
            continue;
        }
        ++rows;
        // Two columns of 12 put FIDIF at offset 24; its 13 characters put LEAK*RESIS at 37.
        const double fidif = std::strtod(line.substr(24, 13).c_str(), nullptr);
        const double leakResis = std::strtod(line.substr(37, 13).c_str(), nullptr);
        // The tolerance is relative with a small floor: a product of 2 allows a difference of
        // 0.002001.
        EXPECT_NEAR(fidif, leakResis, 1e-3 * std::abs(leakResis) + 1e-6) << line;
        // Two zeros would pass the comparison above, and strtod also returns zero for text it
        // cannot read, so a zero difference must fail.
        EXPECT_NE(fidif, 0.0) << line;
    }
    // Without the count, a report with no labelled lines would pass, since the loop would check
    // nothing.
    EXPECT_EQ(rows, 3);
}

TEST_F(AreaSinkCheck, ControlOfTheSelectionOnly) {
    std::vector<std::string> model = arCheckModel();
    // Entered while layer 2 and bottom are still selected, so it becomes the second
    // multi-resistance element of that face, after [m1].
    model.insert(model.end() - 2, {"mres", "500 0 600 0 600 100 500 100 80 40 5 9 30 [m2]"});
    run(model);
    ASSERT_EQ(QvAr.nar, 4);
    // Multi-resistance on the bottom of layer 2, entries 2 to 2: that block and entry only.
    const auto mres =
        run({"check", "arel", "laye 2", "bott", "range mres 2 2", "cont", "return", "return"});
    // The block heading follows the title directly, so no other block was printed before it.
    EXPECT_THAT(mres.text, HasSubstr("CONTROL POINTS FOR AREA ELEMENTS\n"
                                     "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD  LAYER=    2 "
                                     "BOUNDARY= BOTTOM\n"));
    EXPECT_THAT(mres.text, HasSubstr("[m2]"));
    EXPECT_THAT(mres.text, Not(HasSubstr("[m1]")));
    // This does not match the multi-resistance heading, which is spelled RESISTANCE and not
    // RESISTIVITY.
    EXPECT_THAT(mres.text, Not(HasSubstr("RESISTIVITY ELEMENTS")));
    EXPECT_THAT(mres.text, Not(HasSubstr("LEAKY ELEMENTS")));
    // Leaky: the selected boundary (the upper one of layer 2), whatever the selected layer.
    const auto leaky =
        run({"check", "arel", "laye 2", "lkup on", "range leak 1", "cont", "return", "return"});
    // The upper boundary of layer 2 is the bottom of layer 1, hence layer 1 in the heading
    // although layer 2 is selected.
    EXPECT_THAT(leaky.text, HasSubstr("LEAKY ELEMENTS;  LAYER=    1 BOUNDARY= BOTTOM\n"));
    EXPECT_THAT(leaky.text, HasSubstr("[l1]"));
    EXPECT_THAT(leaky.text, Not(HasSubstr("MULTI-RESISTANCE ELEMENTS")));
    EXPECT_THAT(leaky.text, Not(HasSubstr("RESISTIVITY ELEMENTS")));
}

TEST_F(AreaSinkCheck, SummaryCountsPerLayerSideAndBoundary) {
    run(arCheckModel());
    const auto r = run({"check", "arel", "summ", "return", "return"});
    // The lines must be adjacent, so layer faces without elements, such as the bottom of layer 1,
    // get no line. Boundary 2 is the one between layers 1 and 2.
    EXPECT_THAT(r.text,
                HasSubstr("AREL SUMMARY\n"
                          "TOTAL NUMBER OF AREA ELEMENTS                               :   3\n"
                          "  IN LAYER    1 WITH RESISTANCE SPECIFIED AT TOP            :   1\n"
                          "  IN LAYER    2 WITH MULTI-RESISTANCE SPECIFIED AT BOTTOM   :   1\n"
                          "  IN BOUNDARY    2 WITH LEAKAGE SPECIFIED                   :   1\n"
                          "MAXIMUM NUMBER OF AREA ELEMENTS                             :3000\n"));
}

TEST_F(AreaSinkCheck, ListingsOfARange) {
    run({"arel", "give", "0 0 10 0 10 10 0 10 0.5 [g1]", "20 0 30 0 30 20 20 20 0.25 [g2]",
         "return"});
    // The first "disc" comes before any range is set and must be refused. The range 1 to 5 then
    // asks for more than the two elements entered.
    const auto r = run({"check", "arel", "disc", "range give 1 5", "disc", "corn", "bval",
                        "range leak 1", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET THE RANGE FIRST+++"));
    EXPECT_THAT(r.text, HasSubstr("+++END ADDRESS OUT OF RANGE, THERE ARE      2 SUCH "
                                  "AREASINKS+++"));
    // Q is strength times area: 10 x 10 x 0.5 = 50 for [g1] and 10 x 20 x 0.25 = 50 for [g2]. QSUM
    // is the running total, 50 and then 100. Both are listed although the end address 5 was
    // reported as out of range.
    EXPECT_THAT(r.text, HasSubstr("GIVEN AREA ELEMENTS ON UPPER BOUNDARY OF LAYER    1\n"
                                  "NR,Q,QSUM    1   0.500000E+02  0.500000E+02 [g1]"));
    EXPECT_THAT(r.text, HasSubstr("NR,Q,QSUM    2   0.500000E+02  0.100000E+03 [g2]"));
    EXPECT_THAT(r.text, HasSubstr("NR    1  [g1]\n"
                                  " Z1,Z2    0.000000E+00  0.000000E+00    0.100000E+02  "
                                  "0.000000E+00\n"));
    EXPECT_THAT(r.text, HasSubstr("NR,STRENGTH/UNIT AREA    2  2.50000E-01 [g2]"));
    // No leaky element exists, so even start address 1 is too large.
    EXPECT_THAT(r.text, HasSubstr("+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH "
                                  "AREASINKS+++"));
}

TEST_F(AreaSinkCheck, HeaderLayerAndBox) {
    const auto r =
        run({"check", "arel", "laye 3", "laye x", "box 500", "box", "lkup on", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=CHECK; Layer=   1   Level=2    Routine=AREA "
                                  "ELMT CHECK   ///\n"
                                  "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL>"
                                  "<HELP><RETURN>\n"));
    // The header after the message still shows layer 3: a refused entry leaves the selected layer
    // unchanged.
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL COMMAND IN AREL-CHECK++\n"
                                  "\\\\\\  Module=CHECK; Layer=   3"));
    EXPECT_THAT(r.text, HasSubstr("BOX NUMBER TOO LARGE, THERE ARE ONLY "));
    // A box number past the layout gives the message and then a count of zero for the selected
    // layer, not an early return.
    EXPECT_THAT(r.text, HasSubstr("LAYER    3 BOX  500 NR. OF ELEMENTS:     0"));
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN AREL-CHECK+++"));
    EXPECT_THAT(r.text, HasSubstr("BOUNDARY FOR LEAKY ELEMENTS SET TO THE UPPER BOUNDARY OF "
                                  "THE AQUIFER"));
    // The setting is still in the record after both menus have returned.
    EXPECT_EQ(QvAr.arleakup, kTrue);
}

TEST_F(AreaSinkCheck, NoAreaSinksNoControlReport) {
    // Without elements the control report omits even its title, while the summary still prints its
    // total, followed directly by the maximum.
    const auto r = run({"check", "control", "arel", "summ", "return", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("CONTROL POINTS FOR AREA ELEMENTS")));
    EXPECT_THAT(r.text, HasSubstr("TOTAL NUMBER OF AREA ELEMENTS                               :"
                                  "   0\n"
                                  "MAXIMUM NUMBER OF AREA ELEMENTS"));
}

}  // namespace
}  // namespace zyfon::test
