// The GIVEN menu: uniform flow, rain and ponds from command lines, with their refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <string>

#include "engine/elements/given/given_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kGivenParameters = "+++ILLEGAL OR MISSING PARAMETERS IN GIVEN+++";
constexpr const char* kGivenIllegal = "+++ILLEGAL COMMAND IN GIVEN+++";
constexpr const char* kPond = "+++ILLEGAL OR MISSING PARAMETERS IN POND+++";

using GivenMenu = ElementTest;

std::string afterGivenLine(const std::string& text, const std::string& line) {
    const std::size_t at = text.find(line);
    return at == std::string::npos ? std::string() : text.substr(at);
}

TEST_F(GivenMenu, Headers) {
    const auto r = run({"given", "pond", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=GIVEN; Layer=   1   Level=1    Routine=INPUT"
                                  "             ///\n"
                                  "<LAYER><UNIFLOW>(Q0)[ANG]<RAIN>(N,XC,YC,A,B)[ANG]<HELP><POND>"
                                  "<RESET>\n<RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=GIVEN               Level=1    Routine=GIVEN POND"
                                  "        ///\n(XC,YC,RAD,EXTRACTION RATE)\n"));
}

TEST_F(GivenMenu, UniformFlowPerLayer) {
    run({"aquifer", "layer 2", "return"});
    auto r = run({"given", "laye 2", "unif 0.5 90", "laye 1", "unif 0.2 30", "unif 0.3", "return"});
    EXPECT_EQ(QvGv.unirate[2], 0.5f);
    EXPECT_EQ(QvGv.uniangle[2], 90.0f);
    EXPECT_NEAR(QvGv.unidir[2].real(), 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(QvGv.unidir[2].imag(), -1.0f);
    // UNIF with only the rate sets the angle to 0.
    EXPECT_EQ(QvGv.unirate[1], 0.3f);
    EXPECT_EQ(QvGv.uniangle[1], 0.0f);
    EXPECT_EQ(QvGv.unidir[1], ComplexF(1.0f, 0.0f));
    // A bad value leaves the flow as it was.
    r = run({"given", "unif abc 10", "unif", "return"});
    EXPECT_THAT(afterGivenLine(r.text, "unif abc"), HasSubstr(kGivenIllegal));
    EXPECT_THAT(afterGivenLine(r.text, "unif\n"), HasSubstr(kGivenParameters));
    EXPECT_EQ(QvGv.unirate[1], 0.3f);
}

TEST_F(GivenMenu, RainEllipse) {
    run({"given", "rain 0.001 100 200 -30 40 60", "return"});
    EXPECT_EQ(QvGv.rainrate, 0.001f);
    EXPECT_EQ(QvGv.raincentre, ComplexF(100.0f, 200.0f));
    EXPECT_EQ(QvGv.rainasq, 900.0f);
    EXPECT_EQ(QvGv.rainbsq, 1600.0f);
    EXPECT_FLOAT_EQ(QvGv.rainangle, 60.0f * QvGvRecord::kDegree);
    // An ellipse without extent is refused and the rain stays as it was.
    const auto r = run({"given", "rain 0.5 0 0 0 0", "rain 0.002 1 2 3", "return"});
    EXPECT_THAT(afterGivenLine(r.text, "rain 0.5"), HasSubstr(kGivenParameters));
    EXPECT_THAT(afterGivenLine(r.text, "rain 0.002"), HasSubstr(kGivenParameters));
    EXPECT_EQ(QvGv.rainrate, 0.001f);
    // Rate 0 switches the rain off and keeps the geometry.
    run({"given", "rain 0 100 200 30 40", "return"});
    EXPECT_EQ(QvGv.rainrate, 0.0f);
    EXPECT_EQ(QvGv.rainbsq, 1600.0f);
}

TEST_F(GivenMenu, Ponds) {
    auto r = run({"given", "pond", "10 20 5 0.01", "30 40 0 0.01", "return"});
    ASSERT_EQ(QvGv.npond, 1);
    EXPECT_EQ(QvGv.pondcentre[1], ComplexF(10.0f, 20.0f));
    EXPECT_EQ(QvGv.pondradius[1], 5.0f);
    EXPECT_EQ(QvGv.pondrate[1], 0.01f);
    // A pond of radius 0 is refused: the pond message, then the menu's at its prompt.
    EXPECT_THAT(afterGivenLine(r.text, "30 40 0"), HasSubstr(std::string(kPond) + "\n"));
    EXPECT_THAT(afterGivenLine(r.text, kPond), HasSubstr(kGivenParameters));
    // A negative radius, which would make the pond a point sink, is refused the same way.
    r = run({"given", "pond", "30 40 -5 0.01", "return"});
    EXPECT_EQ(QvGv.npond, 1);
    EXPECT_THAT(afterGivenLine(r.text, "30 40 -5"), HasSubstr(std::string(kPond) + "\n"));
    EXPECT_THAT(afterGivenLine(r.text, kPond), HasSubstr(kGivenParameters));
    // A value that is no number: the pond message, then the GIVEN prompt reports the illegal
    // word (the parser's error flag alone), not a missing one.
    r = run({"given", "pond", "30 40 x 0.01", "return"});
    EXPECT_EQ(QvGv.npond, 1);
    EXPECT_THAT(afterGivenLine(r.text, "30 40 x"), HasSubstr(std::string(kPond) + "\n"));
    EXPECT_THAT(afterGivenLine(r.text, kPond), HasSubstr(kGivenIllegal));
    EXPECT_THAT(afterGivenLine(r.text, kPond), Not(HasSubstr(kGivenParameters)));
    // The 21st pond is refused and the sub-mode goes on.
    std::vector<std::string> lines = {"given", "pond"};
    for (int i = 0; i < 20; ++i) lines.push_back(std::to_string(i) + " 0 1 0.1");
    lines.push_back("unif 1");
    lines.push_back("return");
    r = run(lines);
    EXPECT_EQ(QvGv.npond, 20);
    EXPECT_THAT(r.text, HasSubstr("+++MAX. NUMBER OF PONDS,   20 EXCEEDED+++"));
    EXPECT_EQ(QvGv.unirate[1], 1.0f) << "a letter line ends the pond lines";
}

TEST_F(GivenMenu, LayerWordMustBeANumber) {
    run({"aquifer", "layer 2", "return"});
    const auto r = run({"given", "laye 2", "laye x", "unif 4", "return"});
    EXPECT_THAT(afterGivenLine(r.text, "laye x"), HasSubstr(kGivenIllegal));
    EXPECT_EQ(QvGv.unirate[2], 4.0f);
}

TEST_F(GivenMenu, ResetAsksFirst) {
    run({"given", "unif 2", "rese", "no", "return"});
    EXPECT_EQ(QvGv.unirate[1], 2.0f);
    run({"given", "rese", "yes", "return"});
    EXPECT_EQ(QvGv.unirate[1], 0.0f);
}

}  // namespace
}  // namespace zyfon::test
