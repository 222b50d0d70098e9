// The WELL-AREL menu and its boundary level: texts, refusals that keep the old values, and the
// system a well line builds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kWaParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++";

class WellAreaMenu : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvWa);
        run(twoLayerAquifer(40.0, 20.0));
        pushPolygon(rectangle(-500, -500, 500, 500), "field");
    }
    void TearDown() override {
        wareset();
        freshRecord(QvWa);
        ElementTest::TearDown();
    }
};

TEST_F(WellAreaMenu, HeaderAndSettings) {
    const auto r =
        run({"ware", "r0 3", "powe 4 2", "term 1", "fter 60", "far 3", "over 2", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\MODULE=WELL-AREL       LAYER=    1 LEVEL=1, ROUTINE=INPUT"
                                  "         ///\n<POLYGON>(/KEY)<LAYER><WELL><TERMS>(N)<FAR>(R)"
                                  "<FTERMS>(N)<APPROXIMATE>\n"));
    EXPECT_THAT(r.text, HasSubstr("+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD "
                                  "TO   60\nWHICH IS GREATER THAN THE MAXIMUM OF   50 THE NUMBER "
                                  "HAS BEEN SET TO\nTHE MAXIMUM :   50 +++"));
    EXPECT_EQ(QvWa.war0, 3.0);
    EXPECT_EQ(QvWa.wampower, 4);
    EXPECT_EQ(QvWa.wanpower, 2);
    EXPECT_EQ(QvWa.waorder, 1);
    EXPECT_EQ(QvWa.wanfar, 50);
    EXPECT_EQ(QvWa.warfar, 3.0);
    EXPECT_EQ(QvWa.waoverspec, 2.0);
}

// Values the kernel, the side arrays or the fit cannot take are refused with their range and what
// stays, and the old value stays; a word that is no number is an illegal command.
TEST_F(WellAreaMenu, SettingsThatWouldBreakTheKernelAreRefused) {
    const std::string powers =
        "+++POWERHALF MUST BE TWO DIFFERENT INTEGERS 1 TO 6; POWERS STAY   6   5+++";
    const std::string overfac = "+++OVERFAC MUST BE AT LEAST 1; OVERFAC STAYS  3.00000E+00+++";
    const std::string terms = "+++TERMS MUST LIE BETWEEN 1 AND 26; TERMS STAYS  11+++";
    const std::string illegal = "+++ILLEGAL COMMAND IN WAREL+++";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"powe 3 3", powers},
        {"powe 7 5", powers},
        {"powe 0 2", powers},
        {"r0 x", illegal},
        {"over 0", overfac},
        {"over 0.5", overfac},
        {"over 0.99", overfac},
        {"over x", illegal},
        {"term 40", terms},
        {"term 27", terms},
        {"term -3", terms},
        {"fter 0", "+++FTERMS MUST BE AT LEAST 1; FTERMS STAYS  15+++"},
        {"far 0", "+++FAR MUST LIE ABOVE 0; FAR STAYS  2.50000E+00+++"}};
    for (const auto& [line, message] : cases) {
        freshRecord(QvWa);
        const auto r = run({"ware", line, "return"});
        EXPECT_THAT(r.text, HasSubstr(line + "\n" + message + "\n")) << line;
        if (message != illegal) {
            EXPECT_THAT(r.text, Not(HasSubstr(" IN WAREL+++"))) << line;
        }
        EXPECT_EQ(QvWa.war0, 4.0) << line;
        EXPECT_EQ(QvWa.wampower, 6) << line;
        EXPECT_EQ(QvWa.wanpower, 5) << line;
        EXPECT_EQ(QvWa.waoverspec, 3.0) << line;
        EXPECT_EQ(QvWa.waorder, 10) << line;
        EXPECT_EQ(QvWa.wanfar, 15) << line;
        EXPECT_EQ(QvWa.warfar, 2.5) << line;
    }
}

// R0 beyond the largest argument the Bessel polynomials serve, and below the smallest whose
// corrections are numbers for every pair of powers (and 0 or less), is refused with the range; R0
// and the kernel stay as they were. The limits themselves are included.
TEST_F(WellAreaMenu, CutoffOutsideTheRangeOfTheBesselPolynomialsIsRefused) {
    const std::string message =
        "+++R0 MUST LIE BETWEEN 1E-25 AND 4.0 (BELOW, THE CUT-OFF'S CORRECTIONS\n"
        "   ARE NO NUMBERS; BEYOND, ITS BESSEL POLYNOMIALS DRIFT FROM K0 AND K1);\n"
        "   R0 STAYS  3.50000E+00+++";
    for (const char* line : {"r0 4.0001", "r0 4.5", "r0 5", "r0 10", "r0 40", "r0 1e300", "r0 0",
                             "r0 -2", "r0 9.9e-26", "r0 1e-26", "r0 1e-300"}) {
        freshRecord(QvWa);
        run({"ware", "poly field", "r0 3.5", "well", "10 20 100", "resi 100", "boun 1", "retu",
             "return"});
        ASSERT_EQ(QvWa.nwawells, 1);
        const double cm = QvWa.wacm;
        const double c0 = QvWa.wac0;
        const auto r = run({"ware", line, "return"});
        EXPECT_THAT(r.text, HasSubstr(message)) << line;
        EXPECT_EQ(QvWa.war0, 3.5) << line;
        EXPECT_EQ(QvWa.wacm, cm) << line;
        EXPECT_EQ(QvWa.wac0, c0) << line;
    }
    // At the smallest R0 the corrections of the powers in force, whose largest is 6, are numbers.
    for (const std::string r0 : {"4.0", "0.5", "1e-25"}) {
        freshRecord(QvWa);
        const auto r = run({"ware", "poly field", "r0 " + r0, "well", "10 20 100", "resi 100",
                            "boun 1", "retu", "return"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r0;
        EXPECT_EQ(QvWa.war0, std::stod(r0));
        EXPECT_TRUE(std::isfinite(QvWa.wacm) && std::isfinite(QvWa.wac0)) << r0;
    }
}

// A resistance of 1e-300 made every head NaN: a positive resistance outside 1e-30..1e30 is
// refused, the one given before stays for the boundaries that follow; 0 still closes the top.
// Each case also with the polygon and the well shifted by (1e5, -1e5).
TEST_F(WellAreaMenu, ResistanceOutsideItsRangeIsRefusedAndTheLastOneStays) {
    pushPolygon(rectangle(1e5 - 500, -1e5 - 500, 1e5 + 500, -1e5 + 500), "moved");
    const std::string message =
        "+++A RESISTANCE MUST LIE BETWEEN 1E-30 AND 1E30, OR BE 0 (NO LEAKAGE);\n"
        "   THE RESISTANCE STAYS  1.00000E+02+++";
    for (const auto& [key, well] :
         {std::pair{"field", "10 20 100"}, {"moved", "100010 -99980 100"}}) {
        for (const char* line : {"resi 1e-300", "resi 9.9e-31", "resi 1.01e30", "resi 1e300"}) {
            freshRecord(QvWa);
            const auto r = run({"ware", std::string("poly ") + key, "well", well, "resi 100", line,
                                "boun 1", "retu", "return"});
            EXPECT_THAT(r.text, HasSubstr(message)) << line << " " << key;
            ASSERT_EQ(QvWa.nwawells, 1) << line << " " << key;
            EXPECT_EQ(QvWa.waresb[1], 100.0) << line << " " << key;
            EXPECT_TRUE(std::isfinite(QvWa.wastrength[1])) << line << " " << key;
        }
        freshRecord(QvWa);
        const auto r = run({"ware", std::string("poly ") + key, "well", well, "resi 1e30", "boun 1",
                            "retu", "return"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << key;
        ASSERT_EQ(QvWa.nwawells, 1) << key;
        EXPECT_EQ(QvWa.waresb[1], 1e30) << key;
        EXPECT_TRUE(std::isfinite(QvWa.wastrength[1])) << key;
        // 1e-30 lies within the range; its leakage factor, 1.4e-14, is far below the well's
        // radius, which refuses the well.
        freshRecord(QvWa);
        const auto small = run({"ware", std::string("poly ") + key, "well", well, "resi 1e-30",
                                "boun 1", "retu", "return"});
        EXPECT_THAT(small.text, Not(HasSubstr("+++A RESISTANCE MUST LIE"))) << key;
        EXPECT_THAT(small.text, HasSubstr("+++THE WELL RADIUS MUST BE AT MOST")) << key;
        EXPECT_EQ(QvWa.nwawells, 0) << key;
    }
}

TEST_F(WellAreaMenu, WellBeforeAnyPolygonIsRefused) {
    // Without polygons no selection of an earlier visit can stand.
    bnclear();
    const auto r = run({"ware", "well", "0 0 100", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET THE BOUNDING POLYGON OF THE ELEMENT FIRST+++"));
    EXPECT_EQ(QvWa.nwawells, 0);
}

TEST_F(WellAreaMenu, TwoLeakyBoundariesGiveFourBesselWells) {
    const auto r = run({"ware", "poly field", "well", "10 20 100", "resi 100", "boun 1", "boun 2",
                        "retu", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvWa.nwawells, 4);
    EXPECT_TRUE(isTrue(QvWa.lwatopb[1]) && isTrue(QvWa.lwatopb[2]));
    EXPECT_FALSE(isTrue(QvWa.lwatopb[3]) || isTrue(QvWa.lwatopb[4]));
    EXPECT_EQ(QvWa.warw[1], 0.3);
    EXPECT_EQ(QvWa.iwabound[3], 2);
    EXPECT_EQ(wanelements(), 1);
}

// A word in the radius's place is the radius when the whole word is a number and the label when it
// is one; anything else (a radius with a slip, or with the label glued on) refuses the well line
// with the menu's message, where it was dropped without one, and the next line is a well line.
TEST_F(WellAreaMenu, AWordInTheRadiusPlaceIsANumberOrTheLabel) {
    const auto r = run({"ware", "poly field", "well", "10 20 100 0.3x", "10 20 100 0.3x [W]",
                        "10 20 100 0.3[W]", "10 20 100 0.2 [W]", "resi 100", "boun 1", "boun 2",
                        "retu", "return"});
    std::size_t refusals = 0;
    for (std::size_t at = r.text.find(kWaParameters); at != std::string::npos;
         at = r.text.find(kWaParameters, at + 1)) {
        ++refusals;
    }
    EXPECT_EQ(refusals, 3u) << r.text;
    ASSERT_EQ(QvWa.nwawells, 4);
    EXPECT_EQ(QvWa.warw[1], 0.2);
}

TEST_F(WellAreaMenu, BoundaryLevelRefusals) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"boun 2", "boun 4", "retu"}, "+++BOUNDARIES MUST BE ENTERED IN ASCENDING ORDER"},
        {{"retu"}, kWaParameters},
        // Confined at boundary 1: the layer above the system does not exist.
        {{"resi 0", "boun 1", "retu"}, kWaParameters},
        // A given resistance of 0 inside the system.
        {{"resi 100", "boun 1", "resi 0", "boun 2", "retu"},
         "+++THE RESISTIVITY MUST BE SPECIFIED PRIOR TO ENTERING WARELS+++"},
        {{"boun 1", "boun 2", "boun 3", "boun 4", "boun 5", "retu"},
         "+++THE MAXIMUM NUMBER OF BOUNDARIES SUPPORTED IS      4 +++"},
        {{"poly nokey", "retu"}, "+++POLYGON WITH KEY nokey"},
    };
    for (const Case& c : cases) {
        freshRecord(QvWa);
        const auto r = run(std::vector<std::string>{"ware", "poly field", "well", "0 0 100"} +
                           c.lines + std::vector<std::string>{"return"});
        EXPECT_THAT(r.text, HasSubstr(c.message)) << c.lines.front();
    }
}

// A boundary outside 1..6 is refused on its own line; the well goes on and is made from the
// boundaries given after it.
TEST_F(WellAreaMenu, BoundaryOutsideTheRangeIsRefusedOnItsLine) {
    for (const std::string line : {"boun 7", "boun 0"}) {
        freshRecord(QvWa);
        const auto r = run({"ware", "poly field", "well", "0 0 100", "resi 100", line, "boun 1",
                            "retu", "return"});
        const std::string message = "+++BOUNDARY MUST LIE BETWEEN 1 AND 6; NO BOUNDARY ENTERED+++";
        const auto refused = r.text.find(message, r.text.find(line));
        ASSERT_NE(refused, std::string::npos) << line;
        EXPECT_LT(refused, r.text.find("boun 1")) << line;
        EXPECT_EQ(r.text.find(message, refused + 1), std::string::npos) << line;
        EXPECT_THAT(r.text, Not(HasSubstr(kWaParameters))) << line;
        EXPECT_EQ(QvWa.nwawells, 1) << line;
    }
}

// A system whose top aquifer is layer 2: the well's aquifer is counted from that top.
TEST_F(WellAreaMenu, SystemStartingAtTheSecondLayer) {
    const auto r = run({"ware", "laye 2", "poly field", "well", "0 0 100 0.2", "resi 50", "boun 2",
                        "retu", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvWa.nwawells, 1);
    EXPECT_EQ(QvWa.iwaelement[1], 2);
    EXPECT_EQ(QvWa.iwabound[1], 2);
    // One aquifer of T = 25 x 25 under c = 50: mu = 1/sqrt(T c), strength -F/(2 pi x W'(x)).
    const double t = 25.0 * 25.0;
    const double mu = 1.0 / std::sqrt(t * 50.0);
    EXPECT_TRUE(near("omega", QvWa.waomega[1], mu, 1e-12));
    const double x = 0.2 * mu;
    const double f = 100.0 / (0.2 * mu * bwk1(x));
    EXPECT_TRUE(
        near("strength", QvWa.wastrength[1], -f / (2.0 * std::numbers::pi * x * bwk1b(x)), 1e-12));
    // A well of layer 1 on that system lies outside it.
    const auto outside =
        run({"ware", "laye 1", "well", "0 0 100", "resi 50", "boun 2", "retu", "return"});
    EXPECT_THAT(outside.text, HasSubstr(kWaParameters));
    EXPECT_EQ(QvWa.nwawells, 1);
}

TEST_F(WellAreaMenu, DrawSwitches) {
    const auto r = run({"ware", "draw on", "draw bott off", "return"});
    EXPECT_THAT(r.text, HasSubstr("Drawing of WARELS at the top enabled\nDrawing of WARELS at the "
                                  "bottom enabled"));
    EXPECT_TRUE(isTrue(QvWa.lwadraw));
    EXPECT_TRUE(isTrue(QvWa.lwadrawtop));
    EXPECT_FALSE(isTrue(QvWa.lwadrawbottom));
}

}  // namespace
}  // namespace zyfon::test
