// The DOUBLE-ROOT menu: headers, element input with the kinds' values, control points and labels,
// the POLE checks, the refusals and limits, the storage that a reset frees, the module values,
// and the sort on RETURN with its groups and totals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/elements/doubleroot/doubleroot_menu.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "tests/elements/doubleroot/doubleroot_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kIllegalElement = "+++ILLEGAL OR MISSING PARAMETERS IN DROOT+++";
constexpr const char* kMenuParameters = "+++ILLEGAL OR MISSING PARAMETERS+++\n";

using DoubleRootMenu = DoubleRootTest;

TEST_F(DoubleRootMenu, HeadersOfTheMenuAndTheKinds) {
    const auto r = run({"droo", "crac", "leak", "impe", "retu"});
    EXPECT_THAT(
        r.text,
        HasSubstr("\\\\\\  Module=DOUBLE-ROOT; Layer=   1   Level=1    Routine=INPUT"
                  "           ///\n"
                  "<CRACK><DRAIN><CANAL><LEAK><IMPERM><POLES>(NR,ORDER)<PDRAW>\n"
                  "<CONTROL>(NR OF CONTROL PTS)<RADIUS>(R)<DELTA>(DIST. OF POLE FROM "
                  "ELMT,\nAS A FRACTION OF ELMT LENGTH)<TOL>(RTOL)<HELP><RESET><RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=DOUBLE-ROOT; Layer=   1  Level=1   Routine=CRACK"
                                  "             ///\n(X1,Y1 X2,Y2,TRANSM.(=K*WIDTH),WIDTH,POR.)"
                                  "[NR CONT.PTS][[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr("Layer=   1 Level=1 Routine=LEAKY WALL     ///\n"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\ Module=DOUBLE-ROOT; Layer=   1 Level=1 Routine="
                                  "IMPERMEABLE WALL///\n(X1,Y1 X2,Y2)[NR CONTRL PTS][[LABEL]]"
                                  "<COMMAND>\n"));
}

TEST_F(DoubleRootMenu, ElementsTakeTheirValuesControlPointsAndLabels) {
    const auto r = run({"droo", "cont 5", "crac", "0 0 10 0 1.5 0.1 0.3", "drai", "0 5 10 5 8 [D1]",
                        "cana", "0 9 10 9 42.5", "retu"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvDr.count, 3);
    // Sorted: crack, canal, drain.
    const DoubleRootElement& crack = QvDr.element[1];
    EXPECT_EQ(crack.kind, 1);
    EXPECT_EQ(crack.controlPoints, 5);
    EXPECT_EQ(crack.polynomialOrder, 5);
    EXPECT_EQ(crack.poles, 0);
    EXPECT_FLOAT_EQ(crack.transmissivity, 1.5f);
    EXPECT_FLOAT_EQ(crack.width, 0.1f);
    EXPECT_FLOAT_EQ(crack.porosity, 0.3f);
    EXPECT_EQ(QvDr.element[2].kind, 2);
    EXPECT_FLOAT_EQ(QvDr.element[2].head, 42.5f);
    const DoubleRootElement& drain = QvDr.element[3];
    EXPECT_EQ(drain.kind, 4);
    EXPECT_EQ(drain.controlPoints, 8);
    EXPECT_EQ(std::string(drain.label.view()).substr(0, 4), "[D1]");
    EXPECT_FLOAT_EQ(drain.poleRadius, 1.0f);  // R (1 - delta) = 2 (1 - 0.5)
}

TEST_F(DoubleRootMenu, BadElementLinesAreRefused) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"drai", "0 0 10 0 x8"}, kIllegalElement},          // neither an integer nor a label
        {{"drai", "0 0 10 0 8x [D1]"}, kIllegalElement},     // nor is a count with a slip
        {{"drai", "0 0 10 0 8[D1]"}, kIllegalElement},       // or with the label glued on
        {{"cana", "0 0 10 0 42.5x"}, kIllegalElement},       // a head with a slip
        {{"crac", "0 0 10 0 1"}, kIllegalElement},           // width and porosity missing
        {{"crac", "0 0 10 0 0 0.1 0.3"}, kIllegalElement},   // no transmissivity
        {{"leak", "0 0 10 0 -2 0.1 0.3"}, kIllegalElement},  // negative resistance
        {{"drai", "5 5 5 5"}, kIllegalElement},              // no length
        {{"cana", "-3 2 -3 2 40"}, kIllegalElement},         // no length
        {{"cont 12", "drai", "0 0 10 0"},
         "+++MAXIMUM ORDER (9) OF POLYNOMIAL EXCEEDED; ELEMENT DATA NOT STORED+++"},
        {{"cont 5", "pole 3 2", "drai", "0 0 10 0"},
         "+++NUMBER*ORDER OF POLES TOO HIGH FOR GIVEN NUMBER OF CONTROL POINTS;\n"
         "ELEMENT DATA NOT STORED+++"},
    };
    for (const Case& c : cases) {
        drcontrol() = DoubleRootControl{};
        const auto r =
            run(std::vector<std::string>{"droo"} + c.lines + std::vector<std::string>{"retu"});
        EXPECT_THAT(r.text, HasSubstr(c.message)) << c.lines.back();
        EXPECT_EQ(QvDr.count, 0) << c.lines.back();
    }
}

TEST_F(DoubleRootMenu, PoleChecksReportAndKeepOnlyUsableValues) {
    auto r = run({"droo", "cont 5", "pole 3 2", "retu"});
    EXPECT_THAT(r.text, HasSubstr("+++THE NUMBER OF CONTROL POINTS MUST BE >=     9  ; IT IS     5"
                                  " +++\n"));
    EXPECT_EQ(drcontrol().poles, 3);
    EXPECT_EQ(drcontrol().poleOrder, 2);
    // An order above 10 or a negative count is reported and not taken over.
    r = run({"droo", "pole 3 11", "pole -1 2", "pole 2 0", "retu"});
    EXPECT_THAT(r.text, HasSubstr("+++MAXIMUM ORDER OF POLES (10) EXCEEDED; TRY AGAIN+++\n"));
    EXPECT_THAT(r.text, HasSubstr("+++THE NUMBER OF POLES MUST BE AT LEAST 2+++\n"));
    EXPECT_THAT(r.text, HasSubstr(kMenuParameters));
    EXPECT_EQ(drcontrol().poles, 3);
    EXPECT_EQ(drcontrol().poleOrder, 2);
    // One pole becomes two when an element is stored.
    r = run({"droo", "cont 9", "pole 1 2", "drai", "0 0 10 0", "retu"});
    EXPECT_THAT(r.text, HasSubstr("+++THE NUMBER OF POLES MUST BE AT LEAST 2+++\n"));
    ASSERT_EQ(QvDr.count, 1);
    EXPECT_EQ(QvDr.element[1].poles, 2);
    EXPECT_EQ(QvDr.element[1].polynomialOrder, 5);
    EXPECT_EQ(drcontrol().poles, 2);
}

// An order outside 1..10 is refused whatever the count of poles: the old values stay, so that
// 23 control points still leave a polynomial above order 9 and nothing is stored.
TEST_F(DoubleRootMenu, PoleOrdersOutsideOneToTenAreRefusedWhateverTheCount) {
    constexpr const char* kFewPoles = "+++THE NUMBER OF POLES MUST BE AT LEAST 2+++\n";
    constexpr const char* kHighOrder = "+++MAXIMUM ORDER OF POLES (10) EXCEEDED; TRY AGAIN+++\n";
    struct Case {
        std::string pole;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"pole 1 11", {kFewPoles, kHighOrder}},
        {"pole 0 11", {kFewPoles, kHighOrder}},
        {"pole 3 11", {kHighOrder}},
        {"pole 1 0", {kFewPoles, kMenuParameters}},
        {"pole 0 -2", {kFewPoles, kMenuParameters}},
    };
    for (const Case& c : cases) {
        drcontrol() = DoubleRootControl{};
        const auto r = run({"droo", c.pole, "cont 23", "crac", "0 0 10 0 1 1 1", "retu"});
        for (const std::string& message : c.messages) {
            EXPECT_THAT(r.text, HasSubstr(message)) << c.pole;
        }
        EXPECT_EQ(drcontrol().poles, 0) << c.pole;
        EXPECT_EQ(drcontrol().poleOrder, 1) << c.pole;
        EXPECT_THAT(r.text, HasSubstr("+++MAXIMUM ORDER (9) OF POLYNOMIAL EXCEEDED")) << c.pole;
        EXPECT_EQ(QvDr.count, 0) << c.pole;
    }
}

// The pole check's count report is a warning of the error stream: it shows with the output stream
// off, and while a command file is read.
TEST_F(DoubleRootMenu, ControlPointReportGoesToTheErrorStream) {
    LuSys.LOUTON = kFalse;
    const auto r = run({"droo", "cont 5", "pole 3 2", "retu"});
    LuSys.LOUTON = kTrue;
    EXPECT_THAT(
        r.linesOf(batch::Channel::Error),
        ::testing::Contains("+++THE NUMBER OF CONTROL POINTS MUST BE >=     9  ; IT IS     5 +++"));
}

// The store itself refuses a pole order no element can have, whatever the menu let through.
TEST_F(DoubleRootMenu, StoreRefusesPoleOrdersOutsideOneToTen) {
    for (const int order : {0, 11}) {
        batch::headless().clearTranscript();
        Match.ALINE.assign("0 0 10 0");
        matchsplit();
        EXPECT_EQ(drstore(1, 4, 23, 2, order, 0.5f), 0) << order;
        EXPECT_THAT(text(), HasSubstr(kIllegalElement)) << order;
        EXPECT_EQ(QvDr.count, 0) << order;
    }
}

TEST_F(DoubleRootMenu, ModuleValuesOutsideTheirRangeAreRefused) {
    // A tolerance of 0 puts the end control points where the map's derivative is infinite; the
    // ranges themselves are measured against the flat plate (doubleroot_models_test.cpp).
    const auto r = run({"droo", "rad 0", "tol 0.5", "delt 1", "delt 0", "rad 3", "tol 0.01",
                        "delt 0.4", "tol 0", "tol -0.1", "rad x", "retu"});
    const std::string radius = "+++RADIUS MUST LIE BETWEEN 0.02 AND 20; NOT CHANGED+++";
    const std::string tolerance = "+++TOLERANCE MUST LIE BETWEEN 0.0001 AND 0.25; NOT CHANGED+++";
    const std::string delta = "+++DELTA MUST LIE BETWEEN 0.3 AND 0.95; NOT CHANGED+++";
    EXPECT_EQ(r.linesOf(batch::Channel::Error),
              (std::vector<std::string>{radius, tolerance, delta, delta, tolerance, tolerance,
                                        "+++ILLEGAL COMMAND IN DROOT+++"}));
    EXPECT_FLOAT_EQ(QvDr.radius, 3.0f);
    EXPECT_FLOAT_EQ(QvDr.tolerance, 0.01f);
    EXPECT_FLOAT_EQ(drcontrol().delta, 0.4f);
}

TEST_F(DoubleRootMenu, LimitsAndStorageThatAResetFrees) {
    // Ten elements of 9 coefficients fill 90 entries; the eleventh is refused.
    std::vector<std::string> lines = {"droo", "cont 9"};
    for (int i = 0; i < 11; ++i) {
        lines.push_back("drai");
        lines.push_back("0 " + std::to_string(i) + " 10 " + std::to_string(i));
    }
    lines.emplace_back("retu");
    auto r = run(lines);
    EXPECT_THAT(r.text, HasSubstr("+++MAXIMUM NUMBER (  10) OF DOUBLE ROOT ELEMENTS EXCEEDED;\n"
                                  "ELEMENT DATA NOT STORED+++"));
    EXPECT_EQ(QvDr.count, 10);
    EXPECT_EQ(QvDr.polynomialTotal, 90);
    // Sessions go on after a reset: the stores count only the elements now stored.
    for (int round = 0; round < 3; ++round) {
        r = run({"droo", "rese", "y", "cont 9", "drai", "0 0 10 0", "drai", "0 1 10 1", "retu"});
        EXPECT_THAT(r.text, Not(HasSubstr("EXCEEDED"))) << round;
        EXPECT_EQ(QvDr.count, 2) << round;
    }
    // Pole entries: 11 elements of 2 poles of order 5 would need 110 of the 99 entries.
    r = run({"droo",     "rese",     "y",        "cont 11",  "pole 2 5", "drai",     "0 0 10 0",
             "drai",     "0 1 10 1", "drai",     "0 2 10 2", "drai",     "0 3 10 3", "drai",
             "0 4 10 4", "drai",     "0 5 10 5", "drai",     "0 6 10 6", "drai",     "0 7 10 7",
             "drai",     "0 8 10 8", "drai",     "0 9 10 9", "retu"});
    EXPECT_THAT(r.text, HasSubstr("+++TOTAL RESERVED STORAGE FOR POLE EXPANSION COEFFICIENTS "
                                  "EXCEEDED;\nELEMENT DATA NOT STORED+++"));
    EXPECT_EQ(QvDr.count, 9);
    EXPECT_EQ(QvDr.poleTotal, 90);
}

TEST_F(DoubleRootMenu, ReturnSortsByLayerThenKindAndRebuildsTheGroups) {
    const auto r =
        run({"aquifer",  "layer 2",  "perm 10",    "thic 10",  "base -20",       "layer 1",
             "perm 10",  "thic 10",  "base 0",     "return",   "droo",           "laye 2",
             "cont 4",   "pole 2 1", "drai",       "0 0 10 0", "laye 1",         "cont 3",
             "pole 0 1", "cana",     "0 5 10 5 3", "crac",     "0 9 10 9 1 1 1", "retu"});
    ASSERT_EQ(QvDr.count, 3) << r.text;
    EXPECT_EQ(QvDr.element[1].kind, 1);
    EXPECT_EQ(QvDr.element[1].layer, 1);
    EXPECT_EQ(QvDr.element[2].kind, 2);
    EXPECT_EQ(QvDr.element[3].kind, 4);
    EXPECT_EQ(QvDr.element[3].layer, 2);
    EXPECT_EQ(QvDr.groupFirst[1][1], 1);
    EXPECT_EQ(QvDr.groupFirst[2][1], 2);
    EXPECT_EQ(QvDr.groupFirst[4][2], 3);
    EXPECT_EQ(QvDr.groupCount[4][2], 1);
    // Polynomial orders 3, 3 and 2; the drain's 2 poles of order 1.
    EXPECT_EQ(QvDr.polynomialStart[2], 4);
    EXPECT_EQ(QvDr.polynomialStart[3], 7);
    EXPECT_EQ(QvDr.polynomialTotal, 8);
    EXPECT_EQ(QvDr.poleTotal, 2);
}

}  // namespace
}  // namespace zyfon::test
