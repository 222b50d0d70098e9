// The manual Bessel-well level, EXACT mode of the WELL-AREL module, the Bessel-well check menu
// and the solution block: texts, refusals that keep the old values, and an exact round trip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/check/check_fields.h"
#include "engine/elements/besselwell/besselwell_check.h"
#include "engine/elements/besselwell/besselwell_exchange.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_influence.h"
#include "engine/elements/besselwell/besselwell_io.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/polygon_store.h"
#include "files/solution_fixture.h"
#include "tests/model/model_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kBwBadLine = "+++ILLEGAL OR MISSING PARAMETERS IN BESSELWELL+++";

int bwOccurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

class BesselWellMenu : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        fresh();
        // One aquifer, T = 100.
        run({"aquifer", "layer 1", "perm 1", "thic 100", "base 0", "return"});
    }
    void TearDown() override {
        // The manual input's side (TOP or BOTTOM) is kept for the whole run: back to the top,
        // the side a run starts on.
        run({"ware", "manu", "top", "retu", "return"});
        fresh();
        test::SolutionFileTest::TearDown();
    }
    static void fresh() {
        wareset();
        freshRecord(QvWa);
        freshRecord(QvBw);
        bwcheckreset();
        bnreset();
        aqreset();
    }
    // The element by hand: lambda 20, the triangle (-30, 0), (30, 0), (0, 60), the well inside
    // at (5, 20).
    static batch::RunResult manualElement() {
        return run({"ware", "manu", "top", "lamb 20", "boun", "-30 0", "30 0", "0 60", "give",
                    "5 20 100 0.3", "retu", "return"});
    }
};

TEST_F(BesselWellMenu, ManualLevelTextsAndElements) {
    const auto r = run({"ware",        "manu",  "give", "1 2 3", "boun", "lamb 100",
                        "boun",        "-30 0", "30 0", "40 0",  "give", "5 20 100 0.3",
                        "boun",        "-30 0", "30 0", "0 60",  "give", "5 20 100 0.3",
                        "5 20 50 0.2", "bott",  "retu", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\Module=WELL-AREL/Manual   TopLayer=   1 Level=2  "
                                  "Routine=input   ///\n<AUTO><LAMBDA>(LAMBDA)<GIVEN><BOUNDARY>"
                                  "<TOP><BOTTOM><FAR>(RADIUS/L,NR.TERMS)\n"));
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET A VALUE FOR Lambda=1/omega FIRST+++"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\Module=WELL-AREL   Top Layer=    1 Level=1, "
                                  "Routine=BOUNDARY INPUT///\n(X,Y)<COMMAND><RETURN>"));
    // Three corners on one line enclose nothing: the boundary is void and the well refused.
    EXPECT_THAT(r.text, HasSubstr("+++THE    3 CORNERS OF THE BOUNDARY ENCLOSE NO AREA (IT NEEDS 3 "
                                  "AT LEAST\n   THAT DO NOT LIE ON ONE LINE); THE BOUNDARY IS "
                                  "VOID+++"));
    EXPECT_EQ(bwOccurrences(r.text, "+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++"), 2);
    EXPECT_THAT(r.text, HasSubstr("/Manual   BotLayer="));
    const QvBwRecord& b = QvBw;
    EXPECT_EQ(b.omegain, static_cast<double>(1.0f / 100.0f));
    // Two elements on the one boundary (counter-clockwise as typed).
    ASSERT_EQ(b.nbw, 2);
    for (std::size_t e = 0; e < 2; ++e) {
        EXPECT_EQ(b.nside[e], 3);
        EXPECT_EQ(b.node[e][1], Complex(30.0, 0.0));
        EXPECT_EQ(b.node[e][2], Complex(0.0, 60.0));
        EXPECT_EQ(b.node[e][3], b.node[e][0]);
        EXPECT_EQ(b.bwattach[e][0], 1);
        EXPECT_TRUE(isTrue(b.bwinlayer[e][0]));
        EXPECT_TRUE(isTrue(b.wellin[e]));
    }
    EXPECT_EQ(b.bwcount[0][0], 2);
    EXPECT_EQ(b.qbw[1], 50.0f);
    EXPECT_EQ(b.rbw[1], 0.2f);
    // RETURN after the new elements ran the set-up: S = Q / (2 pi x W'(x)), W' = -K1 near the
    // well.
    const double x = 0.3 * static_cast<double>(1.0f / 100.0f);
    EXPECT_NEAR(b.sbw[0], -100.0 / (2.0 * std::numbers::pi * x * std::cyl_bessel_k(1.0, x)), 1e-5);
}

// A boundary of fewer than three corners is void and the well given to it refused, also when it
// replaces a boundary that had elements; a corner on the one before (or closing on the first) is
// refused as the POLYGON menu refuses it. Nothing is stored for any of them.
TEST_F(BesselWellMenu, BoundariesThatEncloseNoAreaAreRefused) {
    for (const std::vector<std::string>& corners : {std::vector<std::string>{},
                                                    {"-30 0"},
                                                    {"-30 0", "30 0"},
                                                    {"-30 0", "30 0", "30 0"},
                                                    {"-30 0", "30 0", "-30 0"}}) {
        freshRecord(QvBw);
        std::vector<std::string> lines{"ware", "manu", "lamb 20", "boun"};
        lines.insert(lines.end(), corners.begin(), corners.end());
        lines.insert(lines.end(), {"give", "5 20 100 0.3", "retu", "return"});
        const auto r = run(lines);
        EXPECT_THAT(r.text, HasSubstr("CORNERS OF THE BOUNDARY ENCLOSE NO AREA (IT NEEDS 3"));
        EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++"));
        EXPECT_EQ(QvBw.nbw, 0) << corners.size();
        EXPECT_EQ(QvBw.ncorner, 0) << corners.size();
    }
    const auto r = run({"ware", "manu", "lamb 20", "boun", "-30 0", "30 0", "30 0", "-30 0", "0 60",
                        "0 60", "give", "5 20 100 0.3", "retu", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++LAST NODE ENTERED, AT   3.00000D+01  0.00000D+00 COINCIDES\n"
                                  "   WITH NODE NUMBER      2; PLEASE RE-ENTER+++"));
    EXPECT_THAT(r.text, HasSubstr("WITH NODE NUMBER      1; PLEASE RE-ENTER+++"));
    EXPECT_THAT(r.text, HasSubstr("WITH NODE NUMBER      3; PLEASE RE-ENTER+++"));
    ASSERT_EQ(QvBw.nbw, 1);
    EXPECT_EQ(QvBw.nside[0], 3);
    // A new boundary of two corners takes the place of that one: the next well is refused.
    const auto again =
        run({"ware", "manu", "boun", "-30 0", "30 0", "give", "5 20 100 0.3", "retu", "return"});
    EXPECT_THAT(again.text, HasSubstr("+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++"));
    EXPECT_EQ(QvBw.nbw, 1);
}

// An element holds the 100 corners of a polygon of the store; the record holds the 28 elements
// of the largest system of EXACT mode. Beyond, the Part's messages with these limits.
TEST_F(BesselWellMenu, CornersAndElementsUpToTheRecordsLimits) {
    std::vector<std::string> lines{"ware", "manu", "lamb 20", "boun"};
    for (int k = 0; k <= kMaxBesselSides; ++k) {
        const Complex c = std::polar(100.0, 2.0 * std::numbers::pi * k / (kMaxBesselSides + 1));
        lines.push_back(std::to_string(c.real()) + " " + std::to_string(c.imag()));
    }
    lines.push_back("give");
    for (int e = 0; e <= kMaxBesselWells; ++e) lines.push_back("5 20 " + std::to_string(e + 1));
    lines.insert(lines.end(), {"retu", "return"});
    const auto r = run(lines);
    EXPECT_EQ(bwOccurrences(r.text, "+++MAXIMUM NUMBER OF CORNERS  100 EXCEEDED+++"), 1);
    EXPECT_EQ(bwOccurrences(r.text, "+++MAXIMUM NUMBER OF BESSEL WELLS,   28 EXCEEDED+++"), 1);
    ASSERT_EQ(QvBw.nbw, kMaxBesselWells);
    for (int e = 0; e < kMaxBesselWells; ++e) {
        EXPECT_EQ(QvBw.nside[static_cast<std::size_t>(e)], kMaxBesselSides);
        EXPECT_EQ(QvBw.qbw[static_cast<std::size_t>(e)], static_cast<float>(e + 1));
    }
    EXPECT_EQ(QvBw.bwcount[0][0], kMaxBesselWells);
}

// RESET clears the element and the input state; the cut-off settings and 1/lambda stay, and the
// far-field radius is that of a new session. The element count changed, so RETURN runs the
// set-up (with R0 3.5).
TEST_F(BesselWellMenu, ResetClearsTheElementAndKeepsTheCutOff) {
    manualElement();
    ASSERT_EQ(QvBw.nbw, 1);
    run({"ware", "manu", "r0 3.5", "draw on", "rese", "yes", "retu", "return"});
    EXPECT_EQ(QvBw.nbw, 0);
    EXPECT_FALSE(isTrue(QvBw.boundmode));
    EXPECT_FALSE(isTrue(QvBw.drawcircle));
    EXPECT_EQ(QvBw.bwcount[0][0], 0);
    EXPECT_EQ(QvBw.rfar, 2.5);
    EXPECT_EQ(QvBw.rcut, 3.5);
    EXPECT_EQ(QvBw.cm, besselcutoff(3.5, 6, 5, kBesselK0, kBesselK1).cm);
    EXPECT_EQ(QvBw.omegain, static_cast<double>(1.0f / 20.0f));
    EXPECT_EQ(bwpotentiallayer(1, Complex(3.0, 7.0)), Complex(0.0, 0.0));
}

// RESET and a new element in the same visit leave the element count as it was; RETURN still sets
// up the new element: its strength and the closed node list.
TEST_F(BesselWellMenu, ResetThenNewElementInOneVisitIsSetUp) {
    manualElement();
    ASSERT_EQ(QvBw.nbw, 1);
    run({"ware", "manu", "rese", "yes", "lamb 20", "boun", "-30 0", "30 0", "0 60", "give",
         "5 20 100 0.3", "retu", "return"});
    ASSERT_EQ(QvBw.nbw, 1);
    const double x = 0.3 * static_cast<double>(1.0f / 20.0f);
    EXPECT_NEAR(QvBw.sbw[0], -100.0 / (2.0 * std::numbers::pi * x * std::cyl_bessel_k(1.0, x)),
                1e-5);
    EXPECT_EQ(QvBw.node[0][3], QvBw.node[0][0]);
}

// LAYER with no number leaves the layer of the level as it was; a new well still goes there.
TEST_F(BesselWellMenu, LayerWithoutNumberKeepsTheLayer) {
    const auto r = run({"ware", "manu", "laye", "lamb 20", "boun", "-30 0", "30 0", "0 60", "give",
                        "5 20 100 0.3", "retu", "return"});
    EXPECT_EQ(bwOccurrences(r.text, "/Manual   TopLayer=   0"), 0);
    EXPECT_GE(bwOccurrences(r.text, "/Manual   TopLayer=   1"), 2);
    ASSERT_EQ(QvBw.nbw, 1);
    EXPECT_TRUE(isTrue(QvBw.bwinlayer[0][0]));
}

// A new cut-off radius or new powers change the coefficients of the element already stored:
// RETURN sets it up again.
TEST_F(BesselWellMenu, NewCutOffWithAnElementRerunsTheSetUp) {
    manualElement();
    ASSERT_EQ(QvBw.nbw, 1);
    run({"ware", "manu", "r0 3", "retu", "return"});
    EXPECT_EQ(QvBw.cm, besselcutoff(3.0, 6, 5, kBesselK0, kBesselK1).cm);
    EXPECT_EQ(QvBw.cn, besselcutoff(3.0, 6, 5, kBesselK0, kBesselK1).cn);
    run({"ware", "manu", "powe 4 3", "retu", "return"});
    EXPECT_EQ(QvBw.cm, besselcutoff(3.0, 4, 3, kBesselK0, kBesselK1).cm);
    EXPECT_EQ(QvBw.cn, besselcutoff(3.0, 4, 3, kBesselK0, kBesselK1).cn);
}

// Elements added by hand or by EXACT mode, and a new cut-off of the elements there, change the
// heads: the results say that the model has changed since the last solve.
TEST_F(BesselWellMenu, ChangedElementsOutdateTheSolution) {
    constexpr const char* kChanged = "+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++";
    const auto head = [] { return run({"check", "head 0 10", "return"}).text; };
    run({"reference", "-5000 0 100", "return"});
    test::pushPolygon({{-30.0, 0.0}, {30.0, 0.0}, {0.0, 40.0}}, "tri");
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"ware", "manu", "top", "lamb 20", "boun", "-30 0", "30 0",
                                   "0 60", "give", "5 20 100 0.3", "retu", "return"},
          {"ware", "manu", "r0 3", "retu", "return"},
          {"ware", "exac", "poly tri", "well", "5 20 100 0.3", "resi 100", "boun 1", "retu",
           "return"}}) {
        run({"solve"});
        EXPECT_THAT(head(), Not(HasSubstr(kChanged))) << change[2];
        run(change);
        EXPECT_THAT(head(), HasSubstr(kChanged)) << change[2];
    }
}

TEST_F(BesselWellMenu, ReturnWithoutNewElementRunsNoSetUp) {
    run({"ware", "manu", "lamb 100", "r0 3", "retu", "return"});
    EXPECT_EQ(QvBw.rcut, 3.0);
    EXPECT_EQ(QvBw.c2pii, Complex(0.0, 0.0));
    EXPECT_EQ(QvBw.cm, 0.0);
}

// Values the cut-off, the series tables or 1/lambda cannot take are refused; the old value stays.
// R0 beyond 4, where the Bessel polynomials of the cut-off drift from K0 and K1, and below 1e-25,
// where the corrections of the powers in force (6 and 5) are no numbers, is refused with the well
// areas' message (the same limits).
TEST_F(BesselWellMenu, SettingsThatWouldBreakTheElementAreRefused) {
    for (const char* line :
         {"powe 3 3",  "powe 7 5", "powe 0 2", "r0 0",    "r0 -1",    "r0 4.01", "r0 5",
          "r0 40",     "r0 9e-26", "r0 1e-38", "r0 x",    "term 301", "term 0",  "term 50 1.5",
          "term 50 0", "lamb 0",   "lamb x",   "far 3 0", "far 7 0",  "far 7 -2"}) {
        freshRecord(QvBw);
        const double far = QvBw.rfar;
        const auto r = run({"ware", "manu", line, "retu", "return"});
        const std::string number(line + 3);
        if (std::string(line).starts_with("r0 ") && number != "x") {
            EXPECT_THAT(
                r.text,
                HasSubstr("+++R0 MUST LIE BETWEEN 1E-25 AND 4.0 (BELOW, THE CUT-OFF'S CORRECTIONS\n"
                          "   ARE NO NUMBERS; BEYOND, ITS BESSEL POLYNOMIALS DRIFT "
                          "FROM K0 AND K1);\n   R0 STAYS  4.00000E+00+++"))
                << line;
        } else if (std::string(line).ends_with(" x")) {
            EXPECT_THAT(r.text, HasSubstr("++++ILLEGAL")) << line;
        } else {
            // A value outside its range says the range and what stays.
            const std::string word(line, 4);
            const std::string message =
                word == "powe"
                    ? "POWERHALF MUST BE TWO DIFFERENT INTEGERS 1 TO 6; POWERS STAY   6   5"
                : word == "lamb" ? "LAMBDA MUST NOT BE 0; LAMBDA STAYS AS IT WAS"
                : word == "far " ? "NR.TERMS MUST BE AT LEAST 1; RADIUS AND NR.TERMS STAY" +
                                       format::e13(far) + "  13"
                : std::string(line).find(' ', 5) != std::string::npos
                    ? "DIST MUST LIE ABOVE 0 AND AT MOST 1; DIST STAYS  5.00000E-01"
                    : "TERMS MUST LIE BETWEEN 1 AND 300; TERMS STAYS 100";
            EXPECT_THAT(r.text, HasSubstr(std::string(line) + "\n+++" + message + "+++\n")) << line;
            EXPECT_THAT(r.text, Not(HasSubstr("++++ILLEGAL"))) << line;
        }
        EXPECT_EQ(QvBw.rcut, 4.0) << line;
        EXPECT_EQ(QvBw.mpow, 6) << line;
        EXPECT_EQ(QvBw.npow, 5) << line;
        EXPECT_EQ(QvBw.nterm, 100) << line;
        EXPECT_EQ(QvBw.rrefl, 0.5) << line;
        EXPECT_EQ(QvBw.omegain, 0.0) << line;
        EXPECT_EQ(QvBw.nfar, 13) << line;
        EXPECT_EQ(QvBw.rfar, far) << line;
    }
    freshRecord(QvBw);
    run({"ware", "manu", "powe 4 2", "term 250 0.8", "r0 4", "sing 0.2", "retu", "return"});
    EXPECT_EQ(QvBw.mpow, 4);
    EXPECT_EQ(QvBw.npow, 2);
    EXPECT_EQ(QvBw.nterm, 250);
    EXPECT_EQ(QvBw.rrefl, static_cast<double>(0.8f));
    EXPECT_EQ(QvBw.rcut, 4.0);
    EXPECT_EQ(QvBw.rsing, static_cast<double>(0.2f));
}

TEST_F(BesselWellMenu, FarFieldTermsAboveThirteenAreCut) {
    const auto r = run({"ware", "manu", "far 3 20", "retu", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD "
                                  "TO   20\nWHICH IS GREATER THAN THE MAXIMUM OF   13 THE NUMBER "
                                  "HAS BEEN SET TO\nTHE MAXIMUM :   13 +++"));
    EXPECT_EQ(QvBw.rfar, 3.0);
    EXPECT_EQ(QvBw.nfar, 13);
}

// A bad well line is reported once and adds nothing; so is a well of no radius (it would have no
// strength) and a well while the level's layer is 0 (after an unreadable LAYER).
TEST_F(BesselWellMenu, BadWellLinesAddNothing) {
    const auto r =
        run({"ware", "manu", "lamb 20", "boun", "-30 0", "30 0", "0 60", "give", "5 20",
             "5 20 100 x", "5 20 100 0", "laye x", "give", "5 20 100 0.3", "retu", "return"});
    EXPECT_EQ(bwOccurrences(r.text, kBwBadLine), 4);
    EXPECT_EQ(QvBw.nbw, 0);
    EXPECT_EQ(QvBw.c2pii, Complex(0.0, 0.0));
}

// A word in the radius's place is the radius when the whole word is a number and the label when it
// is one: a radius with a slip, or with the label glued on, is refused and adds nothing.
TEST_F(BesselWellMenu, AWordInTheRadiusPlaceIsANumberOrTheLabel) {
    const auto r =
        run({"ware", "manu", "lamb 20", "boun", "-30 0", "30 0", "0 60", "give", "5 20 100 0.3x",
             "5 20 100 0.3x [W1]", "5 20 100 0.3[W1]", "5 20 100 0.2 [W1]", "retu", "return"});
    EXPECT_EQ(bwOccurrences(r.text, kBwBadLine), 3);
    ASSERT_EQ(QvBw.nbw, 1);
    EXPECT_EQ(QvBw.rbw[0], 0.2f);
    EXPECT_EQ(QvBw.qbw[0], 100.0f);
}

// The input bounds of the level: lambda is a leakage factor (1e-30 to 1e30), the corners and the
// well's position coordinates (1e9), its discharge a discharge (1e15) and its radius a length
// (1e9). A value just outside is refused with its range and changes nothing (a refused corner is
// left out of its boundary, as a corner on the one before); one just inside is stored. At the
// origin and shifted by (1e5, -1e5).
TEST_F(BesselWellMenu, ValuesOutsideTheirBoundsAreRefusedAndNothingIsStored) {
    const auto number = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", v);
        return std::string(text);
    };
    for (const Complex d : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const auto p = [&](double x, double y) {
            return number(x + d.real()) + " " + number(y + d.imag());
        };
        SCOPED_TRACE("shift " + p(0, 0));
        using Lines = std::vector<std::string>;
        const Lines triangle{"lamb 20", "boun", p(-30, 0), p(30, 0), p(0, 60)};
        struct Case {
            const InputBound& bound;
            double outside;
            double inside;
            std::function<Lines(double)> lines;
            std::function<double()> stored;  // what the lines store
        };
        const auto lambda = [&](double v) { return Lines{"lamb " + number(v)}; };
        const auto well = [&](const std::string& line) {
            Lines lines = triangle;
            lines.insert(lines.end(), {"give", line});
            return lines;
        };
        const std::vector<Case> cases{
            {kLeakageFactorBound, 0.999e-30, 1.001e-30, lambda, [] { return QvBw.omegain; }},
            {kLeakageFactorBound, 1.001e30, 0.999e30, lambda, [] { return QvBw.omegain; }},
            {kCoordinateBound, 1.001e9, 0.999e9,
             [&](double v) {
                 Lines lines = triangle;
                 lines.push_back(p(-30, v));
                 return lines;
             },
             [] { return static_cast<double>(QvBw.ncorner); }},
            {kCoordinateBound, -1.001e9, -0.999e9,
             [&](double v) { return well(p(v, 20) + " 100 0.3"); },
             [] { return static_cast<double>(QvBw.nbw); }},
            {kDischargeBound, 1.001e15, 0.999e15,
             [&](double v) { return well(p(5, 20) + " " + number(v) + " 0.3"); },
             [] { return static_cast<double>(QvBw.nbw); }},
            {kRadiusBound, 1.001e9, 0.999e9,
             [&](double v) { return well(p(5, 20) + " 100 " + number(v)); },
             [] { return static_cast<double>(QvBw.nbw); }},
        };
        // Before any of the lines: nothing of them is stored.
        fresh();
        const double nothing = 0.0;
        for (const Case& c : cases) {
            const auto enter = [&](double v) {
                fresh();
                Lines lines{"ware", "manu", "top"};
                for (const std::string& line : c.lines(v)) lines.push_back(line);
                lines.insert(lines.end(), {"retu", "return"});
                return run(lines);
            };
            const std::string what = std::string(c.bound.name) + " " + number(c.outside);
            const auto refused = enter(c.outside);
            EXPECT_THAT(refused.text, HasSubstr(boundmessage(c.bound, 0.0).front() + "\n")) << what;
            // That message alone, with its two frames.
            EXPECT_EQ(bwOccurrences(refused.text, "+++"), 2) << what << refused.text;
            const double keptValue = c.stored();
            const auto stored = enter(c.inside);
            EXPECT_THAT(stored.text, Not(HasSubstr("+++"))) << what << stored.text;
            const double storedValue = c.stored();
            EXPECT_NE(storedValue, keptValue) << what;
            if (&c.bound == &kLeakageFactorBound) {
                EXPECT_EQ(keptValue, nothing) << what;
            } else if (&c.bound == &kCoordinateBound && c.outside > 0.0) {
                EXPECT_EQ(keptValue, 3.0) << what;  // the triangle's corners
            } else {
                EXPECT_EQ(keptValue, nothing) << what;
            }
        }
    }
}

TEST_F(BesselWellMenu, AutoRunsTheWellAreaMenuAndExactAndManualAreCommands) {
    const auto r = run({"ware", "exac", "manu", "auto", "r0 3", "retu", "retu", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++ILLEGAL COMMAND IN WAREL+++")));
    EXPECT_TRUE(isTrue(QvWa.lwaexact));
    EXPECT_EQ(QvWa.war0, 3.0);
    run({"ware", "appr", "return"});
    EXPECT_FALSE(isTrue(QvWa.lwaexact));
}

// A visit of the well-area menu nested under MANUAL AUTO does not take away the set-up that the
// changes of the visit that entered the manual level call for.
TEST_F(BesselWellMenu, NestedWellAreaMenuKeepsTheOuterChanges) {
    run({"ware", "r0 3", "manu", "auto", "retu", "retu", "return"});
    const BesselCutoff cut = besselcutoff(3.0, 6, 5, kBesselK0, kBesselK1);
    EXPECT_EQ(QvWa.war0, 3.0);
    EXPECT_EQ(QvWa.wacm, cut.cm);
    EXPECT_EQ(QvWa.wac0, cut.c0);
}

// EXACT mode copies the face polygon into elements of the Bessel-well record and sets them up:
// one aquifer leaking at its top gives one element with the discharge F(1,1) = Q/(x K1(x)) of
// its mode, x = rw/lambda, lambda = sqrt(T c). Four leaky boundaries give the 28 elements the
// record holds; a system it cannot hold whole adds nothing.
TEST_F(BesselWellMenu, ExactModeTakesPolygonsAndWholeSystemsOnly) {
    test::pushPolygon({{-30.0, 0.0}, {30.0, 0.0}, {0.0, 40.0}}, "tri");
    run({"ware", "exac", "poly tri", "well", "5 20 100 0.3", "resi 100", "boun 1", "retu",
         "return"});
    EXPECT_EQ(QvWa.nwawells, 0);
    ASSERT_EQ(QvBw.nbw, 1);
    EXPECT_EQ(QvBw.nside[0], 3);
    EXPECT_EQ(QvBw.node[0][2], Complex(0.0, 40.0));
    EXPECT_EQ(QvBw.omega[0], 0.01);
    const double x = 0.3 * 0.01;
    EXPECT_NEAR(QvBw.qbw[0], 100.0 / (x * std::cyl_bessel_k(1.0, x)), 1e-4);
    EXPECT_TRUE(isTrue(QvBw.wellin[0]));
    EXPECT_NEAR(QvBw.sbw[0], -100.0 / (2.0 * std::numbers::pi), 1e-3);
    EXPECT_NE(bwpotentiallayer(1, Complex(3.0, 7.0)), Complex(0.0, 0.0));

    const auto fourAquifers = [] {
        run({"aquifer", "layer 1", "perm 1", "thic 100", "base 300", "layer 2", "perm 2",
             "thic 100", "base 200", "layer 3", "perm 3", "thic 100", "base 100", "layer 4",
             "perm 4", "thic 100", "base 0", "return"});
    };
    const std::vector<std::string> system{"ware",         "exac",     "poly tri", "well",
                                          "5 20 100 0.3", "resi 100", "boun 1",   "boun 2",
                                          "boun 3",       "boun 4",   "retu",     "return"};
    fourAquifers();
    const Complex z(3.0, 7.0);
    const Complex before = bwpotentiallayer(1, z);
    const auto full = run(system);
    EXPECT_THAT(full.text, HasSubstr("+++MAXIMUM NUMBER OF BESSEL WELLS,   28 EXCEEDED+++"));
    EXPECT_EQ(QvBw.nbw, 1);
    EXPECT_EQ(bwpotentiallayer(1, z), before);
    freshRecord(QvBw);
    run(system);
    ASSERT_EQ(QvBw.nbw, kMaxBesselWells);
    for (std::size_t layer = 0; layer < 4; ++layer) {
        EXPECT_EQ(QvBw.bwcount[layer][0], 4) << layer;
        EXPECT_EQ(QvBw.bwcount[layer][1], layer < 3 ? 4 : 0) << layer;
    }
    EXPECT_EQ(QvWa.nwawells, 0);
}

// The check values at a point do not depend on a side evaluated before at another point, one on
// the element's line.
TEST_F(BesselWellMenu, CheckValuesKeepNoMarkOfAnEarlierPoint) {
    manualElement();
    ASSERT_EQ(QvBw.nbw, 1);
    const auto r = run({"check", "ware", "exac", "test 3 0 0.001", "phii 25 25", "d2ph 25 25",
                        "retu", "retu", "retu", "retu"});
    EXPECT_THAT(r.text, HasSubstr("NR    1 X   2.50000E+01 Y   2.50000E+01 PHII   0.00000E+00 "
                                  "LEAK   0.00000E+00\n"));
    EXPECT_THAT(r.text, HasSubstr("D2PHII=   0.00000E+00"));
}

TEST_F(BesselWellMenu, CheckMenuListsAndEvaluates) {
    manualElement();
    ASSERT_EQ(QvBw.nbw, 1);
    const auto r = run({"check",
                        "ware",
                        "exac",
                        "well",
                        "rang 1",
                        "well",
                        "rang 1 5",
                        "summ",
                        "rang 1",
                        "bval",
                        "phii 25 25",
                        "li2p 0.5 0",
                        "alph 1 3 2",
                        "alph 101 1",
                        "beta 1 15",
                        "test 0 0 0",
                        "test 0.3 0.2 0.001",
                        "dens 5 0",
                        "jump on",
                        "appr",
                        "retu",
                        "retu",
                        "retu",
                        "retu"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=CHECK; Layer=   1,  Top   Level=2  "
                                  "Routine=WAREL-CHECK    ///\n<SUMMARY><LAYER>(NR)<RANGE>(NR1)"
                                  "[NR2]<WELL><BOUNDARY><BVAL><LAYOUT><PAGE>\n"));
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"));
    EXPECT_THAT(r.text, HasSubstr("LAYER NR=    1 ELEMENT AT    Top ELEMENT NR.    1\n"
                                  "XWELL,YWELL,Q,RADIUS   5.00000E+00  2.00000E+01  1.00000E+02"
                                  "  3.00000E-01\n"));
    EXPECT_THAT(r.text, HasSubstr("+++END ADDRESS OUT OF RANGE, THERE ARE      1 SUCH WARELS+++"));
    EXPECT_THAT(r.text, HasSubstr("WELL-AREA ELEMENT SUMMARY:\nMAXIMUM NUMBER OF ELEMENTS=    28 "
                                  "EACH WITH A MAX OF   100 SIDES\nTHE TOTAL NUMBER OF WELL-AREA "
                                  "ELEMENTS IS:     1\nTOTAL NUMBER OF WELL-AREA ELEMENTS ON THE "
                                  "UPPER BOUNDARY OF\nLAYER    1 IS     1\n"));
    EXPECT_THAT(r.text, HasSubstr("ELEMENT NUMBER    1 LAMBDA=   2.00000E+01"));
    // Outside the element's boundary (within the cut-off circle): no Bessel-well term there.
    EXPECT_THAT(r.text, HasSubstr("NR    1 X   2.50000E+01 Y   2.50000E+01 PHII   0.00000E+00 "
                                  "LEAK   0.00000E+00\n"));
    // Li2(1/2) by its series, which at |z| = 1/2 sums r^3 N = 12 of the N = 100 terms.
    ASSERT_EQ(QvBw.nterm, 100);
    double li2 = 0.0;
    for (int k = 1; k <= 12; ++k) li2 += std::pow(0.5, k) / (k * k);
    EXPECT_THAT(r.text, HasSubstr("X,Y,N    5.00000E-01  0.00000E+00 100\nLI2  S " +
                                  fieldE(static_cast<float>(li2)) + "  0.00000E+00\n"));
    EXPECT_THAT(r.text, HasSubstr("ELEMENT NR. =    1 SIDE NR =    1\nI,ALFA1,ALFA2    3"));
    EXPECT_THAT(r.text, Not(HasSubstr("I,ALFA1,ALFA2    2")));
    // Indexes outside the tables and a zero step are refused.
    EXPECT_EQ(bwOccurrences(r.text, "+++ILLEGAL OR MISSING PARAMETERS IN BESSEL-WELL-CHECK+++"), 3);
    EXPECT_EQ(bwOccurrences(r.text, "CW,CDER "), 4);
    EXPECT_THAT(r.text, HasSubstr("DD,DDER "));
    EXPECT_THAT(r.text, HasSubstr("EL NR =    1 SIDE NR=    1"));
    EXPECT_TRUE(isTrue(QvBw.nok0));
    EXPECT_THAT(r.text, HasSubstr("Routine= Well Area Element Check///"));
}

TEST_F(BesselWellMenu, SolutionBlockRoundTripAndLimits) {
    manualElement();
    ASSERT_EQ(QvBw.nbw, 1);
    const Complex z(3.0, 7.0);
    const Complex omega = bwpotentiallayer(1, z);
    const Complex w = bwdischargelayer(1, z);
    ASSERT_EQ(transfer("bw.sol", kIoWrite, bwio), 0);
    bwreset();
    EXPECT_EQ(bwpotentiallayer(1, z), Complex(0.0, 0.0));
    ASSERT_EQ(transfer("bw.sol", kIoRead, bwio), 0);
    EXPECT_EQ(bwpotentiallayer(1, z), omega);
    EXPECT_EQ(bwdischargelayer(1, z), w);
    ASSERT_EQ(transfer("again.sol", kIoWrite, bwio), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("bw.sol"));

    patchTo("bw.sol", "refused.sol", 0, kMaxBesselWells + 1);
    clear();
    EXPECT_EQ(transfer("refused.sol", kIoRead, bwio), -2);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++NUMBER OF BESSEL-WELL ELEMENTS READ FROM RESTART FILE IS   29",
                            "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (  28); I/O ABORTED+++"));
    patchTo("bw.sol", "refused.sol", 4, kMaxBesselSides + 1);
    clear();
    EXPECT_EQ(transfer("refused.sol", kIoRead, bwio), -2);
    EXPECT_THAT(
        errorLines(),
        ElementsAre("+++ELEMENT    1 HAS  101 SIDES, WHICH EXCEEDS THE MAXIMUM OF  100", " "));
    EXPECT_EQ(QvBw.nbw, 1);
}

}  // namespace
}  // namespace zyfon
