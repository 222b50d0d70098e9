// The VAREL menu and its point input: the given-strength strength surface against its closed
// form, the set-up on RETURN and the settings and the reset that call for it, the one kind per
// polygon, the limits and the degenerate polygons and points refused, the keyed polygons and the
// prompts' reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/model/evaluation.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kQvParameters = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL+++";
constexpr const char* kQvSolving = "solving for given varel strengths;      4 equations";

class VarelMenu : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        // Keyed point lines begin with the key: a key beginning with a letter would be read as a
        // command at the point prompt.
        pushPolygon(rectangle(0, 0, 100, 100), "1SQ");
        pushPolygon(rectangle(200, 0, 300, 100), "2EAST");
        // The drawing switches are kept for the whole run (a reset keeps them): the tests that
        // read them as the program starts them, all off, hold in a process whatever ran before
        // only when DRAW OFF puts them back first.
        run({"qvar", "draw off", "return"});
        clearText();
    }
    void TearDown() override {
        run({"qvar", "draw off", "return"});
        ElementTest::TearDown();
    }
};

int qvCount(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// sigma(z) of varel polygon k from the stored strengths: c + sum of s_i abs(z - z_i) / P.
double qvSigma(Complex z, std::int32_t k) {
    double sigma = qvgetcontstrength(k);
    for (std::int32_t i = 1; i <= qvgetnel(); ++i) {
        if (qvgetjqvcont(i) != k) continue;
        sigma += qvgetstrength(i) * std::abs(z - qvgetpos(i)) / 400.0;
    }
    return sigma;
}

const std::vector<std::string> kQvThreeGiven = {
    "qvar", "poly 1SQ", "give", "25 25 0.001", "75 25 0.002", "50 75 0.0015", "return"};

TEST_F(VarelMenu, GivenStrengthsInterpolateTheGivenValuesWithZeroSum) {
    const auto r = run(kQvThreeGiven);
    EXPECT_THAT(r.text, HasSubstr(kQvSolving));
    ASSERT_EQ(qvgetnel(), 3);
    // The interpolation conditions and the sum condition, as the strength model states them.
    const std::array<Complex, 3> z{{{25, 25}, {75, 25}, {50, 75}}};
    const std::array<double, 3> given{0.001, 0.002, 0.0015};
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(qvSigma(z[static_cast<std::size_t>(i)], 1), given[static_cast<std::size_t>(i)],
                    1e-15)
            << i;
        sum += qvgetstrength(i + 1);
    }
    EXPECT_NEAR(sum, 0.0, 1e-15);
    // By symmetry of the points about x = 50 the solution is s = (0.004, -0.004, 0), c = 0.0015.
    EXPECT_NEAR(qvgetstrength(1), 0.004, 1e-14);
    EXPECT_NEAR(qvgetstrength(2), -0.004, 1e-14);
    EXPECT_NEAR(qvgetstrength(3), 0.0, 1e-14);
    EXPECT_NEAR(qvgetcontstrength(1), 0.0015, 1e-15);
    EXPECT_NEAR(qvSigma({50, 50}, 1), 0.0015, 1e-15);
    EXPECT_NEAR(qvSigma({0, 0}, 1), 0.001062984, 1e-9);
    EXPECT_NEAR(qvSigma({100, 100}, 1), 0.001770091, 1e-9);
}

TEST_F(VarelMenu, OneGivenPointPerPolygonCarriesItsValueInTheConstant) {
    run({"qvar", "give poly", "1SQ 50 50 0.003", "2EAST 250 50 0.005", "return"});
    ASSERT_EQ(qvgetncont(), 2);
    EXPECT_EQ(qvgetstrength(1), 0.0);
    EXPECT_EQ(qvgetstrength(2), 0.0);
    EXPECT_EQ(qvgetcontstrength(1), 0.003);
    EXPECT_EQ(qvgetcontstrength(2), 0.005);
    EXPECT_TRUE(isTrue(lfqvsingle(1)));
    EXPECT_EQ(qvSigma({10, 90}, 1), 0.003);
}

TEST_F(VarelMenu, SetUpBuildsControlPointsAndRunningSums) {
    run({"qvar", "poly 1SQ", "give", "25 25 0.001", "75 25 0.002", "poly 2EAST", "give cons",
         "250 50 0.004", "return"});
    EXPECT_EQ(qvgetnsides(1), 4);
    EXPECT_EQ(qvgetnctrl(1), 2);
    EXPECT_EQ(qvgetnctrl(2), 0);  // a polygon with a constant element has no control points
    EXPECT_EQ(qvgetiqvpointerendcont(2), 8);
    EXPECT_EQ(qvgetjqvsumofsides(2), 8);
    EXPECT_EQ(qvgetjqvsumofpoints(2), 2);
    EXPECT_EQ(qvcontindex(2, 3, 1), 7);
    // The point (75, 25) on side 2 (from (100, 0) to (100, 100)): Z = (2z - z1 - z2)/(z2 - z1).
    const Complex expected = (2.0 * Complex(75, 25) - Complex(100, 0) - Complex(100, 100)) /
                             (Complex(100, 100) - Complex(100, 0));
    EXPECT_LT(std::abs(qvgetcpzlocal(qvcontindex(2, 2, 1)) - expected), 1e-15);
    EXPECT_EQ(qvgetconstvalue(1), 0.004);
    EXPECT_EQ(qvgetjqvadconstcont(2), 1);
}

TEST_F(VarelMenu, SettingsThatChangeTheSetUpRunItOnReturn) {
    run(kQvThreeGiven);
    struct Case {
        std::vector<std::string> lines;
        bool setUp;
    };
    const Case cases[] = {
        {{"qvar", "far 2", "return"}, false},
        {{"qvar", "fter 30", "return"}, true},  // fewer far terms than the blocks hold
        {{"qvar", "fter 30", "return"}, false},
        {{"qvar", "fter 60", "return"}, true},  // 50 again, with the message
        {{"qvar", "fcte 60", "return"}, true},  // from 15 to 50
        {{"qvar", "fcte 50", "return"}, false},
        {{"qvar", "exac", "return"}, true},
        {{"qvar", "zmfa 1.5", "return"}, true},
    };
    for (const Case& c : cases) {
        clearText();
        const auto r = run(c.lines);
        EXPECT_EQ(qvCount(r.text, kQvSolving), c.setUp ? 1 : 0) << c.lines[1];
    }
    EXPECT_EQ(QvQv.qvfterms, 50);
    EXPECT_EQ(QvQv.qvfcterms, 50);
}

TEST_F(VarelMenu, TermsPerSideOutsideOneToTenAreRefused) {
    struct Case {
        const char* line;
        std::int32_t terms;
        bool refused;
    };
    const Case cases[] = {{"apte 11", 10, false},
                          {"apte 1", 1, false},
                          {"apte 12", 1, true},
                          {"apte 0", 1, true},
                          {"apte 5", 4, false}};
    for (const Case& c : cases) {
        const auto r = run({"qvar", c.line, "return"});
        EXPECT_EQ(QvQv.qvapterms, c.terms) << c.line;
        // The refusal says the range and what stays (terms 1 as APTERMS 2).
        EXPECT_EQ(r.text.find("+++APTERMS MUST LIE BETWEEN 1 AND 11; APTERMS STAYS   2+++") !=
                      std::string::npos,
                  c.refused)
            << c.line;
        EXPECT_THAT(r.text, Not(HasSubstr(kQvParameters))) << c.line;
    }
}

// The far field of a side needs two terms (the constant component's series begins with two
// zeros), that of the constant component one: FTER 1 wrote past the end of a side's series.
TEST_F(VarelMenu, FarTermCountsBelowTheirLeastAreRefusedAndTheSettingKept) {
    run(kQvThreeGiven);
    const std::int32_t far = QvQv.qvfterms;
    const std::int32_t constant = QvQv.qvfcterms;
    for (const char* line : {"fter -5", "fter 0", "fter 1", "fcte -5", "fcte 0"}) {
        const auto r =
            run({"qvar", "poly 1SQ", "give", "20 20 0.001", "80 20 0.002", line, "return"});
        const bool sides = line[1] == 't';
        const std::string name = sides ? "FTERMS" : "FCTERMS";
        const std::int32_t kept = sides ? far : constant;
        EXPECT_THAT(r.text, HasSubstr("+++" + name + " MUST BE AT LEAST " + (sides ? "2" : "1") +
                                      "; " + name + " STAYS" + format::integer(kept, 4) + "+++"))
            << line;
        EXPECT_THAT(r.text, Not(HasSubstr(kQvParameters))) << line;
        EXPECT_EQ(QvQv.qvfterms, far) << line;
        EXPECT_EQ(QvQv.qvfcterms, constant) << line;
    }
}

TEST_F(VarelMenu, APolygonKeepsTheKindAndBoundaryOfItsFirstPoint) {
    const auto r = run({"qvar", "poly 1SQ", "give", "25 25 0.001", "75 25 0.002", "resi",
                        "50 50 10 5", "bott", "give", "50 60 0.003", "return"});
    EXPECT_EQ(qvCount(r.text, kQvParameters), 2);
    EXPECT_EQ(qvgetnel(), 2);
    EXPECT_EQ(qvcountres(), 0);
    EXPECT_EQ(QvQv.jqvconttype[1], 1);
    EXPECT_EQ(QvQv.jqvcontbnd[1], 1);
}

TEST_F(VarelMenu, GivenEntryOfOnePointIsIgnored) {
    const auto r = run({"qvar", "poly 1SQ", "give", "25 25 0.001", "return"});
    EXPECT_THAT(r.text,
                HasSubstr("+++ELEMENTS OF GIVEN STRENGTH MUST HAVE MORE THAN 1 CONTROL POINT\n"
                          "THIS ENTRY HAS BEEN IGNORED+++"));
    EXPECT_EQ(qvgetnel(), 0);
    EXPECT_EQ(qvcountgiven(), 0);
    EXPECT_EQ(qvgetgiven(1), 0.0);
}

// The one point of a keyed line goes, and with it the varel polygon that line opened; a polygon
// that POLY opened stays.
TEST_F(VarelMenu, GivenEntryOfOneKeyedPointLeavesNoPolygon) {
    run({"qvar", "give poly", "1SQ 60 60 0.001", "return"});
    EXPECT_EQ(qvgetnel(), 0);
    EXPECT_EQ(qvgetncont(), 0);
    EXPECT_EQ(QvQv.qvpointstate, 0);
    EXPECT_EQ(QvQv.qvinputstate, 0);
    // The next keyed line opens polygon 1 again.
    run({"qvar", "give poly", "1SQ 25 25 0.001", "1SQ 75 25 0.002", "return"});
    EXPECT_EQ(qvgetncont(), 1);
    EXPECT_EQ(qvgetjqvcont(2), 1);
    run({"qvar", "poly 2EAST", "give", "250 50 0.001", "return"});
    EXPECT_EQ(qvgetncont(), 2);
    EXPECT_EQ(qvgetnel(), 2);
}

// An element entered without a label has a blank one, whatever an earlier element left at its
// number.
TEST_F(VarelMenu, ElementsWithoutALabelGetABlankOne) {
    QvQv.label[1] = {1, 2, 3, 4};
    QvQv.labelc[1] = {5, 6, 7, 8};
    run({"qvar", "give poly", "1SQ 25 25 0.001", "1SQ 75 25 0.002", "return", "qvar", "poly 2EAST",
         "give cons", "250 50 0.004", "return"});
    ASSERT_EQ(qvgetnel(), 2);
    ASSERT_EQ(qvgetnconst(), 1);
    for (std::int32_t w = 1; w <= 4; ++w) {
        EXPECT_EQ(qvgetlabelword(w, 1), kVarelBlankWord) << w;
        EXPECT_EQ(qvgetlabelcword(w, 1), kVarelBlankWord) << w;
    }
}

TEST_F(VarelMenu, FreePointsNeedAPolygonAndMustLieInIt) {
    auto r = run({"qvar", "give", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++A POLYGON MUST BE ENTERED PRIOR TO THIS COMMAND+++"));
    r = run({"qvar", "poly 1SQ", "give", "150 50 0.001", "25 25 0.001", "30 30 0.002", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++CONTROL POINT OF VAREL ELEMENT OUTSIDE BOUNDARY\n"
                                  "   LAST ENTRY VOID+++"));
    EXPECT_EQ(qvgetnel(), 2);
    r = run({"qvar", "poly NONE", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++POLYGON WITH KEY NONE"));
    EXPECT_EQ(qvgetncont(), 1);
}

// A varel on a polygon that crosses itself (its lobes would carry opposite strengths) or that
// encloses no area is refused when it is entered, by POLY or by a keyed line, near the origin and
// far from it: no varel polygon, point or constant element is stored.
TEST_F(VarelMenu, PolygonsThatCrossThemselvesOrEncloseNoAreaAreRefused) {
    for (const Complex by : {Complex(0, 0), Complex(1e5, -1e5)}) {
        const std::string suffix = by == Complex(0, 0) ? "" : "F";
        const auto at = [&](double x, double y) {
            return std::to_string(x + by.real()) + " " + std::to_string(y + by.imag());
        };
        pushPolygon({Complex(0, 0) + by, Complex(100, 0) + by, Complex(200, 0) + by},
                    "3LINE" + suffix);
        pushPolygon({Complex(-100, -100) + by, Complex(100, 100) + by, Complex(100, -100) + by,
                     Complex(-100, 100) + by},
                    "4BOW" + suffix);
        pushPolygon({Complex(0, 0) + by, Complex(100, 0) + by, Complex(100, 0.0001) + by,
                     Complex(0, 0.0001) + by},
                    "5THIN" + suffix);
        for (const std::string key : {"3LINE", "4BOW", "5THIN"}) {
            const std::string message = "+++POLYGON WITH KEY " + key + suffix +
                                        " CROSSES ITSELF OR ENCLOSES NO AREA;\n"
                                        "   THE ENTRY IS VOID+++";
            const std::vector<std::vector<std::string>> entries = {
                {"qvar", "give cons poly", key + suffix + " " + at(50, 0) + " -0.001", "return"},
                {"qvar", "give poly", key + suffix + " " + at(50, 0) + " 0.001", "return"},
                {"qvar", "resi poly", key + suffix + " " + at(50, 0) + " 100 25", "return"},
                {"qvar", "poly " + key + suffix, "give", at(50, 0) + " 0.001", "return"},
            };
            for (const auto& lines : entries) {
                SCOPED_TRACE(lines[1] + " " + lines[2]);
                clearText();
                const auto r = run(lines);
                EXPECT_EQ(qvCount(r.text, message), 1) << r.text;
                EXPECT_EQ(qvgetncont(), 0);
                EXPECT_EQ(qvgetnel(), 0);
                EXPECT_EQ(qvgetnconst(), 0);
            }
        }
    }
}

// Two points of one polygon closer than the node tolerance (1e-5 of the longest side, here 1e-3)
// would give two equal cone bases and a singular system: the second is refused.
TEST_F(VarelMenu, APointWithinTheNodeToleranceOfAnotherOfItsPolygonIsRefused) {
    const std::string message =
        "+++VAREL POINT WITHIN THE NODE TOLERANCE OF ANOTHER POINT OF ITS\n"
        "   POLYGON; LAST ENTRY VOID+++";
    pushPolygon(rectangle(1e5, -1e5, 1e5 + 100, -1e5 + 100), "7FAR");
    struct Case {
        std::vector<std::string> lines;
        std::int32_t stored;
    };
    const std::vector<Case> cases = {
        {{"qvar", "give poly", "1SQ 50 50 0.001", "1SQ 50 50 0.002", "1SQ 60 50 0.002", "return"},
         2},
        {{"qvar", "poly 1SQ", "give", "50 50 0.001", "50.0005 50.0005 0.002", "50 50.002 0.002",
          "return"},
         2},
        {{"qvar", "give poly", "7FAR 100050 -99950 0.001", "7FAR 100050 -99950.0009 0.002",
          "7FAR 100060 -99950 0.002", "return"},
         2},
        {{"qvar", "resi poly", "1SQ 50 50 100 25", "1SQ 50 50 100 25", "return"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[2]);
        qvreset();
        clearText();
        const auto r = run(c.lines);
        EXPECT_EQ(qvCount(r.text, message), 1) << r.text;
        EXPECT_EQ(qvgetnel(), c.stored);
        EXPECT_THAT(r.text, Not(HasSubstr("SINGULAR")));
    }
}

// RESET and as many new elements in the same visit: RETURN runs the set-up again, so the strengths
// are those a fresh model gets (a given varel's strength is its given value at its points), and
// head-dependent points that replace given ones get their rows.
TEST_F(VarelMenu, AResetThenAsManyNewElementsRunsTheSetUp) {
    const std::vector<std::string> model = {"aquifer", "perm 10",   "thic 20",   "base 0",
                                            "return",  "reference", "1000 0 30", "return"};
    const std::vector<std::string> first = {"qvar",
                                            "layer 1",
                                            "top",
                                            "give poly",
                                            "1SQ 25 25 0.001",
                                            "1SQ 75 25 0.002",
                                            "1SQ 50 75 0.0015",
                                            "return",
                                            "solve"};
    const std::vector<std::string> given = {"given poly",      "1SQ 25 25 0.003", "1SQ 75 25 0.001",
                                            "1SQ 50 75 0.002", "return",          "solve"};
    const std::vector<std::string> resistance = {
        "resi poly", "1SQ 25 25 100 25", "1SQ 75 25 100 25", "1SQ 50 75 100 25", "return", "solve"};
    const std::vector<std::string> reset = {"qvar", "reset", "yes", "layer 1", "top"};
    for (const auto* second : {&given, &resistance}) {
        SCOPED_TRACE((*second)[0]);
        const auto fresh = [] {
            resetModel();
            clearElements();
            qvreset();
            pushPolygon(rectangle(0, 0, 100, 100), "1SQ");
        };
        fresh();
        run(model + reset + *second);
        const double freshLeak = mnleakagesp(1, 1, ComplexF(50, 50), 0.0f);
        const double freshHead = mnhead(1, {50, 50});
        fresh();
        clearText();
        const auto r = run(model + first + reset + *second);
        EXPECT_THAT(r.text, Not(HasSubstr("ROW OF INCORRECT LENGTH")));
        EXPECT_NEAR(mnleakagesp(1, 1, ComplexF(50, 50), 0.0f), freshLeak, 1e-9);
        EXPECT_NEAR(mnhead(1, {50, 50}), freshHead, 1e-9);
        if (second == &given) {
            EXPECT_NEAR(mnleakagesp(1, 1, ComplexF(25, 25), 0.0f), 0.003, 1e-9);
            EXPECT_NEAR(mnleakagesp(1, 1, ComplexF(75, 25), 0.0f), 0.001, 1e-9);
            EXPECT_NEAR(mnleakagesp(1, 1, ComplexF(50, 75), 0.0f), 0.002, 1e-9);
        }
    }
}

// A given entry of one point is ignored: its point goes again (and the varel polygon its keyed
// line opened), so the model is as it was and RETURN has nothing to set up. A set-up would drop the
// solved varels' field until the next solve, changing the heads of a model nobody changed.
TEST_F(VarelMenu, AnIgnoredGivenEntryLeavesTheSolvedHeadsAsTheyWere) {
    run({"aquifer", "perm 10", "thic 20", "base 0", "return", "reference", "1000 0 30", "return",
         "qvar", "resi poly", "1SQ 25 25 100 25", "1SQ 75 25 100 25", "1SQ 50 75 100 25", "return",
         "solve"});
    const double head = mnhead(1, {50, 50});
    const double leak = mnleakagesp(1, 1, ComplexF(50, 50), 0.0f);
    ASSERT_LT(head, 29.9);  // the varel's extraction lowers the head below the reference's 30
    const std::vector<std::vector<std::string>> ignored = {
        {"qvar", "give poly", "2EAST 250 50 0.001", "return"},
        {"qvar", "poly 2EAST", "give", "250 50 0.001", "return"},
    };
    for (const auto& lines : ignored) {
        SCOPED_TRACE(lines[1]);
        const auto r = run(lines);
        EXPECT_THAT(r.text, HasSubstr("MUST HAVE MORE THAN 1 CONTROL POINT"));
        EXPECT_EQ(qvgetnel(), 3);
        EXPECT_EQ(mnleakagesp(1, 1, ComplexF(50, 50), 0.0f), leak);
        EXPECT_EQ(mnhead(1, {50, 50}), head);
    }
}

TEST_F(VarelMenu, KeyedLinesOpenAPolygonPerChangeOfKey) {
    run({"qvar", "give poly", "1SQ 25 25 0.001", "1SQ 75 25 0.002", "return"});
    EXPECT_EQ(qvgetncont(), 1);
    run({"qvar", "give poly", "2EAST 225 25 0.001", "1SQ 75 75 0.002", "2EAST 275 25 0.002",
         "return"});
    EXPECT_EQ(qvgetncont(), 4);
    // A refused keyed line drops the polygon it opened and keeps the current polygon.
    const std::int32_t current = QvQv.qvinputstate;
    run({"qvar", "give poly", "1SQ 500 500 0.001", "1SQ 10 10 0.001", "1SQ 20 20 0.001", "return"});
    EXPECT_EQ(qvgetncont(), 5);
    EXPECT_EQ(qvgetjqvcont(qvgetnel()), 5);
    EXPECT_NE(current, 0);
}

TEST_F(VarelMenu, LimitsOfConstantElementsAndStoragePointsStoreNothing) {
    QvQv.nconst = QvQvRecord::kMaxConstants;
    auto r = run({"qvar", "poly 1SQ", "give cons", "50 50 0.001", "return"});
    EXPECT_THAT(r.text, HasSubstr("(   300); LAST ENTRY VOID +++"));
    EXPECT_EQ(qvgetnconst(), QvQvRecord::kMaxConstants);
    EXPECT_EQ(qvgetjqvadconstcont(1), 0);
    QvQv.nconst = 0;

    tmsetnsteps(76);
    r = run({"qvar", "stor", "50 50", "return"});
    EXPECT_THAT(r.text, HasSubstr("LAST ENTRY VOID +++"));
    EXPECT_EQ(qvgetnel(), 0);
    EXPECT_EQ(QvQv.nstor, 0);
    tmsetnsteps(2);
    r = run({"qvar", "stor", "50 50", "0.1 1", "0.2 2", "0.3 3", "return"});
    EXPECT_EQ(QvQv.nstor, 1);
    EXPECT_EQ(QvQv.storrate[1][2], 2.0);  // time level 1
    EXPECT_EQ(QvQv.storpoints[1][1], 1);
    tmsetnsteps(0);
}

// A storage point's extraction rate of a time step beyond 1e15 in magnitude refuses the point with
// the range, and the rest of its series is not read as commands; one just inside is stored.
TEST_F(VarelMenu, AStorageRateOutsideItsBoundRefusesThePoint) {
    tmsetnsteps(2);
    auto r =
        run({"qvar", "poly 1SQ", "stor", "50 50", "0.1 1", "0.2 -1.001e15", "0.3 3", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++OUT OF RANGE: A RATE MUST LIE BETWEEN -1E15 AND 1E15;\n"
                                  "   IT IS -1.00100E+15; NOTHING IS STORED+++\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("ILLEGAL")));
    EXPECT_EQ(qvgetnel(), 0);
    EXPECT_EQ(QvQv.nstor, 0);
    r = run({"qvar", "poly 1SQ", "stor", "50 50", "0.1 1", "0.2 -0.999e15", "0.3 3", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_EQ(QvQv.nstor, 1);
    EXPECT_EQ(QvQv.storrate[1][2], -0.999e15);
    tmsetnsteps(0);
}

// Every refusal of a point line, keyed or free, of every kind: its message, and nothing stored,
// neither the point nor a varel polygon its keyed line would open. Limits are reached by setting
// the counts, as a model at its limits leaves them.
TEST_F(VarelMenu, ARefusedPointLineStoresNothing) {
    Nodes circle;  // 100 sides, the most a varel polygon takes
    for (int n = 0; n < QvQvRecord::kMaxNodes; ++n) {
        const double angle = 2.0 * M_PI * n / QvQvRecord::kMaxNodes;
        circle.emplace_back(1000.0 + 50.0 * std::cos(angle), 50.0 * std::sin(angle));
    }
    pushPolygon(circle, "3CIRC");
    struct Case {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> lines;
        std::vector<std::string> messages;
        std::function<void()> after;
    };
    const auto nothing = [] {};
    // 450 points on the circle's varel polygon: 45000 control points, the most the model takes.
    const auto fullLoad = [] {
        run({"qvar", "poly 3CIRC", "return"});
        QvQv.nel = 450;
        for (std::int32_t i = 1; i <= QvQv.nel; ++i) lfqvputjqvcont(i, 1);
    };
    const auto emptyLoad = [] {
        for (std::int32_t i = 1; i <= QvQv.nel; ++i) lfqvputjqvcont(i, 0);
        QvQv.nel = 0;
    };
    const std::vector<Case> cases = {
        {"an unknown key",
         nothing,
         {"qvar", "resi poly", "9NONE 50 50 100 25", "return"},
         {"+++POLYGON WITH KEY 9NONE", "NOT FOUND+++"},
         nothing},
        {"the most polygons",
         [] { QvQv.ncont = QvQvRecord::kMaxPolygons; },
         {"qvar", "resi poly", "1SQ 50 50 100 25", "return"},
         {"+++THE MAXIMUM NUMBER OF POLYGONS,  300 HAS BEEN EXCEEDED; THE 'ENTRY IS VOID+\n"},
         [] { QvQv.ncont = 0; }},
        {"the most points",
         [] { QvQv.nel = QvQvRecord::kMaxPoints; },
         {"qvar", "resi poly", "1SQ 50 50 100 25", "return"},
         {"+++NUMBER OF ELEMENTS EXCEEDS MAX. (  2000); LAST ENTRY VOID +++"},
         [] { QvQv.nel = 0; }},
        {"the most control points",
         fullLoad,
         {"qvar", "resi", "1010 0 100 25", "return"},
         {"+++THE MAXIMUM VALUE OF THE SUM OF THE PRODUCTS FOR EACH 'POLYGON  OF THE\n"
          "NUMBER OF CONTROL POINTS AND THE NUMBER OF SIDES, WHICH IS    45000\n"
          "IS EXCEEDED. THE LAST ENTRY IS VOID+++"},
         emptyLoad},
        {"no Y", nothing, {"qvar", "resi poly", "1SQ 50", "return"}, {kQvParameters}, nothing},
        {"a resistivity that is no number",
         nothing,
         {"qvar", "resi poly", "1SQ 50 50 abc 25", "return"},
         {kQvParameters},
         nothing},
        {"a thickness with a slip before the label",
         nothing,
         {"qvar", "resi poly", "1SQ 50 50 100 25 5x [L1]", "return"},
         {kQvParameters},
         nothing},
        {"a leaky porosity that is no number",
         nothing,
         {"qvar", "bott", "leak poly", "1SQ 50 50 100 abc", "top", "return"},
         {kQvParameters},
         nothing},
        {"no resistivity from the aquitard",
         nothing,
         {"qvar", "resi poly", "1SQ 50 50", "return"},
         {"+++YOU MUST ENTER RESISTIVITIES FIRST FOR THIS ELEMENT; PLEASE\n"
          "   ENTER THE MODULE AQUITARD FOR THAT PURPOSE+++"},
         nothing},
        {"no leaky resistivity from the aquitard",
         nothing,
         {"qvar", "bott", "leak poly", "1SQ 50 50", "top", "return"},
         {"+++YOU MUST ENTER RESISTIVITIES FIRST FOR THIS ELEMENT; PLEASE"},
         nothing},
        {"storage without time steps",
         nothing,
         {"qvar", "stor poly", "1SQ 50 50", "return"},
         {"+++THE NUMBER OF TIMESTEPS NEEDS TO BE ENTERED FROM THE MAIN MENU FIRST+++"},
         nothing},
        {"the most storage points",
         [] {
             tmsetnsteps(2);
             QvQv.nstor = QvQvRecord::kMaxStorageEntries;
         },
         {"qvar", "stor poly", "1SQ 50 50", "return"},
         {"+++NUMBER OF STORAGE ELEMENTS EXCEEDS MAX. (  1000); LAST ENTRY VOID +++"},
         [] {
             tmsetnsteps(0);
             QvQv.nstor = 0;
         }},
        {"a storage series short of a step",
         [] { tmsetnsteps(2); },
         {"qvar", "stor poly", "1SQ 50 50", "0.1 1", "abc", "return"},
         {"TIME STEP NR      1 SPECIFIC YIELD,EXTRACTION RATE",
          "+++INSUFFICIENT DATA ENTERED FOR STORAGE ELEMENT AT\n"
          "  5.00000D+01  5.00000D+01; ENTRIES FOR      2 TIMESTEPS ARE MISSING\n"
          "ELEMENT DISCARDED+++"},
         [] { tmsetnsteps(0); }},
        {"the most estimation points",
         [] { QvQv.npa = QvQvRecord::kMaxEstimationPoints; },
         {"qvar", "pare on", "resi poly", "extr", "1SQ 30 30 12", "pare off", "return"},
         {"+++THE MAXIMUM NUMBER OF PARAMETER ESTIMATION POINTS  500\n"
          "HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"},
         [] { QvQv.npa = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const std::int32_t polygons = qvgetncont();
        const std::int32_t points = qvgetnel();
        const std::int32_t estimation = QvQv.npa;
        const std::int32_t storage = QvQv.nstor;
        clearText();
        const auto r = run(c.lines);
        for (const std::string& message : c.messages) EXPECT_THAT(r.text, HasSubstr(message));
        EXPECT_EQ(qvgetncont(), polygons);
        EXPECT_EQ(qvgetnel(), points);
        EXPECT_EQ(qvgetnconst(), 0);
        EXPECT_EQ(QvQv.npa, estimation);
        EXPECT_EQ(QvQv.nstor, storage);
        c.after();
        qvreset();
    }
}

TEST_F(VarelMenu, DrawReportsTheSwitches) {
    auto r = run({"qvar", "draw stor bott on", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++STORAGE VARELS ARE ALWAYS ON TOP+++"));
    EXPECT_THAT(r.text, HasSubstr("DRAWING OF VAREL ELEMENTS DISABLED"));
    r = run({"qvar", "draw give top on", "draw leak all on", "draw off", "return"});
    EXPECT_THAT(r.text, HasSubstr("DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED\n"));
    EXPECT_THAT(r.text, HasSubstr("DRAWING OF LEAKY ELEMENTS ON UPPER BOUNDARY ENABLED\n"
                                  "DRAWING OF LEAKY ELEMENTS ON LOWER BOUNDARY ENABLED\n"));
    EXPECT_FALSE(isTrue(QvQv.drawSwitches[0]));
    r = run({"qvar", "draw give top", "return"});
    EXPECT_THAT(r.text, HasSubstr(kQvParameters));
}

TEST_F(VarelMenu, PointsGoToTheLayerLastChosen) {
    run({"qvar", "laye 2", "return"});
    run({"qvar", "laye 1", "poly 1SQ", "give", "25 25 0.001", "75 25 0.002", "return"});
    EXPECT_EQ(qvgetnptrs(1, 1), 2);
    EXPECT_EQ(qvgetjqvcontlay(1), 1);
}

TEST_F(VarelMenu, LayoutRecordsFollowTheDrawingSwitches) {
    run({"qvar", "poly 1SQ", "give", "25 25 0.001", "75 25 0.002", "return"});
    EXPECT_TRUE(qvlayoutlines(1).empty());  // every switch is off at start
    run({"qvar", "draw give top on", "return"});
    const std::vector<std::string> lines = qvlayoutlines(1);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4], "\"varel point\" \"given\" 1");
    EXPECT_EQ(lines[lines.size() - 3], "  2.500000000000000D+01  2.500000000000000D+01");
    EXPECT_EQ(lines[lines.size() - 1], "  7.500000000000000D+01  2.500000000000000D+01");
    EXPECT_EQ(qvCount(std::accumulate(lines.begin(), lines.end(), std::string()), "varel point"),
              2);
    EXPECT_TRUE(qvlayoutlines(2).empty());
}

}  // namespace
}  // namespace zyfon::test
