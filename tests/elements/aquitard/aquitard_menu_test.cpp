// The AQUITARD menu: headers, polygons by key, points of every kind with their tables, the fits
// on RETU and SOLV with their reports, SUPP, DRAW and LKUP reports, refusals, the layout records,
// and the resistivities the aquifer model reads through the registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kAtParameters = "+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD+++";
constexpr const char* kAtMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUITARD +++";

class AquitardMenu : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvAt);
        pushPolygon(rectangle(0, 0, 100, 100), "field");
    }
    void TearDown() override {
        // DELTA is kept for the whole run: back to 0, the value a run starts with.
        run({"atar", "delt 0", "return"});
        freshRecord(QvAt);
        ElementTest::TearDown();
    }
};

int atOccurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(AquitardMenu, HeadersAndThePolygonFirstRule) {
    // The level shown is that of the last POLY (4 once a polygon is attached by its key).
    const auto r = run({"atar", "rres", "poly field", "rres", "return"});
    EXPECT_THAT(r.text,
                HasSubstr("\\\\\\  Module=AQUITARD ; Layer=    1  Level=    4      "
                          "Routine:INPUT      ///\n"
                          "<RRESISTIVITY><LRESISTIVITY><FHEAD><MRES><MFHEAD><POLYGON>"
                          "[/KEY]'<HELP>\n"
                          "<DELTA>(D)<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<RETURN>"
                          "<RESET>\n"
                          "<DRAW>[<RRES>/<LRES>/<MRES>/<MFHEAD>/<FHEAD>/<ON>/<OFF>]\n"
                          "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]<SUPPRESS>(<ON>/<OFF>)<SOLVE>\n"));
    EXPECT_EQ(
        atOccurrences(r.text, "+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++"), 1);
    // The entry header runs to 81 characters; the line output keeps 80.
    EXPECT_THAT(r.text, HasSubstr("\\\\\\Module=AQUITARD ;top Layer= 1 Level= 4 Routine: "
                                  "RESIST. FOR RESIS. ELMTS.//\n"
                                  "(X,Y,RESISTIVITY)[[LABEL]]<COMMAND>\n"));
    EXPECT_EQ(QvAt.natpoly, 1);
}

TEST_F(AquitardMenu, PointsAreFittedOnReturnAndReadByTheModel) {
    const auto r = run({"atar", "poly field", "rres", "0 0 10 [a]", "100 0 20", "0 100 30", "fhea",
                        "50 50 7", "return"});
    EXPECT_THAT(r.text, HasSubstr("solving for rresistivity data points;      4 equations"));
    EXPECT_THAT(r.text, HasSubstr("solving for fixed head data points;      2 equations"));
    // One progress dot per data point, none for the closing row of the constant.
    EXPECT_THAT(r.text, HasSubstr("4 equations\n   0 ...\n"));
    EXPECT_THAT(r.text, HasSubstr("2 equations\n   0 .\n"));
    EXPECT_EQ(QvAt.nat, 4);
    EXPECT_EQ(QvAt.atlabel[1].view(), "[a]             ");
    EXPECT_TRUE(near("resistivity", mnrresistance(1, 1, {25, 25}), 16.531676, 1e-7));
    EXPECT_TRUE(near("fixed head", mnfixedhead(1, 1, {25, 25}), 7.0, 1e-12));
    EXPECT_EQ(mnrresistance(1, 1, {200, 25}), 0.0);
}

TEST_F(AquitardMenu, SuppressThenSolve) {
    // SUPP stays on over later visits until it is turned off.
    run({"atar", "supp on", "poly field", "rres", "50 50 10", "return", "atar", "return"});
    EXPECT_EQ(QvAt.atpolycoef[1], 0.0);
    const auto r = run({"atar", "solv", "atar", "supp off", "return"});
    EXPECT_THAT(r.text, HasSubstr("solving for rresistivity data points;      2 equations"));
    EXPECT_EQ(QvAt.atpolycoef[1], 10.0);
}

TEST_F(AquitardMenu, TablesOfTheMultiKinds) {
    const auto r = run({"atar", "poly field", "mres", "50 50 [m]", "1 0", "3 10", "2 5", "x",
                        "retu", "mfhe", "20 20", "retu", "return"});
    ASSERT_EQ(QvAt.nat, 2);
    EXPECT_EQ(QvAt.natmrespairs[1], 2);  // the descending row was refused
    EXPECT_EQ(QvAt.natmresnext, 3);
    EXPECT_DOUBLE_EQ(atmrestable(1, 5.0), 2.0);
    EXPECT_EQ(QvAt.natmheadpairs[2], 0);
    EXPECT_THAT(r.text, HasSubstr("\\\\\\Module=AQUITARD;top Layer= 1 Level= 3 Routine: "
                                  "MULTI-RESISTANCE INPUT   ///\n"
                                  "(RESISTIVITY,SEPARATING HEAD)[[LABEL]]<RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr("MULTI-RESISTANCE HEAD INP///\n"
                                  "(HEAD,SEPARATING HEAD)[[LABEL]]<RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr(kAtMissing));
    EXPECT_THAT(r.text, HasSubstr("+++ ILLEGAL COMMAND IN AQUITARD +++"));
}

TEST_F(AquitardMenu, ATableRowPastTheLastIsRefused) {
    QvAt.natmresnext = QvAtRecord::kMaxRows;  // rows 1 to 4999 in use
    const auto r =
        run({"atar", "poly field", "mres", "50 50", "1 0", "2 5", "3 8", "retu", "return"});
    ASSERT_EQ(QvAt.nat, 1);
    EXPECT_EQ(QvAt.natmrespairs[1], 1);
    EXPECT_EQ(QvAt.jatmresstart[1], QvAtRecord::kMaxRows);
    EXPECT_EQ(QvAt.natmresnext, QvAtRecord::kMaxRows + 1);
    // Each refused row is reported at the next row's prompt.
    EXPECT_EQ(atOccurrences(r.text, kAtMissing), 2);
}

TEST_F(AquitardMenu, BadPointsAndDeltaStoreNothing) {
    const auto r = run({"atar", "poly field", "rres", "10 10", "10 10 abc", "delt -1", "delt 4",
                        "20 20 5", "return"});
    EXPECT_EQ(atOccurrences(r.text, kAtParameters), 2);
    ASSERT_EQ(QvAt.nat, 1);
    EXPECT_EQ(QvAt.atdelta[1], 4.0);
    // The negative DELTA, with its range and the DELTA in force.
    EXPECT_THAT(r.text,
                HasSubstr("delt -1\n+++DELTA MUST BE AT LEAST 0; DELTA STAYS  0.00000E+00+++\n"));
    EXPECT_THAT(r.text, Not(HasSubstr(kAtMissing)));
}

TEST_F(AquitardMenu, UnknownPolygonKey) {
    const auto r = run({"atar", "poly nowhere", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++POLYGON WITH KEY nowhere "));
    // The key's failed match is the no-match report of the next prompt.
    EXPECT_THAT(r.text, HasSubstr(" NOT FOUND+++\n+++ ILLEGAL COMMAND IN AQUITARD +++\n"));
    EXPECT_THAT(r.text, Not(HasSubstr(kAtMissing)));
    EXPECT_EQ(QvAt.natpoly, 0);
}

TEST_F(AquitardMenu, DrawAndLeakyReports) {
    const auto r =
        run({"atar", "draw", "draw rres all on", "draw off", "lkup on", "lkup off", "return"});
    EXPECT_EQ(atOccurrences(r.text, "DISPLAY OF AQUITARD POLYGONS DISABLED"), 2);
    EXPECT_THAT(r.text, HasSubstr("DRAWING OF RRESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED\n"
                                  "DRAWING OF RRESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED\n"));
    EXPECT_THAT(r.text, HasSubstr("LRESISTIVITY DATA WILL BE ENTERED AT THE UPPER BOUNDARY OF "
                                  "THE AQUIFER"));
    EXPECT_THAT(r.text, HasSubstr("LRESISTIVITY DATA WILL BE ENTERED AT THE LOWER BOUNDARY OF "
                                  "THE AQUIFER"));
}

TEST_F(AquitardMenu, LeakyPointBelowTheDeepestLayerAddsALayer) {
    run({"atar", "poly field", "lres", "50 50 100", "return"});
    ASSERT_EQ(QvAt.nat, 1);
    EXPECT_EQ(QvAt.jatpointside[1], 1);
    EXPECT_GE(aqnlayers(), 2);
    EXPECT_TRUE(near("leaky resistivity", mnlresistance(1, 2, {50, 50}), 100.0, 1e-12));
}

TEST_F(AquitardMenu, LayoutRecordsFollowTheSwitches) {
    run({"atar", "poly field", "rres", "123.4567890123457 5 10", "return"});
    EXPECT_TRUE(atlayoutlines(1).empty());
    run({"atar", "draw rres top on", "return"});
    const std::vector<std::string> lines = atlayoutlines(1);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "\"aquitard point\" \"resistance\" 1");
    EXPECT_EQ(lines.back(), "  1.234567890123457D+02  5.000000000000000D+00");
    EXPECT_THAT(lines.front(), HasSubstr("\"polygon\""));
}

}  // namespace
}  // namespace zyfon::test
