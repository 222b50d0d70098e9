// The VAREL check: the menu's header and messages, ranges of every kind with their messages and
// the stored ranges kept within the lists, the listings, polygon discharges against the
// integral of the strength surface, INPU's refusals and re-solution, and the summary.
#include "engine/elements/varel/varel_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/check/check_fields.h"
#include "engine/command/workspace.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_influence.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/elements/varel/varel_sides.h"
#include "engine/elements/varel/varel_unknowns.h"
#include "engine/model/polygon_store.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

int qvCheckCount(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class VarelCheck : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        run(twoLayerAquifer(40.0, 35.0));
        square = pushPolygon(rectangle(0, 0, 100, 100), "SQ");
        strip = pushPolygon(rectangle(200, 0, 260, 40), "ST");
        clearText();
    }
    void TearDown() override {
        qvcheckreset();
        qvreset();
        ElementTest::TearDown();
    }
    static VarelPut point(std::int32_t kind, std::int32_t polygon, Complex z, int layer = 1,
                          int boundary = 1) {
        VarelPut in;
        in.kind = kind;
        in.polygon = polygon;
        in.position = z;
        in.layer = layer;
        in.boundary = boundary;
        in.separating = layer;
        return in;
    }
    // Three given points on the top of layer 1 in the square, one constant element on the strip,
    // two resistance points on the bottom of layer 2, two leaky points below layer 1.
    void mixedModel() {
        const int given = qvputpolygon(1, square, 1, 1);
        for (const auto& [z, q] : std::vector<std::pair<Complex, double>>{
                 {{25, 25}, 0.001}, {{75, 25}, 0.002}, {{50, 75}, 0.0015}}) {
            VarelPut in = point(1, given, z);
            in.given = q;
            ASSERT_TRUE(qvput(in));
        }
        const int constant = qvputpolygon(1, strip, 1, 1);
        VarelPut c = point(-1, constant, {230, 20});
        c.given = 0.004;
        ASSERT_TRUE(qvput(c));
        const int resistance = qvputpolygon(2, strip, 2, 2);
        for (const Complex z : {Complex(210, 10), Complex(250, 30)}) {
            VarelPut in = point(2, resistance, z, 2, 2);
            in.resistivity = 100.0;
            in.head = 30.0;
            in.thickness = 2.0;
            ASSERT_TRUE(qvput(in));
        }
        const int leaky = qvputpolygon(1, square, 2, 4);
        for (const Complex z : {Complex(40, 40), Complex(60, 60)}) {
            VarelPut in = point(4, leaky, z);
            in.resistivity = 5000.0;
            ASSERT_TRUE(qvput(in));
        }
        setUp();
    }
    static void setUp() {
        qvsetupwork(mnworkspace().elimination, kMaxEquations, mnworkspace().work);
    }
    static std::string checkLines(std::vector<std::string> lines) {
        lines.insert(lines.begin(), {"check", "qvar"});
        lines.insert(lines.end(), {"return", "return"});
        return run(lines).text;
    }
    int square = 0;
    int strip = 0;
};

TEST_F(VarelCheck, HeaderAndMessages) {
    const std::string text = checkLines({"laye 2", "bogus", "rang give", "disc"});
    EXPECT_THAT(text, HasSubstr("\\\\\\  MODULE=CHECK; LAYER=   2   LEVEL=2    ROUTINE=VAREL CHECK"
                                "       ///\n"
                                "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL>"
                                "<HELP><RETURN>\n"
                                "<RANGE>(<GIVEN>/<RESIS>/<MRESIS>/<LEAK>/<CONSTANT><STORAGE>"
                                ",NR1)[NR2]\n"
                                "<DISCHARGE><BVAL><POLYGON><CDIS>(POLY 1)[POLY 2]<STRENGTHS>\n"
                                "<BASIS><PLEAK>(POLYKEY)<LZERO><FAR>(POINT NR,SIDE NR,CONT NR)\n"));
    EXPECT_THAT(text, HasSubstr("+++ILLEGAL COMMAND IN VAREL-CHECK++\n"));
    EXPECT_THAT(text, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++\n"));
    EXPECT_THAT(text, HasSubstr("+++YOU MUST SET THE RANGE FIRST+++\n"));
}

TEST_F(VarelCheck, RangesAreCutToTheListsWithTheirMessages) {
    mixedModel();
    // Two leaky points below layer 1: entries 3..3 become 2..2.
    std::string text = checkLines({"rang leak 3", "basi"});
    EXPECT_THAT(text, HasSubstr("+++START ADDRESS OUT OF RANGE, THERE ARE      2 SUCH VARELS+++\n"
                                "+++END ADDRESS OUT OF RANGE, THERE ARE      2 SUCH VARELS+++\n"));
    EXPECT_THAT(text, HasSubstr("LEAKY ELEMENT ON THE LOWER BOUNDARY OF LAYER    1\nNR    2 X,Y " +
                                fieldXY({60, 60})));
    EXPECT_THAT(text, Not(HasSubstr("NR    1 X,Y ")));
    clearText();
    // No multi-resistance points: only the START message, the range stays the given points.
    text = checkLines({"rang give 2 3", "rang mres 1", "basi"});
    EXPECT_THAT(text,
                HasSubstr("+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH VARELS+++\n"));
    EXPECT_THAT(text, Not(HasSubstr("+++END ADDRESS")));
    EXPECT_THAT(text, HasSubstr("GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1\n"
                                "NR    2 X,Y " +
                                fieldXY({75, 25})));
    EXPECT_THAT(text, HasSubstr("NR    3 X,Y " + fieldXY({50, 75})));
}

TEST_F(VarelCheck, NumbersOutsideTheStoredDataAreRefused) {
    mixedModel();
    const double given = qvgetgiven(1);
    // The store keeps what earlier models left beyond the points in use: the ninth point's
    // values start at 0 here, so that a refused INPU 9 is seen to leave them.
    qvnewpoint(9);
    const std::string text =
        checkLines({"rang give 1 3", "rang give 0 2", "basi", "inpu 9 0.5", "inpu 0 0.5", "inpu 2",
                    "cdis 0 1", "cdis 3 2", "laye x", "basi"});
    // RANG 0 keeps 1..3; INPU beyond the points, INPU without a value are refused.
    EXPECT_THAT(text, HasSubstr("NR    3 X,Y "));
    EXPECT_EQ(qvgetgiven(1), given);
    EXPECT_EQ(qvgetgiven(2), 0.002);
    EXPECT_EQ(qvgetgiven(9), 0.0);
    // INPU 0 sets constant element 1, which exists.
    EXPECT_EQ(qvgetconstvalue(1), 0.5);
    EXPECT_THAT(text, HasSubstr("+++END ADDRESS MUST BE LESS THAN STARTING ADDRESS+++\n"));
    // A LAYE word that is no number keeps the check layer.
    EXPECT_THAT(text, HasSubstr("+++ILLEGAL COMMAND IN VAREL-CHECK++\n\\\\\\  MODULE=CHECK; "
                                "LAYER=   1"));
    std::size_t missing = 0;
    for (std::size_t at = text.find("+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++");
         at != std::string::npos;
         at = text.find("+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++", at + 1)) {
        ++missing;
    }
    EXPECT_EQ(missing, 4u);  // RANG 0, INPU 9, INPU without a value, CDIS 0
}

TEST_F(VarelCheck, SideAndLayerChangesKeepTheRangeWithinTheList) {
    mixedModel();
    // The top of layer 2 holds nothing: the range of three given points is dropped.
    std::string text = checkLines({"rang give 1 3", "laye 2", "disc"});
    EXPECT_THAT(text, HasSubstr("+++YOU MUST SET THE RANGE FIRST+++\n"));
    clearText();
    text = checkLines({"rang give 1 3", "bott", "basi", "top"});
    EXPECT_THAT(text, HasSubstr("+++YOU MUST SET THE RANGE FIRST+++\n"));
    EXPECT_THAT(text, Not(HasSubstr("NR    1 X,Y ")));
    // The resistance points on the bottom of layer 2.
    clearText();
    text = checkLines({"laye 2", "bott", "rang resi 1 2", "bval", "top"});
    EXPECT_THAT(text, HasSubstr("RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER    2\n"
                                "NR,RESIST,HEAD,THICK    1" +
                                fieldE(100.0) + fieldE(30.0) + fieldE(2.0) + "\n"));
}

TEST_F(VarelCheck, ConstantElementsListTheirDischarge) {
    mixedModel();
    const std::string text = checkLines({"rang cons 1", "disc", "stre", "bval", "basi"});
    const float q = 0.004f * 2400.0f;
    // The element has no label: the line ends after the discharges.
    const std::string line = "NR,STR,Q,QSUM    1 " + fieldE(0.004f) + fieldE(q) + fieldE(q) + "\n";
    EXPECT_THAT(text,
                HasSubstr("CONSTANT GIVEN ELEMENTS ON THE UPPER BOUNDARY OF LAYER    1\n" + line));
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 3u);  // DISC, STRE and BVAL
    EXPECT_THAT(text, HasSubstr("+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++\n"));
}

// The discharge of a polygon of given points equals the integral of its strength surface
// sigma(z) = c0 + sum s_i |z - z_i| / P, integrated here by the midpoint rule.
TEST_F(VarelCheck, PolygonDischargeIsTheIntegralOfTheStrength) {
    mixedModel();
    const double perimeter = 400.0;
    const std::vector<Complex> points{{25, 25}, {75, 25}, {50, 75}};
    double integral = 0.0;
    const int n = 400;
    const double h = 100.0 / n;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Complex z((i + 0.5) * h, (j + 0.5) * h);
            double sigma = qvgetcontstrength(1);
            for (std::size_t k = 0; k < points.size(); ++k) {
                sigma +=
                    qvgetstrength(static_cast<int>(k) + 1) * std::abs(z - points[k]) / perimeter;
            }
            integral += sigma * h * h;
        }
    }
    const std::string text = checkLines({"cdis 1 2", "rang give 1 3", "disc"});
    const float q1 = static_cast<float>(integral);
    EXPECT_THAT(text, HasSubstr("  POLYGON NR.  DISCHARGE    CUMULATIVE DISCHARGE\n"));
    // CDIS prints single-precision values: compare the printed number with the integral.
    const std::size_t at = text.find("\n     1       ");
    ASSERT_NE(at, std::string::npos);
    const double printed = std::stod(text.substr(at + 14, 13));
    EXPECT_TRUE(near("polygon discharge", printed, q1, 1e-5));
    const float q2 = 0.004f * 2400.0f;
    EXPECT_TRUE(near("cumulative", std::stod(text.substr(text.find("\n     2       ") + 27, 13)),
                     static_cast<double>(q1) + q2, 1e-5));
    // DISC of the three points adds up to the polygon's point part.
    double points3 = 0.0;
    for (int k = 1; k <= 3; ++k) {
        const std::size_t line = text.find("NR,Q,QSUM " + fieldI(k, 4));
        ASSERT_NE(line, std::string::npos);
        points3 = std::stod(text.substr(line + 28, 13));
    }
    EXPECT_TRUE(near("point discharges", points3, integral - qvgetcontstrength(1) * 10000.0, 1e-4,
                     std::abs(qvgetcontstrength(1)) * 10000.0));
}

TEST_F(VarelCheck, PolygonsOfTheRangeWithTheirNodes) {
    mixedModel();
    const std::string text = checkLines({"rang give 1 3", "poly", "poly", "lkup on", "lkup"});
    // The three points share one polygon, listed once; a second POLY lists nothing new.
    const std::string listing = "POLYGON NUMBER     1; NUMBER OF SIDES     4 STRENGTH " +
                                fieldE(static_cast<float>(qvgetcontstrength(1))) +
                                "\nNODE NR     1 X " + fieldE(0.0) + " Y " + fieldE(0.0);
    const std::size_t first = text.find(listing);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(listing, first + 1), std::string::npos);
    EXPECT_THAT(text, HasSubstr("NODE NR     3 X " + fieldE(100.0) + " Y " + fieldE(100.0)));
    EXPECT_THAT(text, HasSubstr("lkup on\nBOUNDARY FOR LEAKY ELEMENTS SET TO THE UPPER BOUNDARY "
                                "OF THE AQUIFER\n"));
    EXPECT_TRUE(isTrue(QvQv.lqvleakyup));
}

TEST_F(VarelCheck, InputChangesAGivenStrengthAndSolvesAgain) {
    const int k = qvputpolygon(1, strip, 1, 1);
    VarelPut in = point(1, k, {230, 20});
    in.given = 0.003;
    ASSERT_TRUE(qvput(in));
    setUp();
    EXPECT_DOUBLE_EQ(qvgetcontstrength(k), 0.003);
    checkLines({"inpu 1 0.007"});
    EXPECT_EQ(qvgetgiven(1), 0.007);
    EXPECT_DOUBLE_EQ(qvgetcontstrength(k), 0.007);
}

TEST_F(VarelCheck, SummaryOfAMixedModel) {
    mixedModel();
    // The menu's SUMMARY, then the CHECK menu's, which ends with it.
    const std::string text = checkLines({"summ"}) + run({"check", "summ", "return"}).text;
    const std::string summary =
        "VAREL SUMMARY\n"
        "TOTAL NUMBER OF VAREL ELEMENTS                              :   8\n"
        "TOTAL NUMBER OF POLYGONS                                     :   4\n"
        "  IN LAYER    1 WITH GIVEN CONSTANT INFILTRATION   AT TOP    :   1\n"
        "  IN LAYER    1 WITH GIVEN INFILTRATION SPECIFIED  AT TOP    :   3\n"
        "  IN LAYER    2 WITH RESISTIVITY SPECIFIED AT BOTTOM         :   2\n"
        "  IN LAYER    1 WITH LEAKAGE SPECIFIED AT BOTTOM             :   2\n"
        "MAXIMUM NUMBER OF VAREL ELEMENTS                            :2000\n";
    const std::size_t first = text.find(summary);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("summ\nMAXIMUM NUMBER OF AQUITARD POINTS", first), std::string::npos);
    EXPECT_NE(text.find(summary, first + 1), std::string::npos);
}

TEST_F(VarelCheck, StripCommandsInTheMenu) {
    const std::string text = checkLines({"para 1000 12 8 10 20 5 2 100", "ahea -500 0"});
    EXPECT_THAT(text, HasSubstr("RX,RY,RHEAD " + format::e13(-500.0) + format::e13(0.0) +
                                format::e13(12.0) + "\n"));
}

TEST_F(VarelCheck, ControlNeedsARangeOfPoints) {
    mixedModel();
    std::string text = checkLines({"cont"});
    EXPECT_THAT(text, HasSubstr("+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++\n"));
    text = checkLines({"rang cons 1", "cont"});
    EXPECT_THAT(text, HasSubstr("+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++\n"));
    EXPECT_THAT(text, Not(HasSubstr("CONTROL POINTS FOR VAREL ELEMENTS")));
}

TEST_F(VarelCheck, ControlReportWithoutVarelPointsWritesNothing) {
    const std::string text = run({"check", "cont", "return"}).text;
    EXPECT_THAT(text, Not(HasSubstr("VAREL ELEMENTS")));
}

// The numbers of a report line's E fields from column `from` on.
std::vector<double> qvCheckNumbers(const std::string& line, std::size_t from, int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(std::stod(line.substr(from + 13 * static_cast<std::size_t>(i), 13)));
    }
    return values;
}

// The report line that follows `heading` by `offset` lines.
std::string qvCheckLineAfter(const std::string& text, const std::string& heading, int offset) {
    std::size_t at = text.find(heading);
    EXPECT_NE(at, std::string::npos) << heading;
    if (at == std::string::npos) return {};
    for (int i = 0; i < offset; ++i) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
}

TEST_F(VarelCheck, ControlReportOfASolvedModel) {
    mixedModel();
    const auto solved = run({"iterate 0.000001 6"});
    ASSERT_THAT(solved.text, Not(HasSubstr("+++")));
    const std::string text = run({"check", "cont", "return"}).text;
    EXPECT_THAT(text, HasSubstr("CONTROL POINTS FOR VAREL ELEMENTS\n"
                                "GIVEN ELEMENTS  LAYER=    1 BOUNDARY= top\n"
                                "   XCONTROL     YCONTROL    GIVEN STR.  COMPUTED STR.\n"));
    // The given strengths are reproduced at the given points.
    for (int i = 1; i <= 3; ++i) {
        const auto v =
            qvCheckNumbers(qvCheckLineAfter(text, "    GIVEN STR.  COMPUTED STR.", i), 26, 2);
        EXPECT_TRUE(near("given point " + std::to_string(i), v[1], v[0], 1e-4));
    }
    // Resistance and leaky points: the head difference equals leakage times resistance.
    const std::string resistance =
        "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    2 BOUNDARY= bottom\n"
        "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK\n";
    const std::string leaky =
        "LEAKY ELEMENTS:  LAYER=    1 BOUNDARY= bottom\n"
        "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK\n";
    EXPECT_THAT(text, HasSubstr(resistance));
    EXPECT_THAT(text, HasSubstr(leaky));
    for (const std::string& heading : {resistance, leaky}) {
        for (int i = 2; i <= 3; ++i) {
            const auto v = qvCheckNumbers(qvCheckLineAfter(text, heading, i), 24, 3);
            EXPECT_TRUE(near(heading + " point " + std::to_string(i - 1), v[0], v[1], 1e-4, 1e-6));
            EXPECT_NE(v[2], 0.0);
        }
    }
    // Steady state: every layer has its two transient headings, no storage line.
    EXPECT_THAT(text, HasSubstr("TRANSIENT ELEMENTS:  LAYER=    1\n"
                                "   XCONTROL     YCONTROL     DFI/DT   EXTRACTION/SPYIELD\n"
                                "TRANSIENT ELEMENTS:  LAYER=    2\n"
                                "   XCONTROL     YCONTROL     DFI/DT   EXTRACTION/SPYIELD\n"
                                "TRANSIENT ELEMENTS:  LAYER=    1\n"
                                "   XCONTROL     YCONTROL   G.EXTR.RATE SPECIFIC YIELD\n"
                                "TRANSIENT ELEMENTS:  LAYER=    2\n"
                                "   XCONTROL     YCONTROL   G.EXTR.RATE SPECIFIC YIELD\n"));
}

TEST_F(VarelCheck, ControlOfARangeReportsItsBlockAndEntries) {
    mixedModel();
    ASSERT_THAT(run({"iterate 0.000001 6"}).text, Not(HasSubstr("+++")));
    const std::string text = checkLines({"laye 2", "bott", "rang resi 2", "cont"});
    const std::string heading =
        "CONTROL POINTS FOR VAREL ELEMENTS\n"
        "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    2 BOUNDARY= bottom\n"
        "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK\n" +
        fieldE(250.0f, 12, 4) + fieldE(30.0f, 12, 4);
    EXPECT_THAT(text, HasSubstr(heading));
    EXPECT_THAT(text, Not(HasSubstr(fieldE(210.0f, 12, 4) + fieldE(10.0f, 12, 4))));
    EXPECT_THAT(text, Not(HasSubstr("GIVEN ELEMENTS")));
    EXPECT_THAT(text, Not(HasSubstr("LEAKY ELEMENTS")));
    EXPECT_THAT(text, Not(HasSubstr("TRANSIENT ELEMENTS")));
}

TEST_F(VarelCheck, LeakageInsideAPolygonAddsUpUntilZeroed) {
    mixedModel();
    const double total = qvpolygonflux(strip);
    ASSERT_NE(total, 0.0);
    const std::string once = "POLY NR,TOT.LEAK,CUM.LEAK" + fieldI(strip, 6) + fieldD(total, 20, 12);
    const std::string text =
        checkLines({"plea ST", "plea ST", "lzer", "plea ST", "plea NONE", "plea"});
    EXPECT_THAT(text, HasSubstr(once + fieldD(total, 20, 12) + "\n"));
    EXPECT_THAT(text, HasSubstr(once + fieldD(2.0 * total, 20, 12) + "\n"));
    // The first and the third command start from zero.
    const std::string alone = once + fieldD(total, 20, 12) + "\n";
    const std::size_t first = text.find(alone);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find(alone, first + 1), std::string::npos);
    EXPECT_THAT(text, HasSubstr("+++ILLEGAL COMMAND IN VAREL-CHECK++\n"));
    EXPECT_THAT(text, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++\n"));
}

// r^3 / (9P): the square's perimeter P = 400; from (25, 25) to (75, 25) r = 50.
TEST_F(VarelCheck, ConeParticularSolutionAtTheEvaluationPoint) {
    mixedModel();
    const std::string g = "G: " + fieldE(static_cast<float>(50.0 * 50.0 * 50.0 / 3600.0));
    const std::string point = " X,Y: " + fieldD(75.0) + fieldD(25.0);
    // The range as it stands at the start (given points, entry 1), then again at the point kept.
    std::string text = checkLines({"capg 75 25", "capg"});
    const std::string record = "COLL.PT.NR:      1" + point + "\n" + g + "\n";
    const std::size_t first = text.find(record);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(record, first + 1), std::string::npos);
    text = checkLines({"rang cons 1", "capg 75 25"});
    EXPECT_THAT(text, HasSubstr("+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++\n"));
    EXPECT_THAT(text, Not(HasSubstr("COLL.PT.NR:")));
}

// EXAM reduces the layer potential to one side term of one given point of polygon 1; EXAM with a
// last word other than 1 restores it. Slots and sides outside polygon 1 are refused.
TEST_F(VarelCheck, ExaminationSwitchReducesTheLayerPotentialToOneSideTerm) {
    mixedModel();
    const Complex z(30, 60);
    const Complex normal = qvpotentiallayer(1, z);
    const int n = qvgetjqvptrs(2, 1, 1);
    checkLines({"exam 2 3 1"});
    EXPECT_EQ(qvpotentiallayer(1, z), qvgetstrength(n) * qvsidepotential(z, n, 3, 1));
    EXPECT_NE(qvpotentiallayer(1, z), normal);
    std::string text = checkLines({"exam 4 3 1", "exam 2 5 1", "exam 2 0 1"});
    EXPECT_EQ(qvCheckCount(text, "+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++"), 3);
    EXPECT_EQ(qvpotentiallayer(1, z), qvgetstrength(n) * qvsidepotential(z, n, 3, 1));
    checkLines({"exam 2 3 0"});
    EXPECT_EQ(qvpotentiallayer(1, z), normal);
}

}  // namespace
}  // namespace zyfon::test
