// The DOUBLET check: the header at the last layer, ranges counted within the layer, the
// listings, TEST and the summary. The control reports need solved doublets: the wet and the dry
// sides' reports are tested with the solved models (doublet_models_test.cpp).
#include "engine/elements/doublet/doublet_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_record.h"
#include "tests/check/check_fixture.h"
#include "tests/elements/doublet/fresh_doublets.h"

namespace zyfon::test {
namespace {

// Drives the doublet check through scripted command lines and compares its transcript, error lines
// and the global doublet record with the expected values. Set-up and tear-down both empty that
// record and reset the check, since the tests share them. A helper fills the record with doublets
// whose coordinates and side values tell which one a listing shows, and another builds the header
// that the check prints between commands.
class DoubletCheck : public CheckTest {
  protected:
    void SetUp() override {
        CheckTest::SetUp();
        freshDoublets();
        dbcheckreset();
    }
    // The doublets and the check are cleared before the base fixture goes, in the reverse order of
    // SetUp.
    void TearDown() override {
        freshDoublets();
        dbcheckreset();
        CheckTest::TearDown();
    }
    // Doublets in the given layers along y = 1, 2, ...; side properties k+ = 10 + i, k- = 20 + i.
    static void doublets(const std::vector<int>& layers) {
        for (std::size_t n = 0; n < layers.size(); ++n) {
            const double y = static_cast<double>(n + 1);
            // Order 2 times overspecification 1 gives the 2 control points. The distinct y keeps a
            // doublet from being dropped as a repetition.
            const int i = dbstore({0.0, y}, {10.0, y}, layers[n], 2, 1, 2);
            // A failed assertion leaves only this helper; the calling test goes on.
            ASSERT_GT(i, 0);
            // Here i is the number in the whole list, not in the layer, so a listed 12 names
            // doublet 2 whatever its layer.
            QvDb.kLeft[i] = 10.0 + i;
            QvDb.kRight[i] = 20.0 + i;
        }
    }
    static std::string header(int layer) {
        // The blanks before the number are fixed, so the text suits one-digit layers.
        return "\\\\\\  Module=CHECK; Layer=   " + std::to_string(layer) +
               "   Level=2    Routine=DOUBLET CHECK     ///\n"
               "<SUMMARY><LAYER>(NR)<RANGE>(nr1)[nr2]<HELP><RETURN><PROPERTIES><NODES>\n"
               "<CONTROL>\n";
    }
};

TEST_F(DoubletCheck, HeaderShowsTheLastLayerInUse) {
    aqputlayer(3, -40.0, 10.0, 10.0, 0.3, kTrue);
    const auto r = check({"doub"});
    EXPECT_THAT(r.text, HasSubstr("doub\n" + header(3)));
}

TEST_F(DoubletCheck, RangesCountTheDoubletsOfTheLayer) {
    aqputlayer(2, -40.0, 10.0, 10.0, 0.3, kTrue);
    doublets({2, 1, 2, 2});
    // Layer 2 holds doublets 1, 3 and 4, so a start of 5 and an end of 7 both exceed its 3; the
    // later ranges are accepted.
    const auto r =
        check({"doub", "rang 5", "rang 2 7", "rang 2", "node", "node", "laye 1", "rang 1", "prop"});
    EXPECT_THAT(errors(r),
                ElementsAre("+++START ADDRESS OUT OF RANGE, THERE ARE      3 SUCH DOMAINS+++",
                            "+++END ADDRESS OUT OF RANGE, THERE ARE      3 SUCH DOMAINS+++"));
    // Number 2 of layer 2 is the third doublet of the list, listed by each NODE.
    const std::string node =
        "start node:  0.00000D+00  3.00000D+00 end node:  1.00000D+01  "
        "3.00000D+00";
    EXPECT_EQ(lineAfter(r, "node"), node);
    EXPECT_THAT(r.text, HasSubstr("node\n" + node + "\n" + header(2) + "node\n" + node + "\n"));
    // In layer 1 number 1 is the second doublet.
    EXPECT_EQ(lineAfter(r, "prop"), "k+,h+,b+:   1.20000D+01  0.00000D+00  0.00000D+00");
    EXPECT_EQ(lineAfter(r, "prop", 2), "k-,h-,b-:   2.20000D+01  0.00000D+00  0.00000D+00");
    EXPECT_EQ(lineAfter(r, "prop", 3), "aq-jump :   0.00000D+00");
}

TEST_F(DoubletCheck, ListingsAndControlNeedARange) {
    doublets({1});
    const auto r = check({"doub", "prop", "cont", "node"});
    // One error per command, in order: CONTROL answers with the parameters message, the two
    // listings with the range message.
    EXPECT_THAT(errors(r), ElementsAre("+++YOU MUST SET THE RANGE FIRST+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++",
                                       "+++YOU MUST SET THE RANGE FIRST+++"));
}

TEST_F(DoubletCheck, TestWritesOneCoefficientInsideTheTableOnly) {
    doublets({1, 1});
    const auto r = check({"doub", "test 7 2.5", "test 0 1", "test 18001 1"});
    // Each doublet has 6 coefficient places, so address 7 is (2 - 1) * 6 + 1, the first of doublet
    // 2. The 3000 slots end at 18000, which puts 18001 one past the table.
    EXPECT_EQ(QvDb.strength[2][0], 2.5);
    EXPECT_EQ(QvDb.strength[1][0], 0.0);
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++"));
}

TEST_F(DoubletCheck, SummaryCountsPerLayer) {
    aqputlayer(2, -40.0, 10.0, 10.0, 0.3, kTrue);
    clearText();
    dbchecksummary();
    EXPECT_EQ(text(),
              "DOUBLET SUMMARY:\nTOTAL NUMBER OF ELEMENTS :      0\n"
              "NUMBER OF ELEMENTS IN LAYER    1 EQUALS      0\n"
              "NUMBER OF ELEMENTS IN LAYER    2 EQUALS      0\n");
    doublets({2, 1, 2});
    clearText();
    dbchecksummary();
    EXPECT_THAT(text(), HasSubstr("TOTAL NUMBER OF ELEMENTS :      3\n"
                                  "NUMBER OF ELEMENTS IN LAYER    1 EQUALS      1\n"
                                  "NUMBER OF ELEMENTS IN LAYER    2 EQUALS      2\n"));
    // With the text cleared first, output from either the reset or the control report on an empty
    // record would fail the test.
    clearText();
    dbreset();
    dbcheckcontrol(0);
    EXPECT_EQ(text(), "");
}

}  // namespace
}  // namespace zyfon::test
