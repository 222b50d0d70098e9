// The AQUITARD check: the control report shows every data point's value reproduced by the fit
// (also for a polygon holding two kinds), the own-polygon switch, the summary, and the menu's
// listings, ranges and messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/aquitard/aquitard_check.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Gives each test an empty aquitard record and two nested polygons. No data points are stored
// here, so the counts in the reports come from the test's own commands.
class AquitardCheck : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        // QvAt is global, and points left by an earlier test would appear in the counts and
        // listings.
        freshRecord(QvAt);
        pushPolygon(rectangle(0, 0, 100, 100), "field");
        // The pond lies wholly inside the field, so a point in it is inside both polygons. The
        // own-polygon test depends on that.
        pushPolygon(rectangle(40, 40, 60, 60), "pond");
    }
    void TearDown() override {
        // The check has a reset of its own beside the record's, so that a switch such as OUTS does
        // not stay on for the next test.
        atcheckreset();
        freshRecord(QvAt);
        ElementTest::TearDown();
    }
};

// Given and computed value columns of the control lines of the labelled points.
std::vector<std::pair<double, double>> atControlValues(const std::string& text) {
    std::vector<std::pair<double, double>> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Only labels that begin with "[p" are picked up, so points to be compared must be named
        // that way. The two columns end at 26 + 13 + 13 = 52, and a shorter line is skipped
        // because substr would cut a number or throw.
        if (line.find("[p") == std::string::npos || line.size() < 52) continue;
        // The first 26 characters hold x and y; the given value follows and then the computed one.
        // strtod skips the leading blanks of a column.
        values.emplace_back(std::strtod(line.substr(26, 13).c_str(), nullptr),
                            std::strtod(line.substr(39, 13).c_str(), nullptr));
    }
    return values;
}

TEST_F(AquitardCheck, ControlReportShowsTheDataReproduced) {
    // Two resistances and two heads share one polygon, and each kind must be fitted from its own
    // points only: mixing 100 and 300 with 4 and 6 would miss them all.
    run({"atar", "poly field", "rres", "10 10 100 [p1]", "90 20 300 [p2]", "fhea", "20 80 4 [p3]",
         "70 70 6 [p4]", "return"});
    const auto r = run({"check", "control", "return"});
    EXPECT_THAT(r.text, HasSubstr("CONTROL POINTS FOR AQUITARD DATA POINTS\n"
                                  "RESISTIVITY FOR RESISTANCE ELEMENTS  LAYER=    1 BOUNDARY= TOP"
                                  "\n   XCONTROL     YCONTROL    GIVEN RES.  COMPUTED RES.\n"));
    EXPECT_THAT(r.text, HasSubstr("HEAD FOR FIXED HEAD ELEMENTS  LAYER=    1 BOUNDARY= TOP\n"));
    const auto values = atControlValues(r.text);
    // Without this count an empty list would pass, since the loop below would check nothing.
    ASSERT_EQ(values.size(), 4u);
    for (const auto& [given, computed] : values) {
        // The tolerance grows with the value, because the report prints a limited number of
        // digits: 0.03 is allowed for 300 but only 0.0004 for 4.
        EXPECT_NEAR(computed, given, 1e-4 * std::abs(given)) << given;
    }
}

TEST_F(AquitardCheck, OwnPolygonSwitchShowsTheOuterFitInsideTheInnerPolygon) {
    // The point p1 belongs to the field but lies at (50, 50), inside the pond, so the two possible
    // fits give different values for it, 5 and 9.
    run({"atar", "bott", "poly field", "rres", "50 50 5 [p1]", "poly pond", "rres", "45 45 9 [p2]",
         "return"});
    auto r = run({"check", "control", "return"});
    auto values = atControlValues(r.text);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0].second, 9.0, 1e-5);  // the point of the field lies in the pond
    // No data is entered again. With OUTS on, each point is computed from the polygon it belongs
    // to, so p1 changes to 5 while p2 keeps its 9.
    r = run({"check", "atar", "outs on", "return", "control", "return"});
    values = atControlValues(r.text);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0].second, 5.0, 1e-5);
    EXPECT_NEAR(values[1].second, 9.0, 1e-5);
}

TEST_F(AquitardCheck, SummaryAndListings) {
    run({"atar", "poly field", "rres", "10 10 100 [a1]", "lres", "20 20 50 [a2]", "return"});
    // The order of the lines matters. The first STRE comes before any range and is refused; the
    // RRES range finds no points at the bottom, since that point lies on top; the LRES range
    // works. "laye x" is the illegal line, and the two returns leave the inner menu and then
    // CHECK.
    const auto r = run({"check", "atar", "summ", "stre", "range rres 1 3", "stre", "poly",
                        "range lres 1", "cont", "laye x", "return", "return"});
    // One polygon is counted although the fixture pushed two, because the pond was never given to
    // the aquitard.
    EXPECT_THAT(r.text,
                HasSubstr("AQUITARD SUMMARY\n"
                          "TOTAL NUMBER OF AQUITARD DATA POINTS                         :   2\n"
                          "TOTAL NUMBER OF POLYGONS                                     :   1\n"
                          "  IN LAYER    1 WITH RESISTIVITY FOR RES.ELEMENTS AT TOP     :   1\n"
                          "  IN LAYER    1 WITH RESISTIVITY FOR LEAKY ELEMENTS AT BOTTOM:   1\n"));
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET THE RANGE FIRST+++"));
    // The check menu starts on the bottom: the top's points lie beyond its range.
    EXPECT_THAT(r.text, HasSubstr("+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH DATA "
                                  "POINTS+++"));
    EXPECT_THAT(r.text, HasSubstr("RESISTIVITY FOR LEAKY ELEMENTS  LAYER=    1 BOUNDARY= BOTTOM"));
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL COMMAND IN AQUITARD-CHECK++"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=CHECK; Layer=   1  Level=    2 Routine=AQUITARD "
                                  "CHECK   ///\n"));
}

TEST_F(AquitardCheck, StrengthsAndPolygonsOfARange) {
    run({"atar", "bott", "poly field", "rres", "10 10 100 [a1]", "90 10 200 [a2]", "return"});
    const auto r =
        run({"check", "atar", "bott", "range rres 1 2", "stre", "poly", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("RESISTIVITY DATA POINTS ON LOWER BOUNDARY OF LAYER    1\n"
                                  "  NR      X            Y        STRENGTH     DELTA       LABEL\n"
                                  "   1  1.00000E+01  1.00000E+01"));
    // The polygon's value comes from the fit through both points and lies midway between their 100
    // and 200.
    EXPECT_THAT(r.text, HasSubstr("POLYGON NUMBER     1; NUMBER OF SIDES     4 RESISTIVITY "
                                  "  1.50000E+02\n"
                                  "NODE NR     1 X   0.00000E+00 Y   0.00000E+00"));
    // The search starts one character after the first match, so npos means that there is no second
    // listing.
    EXPECT_EQ(std::string(r.text).find("POLYGON NUMBER", r.text.find("POLYGON NUMBER") + 1),
              std::string::npos)
        << "both points lie on one polygon: it is listed once";
}

}  // namespace
}  // namespace zyfon::test
