// The AQUIFER menu, driven by command lines as a user or a model script drives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/aquifer.h"
#include "engine/model/measured_heads.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// The tests tell two refusals apart: this message answers a word that cannot be read as a number,
// the next one a value that is absent or out of range.
constexpr const char* kIllegal = "+++ ILLEGAL COMMAND IN AQUIFER +++";
constexpr const char* kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++";

using AquiferMenu = ModelTest;

TEST_F(AquiferMenu, ShowsItsHeader) {
    const auto r = run({"aquifer", "return"});
    EXPECT_THAT(r.text,
                HasSubstr("\\\\\\  MODULE=AQUIFER; LAYER=   1    LEVEL=1    ROUTINE=INPUT"
                          "             ///\n"
                          "<LAYER>(NUMBER)<POLYGON>(KEY)<PERMEABILITY>(X,Y,K)<THICKNESS>(X,Y,H)\n"
                          "<BASE>(X,Y,B)<SYSBASE>(ELEVATION)<POROSITY>(X,Y,N)<MHEAD><DELTA><HELP>\n"
                          "<ORDER>(N)<OVERSPEC>(N)<AUTO>(<ON>/<OFF>)<SOLVE>(<ON>/<OFF>)<RESET>"
                          "<RETURN>\n"));
}

// The refused lines follow the accepted ones, so the getters also prove that a refusal leaves the
// stored value alone: "perm 0" and "perm abc" come after "perm 10", and 10 remains.
TEST_F(AquiferMenu, LayerValuesAndTheirRefusals) {
    const auto r = run({"aquifer", "glob", "layer 1", "perm 10", "base 5", "thic 20", "poro 0.25",
                        "perm 0", "thic -3", "perm abc", "base", "return"});
    EXPECT_EQ(aqgetk(1), 10.0f);
    EXPECT_EQ(aqgetbase(1), 5.0f);
    EXPECT_EQ(aqgetthickness(1), 20.0f);
    EXPECT_EQ(aqgetporosity(1), 0.25f);
    EXPECT_TRUE(isTrue(lfaqdefined(1)));
    // A conductivity or thickness of 0 or below and a word that is no number are refused.
    const std::string text = r.text;
    // Each search starts at the echo of the command concerned, so a message printed before it
    // cannot satisfy the check. The assertion comes first because substr throws when it is given
    // npos.
    std::size_t from = text.find("perm 0");
    ASSERT_NE(from, std::string::npos);
    EXPECT_THAT(text.substr(from), HasSubstr(kMissing));
    EXPECT_THAT(text.substr(text.find("thic -3")), HasSubstr(kMissing));
    EXPECT_THAT(text.substr(text.find("perm abc")), HasSubstr(kIllegal));
    // The last "base" is taken because "base 5" was echoed earlier; only the bare command lacks
    // its elevation.
    EXPECT_THAT(text.substr(text.rfind("base")), HasSubstr(kMissing));
}

// A number above the present count adds the layers up to it. One beyond the limit is clamped: 9
// becomes 6, and the message names 7 as the bound that must not be reached.
TEST_F(AquiferMenu, LayerAddsLayersWithoutAQuestion) {
    auto r = run({"aquifer", "layer 3", "return"});
    EXPECT_EQ(aqnlayers(), 3);
    EXPECT_EQ(mngetlayer(), 3);
    EXPECT_THAT(r.text, Not(HasSubstr("ARE YOU SURE")));
    r = run({"aquifer", "layer 9", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++LAYER NUMBER MUST BE LESS THAN  7\n"
                                  ": IT IS SET TO  6 NOW+++\n"));
    EXPECT_EQ(mngetlayer(), 6);
}

TEST_F(AquiferMenu, LayerThatIsNoNumberKeepsTheMenuLayer) {
    const auto r = run({"aquifer", "layer 2", "layer two", "perm 25", "return"});
    EXPECT_THAT(r.text, HasSubstr("layer two\n" + std::string(kIllegal) +
                                  "\n\\\\\\  MODULE=AQUIFER; LAYER=   2"));
    EXPECT_EQ(aqgetk(2), 25.0f) << "the value went to the layer still shown";
    EXPECT_EQ(mngetlayer(), 2);
}

// An entry is opened by the first point after a POLY command, not shared by polygon. The two
// points after the first POLY form entry 1 and the point after the second forms entry 2, though
// both name zone1. GLOB then directs "perm 15" to the layer's own value instead of a polygon
// point.
TEST_F(AquiferMenu, PointsOfAPolygonOpenOneEntryPerPolygonCommand) {
    const int zone = pushPolygon(rectangle(0, 0, 100, 100), "zone1");
    const auto r = run({"aquifer", "poly zone1", "perm 50 50 40", "perm 60 60 45", "poly zone1",
                        "perm 20 20 30", "thic 10 10", "glob", "perm 15", "return"});
    EXPECT_EQ(QvAq.entryCount, 2);
    EXPECT_EQ(QvAq.pointCount, 3);
    EXPECT_EQ(QvAq.entries[1].polygon, zone);
    EXPECT_EQ(QvAq.entries[2].polygon, zone);
    // Entries and points count from 1, and the point numbers run on across entries, so the second
    // entry holds point 3 and not a new point 1.
    EXPECT_EQ(QvAq.entries[1].points, (std::vector<int>{1, 2}));
    EXPECT_EQ(QvAq.entries[2].points, (std::vector<int>{3}));
    EXPECT_EQ(QvAq.kindCount[kPointConductivity], 3);
    EXPECT_EQ(QvAq.kindCount[kPointThickness], 0) << "a point without its value stores nothing";
    EXPECT_THAT(r.text.substr(r.text.find("thic 10 10")), HasSubstr(kMissing));
    EXPECT_EQ(aqgetk(1), 15.0f);
    EXPECT_EQ(QvAq.contourCount, 2);
}

// Changing either the layer or the polygon makes the next point open a new entry. Joining the old
// one would give a value to the wrong layer or move earlier points to another polygon.
TEST_F(AquiferMenu, APointJoinsTheOpenEntryOnlyForItsLayerAndPolygon) {
    const int zone1 = pushPolygon(rectangle(0, 0, 100, 100), "zone1");
    const int zone2 = pushPolygon(rectangle(100, 0, 200, 100), "zone2");
    // The same polygon in a second layer without a second POLY.
    run({"aquifer", "layer 1", "poly zone1", "perm 50 50 40", "layer 2", "perm 50 50 30",
         "return"});
    ASSERT_EQ(QvAq.entryCount, 2);
    EXPECT_EQ(QvAq.entries[1].layer, 1);
    EXPECT_EQ(QvAq.entries[2].layer, 2);
    EXPECT_EQ(QvAq.entries[2].polygon, zone1);
    // Both entries lie on zone1, so the same point has to give 40 in layer 1 and 30 in layer 2.
    double k = 0, h = 0, b = 0, n = 0;
    aqproperties(1, {50, 50}, k, h, b, n);
    EXPECT_EQ(k, 40.0);
    aqproperties(2, {50, 50}, k, h, b, n);
    EXPECT_EQ(k, 30.0);
    // A polygon chosen without a point, and its first point in a later call of the menu.
    run({"aquifer", "layer 1", "poly zone2", "return"});
    // No polygon is named in this run: the choice of zone2 has to survive the RETURN of the run
    // before, and the entry is opened only now, by its first point.
    run({"aquifer", "perm 150 50 20", "return"});
    ASSERT_EQ(QvAq.entryCount, 3);
    EXPECT_EQ(QvAq.entries[1].polygon, zone1) << "the earlier entry keeps its polygon";
    EXPECT_EQ(QvAq.entries[3].polygon, zone2);
    EXPECT_EQ(QvAq.entries[3].layer, 1);
    aqproperties(1, {50, 50}, k, h, b, n);
    EXPECT_EQ(k, 40.0);
    aqproperties(1, {150, 50}, k, h, b, n);
    EXPECT_EQ(k, 20.0);
}

// A failed lookup leaves no polygon current (0) and opens no entry. The key in the message is
// padded with blanks, so the spaces in the expected text matter.
TEST_F(AquiferMenu, UnknownPolygonKeyIsVoid) {
    pushPolygon(rectangle(0, 0, 100, 100), "zone1");
    const auto r = run({"aquifer", "poly zone2", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++POLYGON WITH KEY zone2                            NOT "
                                  "FOUND+++\n"));
    EXPECT_THAT(r.text, HasSubstr(kMissing));
    EXPECT_EQ(QvAq.contourCount, 0);
    EXPECT_EQ(QvAq.currentPolygon, 0);
}

// Layer 2 with base -5 and its thickness of 10 has its top at 5, above the base of layer 1 at 0,
// so the first RETURN is refused. The next line is therefore still read by the menu, with layer 2
// current. Base -30 puts the top at -20 and leaves a bed of 0 - (-20) = 20.
TEST_F(AquiferMenu, NegativeSeparatingBedKeepsTheUserInTheMenu) {
    const auto r = run({"aquifer", "layer 1", "perm 10", "base 0", "thic 10", "layer 2", "base -5",
                        "return", "base -30", "return"});
    EXPECT_THAT(r.text, HasSubstr("NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN\n"
                                  "AQUIFER  1 WITH BASE AT   0.00000E+00 AND\n"
                                  "AQUIFER  2 WITH BASE AT  -5.00000E+00 AND THICKNESS "
                                  "  1.00000E+01\n"));
    EXPECT_EQ(QvAq.bedThickness[1], 20.0);
    EXPECT_TRUE(isTrue(lfaqdefined(2)));
}

// The lowest base goes to the system base and the other layer shifts by the same amount: -40 to
// -100 is a shift of -60, which takes layer 1 from 10 to -50.
TEST_F(AquiferMenu, SystemBaseMovesTheLowestBaseOnEveryReturn) {
    run({"aquifer", "layer 1", "base 10", "thic 20", "layer 2", "base -40", "thic 40", "sysb -100",
         "return"});
    EXPECT_EQ(aqgetbase(2), -100.0f);
    EXPECT_EQ(aqgetbase(1), -50.0f);
    // No SYSB is given here, yet the shift is applied again: layer 2 goes from 0 to -100, and
    // layer 1 from 60 to -40.
    run({"aquifer", "layer 2", "base 0", "layer 1", "base 60", "return"});
    EXPECT_EQ(aqgetbase(2), -100.0f) << "the system base stays in force";
    EXPECT_EQ(aqgetbase(1), -40.0f);
    // A new model forgets it.
    run({"reset", "yes"});
    run({"aquifer", "base 7", "return"});
    EXPECT_EQ(aqgetbase(1), 7.0f);
}

// The switch is turned on before the bare command, so the final false shows that SOLVE without its
// word turns solving off as well as printing the message.
TEST_F(AquiferMenu, SolveSwitch) {
    run({"aquifer", "solve off", "return"});
    EXPECT_FALSE(isTrue(QvAq.solve));
    run({"aquifer", "solve on", "return"});
    EXPECT_TRUE(isTrue(QvAq.solve));
    const auto r = run({"aquifer", "solve", "return"});
    EXPECT_FALSE(isTrue(QvAq.solve));
    EXPECT_THAT(r.text, HasSubstr(kMissing));
}

TEST_F(AquiferMenu, MeasuredHeadsNeedAPolygon) {
    const auto r = run({"aquifer", "mhead", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS "
                                  "COMMAND+++"));
    EXPECT_EQ(QvAqMh.setCount, 0);
}

// A line that is not a point, such as RETURN, ends the list and is then carried out by the menu. A
// list closed without points is dropped and creates no set.
TEST_F(AquiferMenu, MeasuredHeadLinesFormASetAndTheirKeywordRunsAsACommand) {
    pushPolygon(rectangle(0, 0, 100, 100), "field");
    auto r = run({"aquifer", "poly field", "mhead", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++NO POINTS WERE ENTERED, PROCESSING ABORTED+++"));
    EXPECT_EQ(QvAqMh.setCount, 0);
    EXPECT_THAT(r.text, Not(HasSubstr("MODULE=AQUIFER; LAYER=   1    LEVEL=1    ROUTINE=INPUT"
                                      "             ///\nmhead")))
        << "RETURN ran as the menu's command";

    // DELTA lasts for the whole process: set it first.
    r = run({"aquifer", "delta 0", "poly field", "mhead", "10 10 5.5", "delta 0.5",
             "30 40 6.5 [well_A]", "20 x", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=AQUIFER; Layer=   1    Level=1    "
                                  "Routine=measured head     ///\n"
                                  "(X,Y,HEAD)[DELTA][[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN AQUIFER+++"));
    // "20 x" is refused without ending the list, so two of the three point lines are stored.
    ASSERT_EQ(QvAqMh.count, 2);
    EXPECT_EQ(QvAqMh.setCount, 1);
    EXPECT_EQ(QvAqMh.points[1].delta, 0.0);
    // A DELTA line applies to the points entered after it: the first point keeps 0, the second
    // gets 0.5.
    EXPECT_EQ(QvAqMh.points[2].delta, 0.5);
    // The underscore typed in the label is stored as a blank, and the brackets stay part of the
    // label.
    EXPECT_EQ(QvAqMh.points[2].label.str(), "[well A]");
    EXPECT_EQ(QvAqMh.points[2].head, 6.5);
    // The RETURN that ended the list fitted the set.
    EXPECT_NEAR(aqmhcorrection(1, {30, 40}), 6.5, 1e-9);
    EXPECT_THAT(r.text, HasSubstr("solving for measured head data points;      3 equations"));
}

// These three settings are read back from the headless front end, which takes the place of the
// dialog and keeps the last values it was given.
TEST_F(AquiferMenu, OrderOverspecAndAutoGoToTheFrontEnd) {
    run({"aquifer", "order 3", "overspec 2", "auto off", "return"});
    EXPECT_EQ(batch::headless().aqOrder, 3);
    EXPECT_EQ(batch::headless().aqOverspec, 2);
    EXPECT_FALSE(batch::headless().aqAuto);
    // A word that is no number is reported and changes neither setting.
    const auto r = run({"aquifer", "order x", "overspec", "return"});
    EXPECT_THAT(r.text, HasSubstr("order x\n" + std::string(kIllegal)));
    EXPECT_THAT(r.text, HasSubstr("overspec\n" + std::string(kMissing)));
    EXPECT_EQ(batch::headless().aqOrder, 3);
    EXPECT_EQ(batch::headless().aqOverspec, 2);
}

// Order 6 with overspecification 4 gives 6 * 4 = 24 control points, exactly the limit, so both are
// accepted. Overspecification 5 would give 30 and is refused.
TEST_F(AquiferMenu, OrderAndOverspecBeyondWhatADoubletHoldsAreRefused) {
    run({"aquifer", "order 6", "overspec 4", "return"});
    // Orders outside 1..6 (0 would divide), an overspecification below 1 and more than 24 control
    // points: the parameters message, and both settings stay.
    for (const char* line : {"order 0", "order 7", "overspec 0", "overspec 5", "order -2"}) {
        const auto r = run({"aquifer", line, "return"});
        EXPECT_THAT(r.text, HasSubstr(std::string(line) + "\n" + kMissing)) << line;
        EXPECT_EQ(batch::headless().aqOrder, 6) << line;
        EXPECT_EQ(batch::headless().aqOverspec, 4) << line;
    }
    // With overspecification 2, order 12 would also give 24 points, so it is the limit on the
    // order itself that refuses it. Order 5 then passes, which shows that a refusal does not block
    // the next command.
    run({"aquifer", "overspec 2", "order 12", "order 5", "return"});
    EXPECT_EQ(batch::headless().aqOrder, 5);
    EXPECT_EQ(batch::headless().aqOverspec, 2);
}

// RESET waits for an answer: "no" leaves both layers in place, while "yes" returns to one layer
// and puts the conductivity of layer 2 back to its default of 1, although that layer is no longer
// counted.
TEST_F(AquiferMenu, ResetAfterYes) {
    run({"aquifer", "layer 2", "perm 5", "return"});
    run({"aquifer", "reset", "no", "return"});
    EXPECT_EQ(aqnlayers(), 2);
    run({"aquifer", "reset", "yes", "return"});
    EXPECT_EQ(aqnlayers(), 1);
    EXPECT_EQ(aqgetk(2), 1.0f);
}

}  // namespace
}  // namespace zyfon::test
