// The POLYGON menu driven by command lines through the headless front end, checked against the
// engine's own texts and against the store. Every test case starts with an empty store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/match.h"
#include "engine/model/polygon_sides.h"
#include "engine/model/polygon_store.h"
#include "model/engine_session.h"
#include "model/polygon_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The engine session is shared by the whole process and the polygon store is global, so the tests
// are kept apart by resetting the store around them, not by building a new engine. Nothing is
// reset between two calls of run within one test: polygons entered by the first call are still
// there for the second, and many tests rely on that.
class PolygonMenuTest : public ::testing::Test {
  protected:
    void SetUp() override { resetPolygonStore(); }
    // bnreset alone keeps the side lists, so bninitsides(0) has to go with it, or sides from this
    // test would be met by the next user of the store.
    void TearDown() override {
        bnreset();
        bninitsides(0);
    }

    batch::RunResult run(std::vector<std::string> lines) {
        return engineSession().runLines(std::move(lines));
    }

    // The lines of one polygon: "input KEY" and one line per node.
    static std::vector<std::string> polygonLines(const std::string& key, const Nodes& nodes) {
        std::vector<std::string> lines = {"input " + key};
        // std::to_string writes six decimals, so a coordinate of 1e-7 would arrive as 0. Nodes
        // that need more digits have to be formatted by the test itself.
        for (const Complex& z : nodes) {
            lines.push_back(std::to_string(z.real()) + " " + std::to_string(z.imag()));
        }
        return lines;
    }

    // Puts the parts between "polygon" and "return". A node list needs no closing line of its own,
    // because the next command ends it; after the last part that is the "return", which also
    // leaves the menu.
    static std::vector<std::string> script(const std::vector<std::vector<std::string>>& parts) {
        std::vector<std::string> lines = {"polygon"};
        for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
        lines.push_back("return");
        return lines;
    }

    static std::string key(int k) {
        int length = 0;
        std::string buffer;
        // The length comes back separately from the buffer, so the buffer is cut to it before a
        // test compares the key.
        bngetkey(32, length, buffer, k);
        return buffer.substr(0, length);
    }
};

TEST_F(PolygonMenuTest, ModelScriptEntersAPolygonAndReturnRecomputes) {
    // The flag is cleared first, so that finding it set at the end can only be the work of the
    // run.
    bnsetsync(kFalse);
    const auto result = run(script({polygonLines("zone1", square(0, 0, 2))}));
    EXPECT_THAT(result.text, Not(HasSubstr("+++")));
    ASSERT_EQ(bnnpolygons(), 1);
    EXPECT_EQ(key(1), "zone1");
    // Nodes count from 1 and the node comes before the polygon: the square is (0,0), (2,0), (2,2),
    // (0,2), so node 3 of polygon 1 is (2,2).
    EXPECT_EQ(bnnode(3, 1), Complex(2, 2));
    EXPECT_EQ(bnarea(1), 4.0);
    EXPECT_EQ(qvbn().selected, 1);
    EXPECT_TRUE(isTrue(bngetsync()));
}

TEST_F(PolygonMenuTest, ShowsItsHeaderAndNodePrompt) {
    const auto result = run({"polygon", "input a", "return"});
    EXPECT_THAT(result.text, HasSubstr("\\\\\\  Module=POLYGON           Level=   1          "
                                       "Routine:INPUT"));
    EXPECT_THAT(result.text, HasSubstr("<INPUT>(KEY)<SELECT>[+/-NR]<DRAW>(<ON>/<OFF>)<AREA>"
                                       "(POLYG.NR.)"));
    EXPECT_THAT(result.text, HasSubstr("(X,Y)[[LABEL]]<COMMAND>"));
}

TEST_F(PolygonMenuTest, ReadsAModelScriptFromACommandFile) {
    // The path is made by joining adjacent string literals, so the macro must expand to a quoted
    // literal.
    const auto result = engineSession().runFile(ZYFON_TEST_DATA_DIR "/polygon_script.dat");
    // The refused key: its node line falls into the menu and is reported.
    EXPECT_THAT(result.text, HasSubstr("+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, "
                                       "PLEASE RE-ENTER+++"));
    // The echoed node line is matched together with the message after it, which ties the error to
    // that very line.
    EXPECT_THAT(result.text, HasSubstr("  1 1\n+++ILLEGAL COMMAND IN POLYGON+++"));
    // Clockwise zone2 is stored counter-clockwise: its area is positive.
    EXPECT_THAT(result.text, HasSubstr(" POLYGON NUMBER    2 AREA=   5.00000E+03"));
    EXPECT_THAT(result.text, HasSubstr("POINT INSIDE POLYGON NR    2 X Y AVERAGE   6.33333E+02  "
                                       "6.66667E+02"));
    // The refused key used up no number: zone2 follows zone1 directly.
    ASSERT_EQ(bnnpolygons(), 2);
    EXPECT_EQ(key(1), "zone1");
    EXPECT_EQ(key(2), "zone2");
    EXPECT_EQ(qvbn().selected, 2);
    // bnarea reads a stored area, so the areas are brought up to date before it is compared.
    bnrecompute();
    EXPECT_EQ(bnarea(1), 250000.0);
}

TEST_F(PolygonMenuTest, KeysAreFoundByTheWordsOfTheCommandLine) {
    putPolygon(square(0, 0, 1), "zone1");
    putPolygon(square(2, 0, 1), "Zone2");
    Match.ALINE.assign("poly zone1 ZONE1 zone2 zone Xinf inf");
    // bnfindkey is given a word number, not a text, so the line must be split before the loop.
    // Words count from 1 and "poly" is word 1, which makes zone1 word 2.
    matchsplit();
    struct Case {
        int word;
        int polygon;
        bool error;
    };
    // A capital in a key also matches the small letter, not the other way round; "inf" as the
    // second to fourth characters of an unknown key names the infinite outer domain.
    for (const Case& c : std::vector<Case>{{2, 1, false},
                                           {3, -1, true},
                                           {4, 2, false},
                                           {5, -1, true},
                                           {6, 0, true},
                                           {7, -1, true}}) {
        // The error flag is global and stays set after a failed search, so it is cleared before
        // the next word. The 99 below is a number no case expects, so an output left unwritten
        // would fail. Word 6, "Xinf", has "inf" in characters 2 to 4 and gives 0, with the error
        // still set; word 7, "inf", has only "nf" there and gives -1.
        Match.LERROR = kFalse;
        int polygon = 99;
        bnfindkey(c.word, polygon);
        EXPECT_EQ(polygon, c.polygon) << c.word;
        EXPECT_EQ(isTrue(Match.LERROR), c.error) << c.word;
    }
}

TEST_F(PolygonMenuTest, HelpListsTheCommands) {
    const auto result = run({"polygon", "help", "return"});
    EXPECT_THAT(result.text, HasSubstr("SELECT [+/-NR]"));
    EXPECT_THAT(result.text, Not(HasSubstr("NOT ON LINE")));
}

TEST_F(PolygonMenuTest, TooFewNodesAreNotStored) {
    const auto result = run(script({polygonLines("two", {{0, 0}, {1, 0}})}));
    EXPECT_THAT(result.text,
                HasSubstr("+++NUMBER OF NODES IS <3; THE POLYGON WILL NOT BE STORED+++"));
    EXPECT_EQ(bnnpolygons(), 0);
    // INPUT takes the key before the nodes are known, so dropping the polygon must give back the
    // room of its key as well as its number.
    EXPECT_EQ(qvbnstate().keyUsed, 0);
}

TEST_F(PolygonMenuTest, TheLineEndingTheNodesRunsAsACommand) {
    // Entered clockwise: stored counter-clockwise, so the area is positive.
    auto lines = polygonLines("cw", {{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    // This line is no node, so it closes the list and then runs. Polygon 1 must already be stored
    // at that moment for its number to be in range.
    lines.push_back("area 1");
    lines.push_back("xyav 1");
    const auto result = run(script({lines}));
    EXPECT_THAT(result.text, HasSubstr(" POLYGON NUMBER    1 AREA=   4.00000E+00"));
    // The mean of a polygon just entered, before RETURN recomputes the boxes, is inside.
    EXPECT_THAT(result.text,
                HasSubstr("POINT INSIDE POLYGON NR    1 X Y AVERAGE   1.00000E+00  1.00000E+00"));
    // Node 1 keeps its place and the others are reversed: (0,0), (0,2), (2,2), (2,0) is stored as
    // (0,0), (2,0), (2,2), (0,2).
    EXPECT_EQ(bnnode(2, 1), Complex(2, 0));
}

TEST_F(PolygonMenuTest, AreaAndAverageOutOfRange) {
    // With an empty store the number 2 has nothing to refer to, while the bare "area" gives no
    // number at all and is answered by the second message.
    const auto result = run({"polygon", "area 2", "xyav 0", "area", "return"});
    EXPECT_THAT(result.text,
                HasSubstr("+++POLYGON NUMBER OUT OF RANGE; THERE ARE ONLY    0 POLYGONS+++"));
    EXPECT_THAT(result.text, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN POLYGON+++"));
}

TEST_F(PolygonMenuTest, SelectCountsBackFromTheLastPolygon) {
    const auto entered =
        run(script({polygonLines("p1", square(0, 0, 1)), polygonLines("p2", square(2, 0, 1)),
                    polygonLines("p3", square(4, 0, 1))}));
    ASSERT_EQ(bnnpolygons(), 3);
    struct Case {
        std::string line;
        int selected;
        std::string message;
    };
    // With three polygons, -1 gives 3 - 1 = 2. Entry -3 gives 0, which lies below the first
    // polygon and is raised to 1 with a message; 7 is lowered to 3. No number, or 0, selects the
    // last polygon without a message.
    const std::vector<Case> cases = {
        {"sele -1", 2, ""},
        {"sele -3", 1,
         "+++YOU ARE ENTERING A BOUNDARY THAT DOES NOT EXIST; THERE ARE    3\n"
         " BOUNDARIES IN TOTAL. YOUR ENTRY IS SET TO 1+++"},
        {"sele 7", 3, "SELECTED SO FAR IS      3; YOUR SELECTION IS SET TO THISNUMBER+++"},
        {"sele", 3, ""},
        {"sele 0", 3, ""},
    };
    for (const Case& c : cases) {
        // Selecting polygon 1 first means that a 3 afterwards comes from the line under test and
        // not from the case before it.
        const auto result = run({"polygon", "sele 1", c.line, "return"});
        EXPECT_EQ(qvbn().selected, c.selected) << c.line;
        if (!c.message.empty()) {
            EXPECT_THAT(result.text, HasSubstr(c.message)) << c.line;
        }
    }
    // Checks the opening words of the answer to the same entry; the table holds the closing ones.
    const auto seven = run({"polygon", "sele 7", "return"});
    EXPECT_THAT(seven.text, HasSubstr("+++YOU HAVE SELECTED A POLYGON THAT DOES NOT EXIST; THE "
                                      "NUMBER OF POLYGONS"));
}

TEST_F(PolygonMenuTest, SelectWithoutPolygons) {
    const auto result = run({"polygon", "sele", "return"});
    EXPECT_THAT(result.text, HasSubstr("+++THERE IS NO POLYGON TO CHOOSE FROM; YOU NEED TO ENTER "
                                       "ONE 'FIRST+++"));
}

TEST_F(PolygonMenuTest, RefusedKeysEnterNothing) {
    struct Case {
        std::string key;
        std::string message;
    };
    // The long key has 33 characters, one over the limit, and is refused like the others. The last
    // case depends on the polygon entered just below, before the loop.
    const std::vector<Case> cases = {
        {"1zone", "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++"},
        {"-zone", "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++"},
        {".zone", "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++"},
        {"arel", "+++THE POLYGON KEY \"AREL\" IS RESERVED FOR AREA-SINKS, PLEASE RE-ENTER+++"},
        {"AREL", "+++THE POLYGON KEY \"AREL\" IS RESERVED FOR AREA-SINKS, PLEASE RE-ENTER+++"},
        {std::string(33, 'k'), "+++MAXIMUM LENGTH OF KEY IS    32 CHARACTERS; ENTRY TRUNCATED+++"},
        {"first", "+++THE KEY                            first IS A DUPLICATE;"},
    };
    run(script({polygonLines("first", square(0, 0, 1))}));
    for (const Case& c : cases) {
        const auto result = run(script({polygonLines(c.key, square(5, 5, 1))}));
        EXPECT_THAT(result.text, HasSubstr(c.message)) << c.key;
        // The node lines that follow a refused key are read as commands.
        EXPECT_THAT(result.text, HasSubstr("+++ILLEGAL COMMAND IN POLYGON+++")) << c.key;
        // The store is not emptied between the cases, so the count stays at the one polygon
        // entered before the loop.
        EXPECT_EQ(bnnpolygons(), 1) << c.key;
    }
    const auto duplicate = run(script({polygonLines("first", square(5, 5, 1))}));
    EXPECT_THAT(duplicate.text, HasSubstr("IT MATCHES WITH POLYGON NR        1+++"));
    // A key of 32 characters is accepted, and keys are told apart exactly.
    run(script({polygonLines(std::string(32, 'k'), square(5, 5, 1)),
                polygonLines("firs", square(7, 7, 1))}));
    // One polygon from before plus these two. "firs" is accepted beside "first", so the beginning
    // of an existing key is not a duplicate.
    EXPECT_EQ(bnnpolygons(), 3);
    EXPECT_EQ(key(3), "firs");
}

// A new node is compared with all nodes kept so far, not just the last one. Of the seven lines,
// the second, fourth, fifth and seventh are refused, which leaves (0,0), (1,0) and (0,1). The last
// line, repeating node 1 to close the figure, is one of the refused ones.
TEST_F(PolygonMenuTest, CoincidingNodesAreRefusedAndTheListGoesOn) {
    const auto result =
        run(script({{"input tri", "0 0", "0 0", "1 0", "0 0", "1 0", "0 1", "0 0"}}));
    EXPECT_THAT(result.text, HasSubstr("+++LAST NODE ENTERED, AT   0.00000D+00  0.00000D+00 "
                                       "COINCIDES\n"));
    EXPECT_THAT(result.text, HasSubstr("   WITH NODE NUMBER      1; PLEASE RE-ENTER+++"));
    EXPECT_THAT(result.text, HasSubstr("   WITH NODE NUMBER      2; PLEASE RE-ENTER+++"));
    ASSERT_EQ(bnnpolygons(), 1);
    EXPECT_EQ(bnnsides(1), 3);
    EXPECT_EQ(bnnode(3, 1), Complex(0, 1));
}

TEST_F(PolygonMenuTest, ANonNumericNodeIsReportedAndSkipped) {
    const auto result = run(script({{"input q", "0 0", "1 0", "1 y", "1 1", "0 1"}}));
    EXPECT_THAT(result.text, HasSubstr("+++ILLEGAL COMMAND IN POLYGON+++"));
    ASSERT_EQ(bnnpolygons(), 1);
    // The line "1 y" does not end the list, unlike a command word: the two nodes after it are
    // still taken, so five lines give four nodes.
    EXPECT_EQ(bnnsides(1), 4);
}

TEST_F(PolygonMenuTest, MoreNodesThanTheLimitAbandonThePolygon) {
    run(script({polygonLines("keep", square(0, 0, 1))}));
    Nodes many;
    // One node more than the limit of 100. The points lie on a parabola, so they all differ and
    // none is dropped as coinciding before the limit is reached.
    for (int i = 0; i < 101; ++i) many.emplace_back(i, i * i);
    const auto result = run(script({polygonLines("many", many)}));
    EXPECT_THAT(result.text,
                HasSubstr("+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF  100"));
    EXPECT_THAT(result.text, HasSubstr("THE POLYGON WILL NOT BE STORED+++"));
    EXPECT_EQ(bnnpolygons(), 1);
    EXPECT_EQ(key(1), "keep");
    // The next polygon takes the next number and its own key.
    run(script({polygonLines("next", square(3, 3, 1))}));
    EXPECT_EQ(bnnpolygons(), 2);
    EXPECT_EQ(key(2), "next");
}

TEST_F(PolygonMenuTest, LabelsStayWithTheirNodes) {
    run(script({{"input lab", "0 0 [first]", "0 2 [second]", "2 2", "2 0 [last]"}}));
    // Clockwise: the order after node 1 is reversed, and the labels move with the nodes.
    const auto label = [](int j) {
        // A label has a fixed length of 16 characters, filled up with blanks and with its brackets
        // kept; a node without a label has 16 blanks.
        const PolygonLabel l = bnnodelabel(j, 1);
        return std::string(l.begin(), l.end());
    };
    EXPECT_EQ(bnnode(2, 1), Complex(2, 0));
    EXPECT_EQ(label(1), "[first]         ");
    EXPECT_EQ(label(2), "[last]          ");
    EXPECT_EQ(label(3), "                ");
    EXPECT_EQ(label(4), "[second]        ");
}

TEST_F(PolygonMenuTest, TolerancesAreShownAndSet) {
    const auto shown = run({"polygon", "tnod", "tsid", "tol", "return"});
    EXPECT_THAT(shown.text, HasSubstr("TOLERANCES FOR NODES AS FRAC OF L OF SIDE:  1.00000D-07"));
    EXPECT_THAT(shown.text, HasSubstr("TOLERANCES FOR SIDES AS FRAC OF L OF SIDE:  0.00000D+00"));
    EXPECT_THAT(shown.text, HasSubstr("TOLERANCES AS FRAC OF L OF SIDE:  1.00000D-08"));

    run(script({polygonLines("before", square(0, 0, 1))}));
    // The tolerances are set between the two polygons because a polygon takes its own when it is
    // stored.
    run({"polygon", "tnod 1e-3", "tsid 2e-3", "tol 1e-6", "return"});
    run(script({polygonLines("after", square(0, 0, 2))}));
    EXPECT_EQ(qvbnstate().tolerance, 1e-6);
    EXPECT_EQ(qvbnstate().nodeTolerance[1], 1e-7);  // polygons stored earlier keep theirs
    // The setting is a fraction of the side length: 1e-3 on a side of 2 is stored as 2e-3, and
    // 2e-3 as 4e-3. The general tolerance above stays as typed.
    EXPECT_EQ(qvbnstate().nodeTolerance[2], 2e-3);
    EXPECT_EQ(qvbnstate().sideTolerance[2], 4e-3);

    // A value that is not a number is reported and changes nothing.
    const auto bad = run({"polygon", "tol abc", "return"});
    EXPECT_THAT(bad.text, HasSubstr("+++ILLEGAL COMMAND IN POLYGON+++"));
    EXPECT_EQ(qvbnstate().tolerance, 1e-6);
}

TEST_F(PolygonMenuTest, DrawSwitch) {
    run({"polygon", "draw on", "return"});
    EXPECT_TRUE(isTrue(qvbn().draw));
    // Starts from the switch left on by the first run, so the bare command is seen to turn drawing
    // off as well as to report the missing word.
    const auto result = run({"polygon", "draw", "return"});
    EXPECT_FALSE(isTrue(qvbn().draw));
    EXPECT_THAT(result.text, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN POLYGON+++"));
}

TEST_F(PolygonMenuTest, ResetAfterYes) {
    run(script({polygonLines("a", square(0, 0, 1))}));
    // The reset asks first, so the line after "rese" is read as the answer and not as a command.
    run({"polygon", "rese", "no", "return"});
    EXPECT_EQ(bnnpolygons(), 1);
    run({"polygon", "rese", "yes", "return"});
    EXPECT_EQ(bnnpolygons(), 0);
}

TEST_F(PolygonMenuTest, BoundingPolygonGoesToTheFrontEnd) {
    const Nodes nodes = {{2, 1}, {5, 1}, {5, 4}, {2, 4}};
    std::vector<std::string> lines = {"input boundary"};
    char text[128];
    for (const Complex& z : nodes) {
        const Complex check = bnboundingcheck(z);
        // The even points are recognised by their values, so they are written with 16 significant
        // digits; six decimals could spoil the match. The buffer is used again at once, which is
        // fine because the vector stores a copy.
        std::snprintf(text, sizeof text, "%.15e %.15e", z.real(), z.imag());
        lines.emplace_back(text);
        std::snprintf(text, sizeof text, "%.15e %.15e", check.real(), check.imag());
        lines.emplace_back(text);
    }
    const auto& events = engineSession().frontEnd().events();
    // The event list belongs to the shared session and may hold calls from earlier tests, so only
    // those added after this point are searched.
    const std::size_t before = events.size();
    const auto result = run(script({lines}));
    EXPECT_THAT(result.text, Not(HasSubstr("+++")));
    EXPECT_EQ(bnnpolygons(), 0);
    EXPECT_EQ(qvbnstate().keyUsed, 0);
    std::vector<batch::FrontEndCall> sent;
    for (std::size_t i = before; i < events.size(); ++i) {
        if (events[i].name == "SETGUIBOUNDINGPOLYGON") sent.push_back(events[i]);
    }
    ASSERT_EQ(sent.size(), 1u);
    // The point count and flag, the nodes each followed by its check node (in the order entered,
    // counter-clockwise already), then the key's characters.
    const std::vector<double>& values = sent[0].values;
    // Two leading values, eight points of two coordinates, and the eight letters of "boundary".
    ASSERT_EQ(values.size(), 2u + 16u + 8u);
    EXPECT_EQ(values[0], 8.0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A node and its check node take four values together, so node i starts at 2 + 4i. The
        // fourth pair ends at index 17, and the key begins at 18.
        EXPECT_EQ(values[2 + 4 * i], nodes[i].real());
        EXPECT_EQ(values[3 + 4 * i], nodes[i].imag());
    }
    EXPECT_EQ(std::string(values.begin() + 18, values.end()), "boundary");
    // A list whose even nodes are not the check nodes is an ordinary polygon.
    run(script({polygonLines("ordinary", nodes)}));
    EXPECT_EQ(bnnpolygons(), 1);
}

TEST_F(PolygonMenuTest, SideLimitIsRefusedWithAMessage) {
    bninitsides(2);
    Logical added = kFalse;
    int number = 0;
    // The segments stand at different x, so no two are the same and the number climbs to the
    // limit.
    for (int i = 0; i < kMaxPolygonSides; ++i)
        bnaddside({1.0 * i, 0}, {1.0 * i, 1}, added, number, 1);
    ASSERT_EQ(number, kMaxPolygonSides);
    // Emptied here so that the message can only come from the one call beyond the limit.
    engineSession().frontEnd().clearTranscript();
    bnaddside({-1, 0}, {-1, 1}, added, number, 2);
    EXPECT_FALSE(isTrue(added));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(bnnsidesall(), kMaxPolygonSides);
    EXPECT_THAT(engineSession().frontEnd().transcriptText(),
                HasSubstr("+++maximum number of sides   5000 exceeded in bn module+++"));
}

}  // namespace
}  // namespace zyfon::test
