// The AREL menu: headers, both element forms of every kind, placement, defaults, DRAW and LKUP
// reports, refusals (missing values, resistances, coinciding, crossing and flat corners, the
// control point), the sense of a dart, the limit, RESET during a visit, and the layout records and
// drawing of what was entered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_influence.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/numerics/polygon_shape.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kArParameters = "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++";

// EveryKindInBothForms checks the thickness default the program starts with, which holds only in
// a fresh process: the menu's defaults are kept for the whole run, so the fixture types them back
// before each test, and after it for the tests that come next (entering a thickness makes it the
// default of its boundary).
class ArelMenu : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        restoreAreaSinkDefaults();
        resetModel();
        clearElements();
        clearText();
    }
    void TearDown() override {
        restoreAreaSinkDefaults();
        ElementTest::TearDown();
    }
};

int arOccurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(ArelMenu, Headers) {
    const auto r = run({"arel", "give", "resi", "mres", "leak", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=AREA ELEMENT; Layer=   1       Level=1   "
                                  "Routine=INPUT  ///\n"
                                  "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<GIVEN>"
                                  "<RESISTANCE><MRESIST.><LEAK>\n"
                                  "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<ON>/<OFF>]"
                                  "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>\n"
                                  "<THICKNESS>(H)<POROSITY>(n)<HELP><RESET><RETURN>"
                                  "[<RARFAR>(R)][<RARTOL>(R)]\n"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\Module=AREA ELEMENT;Top Layer= 1 Level=1 Routine="
                                  "AREL GIVEN            ///\n"
                                  "(X1,Y1 X2,Y2 X3,Y3 X4,Y4 SIGMA)[[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr("Routine=AREL RESISTANCE       ///\n"
                                  "(X1,Y1 X2,Y2 X3,Y3 X4,Y4,RESISTANCE,HEAD)[THICKNESS]"
                                  "[[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr("Routine=AREL MULTI-RESISTANCE ///\n"
                                  "(X1,Y1 X2,Y2 X3,Y3 X4,Y4,RES1,RES2,S.HEAD,HD1,HD2)[THICK]"
                                  "[[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\Module=AREA ELEMENT;Bot Layer= 1 Level=1 Routine="
                                  "AREL LEAKY            ///\n"
                                  "(X1,Y1 X2,Y2 X3,Y3 X4,Y4 RESISTANCE)[POROSITY][[LABEL]]"
                                  "<COMMAND>\n"));
}

TEST_F(ArelMenu, EveryKindInBothForms) {
    run({"arel",
         "give",
         "0 0 10 0 10 10 0 10 0.5 [g]",
         "0 0",
         "10 0",
         "10 10",
         "0 10",
         "0.5 [g]",
         "resi",
         "0 0 10 0 10 10 0 10 100 12",
         "0 0",
         "10 0",
         "10 10",
         "0 10",
         "100 12 2.5 [r]",
         "mres",
         "0 0 10 0 10 10 0 10 1 2 3 4 5 6",
         "leak",
         "0 0 10 0 10 10 0 10 50 0.2 [l]",
         "return"});
    ASSERT_EQ(QvAr.nar, 6);
    EXPECT_EQ(QvAr.arnumgiven[1][1], 2);
    EXPECT_EQ(QvAr.arnumres[1][1], 2);
    EXPECT_EQ(QvAr.arnummres[1][1], 1);
    EXPECT_EQ(QvAr.arnumleak[1], 1);
    for (const int i : {1, 2}) {
        EXPECT_EQ(QvAr.arsigma[i], 0.5f);
        EXPECT_EQ(QvAr.arlabel[i].view(), "[g]             ");
        EXPECT_EQ(QvAr.arthick[i], 1.0f);
    }
    EXPECT_EQ(QvAr.arres[3][0], 100.0f);
    EXPECT_EQ(QvAr.arhead[3][0], 12.0f);
    EXPECT_EQ(QvAr.arhead[3][1], 12.0f);
    EXPECT_EQ(QvAr.arthick[3], 1.0f);  // the default thickness
    EXPECT_EQ(QvAr.arthick[4], 2.5f);
    EXPECT_EQ(QvAr.arlabel[4].view(), "[r]             ");
    // The thickness entered last became the default of the boundary.
    EXPECT_EQ(QvAr.arthick[5], 6.0f);
    EXPECT_EQ(QvAr.arres[5][0], 1.0f);
    EXPECT_EQ(QvAr.arres[5][1], 2.0f);
    EXPECT_EQ(QvAr.arsephead[5], 3.0f);
    EXPECT_EQ(QvAr.arhead[5][0], 4.0f);
    EXPECT_EQ(QvAr.arhead[5][1], 5.0f);
    EXPECT_EQ(QvAr.arres[6][0], 50.0f);
    EXPECT_EQ(QvAr.arpor[6], 0.2f);
    EXPECT_EQ(QvAr.arside[6], 1);
    // The leaky element on the bottom of layer 1 brought layer 2 into use.
    EXPECT_GE(aqnlayers(), 2);
    // RETU prepared every new element: corner 2 at 10 from corner 1, local area 2.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FLOAT_EQ(QvAr.artrap1[i] + QvAr.artrap2[i], 2.0f) << "element " << i;
        EXPECT_EQ(QvAr.arzc[i], ComplexF(5.0f, 5.0f));
    }
}

TEST_F(ArelMenu, BadLinesStoreNothing) {
    struct Case {
        std::string kind;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"give", "0 0 10 0 10 10 0 10"},            // no strength
        {"give", "0 0 10 0 10 10 0 10 x"},          // strength no number
        {"resi", "0 0 10 0 10 10 0 10 100"},        // no head
        {"resi", "0 0 10 0 10 10 0 10 0 12"},       // resistance 0
        {"resi", "0 0 10 0 10 10 0 10 -5 12"},      // negative resistance
        {"resi", "0 0 10 0 10 10 0 10 5 12 abc"},   // neither a number nor a label
        {"mres", "0 0 10 0 10 10 0 10 1 0 3 4 5"},  // second resistance 0
        {"leak", "0 0 10 0 10 10 0 10 0"},          // leaky resistance 0
        {"give", "0 0 10 0 10 0 0 10 1"},           // corners 2 and 3 coincide
        {"give", "0 0 0 0 10 10 0 10 1"},           // corners 1 and 2 coincide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + ": " + c.line);
        batch::headless().clearTranscript();
        const auto r = run({"arel", c.kind, c.line, "return"});
        EXPECT_EQ(QvAr.nar, 0);
        EXPECT_EQ(arOccurrences(r.text, kArParameters), 1);
        EXPECT_THAT(r.text, Not(HasSubstr("nan")));
    }
}

TEST_F(ArelMenu, CrossingAndFlatQuadrilateralsAreRefusedForEveryKind) {
    // The corners, then each kind's values; every case also far from the origin.
    const std::vector<std::vector<double>> corners = {
        {0, 0, 100, 100, 100, 0, 0, 100},  // bow tie: its halves cancel
        {0, 0, 100, 60, 100, 0, 0, 100},   // lopsided bow tie, centroid in one lobe
        {0, 0, 100, 0, 200, 0, 300, 0},    // corners on a line
        {0, 0, 100, 0, 100, 0.0001, 0, 0.0001},
    };
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"give", "1"}, {"resi", "5 12"}, {"mres", "1 2 3 4 5"}, {"leak", "50"}};
    for (const auto& c : corners) {
        for (const Complex by : {Complex(0, 0), Complex(1e5, -1e5)}) {
            std::string line;
            for (std::size_t k = 0; k < c.size(); k += 2) {
                line += std::to_string(c[k] + by.real()) + " " +
                        std::to_string(c[k + 1] + by.imag()) + " ";
            }
            for (const auto& [kind, values] : kinds) {
                SCOPED_TRACE(kind + ": " + line);
                clearText();
                const auto r = run({"arel", kind, line + values, "return"});
                EXPECT_EQ(arOccurrences(r.text, kArParameters), 1);
                EXPECT_EQ(QvAr.nar, 0);
                EXPECT_EQ(arngiven() + arnresistance() + arnmres() + arnleaky(), 0);
            }
        }
    }
}

TEST_F(ArelMenu, ControlPointOutsideRefusesHeadDependentKindsOnly) {
    // A chevron: the mean of its corners, (5, 5.5), lies outside it.
    const std::string chevron = "5 0 10 10 5 2 0 10 ";
    const auto r = run({"arel", "resi", chevron + "5 12", "give", chevron + "1", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++CONTROL POINT OF AREA ELEMENT OUTSIDE BOUNDARY\n"
                                  "   LAST ENTRY VOID+++"));
    ASSERT_EQ(QvAr.nar, 1);
    EXPECT_EQ(QvAr.arkind[1], 1);
    // The stored chevron extracts its area, 10, at the rate 1: from 30 sizes away it is a well
    // of 10 to within 1 % (its centroid lies 0.6 from the corners' mean), whichever the sense of
    // its corners was and although that mean lies outside it.
    const Complex centre(QvAr.arzc[1]);
    for (const Complex z : {Complex(300, 100), Complex(-200, -250)}) {
        const Complex well = -(10.0 / (2.0 * std::numbers::pi)) / (z - centre);
        const Complex w(ardischargelayer(1, ComplexF(z)));
        EXPECT_LT(std::abs(w - well), 1e-2 * std::abs(well)) << w << " against " << well;
    }
}

TEST_F(ArelMenu, ADartActsAsTheSameDartEnteredTheOtherWay) {
    // The dart's mean (27.5, 27.5) lies outside it; infiltration must raise the head.
    const std::vector<std::string> model = {"aquifer", "perm 10",   "thic 20",    "base 0",
                                            "return",  "reference", "5000 0 100", "return"};
    double heads[2] = {0.0, 0.0};
    const std::string darts[2] = {"0 0 100 0 10 10 0 100 -0.001", "0 0 0 100 10 10 100 0 -0.001"};
    for (int k = 0; k < 2; ++k) {
        resetModel();
        clearElements();
        run(model + std::vector<std::string>{"arel", "give", darts[k], "return", "solve"});
        heads[k] = mnhead(1, {20, 20});
        // Both store the corners counter-clockwise.
        EXPECT_GT(polygonsignedarea(
                      std::array<Complex, 4>{Complex(QvAr.arz[1][0]), Complex(QvAr.arz[1][1]),
                                             Complex(QvAr.arz[1][2]), Complex(QvAr.arz[1][3])}),
                  0.0);
    }
    EXPECT_GT(heads[0], 100.0);
    EXPECT_NEAR(heads[0], heads[1], 1e-6);
}

TEST_F(ArelMenu, DrawSwitchesAndTheirReport) {
    const auto r = run({"arel", "draw", "draw on", "draw off", "draw resi bott on", "return"});
    EXPECT_EQ(arOccurrences(r.text, "DRAWING OF AREA ELEMENTS DISABLED"), 2);
    EXPECT_EQ(arOccurrences(r.text, " ENABLED"), 9);
    EXPECT_THAT(r.text,
                HasSubstr("DRAWING OF MULTI-RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED\n"));
    for (int k = 0; k < QvArRecord::kDrawSwitches; ++k) {
        EXPECT_EQ(QvAr.ardrawon[static_cast<std::size_t>(k)], k == 3 ? kTrue : kFalse);
    }
}

TEST_F(ArelMenu, LeakyPlacementAndItsReport) {
    const auto r = run({"arel", "lkup", "lkup on", "layer 3", "lkup off", "leak",
                        "0 0 10 0 10 10 0 10 50", "return"});
    EXPECT_THAT(r.text,
                HasSubstr("LEAKY ELEMENTS WILL BE ENTERED AT THE LOWER BOUNDARY OF THE AQUIFER"));
    EXPECT_THAT(r.text,
                HasSubstr("LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER"));
    ASSERT_EQ(QvAr.nar, 1);
    EXPECT_EQ(QvAr.arside[1], 3);
    EXPECT_GE(aqnlayers(), 4);
}

TEST_F(ArelMenu, LeakyAtTheTopOfLayerOneWarnsOnceAndGoesToTheBottom) {
    const auto r = run({"arel", "lkup on", "leak", "0 0 10 0 10 10 0 10 50",
                        "20 0 30 0 30 10 20 10 50", "return"});
    EXPECT_EQ(arOccurrences(r.text,
                            "+++THE CURRENT LAYER NUMBER IS 1; LEAKY ELEMENTS CAN BE "
                            "ONLY AT THE BOTTOM\n"
                            "   ELEMENTS WILL BE ENTERED AT THE BOTTOM+++"),
              1);
    EXPECT_EQ(QvAr.arnumleak[1], 2);
}

TEST_F(ArelMenu, ResetDuringAVisitPreparesTheNewElements) {
    run({"arel", "give", "0 0 10 0 10 10 0 10 1", "return"});
    run({"arel", "rese", "yes", "give", "0 0 20 0 20 20 0 20 1", "return"});
    ASSERT_EQ(QvAr.nar, 1);
    EXPECT_EQ(QvAr.arzc[1], ComplexF(10.0f, 10.0f));
    EXPECT_FLOAT_EQ(QvAr.arscale[1], 400.0f * QvAr.arrtwopi * 0.5f);
}

TEST_F(ArelMenu, SettingsAndANonNumericLayer) {
    run({"arel", "rart 0.01", "rarf 2", "sbfa 3", "layer 2", "layer x", "bott", "give",
         "0 0 10 0 10 10 0 10 1", "return"});
    EXPECT_EQ(QvAr.artol, 0.01f);
    EXPECT_EQ(QvAr.arfarfac, 2.0f);
    EXPECT_EQ(QvAr.arsbfar, 1.5f);
    ASSERT_EQ(QvAr.nar, 1);
    EXPECT_EQ(QvAr.arlayer[1], 2);
    EXPECT_EQ(QvAr.arside[1], 2);
    EXPECT_EQ(QvAr.arnumgiven[2][2], 1);
}

TEST_F(ArelMenu, TheLimitRefusesTheNextElement) {
    QvAr.nar = QvArRecord::kMaxElements;
    const auto r = run({"arel", "give", "0 0 10 0 10 10 0 10 1", "return"});
    EXPECT_THAT(r.text,
                HasSubstr("+++NUMBER OF ELEMENTS EXCEEDS MAX. (3000); LAST ENTRY VOID +++"));
    EXPECT_EQ(QvAr.nar, QvArRecord::kMaxElements);
    QvAr.nar = 0;
}

TEST_F(ArelMenu, LayoutRecordsAndDrawingFollowTheSwitches) {
    run({"arel", "give", "0 0 1 0 1 1 0 1 1", "return"});
    EXPECT_TRUE(arlayoutlines(1).empty());
    run({"arel", "draw give top on", "return"});
    const std::vector<std::string> lines = arlayoutlines(1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "\"arel given\" \"\" 5");
    EXPECT_EQ(lines[1], "  0.00000E+00  0.00000E+00");
    EXPECT_EQ(lines[2], "  1.00000E+00  0.00000E+00");
    EXPECT_EQ(lines[5], lines[1]);
    EXPECT_TRUE(arlayoutlines(2).empty());
}

TEST_F(ArelMenu, RemovedLeakyAndGivenElementsAreNoUnknowns) {
    run({"aquifer", "layer 2", "return", "arel", "give", "0 0 10 0 10 10 0 10 1", "resi",
         "0 0 10 0 10 10 0 10 5 12", "leak", "0 0 10 0 10 10 0 10 5", "return"});
    EXPECT_EQ(arnunknowns(), 2);
    EXPECT_EQ(arngiven(), 1);
    EXPECT_EQ(arnresistance(), 1);
    EXPECT_EQ(arnleaky(), 1);
    arclear();
    EXPECT_EQ(QvAr.nar, 0);
    EXPECT_EQ(arnunknowns(), 0);
}

}  // namespace
}  // namespace zyfon::test
