// The SUPERBLOCK menu and the BOXS command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/superblock.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The menu's OFF lasts for the whole process: tests that need a layout on RETURN begin with ON,
// and the fixture types ON after each test, so that the suites after these find RETURN laying out
// the boxes, as it does in a run that never typed OFF.
class SuperblockMenu : public ModelTest {
  protected:
    void TearDown() override {
        run({"superblock", "on", "return"});
        ModelTest::TearDown();
    }
};

TEST_F(SuperblockMenu, WindowColumnsAndReturnLayOutTheBoxes) {
    const auto r = run({"superblock", "on", "bwin 0 0 10 5", "xbox 2", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=SUPERBLOCK;             Level=1          "
                                  "Routine=INPUT  ///\n"
                                  "<HELP><BWINDOW>[(X1,Y1,X2,Y2)/<WINDOW>]<XBOXES>(NX)<ON><OFF>\n"
                                  "<DRAW>(<ON>/<OFF>)<SOLVE><TERMS>(N)<TOL>(TOLERANCE)<RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr("THE COORDINATES OF THE UPPER RIGHT CORNER OF THE BOX WINDOW\n"
                                  "ARE   1.00000E+01  5.00000E+00\n"));
    EXPECT_TRUE(isTrue(lfsbactive()));
    EXPECT_EQ(sbnboxes(), 2);
    // The series are built only by SOLV, BOXS or a solve.
    EXPECT_THAT(r.text, Not(HasSubstr("INITIALIZING")));
}

TEST_F(SuperblockMenu, ListingTermsAndDrawing) {
    const auto r =
        run({"superblock", "bwin -1.5 2 300 400", "bwin", "term 60", "draw on", "off", "return"});
    EXPECT_THAT(r.text, HasSubstr("CURRENT BOX WINDOW:\n"
                                  "X1,Y1=  -1.50000E+00  2.00000E+00\n"
                                  "X2,Y2=   3.00000E+02  4.00000E+02\n"));
    EXPECT_THAT(r.text, HasSubstr("+++THE NUMBER OF TERMS MUST BE LESS THAN   51;\n"
                                  "   IT HAS BEEN SET TO                      50 +++\n"));
    EXPECT_EQ(QvSb.terms, 50);
    EXPECT_FALSE(isTrue(QvSb.draw)) << "OFF switches the drawing off too";
    EXPECT_FALSE(isTrue(lfsbactive()));
    EXPECT_THAT(r.text, Not(HasSubstr("UPPER RIGHT CORNER"))) << "OFF, RETURN: no layout";
}

// The series need their logarithm and constant: fewer than two terms are refused and the number
// in force is kept.
TEST_F(SuperblockMenu, FewerThanTwoTermsAreRefused) {
    for (const char* terms : {"term 1", "term 0", "term -5"}) {
        QvSb.terms = 12;
        const auto r = run({"superblock", terms, "off", "return"});
        EXPECT_THAT(r.text, HasSubstr(std::string(terms) +
                                      "\n+++THE NUMBER OF TERMS MUST BE AT LEAST    2;\n"
                                      "   IT HAS BEEN KEPT AT                     12 +++\n"));
        EXPECT_EQ(QvSb.terms, 12) << terms;
    }
    const auto r = run({"superblock", "term 2", "off", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_EQ(QvSb.terms, 2);
}

TEST_F(SuperblockMenu, RefusedLayoutKeepsTheUserInTheMenu) {
    const auto r =
        run({"superblock", "on", "bwin 0 0 10 5", "xbox 0", "return", "xbox 1", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++THE NUMBER OF BOXES MUST BE POSITIVE+++"));
    EXPECT_EQ(sbnboxes(), 1);
    EXPECT_FALSE(r.inputExhausted);
}

TEST_F(SuperblockMenu, BadWordsChangeNothing) {
    const auto r = run({"superblock", "bwin 0 0 10 5", "bwin what", "bwin 1 1 x 9", "tol abc",
                        "bwin 5 0 1 9", "xyz", "off", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++ ILLEGAL COMMAND IN SUPERBLOCK +++"));
    EXPECT_THAT(r.text, HasSubstr("+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE "
                                  "RE-ENTER+++"));
    // The negative window is kept as entered; the unreadable ones changed nothing.
    EXPECT_EQ(QvSb.x1, 5.0f);
    EXPECT_EQ(QvSb.y2, 9.0f);
    EXPECT_EQ(QvSb.tolerance, -1e-5f);
}

TEST_F(SuperblockMenu, AWordThatIsNoNumberBeforeMissingOnesChangesNothing) {
    const auto r = run({"superblock", "bwin 3 4 10 5", "bwin 2 x", "off", "return"});
    EXPECT_THAT(r.text, HasSubstr("bwin 2 x\n+++ ILLEGAL COMMAND IN SUPERBLOCK +++"));
    EXPECT_EQ(QvSb.x1, 3.0f);
    EXPECT_EQ(QvSb.y1, 4.0f);
}

TEST_F(SuperblockMenu, BoxesCommandNeedsSuperblocksOn) {
    auto r = run({"boxs"});
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST ENTER THE BOX PARAMETERS PRIOR TO ENTERING THIS "
                                  "COMMAND+++"));
    r = run({"superblock", "on", "bwin 0 0 10 5", "xbox 2", "solve", "return", "boxs"});
    EXPECT_THAT(r.text, HasSubstr("--INITIALIZING SUPERBLOCK DATA--"));
    EXPECT_THAT(r.text, HasSubstr("  LAYER    1 FOR    3 BOXES"));
}

}  // namespace
}  // namespace zyfon::test
