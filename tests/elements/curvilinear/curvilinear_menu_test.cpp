// The SD/CUREL menu and the string construction: strings of every kind entered as command text,
// the flags and unknown switches of their nodes, data points and control points, the
// given-strength completion, and the refusals that remove a string instead of stopping the
// engine (an arc with |G| > 1/2, values the conditions divide by, the limits).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_draw.h"
#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_jumps.h"
#include "engine/elements/curvilinear/curvilinear_menu.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using CurvilinearMenu = CurvilinearTest;

constexpr const char* kCuBadCondition =
    "+++ILLEGAL OR MISSING BOUNDARY CONDITIONS IN CURVILINEAR ELEMENT+++";

// A straight string RIVER along y = 20 from x = 0 to 100, and a closed ring POND; the menu is
// left with open strings, as it starts.
std::vector<std::string> geometries() {
    return {"string", "open",   "input RIVER", "cu",     "0 20", "50 20",  "100 20",
            "return", "closed", "input POND",  "cu",     "0 0",  "10 -10", "20 0",
            "cu",     "10 10",  "0 0",         "return", "open", "return"};
}

TEST_F(CurvilinearMenu, HeaderDefaultsAndADrainString) {
    const auto r = run(geometries() + std::vector<std::string>{"sd", "dof", "overspec 0.5",
                                                               "string RIVER", "drain", "boundary",
                                                               "10 20 2", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=SD/CUREL    Layer=   1         Level=1, "
                                  "Routine=INPUT        ///\n"
                                  "<STRING>(/KEY)<LAYER>(NR)<DRAWNODE>(<ON>/<OFF>)<DOF>(DOF)"
                                  "<OVERSPEC>(FAC)\n"));
    EXPECT_THAT(r.text, HasSubstr("DEFAULT DEGREES OF FREEDOM FOR CHEBYSHEV POLYNOMIALS:    2"));
    EXPECT_THAT(r.text, HasSubstr("DEFAULT OVERSPECIFICATION FACTOR:  1.00000E+00"));
    EXPECT_THAT(r.text, HasSubstr("ENTER BOUNDARY CONDITION #   1 FOR DRAIN STRING\n"
                                  "(X,Y)(WIDTH)<RETURN>"));
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_EQ(custgetstrkind(1), 4);
    EXPECT_EQ(custgetstrnel(1), 1);
    EXPECT_EQ(custgetdpwidth(1), 2.0);
    // Factor 1 and 2 orders + 1 node slope strength on each end... the element's unknowns:
    // flags (false, true) and (false, true), 2 orders, plus 1 for a drain's first element.
    EXPECT_EQ(cuelementunknowns(1, 1), 5);
    EXPECT_EQ(custgetstrncp(1), 5);
}

TEST_F(CurvilinearMenu, ALeakyStringTakesItsBoundaryValuesInTheirSlots) {
    run(geometries() + std::vector<std::string>{"sd", "string RIVER", "leaky", "boundary",
                                                "10 20 5 1 0.3", "return", "return"});
    ASSERT_EQ(custgetnstr(), 1) << text();
    EXPECT_EQ(custgetdpz(1), Complex(10.0, 20.0));
    EXPECT_EQ(custgetdpres(1, 1), 5.0);
    EXPECT_EQ(custgetdpres(1, 2), 0.0);
    EXPECT_EQ(custgetdpwidth(1), 1.0);
    EXPECT_EQ(custgetdpporosity(1), 0.3);
    EXPECT_EQ(custgetdptrans(1), 0.0);
    // Every control point takes the one data point's values.
    for (std::int32_t c = 1; c <= custgetstrncp(1); ++c) EXPECT_EQ(custgetcpres(c, 1), 5.0);
}

// A boundary-condition line takes a label in square brackets after its values, "_" read as a
// blank, as the other families' point lines do; a line without one leaves the point unlabelled,
// and further words that are no label are reported as not read (the point is stored), as is a
// label before the last one, which the point keeps. The label travels with the point to the
// front end, which asks for it with the point's values.
TEST_F(CurvilinearMenu, ABoundaryConditionLineTakesALabelAfterItsValues) {
    run(geometries() + std::vector<std::string>{"sd", "string RIVER", "head", "boundary",
                                                "10 20 5 1 [north_bank]", "40 20 6 1",
                                                "60 20 7 1 more words", "80 20 8 2 [#4] [last]",
                                                "return", "return"});
    ASSERT_EQ(custgetnstr(), 1) << text();
    ASSERT_EQ(custgetstrndp(1), 4) << text();
    std::string shown = text();
    const std::string notRead = "+++WORDS NOT READ: more words+++\n";
    const std::size_t at = shown.find(notRead);
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_GT(at, shown.find("60 20 7 1 more words\n"));
    EXPECT_LT(at, shown.find("80 20 8 2 [#4] [last]\n"));
    shown.erase(at, notRead.size());
    const std::string firstLabel = "+++WORDS NOT READ: [#4]+++\n";
    const std::size_t label = shown.find(firstLabel);
    ASSERT_NE(label, std::string::npos) << shown;
    EXPECT_GT(label, shown.find("80 20 8 2 [#4] [last]\n"));
    EXPECT_THAT(shown.erase(label, firstLabel.size()), Not(HasSubstr("+++")));
    const char* labels[] = {"[north bank]    ", "                ", "                ",
                            "[last]          "};
    for (std::int32_t d = 1; d <= 4; ++d) {
        Complex z;
        CuBoundaryValues values;
        LabelText label;
        cusendbc(1, d, z, values, label);
        EXPECT_EQ(std::string(label.view()), labels[d - 1]) << d;
        EXPECT_EQ(values.head, 4.0 + d) << d;
    }
    EXPECT_EQ(custgetdpwidth(4), 2.0);
}

// Degrees of freedom outside 0 to 12 and an overspecification factor below 1 are replaced by
// their limits, as the element set-up keeps them; the error stream says so where they are typed.
TEST_F(CurvilinearMenu, ValuesBeyondTheirLimitsAreReplacedAndSaid) {
    const auto r =
        run(geometries() + std::vector<std::string>{"sd", "dof 20", "overspec 0.5", "string RIVER",
                                                    "head", "boundary", "10 20 5 1", "return",
                                                    "dof 0", "head", "element 1 -2 0.5", "boundary",
                                                    "10 20 5 1", "return", "return"});
    const std::string dofAbove = "+++DEGREES OF FREEDOM MUST LIE BETWEEN 0 AND 12; 12 IS USED+++";
    const std::string dofBelow = "+++DEGREES OF FREEDOM MUST LIE BETWEEN 0 AND 12; 0 IS USED+++";
    const std::string factor = "+++THE OVERSPECIFICATION FACTOR MUST BE AT LEAST 1; 1 IS USED+++";
    EXPECT_THAT(errors(r), ElementsAre(dofAbove, factor, dofBelow, factor)) << r.text;
    EXPECT_THAT(r.text, HasSubstr("dof 20\n" + dofAbove +
                                  "\nDEFAULT DEGREES OF FREEDOM FOR CHEBYSHEV POLYNOMIALS:   12"));
    ASSERT_EQ(custgetnstr(), 2) << r.text;
    EXPECT_EQ(custgeteldof(custgetstrelptr(1)), 12);
    EXPECT_EQ(custgeteloverspec(custgetstrelptr(1)), 1.0);
    EXPECT_EQ(custgeteldof(custgetstrelptr(2)), 0);
    EXPECT_EQ(custgeteloverspec(custgetstrelptr(2)), 1.0);
}

struct Refusal {
    std::vector<std::string> lines;  // a refused string's lines run through to its RETURN, which
                                     // must not leave the menu
    std::string message;
};

TEST_F(CurvilinearMenu, RefusedStringsLeaveNothingAndTheMenuGoesOn) {
    const Refusal cases[] = {
        {{"leaky", "boundary", "10 20 5 1 0.3", "return"},
         "+++A STRING MUST BE SPECIFIED PRIOR TO THIS COMMAND+++"},
        {{"string NOSUCH"}, "IS NOT FOUND+++"},
        {{"string RIVER", "qdrain", "boundary", "10 20 2", "return"},
         "+++THE TOTAL DISCHARGE FOR A QDRAIN MUST BE SPECIFIED+++"},
        {{"string POND", "ldis", "boundary", "0 0 1 1", "return"},
         "+++CLOSED LEFT DISCHARGE SPECIFIED ELEMENTS ARE NOT IMPLEMENTED+++"},
        {{"string RIVER", "head", "boundary", "return"},
         "+++THERE MUST BE AT LEAST 1' BOUNDARY CONDITION FOR THIS STRING+++"},
        {{"string RIVER", "head", "element 1 2", "boundary", "return"},
         "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++"},
        {{"string RIVER", "head", "boundary", "10 20 5 1", "bogus", "return"},
         "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++"},
        {{"string RIVER", "head", "element 3 2 1", "boundary", "return"},
         "ELEMENT NUMBER OUT OF RANGE; INPUT OF THE CURVILINEAR ELEMENT IS ABORTED"},
        // Values the conditions divide by.
        {{"string RIVER", "resistance", "boundary", "10 20 5 1 0", "return"}, kCuBadCondition},
        {{"string RIVER", "resistance", "boundary", "10 20 0 1 2", "return"}, kCuBadCondition},
        {{"string RIVER", "mres", "boundary", "10 20 5 -1 3 1 2", "return"}, kCuBadCondition},
        {{"string RIVER", "mres", "boundary", "10 20 5 1 3 1 0", "return"}, kCuBadCondition},
        {{"string RIVER", "leaky", "boundary", "10 20 0 1 0.3", "return"}, kCuBadCondition},
        {{"string RIVER", "crack", "boundary", "10 20 -2 1 0.3", "return"}, kCuBadCondition},
    };
    for (const Refusal& c : cases) {
        cureset();
        clearText();
        run(geometries() + std::vector<std::string>{"sd"} + c.lines +
            std::vector<std::string>{"dof 3", "return"});
        EXPECT_THAT(text(), HasSubstr(c.message)) << ::testing::PrintToString(c.lines);
        EXPECT_EQ(custgetnstr(), 0) << ::testing::PrintToString(c.lines);
        EXPECT_THAT(text(), HasSubstr("CHEBYSHEV POLYNOMIALS:    3"))
            << ::testing::PrintToString(c.lines);
        streset();
    }
}

// A data point short of a value, with a word that is no number, or with a value the condition
// divides by that is not above 0 is refused with the kind's line and the first value at fault,
// for every kind; the string is not stored and the menu goes on. The whole line is taken.
TEST_F(CurvilinearMenu, ARefusedDataPointNamesTheValueAtFault) {
    struct Kind {
        std::string command;
        std::string line;                 // the kind as the refusal names it
        std::vector<std::string> names;   // the values after X and Y, in their order
        std::vector<std::string> values;  // a line the kind takes
        std::vector<bool> divisors;       // the condition divides by the value
    };
    const Kind kinds[] = {
        {"leaky",
         "LEAKY STRING",
         {"RESISTANCE", "WIDTH", "POROSITY"},
         {"5", "1", "0.3"},
         {true, false, false}},
        {"impermeable", "IMPERMEABLE STRING", {"WIDTH"}, {"1"}, {false}},
        {"crack",
         "CRACK STRING",
         {"TRANSMISIVITY", "WIDTH", "POROSITY"},
         {"2", "1", "0.3"},
         {true, false, false}},
        {"drain", "DRAIN STRING", {"WIDTH"}, {"1"}, {false}},
        {"qdrain 5", "DISCHARGE DRAIN STRING", {"WIDTH"}, {"1"}, {false}},
        {"head", "HEAD SPECIFIED STRING", {"HEAD", "WIDTH"}, {"5", "1"}, {false, false}},
        {"given", "GIVEN DISCHARGE STRING", {"DISCHARGE", "WIDTH"}, {"0.1", "1"}, {false, false}},
        {"ldischarge",
         "LEFT DISCHARGE STRING",
         {"LEFT NORMAL DISCHARGE", "WIDTH"},
         {"0.1", "1"},
         {false, false}},
        {"resistance",
         "RESISTANCE STRING",
         {"RESISTANCE", "HEAD", "WIDTH"},
         {"5", "1", "2"},
         {true, false, true}},
        {"mresistance",
         "MULTI-RESISTANCE STRING",
         {"RESISTANCE1", "RESISTANCE2", "SEP.HEAD", "HEAD", "WIDTH"},
         {"5", "6", "3", "1", "2"},
         {true, true, false, false, true}},
    };
    const auto point = [](const std::string& y, const std::vector<std::string>& values) {
        std::string line = "10 " + y;
        for (const std::string& v : values) line += " " + v;
        return line;
    };
    for (const Kind& kind : kinds) {
        std::string form = "   " + kind.line + ": X Y";
        for (const std::string& name : kind.names) form += " " + name;
        const auto enter = [&kind](const std::string& line) {
            cureset();
            clearText();
            run(geometries() + std::vector<std::string>{"sd", "string RIVER", kind.command,
                                                        "boundary", line, "return", "dof 3",
                                                        "return"});
            EXPECT_THAT(text(), HasSubstr("CHEBYSHEV POLYNOMIALS:    3")) << line;
        };
        const auto refused = [&](const std::string& line, const std::string& fault) {
            enter(line);
            EXPECT_THAT(text(), HasSubstr(std::string(kCuBadCondition) + "\n" + form + "\n   " +
                                          fault + "+++\n"))
                << kind.command << ": " << line;
            EXPECT_EQ(custgetnstr(), 0) << kind.command << ": " << line;
            streset();
        };
        enter(point("20", kind.values));
        EXPECT_THAT(text(), Not(HasSubstr("+++"))) << kind.command;
        EXPECT_EQ(custgetnstr(), 1) << kind.command;
        streset();
        refused("10", "Y IS MISSING");
        refused(point("y20", kind.values), "Y IS NO NUMBER");
        for (std::size_t k = 0; k < kind.values.size(); ++k) {
            const std::vector<std::string> shorter(kind.values.begin(),
                                                   kind.values.begin() + static_cast<long>(k));
            refused(point("20", shorter), kind.names[k] + " IS MISSING");
            std::vector<std::string> word = kind.values;
            word[k] = "1x";
            refused(point("20", word), kind.names[k] + " IS NO NUMBER");
            if (!kind.divisors[k]) continue;
            std::vector<std::string> zero = kind.values;
            zero[k] = "0";
            refused(point("20", zero), kind.names[k] + " MUST BE ABOVE 0");
        }
    }
}

// The string store keeps an arc with |G| > 1/2, which the element map cannot take: laying a
// string on it is refused, and the program goes on.
TEST_F(CurvilinearMenu, AnArcTooCurvedForTheMapIsRefusedWithoutStopping) {
    const auto lines = std::vector<std::string>{
        "string",     "input BEND",  "cu",        "0 0",      "5 20",     "10 0",   "return",
        "input LINE", "cu",          "0 50",      "5 50",     "10 50",    "return", "return",
        "sd",         "string BEND", "head",      "boundary", "5 1 10 1", "return", "string LINE",
        "head",       "boundary",    "5 50 10 1", "return",   "return"};
    EXPECT_NO_THROW(run(lines));
    EXPECT_THAT(text(), HasSubstr("MODULUS OF GAMMA TO LARGE"));
    ASSERT_EQ(custgetnstr(), 1);
    EXPECT_EQ(custgetstrgeom(1), 2);
    EXPECT_EQ(custgetstrelptr(1), 1);
}

TEST_F(CurvilinearMenu, BeyondTheStringLimitTheStringIsRefusedAndItsLinesSkipped) {
    std::vector<std::string> lines =
        geometries() + std::vector<std::string>{"sd", "dof 0", "string RIVER"};
    for (int s = 1; s <= QvCuStorRecord::kMaxStrings + 1; ++s) {
        lines = lines + std::vector<std::string>{"impe", "boundary", "10 20 1", "return"};
    }
    lines = lines + std::vector<std::string>{"dof 4", "return"};
    EXPECT_NO_THROW(run(lines));
    EXPECT_EQ(custgetnstr(), QvCuStorRecord::kMaxStrings);
    EXPECT_THAT(text(),
                HasSubstr("+++MAXIMUM NUMBER OF CURVILINEAR STRINGS,   250 EXCEEDED; STRING "
                          "IGNORED+++"));
    EXPECT_THAT(text(), HasSubstr("CHEBYSHEV POLYNOMIALS:    4"));
}

TEST_F(CurvilinearMenu, BeyondTheNodeLimitTheStringIsRefused) {
    std::vector<CurveSegment> segments;
    for (int k = 0; k < 1300; ++k) {
        segments.push_back({true, {double(k), 0.0}, {}, {double(k + 1), 0.0}});
    }
    addGeometry("LONG", true, segments);
    const std::vector<std::string> string{"string LONG", "impe", "boundary", "1 0 1", "return"};
    EXPECT_NO_THROW(run(std::vector<std::string>{"sd", "dof 0"} + string + string +
                        std::vector<std::string>{"return"}));
    EXPECT_EQ(custgetnstr(), 1);
    EXPECT_THAT(text(), HasSubstr("+++MAXIMUM NUMBER OF CURVILINEAR NODES,  2500 EXCEEDED; "
                                  "STRING IGNORED+++"));
}

struct FlagCase {
    const char* what;
    bool open;
    bool tipFirst;
    int kind;
    std::vector<std::pair<bool, bool>> flags;
    bool totalUnknown;
};

TEST_F(CurvilinearMenu, NodeFlagsAndTotalDischargeUnknownByKindAndEnds) {
    const std::vector<CurveSegment> three{{false, {0.0, 0.0}, {5.0, 0.0}, {10.0, 0.0}},
                                          {false, {10.0, 0.0}, {10.0, 5.0}, {10.0, 10.0}},
                                          {false, {10.0, 10.0}, {5.0, 5.0}, {0.0, 0.0}}};
    std::vector<CurveSegment> tipped = three;
    tipped[0].tip = true;
    const FlagCase cases[] = {
        {"open leaky",
         true,
         false,
         1,
         {{false, true}, {true, true}, {true, true}, {false, true}},
         false},
        {"closed leaky",
         false,
         false,
         1,
         {{true, true}, {true, true}, {true, true}, {false, false}},
         false},
        {"closed head",
         false,
         false,
         6,
         {{false, true}, {true, true}, {true, true}, {false, false}},
         true},
        {"open resistance, tip first",
         true,
         true,
         9,
         {{false, false}, {true, true}, {true, true}, {false, true}},
         true},
        {"open quick drain",
         true,
         false,
         5,
         {{false, true}, {true, true}, {true, true}, {false, true}},
         false},
        {"given",
         true,
         false,
         7,
         {{false, false}, {false, false}, {false, false}, {false, false}},
         false},
        {"left discharge",
         true,
         false,
         8,
         {{false, true}, {true, true}, {true, true}, {false, true}},
         true},
        {"multi-resistance",
         true,
         false,
         10,
         {{false, true}, {true, true}, {true, true}, {false, true}},
         true},
        {"crack",
         true,
         false,
         3,
         {{false, true}, {true, true}, {true, true}, {false, true}},
         false},
    };
    for (const FlagCase& c : cases) {
        const std::int32_t g =
            addGeometry("G" + std::to_string(ststgetnstr()), c.open, c.tipFirst ? tipped : three);
        const std::int32_t s = addCurve(g, c.kind, 1);
        ASSERT_EQ(custgetstrnnode(s), 4) << c.what;
        for (int j = 0; j < 4; ++j) {
            const std::int32_t i = custgetstrelptr(s) + j;
            EXPECT_EQ(isTrue(custgetnodestrengthflags(1, i)), c.flags[j].first) << c.what << j;
            EXPECT_EQ(isTrue(custgetnodestrengthflags(2, i)), c.flags[j].second) << c.what << j;
        }
        EXPECT_EQ(isTrue(custgetstrqunknown(s)), c.totalUnknown) << c.what;
        EXPECT_EQ(custgetstrstartnode(s), custgetstrelptr(s) + (c.tipFirst ? 1 : 0)) << c.what;
    }
}

TEST_F(CurvilinearMenu, ControlPointsLieAtTheMidpointsOfEqualArcLengthParts) {
    const std::int32_t g =
        addGeometry("LINE", true, {{false, {0.0, 0.0}, {5.0, 0.0}, {10.0, 0.0}}});
    LFCUSETSTR(g, 2, 1, 0.0);
    LFCUSETELEMENT(0, 1.0);  // flags (false, true) at both ends: 2 unknowns
    LFCUSETSTRENGTHFLAGS();
    lfcusetbc(Complex(3.0, 1.0), {.width = 1.0});
    ASSERT_EQ(custgetstrncp(1), 0);
    ASSERT_TRUE(isTrue(LFCUGENERATECON()));
    ASSERT_EQ(custgetstrncp(1), 2);
    EXPECT_NEAR(std::abs(custgetcpz(1) - Complex(2.5, 0.0)), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(custgetcpz(2) - Complex(7.5, 0.0)), 0.0, 1e-12);
    EXPECT_NEAR(custgetcparclength(2), 7.5, 1e-12);
    // A second completion replaces the control points.
    LFCUGENERATECON();
    EXPECT_EQ(custgetstrncp(1), 2);
    // The data point was projected onto the string.
    EXPECT_EQ(custgetdpz(1), Complex(3.0, 0.0));
    // Factor 1.25 of 3 unknowns gives 4 (3.75 + 0.5 truncated), factor 2 of 3 gives 6.
    lfcusetelementdof(1, 1, 1.25);
    EXPECT_EQ(cucontrolpointcount(1), 4);
    lfcusetelementdof(1, 1, 2.0);
    EXPECT_EQ(cucontrolpointcount(1), 6);
    lfcusetelementdof(1, 1, 500.0);
    EXPECT_EQ(cucontrolpointcount(1), 100);
}

// A data point is stored where it was projected onto the string; placed again on the same
// geometry (as a saved model script gives it back), it stays exactly there, on straight segments
// and on arcs alike.
TEST_F(CurvilinearMenu, ADataPointPlacedAgainStaysWhereItWasProjected) {
    std::vector<CurveSegment> segments = straightAndArc();
    segments.push_back({false, {16.0, 4.0}, {20.0, 1.0}, {24.0, 4.0}});
    const std::int32_t g = addGeometry("RIVER", true, segments);
    std::vector<Complex> clicked;
    for (const CurveSegment& s : segments) {
        for (double f : {0.17, 0.41, 0.66, 0.93}) {
            clicked.push_back(s.start + f * (s.end - s.start) + Complex(0.0, 1.3));
        }
    }
    std::vector<Complex> projected;
    for (int round = 0; round < 2; ++round) {
        LFCUSETSTR(g, 2, 1, 0.0);
        LFCUSETELEMENT(0, 1.0);
        LFCUSETSTRENGTHFLAGS();
        const std::vector<Complex>& placed = round == 0 ? clicked : projected;
        for (Complex z : placed) lfcusetbc(z, {.width = 1.0});
        const std::int32_t s = custgetnstr();
        ASSERT_EQ(custgetstrndp(s), std::int32_t(placed.size()));
        for (std::int32_t d = 0; d < custgetstrndp(s); ++d) {
            const Complex stored = custgetdpz(custgetstrdpptr(s) + d);
            if (round == 0) {
                EXPECT_GT(std::abs(stored - placed[std::size_t(d)]), 0.01) << d;
                projected.push_back(stored);
            } else {
                EXPECT_EQ(stored, placed[std::size_t(d)]) << d;
            }
        }
    }
}

TEST_F(CurvilinearMenu, DataPointsMustMoveAlongTheString) {
    const auto r = run(geometries() + std::vector<std::string>{"sd", "string RIVER", "impe",
                                                               "boundary", "40 20 1", "40 25 2",
                                                               "70 20 3", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++CURVILINEAR ELEMENT BOUNDARY CONDITION,    2, IS IGNORED;\n"
                                  "   THIS BOUNDARY CONDITION IS CLOSER TO THE START' OF THE "
                                  "STRING\n"
                                  "   THAN A PREVIOUS BOUNDARY CONDITION FOR THIS STRING+++"));
    ASSERT_EQ(custgetstrndp(1), 2);
    EXPECT_EQ(custgetdpwidth(2), 3.0);
    // Control points between the data points are interpolated by arc length.
    for (std::int32_t c = 1; c <= custgetstrncp(1); ++c) {
        const double x = custgetcpz(c).real();
        const double expected = x <= 40.0 ? 1.0 : (x >= 70.0 ? 3.0 : 1.0 + 2.0 * (x - 40.0) / 30.0);
        EXPECT_NEAR(custgetcpwidth(c), expected, 1e-9) << x;
    }
}

// Given strengths balance every anchor point: the strengths' derivative along the string there
// equals minus the discharge given there.
TEST_F(CurvilinearMenu, GivenStrengthsMeetTheDischargeAtTheAnchors) {
    for (const bool open : {true, false}) {
        const std::int32_t g = open ? addGeometry("OPEN", true, straightAndArc())
                                    : addGeometry("RING", false, circleSegments(8, 10.0));
        LFCUSETSTR(g, 7, 1, 0.0);
        LFCUSETELEMENT(2, 1.0);
        LFCUSETSTRENGTHFLAGS();
        lfcusetbc(custgetelz(custgetstrelptr(custgetnstr())), {.discharge = 2.0});
        lfcusetgivenstrength();
        const std::int32_t s = custgetnstr();
        ASSERT_EQ(custgetstrncp(s), open ? 3 : 16);
        for (std::int32_t c = custgetstrcpptr(s); c < custgetstrcpptr(s) + custgetstrncp(s); ++c) {
            const std::int32_t e = custgetcpel(c);
            const bool anchor = std::abs(custgetcpz(c) - custgetelz(e)) > 1e-9;
            if (!anchor) continue;
            double sum = 0.0;
            for (const std::int32_t i : {e, e + 1}) {
                for (int imu = 1; imu <= 2; ++imu) {
                    sum += custgetnodestrength(imu, i) * cunodejumpd(custgetcpz(c), e, i, imu);
                }
            }
            if (e == custgetstrstartnode(s)) {
                sum += custgetstrtotaldischarge(s) * cunodejumpd(custgetcpz(c), e, e, 1);
            }
            EXPECT_NEAR(sum, -2.0, 1e-9) << (open ? "open" : "closed") << " control point " << c;
        }
        cureset();
    }
}

}  // namespace
}  // namespace zyfon::test

namespace zyfon::test {
namespace {

TEST_F(CurvilinearMenu, NodeDrawingSettingsAndLayoutRecords) {
    const auto r = run(geometries() + std::vector<std::string>{
                                          "sd", "drawnode", "drawnode on", "sbfar 2", "sbfar x",
                                          "string POND", "impe", "boundary", "10 -10 1", "return",
                                          "drawnode maybe", "drawnode", "return"});
    EXPECT_THAT(r.text, HasSubstr("drawnode\nPLOTTING OF NODAL POINTS IN LAYOUT DISABLED\n"));
    EXPECT_THAT(r.text, HasSubstr("drawnode on\nPLOTTING OF NODAL POINTS IN LAYOUT ENABLED\n"));
    EXPECT_EQ(QvCu.sbFar, 1.0f);
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL COMMAND IN SD/CUREL+++"));
    // A word other than ON or OFF clears the flag.
    EXPECT_FALSE(isTrue(QvCu.drawNodes));
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_TRUE(custgetstrnel(1) == 2 && !isTrue(custgetstropen(1)));

    const std::vector<std::string> plain = culayoutlines(1);
    ASSERT_EQ(plain.size(), 2u * (1 + 201));
    EXPECT_EQ(plain[0], "\"curvilinear element\" \"\"    -201");
    EXPECT_EQ(plain[1], "  0.000000000000000D+00  0.000000000000000D+00");
    EXPECT_EQ(plain[201], "  2.000000000000000D+01  0.000000000000000D+00");
    EXPECT_TRUE(culayoutlines(2).empty());
    QvCu.drawNodes = kTrue;
    const std::vector<std::string> withNodes = culayoutlines(1);
    ASSERT_EQ(withNodes.size(), plain.size() + 1 + custgetstrncp(1));
    EXPECT_EQ(withNodes[plain.size()],
              "\" curvy control points \"" +
                  std::string(8 - std::to_string(custgetstrncp(1)).size() - 1, ' ') + "-" +
                  std::to_string(custgetstrncp(1)));
    QvCu.drawNodes = kFalse;
}

// ZSOL zeroing leaves given strings alone.
TEST_F(CurvilinearMenu, ZeroingKeepsTheGivenStrings) {
    const std::int32_t g = addGeometry("OPEN", true, straightAndArc());
    for (const int kind : {7, 6}) {
        LFCUSETSTR(g, kind, 1, 0.0);
        LFCUSETELEMENT(2, 1.0);
        LFCUSETSTRENGTHFLAGS();
        lfcusetbc(Complex(0.0, 0.0), {.width = 1.0, .discharge = 1.5, .head = 3.0});
        if (kind == 7) {
            lfcusetgivenstrength();
        } else {
            LFCUGENERATECON();
            lfcustputnodestrength(2, custgetstrelptr(2), 0.8);
            lfcustputstrtotaldischarge(2, 4.0);
            cusumseries(2);
        }
    }
    const Complex z(4.0, 7.0);
    const Complex given = cupotgiven(1, z);
    ASSERT_NE(cupotential(1, z), Complex{});
    cuzerostrengths();
    EXPECT_EQ(cupotential(1, z), Complex{});
    EXPECT_EQ(cupotgiven(1, z), given);
    EXPECT_EQ(custgetstrtotaldischarge(2), 0.0);
}

}  // namespace
}  // namespace zyfon::test

namespace zyfon::test {
namespace {

// The transcript from the line that starts with `from` to the end.
std::string transcriptFrom(const std::string& text, const std::string& from) {
    const std::size_t at = text.find("\n" + from + "\n");
    return at == std::string::npos ? std::string{} : text.substr(at + 1);
}

constexpr const char* kCuMenuHeader =
    "\\\\\\  Module=SD/CUREL    Layer=   1         Level=1, Routine=INPUT        ///\n"
    "<STRING>(/KEY)<LAYER>(NR)<DRAWNODE>(<ON>/<OFF>)<DOF>(DOF)<OVERSPEC>(FAC)\n"
    "<LEAKY><IMPERMEABLE><CRACK><DRAIN><QDRAIN>(TOT.DISCH.)<HEAD><GIVEN>\n"
    "<LDISCHARGE><RESISTANCE><MRESISTANCE><SBFAR>(R)<HELP><RESET><RETURN>\n";

// A drain string of one data point on RIVER, then back to the main menu.
const std::vector<std::string> kDrainAndLeave{"drain", "boundary", "10 20 2", "return", "return"};
const std::string kDrainAndLeaveTranscript =
    std::string(kCuMenuHeader) +
    "drain\n"
    "<ELEMENT>(ELEMENT NUMBER,DOF,OVERSPECIFICATION FACTOR)<BOUNDARY CONDITIONS>\n"
    "boundary\n"
    "ENTER BOUNDARY CONDITION #   1 FOR DRAIN STRING\n"
    "(X,Y)(WIDTH)<RETURN>\n"
    "10 20 2\n"
    "ENTER BOUNDARY CONDITION #   2 FOR DRAIN STRING\n"
    "(X,Y)(WIDTH)<RETURN>\n"
    "return\n" +
    kCuMenuHeader +
    "return\n"
    "\\\\\\ Main Menu; Layer=   1 Level=0  Type <COMMAND> for Command Summary///\n";

struct AbortCase {
    const char* what;
    std::vector<std::string> refused;  // through to the string's RETURN
    std::string transcript;            // from the kind's line to the string's RETURN
};

// A string refused part way is read through to its own RETURN: none of its lines is taken for a
// menu command, no further complaint follows, the menu stays, and the next string is stored.
TEST_F(CurvilinearMenu, ARefusedStringIsReadToItsReturnAndTheNextOneIsStored) {
    const std::string elementPrompt =
        "<ELEMENT>(ELEMENT NUMBER,DOF,OVERSPECIFICATION FACTOR)<BOUNDARY CONDITIONS>\n";
    const AbortCase cases[] = {
        {"zero resistance",
         {"resistance", "boundary", "10 20 0 1 5", "12 20 1 5 1", "return"},
         "resistance\n" + elementPrompt +
             "boundary\n"
             "ENTER BOUNDARY CONDITION #   1 FOR RESISTANCE STRING\n"
             "(X,Y)(RESISTANCE,HEAD,WIDTH)<RETURN>\n"
             "10 20 0 1 5\n"
             "+++ILLEGAL OR MISSING BOUNDARY CONDITIONS IN CURVILINEAR ELEMENT+++\n"
             "   RESISTANCE STRING: X Y RESISTANCE HEAD WIDTH\n"
             "   RESISTANCE MUST BE ABOVE 0+++\n"
             "12 20 1 5 1\n"
             "return\n"},
        {"element line without its factor",
         {"head", "element 1 2", "boundary", "10 20 5 1", "return"},
         "head\n" + elementPrompt +
             "element 1 2\n"
             "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++\n"
             "boundary\n"
             "10 20 5 1\n"
             "return\n"},
        {"element out of range",
         {"head", "element 3 2 1", "boundary", "10 20 5 1", "return"},
         "head\n" + elementPrompt +
             "element 3 2 1\n"
             "ELEMENT NUMBER OUT OF RANGE; INPUT OF THE CURVILINEAR ELEMENT IS ABORTED\n"
             "boundary\n"
             "10 20 5 1\n"
             "return\n"},
        {"a word among the boundary conditions",
         {"head", "boundary", "10 20 5 1", "bogus", "11 20 5 1", "return"},
         "head\n" + elementPrompt +
             "boundary\n"
             "ENTER BOUNDARY CONDITION #   1 FOR HEAD SPECIFIED STRING\n"
             "(X,Y)(HEAD,WIDTH)<RETURN>\n"
             "10 20 5 1\n"
             "ENTER BOUNDARY CONDITION #   2 FOR HEAD SPECIFIED STRING\n"
             "(X,Y)(HEAD,WIDTH)<RETURN>\n"
             "bogus\n"
             "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++\n"
             "11 20 5 1\n"
             "return\n"},
        {"no boundary condition: its RETURN ends it",
         {"head", "boundary", "return"},
         "head\n" + elementPrompt +
             "boundary\n"
             "ENTER BOUNDARY CONDITION #   1 FOR HEAD SPECIFIED STRING\n"
             "(X,Y)(HEAD,WIDTH)<RETURN>\n"
             "return\n"
             "+++THERE MUST BE AT LEAST 1' BOUNDARY CONDITION FOR THIS STRING+++\n"
             "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++\n"},
        {"a RETURN among the element lines ends it",
         {"head", "element 1 2 1", "return"},
         "head\n" + elementPrompt + "element 1 2 1\n" + elementPrompt +
             "return\n"
             "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++\n"},
    };
    for (const AbortCase& c : cases) {
        clearText();
        run(geometries() + std::vector<std::string>{"sd", "string RIVER"} + c.refused +
            kDrainAndLeave);
        ASSERT_EQ(custgetnstr(), 1) << c.what;
        EXPECT_EQ(custgetstrkind(1), 4) << c.what;
        EXPECT_EQ(transcriptFrom(text(), c.refused.front()),
                  c.transcript + kDrainAndLeaveTranscript)
            << c.what;
        cureset();
        streset();
    }
}

// A left-discharge string on a closed geometry is refused before it starts; its element and
// boundary-condition lines are then read through to its RETURN without being answered as menu
// commands, and the next string is stored.
TEST_F(CurvilinearMenu, ARefusedClosedLeftDischargeStringIsReadToItsReturn) {
    const std::vector<std::string> refused{"ldis",    "element 1 2 1", "boundary",
                                           "0 0 1 1", "dof 5",         "return"};
    run(geometries() + std::vector<std::string>{"sd", "string POND"} + refused +
        std::vector<std::string>{"string RIVER"} + kDrainAndLeave);
    ASSERT_EQ(custgetnstr(), 1) << text();
    EXPECT_EQ(custgetstrkind(1), 4);
    EXPECT_EQ(transcriptFrom(text(), "ldis"),
              "ldis\n"
              "+++CLOSED LEFT DISCHARGE SPECIFIED ELEMENTS ARE NOT IMPLEMENTED+++\n"
              "element 1 2 1\n"
              "boundary\n"
              "0 0 1 1\n"
              "dof 5\n"
              "return\n" +
                  std::string(kCuMenuHeader) + "string RIVER\n" + kDrainAndLeaveTranscript);
}

}  // namespace
}  // namespace zyfon::test

namespace zyfon::test {
namespace {

struct StartCase {
    const char* what;
    std::vector<CurveSegment> segments;
    bool sinkTypeTaken;
};

// The total discharge of a sink-type string (kinds 5 to 10) lives on its first CU element, the
// first element or the one after a starting tip; a string without one refuses those kinds.
TEST_F(CurvilinearMenu, SinkTypeStringsNeedACuElementAtTheirStart) {
    const StartCase cases[] = {
        {"one tip", {{true, {30.0, 0.0}, {}, {34.0, 3.0}}}, false},
        {"two tips",
         {{true, {30.0, 0.0}, {}, {34.0, 3.0}}, {true, {34.0, 3.0}, {}, {38.0, 0.0}}},
         false},
        {"a tip and a CU",
         {{true, {30.0, 0.0}, {}, {34.0, 3.0}}, {false, {34.0, 3.0}, {36.0, 4.5}, {38.0, 6.0}}},
         true},
        {"a CU and a tip",
         {{false, {30.0, 0.0}, {32.0, 1.5}, {34.0, 3.0}}, {true, {34.0, 3.0}, {}, {38.0, 0.0}}},
         true},
    };
    for (const StartCase& c : cases) {
        const std::int32_t g = addGeometry("G" + std::to_string(ststgetnstr()), true, c.segments);
        for (int kind = 1; kind <= 10; ++kind) {
            clearText();
            LFCUSETSTR(g, kind, 1, 0.0);
            const bool taken = isTrue(LFCUSETELEMENT(2, 1.0));
            EXPECT_EQ(taken, kind < 5 || c.sinkTypeTaken) << c.what << " kind " << kind;
            EXPECT_EQ(text(), taken ? ""
                                    : "+++A STRING OF THIS TYPE MUST START WITH A CU SEGMENT OR A "
                                      "TIP AND A CU+++\n")
                << c.what << " kind " << kind;
            curemovelast();
        }
    }
}

// Through the menu the refused string is removed and its lines are read to its RETURN.
TEST_F(CurvilinearMenu, ASinkTypeStringOnTipsAloneIsRefused) {
    addGeometry("TIPS", true,
                {{true, {30.0, 0.0}, {}, {34.0, 3.0}}, {true, {34.0, 3.0}, {}, {38.0, 0.0}}});
    run(geometries() +
        std::vector<std::string>{"sd", "string TIPS", "head", "boundary", "31 1 5 1", "return",
                                 "string RIVER"} +
        kDrainAndLeave);
    EXPECT_EQ(transcriptFrom(text(), "head"),
              "head\n"
              "+++A STRING OF THIS TYPE MUST START WITH A CU SEGMENT OR A TIP AND A CU+++\n"
              "boundary\n"
              "31 1 5 1\n"
              "return\n" +
                  std::string(kCuMenuHeader) + "string RIVER\n" + kDrainAndLeaveTranscript);
    ASSERT_EQ(custgetnstr(), 1);
    EXPECT_EQ(custgetstrkind(1), 4);
    EXPECT_EQ(custgetstrelptr(1), 1);
}

}  // namespace
}  // namespace zyfon::test

namespace zyfon::test {
namespace {

// A string with the most data points the store holds is stored; the first data point of the
// next string is refused with the limit's message, which fits the written line, and the rest of
// that string is read to its RETURN.
TEST_F(CurvilinearMenu, AStringUpToTheDataPointLimitIsStoredAndTheNextRefused) {
    addGeometry("ROW", true, {{false, {0.0, 0.0}, {5000.0, 0.0}, {10000.0, 0.0}}});
    addGeometry("SHORT", true, {{true, {0.0, 1.0}, {}, {1.0, 1.0}}});
    std::vector<std::string> lines{"sd", "dof 0", "string ROW", "impe", "boundary"};
    for (int k = 1; k <= QvCuStorRecord::kMaxDataPoints; ++k) {
        lines.push_back(std::to_string(k + 100) + " 0 1");
    }
    run(lines + std::vector<std::string>{"return", "string SHORT", "drain", "boundary", "0.5 0 1",
                                         "return", "return"});
    const std::string message =
        "+++MAXIMUM NUMBER OF CU DATA POINTS,  5000 EXCEEDED; STRING IGNORED+++";
    EXPECT_EQ(transcriptFrom(text(), "drain"),
              "drain\n"
              "<ELEMENT>(ELEMENT NUMBER,DOF,OVERSPECIFICATION FACTOR)<BOUNDARY CONDITIONS>\n"
              "boundary\n"
              "ENTER BOUNDARY CONDITION #   1 FOR DRAIN STRING\n"
              "(X,Y)(WIDTH)<RETURN>\n"
              "0.5 0 1\n" +
                  message + "\nreturn\n" + kCuMenuHeader + "return\n" +
                  "\\\\\\ Main Menu; Layer=   1 Level=0  Type <COMMAND> for Command Summary///\n");
    EXPECT_LE(message.size(), 78u);
    ASSERT_EQ(custgetnstr(), 1);
    EXPECT_EQ(custgetstrndp(1), QvCuStorRecord::kMaxDataPoints);
}

// A row of n straight CU segments of length 1 along y = y0 from x = 0.
std::vector<CurveSegment> straightRow(int n, double y0) {
    std::vector<CurveSegment> segments;
    for (int k = 0; k < n; ++k) {
        segments.push_back({false, {double(k), y0}, {k + 0.5, y0}, {k + 1.0, y0}});
    }
    return segments;
}

// 1100 elements of 100 control points each fill the control-point store exactly; the next
// string, which needs more, is refused with the limit's message and the first string stays.
TEST_F(CurvilinearMenu, StringsUpToTheControlPointLimitAreStoredAndTheNextRefused) {
    constexpr int kFullElements = QvCuStorRecord::kMaxControlPoints / kCuMaxControlPointsPerElement;
    addGeometry("FULL", true, straightRow(kFullElements, 0.0));
    addGeometry("MORE", true, straightRow(1, 5.0));
    const auto r =
        run({"sd", "dof 0", "overspec 100", "string FULL", "head", "boundary", "0.5 0 10 1",
             "return", "string MORE", "head", "boundary", "0.5 5 10 1", "return", "return"});
    EXPECT_THAT(errors(r), ElementsAre("+++MAXIMUM NUMBER OF CU CONTROL POINTS,  110000 EXCEEDED; "
                                       "STRING IGNORED+++"));
    ASSERT_EQ(custgetnstr(), 1);
    EXPECT_EQ(custgetstrncp(1), QvCuStorRecord::kMaxControlPoints);
    // The last control point lies on the last element, where its string ends.
    const std::int32_t last = QvCuStorRecord::kMaxControlPoints;
    EXPECT_EQ(custgetcpel(last), custgetstrelptr(1) + kFullElements - 1);
    EXPECT_EQ(custgetcphead(last), 10.0);
}

// Elements of 12 orders take 648 complex pool values each: 1544 of them do not fit the complex
// pool of 1000000 values and the string is refused before anything is reserved; with the last
// element at order 0 (36 values) the same string fits.
TEST_F(CurvilinearMenu, AStringBeyondTheComplexPoolIsRefused) {
    constexpr int kWideElements = 1544;
    ASSERT_EQ(cupoolcomplexneed(false, 12), 648);
    ASSERT_EQ(cupoolcomplexneed(false, 0), 36);
    addGeometry("WIDE", true, straightRow(kWideElements, 0.0));
    const auto r =
        run({"sd", "dof 12", "string WIDE", "impe", "boundary", "0.5 0 1", "return", "string WIDE",
             "impe", "element 1544 0 1", "boundary", "0.5 0 1", "return", "return"});
    EXPECT_THAT(errors(r), ElementsAre("+++MAXIMUM NUMBER OF CU COMPLEX VALUES, 1000000 EXCEEDED; "
                                       "STRING IGNORED+++"));
    ASSERT_EQ(custgetnstr(), 1);
    EXPECT_EQ(custgetstrnel(1), kWideElements);
    EXPECT_EQ(custgetncomplex(), (kWideElements - 1) * 648 + 36);
}

}  // namespace
}  // namespace zyfon::test
