// The WELL menu: element lines of every kind, options, refusals and the engine's texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/elements/well/well_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kWellParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++";
constexpr const char* kWellIllegal = "+++ILLEGAL COMMAND IN WELL+++";

using WellMenu = ElementTest;

// The text after the first occurrence of a line, so a message can be tied to what caused it.
std::string afterWellLine(const std::string& text, const std::string& line) {
    const std::size_t at = text.find(line);
    return at == std::string::npos ? std::string() : text.substr(at);
}

TEST_F(WellMenu, HeadersOfTheMenuAndItsSubModes) {
    const auto r = run({"well", "give", "head", "mult 1", "twel", "return"});
    EXPECT_THAT(r.text,
                HasSubstr("\\\\\\  Module=WELL; Layer=     1  Level=1    Routine=INPUT"
                          "             ///\n"
                          "<HELP><LAYER>(I)<GIVEN><HEAD><MULTI>(nlayers)<TWELL><SYIELD>(SY)\n"
                          "<DRAW>(<ON>/<OFF>)<RETURN><RESET><FACTOR>(F)<SBFAR>(R)\n"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=WELL; Layer=     1  Level=1    Routine=WELL GIVEN"
                                  "        ///\n(XW,YW,Q),[RADIUS][[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr("Routine=WELL HEAD         ///\n"
                                  "(XW,YW,HEAD,RADIUS)[[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr("Layer=     1  Level=1   Routine=WELL MULTI-AQUIFER///\n"
                                  "(XW,YW,Q,RADIUS)[[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr("Routine=WELL TRANSIENT    ///\n"
                                  "(XW,YW[[LABEL]] OR </><COMMAND>\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
}

TEST_F(WellMenu, GivenWellsWithRadiusAndLabel) {
    const auto r = run({"well", "fact 2", "give", "100 200 5", "10 20 7 0.5 [W1]",
                        "30 40 8 [a_long_label_over_14]", "50 60 9 X", "return"});
    ASSERT_EQ(QvWl.ngiven[1], 3);
    EXPECT_EQ(QvWl.zw[1], ComplexF(100.0f, 200.0f));
    EXPECT_EQ(QvWl.qw[1], 10.0f);
    EXPECT_EQ(QvWl.rw[1], 0.3f);
    EXPECT_EQ(QvWl.rw[2], 0.5f);
    EXPECT_EQ(QvWl.wllabel[2].view(), "[W1]            ");
    // A label takes at most 14 characters; the non-numeric word was that label.
    EXPECT_EQ(QvWl.rw[3], 0.3f);
    EXPECT_EQ(QvWl.wllabel[3].view(), "[a long label o]");
    // A plain word where the radius goes is refused.
    EXPECT_THAT(afterWellLine(r.text, "50 60 9 X"), HasSubstr(kWellParameters));
    EXPECT_TRUE(isTrue(wlgetsync()));
}

TEST_F(WellMenu, HeadWellNeedsItsRadius) {
    const auto r = run({"well", "head", "0 0 12", "5 5 12 0.2 [PW1]", "return"});
    EXPECT_THAT(afterWellLine(r.text, "0 0 12"), HasSubstr(kWellParameters));
    ASSERT_EQ(QvWl.nhead[1], 1);
    EXPECT_EQ(QvWl.hw[1], 12.0f);
    EXPECT_EQ(QvWl.rw[1], 0.2f);
    EXPECT_EQ(QvWl.wllabel[1].view(), "[PW1]           ");
}

TEST_F(WellMenu, MultiAquiferWellsStayWithinTheLayersInUse) {
    run({"aquifer", "layer 6", "return"});
    auto r = run({"well", "laye 5", "mult 3", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++ATTEMPT TO ACCESS LAYER    7 MAXIMUM NUMBER IS    6 ENTRY "
                                  "VOID+++"));
    EXPECT_THAT(r.text, Not(HasSubstr("MULTI-AQUIFER///")));
    // A count below 1 is refused too, with the range.
    r = run({"well", "mult 0", "return"});
    EXPECT_THAT(afterWellLine(r.text, "mult 0"),
                HasSubstr("+++THE NUMBER OF LAYERS MUST BE AT LEAST 1; NO WELLS FOLLOW+++"));
    EXPECT_THAT(r.text, Not(HasSubstr("MULTI-AQUIFER///")));
    r = run({"well", "laye 2", "mult 2", "0 0 500 0.3 [MW]", "return"});
    EXPECT_EQ(QvWl.nmulti[2], 1);
    EXPECT_EQ(QvWl.nmpart[3], 1);
    EXPECT_EQ(QvWl.qmulti[2], 500.0f);
}

TEST_F(WellMenu, TransientWellsAtANewAndThePreviousPosition) {
    const auto r = run({"well", "syie 0.15", "fact 2", "twel", "/", "1 0.1 2", "300 400 [T1]",
                        "100 0.25 5", "/", "200 0.1 10 0.2", "return"});
    // "/" with no well before it has no position to take: refused.
    EXPECT_THAT(afterWellLine(r.text, "1 0.1 2"), HasSubstr(kWellParameters));
    ASSERT_EQ(QvWl.ntrans[1], 2);
    EXPECT_THAT(r.text, HasSubstr("(DISCHARGE,RADIUS,STARTING TIME, SPECIFIC YIELD)"));
    EXPECT_EQ(QvWl.zw[1], ComplexF(300.0f, 400.0f));
    EXPECT_EQ(QvWl.qw[1], 200.0f);
    EXPECT_EQ(QvWl.rw[1], 0.25f);
    EXPECT_EQ(QvWl.hw[1], 5.0f);
    EXPECT_EQ(QvWl.sw[1], 0.15);
    EXPECT_EQ(QvWl.wllabel[1].view(), "[T1]            ");
    // The second at the first one's position and radius, with its own discharge and start.
    EXPECT_EQ(QvWl.zw[2], QvWl.zw[1]);
    EXPECT_EQ(QvWl.rw[2], 0.25f);
    EXPECT_EQ(QvWl.qw[2], 400.0f);
    EXPECT_EQ(QvWl.hw[2], 10.0f);
    EXPECT_EQ(QvWl.sw[2], 0.2);
}

TEST_F(WellMenu, NoWellWithoutARadius) {
    // Each element line a well of no radius (or a negative one); the transient ones with their
    // parameter line.
    const std::vector<std::vector<std::string>> refused{{"give", "0 0 100 0"},
                                                        {"give", "0 0 100 -0.3 [W]"},
                                                        {"head", "0 0 12 0"},
                                                        {"head", "0 0 12 -1"},
                                                        {"mult 1", "0 0 500 0 [M]"},
                                                        {"twel", "10 10", "100 0 5 0.1"},
                                                        {"twel", "10 10", "100 -0.2 5 0.1"}};
    for (const auto& lines : refused) {
        std::vector<std::string> typed{"well"};
        typed.insert(typed.end(), lines.begin(), lines.end());
        typed.push_back("return");
        const auto r = run(typed);
        EXPECT_THAT(afterWellLine(r.text, lines.back()), HasSubstr(kWellParameters))
            << lines.back();
        EXPECT_EQ(QvWl.nwl, 0) << lines.back();
    }
    // A negative default storage is refused too, with the range, and the default stays.
    auto r = run({"well", "syie 0.1", "syie -0.2", "twel", "10 10", "100 0.2 5", "return"});
    EXPECT_THAT(afterWellLine(r.text, "syie -0.2"),
                HasSubstr("+++SYIELD MUST BE AT LEAST 0; SYIELD STAYS  1.00000E-01+++"));
    EXPECT_EQ(QvWl.swdefault, 0.1);
    ASSERT_EQ(QvWl.ntrans[1], 1);
    EXPECT_EQ(QvWl.sw[1], 0.1);
    // The "/" line takes the previous slot's radius: the one on its parameter line is not used.
    r = run({"well", "twel", "/", "50 0 8", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr(kWellParameters)));
    ASSERT_EQ(QvWl.ntrans[1], 2);
    EXPECT_EQ(QvWl.rw[2], 0.2f);
    // Storage 0 is a storage: accepted.
    run({"well", "syie 0", "return"});
    EXPECT_EQ(QvWl.swdefault, 0.0);
}

// A transient well needs a storage coefficient above 0: with S = 0 the Theis argument is 0
// everywhere and the well's potential one constant, which the reference point takes away, so it
// pumped nothing. S typed as 0 or below, or left off while SYIELD is 0 (its default), on a new
// position or on "/" (the previous one), is refused with what to do and nothing is stored (CHECK
// lists no such well, and without one the head is the reference point's); S on the line, or
// from SYIELD, is taken and the head is Theis's, less the reference point's own drawdown:
// h = h0 - Q/(4 pi T) (E1(u(r)) - E1(u(r0))), u = S r^2 / (4 T t), T = 200, t = 10, r0 = 3000.
TEST_F(WellMenu, ATransientWellWithoutAStorageCoefficientIsRefused) {
    const std::vector<std::string> model{"aquifer",   "perm 10",    "thic 20", "base 0", "return",
                                         "reference", "-3000 0 40", "return",  "time 10"};
    const std::vector<std::string> results{"check", "head 10 0", "well",
                                           "summ",  "return",    "return"};
    const std::string kRefusal =
        "   GIVE IT AFTER THE STARTING TIME ON THE WELL'S DISCHARGE LINE, OR SET THE\n"
        "   DEFAULT WITH SYIELD IN WELL; NOTHING IS STORED+++\n";
    constexpr double kNone = -1.0;
    struct Case {
        std::vector<std::string> well;  // the WELL menu's lines
        double refused;                 // the storage coefficient refused (kNone: none)
        double taken;                   // the storage coefficient of the well stored (0: none)
    };
    const std::vector<Case> cases{
        {{"twel", "0 0", "1000 0.3 0 0"}, 0.0, 0.0},
        {{"twel", "0 0", "1000 0.3 0 -0.002"}, -0.002, 0.0},
        {{"twel", "0 0", "1000 0.3 0"}, 0.0, 0.0},
        {{"syie 0", "twel", "0 0", "1000 0.3 0"}, 0.0, 0.0},
        {{"syie 0.002", "twel", "0 0", "1000 0.3 0", "syie 0", "twel", "/", "1000 0.3 0"},
         0.0,
         0.002},
        {{"twel", "0 0", "1000 0.3 0 0.002"}, kNone, 0.002},
        {{"syie 0.002", "twel", "0 0", "1000 0.3 0"}, kNone, 0.002},
    };
    const auto e1 = [](double u) { return -std::expint(-u); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.well.back());
        clearElements();
        const auto r = run(model + std::vector<std::string>{"well"} + c.well +
                           std::vector<std::string>{"return", "solve"} + results);
        const std::string checked = r.text.substr(r.text.find("head 10 0"));
        if (c.refused == kNone) {
            EXPECT_THAT(r.text, Not(HasSubstr("+++")));
        } else {
            EXPECT_THAT(r.text,
                        HasSubstr("+++A TRANSIENT WELL NEEDS A STORAGE COEFFICIENT ABOVE 0; IT IS" +
                                  format::e13(c.refused) + ":\n" + kRefusal));
        }
        // CHECK WELL's summary lists no well at all without one.
        const bool stored = c.taken > 0.0;
        if (stored) {
            EXPECT_THAT(checked, HasSubstr(" TIME DEPENDENT                      :     1\n"));
        } else {
            EXPECT_THAT(checked, Not(HasSubstr("TOTAL NUMBER OF WELLS")));
        }
        EXPECT_EQ(QvWl.nwl, stored ? 1 : 0);
        double theis = 40.0;
        if (stored) {
            const auto u = [&](double r) { return c.taken * r * r / (4.0 * 200.0 * 10.0); };
            theis -= 1000.0 / (4.0 * std::numbers::pi * 200.0) * (e1(u(10.0)) - e1(u(3000.0)));
        }
        const std::string printed = "  1  1.00000E+01  0.00000E+00  ";
        const std::size_t at = checked.find(printed);
        ASSERT_NE(at, std::string::npos) << checked;
        EXPECT_NEAR(std::stod(checked.substr(at + printed.size(), 11)), theis, 5e-5);
    }
}

TEST_F(WellMenu, ALetterLineInASubModeIsACommand) {
    run({"well", "give", "0 0 1", "head", "1 1 10 0.3", "give", "2 2 3", "return"});
    EXPECT_EQ(QvWl.ngiven[1], 2);
    EXPECT_EQ(QvWl.nhead[1], 1);
}

TEST_F(WellMenu, SuperblockFactorNeedsANumber) {
    auto r = run({"well", "sbfa 2", "return"});
    EXPECT_EQ(QvWl.sbfactor, 400.0f);
    r = run({"well", "sbfa", "sbfa x", "return"});
    EXPECT_THAT(afterWellLine(r.text, "sbfa\n"), HasSubstr(kWellParameters));
    EXPECT_THAT(afterWellLine(r.text, "sbfa x"), HasSubstr(kWellIllegal));
    EXPECT_EQ(QvWl.sbfactor, 400.0f) << "a refused SBFA keeps the factor";
    run({"well", "sbfa 3", "return"});
    EXPECT_EQ(QvWl.sbfactor, 600.0f);
}

TEST_F(WellMenu, LayerWordMustBeANumber) {
    run({"aquifer", "layer 3", "return"});
    auto r = run({"well", "laye 2", "laye abc", "give", "0 0 1", "return"});
    EXPECT_THAT(afterWellLine(r.text, "laye abc"), HasSubstr(kWellIllegal));
    EXPECT_EQ(QvWl.ngiven[2], 1) << "the refused layer word keeps layer 2";
    // A typed layer 0 is clamped to 1 with the layer check's message.
    r = run({"well", "laye 0", "give", "0 0 1", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++"));
    EXPECT_EQ(QvWl.ngiven[1], 1);
    EXPECT_EQ(mngetlayer(), 1);
}

TEST_F(WellMenu, OptionsAndBadKeywords) {
    const auto r =
        run({"well", "draw off", "syie 0.3", "fact 1.5", "comm anything", "xyz", "return"});
    EXPECT_FALSE(isTrue(QvWl.wldrawon));
    EXPECT_EQ(QvWl.swdefault, 0.3);
    EXPECT_EQ(QvWl.wlfactor, 1.5f);
    EXPECT_THAT(afterWellLine(r.text, "xyz"), HasSubstr(kWellIllegal));
    run({"well", "draw on", "return"});
    EXPECT_TRUE(isTrue(QvWl.wldrawon));
}

TEST_F(WellMenu, DischargeFactorZeroIsRefused) {
    // FACT 0 would make every given discharge 0, and the discharges reported divided by the
    // factor no numbers: it is refused with what stays.
    auto r = run({"well", "fact 2", "fact 0", "give", "0 0 5", "return"});
    EXPECT_THAT(afterWellLine(r.text, "fact 0"),
                HasSubstr("+++FACTOR MUST NOT BE 0; FACTOR STAYS  2.00000E+00+++"));
    EXPECT_EQ(QvWl.wlfactor, 2.0f);
    EXPECT_EQ(QvWl.qw[1], 10.0f);
    r = run({"well", "fact x", "return"});
    EXPECT_THAT(afterWellLine(r.text, "fact x"), HasSubstr(kWellIllegal));
    EXPECT_EQ(QvWl.wlfactor, 2.0f);
    // A negative factor turns the discharges around: accepted.
    r = run({"well", "fact -1", "return"});
    EXPECT_THAT(afterWellLine(r.text, "fact -1"), Not(HasSubstr("+++")));
    EXPECT_EQ(QvWl.wlfactor, -1.0f);
}

TEST_F(WellMenu, ResetAsksFirst) {
    run({"well", "give", "0 0 1", "return"});
    run({"well", "rese", "no", "return"});
    EXPECT_EQ(QvWl.nwl, 1);
    run({"well", "rese", "yes", "return"});
    EXPECT_EQ(QvWl.nwl, 0);
}

}  // namespace
}  // namespace zyfon::test
