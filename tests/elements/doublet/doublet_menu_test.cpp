// The DOUBLET menu: headers, element input, the order, overspecification and control points of
// new doublets with their messages, the module values and the refusals of values the record
// cannot hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/doublet/doublet_menu.h"
#include "engine/elements/doublet/doublet_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kDoubletParameters = "+++ILLEGAL OR MISSING PARAMETERS IN DOUBLET+++";

class DoubletMenu : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        dbcontrol() = DoubletControl{};
    }
    void TearDown() override {
        dbcontrol() = DoubletControl{};
        ElementTest::TearDown();
    }
};

TEST_F(DoubletMenu, HeaderAndPrompts) {
    const auto r = run({"doublet", "elem", "retu"});
    EXPECT_THAT(r.text,
                HasSubstr("\\\\\\  MODULE=DOUBLET; LAYER=   1  LEVEL=1     ROUTINE=INPUT"
                          "          ///\n"
                          "<ELEMENT><ORDER>(N)<OVERSPEC>(N)<LAYER>(N)<HELP><RETURN>\n"
                          "<RESET><TOLERANCE>(T{[.]})<FAR>(D{[.]}<TERMS>(N)<MINTERMS>(N)\n"));
    EXPECT_THAT(r.text, HasSubstr("ROUTINE=INPUT          ///\n(x1,y1)\n"));
}

TEST_F(DoubletMenu, ElementsAreStoredOnceWithTheMenuValues) {
    const auto r = run({"doublet", "elem", "0 0", "10 0", "10 0", "0 0", "orde 2", "retu"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvDb.count, 1);  // the reversed repetition is dropped
    EXPECT_EQ(QvDb.ends[1][0], Complex(0, 0));
    EXPECT_EQ(QvDb.ends[1][1], Complex(10, 0));
    EXPECT_EQ(QvDb.order[1], 6);
    EXPECT_EQ(QvDb.controlCount[1], 24);
    EXPECT_EQ(QvDb.length[1], 10.0);
    EXPECT_EQ(dbcontrol().order, 2);
    EXPECT_EQ(dbcontrol().controlPoints, 8);
    EXPECT_EQ(QvDb.layerCount[1], 1);
}

TEST_F(DoubletMenu, BadPointsAreRefused) {
    const auto r = run({"doublet", "elem", "0 x", "5 5", "3", "retu"});
    EXPECT_THAT(r.text, HasSubstr("+++illegal or missing parameters in dbinput+++"));
    EXPECT_EQ(QvDb.count, 0);
}

// A doublet whose ends coincide has no direction and no length: its local coordinate divides by
// zero. It is refused at once with the element line's message, at the origin and far from it; the
// lines before and after it are stored.
TEST_F(DoubletMenu, CoincidentEndsAreRefused) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const auto point = [&](double x, double y) {
            return std::to_string(x + shift.real()) + " " + std::to_string(y + shift.imag());
        };
        const auto r = run({"doublet", "elem", point(0, 0), point(10, 0), point(5, 5), point(5, 5),
                            point(10, 0), point(10, 10), "retu"});
        EXPECT_EQ(r.linesOf(batch::Channel::Error),
                  std::vector<std::string>{"+++illegal or missing parameters in dbinput+++"})
            << shift;
        ASSERT_EQ(QvDb.count, 2) << shift;
        for (int i = 1; i <= QvDb.count; ++i) {
            EXPECT_GT(QvDb.length[i], 9.0) << shift << " doublet " << i;
        }
        // The front end's entry refuses them too, with the same message for the window to show.
        batch::headless().clearTranscript();
        EXPECT_FALSE(dbput(1, shift + 5.0, shift + 5.0, 2, 1)) << shift;
        EXPECT_THAT(batch::headless().transcriptText(), HasSubstr(std::string(kDbLineMessage)))
            << shift;
        EXPECT_EQ(QvDb.count, 2) << shift;
        run({"doublet", "rese", "yes", "retu"});
    }
}

TEST_F(DoubletMenu, ControlPointCasesGiveTheirMessages) {
    struct Case {
        std::vector<std::string> commands;
        int order, overspecification, controlPoints;
        std::vector<std::string> message;
    };
    const std::vector<Case> cases = {
        {{"orde 3"}, 3, 4, 12, {}},
        {{"orde 3", "cont 10"},
         3,
         3,
         9,
         {"+++ CONTROLPOINTS NOT EQUAL TO ORDER * OVERSPEC +++",
          "+++           10   !=    3  *  4                +++",
          "+++        VALUE FOR ORDER SET TO  3            +++",
          "+++      VALUE FOR OVERSPEC SET TO  3           +++",
          "+++    VALUE FOR CONTROLPOINTS SET TO  9        +++"}},
        {{"orde 3", "cont 2"},
         3,
         1,
         3,
         {"+++ CONTROLPOINTS CANNOT BE SET LOWER THAN ORDER +++",
          "+++      VALUE FOR CONTROLPOINTS SET TO  3       +++"}},
        {{"cont 12"}, 6, 2, 12, {"+++ CONTROLPOINTS NOT EQUAL TO ORDER * OVERSPEC +++"}},
        {{"over 2", "cont 8"}, 4, 2, 8, {"+++    VALUE FOR CONTROLPOINTS SET TO  8        +++"}},
        {{"orde 2", "over 3", "cont 7"}, 2, 3, 6, {"+++      VALUE FOR OVERSPEC SET TO  3"}},
        {{"orde 4", "over 3"}, 4, 3, 12, {}},
    };
    for (const Case& c : cases) {
        dbcontrol() = DoubletControl{};
        std::vector<std::string> lines = {"doublet"};
        lines.insert(lines.end(), c.commands.begin(), c.commands.end());
        lines.emplace_back("retu");
        const auto r = run(lines);
        const std::string what = c.commands.back();
        EXPECT_EQ(dbcontrol().order, c.order) << what;
        EXPECT_EQ(dbcontrol().overspecification, c.overspecification) << what;
        EXPECT_EQ(dbcontrol().controlPoints, c.controlPoints) << what;
        for (const std::string& line : c.message) EXPECT_THAT(r.text, HasSubstr(line)) << what;
        if (c.message.empty()) {
            EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << what;
        }
    }
}

TEST_F(DoubletMenu, ValuesTheRecordCannotHoldAreRefusedAndTheOldOnesKept) {
    // ORDE 0 would divide by zero, ORDE 7 and CONT 25 overflow the record, ORDE 6 with OVER 5
    // asks for 30 control points.
    const std::vector<std::vector<std::string>> refused = {
        {"orde 0"}, {"orde 7"}, {"cont 25"}, {"cont 0"}, {"over 0"}, {"over 5"}, {"orde x"}};
    // A value outside its range says the range and what stays; a count the record cannot hold
    // with the others gives the menu's parameters message; a word that is no number is an illegal
    // command line.
    const auto message = [](const std::string& command) -> std::string {
        if (command == "orde x") return "+++ILLEGAL COMMAND IN DOUBLET+++";
        if (command == "over 5") return kDoubletParameters;
        if (command.starts_with("orde")) {
            return "+++ORDER MUST LIE BETWEEN 1 AND 6; ORDER STAYS   6+++";
        }
        if (command.starts_with("cont")) {
            return "+++CONTROL MUST LIE BETWEEN 1 AND 24; CONTROL STAYS  24+++";
        }
        return "+++OVERSPEC MUST BE AT LEAST 1; OVERSPEC STAYS   4+++";
    };
    for (const auto& commands : refused) {
        dbcontrol() = DoubletControl{};
        std::vector<std::string> lines = {"doublet"};
        lines.insert(lines.end(), commands.begin(), commands.end());
        lines.emplace_back("retu");
        const auto r = run(lines);
        EXPECT_THAT(r.text, HasSubstr(message(commands.back()))) << commands.back();
        EXPECT_EQ(dbcontrol().order, 6) << commands.back();
        EXPECT_EQ(dbcontrol().overspecification, 4) << commands.back();
        EXPECT_EQ(dbcontrol().controlPoints, 24) << commands.back();
    }
    // Elements the record cannot hold are not stored.
    EXPECT_EQ(dbstore({0, 0}, {1, 0}, 1, 7, 1, 7), 0);
    EXPECT_EQ(dbstore({0, 0}, {1, 0}, 1, 6, 5, 30), 0);
    EXPECT_FALSE(dbput(1, {0, 0}, {1, 0}, 6, 5));
    EXPECT_FALSE(dbput(1, {0, 0}, {1, 0}, 0, 4));
    EXPECT_EQ(QvDb.count, 0);
}

TEST_F(DoubletMenu, ModuleValuesAreShownSetAndChecked) {
    // TERM above the 200 far-field coefficients a doublet stores would make its solution block
    // unwritable; TERM -1 has no meaning.
    const auto r = run({"doublet", "tole", "tole 1e-6", "tole", "far", "far 3", "term", "term 50",
                        "mint", "mint 0", "far 1", "term 201", "term -1", "retu"});
    EXPECT_THAT(r.text, HasSubstr("TOLERANCE FOR DOUBLETS IS   1.000000000000000D-08"));
    EXPECT_THAT(r.text, HasSubstr("TOLERANCE FOR DOUBLETS IS   1.000000000000000D-06"));
    EXPECT_THAT(r.text, HasSubstr("DIMENSIONLESS DISTANCE TO FAR-FIELD   2.000000000000000D+00"));
    EXPECT_THAT(r.text, HasSubstr("NUMBER OF TERMS IN FAR-FIELD EXPANSION      200"));
    EXPECT_THAT(r.text, HasSubstr("MINIMUM NUMBER OF TERMS IN FAR-FIELD EXPANSION        5"));
    EXPECT_EQ(QvDb.tolerance, 1e-6);
    EXPECT_EQ(QvDb.farDistance, 3.0);
    EXPECT_EQ(QvDb.terms, 50);
    EXPECT_EQ(QvDb.minTerms, 5);
    // MINT 0, FAR 1, TERM 201 and TERM -1 are refused with their ranges.
    EXPECT_THAT(r.text, HasSubstr("mint 0\n+++MINTERMS MUST BE AT LEAST 1; MINTERMS STAYS       "
                                  "5+++\n"));
    EXPECT_THAT(r.text, HasSubstr("far 1\n+++FAR MUST LIE ABOVE 1; FAR STAYS  "
                                  "3.000000000000000D+00+++\n"));
    const std::string terms = "+++TERMS MUST LIE BETWEEN 0 AND 200; TERMS STAYS      50+++\n";
    EXPECT_THAT(r.text, HasSubstr("term 201\n" + terms));
    EXPECT_THAT(r.text, HasSubstr("term -1\n" + terms));
    EXPECT_THAT(r.text, Not(HasSubstr(kDoubletParameters)));
    const auto shown = run({"doublet", "term 200", "term", "retu"});
    EXPECT_THAT(shown.text, HasSubstr("NUMBER OF TERMS IN FAR-FIELD EXPANSION      200"));
    EXPECT_THAT(shown.text, Not(HasSubstr("+++")));
}

// The tolerance is a distance in the element's local coordinate, in which the element is 2 long.
// Below 1e-9 the rounding of a doublet's end values reaches the discharge at its ends; from 7e-6
// on the end points' neighbourhoods reach the points a zone's nodes take their values from (the
// models of these ranges are in doublet_models_test and zone_boundary_test). Values outside are
// refused with the range, the old value kept; the defaults (1e-6 at the start, 1e-8 after a reset)
// lie inside.
TEST_F(DoubletMenu, ToleranceOutsideItsRangeIsRefusedWithTheRange) {
    const std::string range = "+++TOLERANCE MUST LIE ABOVE 1E-09 AND BELOW 7E-06; NOT CHANGED+++";
    for (const std::string value :
         {"7e-6", "1e-5", "0.1", "0.9", "1", "1.5", "1e-9", "1e-10", "0", "-1e-3", "1e300"}) {
        const auto r = run({"doublet", "tole 1e-6", "tole " + value, "retu"});
        EXPECT_EQ(r.linesOf(batch::Channel::Error), std::vector<std::string>{range}) << value;
        EXPECT_EQ(QvDb.tolerance, 1e-6) << value;
    }
    for (const std::string value : {"6.99e-6", "1e-6", "1e-8", "1.01e-9"}) {
        const auto r = run({"doublet", "tole " + value, "retu"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << value;
        EXPECT_EQ(QvDb.tolerance, std::stod(value)) << value;
    }
}

TEST_F(DoubletMenu, TheDoubletAfterAFullTableIsRefused) {
    for (int i = 1; i <= QvDbRecord::kMaxSlots; ++i) {
        ASSERT_TRUE(dbput(1, {0.0, static_cast<double>(i)}, {1.0, static_cast<double>(i)}, 2, 1));
    }
    const auto r = run({"doublet", "elem", "5 -1", "6 -1", "retu"});
    EXPECT_THAT(r.text, HasSubstr("+++max.number of elements,   3000 exceeded+++"));
    EXPECT_EQ(QvDb.count, QvDbRecord::kMaxSlots);
    EXPECT_EQ(QvDb.ends[QvDbRecord::kMaxSlots][0], Complex(0.0, 3000.0));
}

TEST_F(DoubletMenu, ResetEmptiesTheTableAndKeepsTheMenuValues) {
    run({"doublet", "orde 2", "elem", "0 0", "10 0", "tole 1e-6", "rese", "yes", "retu"});
    EXPECT_EQ(QvDb.count, 0);
    EXPECT_EQ(QvDb.tolerance, 1e-8);
    EXPECT_EQ(dbcontrol().order, 2);
}

}  // namespace
}  // namespace zyfon::test
